// Pack updates from local data only: the shared-modpack channels an instance
// follows ("core/channels/<id>.json"), and update plans that compare the
// identified content of an instance ("content.json") with the offline
// catalogues ("core/catalog/<source>.json", each project's versions newest
// first). A plan is kept in "core/pack-plans/<id>.json" until the next review.

#include "catalog.h"
#include "contentrecords.h"
#include "dispatcher.h"
#include "installs.h"
#include "library.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

namespace {

const QStringList &sources()
{
    static const QStringList known{QStringLiteral("modrinth"), QStringLiteral("curseforge")};
    return known;
}

QString corePath(const CoreState &state, const QString &folder, const QString &name)
{
    return state.home() + QStringLiteral("/core/") + folder + u'/' + name + QStringLiteral(".json");
}

// The id of an existing instance, checked before it names any file.
QString checkedId(const CoreState &state, const QJsonObject &args, QString *error)
{
    const QString id = args.value(QLatin1String("id")).toString();
    return Library::instanceFolder(state, id, error).isEmpty() ? QString() : id;
}

Outcome channelSummaries(CoreState &state, const QJsonObject &)
{
    QJsonObject summaries;
    for (const QString &id : Library::ids(state)) {
        const QString path = corePath(state, QStringLiteral("channels"), id);
        if (!QFileInfo(path).isFile())
            continue;
        bool readable = false;
        const QJsonObject channel = JsonFile::read(path, &readable);
        if (!readable)
            continue;
        summaries.insert(id, QJsonObject{
            {QStringLiteral("name"), channel.value(QLatin1String("name")).toString()},
            {QStringLiteral("revision"), channel.value(QLatin1String("revision")).toInt()},
            {QStringLiteral("availableRevision"), channel.value(QLatin1String("availableRevision")).toInt()},
        });
    }
    return Outcome::ok(summaries);
}

QString httpsOnly(const QString &address)
{
    return address.startsWith(QLatin1String("https://")) ? address : QString();
}

// The channel an instance follows: what the front end shows of it, or null.
Outcome channelInfo(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    const QString path = corePath(state, QStringLiteral("channels"), id);
    if (!QFileInfo(path).isFile())
        return Outcome::ok();
    bool readable = false;
    const QJsonObject channel = JsonFile::read(path, &readable);
    if (!readable)
        return Outcome::ok();
    const QString role = channel.value(QLatin1String("role")).toString();
    return Outcome::ok(QJsonObject{
        {QStringLiteral("role"), role.isEmpty() ? QStringLiteral("follower") : role},
        {QStringLiteral("channel"), QJsonObject{
            {QStringLiteral("revision"), channel.value(QLatin1String("revision")).toInt()},
            {QStringLiteral("url"), httpsOnly(channel.value(QLatin1String("url")).toString())},
            {QStringLiteral("name"), channel.value(QLatin1String("name")).toString()},
        }},
    });
}

Outcome channelDetach(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    const QString path = corePath(state, QStringLiteral("channels"), id);
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        return Outcome::fail(QStringLiteral("The channel could not be unfollowed"));
    return Outcome::ok();
}

Outcome cachedPlan(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    const QString path = corePath(state, QStringLiteral("pack-plans"), id);
    if (!QFileInfo(path).isFile())
        return Outcome::ok();
    bool readable = false;
    const QJsonObject plan = JsonFile::read(path, &readable);
    // A damaged plan counts as none: the next review writes a new one.
    return Outcome::ok(readable ? QJsonValue(plan) : QJsonValue(QJsonValue::Null));
}

// One identified file of the instance, as "content.json" keeps it under its
// file key (kind/world/filename).
struct Identified
{
    QString kind;
    QString world;
    QString filename;
    QJsonObject entry;
};

QString kindFolder(const QString &kind, const QString &world)
{
    if (kind == QLatin1String("mod"))
        return QStringLiteral("mods");
    if (kind == QLatin1String("resourcepack"))
        return QStringLiteral("resourcepacks");
    if (kind == QLatin1String("shader"))
        return QStringLiteral("shaderpacks");
    if (kind == QLatin1String("datapack"))
        return world.isEmpty() ? QStringLiteral("datapacks") : QStringLiteral("saves/") + world + QStringLiteral("/datapacks");
    return {};
}

// Entries with a project whose file is still in the game folder; a key that
// could reach outside the instance is skipped.
QList<Identified> identifiedFiles(const QString &folder)
{
    QList<Identified> files;
    const QHash<QString, QJsonObject> records = ContentRecords::read(folder);
    for (auto it = records.begin(); it != records.end(); ++it) {
        const QStringList parts = it.key().split(u'/');
        if (parts.size() != 3)
            continue;
        Identified file{parts.at(0), parts.at(1), parts.at(2), it.value()};
        const QString sub = kindFolder(file.kind, file.world);
        if (sub.isEmpty() || !Library::plainName(file.filename) || (!file.world.isEmpty() && !Library::plainName(file.world)))
            continue;
        if (file.entry.value(QLatin1String("projectId")).toString().isEmpty())
            continue;
        if (!QFileInfo(folder + QStringLiteral("/game/") + sub + u'/' + file.filename).isFile())
            continue;
        files.append(file);
    }
    return files;
}

QString sourceOf(const QJsonObject &entry)
{
    const QString source = entry.value(QLatin1String("source")).toString();
    if (sources().contains(source))
        return source;
    return entry.value(QLatin1String("projectId")).toString().startsWith(QLatin1String("cf-")) ? QStringLiteral("curseforge")
                                                                                              : QStringLiteral("modrinth");
}

// The projects of one offline catalogue by id; empty when it has no file.
QHash<QString, QJsonObject> catalogue(const CoreState &state, const QString &source)
{
    QHash<QString, QJsonObject> projects;
    for (const QJsonValue &value : JsonFile::read(corePath(state, QStringLiteral("catalog"), source)).value(QLatin1String("projects")).toArray()) {
        const QJsonObject project = value.toObject();
        const QString id = project.value(QLatin1String("project_id")).toString();
        if (!id.isEmpty() && !projects.contains(id))
            projects.insert(id, project);
    }
    return projects;
}

// The front end's rule: the game version must be listed, and for mods the loader too.
bool fits(const QJsonObject &version, const QString &kind, const QString &gameVersion, const QString &loader)
{
    if (!version.value(QLatin1String("game_versions")).toArray().contains(gameVersion))
        return false;
    return kind != QLatin1String("mod") || version.value(QLatin1String("loaders")).toArray().contains(loader);
}

QJsonObject planRow(const Identified &file, const QJsonObject *project, const QString &gameVersion, const QString &loader)
{
    const QString installedId = file.entry.value(QLatin1String("versionId")).toString();
    QJsonObject row{
        {QStringLiteral("kind"), file.kind},
        {QStringLiteral("filename"), file.filename},
        {QStringLiteral("projectId"), file.entry.value(QLatin1String("projectId")).toString()},
        {QStringLiteral("source"), sourceOf(file.entry)},
        {QStringLiteral("current"), file.entry.value(QLatin1String("version")).toString()},
        {QStringLiteral("versionId"), installedId},
        {QStringLiteral("target"), QString()},
        {QStringLiteral("changelog"), QString()},
        {QStringLiteral("reason"), QString()},
    };
    if (!file.world.isEmpty())
        row.insert(QStringLiteral("world"), file.world);
    QString title = file.entry.value(QLatin1String("title")).toString();
    QString icon = httpsOnly(file.entry.value(QLatin1String("iconUrl")).toString());
    if (project) {
        if (title.isEmpty())
            title = project->value(QLatin1String("title")).toString();
        if (icon.isEmpty())
            icon = httpsOnly(project->value(QLatin1String("icon_url")).toString());
    }
    row.insert(QStringLiteral("title"), title.isEmpty() ? file.filename : title);
    row.insert(QStringLiteral("icon"), icon);
    if (!project) {
        row.insert(QStringLiteral("status"), QStringLiteral("unknown"));
        row.insert(QStringLiteral("reason"), QStringLiteral("The project is not in the catalogue"));
        return row;
    }

    // Versions come newest first: the first that fits is the one to have.
    const QJsonArray versions = project->value(QLatin1String("versions")).toArray();
    qsizetype installedAt = -1;
    qsizetype fittingAt = -1;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const QJsonObject version = versions.at(i).toObject();
        if (installedAt < 0 && version.value(QLatin1String("id")).toString() == installedId)
            installedAt = i;
        if (fittingAt < 0 && fits(version, file.kind, gameVersion, loader))
            fittingAt = i;
    }
    const bool newer = fittingAt >= 0 && (installedAt < 0 || fittingAt < installedAt);
    row.insert(QStringLiteral("status"), newer ? QStringLiteral("update") : QStringLiteral("current"));
    if (newer) {
        const QJsonObject target = versions.at(fittingAt).toObject();
        row.insert(QStringLiteral("versionId"), target.value(QLatin1String("id")).toString());
        row.insert(QStringLiteral("target"), target.value(QLatin1String("version_number")).toString());
        row.insert(QStringLiteral("changelog"), target.value(QLatin1String("changelog")).toString());
    }
    return row;
}

