// The product's social web service, simulated: a directory of people in
// "core/social/directory.json" and, per web account, its relations in
// "core/social/<owner>.json" (ids only; the records are built from the
// directory at every answer). The owner sees each person through that
// person's privacy. Chats are read from "core/chat/<owner>/<peer>.json" (chathistory.h).

#include "chathistory.h"
#include "dispatcher.h"
#include "messages.h"
#include "socialdirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

constexpr qint64 DirectoryLimit = 1024 * 1024;
constexpr int SearchLimit = 20;
constexpr int RecentPage = 20;

const QStringList &privacyKeys()
{
    static const QStringList keys{QStringLiteral("showOnline"), QStringLiteral("showActivity"), QStringLiteral("showServer"),
                                  QStringLiteral("allowJoin")};
    return keys;
}

const QStringList &relationLists()
{
    static const QStringList lists{QStringLiteral("friends"), QStringLiteral("incoming"), QStringLiteral("outgoing"),
                                   QStringLiteral("blocked")};
    return lists;
}

// Ids become file names: only these characters, never a path.
bool safeId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return pattern.match(id).hasMatch() && id != QLatin1String(".") && id != QLatin1String("..");
}

QString fail(const QString &key)
{
    return CoreMessage::coded(QStringLiteral("message.social.") + key);
}

QString socialFolder(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/social/");
}

