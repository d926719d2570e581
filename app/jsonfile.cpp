#include "jsonfile.h"

#include <QFile>
#include <QSaveFile>

QJsonObject readJsonObject(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (maxBytes >= 0 && file.size() >= maxBytes)
        return {};
    // A file that grows while read is cut at the limit and then fails to parse.
    const QByteArray data = maxBytes >= 0 ? file.read(maxBytes) : file.readAll();
    return QJsonDocument::fromJson(data).object();
}

bool saveJsonObject(const QString &path, const QJsonObject &object, QJsonDocument::JsonFormat format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write (a full disk) leaves the earlier file in place.
    const QByteArray data = QJsonDocument(object).toJson(format);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
