// Shared packs, simulated locally: every pack is one file under
// core/workshop/packs, acted on as the web session's account. Rights are
// decided here from the stored pack, never from what a request claims, and
// each change appends to the pack's history. Answers are built for the
// account that asks: its role, and people named from the social directory.

#include "workshop.h"
#include "catalog.h"
#include "deferred.h"
#include "dispatcher.h"
#include "installs.h"
#include "library.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

const qint64 DirectoryLimit = 1024 * 1024;

// Set only while a scripted peer's step runs.
QString &actingPeer()
{
    static QString peer;
    return peer;
}

QString actingAccount(const CoreState &state)
{
    return actingPeer().isEmpty() ? webAccountId(state) : actingPeer();
}

QString text(const QJsonObject &object, const char *name)
{
    return object.value(QLatin1String(name)).toString();
}

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Ids become file names: only the characters ids are made of.
bool plainId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$"));
    return pattern.match(id).hasMatch();
}

QString workshopFolder(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/workshop");
}

QString packPath(const CoreState &state, const QString &packId)
{
    return workshopFolder(state) + QStringLiteral("/packs/") + packId + QStringLiteral(".json");
}

QString preparationPath(const CoreState &state)
{
    return workshopFolder(state) + QStringLiteral("/preparation.json");
}

QString preparedFolder(const CoreState &state, const QString &packId, int revision)
{
    return workshopFolder(state) + QStringLiteral("/prepared/") + packId + u'-' + QString::number(revision);
}

QJsonObject people(const CoreState &state)
{
    QFile file(state.home() + QStringLiteral("/core/social/directory.json"));
    if (file.size() > DirectoryLimit || !file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("people")).toArray();
    QJsonObject byId;
    for (const QJsonValue &value : list) {
        const QJsonObject person = value.toObject();
        if (!text(person, "id").isEmpty())
            byId.insert(text(person, "id"), person);
    }
    return byId;
}

QSet<QString> friendsOf(const CoreState &state, const QString &account)
{
    QSet<QString> ids;
    if (!plainId(account))
        return ids;
    const QJsonObject record = JsonFile::read(state.home() + QStringLiteral("/core/social/") + account + QStringLiteral(".json"));
    for (const QJsonValue &value : record.value(QLatin1String("friends")).toArray())
        ids.insert(value.isObject() ? text(value.toObject(), "id") : value.toString());
    ids.remove(QString());
    return ids;
}

// A person as others see them; an unknown one shows its id.
QJsonObject profile(const QJsonObject &directory, const QString &id)
{
    const QJsonObject person = directory.value(id).toObject();
    QJsonObject shown{{QStringLiteral("id"), id}, {QStringLiteral("name"), person.isEmpty() ? id : text(person, "name")}};
    if (!text(person, "username").isEmpty())
        shown.insert(QStringLiteral("username"), text(person, "username"));
    const QString avatar = text(person, "avatarUrl");
    if (avatar.startsWith(QLatin1String("https://")))
        shown.insert(QStringLiteral("avatarUrl"), avatar);
    return shown;
}

QString roleIn(const QJsonObject &pack, const QString &account)
{
    for (const QJsonValue &value : pack.value(QLatin1String("members")).toArray()) {
        if (text(value.toObject(), "id") == account)
            return text(value.toObject(), "role");
    }
    return {};
}

bool invited(const QJsonObject &pack, const QString &account)
{
    for (const QJsonValue &value : pack.value(QLatin1String("invites")).toArray()) {
        if (text(value.toObject(), "id") == account)
            return true;
    }
    return false;
}

int revisionOf(const QJsonObject &pack)
{
    return pack.value(QLatin1String("packRevision")).toInt();
}

QJsonObject forViewer(const CoreState &state, const QJsonObject &pack, const QString &account)
{
    const QJsonObject directory = people(state);
    QJsonObject answer = pack;
    answer.remove(QStringLiteral("revisions"));
    answer.insert(QStringLiteral("role"), roleIn(pack, account));
    QJsonArray members;
    for (const QJsonValue &value : pack.value(QLatin1String("members")).toArray()) {
        QJsonObject member = profile(directory, text(value.toObject(), "id"));
        member.insert(QStringLiteral("role"), text(value.toObject(), "role"));
        members.append(member);
    }
    answer.insert(QStringLiteral("members"), members);
    QJsonArray invites;
    for (const QJsonValue &value : pack.value(QLatin1String("invites")).toArray()) {
        QJsonObject invite = profile(directory, text(value.toObject(), "id"));
        invite.insert(QStringLiteral("role"), text(value.toObject(), "role"));
        invites.append(invite);
    }
    answer.insert(QStringLiteral("invites"), invites);
    QJsonArray history;
    for (const QJsonValue &value : pack.value(QLatin1String("history")).toArray()) {
        QJsonObject entry = value.toObject();
        if (!text(entry, "actor").isEmpty())
            entry.insert(QStringLiteral("actorProfile"), profile(directory, text(entry, "actor")));
        history.append(entry);
    }
    answer.insert(QStringLiteral("history"), history);
    QJsonArray proposals;
    for (const QJsonValue &value : pack.value(QLatin1String("proposals")).toArray()) {
        QJsonObject proposal = value.toObject();
        proposal.insert(QStringLiteral("author"), profile(directory, text(proposal, "author")));
        proposals.append(proposal);
    }
    answer.insert(QStringLiteral("proposals"), proposals);
    return answer;
}

void remember(QJsonObject *pack, const QString &action, const QString &actor)
{
    QJsonArray history = pack->value(QLatin1String("history")).toArray();
    history.append(QJsonObject{
        {QStringLiteral("action"), action},
        {QStringLiteral("packRevision"), revisionOf(*pack)},
        {QStringLiteral("actor"), actor},
        {QStringLiteral("at"), now()},
    });
    pack->insert(QStringLiteral("history"), history);
}

