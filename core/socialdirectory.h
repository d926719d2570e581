#pragma once

#include "corestate.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// What the chat shares with the social service (social.cpp).
namespace SocialDirectory {
// Ids become file names: only safe characters, never a path.
bool safeId(const QString &id);
// The people of the directory by id.
QHash<QString, QJsonObject> people(const CoreState &state);
// The owner's friends, by id.
QStringList friendsOf(const CoreState &state, const QString &owner);
// Where the owner's conversations are kept, with a trailing slash.
QString chatFolder(const CoreState &state, const QString &owner);
// The signed-in web account's display name.
QString accountName(const CoreState &state);
// Changes one person of the directory file, keeping everything else in it.
void changePerson(const CoreState &state, const QString &id, const std::function<void(QJsonObject &)> &change);
} // namespace SocialDirectory
