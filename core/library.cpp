// The library of instances: listing, order, pins and groups.

#include "library.h"
#include "dispatcher.h"
#include "killpoint.h"
#include "libraryindex.h"
#include "messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <vector>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString RecordName = QStringLiteral("instance.json");
const QString OrderName = QStringLiteral("library-order.json");

QString orderPath(const CoreState &state)
{
    return state.home() + u'/' + OrderName;
}

QString recordPath(const CoreState &state, const QString &id)
{
    return state.instancesPath() + u'/' + id + u'/' + RecordName;
}

} // namespace

QStringList Library::savedOrder(const CoreState &state)
{
    QFile file(orderPath(state));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QStringList ids;
    QSet<QString> seen;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString() || seen.contains(value.toString()))
            continue;
        seen.insert(value.toString());
        ids.append(value.toString());
    }
    return ids;
}

namespace {

// The instances in library order: the saved order first, the rest oldest
// first (made in the same second: by id), pinned ones ahead of the others.
// Ordered by the keys the index keeps, without reading any row.
QList<LibraryIndex::Listed> ordered(const CoreState &state)
{
    QList<LibraryIndex::Listed> all = LibraryIndex::listed(state);
    QHash<QString, qsizetype> at;
    at.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        at.insert(all.at(i).id, i);
    QList<LibraryIndex::Listed> rows;
    rows.reserve(all.size());
    std::vector<bool> taken(size_t(all.size()), false);
    for (const QString &id : Library::savedOrder(state)) {
        const auto found = at.constFind(id);
        if (found == at.constEnd())
            continue;
        rows.append(all.at(*found));
        taken[size_t(*found)] = true;
    }
    std::vector<qsizetype> rest;
    rest.reserve(size_t(all.size() - rows.size()));
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!taken[size_t(i)])
            rest.push_back(i);
    }
    std::sort(rest.begin(), rest.end(), [&all](qsizetype a, qsizetype b) {
        const LibraryIndex::Listed &x = all.at(a);
        const LibraryIndex::Listed &y = all.at(b);
        return x.createdAt != y.createdAt ? x.createdAt < y.createdAt : x.id < y.id;
    });
    for (qsizetype i : rest)
        rows.append(std::move(all[i]));
    std::stable_partition(rows.begin(), rows.end(), [](const LibraryIndex::Listed &row) { return row.pinned; });
    return rows;
}

// A list of distinct ids of existing instances, or an error text.
std::optional<QStringList> existingIds(const CoreState &state, const QJsonValue &value, QString *error)
{
    if (!value.isArray()) {
        *error = QStringLiteral("The ids must be a list");
        return std::nullopt;
    }
    QStringList ids;
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isString()) {
            *error = QStringLiteral("An id must be a text");
            return std::nullopt;
        }
        const QString id = entry.toString();
        if (Library::instanceFolder(state, id, error).isEmpty())
            return std::nullopt;
        if (ids.contains(id)) {
            *error = QStringLiteral("The instance \"%1\" is named twice").arg(id);
            return std::nullopt;
        }
        ids.append(id);
    }
    return ids;
}

// The rows go out as the index keeps them, written once, never read here;
// no handler reads this outcome, so its result stays unset.
Outcome list(CoreState &state, const Args &)
{
    const QList<LibraryIndex::Listed> rows = ordered(state);
    qsizetype size = 2;
    for (const LibraryIndex::Listed &row : rows)
        size += row.row.size() + 1;
    QByteArray json;
    json.reserve(size);
    json.append('[');
    for (const LibraryIndex::Listed &row : rows) {
        if (json.size() > 1)
            json.append(',');
        json.append(row.row);
    }
    json.append(']');
    Outcome outcome = Outcome::ok(QJsonValue::Undefined);
    outcome.written = std::move(json);
    return outcome;
}

Outcome reorder(CoreState &state, const Args &args)
{
    QString error;
    const std::optional<QStringList> given = existingIds(state, args.value(QLatin1String("ids")), &error);
    if (!given)
        return Outcome::fail(error);
    QStringList order = *given;
    for (const QString &id : Library::ids(state)) {
        if (!order.contains(id))
            order.append(id);
    }
    if (!Library::writeOrder(state, order, &error))
        return Outcome::fail(error);
    return Outcome::ok(Library::rows(state));
}

// The fields a patch may set, each with the one type it takes. Undo puts back
// a missing value as null.
bool fieldKnown(const QString &field)
{
    return field == QLatin1String("pinned") || field == QLatin1String("group");
}