QJsonArray without(const QJsonArray &list, const QString &id)
{
    QJsonArray kept;
    for (const QJsonValue &value : list) {
        if (text(value.toObject(), "id") != id)
            kept.append(value);
    }
    return kept;
}

// The acting account and its pack, or the reason there is none.
struct Context
{
    QString account;
    QString packId;
    QJsonObject pack;
    QString error;
};

const QString NotAllowed = QStringLiteral("Only the pack's owner can do that");
const QString NotMember = QStringLiteral("You are not a member of this shared pack");

bool ownedBy(const Context &context)
{
    return text(context.pack, "owner") == context.account && roleIn(context.pack, context.account) == QLatin1String("owner");
}

// Who may act on the pack: anyone signed in, its members, or its owner only.
enum class Need { Anyone, Member, Owner };

Context load(const CoreState &state, const Args &args, Need need = Need::Anyone)
{
    Context context;
    context.account = actingAccount(state);
    if (context.account.isEmpty()) {
        context.error = QStringLiteral("Sign in to VYN to use shared packs");
        return context;
    }
    context.packId = text(args, "packId");
    if (!plainId(context.packId)) {
        context.error = QStringLiteral("There is no such shared pack");
        return context;
    }
    context.pack = JsonFile::read(packPath(state, context.packId));
    if (context.pack.isEmpty())
        context.error = QStringLiteral("There is no such shared pack");
    else if (need == Need::Member && roleIn(context.pack, context.account).isEmpty())
        context.error = NotMember;
    else if (need == Need::Owner && !ownedBy(context))
        context.error = NotAllowed;
    return context;
}

Outcome save(const CoreState &state, const Context &context)
{
    QString error;
    if (!QDir().mkpath(workshopFolder(state) + QStringLiteral("/packs"))
        || !JsonFile::write(packPath(state, context.packId), context.pack, &error))
        return Outcome::fail(error.isEmpty() ? QStringLiteral("Cannot save the shared pack") : error);
    return Outcome::ok(forViewer(state, context.pack, context.account));
}

bool plainRole(const QString &role)
{
    return role == QLatin1String("editor") || role == QLatin1String("viewer");
}

Outcome list(CoreState &state, const Args &)
{
    const QString account = actingAccount(state);
    if (account.isEmpty())
        return Outcome::fail(QStringLiteral("Sign in to VYN to use shared packs"));
    QJsonArray rows;
    const QDir folder(workshopFolder(state) + QStringLiteral("/packs"));
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QJsonObject pack = JsonFile::read(file.filePath());
        QString role = roleIn(pack, account);
        if (role.isEmpty() && invited(pack, account))
            role = QStringLiteral("invited");
        if (role.isEmpty())
            continue;
        QJsonObject row{
            {QStringLiteral("id"), file.completeBaseName()},
            {QStringLiteral("name"), text(pack, "name")},
            {QStringLiteral("role"), role},
            {QStringLiteral("gameVersion"), text(pack, "gameVersion")},
            {QStringLiteral("loader"), text(pack, "loader")},
            {QStringLiteral("members"), int(pack.value(QLatin1String("members")).toArray().size())},
        };
        if (role != QLatin1String("invited"))
            row.insert(QStringLiteral("manifest"), pack.value(QLatin1String("manifest")));
        rows.append(row);
    }
    return Outcome::ok(QJsonObject{{QStringLiteral("packs"), rows}});
}

Outcome get(CoreState &state, const Args &args)
{
    const Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    return Outcome::ok(forViewer(state, context.pack, context.account));
}

// The manifest of an instance: its identified content; the rest cannot be fetched by others.
Outcome create(CoreState &state, const Args &args)
{
    const QString account = actingAccount(state);
    if (account.isEmpty())
        return Outcome::fail(QStringLiteral("Sign in to VYN to use shared packs"));
    QString error;
    const QString id = text(args, "id");
    if (Library::instanceFolder(state, id, &error).isEmpty())
        return Outcome::fail(error);
    const QJsonObject instance = Library::record(state, id);
    QJsonArray files;
    QJsonArray missing;
    for (const QJsonValue &value : Catalog::identified(state, id)) {
        const QJsonObject row = value.toObject();
        if (!text(row, "world").isEmpty())
            continue;
        if (text(row, "projectId").isEmpty() || text(row, "versionId").isEmpty()) {
            missing.append(
                QJsonObject{{QStringLiteral("title"), text(row, "filename")}, {QStringLiteral("kind"), text(row, "kind")}});
            continue;
        }
        files.append(QJsonObject{
            {QStringLiteral("projectId"), text(row, "projectId")},
            {QStringLiteral("versionId"), text(row, "versionId")},
            {QStringLiteral("title"), text(row, "title")},
            {QStringLiteral("kind"), text(row, "kind")},
            {QStringLiteral("enabled"), row.value(QLatin1String("enabled")).toBool(true)},
        });
    }
    const QJsonObject manifest{
        {QStringLiteral("files"), files},
        {QStringLiteral("missing"), missing},
        {QStringLiteral("gameVersion"), text(instance, "gameVersion")},
        {QStringLiteral("loader"), text(instance, "loader")},
        {QStringLiteral("loaderVersion"), text(instance, "loaderVersion")},
    };
    Context context;
    context.account = account;
    context.packId = QStringLiteral("pack-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    context.pack = QJsonObject{
        {QStringLiteral("owner"), account},
        {QStringLiteral("name"), text(instance, "name")},
        {QStringLiteral("gameVersion"), text(instance, "gameVersion")},
        {QStringLiteral("loader"), text(instance, "loader")},
        {QStringLiteral("loaderVersion"), text(instance, "loaderVersion")},
        {QStringLiteral("packRevision"), 1},
        {QStringLiteral("manifest"), manifest},
        {QStringLiteral("revisions"),
         QJsonArray{QJsonObject{{QStringLiteral("packRevision"), 1}, {QStringLiteral("manifest"), manifest}}}},
        {QStringLiteral("members"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), account}, {QStringLiteral("role"), QStringLiteral("owner")}}}},
        {QStringLiteral("invites"), QJsonArray()},
        {QStringLiteral("proposals"), QJsonArray()},
        {QStringLiteral("threshold"), 1},
        {QStringLiteral("history"), QJsonArray()},
    };
    context.pack.insert(QStringLiteral("id"), context.packId);
    remember(&context.pack, QStringLiteral("create"), account);
    return save(state, context);
}

