// The index of instance records: see libraryindex.h.

#include "libraryindex.h"
#include "jsonline.h"
#include "killpoint.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

#include <zlib.h>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString RecordName = QStringLiteral("instance.json");
const QString IndexName = QStringLiteral("core/library-index.bin");
constexpr QByteArrayView Magic = "VYNLIDX1";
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
    qint64 createdAt = 0;
    bool pinned = false;
    // Compact JSON of the record and of its row; the objects are read from
    // them when first asked for.
    QByteArray record;
    QByteArray row;
    std::optional<QJsonObject> recordObject;
    std::optional<QJsonObject> rowObject;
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

// The stamp of the file at path, relative to the folder (AT_FDCWD: as it is).
std::optional<Stamp> stampOf(int folder, const char *path)
{
    struct stat info{};
    if (::fstatat(folder, path, &info, 0) != 0 || !S_ISREG(info.st_mode))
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

QByteArray compact(const QJsonObject &object)
{
    QByteArray out;
    JsonLine::appendValue(out, object);
    return out;
}

QJsonObject parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

quint32 checksum(QByteArrayView bytes)
{
    return quint32(::crc32_z(0, reinterpret_cast<const Bytef *>(bytes.data()), size_t(bytes.size())));
}

// Bytes the index stored as an object on one line; the checksum already
// tells they are what was written, this keeps a line of the wire whole.
bool oneObject(const QByteArray &json)
{
    return json.size() >= 2 && json.front() == '{' && json.back() == '}'
        && !std::memchr(json.constData(), '\n', size_t(json.size()));
}

// The entries of the stored index; an index that does not read whole gives
// none. Temporaries of an earlier write that was stopped go first.
QHash<QString, Entry> load(const CoreState &state)
{
    const QDir core(state.home() + QStringLiteral("/core"));
    const QString leftover = QFileInfo(IndexName).fileName() + u'.';
    for (const QString &name : core.entryList({leftover + u'*'}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (name.size() == leftover.size() + 6)
            QFile::remove(core.filePath(name));
    }
    QFile file(indexPath(state));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype head = Magic.size() + 4;
    if (bytes.size() < head || !bytes.startsWith(Magic))
        return {};
    const QByteArrayView payload = QByteArrayView(bytes).sliced(head);
    quint32 stored = 0;
    for (int i = 0; i < 4; ++i)
        stored = (stored << 8) | uchar(bytes.at(Magic.size() + i));
    if (stored != checksum(payload))
        return {};
    QByteArray copy = payload.toByteArray();
    QDataStream in(&copy, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    in >> count;
    QHash<QString, Entry> entries;
    entries.reserve(qsizetype(std::min<quint32>(count, 1'000'000)));
    for (quint32 i = 0; i < count; ++i) {
        QString id;
        Entry entry;
        in >> id >> entry.stamp.inode >> entry.stamp.size >> entry.stamp.modifiedNs >> entry.stamp.changedNs >> entry.readable
            >> entry.createdAt >> entry.pinned >> entry.record >> entry.row;
        const bool whole = in.status() == QDataStream::Ok && plainId(id) && !entries.contains(id) && entry.stamp.inode >= 0
            && entry.stamp.size >= 0 && (!entry.readable || (oneObject(entry.record) && oneObject(entry.row)));
        if (!whole)
            return {};
        entry.settled = true;
        entries.insert(id, std::move(entry));
    }
    if (!in.atEnd())
        return {};
    return entries;
}

void write(const QString &home, Index &index)
{
    index.scheduled = false;
    if (!index.changed)
        return;
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        quint32 count = 0;
        for (const Entry &entry : std::as_const(index.entries))
            count += entry.settled ? 1 : 0;
        out << count;
        for (auto it = index.entries.cbegin(); it != index.entries.cend(); ++it) {
            if (!it->settled)
                continue;
            const Stamp &stamp = it->stamp;
            out << it.key() << stamp.inode << stamp.size << stamp.modifiedNs << stamp.changedNs << it->readable << it->createdAt
                << it->pinned << it->record << it->row;
        }
    }
    QByteArray bytes = Magic.toByteArray();
    const quint32 sum = checksum(payload);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((sum >> shift) & 0xff));
    bytes.append(payload);

    if (!QDir().mkpath(home + QStringLiteral("/core")))
        return;
    QSaveFile file(home + u'/' + IndexName);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
const Entry *current(const CoreState &state, Index &index, const QString &id, const std::optional<Stamp> &stamp)
{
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
    const QJsonObject record = JsonFile::read(state.instancesPath() + u'/' + id + u'/' + RecordName, &entry.readable);
    if (entry.readable) {
        const QJsonObject row = rowOf(id, record);
        entry.createdAt = row.value(QLatin1String("createdAt")).toInteger();
        entry.pinned = row.value(QLatin1String("pinned")).toBool(false);
        entry.record = compact(record);
        entry.row = compact(row);
        entry.recordObject = record;
        entry.rowObject = row;
    }
    const auto stored = index.entries.insert(id, std::move(entry));
    schedule(state, index);
    return &*stored;
}

} // namespace

std::optional<LibraryIndex::Instance> LibraryIndex::instance(const CoreState &state, const QString &id)
{
    if (!plainId(id))
        return std::nullopt;
    Index &index = indexOf(state);
    const QString path = state.instancesPath() + u'/' + id + u'/' + RecordName;
    if (!current(state, index, id, stampOf(AT_FDCWD, QFile::encodeName(path).constData())))
        return std::nullopt;
    Entry &entry = index.entries[id];
    if (!entry.readable)
        return std::nullopt;
    if (!entry.recordObject)
        entry.recordObject = parsed(entry.record);
    if (!entry.rowObject)
        entry.rowObject = parsed(entry.row);
    return Instance{id, *entry.recordObject, *entry.rowObject};
}

QList<LibraryIndex::Listed> LibraryIndex::listed(const CoreState &state)
{
    Index &index = indexOf(state);
    QList<Listed> found;
    QSet<QString> seen;
    // Read as the folder lists them: a sorted listing costs more than the rest.
    const QByteArray recordName = RecordName.toUtf8();
    QByteArray record;
    if (DIR *folder = ::opendir(QFile::encodeName(state.instancesPath()).constData())) {
        while (const dirent *item = ::readdir(folder)) {
            // Hidden folders are not instances.
            if (item->d_name[0] == '.')
                continue;
            const QString id = QFile::decodeName(item->d_name);
            if (!plainId(id))
                continue;
            seen.insert(id);
            // Stamped from the folder's handle: no path of the home is made per instance.
            record.assign(item->d_name);
            record.append('/').append(recordName);
            const Entry *entry = current(state, index, id, stampOf(::dirfd(folder), record.constData()));
            if (entry && entry->readable)
                found.append(Listed{id, entry->createdAt, entry->pinned, entry->row});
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

QJsonObject LibraryIndex::row(const CoreState &state, const Listed &listed)
{
    Index &index = indexOf(state);
    const auto found = index.entries.find(listed.id);
    // Kept only while the entry still holds these bytes.
    if (found == index.entries.end() || found->row != listed.row)
        return parsed(listed.row);
    if (!found->rowObject)
        found->rowObject = parsed(found->row);
    return *found->rowObject;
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
