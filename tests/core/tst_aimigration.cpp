#include "corerun.h"

#include "testtime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// AI runs in the stand-in core through the migration plan: the owner checks,
// the request order of the key settings, the typed model answer, and the plan
// carried out as a copy or as an update in place, over a small catalogue.
class AiMigrationTest : public QObject
{
    Q_OBJECT

private:
    static constexpr const char *secret = "sk-migrate-5ecret";

    struct Run : CoreRun
    {
        QJsonObject keys(const QString &action, const QJsonObject &args = {})
        {
            const auto reply = call(u"ai_keys"_s, {{u"action"_s, action}, {u"args"_s, args}});
            return object(reply.value);
        }
        int sendMigrate(const QJsonObject &args)
        {
            return bridge->invoke(u"launcher_ai"_s, {{u"action"_s, u"migrate"_s}, {u"args"_s, args}});
        }
        BridgeRecorder::Reply migrate(const QJsonObject &args)
        {
            return call(u"launcher_ai"_s, {{u"action"_s, u"migrate"_s}, {u"args"_s, args}});
        }
        QStringList phases(const QString &requestId) const
        {
            QStringList list;
            for (const auto &pushed : recorder->events) {
                if (pushed.name == "launcher-ai-progress"_L1 && pushed.payload.toMap().value(u"requestId"_s) == requestId)
                    list.append(pushed.payload.toMap().value(u"phase"_s).toString());
            }
            return list;
        }
    };

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_damagedSha1;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    QString blob(const QByteArray &bytes) { return writeBlob(m_home->path(), bytes); }

    QJsonObject version(const QString &id, const QString &game, const QByteArray &bytes, const QJsonArray &dependencies = {})
    {
        return {{u"id"_s, id},
                {u"version_number"_s, id.section(u'-', -1)},
                {u"name"_s, id + u" release"_s},
                {u"game_versions"_s, QJsonArray{game}},
                {u"loaders"_s, QJsonArray{u"fabric"_s}},
                {u"files"_s,
                 QJsonArray{QJsonObject{{u"filename"_s, id + u".jar"_s}, {u"sha1"_s, blob(bytes)}, {u"size"_s, bytes.size()}}}},
                {u"dependencies"_s, dependencies}};
    }

    static QJsonObject project(const QString &id, const QString &author, const QJsonArray &versions, const QString &icon = {})
    {
        return {{u"project_id"_s, id},
                {u"slug"_s, id + u"-slug"_s},
                {u"title"_s, u"Title "_s + id},
                {u"author"_s, author},
                {u"project_type"_s, u"mod"_s},
                {u"versions"_s, versions},
                {u"icon_url"_s, icon.isEmpty() ? u"https://cdn.vyn.test/"_s + id + u".png"_s : icon}};
    }

    void writeCatalogue()
    {
        const QJsonObject skyVersion = version(u"skybox-v1"_s, u"1.21.1"_s, "skybox new",
                                               {QJsonObject{{u"project_id"_s, u"skylib"_s}, {u"dependency_type"_s, u"required"_s}}});
        const QJsonArray projects{
            project(u"lantern"_s, u"Ada"_s,
                    {version(u"lantern-v2"_s, u"1.21.1"_s, QByteArray(3 * 1024 * 1024, 'l')),
                     version(u"lantern-v1"_s, u"1.20.1"_s, "lantern one")}),
            project(u"oldmap"_s, u"Ada"_s, {version(u"oldmap-v1"_s, u"1.20.1"_s, "oldmap one")}),
            project(u"newmap"_s, u"Ada"_s, {version(u"newmap-v1"_s, u"1.21.1"_s, "newmap new")}),
            project(u"oldsky"_s, u"Bo"_s, {version(u"oldsky-v1"_s, u"1.20.1"_s, "oldsky one")}),
            project(u"skybox"_s, u"Cy"_s, {skyVersion}),
            project(u"skylib"_s, u"Cy"_s, {version(u"skylib-v1"_s, u"1.20.1"_s, "skylib one")}),
            project(u"gone"_s, u"Di"_s, {version(u"gone-v1"_s, u"1.20.1"_s, "gone one")}, u"file:///etc/icon.png"_s),
        };
        writeFile(home(u"core/catalog/modrinth.json"_s), QJsonObject{{u"projects"_s, projects}});
        m_damagedSha1 = projects.at(2)
                            .toObject()
                            .value("versions"_L1)
                            .toArray()
                            .at(0)
                            .toObject()
                            .value("files"_L1)
                            .toArray()
                            .at(0)
                            .toObject()
                            .value("sha1"_L1)
                            .toString();
    }