QJsonArray entriesOf(const QJsonObject &manifest)
{
    QJsonArray entries;
    for (const QJsonValue &value : manifest.value(QLatin1String("files")).toArray()) {
        const QJsonObject file = value.toObject();
        entries.append(QJsonObject{
            {QStringLiteral("kind"), text(file, "kind").isEmpty() ? QStringLiteral("mod") : text(file, "kind")},
            {QStringLiteral("projectId"), text(file, "projectId")},
            {QStringLiteral("versionId"), text(file, "versionId")},
        });
    }
    return entries;
}

Outcome importCopy(CoreState &state, const Args &args)
{
    const Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    if (args.value(QLatin1String("packRevision")).toInt() != revisionOf(context.pack))
        return Outcome::fail(QStringLiteral("The shared pack has a newer revision: open it again"));
    const QJsonObject manifest = context.pack.value(QLatin1String("manifest")).toObject();
    if (!manifest.value(QLatin1String("missing")).toArray().isEmpty() && !args.value(QLatin1String("acceptMissing")).toBool())
        return Outcome::fail(QStringLiteral("Some files have no download source: agree to skip them first"));
    return Installs::installNew(state, text(context.pack, "name"), text(manifest, "gameVersion"), text(manifest, "loader"),
                                entriesOf(manifest), state.instancesPath(), true);
}

Outcome acceptInvite(CoreState &state, const Args &args)
{
    Context context = load(state, args);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    QString role;
    for (const QJsonValue &value : context.pack.value(QLatin1String("invites")).toArray()) {
        if (text(value.toObject(), "id") == context.account)
            role = text(value.toObject(), "role");
    }
    if (role.isEmpty() || !roleIn(context.pack, context.account).isEmpty())
        return Outcome::fail(QStringLiteral("There is no invitation to answer"));
    context.pack.insert(QStringLiteral("invites"),
                        without(context.pack.value(QLatin1String("invites")).toArray(), context.account));
    QJsonArray members = context.pack.value(QLatin1String("members")).toArray();
    members.append(QJsonObject{{QStringLiteral("id"), context.account},
                               {QStringLiteral("role"), plainRole(role) ? role : QStringLiteral("viewer")}});
    context.pack.insert(QStringLiteral("members"), members);
    remember(&context.pack, QStringLiteral("accept"), context.account);
    return save(state, context);
}

Outcome decline(CoreState &state, const Args &args)
{
    Context context = load(state, args);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    if (!invited(context.pack, context.account) || !roleIn(context.pack, context.account).isEmpty())
        return Outcome::fail(QStringLiteral("There is no invitation to answer"));
    context.pack.insert(QStringLiteral("invites"),
                        without(context.pack.value(QLatin1String("invites")).toArray(), context.account));
    remember(&context.pack, QStringLiteral("decline"), context.account);
    const Outcome saved = save(state, context);
    return saved.error.isEmpty() ? Outcome::ok(QJsonObject{{QStringLiteral("declined"), context.packId}}) : saved;
}

Outcome invite(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Owner);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    const QString id = text(args, "id");
    const QString role = text(args, "role");
    if (!plainRole(role))
        return Outcome::fail(QStringLiteral("Choose the editor or the viewer role"));
    if (!friendsOf(state, context.account).contains(id))
        return Outcome::fail(QStringLiteral("Only friends can be invited"));
    if (!roleIn(context.pack, id).isEmpty() || invited(context.pack, id))
        return Outcome::fail(QStringLiteral("That friend is already a member or invited"));
    QJsonArray invites = context.pack.value(QLatin1String("invites")).toArray();
    invites.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("role"), role}, {QStringLiteral("at"), now()}});
    context.pack.insert(QStringLiteral("invites"), invites);
    remember(&context.pack, QStringLiteral("invite"), context.account);
    return save(state, context);
}

Outcome removePerson(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Owner);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    const QString id = text(args, "id");
    if (id == context.account)
        return Outcome::fail(QStringLiteral("The owner cannot remove themselves"));
    if (roleIn(context.pack, id).isEmpty() && !invited(context.pack, id))
        return Outcome::fail(QStringLiteral("That person is neither a member nor invited"));
    context.pack.insert(QStringLiteral("members"), without(context.pack.value(QLatin1String("members")).toArray(), id));
    context.pack.insert(QStringLiteral("invites"), without(context.pack.value(QLatin1String("invites")).toArray(), id));
    remember(&context.pack, QStringLiteral("remove"), context.account);
    return save(state, context);
}

Outcome role(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Owner);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    const QString id = text(args, "id");
    const QString wanted = text(args, "role");
    if (id == context.account)
        return Outcome::fail(QStringLiteral("The owner keeps their own role"));
    if (!plainRole(wanted))
        return Outcome::fail(QStringLiteral("Choose the editor or the viewer role"));
    if (roleIn(context.pack, id).isEmpty())
        return Outcome::fail(QStringLiteral("That person is not a member"));
    QJsonArray members;
    for (const QJsonValue &value : context.pack.value(QLatin1String("members")).toArray()) {
        QJsonObject member = value.toObject();
        if (text(member, "id") == id)
            member.insert(QStringLiteral("role"), wanted);
        members.append(member);
    }
    context.pack.insert(QStringLiteral("members"), members);
    remember(&context.pack, QStringLiteral("role"), context.account);
    return save(state, context);
}

Outcome leave(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    if (text(context.pack, "owner") == context.account)
        return Outcome::fail(QStringLiteral("The owner cannot leave; delete the shared pack instead"));
    context.pack.insert(QStringLiteral("members"),
                        without(context.pack.value(QLatin1String("members")).toArray(), context.account));
    remember(&context.pack, QStringLiteral("leave"), context.account);
    const Outcome saved = save(state, context);
    return saved.error.isEmpty() ? Outcome::ok(QJsonObject{{QStringLiteral("left"), context.packId}}) : saved;
}