bool valueFits(const QString &field, const QJsonValue &value, bool allowNull)
{
    if (allowNull && value.isNull())
        return true;
    return field == QLatin1String("pinned") ? value.isBool() : value.isString();
}

// Sets (or with null removes) one field; true when the record changed.
bool setField(const CoreState &state, const QString &id, const QString &field, const QJsonValue &value, QString *error,
              QJsonValue *before)
{
    QJsonObject record = Library::record(state, id);
    const QJsonValue old = record.value(field);
    if (before)
        *before = old.isUndefined() ? QJsonValue(QJsonValue::Null) : old;
    // A missing pin is unpinned and a missing group is no group: writing those
    // changes nothing the library shows.
    const bool same = field == QLatin1String("pinned") ? old.toBool(false) == value.toBool(false)
                                                       : old.toString() == value.toString();
    if (same)
        return false;
    if (value.isNull())
        record.remove(field);
    else
        record.insert(field, value);
    return Library::writeRecord(state, id, record, error);
}

Outcome libraryPatch(CoreState &state, const Args &args)
{
    QString error;
    const std::optional<QStringList> ids = existingIds(state, args.value(QLatin1String("ids")), &error);
    if (!ids)
        return Outcome::fail(error);
    const QString field = args.value(QLatin1String("field")).toString();
    if (!fieldKnown(field))
        return Outcome::fail(QStringLiteral("The field \"%1\" cannot be changed here").arg(field));
    const QJsonValue value = args.value(QLatin1String("value"));
    if (!valueFits(field, value, false))
        return Outcome::fail(QStringLiteral("The value does not fit the field \"%1\"").arg(field));

    // Taking instances out of their group removes the field.
    const QJsonValue stored = field == QLatin1String("group") && value.toString().isEmpty() ? QJsonValue(QJsonValue::Null) : value;
    QJsonArray changes;
    for (const QString &id : *ids) {
        QJsonValue before;
        error.clear();
        if (setField(state, id, field, stored, &error, &before))
            changes.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("before"), before}});
        else if (!error.isEmpty())
            return Outcome::fail(error);
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("instances"), Library::rows(state)},
        {QStringLiteral("count"), changes.size()},
        {QStringLiteral("kind"), QStringLiteral("metadata")},
        {QStringLiteral("field"), field},
        {QStringLiteral("changes"), changes},
    });
}

Outcome libraryUndo(CoreState &state, const Args &args)
{
    const QString field = args.value(QLatin1String("field")).toString();
    if (!fieldKnown(field))
        return Outcome::fail(QStringLiteral("The field \"%1\" cannot be changed here").arg(field));
    if (!args.value(QLatin1String("changes")).isArray())
        return Outcome::fail(QStringLiteral("The changes must be a list"));
    const QJsonArray changes = args.value(QLatin1String("changes")).toArray();
    // Checked whole first, so a bad entry leaves every record as it was.
    for (const QJsonValue &change : changes) {
        const QJsonObject entry = change.toObject();
        if (!entry.value(QLatin1String("id")).isString() || !valueFits(field, entry.value(QLatin1String("before")), true))
            return Outcome::fail(QStringLiteral("A change cannot be undone"));
    }
    for (const QJsonValue &change : changes) {
        const QJsonObject entry = change.toObject();
        const QString id = entry.value(QLatin1String("id")).toString();
        QString error;
        // Instances deleted since then are left alone.
        if (Library::instanceFolder(state, id, &error).isEmpty())
            continue;
        setField(state, id, field, entry.value(QLatin1String("before")), &error, nullptr);
        if (!error.isEmpty())
            return Outcome::fail(error);
    }
    return Outcome::ok(Library::rows(state));
}

} // namespace

namespace {

// Whether a link's own text, read from a folder depth levels below the top
// of the tree, names a place inside it. Only leading ".." may climb, each
// through a real folder of the tree: a ".." after a name would climb from
// wherever that name leads if it is a link itself.
bool linkStaysInside(const QByteArray &text, int depth)
{
    if (text.isEmpty() || text.startsWith('/'))
        return false;
    bool named = false;
    int up = 0;
    for (const QByteArray &part : text.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (named || ++up > depth)
                return false;
        } else {
            named = true;
        }
    }
    return true;
}

