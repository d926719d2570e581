// Pack updates from local data only: the shared-modpack channels an instance
// follows ("core/channels/<id>.json"), and update plans that compare the
// identified content of an instance ("content.json") with the offline
// catalogues ("core/catalog/<source>.json", each project's versions newest
// first). A plan is kept in "core/pack-plans/<id>.json" until the next review.

#include "contentrecords.h"
#include "dispatcher.h"
#include "library.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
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

QString httpsOnly(const QString &address)
{
    return address.startsWith(QLatin1String("https://")) ? address : QString();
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

} // namespace

void addPackUpdateHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_channel_summaries"), channelSummaries);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_cached"), cachedPlan);
    // Local data only and quick: even a review that is not silent has no
    // stages worth reporting.
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("pack_update_review"), review);
}