Outcome deletePack(CoreState &state, const Args &args)
{
    const Context context = load(state, args, Need::Owner);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    if (args.value(QLatin1String("confirmed")).toBool() != true)
        return Outcome::fail(QStringLiteral("Deleting a shared pack needs a confirmation"));
    if (!QFile::remove(packPath(state, context.packId)))
        return Outcome::fail(QStringLiteral("Cannot delete the shared pack"));
    return Outcome::ok(QJsonObject{{QStringLiteral("deleted"), context.packId}});
}

Outcome fileInfo(CoreState &state, const Args &args)
{
    QString ignored;
    const auto project = Catalog::find(state, text(args, "projectId"), &ignored);
    if (!project)
        return Outcome::ok();
    const QString versionId = text(args, "versionId");
    for (const QJsonValue &value : project->record.value(QLatin1String("versions")).toArray()) {
        const QJsonObject version = value.toObject();
        if (text(version, "id") == versionId) {
            return Outcome::ok(QJsonObject{
                {QStringLiteral("icon"), text(project->record, "icon_url")},
                {QStringLiteral("version"), text(version, "version_number")},
            });
        }
    }
    return Outcome::ok();
}

// Background preparation: per account and pack, kept in one file; the running
// jobs live in this process only, so a restart never shows a stale "preparing".
QSet<QString> &running()
{
    static QSet<QString> jobs;
    return jobs;
}

QString jobKey(const QString &account, const QString &packId)
{
    return account + u'/' + packId;
}

QJsonObject preparationRecord(const CoreState &state, const QString &account, const QString &packId)
{
    return JsonFile::read(preparationPath(state)).value(account).toObject().value(packId).toObject();
}

void storePreparation(const CoreState &state, const QString &account, const QString &packId, const QJsonObject &record)
{
    QJsonObject all = JsonFile::read(preparationPath(state));
    QJsonObject mine = all.value(account).toObject();
    mine.insert(packId, record);
    all.insert(account, mine);
    QString ignored;
    QDir().mkpath(workshopFolder(state));
    JsonFile::write(preparationPath(state), all, &ignored);
}

QJsonObject preparationState(const CoreState &state, const QString &account, const QString &packId)
{
    const QJsonObject record = preparationRecord(state, account, packId);
    return QJsonObject{
        {QStringLiteral("enabled"), record.value(QLatin1String("enabled")).toBool()},
        {QStringLiteral("preparing"), running().contains(jobKey(account, packId))},
        {QStringLiteral("readyRevision"), record.value(QLatin1String("readyRevision")).toInt()},
        {QStringLiteral("error"), text(record, "error")},
    };
}

void finishPreparation(CoreState &state, const QString &account, const QString &packId, int revision, const Outcome &outcome)
{
    running().remove(jobKey(account, packId));
    QJsonObject record = preparationRecord(state, account, packId);
    if (outcome.error.isEmpty()) {
        const int oldRevision = record.value(QLatin1String("readyRevision")).toInt();
        if (oldRevision > 0 && oldRevision != revision)
            QDir(preparedFolder(state, packId, oldRevision)).removeRecursively();
        record.insert(QStringLiteral("readyRevision"), revision);
        record.insert(QStringLiteral("instance"), outcome.result.toObject().value(QLatin1String("id")).toString());
        record.insert(QStringLiteral("error"), QString());
    } else {
        record.insert(QStringLiteral("error"),
                      outcome.error.startsWith(QLatin1String("VYN_MANUAL_DOWNLOAD "))
                          ? QStringLiteral("Some files must be downloaded by hand: install a copy instead")
                          : outcome.error);
        record.insert(QStringLiteral("failedRevision"), revision);
    }
    storePreparation(state, account, packId, record);
}

// Starts a job when preparation is on and the ready copy is behind the pack.
void prepareIfBehind(CoreState &state, const Context &context)
{
    const QString key = jobKey(context.account, context.packId);
    const QJsonObject record = preparationRecord(state, context.account, context.packId);
    const int revision = revisionOf(context.pack);
    if (!record.value(QLatin1String("enabled")).toBool() || running().contains(key)
        || record.value(QLatin1String("readyRevision")).toInt() >= revision
        || record.value(QLatin1String("failedRevision")).toInt() == revision)
        return;
    running().insert(key);
    const QString account = context.account;
    const QString packId = context.packId;
    const QJsonObject pack = context.pack;
    const int delay = state.testMode ? qMax(0, state.stepDelayMs) : 0;
    QTimer::singleShot(delay, qApp, [&state, account, packId, pack, revision] {
        const QJsonObject manifest = pack.value(QLatin1String("manifest")).toObject();
        const QString folder = preparedFolder(state, packId, revision);
        QDir(folder).removeRecursively();
        const Outcome outcome = Installs::installNew(state, text(pack, "name"), text(manifest, "gameVersion"),
                                                     text(manifest, "loader"), entriesOf(manifest), folder, false);
        if (!outcome.later) {
            finishPreparation(state, account, packId, revision, outcome);
            return;
        }
        outcome.later(DeferredReply([&state, account, packId, revision](const Outcome &result) {
            finishPreparation(state, account, packId, revision, result);
        }));
    });
}

Outcome preparation(CoreState &state, const Args &args)
{
    const Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    prepareIfBehind(state, context);
    return Outcome::ok(preparationState(state, context.account, context.packId));
}

Outcome preparationSet(CoreState &state, const Args &args)
{
    const Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    QJsonObject record = preparationRecord(state, context.account, context.packId);
    record.insert(QStringLiteral("enabled"), args.value(QLatin1String("enabled")).toBool());
    // Asking again is the retry: the revision that failed may be tried once more.
    record.remove(QStringLiteral("failedRevision"));
    record.insert(QStringLiteral("error"), QString());
    storePreparation(state, context.account, context.packId, record);
    prepareIfBehind(state, context);
    return Outcome::ok(preparationState(state, context.account, context.packId));
}