bool copyTreeAt(const QString &from, const QString &to, const QString &inside, int depth, QStringList *leftOut)
{
    if (!QDir().mkpath(to))
        return false;
    const auto leave = [&](const QString &path) {
        if (leftOut)
            leftOut->append(path);
    };
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                   QDir::Name);
    for (const QString &name : names) {
        const QString source = from + u'/' + name;
        const QString target = to + u'/' + name;
        const QString path = inside.isEmpty() ? name : inside + u'/' + name;
        const QByteArray sourceName = QFile::encodeName(source);
        // The entry itself, never what it leads to: opening a fifo would
        // wait for a writer, and a link is copied as a link.
        struct stat facts{};
        if (::lstat(sourceName.constData(), &facts) != 0)
            return false;
        if (S_ISLNK(facts.st_mode)) {
            QByteArray text(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlink(sourceName.constData(), text.data(), size_t(text.size()));
            if (length < 0 || length >= text.size())
                return false;
            text.truncate(length);
            // One that leads out would let a copy write into the original
            // (or elsewhere), and a restore point would not hold its data.
            if (!linkStaysInside(text, depth)) {
                leave(path);
                continue;
            }
            if (::symlink(text.constData(), QFile::encodeName(target).constData()) != 0)
                return false;
        } else if (S_ISDIR(facts.st_mode)) {
            if (!copyTreeAt(source, target, path, depth + 1, leftOut))
                return false;
        } else if (S_ISREG(facts.st_mode)) {
            if (!QFile::copy(source, target))
                return false;
        } else {
            leave(path);
        }
    }
    return true;
}

} // namespace

bool Library::copyTree(const QString &from, const QString &to, QStringList *leftOut)
{
    return copyTreeAt(from, to, QString(), 0, leftOut);
}

namespace {

// A copy is put together in a staging folder of the home and moved into the
// library whole, so a failed copy never shows as a broken instance.
Outcome duplicate(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    QString error;
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    // The current order, taken before the copy exists, so that the copy lands last.
    QStringList order = Library::ids(state);
    const QString copyId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString staging = state.home() + QStringLiteral("/staging/") + copyId;
    const auto fail = [&](const QString &message) {
        QDir(staging).removeRecursively();
        return Outcome::fail(message);
    };
    QStringList leftOut;
    if (!Library::copyTree(folder, staging, &leftOut))
        return fail(QStringLiteral("Cannot copy the instance \"%1\"").arg(id));
    KillPoint::reached(state, "duplicate-copied");
    QJsonObject record = Library::record(state, id);
    const QString name = Library::row(state, id).value(QLatin1String("name")).toString();
    record.insert(QStringLiteral("name"), name + QStringLiteral(" 2"));
    record.insert(QStringLiteral("createdAt"), QDateTime::currentSecsSinceEpoch());
    if (!JsonFile::write(staging + u'/' + RecordName, record, &error))
        return fail(error);
    const QString target = state.instancesPath() + u'/' + copyId;
    if (!QDir().rename(staging, target))
        return fail(QStringLiteral("Cannot move the copy of \"%1\" into the library").arg(id));
    order.append(copyId);
    if (!Library::writeOrder(state, order, &error)) {
        QDir(target).removeRecursively();
        Library::forget(state, copyId);
        return Outcome::fail(error);
    }
    QJsonObject row = Library::row(state, copyId);
    if (!leftOut.isEmpty())
        row.insert(QStringLiteral("leftOut"), QJsonArray::fromStringList(leftOut));
    return Outcome::ok(row);
}

// Shows the instance's folder in the desktop's file manager. Test runs only check the id.
Outcome openFolder(CoreState &state, const Args &args)
{
    QString error;
    const QString folder = Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    if (qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST") && !QProcess::startDetached(QStringLiteral("xdg-open"), {folder}))
        return Outcome::fail(QStringLiteral("Cannot open the folder of \"%1\"").arg(args.value(QLatin1String("id")).toString()));
    return Outcome::ok();
}

} // namespace

bool Library::plainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString Library::instanceFolder(const CoreState &state, const QString &id, QString *error)
{
    // The id names a folder: it must not reach outside the library.
    const QString folder = state.instancesPath() + u'/' + id;
    if (!plainName(id)) {
        *error = CoreMessage::refusedPath(id);
        return {};
    }
    if (!QFileInfo(folder + u'/' + RecordName).isFile()) {
        *error = CoreMessage::noInstance(id);
        return {};
    }
    return folder;
}

QJsonArray Library::rows(const CoreState &state)
{
    QJsonArray array;
    for (const LibraryIndex::Listed &row : ordered(state))
        array.append(LibraryIndex::row(state, row));
    return array;
}

QStringList Library::ids(const CoreState &state)
{
    QStringList ids;
    for (const LibraryIndex::Listed &row : ordered(state))
        ids.append(row.id);
    return ids;
}

QJsonObject Library::record(const CoreState &state, const QString &id)
{
    const std::optional<LibraryIndex::Instance> instance = plainName(id) ? LibraryIndex::instance(state, id) : std::nullopt;
    return instance ? instance->record : QJsonObject();
}

QJsonObject Library::row(const CoreState &state, const QString &id)
{
    const std::optional<LibraryIndex::Instance> instance = plainName(id) ? LibraryIndex::instance(state, id) : std::nullopt;
    return instance ? instance->row : QJsonObject();
}

bool Library::writeRecord(const CoreState &state, const QString &id, const QJsonObject &record, QString *error)
{
    LibraryIndex::forget(state, id);
    return JsonFile::write(recordPath(state, id), record, error);
}

bool Library::writeOrder(const CoreState &state, const QStringList &ids, QString *error)
{
    return JsonFile::write(orderPath(state), QJsonArray::fromStringList(ids), error);
}

void Library::forget(const CoreState &state, const QString &id)
{
    LibraryIndex::forget(state, id);
}

namespace {

struct Work
{
    QString id;
    std::function<void()> stop;
};

QHash<int, Work> &works()
{
    static QHash<int, Work> enrolled;
    return enrolled;
}

} // namespace

int Library::enrollWork(const QString &id, std::function<void()> stop)
{
    static int last = 0;
    const int token = ++last;
    works().insert(token, {id, std::move(stop)});
    return token;
}

void Library::withdrawWork(int token)
{
    works().remove(token);
}

void Library::stopWork(const QString &id)
{
    // Taken out first: a stop may withdraw or enroll others.
    QList<std::function<void()>> stops;
    for (auto it = works().begin(); it != works().end();) {
        if (it->id == id) {
            stops.append(std::move(it->stop));
            it = works().erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &stop : std::as_const(stops))
        stop();
}

void addLibraryHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("list"), list);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("reorder"), reorder);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("library_patch"), libraryPatch);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("library_undo"), libraryUndo);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("duplicate"), duplicate);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("folder"), openFolder);
}

