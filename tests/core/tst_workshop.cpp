#include "corerun.h"
#include "testtime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace CoreRuns;
using namespace Qt::StringLiterals;

// Shared packs through the real bridge: rights decided by the core, the
// manifest of an instance, a local copy, background preparation and a
// scripted peer.
class WorkshopTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString home(const QString &relative) const { return m_home.filePath(relative); }

    void signIn(const QString &id)
    {
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, id}, {u"name"_s, id}}}});
    }

    QString blob(const QByteArray &bytes)
    {
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        writeFile(home(u"core/catalog/blobs/"_s + sha1), bytes);
        return sha1;
    }

    // One catalogued mod in the instance "base" and one file nobody knows.
    void fixture()
    {
        const QByteArray bytes = "sodium bytes";
        const QJsonObject version{
            {u"id"_s, u"s1"_s},
            {u"version_number"_s, u"0.6.0"_s},
            {u"game_versions"_s, QJsonArray{u"1.21.1"_s}},
            {u"loaders"_s, QJsonArray{u"fabric"_s}},
            {u"files"_s,
             QJsonArray{QJsonObject{{u"filename"_s, u"sodium.jar"_s}, {u"sha1"_s, blob(bytes)}, {u"size"_s, bytes.size()}}}}};
        writeFile(home(u"core/catalog/modrinth.json"_s),
                  QJsonObject{{u"categories"_s, QJsonArray()},
                              {u"projects"_s,
                               QJsonArray{QJsonObject{{u"project_id"_s, u"sodium"_s},
                                                      {u"title"_s, u"Sodium"_s},
                                                      {u"project_type"_s, u"mod"_s},
                                                      {u"icon_url"_s, u"https://cdn.vyn.test/sodium.png"_s},
                                                      {u"versions"_s, QJsonArray{version}}}}}});
        writeFile(home(u"instances/base/instance.json"_s),
                  QJsonObject{{u"name"_s, u"Base"_s}, {u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}});
        writeFile(home(u"instances/base/game/mods/sodium.jar"_s), bytes);
        writeFile(home(u"instances/base/game/mods/unknown.jar"_s), "who knows");
        writeFile(
            home(u"core/social/directory.json"_s),
            QJsonObject{
                {u"people"_s,
                 QJsonArray{QJsonObject{{u"id"_s, u"owner"_s}, {u"name"_s, u"Olga"_s}, {u"username"_s, u"olga"_s}},
                            QJsonObject{{u"id"_s, u"ana"_s}, {u"name"_s, u"Ana"_s}, {u"avatarUrl"_s, u"http://plain/ana.png"_s}}}}});
        writeFile(home(u"core/social/owner.json"_s), QJsonObject{{u"friends"_s, QJsonArray{u"ana"_s, u"bo"_s}}});
    }

    static QJsonObject value(const BridgeRecorder::Reply &reply)
    {
        if (!reply.error.isEmpty())
            qWarning("%s", qPrintable(reply.error));
        return QJsonObject::fromVariantMap(reply.value.toMap());
    }

    static QJsonObject args(std::initializer_list<std::pair<QString, QJsonValue>> list)
    {
        QJsonObject object;
        for (const auto &[key, entry] : list)
            object.insert(key, entry);
        return object;
    }

    QString created(CoreRun &run)
    {
        const QJsonObject pack = value(run.mc(u"workshop_create"_s, args({{u"id"_s, u"base"_s}, {u"packId"_s, u"stale"_s}})));
        return pack.value("id"_L1).toString();
    }

    static QString roleOf(const QJsonObject &pack, const QString &id)
    {
        for (const QJsonValue &member : pack.value("members"_L1).toArray()) {
            if (member.toObject().value("id"_L1).toString() == id)
                return member.toObject().value("role"_L1).toString();
        }
        return {};
    }

    static QJsonObject modVersion(const QString &id, const QString &sha1, const QJsonArray &dependencies = {},
                                  const QString &game = u"1.21.1"_s)
    {
        return QJsonObject{{u"id"_s, id},
                           {u"version_number"_s, id},
                           {u"game_versions"_s, QJsonArray{game}},
                           {u"loaders"_s, QJsonArray{u"fabric"_s}},
                           {u"dependencies"_s, dependencies},
                           {u"files"_s, QJsonArray{QJsonObject{{u"filename"_s, id + u".jar"_s}, {u"sha1"_s, sha1}}}}};
    }

    static QJsonObject project(const QString &id, const QString &title, const QJsonArray &versions)
    {
        return QJsonObject{{u"project_id"_s, id}, {u"title"_s, title}, {u"project_type"_s, u"mod"_s}, {u"versions"_s, versions}};
    }

    static QJsonArray needs(const QString &id)
    {
        return QJsonArray{QJsonObject{{u"project_id"_s, id}, {u"dependency_type"_s, u"required"_s}}};
    }

    // More of the catalogue: a second Sodium, Lithium needing the Fabric API
    // (whose first version is for another game), and a mod needing one nobody has.
    void proposalCatalogue()
    {
        const QByteArray sodium = "sodium bytes";
        const QJsonArray projects{
            project(u"sodium"_s, u"Sodium"_s, {modVersion(u"s1"_s, blob(sodium)), modVersion(u"s2"_s, blob("sodium two"))}),
            project(u"lithium"_s, u"Lithium"_s,
                    {modVersion(u"l1"_s, blob("lithium bytes"), needs(u"fabric-api"_s)),
                     modVersion(u"l0"_s, blob("lithium old"), {}, u"1.20.1"_s)}),
            project(u"fabric-api"_s, u"Fabric API"_s,
                    {modVersion(u"f2"_s, blob("fabric new"), {}, u"1.21.4"_s), modVersion(u"f1"_s, blob("fabric bytes"))}),
            project(u"broken"_s, u"Broken"_s, {modVersion(u"b1"_s, blob("broken bytes"), needs(u"ghost"_s))}),
        };
        writeFile(home(u"core/catalog/modrinth.json"_s), QJsonObject{{u"categories"_s, QJsonArray()}, {u"projects"_s, projects}});
    }

    // The owner's pack of "base" with Ana as an editor and Bo as a viewer.
    QString sharedPack(CoreRun &run)
    {
        const QString packId = created(run);
        const QString path = home(u"core/workshop/packs/"_s + packId + u".json"_s);
        QJsonObject pack = readObject(path);
        QJsonArray members = pack.value("members"_L1).toArray();
        members.append(QJsonObject{{u"id"_s, u"ana"_s}, {u"role"_s, u"editor"_s}});
        members.append(QJsonObject{{u"id"_s, u"bo"_s}, {u"role"_s, u"viewer"_s}});
        pack.insert(u"members"_s, members);
        pack.insert(u"threshold"_s, 2);
        writeFile(path, pack);
        return packId;
    }

    // A local copy of the pack's game: Sodium and Lithium.
    void localCopy()
    {
        writeFile(home(u"instances/copy/instance.json"_s),
                  QJsonObject{{u"name"_s, u"Copy"_s}, {u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}});
        writeFile(home(u"instances/copy/game/mods/sodium.jar"_s), "sodium bytes");
        writeFile(home(u"instances/copy/game/mods/lithium.jar"_s), "lithium bytes");
    }

    static QJsonObject lastProposal(const QJsonObject &pack) { return pack.value("proposals"_L1).toArray().last().toObject(); }

    static QStringList projectsOf(const QJsonObject &manifest)
    {
        QStringList ids;
        for (const QJsonValue &file : manifest.value("files"_L1).toArray())
            ids.append(file.toObject().value("projectId"_L1).toString() + u'@' + file.toObject().value("versionId"_L1).toString());
        return ids;
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        fixture();
    }

    void createAndRights()
    {
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        QVERIFY(!run.mc(u"workshop_list"_s).error.isEmpty());
        signIn(u"owner"_s);
        const QJsonObject pack = value(run.mc(u"workshop_create"_s, args({{u"id"_s, u"base"_s}, {u"packId"_s, u"stale"_s}})));
        const QString packId = pack.value("id"_L1).toString();
        QVERIFY(packId != u"stale"_s);
        QCOMPARE(pack.value("role"_L1).toString(), u"owner"_s);
        const QJsonObject manifest = pack.value("manifest"_L1).toObject();
        QCOMPARE(manifest.value("files"_L1).toArray().size(), 1);
        QCOMPARE(manifest.value("files"_L1).toArray().at(0).toObject().value("versionId"_L1).toString(), u"s1"_s);
        QCOMPARE(manifest.value("missing"_L1).toArray().at(0).toObject().value("title"_L1).toString(), u"unknown.jar"_s);
        const QJsonObject first = pack.value("history"_L1).toArray().at(0).toObject();
        QCOMPARE(first.value("action"_L1).toString(), u"create"_s);
        QVERIFY(QDateTime::fromString(first.value("at"_L1).toString(), Qt::ISODateWithMs).isValid());
        QCOMPARE(first.value("actorProfile"_L1).toObject().value("name"_L1).toString(), u"Olga"_s);

        const auto act = [&](const QString &action, const QJsonObject &extra = {}) {
            QJsonObject all = extra;
            all.insert(u"packId"_s, packId);
            return run.mc(u"workshop_"_s + action, all);
        };
        // Only friends, once, with a real role.
        QVERIFY(!act(u"invite"_s, args({{u"id"_s, u"stranger"_s}, {u"role"_s, u"editor"_s}})).error.isEmpty());
        QVERIFY(!act(u"invite"_s, args({{u"id"_s, u"ana"_s}, {u"role"_s, u"owner"_s}})).error.isEmpty());
        const QJsonObject invited = value(act(u"invite"_s, args({{u"id"_s, u"ana"_s}, {u"role"_s, u"editor"_s}})));
        QCOMPARE(invited.value("invites"_L1).toArray().at(0).toObject().value("name"_L1).toString(), u"Ana"_s);
        QVERIFY(!invited.value("invites"_L1).toArray().at(0).toObject().contains("avatarUrl"_L1));
        QVERIFY(!act(u"invite"_s, args({{u"id"_s, u"ana"_s}, {u"role"_s, u"viewer"_s}})).error.isEmpty());
        // The owner neither leaves nor removes themselves, and deleting needs the confirmation.
        QVERIFY(!act(u"leave"_s).error.isEmpty());
        QVERIFY(!act(u"remove"_s, args({{u"id"_s, u"owner"_s}})).error.isEmpty());
        QVERIFY(!act(u"role"_s, args({{u"id"_s, u"owner"_s}, {u"role"_s, u"viewer"_s}})).error.isEmpty());
        QVERIFY(!act(u"delete"_s).error.isEmpty());

        signIn(u"ana"_s);
        const QJsonArray rows = value(run.mc(u"workshop_list"_s)).value("packs"_L1).toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).toObject().value("role"_L1).toString(), u"invited"_s);
        QVERIFY(!act(u"get"_s).error.isEmpty());
        const QJsonObject joined = value(act(u"accept"_s));
        QCOMPARE(joined.value("role"_L1).toString(), u"editor"_s);
        QCOMPARE(roleOf(joined, u"ana"_s), u"editor"_s);
        QVERIFY(!act(u"accept"_s).error.isEmpty());
        // An editor cannot do the owner's part, whatever the request says.
        QVERIFY(!act(u"invite"_s, args({{u"id"_s, u"bo"_s}, {u"role"_s, u"editor"_s}})).error.isEmpty());
        QVERIFY(!act(u"role"_s, args({{u"id"_s, u"ana"_s}, {u"role"_s, u"owner"_s}})).error.isEmpty());
        QVERIFY(!act(u"remove"_s, args({{u"id"_s, u"owner"_s}})).error.isEmpty());
        QVERIFY(!act(u"delete"_s, args({{u"confirmed"_s, true}})).error.isEmpty());

        signIn(u"owner"_s);
        const QJsonObject changed = value(act(u"role"_s, args({{u"id"_s, u"ana"_s}, {u"role"_s, u"viewer"_s}})));
        QCOMPARE(roleOf(changed, u"ana"_s), u"viewer"_s);
        QCOMPARE(changed.value("history"_L1).toArray().last().toObject().value("action"_L1).toString(), u"role"_s);
        QVERIFY(value(act(u"delete"_s, args({{u"confirmed"_s, true}}))).value("manifest"_L1).isUndefined());
        QVERIFY(!QFileInfo::exists(home(u"core/workshop/packs/"_s + packId + u".json"_s)));
        QVERIFY(!act(u"get"_s).error.isEmpty());
        QVERIFY(!run.mc(u"workshop_get"_s, args({{u"packId"_s, u"../../web-session"_s}})).error.isEmpty());
    }

    void importAndFileInfo()
    {
        signIn(u"owner"_s);
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QString packId = created(run);
        const QJsonObject info = value(
            run.mc(u"workshop_file_info"_s, args({{u"projectId"_s, u"sodium"_s}, {u"versionId"_s, u"s1"_s}})));
        QCOMPARE(info.value("icon"_L1).toString(), u"https://cdn.vyn.test/sodium.png"_s);
        QCOMPARE(info.value("version"_L1).toString(), u"0.6.0"_s);
        QVERIFY(run.mc(u"workshop_file_info"_s, args({{u"projectId"_s, u"nope"_s}, {u"versionId"_s, u"x"_s}})).value.isNull());

        QVERIFY(!run.mc(u"workshop_import"_s, args({{u"packId"_s, packId}, {u"packRevision"_s, 0}, {u"acceptMissing"_s, true}}))
                     .error.isEmpty());
        QVERIFY(!run.mc(u"workshop_import"_s, args({{u"packId"_s, packId}, {u"packRevision"_s, 1}})).error.isEmpty());
        const QJsonObject copy = value(
            run.mc(u"workshop_import"_s, args({{u"packId"_s, packId}, {u"packRevision"_s, 1}, {u"acceptMissing"_s, true}})));
        const QString id = copy.value("id"_L1).toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(readFile(home(u"instances/"_s + id + u"/game/mods/sodium.jar"_s)), QByteArray("sodium bytes"));
        QVERIFY(!QFileInfo::exists(home(u"instances/"_s + id + u"/game/mods/unknown.jar"_s)));
    }

    void preparationToReadyAndOpen()
    {
        signIn(u"owner"_s);
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QString packId = created(run);
        const QJsonObject off = value(run.mc(u"workshop_preparation"_s, args({{u"packId"_s, packId}})));
        QCOMPARE(off.value("enabled"_L1).toBool(), false);
        QCOMPARE(off.value("readyRevision"_L1).toInt(), 0);
        value(run.mc(u"workshop_preparation_set"_s, args({{u"packId"_s, packId}, {u"enabled"_s, true}})));
        QJsonObject ready;
        QTRY_VERIFY_WITH_TIMEOUT(
            (ready = value(run.mc(u"workshop_preparation"_s, args({{u"packId"_s, packId}})))).value("readyRevision"_L1).toInt() == 1,
            TestTime::scaled(10000));
        QCOMPARE(ready.value("preparing"_L1).toBool(), false);
        const QStringList before = QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const QJsonObject opened = value(
            run.mc(u"workshop_preparation_open"_s, args({{u"packId"_s, packId}, {u"enabled"_s, false}})));
        const QString id = opened.value("id"_L1).toString();
        QVERIFY(!before.contains(id));
        QCOMPARE(readFile(home(u"instances/"_s + id + u"/game/mods/sodium.jar"_s)), QByteArray("sodium bytes"));
        QCOMPARE(readObject(home(u"instances/"_s + id + u"/instance.json"_s)).value("id"_L1).toString(), id);
    }

    // The workshop's four metadata slots are freed only by answers: when the
    // core ends with four lookups in flight, each gets exactly one failure, a
    // lookup after the end fails at once, and a core started again answers.
    void fileInfoAcrossCoreRestart()
    {
        writeFile(
            home(u"scenario.json"_s),
            QJsonObject{
                {u"commands"_s,
                 QJsonArray{
                     QJsonObject{{u"command"_s, u"minecraft"_s}, {u"action"_s, u"workshop_file_info"_s}, {u"delayMs"_s, 60000}},
                     QJsonObject{{u"command"_s, u"minecraft"_s}, {u"action"_s, u"workshop_list"_s}, {u"exitCode"_s, 3}}}}});
        const QJsonObject lookup = args({{u"projectId"_s, u"sodium"_s}, {u"versionId"_s, u"s1"_s}});
        {
            CoreRun run = startCore(
                m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
            QList<int> ids;
            for (int i = 0; i < 4; ++i)
                ids.append(run.sendMc(u"workshop_file_info"_s, lookup));
            QCOMPARE(run.bridge->pendingRequests(), 4);
            run.mc(u"workshop_list"_s);
            QTRY_COMPARE_WITH_TIMEOUT(run.bridge->pendingRequests(), 0, TestTime::scaled(5000));
            for (const int id : ids) {
                const auto answers = std::count_if(run.recorder->replies.cbegin(), run.recorder->replies.cend(),
                                                   [id](const BridgeRecorder::Reply &reply) { return reply.id == id; });
                QCOMPARE(answers, 1);
                QVERIFY(!run.recorder->reply(id).error.isEmpty());
            }
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!run.mc(u"workshop_file_info"_s, lookup).error.isEmpty());
            QVERIFY(clock.elapsed() < TestTime::scaled(1000));
        }
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QJsonObject info = value(run.mc(u"workshop_file_info"_s, lookup));
        QCOMPARE(info.value("version"_L1).toString(), u"0.6.0"_s);
    }

    // A local copy's content becomes the proposal; rights, the open state and
    // the threshold are the core's to check, and votes never apply anything.
    void proposeVoteApprove()
    {
        proposalCatalogue();
        localCopy();
        signIn(u"owner"_s);
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QString packId = sharedPack(run);
        const auto act = [&](const QString &who, const QString &action, QJsonObject extra) {
            signIn(who);
            extra.insert(u"packId"_s, packId);
            return run.mc(u"workshop_"_s + action, extra);
        };
        const auto proposeFrom = [&](const QString &who, const QString &id, int revision, const QString &message = {}) {
            return act(who, u"propose"_s, args({{u"id"_s, id}, {u"packRevision"_s, revision}, {u"message"_s, message}}));
        };
        QVERIFY(proposeFrom(u"owner"_s, u"base"_s, 1).error.contains(u"unknown.jar"_s));
        QVERIFY(!proposeFrom(u"bo"_s, u"copy"_s, 1).error.isEmpty());
        QVERIFY(!proposeFrom(u"ana"_s, u"copy"_s, 0).error.isEmpty());
        QVERIFY(!proposeFrom(u"ana"_s, u"copy"_s, 1, QString(241, u'x')).error.isEmpty());
        QFile::remove(home(u"instances/base/game/mods/unknown.jar"_s));
        QVERIFY(!proposeFrom(u"owner"_s, u"base"_s, 1).error.isEmpty());

        const QJsonObject proposed = value(proposeFrom(u"ana"_s, u"copy"_s, 1, QString(240, u'x')));
        const QJsonObject proposal = lastProposal(proposed);
        const QString proposalId = proposal.value("id"_L1).toString();
        QCOMPARE(proposal.value("status"_L1).toString(), u"open"_s);
        QCOMPARE(proposal.value("author"_L1).toObject().value("name"_L1).toString(), u"Ana"_s);
        const QJsonArray changes = proposal.value("changes"_L1).toArray();
        QCOMPARE(changes.size(), 1);
        QVERIFY(!changes.at(0).toObject().contains("before"_L1));
        QCOMPARE(changes.at(0).toObject().value("after"_L1).toObject().value("versionId"_L1).toString(), u"l1"_s);

        const auto voteAs = [&](const QString &who, int choice) {
            return act(who, u"vote"_s, args({{u"proposalId"_s, proposalId}, {u"vote"_s, choice}}));
        };
        QVERIFY(!voteAs(u"bo"_s, 1).error.isEmpty());
        QVERIFY(!voteAs(u"ana"_s, 2).error.isEmpty());
        QCOMPARE(lastProposal(value(voteAs(u"ana"_s, -1))).value("no"_L1).toArray().size(), 1);
        const QJsonObject withdrawn = lastProposal(value(voteAs(u"ana"_s, 0)));
        QCOMPARE(withdrawn.value("no"_L1).toArray().size(), 0);
        QVERIFY(!withdrawn.value("votes"_L1).toObject().contains("ana"_L1));
        value(voteAs(u"ana"_s, 1));
        QVERIFY(!act(u"ana"_s, u"approve"_s, args({{u"proposalId"_s, proposalId}})).error.isEmpty());
        QVERIFY(act(u"owner"_s, u"approve"_s, args({{u"proposalId"_s, proposalId}})).error.contains(u"2"_s));
        const QJsonObject voted = value(voteAs(u"owner"_s, 1));
        QCOMPARE(lastProposal(voted).value("status"_L1).toString(), u"open"_s);
        QCOMPARE(voted.value("packRevision"_L1).toInt(), 1);

        const QJsonObject approved = value(act(u"owner"_s, u"approve"_s, args({{u"proposalId"_s, proposalId}})));
        QCOMPARE(approved.value("packRevision"_L1).toInt(), 2);
        QCOMPARE(lastProposal(approved).value("status"_L1).toString(), u"accepted"_s);
        QCOMPARE(projectsOf(approved.value("manifest"_L1).toObject()), QStringList({u"sodium@s1"_s, u"lithium@l1"_s}));
        const QJsonArray revisions = readObject(home(u"core/workshop/packs/"_s + packId + u".json"_s)).value("revisions"_L1).toArray();
        QCOMPARE(projectsOf(revisions.at(0).toObject().value("manifest"_L1).toObject()), QStringList({u"sodium@s1"_s}));
        QVERIFY(!act(u"owner"_s, u"approve"_s, args({{u"proposalId"_s, proposalId}})).error.isEmpty());
        QVERIFY(!voteAs(u"ana"_s, -1).error.isEmpty());
        QVERIFY(!act(u"owner"_s, u"reject"_s, args({{u"proposalId"_s, proposalId}})).error.isEmpty());

        // Removing Lithium again, then declined; a proposal whose `before` is gone cannot be applied.
        QFile::remove(home(u"instances/copy/game/mods/lithium.jar"_s));
        const QJsonObject removal = lastProposal(value(proposeFrom(u"owner"_s, u"copy"_s, 2)));
        QCOMPARE(
            removal.value("changes"_L1).toArray().at(0).toObject().value("before"_L1).toObject().value("projectId"_L1).toString(),
            u"lithium"_s);
        QVERIFY(!act(u"ana"_s, u"reject"_s, args({{u"proposalId"_s, removal.value("id"_L1).toString()}})).error.isEmpty());
        const QJsonObject declined = value(
            act(u"owner"_s, u"reject"_s, args({{u"proposalId"_s, removal.value("id"_L1).toString()}})));
        QCOMPARE(lastProposal(declined).value("status"_L1).toString(), u"declined"_s);
        QCOMPARE(declined.value("packRevision"_L1).toInt(), 2);
    }

    // Plans: dependencies at their first fitting version, held projects as
    // changes, issues that block; only a stored plan's manifest is proposed.
    void planAndManifest()
    {
        proposalCatalogue();
        signIn(u"owner"_s);
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QString packId = sharedPack(run);
        const auto addition = [](const QString &project, const QString &version) {
            return QJsonObject{{u"projectId"_s, project}, {u"versionId"_s, version}, {u"kind"_s, u"mod"_s}};
        };
        const auto planOf = [&](const QJsonArray &additions, int revision = 1) {
            return run.mc(u"workshop_plan"_s,
                          args({{u"packId"_s, packId}, {u"packRevision"_s, revision}, {u"additions"_s, additions}}));
        };
        QVERIFY(!planOf({addition(u"lithium"_s, u"l1"_s)}, 0).error.isEmpty());
        QJsonArray tooMany;
        for (int i = 0; i < 31; ++i)
            tooMany.append(addition(u"lithium"_s, u"l1"_s));
        QVERIFY(!planOf(tooMany).error.isEmpty());

        const QJsonObject blocked = value(planOf({addition(u"broken"_s, u"b1"_s), addition(u"lithium"_s, u"l0"_s),
                                                  addition(u"sodium"_s, u"s2"_s), addition(u"sodium"_s, u"s1"_s)}));
        QCOMPARE(blocked.value("report"_L1).toObject().value("ok"_L1).toBool(), false);
        const QJsonArray issues = blocked.value("report"_L1).toObject().value("issues"_L1).toArray();
        QCOMPARE(issues.size(), 3);
        for (const QJsonValue &entry : issues) {
            QVERIFY(!entry.toObject().value("message"_L1).toString().isEmpty());
            QVERIFY(!entry.toObject().value("action"_L1).toString().isEmpty());
        }
        QCOMPARE(issues.at(0).toObject().value("file"_L1).toObject().value("projectId"_L1).toString(), u"broken"_s);
        QVERIFY(issues.at(0).toObject().value("message"_L1).toString().contains(u"ghost"_s));
        QCOMPARE(issues.at(1).toObject().value("file"_L1).toObject().value("versionId"_L1).toString(), u"l0"_s);
        QCOMPARE(issues.at(2).toObject().value("file"_L1).toObject().value("versionId"_L1).toString(), u"s1"_s);
        QVERIFY(blocked.value("changes"_L1).toArray().isEmpty());

        const QJsonObject plan = value(planOf({addition(u"lithium"_s, u"l1"_s), addition(u"sodium"_s, u"s2"_s)}));
        QCOMPARE(plan.value("report"_L1).toObject().value("ok"_L1).toBool(), true);
        QCOMPARE(plan.value("packRevision"_L1).toInt(), 1);
        const QJsonArray changes = plan.value("changes"_L1).toArray();
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(1).toObject().value("after"_L1).toObject().value("versionId"_L1).toString(), u"f1"_s);
        QCOMPARE(changes.at(2).toObject().value("before"_L1).toObject().value("versionId"_L1).toString(), u"s1"_s);
        const QJsonObject manifest = plan.value("manifest"_L1).toObject();
        QCOMPARE(projectsOf(manifest), QStringList({u"sodium@s2"_s, u"lithium@l1"_s, u"fabric-api@f1"_s}));
        QCOMPARE(QDir(home(u"core/workshop/plans"_s)).entryList(QDir::Files).size(), 1);
        QVERIFY(value(planOf({addition(u"sodium"_s, u"s1"_s)})).value("changes"_L1).toArray().isEmpty());

        const auto submit = [&](const QJsonObject &sent, int revision = 1) {
            return run.mc(
                u"workshop_propose_manifest"_s,
                args({{u"packId"_s, packId}, {u"packRevision"_s, revision}, {u"manifest"_s, sent}, {u"message"_s, u"faster"_s}}));
        };
        QJsonObject tampered = manifest;
        QJsonArray files = tampered.value("files"_L1).toArray();
        files.append(QJsonObject{{u"projectId"_s, u"broken"_s}, {u"versionId"_s, u"b1"_s}, {u"kind"_s, u"mod"_s}});
        tampered.insert(u"files"_s, files);
        QVERIFY(!submit(tampered).error.isEmpty());
        QVERIFY(!submit(manifest, 0).error.isEmpty());
        signIn(u"bo"_s);
        QVERIFY(!submit(manifest).error.isEmpty());
        signIn(u"ana"_s);
        const QJsonObject proposal = lastProposal(value(submit(manifest)));
        QCOMPARE(proposal.value("message"_L1).toString(), u"faster"_s);
        QCOMPARE(proposal.value("changes"_L1).toArray(), changes);
    }

    // A scripted member votes on the newest open proposal.
    void peerStepVotes()
    {
        proposalCatalogue();
        localCopy();
        signIn(u"owner"_s);
        QString packId;
        {
            CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
            packId = sharedPack(run);
            QFile::remove(home(u"instances/base/game/mods/unknown.jar"_s));
            value(run.mc(u"workshop_propose"_s, args({{u"packId"_s, packId}, {u"id"_s, u"copy"_s}, {u"packRevision"_s, 1}})));
        }
        writeFile(
            home(u"scenario.json"_s),
            QJsonObject{
                {u"workshop"_s,
                 QJsonArray{
                     QJsonObject{{u"afterMs"_s, 50},
                                 {u"peer"_s, u"bo"_s},
                                 {u"action"_s, u"workshop_vote"_s},
                                 {u"args"_s, QJsonObject{{u"packId"_s, packId}, {u"proposalId"_s, u"latest"_s}, {u"vote"_s, 1}}}},
                     QJsonObject{{u"afterMs"_s, 100},
                                 {u"peer"_s, u"ana"_s},
                                 {u"action"_s, u"workshop_vote"_s},
                                 {u"args"_s, QJsonObject{{u"packId"_s, packId}, {u"proposalId"_s, u"latest"_s}, {u"vote"_s, 1}}}}}}});
        CoreRun run = startCore(m_home.path(),
                                {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
        QTRY_COMPARE_WITH_TIMEOUT(
            lastProposal(value(run.mc(u"workshop_get"_s, args({{u"packId"_s, packId}})))).value("yes"_L1).toArray(),
            QJsonArray({u"ana"_s}), TestTime::scaled(5000));
    }

    void peerStepAccepts()
    {
        signIn(u"owner"_s);
        {
            CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
            const QString packId = created(run);
            value(run.mc(u"workshop_invite"_s, args({{u"packId"_s, packId}, {u"id"_s, u"ana"_s}, {u"role"_s, u"viewer"_s}})));
        }
        const QString packId = QDir(home(u"core/workshop/packs"_s)).entryList({u"*.json"_s}).value(0).chopped(5);
        writeFile(home(u"scenario.json"_s),
                  QJsonObject{{u"workshop"_s,
                               QJsonArray{QJsonObject{{u"afterMs"_s, 100},
                                                      {u"peer"_s, u"ana"_s},
                                                      {u"action"_s, u"workshop_accept"_s},
                                                      {u"args"_s, QJsonObject{{u"packId"_s, packId}}}}}}});
        CoreRun run = startCore(m_home.path(),
                                {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
        QTRY_COMPARE_WITH_TIMEOUT(roleOf(value(run.mc(u"workshop_get"_s, args({{u"packId"_s, packId}}))), u"ana"_s), u"viewer"_s,
                                  TestTime::scaled(5000));
        QCOMPARE(readObject(home(u"core/web-session.json"_s)).value("account"_L1).toObject().value("id"_L1).toString(), u"owner"_s);
    }
};

QTEST_GUILESS_MAIN(WorkshopTest)
#include "tst_workshop.moc"