// The prepared copy becomes a library instance of its own under a new id.
Outcome preparationOpen(CoreState &state, const Args &args)
{
    const Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    QJsonObject record = preparationRecord(state, context.account, context.packId);
    const int revision = record.value(QLatin1String("readyRevision")).toInt();
    const QString prepared = text(record, "instance");
    const QString from = preparedFolder(state, context.packId, revision) + u'/' + prepared;
    if (revision <= 0 || !plainId(prepared) || !QFileInfo(from + QStringLiteral("/instance.json")).isFile())
        return Outcome::fail(QStringLiteral("No prepared copy is ready"));
    QJsonObject instance = JsonFile::read(from + QStringLiteral("/instance.json"));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    instance.insert(QStringLiteral("id"), id);
    QString error;
    if (!JsonFile::write(from + QStringLiteral("/instance.json"), instance, &error))
        return Outcome::fail(error);
    if (!QDir().mkpath(state.instancesPath()) || !QDir().rename(from, state.instancesPath() + u'/' + id))
        return Outcome::fail(QStringLiteral("Cannot move the prepared copy into the library"));
    QDir(preparedFolder(state, context.packId, revision)).removeRecursively();
    Installs::instanceAdded(state, id);
    record.insert(QStringLiteral("readyRevision"), 0);
    record.remove(QStringLiteral("instance"));
    storePreparation(state, context.account, context.packId, record);
    return Outcome::ok(Library::record(state, id));
}

// Proposals: changes to the manifest that members vote on and the owner
// applies. Who may act and in which state is decided here from the stored
// pack; the interface's buttons are only a convenience.

const int MessageLimit = 240;
const int AdditionLimit = 30;

bool mayEdit(const Context &context)
{
    const QString role = roleIn(context.pack, context.account);
    return role == QLatin1String("owner") || role == QLatin1String("editor");
}

QString kindOf(const QJsonObject &file)
{
    return text(file, "kind").isEmpty() ? QStringLiteral("mod") : text(file, "kind");
}

// A manifest file is one project of one kind.
QString fileKey(const QJsonObject &file)
{
    return kindOf(file) + u'/' + text(file, "projectId");
}

bool sameFile(const QJsonObject &a, const QJsonObject &b)
{
    return fileKey(a) == fileKey(b) && text(a, "versionId") == text(b, "versionId");
}

QJsonObject fileEntry(const QString &projectId, const QString &versionId, const QString &title, const QString &kind)
{
    return QJsonObject{
        {QStringLiteral("projectId"), projectId}, {QStringLiteral("versionId"), versionId}, {QStringLiteral("title"), title},
        {QStringLiteral("kind"), kind},           {QStringLiteral("enabled"), true},
    };
}

// The manifest with the changes applied: a change's file takes the place of
// its `before`, an addition goes to the end, a removal leaves.
QJsonObject applied(const QJsonObject &manifest, const QJsonArray &changes)
{
    QJsonArray files = manifest.value(QLatin1String("files")).toArray();
    for (const QJsonValue &value : changes) {
        const QJsonObject before = value.toObject().value(QLatin1String("before")).toObject();
        const QJsonObject after = value.toObject().value(QLatin1String("after")).toObject();
        const QString key = before.isEmpty() ? fileKey(after) : fileKey(before);
        int at = -1;
        for (int i = 0; i < files.size(); ++i) {
            if (fileKey(files.at(i).toObject()) == key)
                at = i;
        }
        if (after.isEmpty()) {
            if (at >= 0)
                files.removeAt(at);
        } else if (at >= 0) {
            files.replace(at, after);
        } else {
            files.append(after);
        }
    }
    QJsonObject result = manifest;
    result.insert(QStringLiteral("files"), files);
    return result;
}

QString messageError(const QString &message)
{
    return message.size() > MessageLimit ? QStringLiteral("A comment has at most %1 characters").arg(MessageLimit) : QString();
}

void addProposal(Context *context, const QJsonArray &changes, const QString &message)
{
    QJsonArray proposals = context->pack.value(QLatin1String("proposals")).toArray();
    proposals.append(QJsonObject{
        {QStringLiteral("id"), QStringLiteral("prop-") + QUuid::createUuid().toString(QUuid::Id128).left(12)},
        {QStringLiteral("author"), context->account},
        {QStringLiteral("status"), QStringLiteral("open")},
        {QStringLiteral("message"), message},
        {QStringLiteral("packRevision"), revisionOf(context->pack)},
        {QStringLiteral("changes"), changes},
        {QStringLiteral("votes"), QJsonObject()},
        {QStringLiteral("yes"), QJsonArray()},
        {QStringLiteral("no"), QJsonArray()},
        {QStringLiteral("at"), now()},
    });
    context->pack.insert(QStringLiteral("proposals"), proposals);
    remember(&context->pack, QStringLiteral("propose"), context->account);
}

// The pack for an editor's change at the revision the request was made on.
Context loadForChange(const CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Member);
    if (context.error.isEmpty() && !mayEdit(context))
        context.error = QStringLiteral("Viewers cannot propose or vote");
    else if (context.error.isEmpty() && args.value(QLatin1String("packRevision")).toInt() != revisionOf(context.pack))
        context.error = QStringLiteral("The shared pack has a newer revision: open it again");
    return context;
}