// The people of the directory by id; a file over the limit counts as empty.
QHash<QString, QJsonObject> directory(const CoreState &state)
{
    QHash<QString, QJsonObject> people;
    QFile file(socialFolder(state) + QStringLiteral("directory.json"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > DirectoryLimit)
        return people;
    const QJsonArray list = QJsonDocument::fromJson(file.read(DirectoryLimit)).object().value(QLatin1String("people")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject person = value.toObject();
        const QString id = person.value(QLatin1String("id")).toString();
        if (safeId(id) && !people.contains(id))
            people.insert(id, person);
    }
    return people;
}

struct Relations
{
    QString owner;
    QString path;
    QJsonObject record;

    QStringList list(const QString &name) const
    {
        QStringList ids;
        for (const QJsonValue &value : record.value(name).toArray()) {
            const QString id = value.toString();
            if (safeId(id) && !ids.contains(id))
                ids.append(id);
        }
        return ids;
    }
    void setList(const QString &name, const QStringList &ids) { record.insert(name, QJsonArray::fromStringList(ids)); }
    bool has(const QString &name, const QString &id) const { return list(name).contains(id); }
    void add(const QString &name, const QString &id)
    {
        QStringList ids = list(name);
        if (!ids.contains(id))
            ids.append(id);
        setList(name, ids);
    }
    void drop(const QString &name, const QString &id)
    {
        QStringList ids = list(name);
        ids.removeAll(id);
        setList(name, ids);
    }
    qint64 revision() const { return record.value(QLatin1String("revision")).toInteger(); }
    QJsonObject profile() const { return record.value(QLatin1String("profile")).toObject(); }
};

QJsonObject webAccount(const CoreState &state)
{
    return JsonFile::read(state.home() + QStringLiteral("/core/web-session.json")).value(QLatin1String("account")).toObject();
}

// The signed-in owner's relations, or an error text.
QString openRelations(const CoreState &state, Relations *out)
{
    const QString owner = webAccountId(state);
    if (owner.isEmpty())
        return fail(QStringLiteral("signedOut"));
    if (!safeId(owner))
        return QStringLiteral("The web account's id is not valid");
    out->owner = owner;
    out->path = socialFolder(state) + owner + QStringLiteral(".json");
    out->record = JsonFile::read(out->path);
    return {};
}

bool flag(const QJsonObject &object, const QString &key)
{
    return object.value(key).toBool(false);
}

// What the owner may see of a person: presence only of a friend, and only as
// far as the person's privacy allows. The invite stays in the core.
QJsonObject personRecord(const QJsonObject &person, bool friendOf)
{
    QJsonObject out{
        {QStringLiteral("id"), person.value(QLatin1String("id")).toString()},
        {QStringLiteral("name"), person.value(QLatin1String("name")).toString()},
        {QStringLiteral("username"), person.value(QLatin1String("username")).toString()},
        {QStringLiteral("avatarUrl"), person.value(QLatin1String("avatarUrl")).toString()},
    };
    if (!friendOf)
        return out;
    const QJsonObject privacy = person.value(QLatin1String("privacy")).toObject();
    const QJsonObject source = person.value(QLatin1String("presence")).toObject();
    if (!flag(privacy, QStringLiteral("showOnline")))
        return out;
    QJsonObject presence{{QStringLiteral("online"), flag(source, QStringLiteral("online"))}};
    if (flag(privacy, QStringLiteral("showActivity"))) {
        for (const char *key : {"activity", "instance"}) {
            if (source.contains(QLatin1String(key)))
                presence.insert(QLatin1String(key), source.value(QLatin1String(key)).toString());
        }
        if (flag(privacy, QStringLiteral("showServer"))) {
            for (const char *key : {"server", "world"}) {
                if (source.contains(QLatin1String(key)))
                    presence.insert(QLatin1String(key), source.value(QLatin1String(key)).toString());
            }
        }
    }
    presence.insert(QStringLiteral("canJoin"), false);
    out.insert(QStringLiteral("presence"), presence);
    return out;
}

QString hostedInvite(const QJsonObject &person)
{
    return person.value(QLatin1String("hosting")).toObject().value(QLatin1String("invite")).toString();
}

bool canJoin(const Relations &relations, const QJsonObject &person)
{
    return relations.has(QStringLiteral("friends"), person.value(QLatin1String("id")).toString())
        && !hostedInvite(person).isEmpty() && flag(person.value(QLatin1String("privacy")).toObject(), QStringLiteral("allowJoin"));
}

QJsonArray records(const Relations &relations, const QHash<QString, QJsonObject> &people, const QString &name)
{
    QJsonArray out;
    const bool friends = name == QLatin1String("friends");
    for (const QString &id : relations.list(name)) {
        const auto found = people.constFind(id);
        if (found == people.cend())
            continue;
        QJsonObject record = personRecord(*found, friends);
        if (friends && canJoin(relations, *found)) {
            QJsonObject presence = record.value(QLatin1String("presence")).toObject();
            presence.insert(QStringLiteral("canJoin"), true);
            record.insert(QStringLiteral("presence"), presence);
        }
        out.append(record);
    }
    return out;
}

QJsonObject snapshot(const CoreState &state, const Relations &relations)
{
    const QHash<QString, QJsonObject> people = directory(state);
    const QJsonObject account = webAccount(state);
    const QJsonObject stored = relations.profile();
    QJsonObject privacy;
    for (const QString &key : privacyKeys())
        privacy.insert(key, flag(stored.value(QLatin1String("privacy")).toObject(), key));
    QJsonObject out{
        {QStringLiteral("profile"),
         QJsonObject{
             {QStringLiteral("id"), relations.owner},
             {QStringLiteral("name"), account.value(QLatin1String("name")).toString()},
             {QStringLiteral("username"), stored.value(QLatin1String("username")).toString()},
             {QStringLiteral("avatarUrl"), account.value(QLatin1String("avatar")).toString()},
             {QStringLiteral("privacy"), privacy},
         }},
        {QStringLiteral("revision"), relations.revision()},
    };
    for (const QString &name : relationLists())
        out.insert(name, records(relations, people, name));
    return out;
}

void pushNotice(CoreState &state, const Relations &relations)
{
    if (!state.push)
        return;
    const QHash<QString, QJsonObject> people = directory(state);
    state.push(QStringLiteral("social-notice"),
               QJsonObject{
                   {QStringLiteral("owner"), relations.owner},
                   {QStringLiteral("revision"), relations.revision()},
                   {QStringLiteral("incoming"), records(relations, people, QStringLiteral("incoming")).size()},
               });
}

// Writes a change under a new revision and tells the front end.
Outcome commit(CoreState &state, Relations &relations)
{
    relations.record.insert(QStringLiteral("revision"), relations.revision() + 1);
    QString error;
    if (!JsonFile::write(relations.path, relations.record, &error))
        return Outcome::fail(error);
    pushNotice(state, relations);
    return Outcome::ok(snapshot(state, relations));
}

QSet<QString> &noticedOwners()
{
    static QSet<QString> owners;
    return owners;
}

Outcome status(CoreState &state, const Args &)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    // The first status of an owner in a run brings the pending requests to the badge.
    if (!noticedOwners().contains(relations.owner)) {
        noticedOwners().insert(relations.owner);
        pushNotice(state, relations);
    }
    return Outcome::ok(snapshot(state, relations));
}

