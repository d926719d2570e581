#include "wire.h"

#include "jsonline.h"
#include "readnotifier.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QVarLengthArray>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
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
    , m_notifier(new ReadNotifier(STDIN_FILENO, [this] { readInput(); }, this))
{
#ifdef F_SETPIPE_SZ
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, int(ReadChunk));
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, int(ReadChunk));
#endif
}

void Wire::setLineHandler(std::function<void(QByteArrayView)> handler)
{
    m_lineHandler = std::move(handler);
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
    ++m_reading;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', m_scanned);
        if (newline < 0) {
            m_scanned = m_buffer.size();
            break;
        }
        if (!m_dropping && newline - start <= MaxLine) {
            const QByteArrayView line(m_buffer.constData() + start, newline - start);
            if (m_lineHandler)
                m_lineHandler(line);
            Q_EMIT lineReceived(line);
        } else if (!m_dropping)
            Q_EMIT lineDropped(QByteArrayView(m_buffer.constData() + start, newline - start), m_lines + 1);
        ++m_lines;
        m_dropping = false;
        start = newline + 1;
        m_scanned = start;
    }
    if (m_dropping || m_buffer.size() - start > MaxLine) {
        // The rest of this line is dropped as it comes, up to its line feed.
        if (!m_dropping)
            Q_EMIT lineDropped(QByteArrayView(m_buffer.constData() + start, m_buffer.size() - start), m_lines + 1);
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
    if (--m_reading == 0 && (!m_out.isEmpty() || !m_pieces.isEmpty()))
        flush();
}

namespace {

// An id as QJsonDocument writes it; the front end's whole numbers go straight.
void writeId(JsonLine::Writer &line, const QJsonValue &id)
{
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    const qint64 whole = id.isDouble() ? id.toInteger(none) : none;
    if (whole != none)
        line.integer(whole);
    else
        line.value(id);
}

} // namespace

void Wire::reply(const QJsonValue &id, const QJsonValue &result)
{
    // The fixed parts go as they are: only the id and a result other than null are formatted.
    {
        JsonLine::Writer line(startLine());
        line.raw("{\"id\":");
        writeId(line, id);
        if (result.isNull()) {
            line.raw(",\"result\":null}\n");
        } else {
            if (!result.isUndefined()) {
                line.raw(",\"result\":");
                line.value(result);
            }
            line.raw("}\n");
        }
    }
    endLine();
}

void Wire::replyWritten(const QJsonValue &id, QByteArrayView result)
{
    {
        JsonLine::Writer line(startLine());
        line.raw("{\"id\":");
        writeId(line, id);
        line.raw(",\"result\":");
        line.raw(result);
        line.raw("}\n");
    }
    endLine();
}

void Wire::replyWritten(const QJsonValue &id, const QByteArray &result)
{
    // Below this a copy costs less than a piece of its own.
    constexpr qsizetype LongResult = 64 * 1024;
    if (result.size() < LongResult) {
        replyWritten(id, QByteArrayView(result));
        return;
    }
    {
        JsonLine::Writer line(startLine());
        line.raw("{\"id\":");
        writeId(line, id);
        line.raw(",\"result\":");
    }
    m_pieces.append(std::exchange(m_out, QByteArray()));
    m_pieces.append(result);
    m_out.append("}\n");
    endLine();
}

void Wire::fail(const QJsonValue &id, const QString &error)
{
    {
        JsonLine::Writer line(startLine());
        line.raw("{\"error\":");
        line.string(error);
        line.raw(",\"id\":");
        writeId(line, id);
        line.raw("}\n");
    }
    endLine();
}

void Wire::sendEvent(const QString &name, const QJsonValue &payload)
{
    {
        JsonLine::Writer line(startLine());
        line.raw("{\"event\":");
        line.string(name);
        if (!payload.isUndefined()) {
            line.raw(",\"payload\":");
            line.value(payload);
        }
        line.raw("}\n");
    }
    endLine();
}

QByteArray &Wire::startLine()
{
    return m_out;
}

void Wire::endLine()
{
    // Lines answered while a read is handled leave together at its end; any
    // other line leaves at once.
    if (m_reading == 0)
        flush();
}

void Wire::flush()
{
    if (!m_pieces.isEmpty()) {
        writePieces();
        return;
    }
    const char *data = m_out.constData();
    qsizetype left = m_out.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Nobody listens any more.
            QCoreApplication::exit(0);
            break;
        }
        data += written;
        left -= written;
    }
    if (m_out.capacity() > KeptCapacity)
        m_out = QByteArray();
    else
        m_out.truncate(0);
}

void Wire::writePieces()
{
    m_pieces.append(std::exchange(m_out, QByteArray()));
    QVarLengthArray<iovec, 8> parts;
    for (const QByteArray &piece : std::as_const(m_pieces)) {
        if (!piece.isEmpty())
            parts.append({const_cast<char *>(piece.constData()), size_t(piece.size())});
    }
    qsizetype at = 0;
    while (at < parts.size()) {
        const ssize_t written = ::writev(STDOUT_FILENO, parts.data() + at, int(std::min<qsizetype>(parts.size() - at, IOV_MAX)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Nobody listens any more.
            QCoreApplication::exit(0);
            break;
        }
        // Past the parts written whole, into the one written in part.
        size_t left = size_t(written);
        while (at < parts.size() && left >= parts[at].iov_len)
            left -= parts[at++].iov_len;
        if (left > 0) {
            parts[at].iov_base = static_cast<char *>(parts[at].iov_base) + left;
            parts[at].iov_len -= left;
        }
    }
    m_pieces.clear();
}