// A local copy's identified content against the manifest.
Outcome propose(CoreState &state, const Args &args)
{
    Context context = loadForChange(state, args);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    const QString message = text(args, "message");
    if (const QString error = messageError(message); !error.isEmpty())
        return Outcome::fail(error);
    const QString id = text(args, "id");
    QString error;
    if (Library::instanceFolder(state, id, &error).isEmpty())
        return Outcome::fail(error);
    const QJsonObject instance = Library::record(state, id);
    const QJsonObject manifest = context.pack.value(QLatin1String("manifest")).toObject();
    for (const char *field : {"gameVersion", "loader", "loaderVersion"}) {
        if (text(instance, field) != text(manifest, field))
            return Outcome::fail(QStringLiteral("The instance needs the pack's game version, loader and loader version"));
    }
    QJsonArray local;
    QStringList unknown;
    for (const QJsonValue &value : Catalog::identified(state, id)) {
        const QJsonObject row = value.toObject();
        if (!text(row, "world").isEmpty())
            continue;
        if (text(row, "projectId").isEmpty() || text(row, "versionId").isEmpty()) {
            unknown.append(text(row, "filename"));
            continue;
        }
        QJsonObject file = fileEntry(text(row, "projectId"), text(row, "versionId"), text(row, "title"), text(row, "kind"));
        file.insert(QStringLiteral("enabled"), row.value(QLatin1String("enabled")).toBool(true));
        local.append(file);
    }
    if (!unknown.isEmpty())
        return Outcome::fail(QStringLiteral("These files are not in the catalogues, so others cannot get them: %1")
                                 .arg(unknown.join(QStringLiteral(", "))));
    QHash<QString, QJsonObject> held;
    for (const QJsonValue &value : manifest.value(QLatin1String("files")).toArray())
        held.insert(fileKey(value.toObject()), value.toObject());
    QJsonArray changes;
    QSet<QString> seen;
    for (const QJsonValue &value : local) {
        const QJsonObject file = value.toObject();
        seen.insert(fileKey(file));
        const auto before = held.constFind(fileKey(file));
        if (before == held.constEnd())
            changes.append(QJsonObject{{QStringLiteral("after"), file}});
        else if (!sameFile(*before, file))
            changes.append(QJsonObject{{QStringLiteral("before"), *before}, {QStringLiteral("after"), file}});
    }
    for (const QJsonValue &value : manifest.value(QLatin1String("files")).toArray()) {
        if (!seen.contains(fileKey(value.toObject())))
            changes.append(QJsonObject{{QStringLiteral("before"), value.toObject()}});
    }
    if (changes.isEmpty())
        return Outcome::fail(QStringLiteral("The instance has the same content as the shared pack"));
    addProposal(&context, changes, message);
    return save(state, context);
}

struct Found
{
    int index = -1;
    QJsonObject proposal;
};

// The open proposal the request's "proposalId" names; `error` says why there is none.
Found openProposal(const QJsonObject &pack, const Args &args, QString *error)
{
    const QString id = text(args, "proposalId");
    const QJsonArray proposals = pack.value(QLatin1String("proposals")).toArray();
    for (int i = 0; i < proposals.size(); ++i) {
        const QJsonObject proposal = proposals.at(i).toObject();
        if (text(proposal, "id") != id)
            continue;
        if (text(proposal, "status") != QLatin1String("open"))
            *error = QStringLiteral("The proposal is no longer open");
        return {i, proposal};
    }
    *error = QStringLiteral("There is no such proposal");
    return {};
}

// The proposal's new state kept in the pack and saved, with the caller's action recorded.
Outcome storeProposal(const CoreState &state, Context &context, const Found &found, const QString &action)
{
    QJsonArray proposals = context.pack.value(QLatin1String("proposals")).toArray();
    proposals.replace(found.index, found.proposal);
    context.pack.insert(QStringLiteral("proposals"), proposals);
    remember(&context.pack, action, context.account);
    return save(state, context);
}

Outcome vote(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Member);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    if (!mayEdit(context))
        return Outcome::fail(QStringLiteral("Viewers cannot propose or vote"));
    QString error;
    Found found = openProposal(context.pack, args, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    const QJsonValue wanted = args.value(QLatin1String("vote"));
    const int choice = wanted.toInt(2);
    if (!wanted.isDouble() || (choice != 1 && choice != -1 && choice != 0))
        return Outcome::fail(QStringLiteral("A vote is 1, -1 or 0"));
    QJsonObject votes = found.proposal.value(QLatin1String("votes")).toObject();
    if (choice == 0)
        votes.remove(context.account);
    else
        votes.insert(context.account, choice);
    QJsonArray yes;
    QJsonArray no;
    for (auto it = votes.constBegin(); it != votes.constEnd(); ++it)
        (it.value().toInt() == 1 ? yes : no).append(it.key());
    found.proposal.insert(QStringLiteral("votes"), votes);
    found.proposal.insert(QStringLiteral("yes"), yes);
    found.proposal.insert(QStringLiteral("no"), no);
    return storeProposal(state, context, found, QStringLiteral("vote"));
}

Outcome approve(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Owner);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    QString error;
    Found found = openProposal(context.pack, args, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    const int threshold = context.pack.value(QLatin1String("threshold")).toInt();
    if (found.proposal.value(QLatin1String("yes")).toArray().size() < threshold)
        return Outcome::fail(QStringLiteral("The proposal needs %1 votes for before it can be accepted").arg(threshold));
    const QJsonObject manifest = context.pack.value(QLatin1String("manifest")).toObject();
    const QJsonArray files = manifest.value(QLatin1String("files")).toArray();
    const QJsonArray changes = found.proposal.value(QLatin1String("changes")).toArray();
    for (const QJsonValue &value : changes) {
        const QJsonObject before = value.toObject().value(QLatin1String("before")).toObject();
        if (before.isEmpty())
            continue;
        const bool present = std::any_of(files.begin(), files.end(),
                                         [&](const QJsonValue &file) { return sameFile(file.toObject(), before); });
        if (!present)
            return Outcome::fail(
                QStringLiteral("The pack changed since this proposal: %1 is no longer the same").arg(text(before, "title")));
    }
    const QJsonObject next = applied(manifest, changes);
    const int revision = revisionOf(context.pack) + 1;
    QJsonArray revisions = context.pack.value(QLatin1String("revisions")).toArray();
    revisions.append(QJsonObject{{QStringLiteral("packRevision"), revision}, {QStringLiteral("manifest"), next}});
    context.pack.insert(QStringLiteral("revisions"), revisions);
    context.pack.insert(QStringLiteral("manifest"), next);
    context.pack.insert(QStringLiteral("packRevision"), revision);
    found.proposal.insert(QStringLiteral("status"), QStringLiteral("accepted"));
    return storeProposal(state, context, found, QStringLiteral("approve"));
}