Outcome review(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    const QJsonObject record = Library::record(state, id);
    const QString gameVersion = record.value(QLatin1String("gameVersion")).toString();
    const QString loader = record.value(QLatin1String("loader")).toString();

    QHash<QString, QHash<QString, QJsonObject>> catalogues;
    QJsonArray rows;
    for (const Identified &file : identifiedFiles(state.instancesPath() + u'/' + id)) {
        const QString source = sourceOf(file.entry);
        if (!catalogues.contains(source))
            catalogues.insert(source, catalogue(state, source));
        const QHash<QString, QJsonObject> &projects = catalogues[source];
        const auto found = projects.constFind(file.entry.value(QLatin1String("projectId")).toString());
        rows.append(planRow(file, found == projects.constEnd() ? nullptr : &*found, gameVersion, loader));
    }
    const QJsonObject plan{
        {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("checkedAt"), QDateTime::currentSecsSinceEpoch()},
    };
    if (!JsonFile::write(corePath(state, QStringLiteral("pack-plans"), id), plan, &error))
        return Outcome::fail(error);
    return Outcome::ok(plan);
}


// One selected update, checked against the catalogue before any byte moves.
struct Update
{
    QJsonObject row;
    QString folder;     // below game/
    QString filename;   // the new file's name
    QString sha1;
    qint64 size = -1;
    QString source;     // verified bytes only
    QJsonObject note;   // the new content.json entry
};