    void writeInstance()
    {
        const QString root = home(u"instances/alpha/"_s);
        writeFile(root + u"instance.json"_s, R"({"name": "Alpha", "gameVersion": "1.20.1", "loader": "fabric"})");
        writeFile(root + u"game/mods/lantern-v1.jar"_s, "lantern one");
        writeFile(root + u"game/mods/oldmap-v1.jar.disabled"_s, "oldmap one");
        writeFile(root + u"game/mods/oldsky-v1.jar"_s, "oldsky one");
        writeFile(root + u"game/mods/gone-v1.jar.disabled"_s, "gone one");
        writeFile(root + u"game/mods/mystery.jar"_s, "nobody knows");
        writeFile(root + u"game/config/lantern.toml"_s, "glow = true\n");
        writeFile(root + u"game/saves/World/level.dat"_s, "level");
    }

    // The model's answer: two fitting picks, and picks of refs or slugs it was not sent.
    static QString alternatives()
    {
        const QJsonArray picks{
            QJsonObject{{u"ref"_s, u"oldmap-v1.jar.disabled"_s}, {u"slug"_s, u"newmap-slug"_s}},
            QJsonObject{{u"ref"_s, u"oldsky-v1.jar"_s}, {u"slug"_s, u"skybox-slug"_s}},
            QJsonObject{{u"ref"_s, u"../oldmap-v1.jar.disabled"_s}, {u"slug"_s, u"newmap-slug"_s}},
            QJsonObject{{u"ref"_s, u"mystery.jar"_s}, {u"slug"_s, u"unsent-slug"_s}},
            QJsonObject{{u"ref"_s, u"gone-v1.jar.disabled"_s}, {u"slug"_s, u"lantern-slug"_s}},
        };
        return QString::fromUtf8(QJsonDocument(QJsonObject{{u"alternatives"_s, picks}}).toJson(QJsonDocument::Compact));
    }

    void writeScript(const QJsonArray &replies)
    {
        writeFile(home(u"core/ai/scripts/migrate.json"_s),
                  QJsonObject{{u"access"_s, QJsonObject{{u"available"_s, true}}},
                              {u"keys"_s, QJsonObject{{u"openai"_s, QString::fromLatin1(secret)}}},
                              {u"replies"_s, replies}});
    }

