// The index of instance records: see libraryindex.h.

#include "libraryindex.h"
#include "killpoint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

#include <dirent.h>
#include <sys/stat.h>

namespace {

const QString RecordName = QStringLiteral("instance.json");
const QString IndexName = QStringLiteral("core/library-index.json");
constexpr int Format = 1;
// Changes are written together a moment after the last one, not one by one.
constexpr int WriteDelayMs = 500;
// A file changed this recently may change again within the same tick of the
// file system's clock without its times moving: it is read again next time.
constexpr qint64 SettleNs = 2'000'000'000;

struct Stamp
{
    qint64 inode = -1;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    qint64 changedNs = -1;

    bool operator==(const Stamp &) const = default;
};

struct Entry
{
    Stamp stamp;
    // The file was read well after it last changed: its stamp stands for its bytes.
    bool settled = false;
    bool readable = false;
    QJsonObject record;
    QJsonObject row;
};

struct Index
{
    bool loaded = false;
    bool changed = false;
    bool scheduled = false;
    const CoreState *state = nullptr;
    QHash<QString, Entry> entries;
};

QHash<QString, Index> &indexes()
{
    static QHash<QString, Index> all;
    return all;
}

std::optional<Stamp> stampOf(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Stamp{qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                 qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

qint64 nowNs()
{
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QJsonObject rowOf(const QString &id, QJsonObject record)
{
    record.insert(QStringLiteral("id"), id);
    if (record.value(QLatin1String("name")).toString().isEmpty())
        record.insert(QStringLiteral("name"), id);
    return record;
}

bool plainId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !id.contains(u'/') && !id.contains(u'\\')
        && !id.contains(QChar(0));
}

QString indexPath(const CoreState &state)
{
    return state.home() + u'/' + IndexName;
}

// The entries of the stored index; an index that does not read whole gives none.
QHash<QString, Entry> load(const CoreState &state)
{
    QFile file(indexPath(state));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    if (document.value(QLatin1String("format")).toInt() != Format || !document.value(QLatin1String("entries")).isArray())
        return {};
    const QJsonArray stored = document.value(QLatin1String("entries")).toArray();
    QHash<QString, Entry> entries;
    entries.reserve(stored.size());
    for (const QJsonValue &value : stored) {
        const QJsonObject item = value.toObject();
        const QString id = item.value(QLatin1String("id")).toString();
        const QJsonArray stamp = item.value(QLatin1String("stamp")).toArray();
        const QJsonValue record = item.value(QLatin1String("record"));
        bool whole = plainId(id) && !entries.contains(id) && stamp.size() == 4 && (record.isObject() || record.isNull());
        for (const QJsonValue &part : stamp)
            whole = whole && part.isDouble() && part.toInteger(-1) >= 0;
        if (!whole)
            return {};
        Entry entry;
        entry.stamp = {stamp.at(0).toInteger(), stamp.at(1).toInteger(), stamp.at(2).toInteger(), stamp.at(3).toInteger()};
        entry.settled = true;
        entry.readable = record.isObject();
        if (entry.readable) {
            entry.record = record.toObject();
            entry.row = rowOf(id, entry.record);
        }
        entries.insert(id, std::move(entry));
    }
    return entries;
}

void write(const QString &home, Index &index)
{
    index.scheduled = false;
    if (!index.changed)
        return;
    // A list, not an object: an object keeps its keys sorted on every insert.
    QJsonArray entries;
    for (auto it = index.entries.cbegin(); it != index.entries.cend(); ++it) {
        if (!it->settled)
            continue;
        const Stamp &stamp = it->stamp;
        entries.append(QJsonObject{
            {QStringLiteral("id"), it.key()},
            {QStringLiteral("stamp"), QJsonArray{stamp.inode, stamp.size, stamp.modifiedNs, stamp.changedNs}},
            {QStringLiteral("record"), it->readable ? QJsonValue(it->record) : QJsonValue()},
        });
    }
    const QString path = home + u'/' + IndexName;
    if (!QDir().mkpath(home + QStringLiteral("/core")))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("format"), Format}, {QStringLiteral("entries"), entries}})
                                 .toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size())
        return;
    if (index.state) {
        file.flush();
        KillPoint::reached(*index.state, "library-index-write");
    }
    // An index that could not be written is made again from the files; until
    // then the old one, whole, is checked against them as before.
    if (file.commit())
        index.changed = false;
}