const QList<Library::ContentKind> &Library::contentKinds()
{
    static const QList<ContentKind> all{
        {QStringLiteral("mod"), QStringLiteral("mods"), QStringLiteral(".jar")},
        {QStringLiteral("resourcepack"), QStringLiteral("resourcepacks"), QStringLiteral(".zip")},
        {QStringLiteral("shader"), QStringLiteral("shaderpacks"), QStringLiteral(".zip")},
        {QStringLiteral("datapack"), QStringLiteral("datapacks"), QStringLiteral(".zip")},
    };
    return all;
}

const Library::ContentKind *Library::contentKind(const QString &name)
{
    for (const ContentKind &kind : contentKinds()) {
        if (kind.kind == name)
            return &kind;
    }
    return nullptr;
}

namespace {

// The files of one kind in one folder; a ".disabled" ending switches a file off.
void collectContent(const Library::ContentKind &kind, const QString &folder, const QString &world,
                    QList<Library::ContentFile> *files)
{
    static const QString Disabled = QStringLiteral(".disabled");
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString filename = entry.fileName();
        const bool enabled = !filename.endsWith(Disabled, Qt::CaseInsensitive);
        const QString base = enabled ? filename : filename.chopped(Disabled.size());
        if (!base.endsWith(kind.suffix, Qt::CaseInsensitive) || base.size() == kind.suffix.size())
            continue;
        QJsonObject row{
            {QStringLiteral("kind"), kind.kind},
            {QStringLiteral("filename"), filename},
            {QStringLiteral("title"), base.chopped(kind.suffix.size())},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("size"), double(entry.size())},
        };
        if (!world.isEmpty())
            row.insert(QStringLiteral("world"), world);
        files->append({row, entry.filePath()});
    }
}

} // namespace

QList<Library::ContentFile> Library::contentFiles(const QString &game)
{
    QList<ContentFile> files;
    for (const ContentKind &kind : contentKinds())
        collectContent(kind, game + u'/' + kind.folder, {}, &files);
    // Data packs also live inside each world.
    const ContentKind &datapack = *contentKind(QStringLiteral("datapack"));
    const QDir saves(game + QStringLiteral("/saves"));
    for (const QString &world : saves.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        collectContent(datapack, saves.filePath(world + QStringLiteral("/datapacks")), world, &files);
    return files;
}

QString Library::trashTarget(const QString &instanceFolder, const QString &filename, QString *error)
{
    const QString trash = instanceFolder + QStringLiteral("/.trash");
    if (!QDir().mkpath(trash)) {
        *error = QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(trash));
        return {};
    }
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    QString target = trash + u'/' + stamp + u'-' + filename;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = trash + u'/' + stamp + u'-' + QString::number(n) + u'-' + filename;
    return target;
}
