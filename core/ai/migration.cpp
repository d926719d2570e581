// "launcher_ai" "migrate" and "minecraft" "migration_apply": a plan for moving
// an instance to another game version or loader, made from the instance's own
// files and the offline catalogue, with the model asked only to suggest
// replacements among candidates the core chose; then the plan carried out as a
// new instance or as an update in place after a restore point. The model's
// words never become a key, a path or an address: its refs and slugs only pick
// among what it was sent.

#include "../catalog.h"
#include "../dispatcher.h"
#include "../installs.h"
#include "../library.h"
#include "../messages.h"
#include "../versions.h"
#include "aikeys.h"
#include "airun.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QUuid>

namespace {

const QStringList Loaders{QStringLiteral("fabric"), QStringLiteral("forge"), QStringLiteral("neoforge"), QStringLiteral("quilt")};
const int CandidateLimit = 200;
const int AnswerEntryLimit = 2000;

QString text(const QJsonObject &object, const char *name)
{
    return object.value(QLatin1String(name)).toString();
}

QString invalidField(const QString &field)
{
    return AiKeys::message("aiInvalidField", {{QStringLiteral("field"), field}});
}

QString loaderName(const QString &loader)
{
    if (loader == QLatin1String("neoforge"))
        return QStringLiteral("NeoForge");
    return loader.isEmpty() ? loader : loader.left(1).toUpper() + loader.mid(1);
}

struct Target
{
    QString projectId;
    QString versionId;
};

struct PlanFile
{
    QString key;
    QString status; // "exact", "alternative", "missing"
    QString kind;
    QString world;
    QString filename;
    QString title; // the project used for the target
    QString originalTitle; // the file's own title, for an alternative
    QString version;
    QString icon;
    QString author; // of the file's own project
    QString sourceIcon;
    bool enabled = true;
    bool sameAuthor = false;
    Target target;
};

struct StoredPlan
{
    QString instanceId;
    QString gameVersion;
    QString loader;
    QString listing;
    QList<PlanFile> files;
};

QHash<QString, StoredPlan> &plans()
{
    static QHash<QString, StoredPlan> kept;
    return kept;
}

// The source's content files as they are now: a change to any of them makes a plan stale.
QString listing(const QString &instanceFolder)
{
    QStringList lines;
    const QString game = instanceFolder + QStringLiteral("/game");
    for (const Library::ContentFile &file : Library::contentFiles(game)) {
        const QFileInfo info(file.path);
        lines.append(QDir(game).relativeFilePath(file.path) + u'\t' + QString::number(info.size()) + u'\t'
                     + QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return lines.join(u'\n');
}

QString httpsIcon(const QJsonObject &project)
{
    const QString icon = text(project, "icon_url");
    return icon.startsWith(QLatin1String("https://")) ? icon : QString();
}

// The first version of the project that fits the target, newest first as the catalogue lists them.
QJsonObject fittingVersion(const QJsonObject &project, const QString &kind, const QString &gameVersion, const QString &loader)
{
    for (const QJsonValue &value : project.value(QLatin1String("versions")).toArray()) {
        if (Catalog::fits(value.toObject(), kind, gameVersion, loader))
            return value.toObject();
    }
    return {};
}

QString versionName(const QJsonObject &version)
{
    const QString name = text(version, "name");
    return name.isEmpty() ? text(version, "version_number") : name;
}

QJsonObject fileEntry(const PlanFile &file)
{
    QJsonObject entry{{QStringLiteral("key"), file.key},         {QStringLiteral("status"), file.status},
                      {QStringLiteral("kind"), file.kind},       {QStringLiteral("title"), file.title},
                      {QStringLiteral("enabled"), file.enabled}, {QStringLiteral("sameAuthor"), file.sameAuthor}};
    if (!file.originalTitle.isEmpty())
        entry.insert(QStringLiteral("originalTitle"), file.originalTitle);
    if (!file.version.isEmpty())
        entry.insert(QStringLiteral("version"), file.version);
    if (!file.icon.isEmpty())
        entry.insert(QStringLiteral("icon"), file.icon);
    return entry;
}

struct Candidate
{
    QString slug;
    QString kind;
    QJsonObject project;
    QJsonObject version;
};

// Everything a plan is made of before the model is asked.
struct Draft
{
    QString planId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    StoredPlan stored;
    QString sourceName;
    QString sourceVersion;
    QList<int> rest; // files the catalogue has no fitting version of
    QList<Candidate> candidates;
};

QJsonObject finish(const Draft &draft)
{
    QJsonArray files;
    for (const PlanFile &file : draft.stored.files)
        files.append(fileEntry(file));
    plans().insert(draft.planId, draft.stored);
    return {{QStringLiteral("planId"), draft.planId},
            {QStringLiteral("sourceName"), draft.sourceName},
            {QStringLiteral("sourceVersion"), draft.sourceVersion},
            {QStringLiteral("gameVersion"), draft.stored.gameVersion},
            {QStringLiteral("loader"), draft.stored.loader},
            {QStringLiteral("files"), files}};
}

Draft inventory(CoreState &state, const QString &id, const QString &folder, const QString &gameVersion, const QString &loader,
                const QJsonValue &requestId)
{
    Draft draft;
    const QJsonObject record = Library::row(state, id);
    draft.sourceName = text(record, "name");
    draft.sourceVersion = text(record, "gameVersion");
    draft.stored.instanceId = id;
    draft.stored.gameVersion = gameVersion;
    draft.stored.loader = loader;
    draft.stored.listing = listing(folder);

    const QJsonArray rows = Catalog::identified(state, id);
    const auto step = [&](int completed) {
        AiRun::progress(state, requestId, QStringLiteral("inventory"),
                        {{QStringLiteral("completed"), completed}, {QStringLiteral("total"), int(rows.size())}});
    };
    step(0);
    QSet<QString> held;
    QSet<QString> restKinds;
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        PlanFile file;
        file.kind = text(row, "kind");
        file.world = text(row, "world");
        file.filename = text(row, "filename");
        file.enabled = row.value(QLatin1String("enabled")).toBool(true);
        file.key = file.world.isEmpty() ? file.kind + u'/' + file.filename : file.kind + u'/' + file.world + u'/' + file.filename;
        file.title = file.filename;
        file.status = QStringLiteral("missing");
        const QString projectId = text(row, "projectId");
        QString ignored;
        const auto project = projectId.isEmpty() ? std::nullopt : Catalog::find(state, projectId, &ignored);
        if (project) {
            held.insert(projectId);
            file.title = text(project->record, "title");
            file.author = text(project->record, "author");
            file.sourceIcon = httpsIcon(project->record);
            file.icon = file.sourceIcon;
            const QJsonObject version = fittingVersion(project->record, file.kind, gameVersion, loader);
            if (!version.isEmpty()) {
                file.status = QStringLiteral("exact");
                file.version = versionName(version);
                file.target = {projectId, text(version, "id")};
            }
        }
        if (file.status != QLatin1String("exact")) {
            draft.rest.append(draft.stored.files.size());
            restKinds.insert(file.kind);
        }
        draft.stored.files.append(file);
        if ((i + 1) % 50 == 0)
            step(i + 1);
    }
    step(int(rows.size()));

    if (draft.rest.isEmpty())
        return draft;
    QSet<QString> slugs;
    for (const Catalog::Project &project : Catalog::projects(state)) {
        if (draft.candidates.size() >= CandidateLimit)
            break;
        const QString kind = text(project.record, "project_type");
        const QString slug = text(project.record, "slug");
        if (!restKinds.contains(kind) || slug.isEmpty() || slugs.contains(slug)
            || held.contains(text(project.record, "project_id")))
            continue;
        const QJsonObject version = fittingVersion(project.record, kind, gameVersion, loader);
        if (version.isEmpty())
            continue;
        slugs.insert(slug);
        draft.candidates.append({slug, kind, project.record, version});
    }
    return draft;
}

QString prompt(const Draft &draft)
{
    QJsonArray files;
    for (int index : draft.rest) {
        const PlanFile &file = draft.stored.files.at(index);
        files.append(QJsonObject{
            {QStringLiteral("ref"), file.filename}, {QStringLiteral("title"), file.title}, {QStringLiteral("kind"), file.kind}});
    }
    QJsonArray candidates;
    for (const Candidate &candidate : draft.candidates)
        candidates.append(QJsonObject{{QStringLiteral("slug"), candidate.slug},
                                      {QStringLiteral("title"), text(candidate.project, "title")},
                                      {QStringLiteral("kind"), candidate.kind},
                                      {QStringLiteral("description"), text(candidate.project, "description").left(300)}});
    const QJsonObject request{
        {QStringLiteral("target"),
         QJsonObject{{QStringLiteral("gameVersion"), draft.stored.gameVersion}, {QStringLiteral("loader"), draft.stored.loader}}},
        {QStringLiteral("files"), files},
        {QStringLiteral("candidates"), candidates}};
    return QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

const QString SystemPrompt = QStringLiteral(
    "You help move a Minecraft instance to another game version or loader. The files listed have no version for the "
    "target. For each file that one of the candidates can replace, name the file's ref and the candidate's slug. "
    "Answer with one JSON object only: {\"alternatives\": [{\"ref\": \"<ref>\", \"slug\": \"<slug>\"}]}.");

// The model's picks, kept only where both the ref and the slug are ones it was sent.
Outcome matchAlternatives(Draft draft, const QJsonObject &answer, CoreState &state, const QJsonValue &requestId)
{
    const QJsonValue list = answer.value(QLatin1String("alternatives"));
    if (!list.isArray())
        return Outcome::fail(AiKeys::message("aiMalformed"));
    AiRun::progress(state, requestId, QStringLiteral("alternatives"));
    QHash<QString, int> bySlug;
    for (int i = 0; i < draft.candidates.size(); ++i)
        bySlug.insert(draft.candidates.at(i).slug, i);
    const QJsonArray picks = list.toArray();
    for (int n = 0; n < qMin<qsizetype>(picks.size(), AnswerEntryLimit); ++n) {
        const QJsonObject pick = picks.at(n).toObject();
        const auto candidate = bySlug.constFind(text(pick, "slug"));
        if (candidate == bySlug.constEnd())
            continue;
        const Candidate &chosen = draft.candidates.at(*candidate);
        for (int index : std::as_const(draft.rest)) {
            PlanFile &file = draft.stored.files[index];
            if (file.filename != text(pick, "ref") || file.status != QLatin1String("missing") || file.kind != chosen.kind)
                continue;
            file.status = QStringLiteral("alternative");
            file.originalTitle = file.title;
            file.title = text(chosen.project, "title");
            const QString author = text(chosen.project, "author");
            file.sameAuthor = !file.author.isEmpty() && author == file.author;
            file.icon = httpsIcon(chosen.project);
            file.target = {text(chosen.project, "project_id"), text(chosen.version, "id")};
        }
    }
    AiRun::progress(state, requestId, QStringLiteral("alternatives"),
                    {{QStringLiteral("completed"), int(draft.rest.size())}, {QStringLiteral("total"), int(draft.rest.size())}});
    return Outcome::ok(finish(draft));
}

Outcome migrate(CoreState &state, const Args &args)
{
    QString error;
    const QString owner = AiRun::arrival(state, args, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    const QString id = text(args, "id");
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    const QString gameVersion = text(args, "gameVersion");
    if (!GameVersions::known(gameVersion))
        return Outcome::fail(invalidField(QStringLiteral("gameVersion")));
    QString loader = text(args, "loader");
    if (loader == QLatin1String("auto"))
        loader = text(Library::row(state, id), "loader");
    else if (!Loaders.contains(loader))
        return Outcome::fail(invalidField(QStringLiteral("loader")));
    const QJsonValue requestId = args.value(QLatin1String("requestId"));

    return Outcome::deferred([&state, owner, id, folder, gameVersion, loader, requestId](const DeferredReply &reply) {
        AiRun::progress(state, requestId, QStringLiteral("connecting"));
        const Draft draft = inventory(state, id, folder, gameVersion, loader, requestId);
        if (draft.rest.isEmpty() || draft.candidates.isEmpty()) {
            // Nothing the model could help with: the plan stands as the catalogue makes it.
            QJsonObject plan = finish(draft);
            plan.insert(QStringLiteral("usage"), AiRun::usage(false, {}));
            plan.insert(QStringLiteral("servedBy"), Catalog::ServedOffline);
            reply.ok(plan);
            return;
        }
        AiRun::Task task;
        task.action = QStringLiteral("migrate");
        task.system = SystemPrompt;
        task.prompt = prompt(draft);
        task.finish = [&state, draft, requestId](const QJsonObject &answer) {
            return matchAlternatives(draft, answer, state, requestId);
        };
        AiRun::start(state, owner, requestId, task, reply);
    });
}

QString migrationMessage(const char *name, const QJsonObject &values = {})
{
    return CoreMessage::coded(QStringLiteral("message.core.") + QLatin1String(name), values);
}

Outcome migrationApply(CoreState &state, const Args &args)
{
    const auto found = plans().constFind(text(args, "planId"));
    if (found == plans().constEnd())
        return Outcome::fail(migrationMessage("migrationUnknownPlan"));
    const StoredPlan plan = *found;
    const QString mode = text(args, "mode");
    if (mode != QLatin1String("copy") && mode != QLatin1String("update"))
        return Outcome::fail(migrationMessage("migrationMode"));
    const QJsonValue selectedValue = args.value(QLatin1String("selected"));
    if (!selectedValue.isArray())
        return Outcome::fail(migrationMessage("migrationKey", {{QStringLiteral("key"), QString()}}));
    QSet<QString> selected;
    for (const QJsonValue &value : selectedValue.toArray()) {
        const QString key = value.toString();
        const auto file = std::find_if(plan.files.cbegin(), plan.files.cend(), [&](const PlanFile &f) { return f.key == key; });
        if (!value.isString() || file == plan.files.cend() || file->status == QLatin1String("missing"))
            return Outcome::fail(migrationMessage("migrationKey", {{QStringLiteral("key"), key.left(200)}}));
        selected.insert(key);
    }
    const bool allowMissing = args.value(QLatin1String("allowMissingDependencies")).toBool(false);

    QString error;
    const QString folder = Library::instanceFolder(state, plan.instanceId, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    if (listing(folder) != plan.listing)
        return Outcome::fail(migrationMessage("migrationStale"));

    QList<Installs::Wanted> wanted;
    Installs::Rebuild rebuild;
    for (const PlanFile &file : plan.files) {
        if (selected.contains(file.key))
            wanted.append({file.kind, file.target.projectId, file.target.versionId, file.world, !file.enabled});
        else
            rebuild.warnings.append(
                QStringLiteral("%1 was left out").arg(file.originalTitle.isEmpty() ? file.title : file.originalTitle));
    }
    const QJsonObject source = Library::record(state, plan.instanceId);
    const bool update = mode == QLatin1String("update");
    QJsonObject record;
    if (update) {
        record = source;
        record.insert(QStringLiteral("id"), plan.instanceId);
        record.insert(QStringLiteral("gameVersion"), plan.gameVersion);
        record.insert(QStringLiteral("loader"), plan.loader);
        record.remove(QStringLiteral("loaderVersion"));
    } else {
        const QString name = text(Library::row(state, plan.instanceId), "name");
        record = Installs::newInstanceRecord(state,
                                             QStringLiteral("%1 (%2 %3)").arg(name, plan.gameVersion, loaderName(plan.loader)),
                                             plan.gameVersion, plan.loader);
        if (source.contains(QLatin1String("icon")))
            record.insert(QStringLiteral("icon"), source.value(QLatin1String("icon")));
    }
    rebuild.baseFolder = folder;
    rebuild.wholeFolder = update;
    rebuild.replace = update;
    if (update) {
        const QString id = plan.instanceId;
        rebuild.beforeSwap = [&state, id] { return Library::checkpoint(state, id).error; };
    }

    QStringList unfit;
    const Outcome build = Installs::rebuild(state, wanted, record, rebuild, allowMissing, &unfit);
    if (!build.error.isEmpty() && !unfit.isEmpty() && !allowMissing)
        return Outcome::fail(
            migrationMessage("migrationDependencies", {{QStringLiteral("names"), unfit.join(QStringLiteral(", "))}}));
    if (!build.later)
        return build;
    return Outcome::deferred([&state, build, update](const DeferredReply &reply) {
        build.later(DeferredReply([&state, reply, update](const Outcome &outcome) {
            if (!outcome.error.isEmpty()) {
                reply.send(outcome);
                return;
            }
            const QJsonObject built = outcome.result.toObject();
            reply.ok(QJsonObject{{QStringLiteral("instance"), Library::row(state, text(built, "id"))},
                                 {QStringLiteral("warnings"), built.value(QLatin1String("warnings"))},
                                 {QStringLiteral("backup"), update},
                                 {QStringLiteral("servedBy"), built.value(QLatin1String("servedBy"))}});
        }));
    });
}

// The restore points taken before updates in place, in the desktop's file manager.
Outcome migrationBackups(CoreState &state, const Args &)
{
    const QString folder = state.home() + QStringLiteral("/pack-update-backups");
    if (!QDir().mkpath(folder))
        return Outcome::fail(CoreMessage::unreadableFile(folder));
    if (!state.testMode && !QProcess::startDetached(QStringLiteral("xdg-open"), {folder}))
        return Outcome::fail(QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(folder)));
    return Outcome::ok();
}

} // namespace

void addAiMigrationHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("launcher_ai"), QStringLiteral("migrate"), migrate);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("migration_apply"), migrationApply);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("migration_backups"), migrationBackups);
}