Outcome relation(CoreState &state, const Args &args, const QString &action)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    const QString id = args.value(QLatin1String("id")).toString();
    const QHash<QString, QJsonObject> people = directory(state);
    if (!safeId(id) || !people.contains(id) || id == relations.owner)
        return Outcome::fail(fail(QStringLiteral("unknownPerson")));
    const auto has = [&](const char *name) { return relations.has(QLatin1String(name), id); };
    const QString friends = QStringLiteral("friends"), incoming = QStringLiteral("incoming"),
                  outgoing = QStringLiteral("outgoing"), blocked = QStringLiteral("blocked");
    if (action == QLatin1String("accept") && has("incoming")) {
        relations.drop(incoming, id);
        relations.add(friends, id);
    } else if (action == QLatin1String("decline") && has("incoming")) {
        relations.drop(incoming, id);
    } else if (action == QLatin1String("cancel") && has("outgoing")) {
        relations.drop(outgoing, id);
    } else if (action == QLatin1String("request") && !has("friends") && !has("blocked") && !has("incoming") && !has("outgoing")) {
        relations.add(outgoing, id);
    } else if (action == QLatin1String("remove") && has("friends")) {
        relations.drop(friends, id);
    } else if (action == QLatin1String("block") && !has("blocked")) {
        for (const QString &name : {friends, incoming, outgoing})
            relations.drop(name, id);
        relations.add(blocked, id);
    } else if (action == QLatin1String("unblock") && has("blocked")) {
        relations.drop(blocked, id);
    } else {
        return Outcome::fail(fail(QStringLiteral("refused")));
    }
    return commit(state, relations);
}

Outcome profile(CoreState &state, const Args &args)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.]{3,24}$"));
    const QString username = args.value(QLatin1String("username")).toString().trimmed();
    if (!pattern.match(username).hasMatch())
        return Outcome::fail(fail(QStringLiteral("invalidUsername")));
    const QHash<QString, QJsonObject> people = directory(state);
    for (auto it = people.cbegin(); it != people.cend(); ++it) {
        if (it.key() != relations.owner
            && it->value(QLatin1String("username")).toString().compare(username, Qt::CaseInsensitive) == 0)
            return Outcome::fail(fail(QStringLiteral("usernameTaken")));
    }
    QJsonObject stored = relations.profile();
    stored.insert(QStringLiteral("username"), username);
    relations.record.insert(QStringLiteral("profile"), stored);
    return commit(state, relations);
}

Outcome privacy(CoreState &state, const Args &request)
{
    const QJsonObject args = request.toObject();
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    if (args.size() != 1 || !privacyKeys().contains(args.begin().key()) || !args.begin().value().isBool())
        return Outcome::fail(fail(QStringLiteral("invalidPrivacy")));
    QJsonObject stored = relations.profile();
    QJsonObject settings = stored.value(QLatin1String("privacy")).toObject();
    settings.insert(args.begin().key(), args.begin().value());
    stored.insert(QStringLiteral("privacy"), settings);
    relations.record.insert(QStringLiteral("profile"), stored);
    return commit(state, relations);
}

Outcome search(CoreState &state, const Args &args)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    QString query = args.value(QLatin1String("query")).toString().trimmed();
    if (query.startsWith(u'@'))
        query.remove(0, 1);
    if (query.size() < 3)
        return Outcome::fail(fail(QStringLiteral("shortQuery")));
    const QHash<QString, QJsonObject> people = directory(state);
    QStringList ids = people.keys();
    std::sort(ids.begin(), ids.end());
    QJsonArray users;
    for (const QString &id : std::as_const(ids)) {
        if (id == relations.owner || relations.has(QStringLiteral("blocked"), id))
            continue;
        const QJsonObject &person = people[id];
        const bool hit = person.value(QLatin1String("username")).toString().startsWith(query, Qt::CaseInsensitive)
            || person.value(QLatin1String("name")).toString().contains(query, Qt::CaseInsensitive);
        if (!hit)
            continue;
        QJsonObject record = personRecord(person, false);
        record.insert(QStringLiteral("friend"), relations.has(QStringLiteral("friends"), id));
        record.insert(QStringLiteral("incoming"), relations.has(QStringLiteral("incoming"), id));
        record.insert(QStringLiteral("outgoing"), relations.has(QStringLiteral("outgoing"), id));
        users.append(record);
        if (users.size() >= SearchLimit)
            break;
    }
    return Outcome::ok(QJsonObject{{QStringLiteral("users"), users}});
}

Outcome join(CoreState &state, const Args &args)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    const QString id = args.value(QLatin1String("id")).toString();
    const QHash<QString, QJsonObject> people = directory(state);
    const auto found = people.constFind(id);
    if (!safeId(id) || found == people.cend() || !canJoin(relations, *found))
        return Outcome::fail(fail(QStringLiteral("cannotJoin")));
    return Outcome::ok(QJsonObject{{QStringLiteral("invite"), hostedInvite(*found)}});
}

// The chats of the owner.

