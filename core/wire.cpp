#include "wire.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace {

// A request line longer than this is nothing the front end sends; drop it
// rather than grow without end.
constexpr qsizetype MaxLine = 64 * 1024 * 1024;

} // namespace

Wire::Wire(QObject *parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &Wire::readInput);
}

void Wire::readInput()
{
    char chunk[65536];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        m_notifier->setEnabled(false);
        Q_EMIT inputClosed();
        return;
    }
    m_buffer.append(chunk, count);
    qsizetype start = 0;
    for (qsizetype newline = m_buffer.indexOf('\n'); newline >= 0; newline = m_buffer.indexOf('\n', start)) {
        Q_EMIT lineReceived(m_buffer.mid(start, newline - start));
        start = newline + 1;
    }
    m_buffer.remove(0, start);
    if (m_buffer.size() > MaxLine)
        m_buffer.clear();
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
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line.append('\n');
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Nobody listens any more.
            QCoreApplication::exit(0);
            return;
        }
        data += written;
        left -= written;
    }
}
