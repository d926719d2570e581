#pragma once

#include <QJsonObject>
#include <QString>

// Texts for the user are sent coded: the core does not know the user's
// language, the interface translates the key and fills in the values.
namespace CoreMessage {
// "VYN_MESSAGE " and a JSON object with the key (beginning "message.") and its values.
QString coded(const QString &key, const QJsonObject &values = {});

// The core's own failures.
QString noInstance(const QString &id);
QString unreadableFile(const QString &path);
QString refusedPath(const QString &path);
QString noFreeSpace(const QString &path);
// The answer of long work that "cancel" stopped.
QString cancelled();
} // namespace CoreMessage