QString chatFolder(const CoreState &state, const QString &owner)
{
    return state.home() + QStringLiteral("/core/chat/") + owner + u'/';
}

struct Conversation
{
    QString peer;
    ChatHistory::Summary summary;
};

QList<Conversation> conversations(const CoreState &state, const QString &owner)
{
    QList<Conversation> out;
    const QDir folder(chatFolder(state, owner));
    for (const QFileInfo &info : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString peer = info.completeBaseName();
        if (!safeId(peer) || peer == QLatin1String("preferences") || peer == QLatin1String("identity"))
            continue;
        out.append({peer, ChatHistory::summary(info.filePath())});
    }
    std::sort(out.begin(), out.end(), [](const Conversation &a, const Conversation &b) {
        return a.summary.order != b.summary.order ? a.summary.order > b.summary.order : a.peer < b.peer;
    });
    return out;
}

Outcome chatCounts(CoreState &state, const Args &)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    int unread = 0;
    for (const Conversation &conversation : conversations(state, relations.owner))
        unread += conversation.summary.unread;
    return Outcome::ok(QJsonObject{{QStringLiteral("owner"), relations.owner}, {QStringLiteral("unread"), unread}});
}

Outcome chatPreferences(CoreState &state, const Args &args)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    const QString path = chatFolder(state, relations.owner) + QStringLiteral("preferences.json");
    if (args.contains(QLatin1String("direct"))) {
        if (args.size() != 1 || !args.value(QLatin1String("direct")).isBool())
            return Outcome::fail(QStringLiteral("The direct chat preference is a yes or no"));
        const bool direct = args.value(QLatin1String("direct")).toBool();
        QString error;
        // The chat folder is the user's alone, whichever file makes it first.
        ChatHistory::privateFolder(state.home() + QStringLiteral("/core/chat"));
        ChatHistory::privateFolder(chatFolder(state, relations.owner));
        if (!JsonFile::write(path, QJsonObject{{QStringLiteral("direct"), direct}}, &error))
            return Outcome::fail(error);
        if (state.push)
            state.push(QStringLiteral("chat-preferences"),
                       QJsonObject{{QStringLiteral("owner"), relations.owner}, {QStringLiteral("direct"), direct}});
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("owner"), relations.owner},
        {QStringLiteral("direct"), JsonFile::read(path).value(QLatin1String("direct")).toBool(false)},
    });
}

Outcome chatRecent(CoreState &state, const Args &args)
{
    Relations relations;
    if (const QString error = openRelations(state, &relations); !error.isEmpty())
        return Outcome::fail(error);
    const QString query = args.value(QLatin1String("query")).toString();
    const bool paging = args.contains(QLatin1String("before"));
    const qint64 before = args.value(QLatin1String("before")).toInteger();
    const QHash<QString, QJsonObject> people = directory(state);
    QJsonArray page;
    bool more = false;
    for (const Conversation &conversation : conversations(state, relations.owner)) {
        if (paging && conversation.summary.order >= before)
            continue;
        const QJsonObject person = people.value(conversation.peer);
        const QString name = person.value(QLatin1String("name")).toString();
        const QString username = person.value(QLatin1String("username")).toString();
        if (!query.isEmpty() && !name.contains(query, Qt::CaseInsensitive) && !username.contains(query, Qt::CaseInsensitive))
            continue;
        if (page.size() >= RecentPage) {
            more = true;
            break;
        }
        const QJsonObject &newest = conversation.summary.newest;
        QJsonObject row = personRecord(person.isEmpty() ? QJsonObject{{QStringLiteral("id"), conversation.peer}} : person, false);
        row.insert(QStringLiteral("preview"), newest.value(QLatin1String("body")).toString());
        row.insert(QStringLiteral("at"), newest.value(QLatin1String("at")).toInteger());
        row.insert(QStringLiteral("unread"), conversation.summary.unread);
        row.insert(QStringLiteral("seq"), conversation.summary.order);
        if (newest.contains(QLatin1String("error")))
            row.insert(QStringLiteral("error"), newest.value(QLatin1String("error")).toString());
        page.append(row);
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("owner"), relations.owner},
        {QStringLiteral("conversations"), page},
        {QStringLiteral("more"), more},
    });
}

