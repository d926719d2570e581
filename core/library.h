#pragma once

#include "corestate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>

// Instances live as folders under the home's "instances" folder, each with an
// "instance.json" record; the folder's name is the instance's id. The order the
// user gave them is kept in "library-order.json", a list of ids.
namespace Library {
// The instance's folder, or empty with an error text when there is no such instance.
QString instanceFolder(const CoreState &state, const QString &id, QString *error);
// True when the text may name a folder of the home: no separators, no dots alone.
bool plainName(const QString &name);
// The library rows, in library order: pinned ones first.
QJsonArray rows(const CoreState &state);
// The ids of rows(), in the same order.
QStringList ids(const CoreState &state);
// The stored record of an instance as it is on disk (no id or default name added).
QJsonObject record(const CoreState &state, const QString &id);
bool writeRecord(const CoreState &state, const QString &id, const QJsonObject &record, QString *error);
// The row of one instance as rows() gives it; empty when there is none.
QJsonObject row(const CoreState &state, const QString &id);
// The saved order as the file has it, without entries that are not texts or repeat.
QStringList savedOrder(const CoreState &state);
// The saved order (first card first), written in one piece.
bool writeOrder(const CoreState &state, const QStringList &ids, QString *error);
// Copies a folder tree: folders, regular files, and links by their own text
// while they stay inside the tree. What else it holds (fifos, sockets,
// devices, links that lead out of it) is left out, each named in leftOut by
// its path inside the tree.
bool copyTree(const QString &from, const QString &to, QStringList *leftOut = nullptr);

// What a new instance record starts from.
QJsonObject instanceDefaults();
// A new instance goes last in the saved order (kept only once something wrote it).
void appendToOrder(const CoreState &state, const QString &id);
// A free place for the file in the instance's trash folder, which is made
// if need be; empty with an error text when it cannot be.
QString trashTarget(const QString &instanceFolder, const QString &filename, QString *error);
// A restore point of the instance as it is now (recovery.cpp); its receipt, or the failure.
Outcome checkpoint(CoreState &state, const QString &id);
// Drops what is remembered of an instance folder that moved away or came back.
void forget(const CoreState &state, const QString &id);

// Long work on an instance (an install into it, a build from its files)
// enrolls how to stop it. The instance leaving its place (a delete, a restore
// that displaces it) stops that work first, so nothing is committed into a
// folder that is no longer the instance. A stop is withdrawn before it runs.
int enrollWork(const QString &id, std::function<void()> stop);
void withdrawWork(int token);
void stopWork(const QString &id);

// At start, before staging is swept: finishes or undoes what a delete or a
// restore killed midway left behind (recovery.cpp), so every instance is in
// the library or restorable.
void repairRecovery(const CoreState &state);

// The kinds of content files an instance's game folder holds, each in its folder.
struct ContentKind
{
    QString kind;
    QString folder;
    QString suffix;
};
const QList<ContentKind> &contentKinds();
// The kind of that name, or null.
const ContentKind *contentKind(const QString &name);
// A content file of a game folder: its "files" row and where it is.
struct ContentFile
{
    QJsonObject row;
    QString path;
};
// The content files of a game folder kind by kind, then the data packs of each world.
QList<ContentFile> contentFiles(const QString &game);

// The "files" rows of an instance folder: its content files with what installs recorded of them.
QJsonArray contentRows(const QString &instanceFolder);

// Adds an event to the library's change history (library-history.json), unless
// that file is unreadable: it is then left exactly as it is.
void recordHistory(const CoreState &state, const QString &kind, const QString &instanceId, const QString &name,
                   const QString &title = {});
} // namespace Library
