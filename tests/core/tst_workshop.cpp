#include "corerun.h"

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
        const QJsonObject version{{u"id"_s, u"s1"_s}, {u"version_number"_s, u"0.6.0"_s},
                                  {u"game_versions"_s, QJsonArray{u"1.21.1"_s}}, {u"loaders"_s, QJsonArray{u"fabric"_s}},
                                  {u"files"_s, QJsonArray{QJsonObject{{u"filename"_s, u"sodium.jar"_s}, {u"sha1"_s, blob(bytes)},
                                                                      {u"size"_s, bytes.size()}}}}};
        writeFile(home(u"core/catalog/modrinth.json"_s), QJsonObject{
            {u"categories"_s, QJsonArray()},
            {u"projects"_s, QJsonArray{QJsonObject{{u"project_id"_s, u"sodium"_s}, {u"title"_s, u"Sodium"_s},
                                                   {u"project_type"_s, u"mod"_s},
                                                   {u"icon_url"_s, u"https://cdn.vyn.test/sodium.png"_s},
                                                   {u"versions"_s, QJsonArray{version}}}}}});
        writeFile(home(u"instances/base/instance.json"_s),
                  QJsonObject{{u"name"_s, u"Base"_s}, {u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}});
        writeFile(home(u"instances/base/game/mods/sodium.jar"_s), bytes);
        writeFile(home(u"instances/base/game/mods/unknown.jar"_s), "who knows");
        writeFile(home(u"core/social/directory.json"_s), QJsonObject{{u"people"_s, QJsonArray{
            QJsonObject{{u"id"_s, u"owner"_s}, {u"name"_s, u"Olga"_s}, {u"username"_s, u"olga"_s}},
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
        const QJsonObject info = value(run.mc(u"workshop_file_info"_s, args({{u"projectId"_s, u"sodium"_s}, {u"versionId"_s, u"s1"_s}})));
        QCOMPARE(info.value("icon"_L1).toString(), u"https://cdn.vyn.test/sodium.png"_s);
        QCOMPARE(info.value("version"_L1).toString(), u"0.6.0"_s);
        QVERIFY(run.mc(u"workshop_file_info"_s, args({{u"projectId"_s, u"nope"_s}, {u"versionId"_s, u"x"_s}})).value.isNull());

        QVERIFY(!run.mc(u"workshop_import"_s, args({{u"packId"_s, packId}, {u"packRevision"_s, 0}, {u"acceptMissing"_s, true}})).error.isEmpty());
        QVERIFY(!run.mc(u"workshop_import"_s, args({{u"packId"_s, packId}, {u"packRevision"_s, 1}})).error.isEmpty());
        const QJsonObject copy = value(run.mc(u"workshop_import"_s, args({{u"packId"_s, packId}, {u"packRevision"_s, 1}, {u"acceptMissing"_s, true}})));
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
        QTRY_VERIFY_WITH_TIMEOUT((ready = value(run.mc(u"workshop_preparation"_s, args({{u"packId"_s, packId}})))).value("readyRevision"_L1).toInt() == 1, 10000);
        QCOMPARE(ready.value("preparing"_L1).toBool(), false);
        const QStringList before = QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const QJsonObject opened = value(run.mc(u"workshop_preparation_open"_s, args({{u"packId"_s, packId}, {u"enabled"_s, false}})));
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
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"commands"_s, QJsonArray{
            QJsonObject{{u"command"_s, u"minecraft"_s}, {u"action"_s, u"workshop_file_info"_s}, {u"delayMs"_s, 60000}},
            QJsonObject{{u"command"_s, u"minecraft"_s}, {u"action"_s, u"workshop_list"_s}, {u"exitCode"_s, 3}}}}});
        const QJsonObject lookup = args({{u"projectId"_s, u"sodium"_s}, {u"versionId"_s, u"s1"_s}});
        {
            CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"},
                                                    {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
            QList<int> ids;
            for (int i = 0; i < 4; ++i)
                ids.append(run.sendMc(u"workshop_file_info"_s, lookup));
            QCOMPARE(run.bridge->pendingRequests(), 4);
            run.mc(u"workshop_list"_s);
            QTRY_COMPARE_WITH_TIMEOUT(run.bridge->pendingRequests(), 0, 5000);
            for (const int id : ids) {
                const auto answers = std::count_if(run.recorder->replies.cbegin(), run.recorder->replies.cend(),
                                                   [id](const BridgeRecorder::Reply &reply) { return reply.id == id; });
                QCOMPARE(answers, 1);
                QVERIFY(!run.recorder->reply(id).error.isEmpty());
            }
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!run.mc(u"workshop_file_info"_s, lookup).error.isEmpty());
            QVERIFY(clock.elapsed() < 1000);
        }
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QJsonObject info = value(run.mc(u"workshop_file_info"_s, lookup));
        QCOMPARE(info.value("version"_L1).toString(), u"0.6.0"_s);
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
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"workshop"_s, QJsonArray{QJsonObject{
            {u"afterMs"_s, 100}, {u"peer"_s, u"ana"_s}, {u"action"_s, u"workshop_accept"_s},
            {u"args"_s, QJsonObject{{u"packId"_s, packId}}}}}}});
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
        QTRY_COMPARE_WITH_TIMEOUT(roleOf(value(run.mc(u"workshop_get"_s, args({{u"packId"_s, packId}}))), u"ana"_s), u"viewer"_s, 5000);
        QCOMPARE(readObject(home(u"core/web-session.json"_s)).value("account"_L1).toObject().value("id"_L1).toString(), u"owner"_s);
    }
};

QTEST_GUILESS_MAIN(WorkshopTest)
#include "tst_workshop.moc"