QString sha1OfFile(const QString &path, qint64 *size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    *size = file.size();
    return QString::fromLatin1(hash.result().toHex());
}

// The stored plan's update rows that the front end selected; the front end's
// own rows are never trusted.
bool selectedRows(const QJsonObject &plan, const QJsonValue &value, QList<QJsonObject> *rows, QString *error)
{
    QHash<QString, QJsonObject> updates;
    for (const QJsonValue &entry : plan.value(QLatin1String("rows")).toArray()) {
        const QJsonObject row = entry.toObject();
        if (row.value(QLatin1String("status")).toString() == QLatin1String("update"))
            updates.insert(row.value(QLatin1String("versionId")).toString(), row);
    }
    QStringList seen;
    for (const QJsonValue &entry : value.toArray()) {
        const QString id = entry.toString();
        const auto found = updates.constFind(id);
        if (found == updates.constEnd() || seen.contains(id)) {
            *error = QStringLiteral("The selection does not match the update plan");
            return false;
        }
        seen.append(id);
        rows->append(*found);
    }
    if (rows->isEmpty()) {
        *error = QStringLiteral("Nothing is selected to update");
        return false;
    }
    return true;
}

bool planUpdate(const CoreState &state, const QJsonObject &row, const QString &gameVersion, const QString &loader,
                Update *update, QJsonArray *manual, QString *error)
{
    Catalog::VersionMatch match;
    if (!Catalog::findVersion(state, row.value(QLatin1String("projectId")).toString(), row.value(QLatin1String("source")).toString(),
                              row.value(QLatin1String("versionId")).toString(), gameVersion, loader, &match, error))
        return false;
    const QString kind = row.value(QLatin1String("kind")).toString();
    const QString world = row.value(QLatin1String("world")).toString();
    const QJsonObject file = match.version.value(QLatin1String("files")).toArray().at(0).toObject();
    update->row = row;
    update->folder = kindFolder(kind, world);
    update->filename = file.value(QLatin1String("filename")).toString();
    update->sha1 = file.value(QLatin1String("sha1")).toString().toLower();
    update->size = qint64(file.value(QLatin1String("size")).toDouble(-1));
    static const QRegularExpression sha1Pattern(QStringLiteral("^[0-9a-f]{40}$"));
    if (update->folder.isEmpty() || !Library::plainName(update->filename) || !sha1Pattern.match(update->sha1).hasMatch()
        || !Library::plainName(row.value(QLatin1String("filename")).toString())) {
        *error = QStringLiteral("The update of \"%1\" cannot be applied").arg(row.value(QLatin1String("title")).toString().left(80));
        return false;
    }
    const bool allowed = match.project.value(QLatin1String("downloadAllowed")).toBool(true);
    update->source = allowed ? Catalog::blobPath(state, update->sha1)
                             : state.home() + QStringLiteral("/cache/core/verified/") + update->sha1;
    if (!allowed && !QFileInfo(update->source).isFile()) {
        const QString site = match.project.value(QLatin1String("website_url")).toString();
        manual->append(QJsonObject{{QStringLiteral("versionId"), row.value(QLatin1String("versionId"))},
                                   {QStringLiteral("title"), match.project.value(QLatin1String("title"))},
                                   {QStringLiteral("filename"), update->filename},
                                   {QStringLiteral("url"), httpsOnly(site)}});
    }
    update->note = QJsonObject{
        {QStringLiteral("projectId"), row.value(QLatin1String("projectId"))},
        {QStringLiteral("versionId"), row.value(QLatin1String("versionId"))},
        {QStringLiteral("version"), match.version.value(QLatin1String("version_number"))},
        {QStringLiteral("title"), match.project.value(QLatin1String("title"))},
        {QStringLiteral("source"), match.source},
        {QStringLiteral("iconUrl"), match.project.value(QLatin1String("icon_url"))},
    };
    return true;
}

