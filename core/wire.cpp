#include "wire.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// What one read takes at most; the pipes are widened to it where the system
// lets us, so that a long line crosses in few reads.
constexpr qsizetype ReadChunk = 1024 * 1024;
// A buffer grown this far by one long line is given back once it is empty.
constexpr qsizetype KeptCapacity = 4 * ReadChunk;

} // namespace

Wire::Wire(QObject *parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
#ifdef F_SETPIPE_SZ
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, int(ReadChunk));
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, int(ReadChunk));
#endif
    connect(m_notifier, &QSocketNotifier::activated, this, &Wire::readInput);
}

void Wire::readInput()
{
    // Straight into the buffer's free end: no copy of the bytes on their way in.
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + ReadChunk);
    const ssize_t count = ::read(STDIN_FILENO, m_buffer.data() + held, size_t(ReadChunk));
    m_buffer.resize(held + std::max<ssize_t>(count, 0));
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        m_notifier->setEnabled(false);
        Q_EMIT inputClosed();
        return;
    }
    takeLines();
}

void Wire::takeLines()
{
    // Only the bytes after m_scanned are new: a long line is searched once.
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', m_scanned);
        if (newline < 0) {
            m_scanned = m_buffer.size();
            break;
        }
        if (!m_dropping && newline - start <= MaxLine)
            Q_EMIT lineReceived(QByteArrayView(m_buffer.constData() + start, newline - start));
        m_dropping = false;
        start = newline + 1;
        m_scanned = start;
    }
    if (m_dropping || m_buffer.size() - start > MaxLine) {
        // The rest of this line is dropped as it comes, up to its line feed.
        m_dropping = true;
        start = m_buffer.size();
    }
    if (start == m_buffer.size()) {
        if (m_buffer.capacity() > KeptCapacity)
            m_buffer = QByteArray();
        else
            m_buffer.truncate(0);
    } else if (start > 0) {
        m_buffer.remove(0, start);
    }
    m_scanned -= start;
}

void Wire::reply(const QJsonValue &id, const QJsonValue &result)
{
    QJsonObject object{{QStringLiteral("id"), id}};
    object.insert(QStringLiteral("result"), result);
    write(object);
}

void Wire::fail(const QJsonValue &id, const QString &error)
{
    write({{QStringLiteral("id"), id}, {QStringLiteral("error"), error}});
}

void Wire::sendEvent(const QString &name, const QJsonValue &payload)
{
    QJsonObject object{{QStringLiteral("event"), name}};
    if (!payload.isUndefined())
        object.insert(QStringLiteral("payload"), payload);
    write(object);
}

void Wire::write(const QJsonObject &object)
{
    // The line and its line feed leave in one call, without copying the line.
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    static char newline = '\n';
    iovec parts[2] = {{const_cast<char *>(line.constData()), size_t(line.size())}, {&newline, 1}};
    iovec *part = parts;
    int left = 2;
    while (left > 0) {
        const ssize_t written = ::writev(STDOUT_FILENO, part, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Nobody listens any more.
            QCoreApplication::exit(0);
            return;
        }
        size_t done = size_t(written);
        while (left > 0 && done >= part->iov_len) {
            done -= part->iov_len;
            ++part;
            --left;
        }
        if (left > 0) {
            part->iov_base = static_cast<char *>(part->iov_base) + done;
            part->iov_len -= done;
        }
    }
}