Outcome reject(CoreState &state, const Args &args)
{
    Context context = load(state, args, Need::Owner);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    QString error;
    Found found = openProposal(context.pack, args, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    found.proposal.insert(QStringLiteral("status"), QStringLiteral("declined"));
    return storeProposal(state, context, found, QStringLiteral("reject"));
}

// Plans: the catalogue's choices resolved against the pack. The manifest a
// plan proposes is kept here, and only a manifest equal to a kept one may be
// proposed, so a request cannot slip in content the plan did not check.

QByteArray canonical(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString planPath(const CoreState &state, const QString &packId, int revision, const QJsonObject &manifest)
{
    const QByteArray digest = QCryptographicHash::hash(canonical(manifest), QCryptographicHash::Sha256).toHex();
    return workshopFolder(state) + QStringLiteral("/plans/") + packId + u'-' + QString::number(revision) + u'-'
        + QString::fromLatin1(digest.left(32)) + QStringLiteral(".json");
}

QJsonObject issue(const QJsonObject &file, const QString &message, const QString &action)
{
    QJsonObject entry{{QStringLiteral("message"), message}, {QStringLiteral("action"), action}};
    if (!file.isEmpty())
        entry.insert(QStringLiteral("file"), file);
    return entry;
}

struct Planner
{
    const CoreState &state;
    QString gameVersion;
    QString loader;
    QHash<QString, QJsonObject> held;
    QSet<QString> planned;
    QJsonArray changes;
    QJsonArray issues;

    void take(QJsonObject file)
    {
        planned.insert(text(file, "projectId"));
        const auto before = held.constFind(fileKey(file));
        if (before == held.constEnd()) {
            changes.append(QJsonObject{{QStringLiteral("after"), file}});
        } else if (!sameFile(*before, file)) {
            // Another version of a file the members switched off stays off.
            file.insert(QStringLiteral("enabled"), before->value(QLatin1String("enabled")).toBool(true));
            changes.append(QJsonObject{{QStringLiteral("before"), *before}, {QStringLiteral("after"), file}});
        }
    }

    bool heldProject(const QString &projectId) const
    {
        return std::any_of(held.cbegin(), held.cend(),
                           [&](const QJsonObject &file) { return text(file, "projectId") == projectId; });
    }

    // Required dependencies, each at its first fitting version, unless the pack or the plan has it.
    void dependencies(const QJsonObject &version, const QJsonObject &of)
    {
        for (const QJsonValue &value : version.value(QLatin1String("dependencies")).toArray()) {
            const QJsonObject dependency = value.toObject();
            const QString id = text(dependency, "project_id");
            if (text(dependency, "dependency_type") != QLatin1String("required") || id.isEmpty() || heldProject(id)
                || planned.contains(id))
                continue;
            QString ignored;
            const auto project = Catalog::find(state, id, &ignored);
            const QString kind = project ? text(project->record, "project_type") : QString();
            QJsonObject chosen;
            if (project && Library::contentKind(kind)) {
                for (const QJsonValue &candidate : project->record.value(QLatin1String("versions")).toArray()) {
                    if (Catalog::fits(candidate.toObject(), kind, gameVersion, loader)) {
                        chosen = candidate.toObject();
                        break;
                    }
                }
            }
            if (chosen.isEmpty()) {
                const QString name = project ? text(project->record, "title") : id.left(64);
                issues.append(issue(of,
                                    QStringLiteral("%1 needs %2, which has no version for Minecraft %3 with %4")
                                        .arg(text(of, "title"), name, gameVersion, loader),
                                    QStringLiteral("Choose another version of %1 or leave it out").arg(text(of, "title"))));
                continue;
            }
            const QJsonObject file = fileEntry(id, text(chosen, "id"), text(project->record, "title"), kind);
            take(file);
            dependencies(chosen, file);
        }
    }

    void addition(const QJsonObject &wanted)
    {
        const QString projectId = text(wanted, "projectId");
        const QString versionId = text(wanted, "versionId");
        const QString kind = text(wanted, "kind");
        QString ignored;
        const auto project = Catalog::find(state, projectId, &ignored);
        if (!project) {
            issues.append(issue({}, QStringLiteral("There is no project \"%1\" in the catalogues").arg(projectId.left(64)),
                                QStringLiteral("Remove it from the proposal")));
            return;
        }
        const QString title = text(project->record, "title");
        const QJsonObject file = fileEntry(projectId, versionId, title, kind);
        if (planned.contains(projectId)) {
            issues.append(
                issue(file, QStringLiteral("%1 is in the proposal twice").arg(title), QStringLiteral("Keep one version of it")));
            return;
        }
        QJsonObject version;
        for (const QJsonValue &value : project->record.value(QLatin1String("versions")).toArray()) {
            if (text(value.toObject(), "id") == versionId)
                version = value.toObject();
        }
        if (!Library::contentKind(kind) || text(project->record, "project_type") != kind || version.isEmpty()
            || !Catalog::fits(version, kind, gameVersion, loader)) {
            issues.append(
                issue(file, QStringLiteral("This version of %1 does not fit Minecraft %2 with %3").arg(title, gameVersion, loader),
                      QStringLiteral("Choose another version")));
            planned.insert(projectId);
            return;
        }
        take(file);
        dependencies(version, file);
    }
};

Outcome plan(CoreState &state, const Args &args)
{
    const Context context = loadForChange(state, args);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    const QJsonArray additions = args.value(QLatin1String("additions")).toArray();
    if (additions.isEmpty() || additions.size() > AdditionLimit)
        return Outcome::fail(QStringLiteral("Choose between 1 and %1 projects").arg(AdditionLimit));
    const QJsonObject manifest = context.pack.value(QLatin1String("manifest")).toObject();
    Planner planner{state, text(manifest, "gameVersion"), text(manifest, "loader"), {}, {}, {}, {}};
    for (const QJsonValue &value : manifest.value(QLatin1String("files")).toArray())
        planner.held.insert(fileKey(value.toObject()), value.toObject());
    for (const QJsonValue &value : additions)
        planner.addition(value.toObject());
    const int revision = revisionOf(context.pack);
    const bool ok = planner.issues.isEmpty();
    const QJsonObject next = applied(manifest, ok ? planner.changes : QJsonArray());
    const QJsonObject answer{
        {QStringLiteral("report"), QJsonObject{{QStringLiteral("ok"), ok}, {QStringLiteral("issues"), planner.issues}}},
        {QStringLiteral("changes"), ok ? planner.changes : QJsonArray()},
        {QStringLiteral("packRevision"), revision},
        {QStringLiteral("manifest"), next},
    };
    if (ok && !planner.changes.isEmpty()) {
        QString error;
        const QJsonObject stored{{QStringLiteral("packId"), context.packId},
                                 {QStringLiteral("packRevision"), revision},
                                 {QStringLiteral("manifest"), next},
                                 {QStringLiteral("changes"), planner.changes}};
        if (!QDir().mkpath(workshopFolder(state) + QStringLiteral("/plans"))
            || !JsonFile::write(planPath(state, context.packId, revision, next), stored, &error))
            return Outcome::fail(error.isEmpty() ? QStringLiteral("Cannot keep the plan") : error);
    }
    return Outcome::ok(answer);
}

Outcome proposeManifest(CoreState &state, const Args &args)
{
    Context context = loadForChange(state, args);
    if (!context.error.isEmpty())
        return Outcome::fail(context.error);
    const QString message = text(args, "message");
    if (const QString error = messageError(message); !error.isEmpty())
        return Outcome::fail(error);
    const QJsonObject manifest = args.value(QLatin1String("manifest")).toObject();
    const int revision = revisionOf(context.pack);
    const QJsonObject stored = JsonFile::read(planPath(state, context.packId, revision, manifest));
    if (stored.isEmpty() || text(stored, "packId") != context.packId
        || stored.value(QLatin1String("packRevision")).toInt() != revision
        || canonical(stored.value(QLatin1String("manifest")).toObject()) != canonical(manifest))
        return Outcome::fail(QStringLiteral("This is not a reviewed plan of the pack: review the proposal again"));
    addProposal(&context, stored.value(QLatin1String("changes")).toArray(), message);
    return save(state, context);
}

} // namespace

Outcome Workshop::actAs(CoreState &state, const QString &peer, const QString &action, const Args &args)
{
    static const QHash<QString, Handler> peerActions{
        {QStringLiteral("workshop_accept"), acceptInvite},
        {QStringLiteral("workshop_decline"), decline},
        {QStringLiteral("workshop_leave"), leave},
        {QStringLiteral("workshop_vote"), vote},
    };
    const auto handler = peerActions.constFind(action);
    if (handler == peerActions.constEnd() || !plainId(peer))
        return Outcome::fail(QStringLiteral("Unknown peer step"));
    QJsonObject sent = args;
    // A script cannot know the id a proposal will get: "latest" is the pack's newest open one.
    if (text(args, "proposalId") == QLatin1String("latest") && plainId(text(args, "packId"))) {
        const QJsonArray proposals = JsonFile::read(packPath(state, text(args, "packId"))).value(QLatin1String("proposals")).toArray();
        for (qsizetype i = proposals.size() - 1; i >= 0; --i) {
            if (text(proposals.at(i).toObject(), "status") == QLatin1String("open")) {
                sent.insert(QStringLiteral("proposalId"), text(proposals.at(i).toObject(), "id"));
                break;
            }
        }
    }
    // The same handlers and rules, with the peer as the acting account.
    actingPeer() = peer;
    const Outcome outcome = (*handler)(state, sent);
    actingPeer().clear();
    return outcome;
}

void addWorkshopHandlers(Dispatcher &dispatcher)
{
    const QString command = QStringLiteral("minecraft");
    dispatcher.addAction(command, QStringLiteral("workshop_list"), list);
    dispatcher.addAction(command, QStringLiteral("workshop_get"), get);
    dispatcher.addAction(command, QStringLiteral("workshop_create"), create);
    dispatcher.addAction(command, QStringLiteral("workshop_import"), importCopy);
    dispatcher.addAction(command, QStringLiteral("workshop_accept"), acceptInvite);
    dispatcher.addAction(command, QStringLiteral("workshop_decline"), decline);
    dispatcher.addAction(command, QStringLiteral("workshop_invite"), invite);
    dispatcher.addAction(command, QStringLiteral("workshop_remove"), removePerson);
    dispatcher.addAction(command, QStringLiteral("workshop_role"), role);
    dispatcher.addAction(command, QStringLiteral("workshop_leave"), leave);
    dispatcher.addAction(command, QStringLiteral("workshop_delete"), deletePack);
    dispatcher.addAction(command, QStringLiteral("workshop_file_info"), fileInfo);
    dispatcher.addAction(command, QStringLiteral("workshop_propose"), propose);
    dispatcher.addAction(command, QStringLiteral("workshop_vote"), vote);
    dispatcher.addAction(command, QStringLiteral("workshop_approve"), approve);
    dispatcher.addAction(command, QStringLiteral("workshop_reject"), reject);
    dispatcher.addAction(command, QStringLiteral("workshop_plan"), plan);
    dispatcher.addAction(command, QStringLiteral("workshop_propose_manifest"), proposeManifest);
    dispatcher.addAction(command, QStringLiteral("workshop_preparation"), preparation);
    dispatcher.addAction(command, QStringLiteral("workshop_preparation_set"), preparationSet);
    dispatcher.addAction(command, QStringLiteral("workshop_preparation_open"), preparationOpen);
}
