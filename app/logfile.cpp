#include "logfile.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {
QMutex &logMutex()
{
    static QMutex mutex; // thread-safe initialisation on first use
    return mutex;
}
} // namespace

QByteArray formatLogLine(QtMsgType type, const QString &message)
{
    QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    line += ' ';
    line += QByteArray::number(int(type));
    line += ' ';
    line += message.toUtf8();
    line += '\n';
    return line;
}

void fileMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&logMutex());
    // Read again per message: the variable may change during the run.
    const QByteArray path = qgetenv("VYN_QT_LOG");
    if (path.isEmpty())
        return;
    // stdio rather than QFile: QFile may itself log, which would re-enter here.
    std::FILE *file = std::fopen(path.constData(), "ab");
    if (!file)
        return;
    const QByteArray line = formatLogLine(type, message);
    std::fwrite(line.constData(), 1, size_t(line.size()), file);
    std::fclose(file);
}