// Every new file is copied into staging and checked there; only then do the
// old files go to the trash and the new ones take their places.
bool commitUpdates(const CoreState &state, const QString &folder, const QList<Update> &updates, QString *error)
{
    const QString staging = Installs::stagingFolder(state) + QStringLiteral("/update-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto fail = [&](const QString &message) {
        QDir(staging).removeRecursively();
        *error = message;
        return false;
    };
    if (!QDir().mkpath(staging))
        return fail(QStringLiteral("Cannot prepare the update"));
    for (qsizetype i = 0; i < updates.size(); ++i) {
        const Update &update = updates.at(i);
        const QString staged = staging + u'/' + QString::number(i);
        qint64 size = -1;
        if (!QFile::copy(update.source, staged) || sha1OfFile(staged, &size) != update.sha1 || size != update.size)
            return fail(QStringLiteral("The download of \"%1\" does not match the catalogue").arg(update.filename));
    }
    QHash<QString, QJsonObject> set;
    QStringList drop;
    for (qsizetype i = 0; i < updates.size(); ++i) {
        const Update &update = updates.at(i);
        const QString place = folder + QStringLiteral("/game/") + update.folder;
        const QString old = update.row.value(QLatin1String("filename")).toString();
        QDir().mkpath(place);
        if (QFileInfo::exists(place + u'/' + old)) {
            const QString trash = Library::trashTarget(folder, old, error);
            if (trash.isEmpty() || !QDir().rename(place + u'/' + old, trash))
                return fail(QStringLiteral("Cannot replace %1").arg(old));
        }
        if (QFileInfo::exists(place + u'/' + update.filename))
            QFile::remove(place + u'/' + update.filename);
        if (!QDir().rename(staging + u'/' + QString::number(i), place + u'/' + update.filename))
            return fail(QStringLiteral("Cannot place %1").arg(update.filename));
        const QString kind = update.row.value(QLatin1String("kind")).toString();
        const QString world = update.row.value(QLatin1String("world")).toString();
        drop.append(ContentRecords::key(kind, world, old));
        set.insert(ContentRecords::key(kind, world, update.filename), update.note);
    }
    QDir(staging).removeRecursively();
    for (const QString &key : set.keys())
        drop.removeAll(key);
    return ContentRecords::write(folder, set, drop, error);
}

