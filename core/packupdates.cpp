// Pack updates from local data only: the shared-modpack channels an instance
// follows ("core/channels/<id>.json"), and update plans that compare the
// identified content of an instance ("content.json") with the offline
// catalogues ("core/catalog/<source>.json", each project's versions newest
// first). A plan is kept in "core/pack-plans/<id>.json" (a channel review in
// "core/channel-plans/<id>.json") until the next review.

#include "cancel.h"
#include "catalog.h"
#include "contentrecords.h"
#include "deferred.h"
#include "dispatcher.h"
#include "installs.h"
#include "jsonline.h"
#include "library.h"
#include "libraryindex.h"
#include "messages.h"
#include "portable.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <optional>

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
QString checkedId(const CoreState &state, const Args &args, QString *error)
{
    const QString id = args.value(QLatin1String("id")).toString();
    return Library::instanceFolder(state, id, error).isEmpty() ? QString() : id;
}

// Walks the channels folder, not the library: a large library follows few channels.
Outcome channelSummaries(CoreState &state, const Args &)
{
    static const QString Suffix = QStringLiteral(".json");
    QJsonObject summaries;
    const QDir channels(state.home() + QStringLiteral("/core/channels"));
    for (const QString &name : channels.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (!name.endsWith(Suffix) || name.size() == Suffix.size())
            continue;
        const QString id = name.chopped(Suffix.size());
        if (!Library::plainName(id) || !LibraryIndex::instance(state, id))
            continue;
        bool readable = false;
        const QJsonObject channel = JsonFile::read(channels.filePath(name), &readable);
        if (!readable)
            continue;
        summaries.insert(id,
                         QJsonObject{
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
Outcome channelInfo(CoreState &state, const Args &args)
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
        {QStringLiteral("channel"),
         QJsonObject{
             {QStringLiteral("revision"), channel.value(QLatin1String("revision")).toInt()},
             {QStringLiteral("url"), httpsOnly(channel.value(QLatin1String("url")).toString())},
             {QStringLiteral("name"), channel.value(QLatin1String("name")).toString()},
         }},
    });
}

Outcome channelDetach(CoreState &state, const Args &args)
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

// A damaged plan counts as none: the next review writes a new one.
QJsonValue storedPlan(const CoreState &state, const QString &id)
{
    const QString path = corePath(state, QStringLiteral("pack-plans"), id);
    if (!QFileInfo(path).isFile())
        return QJsonValue::Null;
    bool readable = false;
    const QJsonObject plan = JsonFile::read(path, &readable);
    return readable ? QJsonValue(plan) : QJsonValue(QJsonValue::Null);
}

// With "ids", the plans of many instances in one answer (id to plan or null),
// so that a large library is not asked for one instance at a time; ids that
// name no instance are left out.
Outcome cachedPlan(CoreState &state, const Args &args)
{
    const ArgValue ids = args.value(QLatin1String("ids"));
    if (!ids.isUndefined()) {
        if (!ids.isArray())
            return Outcome::fail(QStringLiteral("The instances to read plans for must be a list"));
        // Written as it is read: a large library's plans are not gathered
        // into one object and converted again. A stored plan on one line is
        // passed on as it is, once it reads as one.
        QByteArray json("{");
        QSet<QString> seen;
        const QString folder = state.home() + QStringLiteral("/core/pack-plans/");
        for (const QJsonValue &value : ids.toArray()) {
            const QString id = value.toString();
            QString ignored;
            if (id.isEmpty() || seen.contains(id) || Library::instanceFolder(state, id, &ignored).isEmpty())
                continue;
            seen.insert(id);
            if (json.size() > 1)
                json.append(',');
            JsonLine::appendString(json, id);
            json.append(':');
            QFile file(folder + id + QStringLiteral(".json"));
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            const QJsonDocument plan = QJsonDocument::fromJson(bytes);
            if (!plan.isObject())
                json.append("null");
            else if (bytes.contains('\n') || bytes.contains('\r'))
                json.append(plan.toJson(QJsonDocument::Compact));
            else
                json.append(bytes.trimmed());
        }
        json.append('}');
        Outcome outcome = Outcome::ok(QJsonValue::Undefined);
        outcome.written = std::move(json);
        return outcome;
    }
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(storedPlan(state, id));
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
    for (const QJsonValue &value :
         JsonFile::read(corePath(state, QStringLiteral("catalog"), source)).value(QLatin1String("projects")).toArray()) {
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

// Plans are a cache that the next review makes again: each is written whole
// and renamed into place, like any core file, but not synced to the disk one
// by one (a library reviewed at once would wait on thousands of syncs). One
// that a crash damages counts as none.
bool writePlan(const QString &path, const QJsonObject &plan, QString *error)
{
    return RecordFile::write(path, QJsonDocument(plan).toJson(QJsonDocument::Compact), error, RecordFile::Access::Private, false);
}

// The offline catalogues a review has read, by source: a batch of reviews reads each once.
using Catalogues = QHash<QString, QHash<QString, QJsonObject>>;

// A fresh plan of an existing instance, kept for the next start. An instance
// without identified content (most that are not from a catalogue pack) reads
// neither its record nor a catalogue.
std::optional<QJsonObject> reviewPlan(CoreState &state, const QString &id, Catalogues *catalogues, QString *error)
{
    QJsonArray rows;
    const QList<Identified> files = identifiedFiles(state.instancesPath() + u'/' + id);
    if (!files.isEmpty()) {
        const QJsonObject record = Library::record(state, id);
        const QString gameVersion = record.value(QLatin1String("gameVersion")).toString();
        const QString loader = record.value(QLatin1String("loader")).toString();
        for (const Identified &file : files) {
            const QString source = sourceOf(file.entry);
            if (!catalogues->contains(source))
                catalogues->insert(source, catalogue(state, source));
            const QHash<QString, QJsonObject> &projects = (*catalogues)[source];
            const auto found = projects.constFind(file.entry.value(QLatin1String("projectId")).toString());
            rows.append(planRow(file, found == projects.constEnd() ? nullptr : &*found, gameVersion, loader));
        }
    }
    // A review that finds what the stored plan holds keeps its id: the
    // background monitor's silent reviews must not turn the plan a user is
    // looking at into an out-of-date one.
    const QString path = corePath(state, QStringLiteral("pack-plans"), id);
    bool readable = false;
    const QJsonObject stored = QFileInfo(path).isFile() ? JsonFile::read(path, &readable) : QJsonObject();
    const QString storedId = stored.value(QLatin1String("id")).toString();
    const bool same = readable && !storedId.isEmpty() && stored.value(QLatin1String("rows")).toArray() == rows;
    const QJsonObject plan{
        {QStringLiteral("id"), same ? storedId : QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("checkedAt"), QDateTime::currentSecsSinceEpoch()},
    };
    if (!writePlan(path, plan, error))
        return std::nullopt;
    return plan;
}

// Reviews of many instances, a slice per turn of the event loop, so that the
// core answers other requests meanwhile; the answer maps each id to its plan.
// "cancel" stops the batch: what is not reviewed yet is not written. An
// instance deleted or displaced meanwhile is left out, and a plan this batch
// wrote for it goes again: it was made of content that is no longer there.
class ReviewBatch : public QObject
{
public:
    ReviewBatch(CoreState &state, DeferredReply reply, QStringList ids, const QJsonValue &requestId)
        : QObject(qApp)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_ids(std::move(ids))
    {
        m_cancel = CancelRegistry::enroll(
            [this] {
                m_cancel = 0;
                end(Outcome::fail(CoreMessage::cancelled()));
            },
            requestId);
        m_works.reserve(m_ids.size());
        for (const QString &id : std::as_const(m_ids))
            m_works.append(Library::enrollWork(id, [this, id] { leave(id); }));
        schedule();
    }

private:
    // Long enough to keep the overhead of a turn small, short enough that
    // other requests wait little.
    static constexpr int SliceMs = 8;

    void schedule()
    {
        QTimer::singleShot(Installs::stepPause(m_state), this, [this] {
            if (!m_done)
                step();
        });
    }

    void step()
    {
        // A paced test run reviews one instance per step, so that it can act between them.
        const bool paced = Installs::stepPause(m_state) > 0;
        QElapsedTimer slice;
        slice.start();
        while (m_index < m_ids.size()) {
            const QString &id = m_ids.at(m_index++);
            if (m_gone.contains(id))
                continue;
            QString error;
            const std::optional<QJsonObject> plan = reviewPlan(m_state, id, &m_catalogues, &error);
            // One that cannot be written is left out: the front end keeps what it had.
            if (plan)
                m_plans.insert(id, *plan);
            if (paced || slice.elapsed() >= SliceMs)
                break;
        }
        if (m_index >= m_ids.size()) {
            end(Outcome::ok(m_plans));
            return;
        }
        schedule();
    }

    void leave(const QString &id)
    {
        m_gone.insert(id);
        if (m_plans.contains(id)) {
            m_plans.remove(id);
            QFile::remove(corePath(m_state, QStringLiteral("pack-plans"), id));
        }
    }

    void end(const Outcome &outcome)
    {
        if (m_done)
            return;
        m_done = true;
        if (m_cancel)
            CancelRegistry::withdraw(m_cancel);
        for (const int work : std::as_const(m_works))
            Library::withdrawWork(work);
        m_reply.send(outcome);
        deleteLater();
    }

    CoreState &m_state;
    DeferredReply m_reply;
    QStringList m_ids;
    QList<int> m_works;
    QSet<QString> m_gone;
    Catalogues m_catalogues;
    QJsonObject m_plans;
    int m_cancel = 0;
    qsizetype m_index = 0;
    bool m_done = false;
};

// With "ids", the reviews of many instances in one request, answered once
// all are done (ids that name no instance are left out); with "id", one
// instance's plan at once, for the pack updates dialog.
Outcome review(CoreState &state, const Args &args)
{
    const ArgValue ids = args.value(QLatin1String("ids"));
    if (!ids.isUndefined()) {
        if (!ids.isArray())
            return Outcome::fail(QStringLiteral("The instances to review must be a list"));
        QStringList batch;
        QSet<QString> seen;
        for (const QJsonValue &value : ids.toArray()) {
            const QString id = value.toString();
            QString ignored;
            if (id.isEmpty() || seen.contains(id) || Library::instanceFolder(state, id, &ignored).isEmpty())
                continue;
            seen.insert(id);
            batch.append(id);
        }
        if (batch.isEmpty())
            return Outcome::ok(QJsonObject());
        // Named while it is dispatched: "cancel" with this request's id stops the batch.
        const QJsonValue requestId = state.requestId;
        return Outcome::deferred(
            [&state, batch, requestId](const DeferredReply &reply) { new ReviewBatch(state, reply, batch, requestId); });
    }
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    Catalogues catalogues;
    const std::optional<QJsonObject> plan = reviewPlan(state, id, &catalogues, &error);
    return plan ? Outcome::ok(*plan) : Outcome::fail(error);
}

// One change of an apply, checked against the catalogue before any byte
// moves: a new file in place of the row's old one (none for an addition), or
// the old one taken out.
struct Update
{
    QJsonObject row; // kind, world, filename (the old file, may be empty), title
    QString folder; // below game/
    QString filename; // the new file's name
    QString sha1;
    qint64 size = -1;
    QString source; // verified bytes only
    QJsonObject note; // the new content.json entry
    bool removal = false;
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

bool planUpdate(const CoreState &state, const QJsonObject &row, const QString &gameVersion, const QString &loader, Update *update,
                QJsonArray *manual, QString *error)
{
    Catalog::VersionMatch match;
    if (!Catalog::findVersion(state, row.value(QLatin1String("projectId")).toString(), row.value(QLatin1String("source")).toString(),
                              row.value(QLatin1String("versionId")).toString(), gameVersion, loader, &match, error))
        return false;
    const QString kind = row.value(QLatin1String("kind")).toString();
    const QString world = row.value(QLatin1String("world")).toString();
    const QString old = row.value(QLatin1String("filename")).toString();
    const QJsonObject file = match.version.value(QLatin1String("files")).toArray().at(0).toObject();
    update->row = row;
    update->folder = kindFolder(kind, world);
    update->filename = file.value(QLatin1String("filename")).toString();
    update->sha1 = file.value(QLatin1String("sha1")).toString().toLower();
    update->size = qint64(file.value(QLatin1String("size")).toDouble(-1));
    static const QRegularExpression sha1Pattern(QStringLiteral("^[0-9a-f]{40}$"));
    if (update->folder.isEmpty() || !Library::plainName(update->filename) || !sha1Pattern.match(update->sha1).hasMatch()
        || (!old.isEmpty() && !Library::plainName(old))) {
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

// Every row planned against the catalogue; restricted files not yet verified
// make the whole apply a manual-download request.
Outcome planUpdates(const CoreState &state, const QString &id, const QList<QJsonObject> &rows, QList<Update> *updates)
{
    const QJsonObject record = Library::record(state, id);
    const QString gameVersion = record.value(QLatin1String("gameVersion")).toString();
    const QString loader = record.value(QLatin1String("loader")).toString();
    QJsonArray manual;
    QString error;
    for (const QJsonObject &row : rows) {
        Update update;
        if (!planUpdate(state, row, gameVersion, loader, &update, &manual, &error))
            return Outcome::fail(error);
        updates->append(update);
    }
    if (!manual.isEmpty()) {
        const QJsonObject needed{
            {QStringLiteral("files"), manual}, {QStringLiteral("ready"), QJsonArray()}, {QStringLiteral("error"), QString()}};
        return Outcome::fail(QStringLiteral("VYN_MANUAL_DOWNLOAD ")
                             + QString::fromUtf8(QJsonDocument(needed).toJson(QJsonDocument::Compact)));
    }
    return Outcome::ok();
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

// What an apply does once its files are placed in the target instance
// (configs, settings, the channel's new revision); false stops it.
using Finish = std::function<bool(const QString &target, QString *error)>;

// The new files are copied into staging and checked there, one per turn of
// the event loop, with progress events; "cancel" until then commits nothing.
// Only then comes the checkpoint (in place) or the copy, the old files go to
// the trash and the new ones take their places.
class UpdateApply : public QObject
{
public:
    UpdateApply(CoreState &state, DeferredReply reply, QString id, bool replace, QList<Update> updates, QString planPath,
                Finish finish)
        : QObject(qApp)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_id(std::move(id))
        , m_replace(replace)
        , m_updates(std::move(updates))
        , m_planPath(std::move(planPath))
        , m_finish(std::move(finish))
        , m_staging(Installs::stagingFolder(state) + QStringLiteral("/update-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_cancel = CancelRegistry::enroll([this] {
            m_cancel = 0;
            end(Outcome::fail(CoreMessage::cancelled()));
        });
        // The instance deleted or displaced meanwhile ends the apply too.
        m_work = Library::enrollWork(m_id, [this] { end(Outcome::fail(CoreMessage::cancelled())); });
        if (!QDir().mkpath(m_staging)) {
            QTimer::singleShot(0, this, [this] { end(Outcome::fail(QStringLiteral("Cannot prepare the update"))); });
            return;
        }
        schedule();
    }

private:
    void schedule()
    {
        QTimer::singleShot(Installs::stepPause(m_state), this, [this] {
            if (!m_done)
                step();
        });
    }

    void progress()
    {
        if (!m_state.push)
            return;
        const Update *update = m_index < m_updates.size() ? &m_updates.at(m_index) : nullptr;
        m_state.push(QStringLiteral("progress"),
                     QJsonObject{
                         {QStringLiteral("stage"), CoreMessage::coded(QStringLiteral("message.core.installDownload"))},
                         {QStringLiteral("detail"),
                          update ? (update->removal ? update->row.value(QLatin1String("filename")).toString() : update->filename)
                                 : QString()},
                         {QStringLiteral("done"), m_index},
                         {QStringLiteral("total"), int(m_updates.size())},
                     });
    }

    QString staged(int index) const { return m_staging + u'/' + QString::number(index); }

    void step()
    {
        progress();
        if (m_index >= m_updates.size()) {
            commit();
            return;
        }
        const Update &update = m_updates.at(m_index);
        if (!update.removal) {
            qint64 size = -1;
            if (!QFile::copy(update.source, staged(m_index)) || sha1OfFile(staged(m_index), &size) != update.sha1
                || size != update.size) {
                end(Outcome::fail(QStringLiteral("The download of \"%1\" does not match the catalogue").arg(update.filename)));
                return;
            }
        }
        ++m_index;
        schedule();
    }

    bool place(const QString &folder, QString *error)
    {
        QHash<QString, QJsonObject> set;
        QStringList drop;
        for (qsizetype i = 0; i < m_updates.size(); ++i) {
            const Update &update = m_updates.at(i);
            const QString place = folder + QStringLiteral("/game/") + update.folder;
            const QString old = update.row.value(QLatin1String("filename")).toString();
            const QString kind = update.row.value(QLatin1String("kind")).toString();
            const QString world = update.row.value(QLatin1String("world")).toString();
            QDir().mkpath(place);
            if (!old.isEmpty() && QFileInfo::exists(place + u'/' + old)) {
                const QString trash = Library::trashTarget(folder, old, error);
                if (trash.isEmpty() || !QDir().rename(place + u'/' + old, trash)) {
                    *error = QStringLiteral("Cannot replace %1").arg(old);
                    return false;
                }
            }
            if (!old.isEmpty())
                drop.append(ContentRecords::key(kind, world, old));
            if (update.removal)
                continue;
            if (QFileInfo::exists(place + u'/' + update.filename))
                QFile::remove(place + u'/' + update.filename);
            if (!QDir().rename(staged(int(i)), place + u'/' + update.filename)) {
                *error = QStringLiteral("Cannot place %1").arg(update.filename);
                return false;
            }
            set.insert(ContentRecords::key(kind, world, update.filename), update.note);
        }
        for (const QString &key : set.keys())
            drop.removeAll(key);
        return ContentRecords::write(folder, set, drop, error);
    }

    void commit()
    {
        // Past this point the apply runs to its end: nothing is left to cancel.
        if (m_cancel) {
            CancelRegistry::withdraw(m_cancel);
            m_cancel = 0;
        }
        QString error;
        QString target = m_id;
        if (m_replace) {
            const Outcome point = Library::checkpoint(m_state, m_id);
            if (!point.error.isEmpty()) {
                end(point);
                return;
            }
        } else {
            target = copyInstance(m_state, m_id, &error);
            if (target.isEmpty()) {
                end(Outcome::fail(error));
                return;
            }
        }
        const QString folder = m_state.instancesPath() + u'/' + target;
        if (!place(folder, &error) || (m_finish && !m_finish(target, &error))) {
            if (!m_replace)
                QDir(folder).removeRecursively();
            end(Outcome::fail(error));
            return;
        }
        if (m_replace)
            QFile::remove(m_planPath);
        QJsonObject answer = Library::record(m_state, target);
        answer.insert(QStringLiteral("id"), target);
        end(Outcome::ok(answer));
    }

    void end(const Outcome &outcome)
    {
        if (m_done)
            return;
        m_done = true;
        if (m_cancel)
            CancelRegistry::withdraw(m_cancel);
        Library::withdrawWork(m_work);
        QDir(m_staging).removeRecursively();
        m_reply.send(outcome);
        deleteLater();
    }

    CoreState &m_state;
    DeferredReply m_reply;
    QString m_id;
    bool m_replace = false;
    QList<Update> m_updates;
    QString m_planPath;
    Finish m_finish;
    QString m_staging;
    int m_cancel = 0;
    int m_work = 0;
    int m_index = 0;
    bool m_done = false;
};

Outcome startApply(CoreState &state, const QString &id, bool replace, QList<Update> updates, const QString &planPath, Finish finish)
{
    return Outcome::deferred([&state, id, replace, updates, planPath, finish](const DeferredReply &reply) {
        new UpdateApply(state, reply, id, replace, updates, planPath, finish);
    });
}

// The stored plan of that kind, when its id is the one the front end saw.
bool storedPlan(const CoreState &state, const QString &folder, const QString &id, const Args &args, QJsonObject *plan)
{
    const QString path = corePath(state, folder, id);
    bool readable = false;
    *plan = QFileInfo(path).isFile() ? JsonFile::read(path, &readable) : QJsonObject();
    const QString planId = args.value(QLatin1String("planId")).toString();
    return readable && !planId.isEmpty() && plan->value(QLatin1String("id")).toString() == planId;
}

Outcome applyCatalog(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    QJsonObject plan;
    if (!storedPlan(state, QStringLiteral("pack-plans"), id, args, &plan))
        return Outcome::fail(QStringLiteral("The update plan is out of date: check again"));
    QList<QJsonObject> rows;
    if (!selectedRows(plan, args.value(QLatin1String("selected")), &rows, &error))
        return Outcome::fail(error);
    QList<Update> updates;
    const Outcome planned = planUpdates(state, id, rows, &updates);
    if (!planned.error.isEmpty())
        return planned;
    return startApply(state, id, args.value(QLatin1String("replace")).toBool(false), updates,
                      corePath(state, QStringLiteral("pack-plans"), id), {});
}

// ---- Channels: an author's shared pack that the instance follows. The link
// registry ("core/dna/links.json", code → what was uploaded) holds each
// channel's latest revision; the channel file keeps the revision and manifest
// the instance last took.

struct Channel
{
    QJsonObject file; // core/channels/<id>.json
    QJsonObject latest; // the registry's entry
    int revision = 0; // the latest revision
};

bool readChannel(const CoreState &state, const QString &id, Channel *channel, QString *error)
{
    const QString path = corePath(state, QStringLiteral("channels"), id);
    bool readable = false;
    channel->file = QFileInfo(path).isFile() ? JsonFile::read(path, &readable) : QJsonObject();
    if (!readable) {
        *error = QStringLiteral("This instance does not follow a shared pack channel");
        return false;
    }
    static const QRegularExpression codeAtEnd(QStringLiteral("/c/([A-Za-z0-9_-]{1,64})$"));
    const QRegularExpressionMatch code = codeAtEnd.match(channel->file.value(QLatin1String("url")).toString());
    const QJsonObject registry = JsonFile::read(state.home() + QStringLiteral("/core/dna/links.json"));
    channel->latest = code.hasMatch() ? registry.value(code.captured(1)).toObject() : QJsonObject();
    if (channel->latest.value(QLatin1String("kind")).toString() != QLatin1String("channel")) {
        *error = QStringLiteral("The channel is no longer available");
        return false;
    }
    channel->revision = channel->latest.value(QLatin1String("revision")).toInt();
    return true;
}

QString projectKey(const QString &kind, const QString &projectId)
{
    return kind + u'\n' + projectId;
}

// A manifest's file entries by kind and project, in the manifest's order.
QList<std::pair<QString, QJsonObject>> manifestFiles(const QJsonObject &manifest)
{
    QList<std::pair<QString, QJsonObject>> files;
    QSet<QString> seen;
    for (const QJsonValue &value : manifest.value(QLatin1String("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString kind = entry.value(QLatin1String("kind")).toString();
        const QString projectId = entry.value(QLatin1String("projectId")).toString();
        const QString key = projectKey(kind, projectId);
        if (kindFolder(kind, QString()).isEmpty() || projectId.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        files.append({key, entry});
    }
    return files;
}

// What taking the latest revision means for the instance: file changes with
// the rows an apply needs, portable changes, and the conflicts with what the
// player changed since the last revision.
struct ChannelWork
{
    QJsonArray changes;
    QJsonArray conflicts;
    QList<QJsonObject> rows; // additions and updates, as plan rows
    QList<QJsonObject> removals; // kind, world, filename
    QList<Portable::Config> configs;
    QJsonObject settings;
};

bool channelWork(const CoreState &state, const QString &id, const Channel &channel, ChannelWork *work, QString *error)
{
    const QString folder = state.instancesPath() + u'/' + id;
    QHash<QString, Identified> local;
    for (const Identified &file : identifiedFiles(folder))
        local.insert(projectKey(file.kind, file.entry.value(QLatin1String("projectId")).toString()), file);
    QHash<QString, QJsonObject> base;
    for (const auto &[key, entry] : manifestFiles(channel.file.value(QLatin1String("manifest")).toObject()))
        base.insert(key, entry);
    QList<std::pair<QString, QJsonObject>> order = manifestFiles(channel.latest.value(QLatin1String("manifest")).toObject());
    QSet<QString> latestKeys;
    for (const auto &item : order)
        latestKeys.insert(item.first);
    for (const auto &[key, entry] : manifestFiles(channel.file.value(QLatin1String("manifest")).toObject())) {
        if (!latestKeys.contains(key))
            order.append({key, QJsonObject()});
    }

    const auto versionOf = [](const QJsonObject &entry) { return entry.value(QLatin1String("versionId")).toString(); };
    for (const auto &[key, latest] : order) {
        const QJsonObject before = base.value(key);
        const auto have = local.constFind(key);
        const bool held = have != local.constEnd();
        const QString localVersion = held ? versionOf(have->entry) : QString();
        const QJsonObject entry = latest.isEmpty() ? before : latest;
        QString title = entry.value(QLatin1String("title")).toString();
        if (title.isEmpty())
            title = held ? have->entry.value(QLatin1String("title")).toString() : QString();
        if (title.isEmpty())
            title = entry.value(QLatin1String("projectId")).toString();
        QString change;
        bool conflict = false;
        if (latest.isEmpty()) {
            if (!held)
                continue;
            change = QStringLiteral("remove");
            conflict = localVersion != versionOf(before);
        } else if (before.isEmpty()) {
            if (localVersion == versionOf(latest))
                continue;
            change = QStringLiteral("add");
            conflict = held;
        } else {
            // What only the player changed stays the player's.
            if (versionOf(latest) == versionOf(before) || localVersion == versionOf(latest))
                continue;
            change = QStringLiteral("update");
            conflict = localVersion != versionOf(before);
        }
        work->changes.append(QJsonObject{{QStringLiteral("kind"), change}, {QStringLiteral("title"), title}});
        if (conflict) {
            work->conflicts.append(QJsonObject{
                {QStringLiteral("title"), title},
                {QStringLiteral("reason"),
                 held ? QStringLiteral("Changed in this instance since the last revision")
                      : QStringLiteral("Removed from this instance since the last revision")},
            });
        }
        const QString kind = entry.value(QLatin1String("kind")).toString();
        if (latest.isEmpty()) {
            work->removals.append(QJsonObject{{QStringLiteral("kind"), kind},
                                              {QStringLiteral("world"), have->world},
                                              {QStringLiteral("filename"), have->filename},
                                              {QStringLiteral("title"), title}});
            continue;
        }
        QJsonObject row{
            {QStringLiteral("kind"), kind},
            {QStringLiteral("projectId"), latest.value(QLatin1String("projectId"))},
            {QStringLiteral("versionId"), versionOf(latest)},
            {QStringLiteral("source"), sourceOf(latest)},
            {QStringLiteral("title"), title},
            {QStringLiteral("filename"), held ? have->filename : QString()},
        };
        if (held && !have->world.isEmpty())
            row.insert(QStringLiteral("world"), have->world);
        work->rows.append(row);
    }

    if (!Portable::configs(channel.latest.value(QLatin1String("configs")), &work->configs, error))
        return false;
    for (const Portable::Config &config : std::as_const(work->configs)) {
        QFile current(folder + QStringLiteral("/game/") + config.path);
        if (!current.open(QIODevice::ReadOnly) || current.readAll() != config.data)
            work->changes.append(
                QJsonObject{{QStringLiteral("kind"), QStringLiteral("config")}, {QStringLiteral("title"), config.path}});
    }
    work->settings = Portable::settings(channel.latest.value(QLatin1String("settings")).toObject());
    const QJsonObject record = Library::record(state, id);
    for (auto it = work->settings.begin(); it != work->settings.end(); ++it) {
        if (record.value(it.key()) != it.value())
            work->changes.append(
                QJsonObject{{QStringLiteral("kind"), QStringLiteral("settings")}, {QStringLiteral("title"), it.key()}});
    }
    return true;
}

QJsonObject latestSummary(const Channel &channel)
{
    return QJsonObject{{QStringLiteral("channel"),
                        QJsonObject{
                            {QStringLiteral("revision"), channel.revision},
                            {QStringLiteral("name"), channel.latest.value(QLatin1String("name")).toString()},
                        }}};
}

Outcome channelReview(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    Channel channel;
    ChannelWork work;
    if (!readChannel(state, id, &channel, &error) || !channelWork(state, id, channel, &work, &error))
        return Outcome::fail(error);
    const QJsonObject plan{
        {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("changes"), work.changes},
        {QStringLiteral("conflicts"), work.conflicts},
        {QStringLiteral("latest"), latestSummary(channel)},
    };
    if (!JsonFile::write(corePath(state, QStringLiteral("channel-plans"), id), plan, &error))
        return Outcome::fail(error);
    return Outcome::ok(plan);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QString ignored;
    return RecordFile::write(path, bytes, &ignored);
}

// The review is worked out again from the instance and the registry as they
// are now; the front end's selection is not used for channels.
Outcome channelApply(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    QJsonObject plan;
    if (!storedPlan(state, QStringLiteral("channel-plans"), id, args, &plan))
        return Outcome::fail(QStringLiteral("The channel review is out of date: check again"));
    Channel channel;
    ChannelWork work;
    if (!readChannel(state, id, &channel, &error) || !channelWork(state, id, channel, &work, &error))
        return Outcome::fail(error);
    const QJsonValue reviewed =
        plan.value(QLatin1String("latest")).toObject().value(QLatin1String("channel")).toObject().value(QLatin1String("revision"));
    if (reviewed.toInt(-1) != channel.revision)
        return Outcome::fail(QStringLiteral("The channel has a newer revision: check again"));
    if (!work.conflicts.isEmpty() && !args.value(QLatin1String("overwriteLocal")).toBool(false))
        return Outcome::fail(QStringLiteral("Local changes conflict with the channel: allow overwriting them to apply"));

    QList<Update> updates;
    const Outcome planned = planUpdates(state, id, work.rows, &updates);
    if (!planned.error.isEmpty())
        return planned;
    for (const QJsonObject &row : std::as_const(work.removals)) {
        Update removal;
        removal.row = row;
        removal.folder = kindFolder(row.value(QLatin1String("kind")).toString(), row.value(QLatin1String("world")).toString());
        removal.removal = true;
        updates.append(removal);
    }
    const bool portable = args.value(QLatin1String("portable")).toBool(true);
    CoreState *core = &state;
    const Finish finish = [core, channel, work, portable](const QString &target, QString *error) {
        const QString folder = core->instancesPath() + u'/' + target;
        if (portable) {
            for (const Portable::Config &config : work.configs) {
                if (!writeBytes(folder + QStringLiteral("/game/") + config.path, config.data)) {
                    *error = QStringLiteral("Cannot write %1").arg(config.path);
                    return false;
                }
            }
            QJsonObject record = JsonFile::read(folder + QStringLiteral("/instance.json"));
            for (auto it = work.settings.begin(); it != work.settings.end(); ++it)
                record.insert(it.key(), it.value());
            const QString icon = Portable::icon(channel.latest.value(QLatin1String("icon")).toString());
            if (!icon.isEmpty())
                record.insert(QStringLiteral("icon"), icon);
            if (!JsonFile::write(folder + QStringLiteral("/instance.json"), record, error))
                return false;
        }
        QJsonObject file = channel.file;
        file.insert(QStringLiteral("revision"), channel.revision);
        file.insert(QStringLiteral("availableRevision"), channel.revision);
        file.insert(QStringLiteral("manifest"), channel.latest.value(QLatin1String("manifest")));
        return JsonFile::write(corePath(*core, QStringLiteral("channels"), target), file, error);
    };
    return startApply(state, id, args.value(QLatin1String("replace")).toBool(false), updates,
                      corePath(state, QStringLiteral("channel-plans"), id), finish);
}

} // namespace

void addPackUpdateHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_summaries"), channelSummaries);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_cached"), cachedPlan);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_info"), channelInfo);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_detach"), channelDetach);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_apply"), applyCatalog);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_review"), channelReview);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_apply"), channelApply);
    // Local data only: even a review that is not silent has no stages worth
    // reporting; a batch answers once its last instance is reviewed.
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_review"), review);
}