void schedule(const CoreState &state, Index &index)
{
    index.changed = true;
    index.state = &state;
    if (index.scheduled)
        return;
    const QString home = state.home();
    if (!QCoreApplication::instance()) {
        write(home, index);
        return;
    }
    index.scheduled = true;
    QTimer::singleShot(WriteDelayMs, QCoreApplication::instance(), [home] {
        if (indexes().contains(home))
            write(home, indexes()[home]);
    });
    // A stop in the meantime still leaves the index written.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            for (auto it = indexes().begin(); it != indexes().end(); ++it)
                write(it.key(), *it);
        });
    }
}

Index &indexOf(const CoreState &state)
{
    Index &index = indexes()[state.home()];
    if (!index.loaded) {
        index.loaded = true;
        index.entries = load(state);
    }
    return index;
}

// The entry of the folder as its file is now, read again when it changed;
// null when the folder holds no record file.
const Entry *current(const CoreState &state, Index &index, const QString &id)
{
    const QString path = state.instancesPath() + u'/' + id + u'/' + RecordName;
    const std::optional<Stamp> stamp = stampOf(path);
    if (!stamp) {
        if (index.entries.remove(id))
            schedule(state, index);
        return nullptr;
    }
    const auto found = index.entries.find(id);
    if (found != index.entries.end() && found->settled && found->stamp == *stamp)
        return &*found;
    // Stamped before the read: a change while it is read shows as a new stamp next time.
    Entry entry;
    entry.stamp = *stamp;
    entry.settled = nowNs() - std::max(stamp->modifiedNs, stamp->changedNs) > SettleNs;
    entry.record = JsonFile::read(path, &entry.readable);
    if (entry.readable)
        entry.row = rowOf(id, entry.record);
    else
        entry.record = {};
    const auto stored = index.entries.insert(id, std::move(entry));
    schedule(state, index);
    return &*stored;
}

std::optional<LibraryIndex::Instance> instanceOf(const QString &id, const Entry *entry)
{
    if (!entry || !entry->readable)
        return std::nullopt;
    return LibraryIndex::Instance{id, entry->record, entry->row};
}

} // namespace

std::optional<LibraryIndex::Instance> LibraryIndex::instance(const CoreState &state, const QString &id)
{
    if (!plainId(id))
        return std::nullopt;
    Index &index = indexOf(state);
    return instanceOf(id, current(state, index, id));
}

QList<LibraryIndex::Instance> LibraryIndex::instances(const CoreState &state)
{
    Index &index = indexOf(state);
    QList<Instance> found;
    QSet<QString> seen;
    // Read as the folder lists them: a sorted listing costs more than the rest.
    if (DIR *folder = ::opendir(QFile::encodeName(state.instancesPath()).constData())) {
        while (const dirent *item = ::readdir(folder)) {
            // Hidden folders are not instances.
            if (item->d_name[0] == '.')
                continue;
            const QString id = QFile::decodeName(item->d_name);
            if (!plainId(id))
                continue;
            seen.insert(id);
            if (std::optional<Instance> instance = instanceOf(id, current(state, index, id)))
                found.append(std::move(*instance));
        }
        ::closedir(folder);
    }
    // Folders that went away.
    bool dropped = false;
    for (auto it = index.entries.begin(); it != index.entries.end();) {
        if (seen.contains(it.key())) {
            ++it;
        } else {
            it = index.entries.erase(it);
            dropped = true;
        }
    }
    if (dropped)
        schedule(state, index);
    return found;
}

void LibraryIndex::forget(const CoreState &state, const QString &id)
{
    Index &index = indexOf(state);
    if (index.entries.remove(id))
        schedule(state, index);
}

void LibraryIndex::flush(const CoreState &state)
{
    const auto found = indexes().find(state.home());
    if (found != indexes().end())
        write(state.home(), *found);
}