// A copy of the instance under a fresh id, next to it in the library.
QString copyInstance(const CoreState &state, const QString &id, QString *error)
{
    const QJsonObject record = Library::record(state, id);
    QJsonObject fresh = Installs::newInstanceRecord(state, QString(), QString(), QString());
    const QString copyId = fresh.value(QLatin1String("id")).toString();
    const QString staging = Installs::stagingFolder(state) + QStringLiteral("/copy-") + copyId;
    const QString from = state.instancesPath() + u'/' + id;
    QJsonObject copy = record;
    copy.insert(QStringLiteral("name"), Library::row(state, id).value(QLatin1String("name")).toString() + QStringLiteral(" 2"));
    copy.insert(QStringLiteral("createdAt"), fresh.value(QLatin1String("createdAt")));
    if (!Library::copyTree(from, staging) || !JsonFile::write(staging + QStringLiteral("/instance.json"), copy, error)
        || !QDir().rename(staging, state.instancesPath() + u'/' + copyId)) {
        QDir(staging).removeRecursively();
        if (error->isEmpty())
            *error = QStringLiteral("Cannot copy the instance \"%1\"").arg(id);
        return {};
    }
    QDir(state.instancesPath() + u'/' + copyId + QStringLiteral("/.trash")).removeRecursively();
    Installs::instanceAdded(state, copyId);
    return copyId;
}

Outcome applyCatalog(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    const QString planPath = corePath(state, QStringLiteral("pack-plans"), id);
    bool readable = false;
    const QJsonObject plan = QFileInfo(planPath).isFile() ? JsonFile::read(planPath, &readable) : QJsonObject();
    const QString planId = args.value(QLatin1String("planId")).toString();
    if (!readable || planId.isEmpty() || plan.value(QLatin1String("id")).toString() != planId)
        return Outcome::fail(QStringLiteral("The update plan is out of date: check again"));
    QList<QJsonObject> rows;
    if (!selectedRows(plan, args.value(QLatin1String("selected")), &rows, &error))
        return Outcome::fail(error);

    const QJsonObject record = Library::record(state, id);
    const QString gameVersion = record.value(QLatin1String("gameVersion")).toString();
    const QString loader = record.value(QLatin1String("loader")).toString();
    QList<Update> updates;
    QJsonArray manual;
    for (const QJsonObject &row : rows) {
        Update update;
        if (!planUpdate(state, row, gameVersion, loader, &update, &manual, &error))
            return Outcome::fail(error);
        updates.append(update);
    }
    if (!manual.isEmpty()) {
        const QJsonObject needed{{QStringLiteral("files"), manual}, {QStringLiteral("ready"), QJsonArray()}, {QStringLiteral("error"), QString()}};
        return Outcome::fail(QStringLiteral("VYN_MANUAL_DOWNLOAD ") + QString::fromUtf8(QJsonDocument(needed).toJson(QJsonDocument::Compact)));
    }

    const bool replace = args.value(QLatin1String("replace")).toBool(false);
    QString target = id;
    if (replace) {
        const Outcome point = Library::checkpoint(state, id);
        if (!point.error.isEmpty())
            return point;
    } else {
        target = copyInstance(state, id, &error);
        if (target.isEmpty())
            return Outcome::fail(error);
    }
    if (!commitUpdates(state, state.instancesPath() + u'/' + target, updates, &error)) {
        if (!replace)
            QDir(state.instancesPath() + u'/' + target).removeRecursively();
        return Outcome::fail(error);
    }
    if (replace)
        QFile::remove(planPath);
    QJsonObject answer = Library::record(state, target);
    answer.insert(QStringLiteral("id"), target);
    return Outcome::ok(answer);
}

} // namespace

void addPackUpdateHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_summaries"), channelSummaries);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_cached"), cachedPlan);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_info"), channelInfo);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_detach"), channelDetach);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_apply"), applyCatalog);
    // Local data only and quick: even a review that is not silent has no
    // stages worth reporting.
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_review"), review);
}