// Changes one person of the directory file, keeping everything else in it.
void changePerson(const CoreState &state, const QString &id, const std::function<void(QJsonObject &)> &change)
{
    const QString path = socialFolder(state) + QStringLiteral("directory.json");
    if (QFileInfo(path).size() > DirectoryLimit)
        return;
    QJsonObject root = JsonFile::read(path);
    QJsonArray people = root.value(QLatin1String("people")).toArray();
    for (qsizetype i = 0; i < people.size(); ++i) {
        QJsonObject person = people.at(i).toObject();
        if (person.value(QLatin1String("id")).toString() != id)
            continue;
        change(person);
        people.replace(i, person);
        root.insert(QStringLiteral("people"), people);
        QString error;
        JsonFile::write(path, root, &error);
        return;
    }
}

} // namespace

bool SocialDirectory::safeId(const QString &id)
{
    return ::safeId(id);
}

QHash<QString, QJsonObject> SocialDirectory::people(const CoreState &state)
{
    return directory(state);
}

QStringList SocialDirectory::friendsOf(const CoreState &state, const QString &owner)
{
    if (!::safeId(owner))
        return {};
    Relations relations;
    relations.record = JsonFile::read(socialFolder(state) + owner + QStringLiteral(".json"));
    return relations.list(QStringLiteral("friends"));
}

QString SocialDirectory::chatFolder(const CoreState &state, const QString &owner)
{
    return ::chatFolder(state, owner);
}

QString SocialDirectory::accountName(const CoreState &state)
{
    return webAccount(state).value(QLatin1String("name")).toString();
}

void SocialDirectory::changePerson(const CoreState &state, const QString &id, const std::function<void(QJsonObject &)> &change)
{
    ::changePerson(state, id, change);
}

void applySocialStep(CoreState &state, const QJsonObject &step)
{
    Relations relations;
    if (!openRelations(state, &relations).isEmpty())
        return;
    const QString peer = step.value(QLatin1String("peer")).toString();
    if (!safeId(peer) || peer == relations.owner || !directory(state).contains(peer))
        return;
    const auto has = [&](const char *name) { return relations.has(QLatin1String(name), peer); };
    bool changed = true;
    if (step.value(QLatin1String("request")).toBool()) {
        changed = !has("friends") && !has("blocked") && !has("incoming") && !has("outgoing");
        if (changed)
            relations.add(QStringLiteral("incoming"), peer);
    } else if (step.value(QLatin1String("accept")).toBool()) {
        changed = has("outgoing");
        if (changed) {
            relations.drop(QStringLiteral("outgoing"), peer);
            relations.add(QStringLiteral("friends"), peer);
        }
    } else if (step.value(QLatin1String("decline")).toBool()) {
        changed = has("outgoing");
        relations.drop(QStringLiteral("outgoing"), peer);
    } else if (step.value(QLatin1String("remove")).toBool()) {
        changed = has("friends");
        relations.drop(QStringLiteral("friends"), peer);
    } else if (step.value(QLatin1String("presence")).isObject()) {
        const QJsonObject presence = step.value(QLatin1String("presence")).toObject();
        changePerson(state, peer, [&presence](QJsonObject &person) { person.insert(QStringLiteral("presence"), presence); });
    } else if (step.value(QLatin1String("host")).isObject()) {
        const QString invite = step.value(QLatin1String("host")).toObject().value(QLatin1String("invite")).toString();
        changePerson(state, peer, [&invite](QJsonObject &person) {
            person.insert(QStringLiteral("hosting"), QJsonObject{{QStringLiteral("invite"), invite}});
        });
    } else if (step.value(QLatin1String("stopHosting")).toBool()) {
        changePerson(state, peer, [](QJsonObject &person) { person.remove(QStringLiteral("hosting")); });
    } else if (applyChatStep(state, relations.owner, peer, step)) {
        changed = false;
    } else {
        changed = false;
    }
    if (changed)
        commit(state, relations);
}

void addSocialHandlers(Dispatcher &dispatcher)
{
    const QString social = QStringLiteral("social");
    dispatcher.addAction(social, QStringLiteral("status"), status);
    for (const char *name : {"accept", "decline", "cancel", "request", "remove", "block", "unblock"}) {
        const QString action = QString::fromLatin1(name);
        dispatcher.addAction(social, action,
                             [action](CoreState &state, const Args &args) { return relation(state, args, action); });
    }
    dispatcher.addAction(social, QStringLiteral("profile"), profile);
    dispatcher.addAction(social, QStringLiteral("privacy"), privacy);
    dispatcher.addAction(social, QStringLiteral("search"), search);
    dispatcher.addAction(social, QStringLiteral("join"), join);
    const QString chat = QStringLiteral("chat");
    dispatcher.addAction(chat, QStringLiteral("counts"), chatCounts);
    dispatcher.addAction(chat, QStringLiteral("preferences"), chatPreferences);
    dispatcher.addAction(chat, QStringLiteral("recent"), chatRecent);
}
