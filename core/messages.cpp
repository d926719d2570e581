#include "messages.h"

#include <QDir>
#include <QJsonDocument>

QString CoreMessage::coded(const QString &key, const QJsonObject &values)
{
    QJsonObject message{{QStringLiteral("key"), key}};
    if (!values.isEmpty())
        message.insert(QStringLiteral("values"), values);
    return QStringLiteral("VYN_MESSAGE ") + QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QString CoreMessage::noInstance(const QString &id)
{
    return coded(QStringLiteral("message.core.noInstance"), {{QStringLiteral("id"), id}});
}

QString CoreMessage::unreadableFile(const QString &path)
{
    return coded(QStringLiteral("message.core.unreadableFile"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)}});
}

QString CoreMessage::refusedPath(const QString &path)
{
    return coded(QStringLiteral("message.core.refusedPath"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)}});
}

QString CoreMessage::cancelled()
{
    return coded(QStringLiteral("message.core.cancelled"));
}

QString CoreMessage::noFreeSpace(const QString &path)
{
    return coded(QStringLiteral("message.core.noFreeSpace"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)}});
}
