// The index of instance records: see libraryindex.h.

#include "libraryindex.h"
#include "jsonline.h"
#include "killpoint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

const QString RecordName = QStringLiteral("instance.json");
const QString IndexName = QStringLiteral("core/library-index.bin");
constexpr QByteArrayView Magic = "VYNLIDX2";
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

// The stamps of the files, relative to the folder. The kernel's part of a
// stat is most of a large library's listing: a few threads share it.
std::vector<std::optional<Stamp>> stampsOf(int folder, const std::vector<QByteArray> &paths)
{
    std::vector<std::optional<Stamp>> stamps(paths.size());
    const auto run = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            stamps[i] = stampOf(folder, paths[i].constData());
    };
    constexpr size_t PerThread = 2048;
    const size_t threads = std::clamp<size_t>(paths.size() / PerThread, 1,
                                              std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    const size_t share = (paths.size() + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(run, std::min(paths.size(), t * share), std::min(paths.size(), (t + 1) * share));
    run(0, std::min(paths.size(), share));
    for (std::thread &helper : helpers)
        helper.join();
    return stamps;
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

template<typename Number>
void appendNumber(QByteArray &out, Number value)
{
    const Number big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), sizeof big);
}

void appendText(QByteArray &out, QByteArrayView text)
{
    appendNumber(out, quint32(text.size()));
    out.append(text);
}

// Reads what appendNumber and appendText wrote; past the end, ok turns false
// and every later read gives nothing.
struct Reader
{
    QByteArrayView bytes;
    qsizetype at = 0;
    bool ok = true;

    template<typename Number>
    Number number()
    {
        if (!ok || bytes.size() - at < qsizetype(sizeof(Number))) {
            ok = false;
            return 0;
        }
        const Number value = qFromBigEndian<Number>(bytes.data() + at);
        at += sizeof(Number);
        return value;
    }
    QByteArrayView text()
    {
        const quint32 size = number<quint32>();
        if (!ok || bytes.size() - at < qsizetype(size)) {
            ok = false;
            return {};
        }
        const QByteArrayView text = bytes.sliced(at, size);
        at += size;
        return text;
    }
};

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
    // The entries, each: its id, the stamp, flags (readable, pinned), the
    // creation time and the two JSON texts; numbers big-endian, texts after
    // their length.
    Reader in{payload};
    const quint32 count = in.number<quint32>();
    QHash<QString, Entry> entries;
    entries.reserve(qsizetype(std::min<quint32>(count, quint32(payload.size() / 40 + 1))));
    for (quint32 i = 0; i < count && in.ok; ++i) {
        const QString id = QString::fromUtf8(in.text());
        Entry entry;
        entry.stamp = {in.number<qint64>(), in.number<qint64>(), in.number<qint64>(), in.number<qint64>()};
        const quint8 flags = in.number<quint8>();
        entry.readable = flags & 1;
        entry.pinned = flags & 2;
        entry.createdAt = in.number<qint64>();
        entry.record = in.text().toByteArray();
        entry.row = in.text().toByteArray();
        const bool whole = in.ok && plainId(id) && !entries.contains(id) && entry.stamp.inode >= 0 && entry.stamp.size >= 0
            && (!entry.readable || (oneObject(entry.record) && oneObject(entry.row)));
        if (!whole)
            return {};
        entry.settled = true;
        entries.insert(id, std::move(entry));
    }
    if (!in.ok || in.at != payload.size())
        return {};
    return entries;
}

void write(const QString &home, Index &index)
{
    index.scheduled = false;
    if (!index.changed)
        return;
    QByteArray payload;
    quint32 count = 0;
    for (const Entry &entry : std::as_const(index.entries))
        count += entry.settled ? 1 : 0;
    appendNumber(payload, count);
    for (auto it = index.entries.cbegin(); it != index.entries.cend(); ++it) {
        if (!it->settled)
            continue;
        const Stamp &stamp = it->stamp;
        appendText(payload, it.key().toUtf8());
        for (qint64 part : {stamp.inode, stamp.size, stamp.modifiedNs, stamp.changedNs})
            appendNumber(payload, part);
        appendNumber(payload, quint8((it->readable ? 1 : 0) | (it->pinned ? 2 : 0)));
        appendNumber(payload, it->createdAt);
        appendText(payload, it->record);
        appendText(payload, it->row);
    }
    QByteArray bytes = Magic.toByteArray();
    const quint32 sum = checksum(payload);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((sum >> shift) & 0xff));
    bytes.append(payload);

    if (!QDir().mkpath(home + QStringLiteral("/core")))
        return;
    // An index that could not be written is made again from the files; until
    // then the old one, whole, is checked against them as before.
    QString ignored;
    const auto written = [&index] {
        if (index.state)
            KillPoint::reached(*index.state, "library-index-write");
    };
    if (RecordFile::write(home + u'/' + IndexName, bytes, &ignored, RecordFile::Access::Private, true, written))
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
    if (DIR *folder = ::opendir(QFile::encodeName(state.instancesPath()).constData())) {
        // Paths relative to the folder's handle: no path of the home is made per instance.
        std::vector<QByteArray> records;
        const QByteArray recordName = u'/' + RecordName.toUtf8();
        while (const dirent *item = ::readdir(folder)) {
            // Hidden folders are not instances.
            if (item->d_name[0] != '.')
                records.push_back(item->d_name + recordName);
        }
        const std::vector<std::optional<Stamp>> stamps = stampsOf(::dirfd(folder), records);
        ::closedir(folder);
        found.reserve(qsizetype(records.size()));
        seen.reserve(qsizetype(records.size()));
        for (size_t i = 0; i < records.size(); ++i) {
            const QString id = QFile::decodeName(records[i].chopped(recordName.size()));
            if (!plainId(id))
                continue;
            seen.insert(id);
            const Entry *entry = current(state, index, id, stamps[i]);
            if (entry && entry->readable)
                found.append(Listed{id, entry->createdAt, entry->pinned, entry->row});
        }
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