    Run start(int stepDelayMs = 0)
    {
        writeFile(home(u"scenario.json"_s),
                  QJsonObject{{u"aiScript"_s, u"migrate"_s},
                              {u"commands"_s,
                               QJsonArray{QJsonObject{
                                   {u"command"_s, u"minecraft"_s}, {u"action"_s, u"install"_s}, {u"stepDelayMs"_s, stepDelayMs}}}}});
        return startCore<Run>(m_home->path(),
                              {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    static QJsonObject migrateArgs(const QString &requestId = u"qt-run"_s, const QString &gameVersion = u"1.21.1"_s,
                                   const QString &loader = u"auto"_s)
    {
        return {{u"id"_s, u"alpha"_s},
                {u"gameVersion"_s, gameVersion},
                {u"loader"_s, loader},
                {u"accountId"_s, u"acc1"_s},
                {u"requestId"_s, requestId}};
    }

    static QHash<QString, QJsonObject> byKey(const QJsonObject &plan)
    {
        QHash<QString, QJsonObject> files;
        for (const QJsonValue &value : plan.value("files"_L1).toArray())
            files.insert(value.toObject().value("key"_L1).toString(), value.toObject());
        return files;
    }

    QMap<QString, QByteArray> tree(const QString &relative) const { return CoreRuns::tree(home(relative)); }

    QStringList entries(const QString &relative) const
    {
        return QDir(home(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    static bool coded(const QString &error, const char *key)
    {
        return error.startsWith("VYN_MESSAGE "_L1) && error.contains(QLatin1String(key));
    }

    static QJsonObject apply(const QString &planId, const QString &mode, const QStringList &selected, bool allowMissing = false)
    {
        return {{u"planId"_s, planId},
                {u"mode"_s, mode},
                {u"selected"_s, QJsonArray::fromStringList(selected)},
                {u"allowMissingDependencies"_s, allowMissing}};
    }

    QJsonObject plan(Run &run)
    {
        const auto reply = run.migrate(migrateArgs());
        [&] { QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error)); }();
        return object(reply.value);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"acc1"_s}}}});
        writeCatalogue();
        writeInstance();
        writeScript({QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, alternatives()}}});
    }

    // The three statuses and the author rule; refs and slugs it was not sent are ignored.
    void planFromTheInstance()
    {
        Run run = start();
        const int id = run.sendMigrate(migrateArgs());
        QVERIFY(run.recorder->waitForReply(id));
        const auto reply = run.recorder->reply(id);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject answer = object(reply.value);
        QVERIFY(!answer.value("planId"_L1).toString().isEmpty());
        QCOMPARE(answer.value("sourceName"_L1).toString(), u"Alpha"_s);
        QCOMPARE(answer.value("sourceVersion"_L1).toString(), u"1.20.1"_s);
        QCOMPARE(answer.value("gameVersion"_L1).toString(), u"1.21.1"_s);
        QCOMPARE(answer.value("loader"_L1).toString(), u"fabric"_s);
        QCOMPARE(answer.value("usage"_L1).toObject(), (QJsonObject{{u"unlimited"_s, false}, {u"provider"_s, u"xai"_s}}));
        QCOMPARE(answer.value("servedBy"_L1).toString(), u"scripted provider"_s);

        const auto files = byKey(answer);
        QCOMPARE(files.size(), 5);
        struct Row
        {
            const char *key;
            const char *status;
            const char *title;
            bool sameAuthor;
            bool enabled;
        };
        const QList<Row> expected{
            {"mod/lantern-v1.jar", "exact", "Title lantern", false, true},
            {"mod/oldmap-v1.jar.disabled", "alternative", "Title newmap", true, false},
            {"mod/oldsky-v1.jar", "alternative", "Title skybox", false, true},
            {"mod/gone-v1.jar.disabled", "missing", "Title gone", false, false},
            {"mod/mystery.jar", "missing", "mystery.jar", false, true},
        };
        for (const Row &row : expected) {
            const QJsonObject file = files.value(QLatin1String(row.key));
            QCOMPARE(file.value("status"_L1).toString(), QLatin1String(row.status));
            QCOMPARE(file.value("title"_L1).toString(), QLatin1String(row.title));
            QCOMPARE(file.value("sameAuthor"_L1).toBool(), row.sameAuthor);
            QCOMPARE(file.value("enabled"_L1).toBool(), row.enabled);
            QCOMPARE(file.value("kind"_L1).toString(), u"mod"_s);
        }
        QCOMPARE(files.value(u"mod/lantern-v1.jar"_s).value("version"_L1).toString(), u"lantern-v2 release"_s);
        QCOMPARE(files.value(u"mod/oldmap-v1.jar.disabled"_s).value("originalTitle"_L1).toString(), u"Title oldmap"_s);
        QCOMPARE(files.value(u"mod/oldmap-v1.jar.disabled"_s).value("icon"_L1).toString(), u"https://cdn.vyn.test/newmap.png"_s);
        // Icons come only from the catalogue's https addresses.
        QVERIFY(!files.value(u"mod/mystery.jar"_s).contains("icon"_L1));
        QVERIFY(!files.value(u"mod/gone-v1.jar.disabled"_s).contains("icon"_L1));

        // Progress carries the run's request id and comes before the answer.
        const QStringList phases = run.phases(u"qt-run"_s);
        QCOMPARE(phases.first(), u"connecting"_s);
        for (const char *phase : {"inventory", "generation", "alternatives"})
            QVERIFY2(phases.contains(QLatin1String(phase)), qPrintable(phases.join(u',')));
        for (const auto &pushed : run.recorder->events)
            QVERIFY(pushed.name != "launcher-ai-progress"_L1 || pushed.payload.toMap().value(u"requestId"_s) == u"qt-run"_s);
    }

    void refusedRuns()
    {
        writeScript({QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, u"not json"_s}, {u"times"_s, 1}},
                     QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, u"{} {}"_s}, {u"times"_s, 1}},
                     QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, u"{\"alternatives\": \"many\"}"_s}, {u"times"_s, 1}},
                     QJsonObject{{u"action"_s, u"migrate"_s},
                                 {u"text"_s, u"{\"alternatives\": [], \"pad\": \""_s + QString(256 * 1024, u'x') + u"\"}"_s},
                                 {u"times"_s, 1}},
                     QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, alternatives()}}});
        Run run = start();
        QJsonObject foreign = migrateArgs();
        foreign.insert(u"accountId"_s, u"someone-else"_s);
        QJsonObject unknown = migrateArgs();
        unknown.insert(u"id"_s, u"nobody"_s);
        const QList<std::pair<QJsonObject, const char *>> refused{
            {foreign, "aiAccountChanged"},
            {unknown, "nobody"},
            {migrateArgs(u"r"_s, u"9.9.9"_s), "gameVersion"},
            {migrateArgs(u"r"_s, u"1.21.1"_s, u"rift"_s), "loader"},
        };
        for (const auto &[args, expected] : refused) {
            const QString error = run.migrate(args).error;
            QVERIFY2(error.contains(QLatin1String(expected)), qPrintable(error));
        }
        // Not one object, a list that is not one, and an answer over 256 KiB.
        for (int i = 0; i < 4; ++i) {
            const QString error = run.migrate(migrateArgs()).error;
            QVERIFY2(coded(error, "aiMalformed"), qPrintable(error));
        }
        QVERIFY(run.migrate(migrateArgs()).error.isEmpty());

        QFile::remove(home(u"core/web-session.json"_s));
        QVERIFY(coded(run.migrate(migrateArgs()).error, "aiSignedOut"));
    }

    // The request order: the launcher alone, the player's key alone, or the
    // launcher first and then the key; usage tells which one served.
    void requestOrder_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("launcherFails");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<bool>("own");
        QTest::newRow("launcher") << u"launcher"_s << false << QStringList{u"launcher"_s} << false;
        QTest::newRow("own") << u"own"_s << false << QStringList{u"openai"_s} << true;
        QTest::newRow("fallback served by the launcher") << u"fallback"_s << false << QStringList{u"launcher"_s} << false;
        QTest::newRow("fallback to the key") << u"fallback"_s << true << QStringList{u"launcher"_s, u"openai"_s} << true;
        QTest::newRow("launcher failing") << u"launcher"_s << true << QStringList{u"launcher"_s} << false;
    }

    void requestOrder()
    {
        QFETCH(QString, mode);
        QFETCH(bool, launcherFails);
        QFETCH(QStringList, routes);
        QFETCH(bool, own);
        QJsonArray replies;
        if (launcherFails)
            replies.append(QJsonObject{{u"action"_s, u"migrate"_s}, {u"route"_s, u"launcher"_s}, {u"status"_s, 503}});
        replies.append(QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, alternatives()}});
        writeScript(replies);
        Run run = start();
        const QJsonObject saved = run.keys(
            u"save"_s,
            {{u"provider"_s, u"openai"_s}, {u"key"_s, QString::fromLatin1(secret)}, {u"model"_s, u"gpt-a"_s}, {u"mode"_s, mode}});
        QCOMPARE(saved.value("mode"_L1).toString(), mode);

        const auto reply = run.migrate(migrateArgs());
        if (launcherFails && !own) {
            QVERIFY2(coded(reply.error, "aiProviderFailed"), qPrintable(reply.error));
        } else {
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
            const QJsonObject usage = object(reply.value).value("usage"_L1).toObject();
            QCOMPARE(usage.value("unlimited"_L1).toBool(), own);
            QCOMPARE(usage.value("provider"_L1).toString(), own ? u"openai"_s : u"xai"_s);
        }
        QStringList sent;
        const QByteArray log = readFile(home(u"core/ai/requests.jsonl"_s));
        QVERIFY(!log.contains(secret));
        for (const QByteArray &line : log.split('\n')) {
            if (!line.isEmpty())
                sent.append(QJsonDocument::fromJson(line).object().value("route"_L1).toString());
        }
        QCOMPARE(sent, routes);

        // Without a key the player's own order has nothing to send.
        run.keys(u"remove"_s, {{u"provider"_s, u"openai"_s}});
        run.keys(u"save"_s, {{u"provider"_s, u"openai"_s}, {u"model"_s, u"gpt-a"_s}, {u"mode"_s, u"own"_s}});
        QVERIFY(coded(run.migrate(migrateArgs()).error, "aiNoKey"));
    }

    // A copy is a new instance with the target files and the source's other
    // files; the source stays as it was.
    void applyCopy()
    {
        Run run = start();
        const QJsonObject made = plan(run);
        const auto sourceBefore = tree(u"instances/alpha"_s);
        const QString planId = made.value("planId"_L1).toString();

        // A dependency without a fitting version: refused, then carried with consent.
        const QStringList selected{u"mod/lantern-v1.jar"_s, u"mod/oldmap-v1.jar.disabled"_s, u"mod/oldsky-v1.jar"_s};
        const auto refused = run.mc(u"migration_apply"_s, apply(planId, u"copy"_s, selected));
        QVERIFY2(coded(refused.error, "migrationDependencies") && refused.error.contains("Title skylib"_L1),
                 qPrintable(refused.error));
        QCOMPARE(entries(u"instances"_s), QStringList{u"alpha"_s});

        const auto copied = run.mc(u"migration_apply"_s, apply(planId, u"copy"_s, selected, true));
        QVERIFY2(copied.error.isEmpty(), qPrintable(copied.error));
        const QJsonObject answer = object(copied.value);
        QCOMPARE(answer.value("backup"_L1).toBool(true), false);
        QCOMPARE(answer.value("servedBy"_L1).toString(), u"offline catalogue"_s);
        const QJsonObject instance = answer.value("instance"_L1).toObject();
        const QString newId = instance.value("id"_L1).toString();
        QVERIFY(!newId.isEmpty() && newId != "alpha"_L1);
        QCOMPARE(instance.value("name"_L1).toString(), u"Alpha (1.21.1 Fabric)"_s);
        QCOMPARE(instance.value("gameVersion"_L1).toString(), u"1.21.1"_s);
        const QString warnings = QJsonDocument(answer.value("warnings"_L1).toArray()).toJson();
        for (const char *named : {"Title skylib", "Title gone", "mystery.jar"})
            QVERIFY2(warnings.contains(QLatin1String(named)), qPrintable(warnings));

        const auto built = tree(u"instances/"_s + newId);
        QCOMPARE(built.value(u"game/mods/lantern-v2.jar"_s), QByteArray(3 * 1024 * 1024, 'l'));
        // Switched off in the source, its replacement comes in switched off.
        QCOMPARE(built.value(u"game/mods/newmap-v1.jar.disabled"_s), QByteArray("newmap new"));
        QCOMPARE(built.value(u"game/mods/skybox-v1.jar"_s), QByteArray("skybox new"));
        QCOMPARE(built.value(u"game/config/lantern.toml"_s), QByteArray("glow = true\n"));
        QVERIFY(built.contains(u"game/saves/World/level.dat"_s));
        QVERIFY(!built.contains(u"game/mods/mystery.jar"_s) && !built.contains(u"game/mods/lantern-v1.jar"_s));
        QCOMPARE(tree(u"instances/alpha"_s), sourceBefore);
        QStringList listed;
        for (const QVariant &row : run.mc(u"list"_s).value.toList())
            listed.append(row.toMap().value(u"id"_s).toString());
        QVERIFY(listed.contains(newId));
        QVERIFY(entries(u"core/staging"_s).isEmpty());
    }

    // An update takes a restore point, then rebuilds the instance under its id.
    void applyUpdate()
    {
        Run run = start();
        const QString planId = plan(run).value("planId"_L1).toString();
        // No confirmation here: the core trusts the mode it is sent.
        const auto updated = run.mc(u"migration_apply"_s, apply(planId, u"update"_s, {u"mod/lantern-v1.jar"_s}));
        QVERIFY2(updated.error.isEmpty(), qPrintable(updated.error));
        const QJsonObject answer = object(updated.value);
        QCOMPARE(answer.value("backup"_L1).toBool(), true);
        QCOMPARE(answer.value("instance"_L1).toObject().value("id"_L1).toString(), u"alpha"_s);
        QCOMPARE(readObject(home(u"instances/alpha/instance.json"_s)).value("gameVersion"_L1).toString(), u"1.21.1"_s);
        const auto mods = tree(u"instances/alpha/game/mods"_s);
        QCOMPARE(mods.keys(), QStringList{u"lantern-v2.jar"_s});
        QCOMPARE(tree(u"instances/alpha/game/config"_s).value(u"lantern.toml"_s), QByteArray("glow = true\n"));

        // The restore point holds the instance as it was.
        bool kept = false;
        QDirIterator it(home(u"pack-update-backups"_s), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            kept = it.next().endsWith("game/mods/oldmap-v1.jar.disabled"_L1) || kept;
        QVERIFY(kept);
        QVERIFY(run.mc(u"migration_backups"_s).error.isEmpty());
        // The source changed: the same plan is stale now.
        QVERIFY(coded(run.mc(u"migration_apply"_s, apply(planId, u"copy"_s, {})).error, "migrationStale"));
    }

    void refusedApplies()
    {
        Run run = start();
        const QString planId = plan(run).value("planId"_L1).toString();
        const auto before = tree(u"instances"_s);
        const QList<std::pair<QJsonObject, const char *>> refused{
            {apply(u"not-a-plan"_s, u"copy"_s, {}), "migrationUnknownPlan"},
            {apply(planId, u"merge"_s, {}), "migrationMode"},
            {apply(planId, u"copy"_s, {u"mod/gone-v1.jar.disabled"_s}), "migrationKey"},
            {apply(planId, u"copy"_s, {u"mod/elsewhere.jar"_s}), "migrationKey"},
        };
        for (const auto &[args, expected] : refused) {
            const QString error = run.mc(u"migration_apply"_s, args).error;
            QVERIFY2(coded(error, expected), qPrintable(error));
        }
        QCOMPARE(tree(u"instances"_s), before);

        writeFile(home(u"instances/alpha/game/mods/added.jar"_s), "new since");
        QVERIFY(coded(run.mc(u"migration_apply"_s, apply(planId, u"copy"_s, {})).error, "migrationStale"));
    }

    // A damaged blob and a cancel mid-copy leave the library and staging as they were.
    void failuresCommitNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("damaged blob") << false;
        QTest::newRow("cancel mid-copy") << true;
    }

    void failuresCommitNothing()
    {
        QFETCH(bool, cancel);
        Run run = start(cancel ? 40 : 0);
        const QString planId = plan(run).value("planId"_L1).toString();
        if (!cancel)
            writeFile(home(u"core/catalog/blobs/"_s + m_damagedSha1), "newmap NEW");
        const auto before = tree(u"instances"_s);
        const int id = run.bridge->invoke(
            u"minecraft"_s,
            {{u"action"_s, u"migration_apply"_s},
             {u"args"_s, apply(planId, u"update"_s, {u"mod/oldmap-v1.jar.disabled"_s, u"mod/lantern-v1.jar"_s})}});
        if (cancel) {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    for (const auto &pushed : run.recorder->events) {
                        if (pushed.name == "progress"_L1 && pushed.payload.toMap().value(u"transferred"_s).toLongLong() > 0)
                            return true;
                    }
                    return false;
                },
                TestTime::scaled(10000)));
            QVERIFY(!entries(u"core/staging"_s).isEmpty());
            run.bridge->invoke(u"cancel"_s, {});
        }
        QVERIFY(run.recorder->waitForReply(id));
        const QString error = run.recorder->reply(id).error;
        QVERIFY2(cancel ? error.contains("message.core.cancelled"_L1) : error.contains("damaged"_L1), qPrintable(error));
        QCOMPARE(tree(u"instances"_s), before);
        QVERIFY(entries(u"core/staging"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(AiMigrationTest)

#include "tst_aimigration.moc"
