#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What installs recorded about an instance's files: instances/<id>/content.json,
// an object keyed "kind/world/filename" (world empty outside a world), each
// value the file's metadata.
namespace ContentRecords {
QString key(const QString &kind, const QString &world, const QString &filename);
// The entries by key; the file is read again only when it changed.
QHash<QString, QJsonObject> read(const QString &instanceFolder);
// Moves an entry to another key (a renamed file) or drops it (to empty);
// true when nothing had to change or the file was written.
bool move(const QString &instanceFolder, const QString &from, const QString &to, QString *error);
// Sets entries (an install's new files) and drops others (the files it replaced).
bool write(const QString &instanceFolder, const QHash<QString, QJsonObject> &set, const QStringList &drop, QString *error);
} // namespace ContentRecords
