#pragma once

#include "corestate.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What the instance records held when they were last read, kept in
// "core/library-index.bin" so that a start lists a large library without
// reading every "instance.json". An entry counts only while its file is the
// same one, unchanged: same inode, size and modification and change times.
// Anything else (a hand edit, a folder copied in, moved, deleted or put back)
// reads the file again, and an index that does not read whole (its checksum
// included) is ignored and written anew; the records themselves are never
// written from it.
namespace LibraryIndex {
struct Instance
{
    QString id;
    // The record as stored, and the library row made of it (id and name filled in).
    QJsonObject record;
    QJsonObject row;
};

// An instance as the listing orders it, with its row as compact JSON.
struct Listed
{
    QString id;
    qint64 createdAt = 0;
    bool pinned = false;
    QByteArray row;
};

// The record of the instance folder, or nullopt when it has no readable one.
std::optional<Instance> instance(const CoreState &state, const QString &id);
// Every instance folder with a readable record, in no particular order.
QList<Listed> listed(const CoreState &state);
// The row of a listed instance as an object (read once, then kept).
QJsonObject row(const CoreState &state, const Listed &listed);
// Drops what is known of the folder: its next read goes to the file.
void forget(const CoreState &state, const QString &id);
// Writes the index now when it changed since it was last written.
void flush(const CoreState &state);
} // namespace LibraryIndex
