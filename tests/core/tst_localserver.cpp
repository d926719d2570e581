#include "corerun.h"
#include "zipwriter.h"

#include "testtime.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// Local servers in the stand-in core: the review of an instance, prepare and
// its refusals, the runtime install, the real server process on loopback,
// settings, backups, and a core restart.
class LocalServerTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRun
    {
        QList<QVariantMap> progress() const
        {
            QList<QVariantMap> list;
            for (const auto &pushed : recorder->events) {
                if (pushed.name == "progress"_L1)
                    list.append(pushed.payload.toMap());
            }
            return list;
        }
        QJsonObject ok(const QString &action, const QJsonObject &args)
        {
            const auto answer = mc(action, args);
            if (!answer.error.isEmpty())
                qWarning("%s: %s", qPrintable(action), qPrintable(answer.error));
            return object(answer.value);
        }
    };

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }
    QString game(const QString &relative) const { return home(u"instances/alpha/game/"_s + relative); }

    static QByteArray jar(const QByteArray &name, const QByteArray &json) { return ZipWriter::archive({{name, json}}); }

    Run start(int stepDelayMs = 0)
    {
        writeFile(home(u"scenario.json"_s),
                  QJsonObject{{u"commands"_s,
                               QJsonArray{QJsonObject{{u"command"_s, u"minecraft"_s},
                                                      {u"action"_s, u"local_server_install"_s},
                                                      {u"stepDelayMs"_s, stepDelayMs}}}}});
        return startCore<Run>(m_home->path(),
                              {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    // Every file under servers/ with its bytes.
    QMap<QString, QByteArray> servers() const
    {
        QMap<QString, QByteArray> files;
        const QString root = home(u"servers"_s);
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path.mid(root.size() + 1), readFile(path));
        }
        return files;
    }

    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // A prepared and installed server with the EULA accepted; its record.
    QJsonObject ready(Run &run, const QJsonObject &settings = {})
    {
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        QJsonObject server = run.ok(u"local_server_prepare"_s,
                                    {{u"id"_s, u"alpha"_s},
                                     {u"fingerprint"_s, review.value("fingerprint"_L1)},
                                     {u"mods"_s, QJsonArray{u"fabric-thing.jar"_s}},
                                     {u"configs"_s, QJsonArray{}},
                                     {u"world"_s, u"Survival"_s},
                                     {u"confirmUnknown"_s, false}});
        const QString id = server.value("id"_L1).toString();
        run.ok(u"local_server_install"_s, {{u"serverId"_s, id}});
        if (!settings.isEmpty())
            run.ok(u"local_server_settings"_s, {{u"serverId"_s, id}, {u"settings"_s, settings}});
        return run.ok(u"local_server_eula"_s, {{u"serverId"_s, id}, {u"accepted"_s, true}});
    }

    static bool waitStatus(Run &run, const QString &id, const char *field, bool value)
    {
        return QTest::qWaitFor(
            [&] { return run.ok(u"local_server_status"_s, {{u"serverId"_s, id}}).value(QLatin1String(field)).toBool() == value; },
            TestTime::scaled(10000));
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"instances/alpha/instance.json"_s),
                  R"({"name": "Alpha", "gameVersion": "1.21.1", "loader": "fabric", "memory": 6})");
        writeFile(game(u"mods/fabric-thing.jar"_s), jar("fabric.mod.json", R"({"name": "Fabric Thing"})"));
        writeFile(game(u"mods/menu.jar"_s), jar("fabric.mod.json", R"({"name": "Menu", "environment": "client"})"));
        writeFile(game(u"mods/quilted.jar"_s),
                  jar("quilt.mod.json",
                      R"({"quilt_loader": {"metadata": {"name": "Quilted"}}, "minecraft": {"environment": "dedicated_server"}})"));
        writeFile(game(u"mods/bare.jar"_s), "not an archive");
        writeFile(game(u"mods/catalogued.jar"_s), "catalogued bytes");
        writeFile(game(u"mods/off.jar.disabled"_s), "switched off");
        writeFile(game(u"config/thing.toml"_s), "speed = 1\n");
        writeFile(game(u"config/deep/nested.json"_s), "{}");
        QFile::link(home(u"instances/alpha/instance.json"_s), game(u"config/link.json"_s));
        writeFile(game(u"saves/Survival/level.dat"_s), "survival level");
        writeFile(game(u"saves/Survival/region/r.0.0.mca"_s), "region");
        writeFile(game(u"saves/Broken/region/r.0.0.mca"_s), "no level");
        // The catalogue knows one jar by its checksum, as a mod that does not run on servers.
        const QByteArray bytes = "catalogued bytes";
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        writeFile(home(u"core/catalog/modrinth.json"_s),
                  QJsonObject{
                      {u"projects"_s,
                       QJsonArray{QJsonObject{{u"project_id"_s, u"shiny"_s},
                                              {u"title"_s, u"Shiny Shaders"_s},
                                              {u"project_type"_s, u"mod"_s},
                                              {u"server_side"_s, u"unsupported"_s},
                                              {u"client_side"_s, u"required"_s},
                                              {u"versions"_s,
                                               QJsonArray{QJsonObject{{u"id"_s, u"shiny-1"_s},
                                                                      {u"version_number"_s, u"1"_s},
                                                                      {u"game_versions"_s, QJsonArray{u"1.21.1"_s}},
                                                                      {u"loaders"_s, QJsonArray{u"fabric"_s}},
                                                                      {u"dependencies"_s, QJsonArray{}},
                                                                      {u"files"_s,
                                                                       QJsonArray{QJsonObject{{u"filename"_s, u"catalogued.jar"_s},
                                                                                              {u"sha1"_s, sha1},
                                                                                              {u"size"_s, bytes.size()}}}}}}}}}}});
    }

    void reviewSides()
    {
        Run run = start();
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        QMap<QString, QString> sides;
        QMap<QString, QString> titles;
        for (const QJsonValue &row : review.value("mods"_L1).toArray()) {
            sides.insert(row["filename"_L1].toString(), row["side"_L1].toString());
            titles.insert(row["filename"_L1].toString(), row["title"_L1].toString());
        }
        QCOMPARE(sides,
                 (QMap<QString, QString>{{u"bare.jar"_s, u"unknown"_s},
                                         {u"catalogued.jar"_s, u"client"_s},
                                         {u"fabric-thing.jar"_s, u"server"_s},
                                         {u"menu.jar"_s, u"client"_s},
                                         {u"quilted.jar"_s, u"server"_s}}));
        QCOMPARE(titles.value(u"fabric-thing.jar"_s), u"Fabric Thing"_s);
        QCOMPARE(titles.value(u"quilted.jar"_s), u"Quilted"_s);
        QCOMPARE(titles.value(u"catalogued.jar"_s), u"Shiny Shaders"_s);
        QCOMPARE(titles.value(u"bare.jar"_s), u"bare.jar"_s);
        QCOMPARE(review.value("configs"_L1).toArray(),
                 (QJsonArray{QJsonObject{{u"path"_s, u"config/deep/nested.json"_s}},
                             QJsonObject{{u"path"_s, u"config/thing.toml"_s}}}));
        QCOMPARE(review.value("worlds"_L1).toArray(), QJsonArray{u"Survival"_s});

        // The fingerprint follows the files, and only them.
        const QString first = review.value("fingerprint"_L1).toString();
        QCOMPARE(run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}}).value("fingerprint"_L1).toString(), first);
        writeFile(game(u"config/thing.toml"_s), "speed = 22\n");
        QVERIFY(run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}}).value("fingerprint"_L1).toString() != first);
    }

    void prepareRefusals_data()
    {
        QTest::addColumn<QJsonObject>("change");
        QTest::addColumn<QString>("mention");
        QTest::newRow("stale fingerprint") << QJsonObject{{u"fingerprint"_s, u"old"_s}} << u"serverChanged"_s;
        QTest::newRow("client mod") << QJsonObject{{u"mods"_s, QJsonArray{u"menu.jar"_s}}} << u"serverClientMod"_s;
        QTest::newRow("catalogue client mod") << QJsonObject{{u"mods"_s, QJsonArray{u"catalogued.jar"_s}}} << u"serverClientMod"_s;
        QTest::newRow("unknown unconfirmed") << QJsonObject{{u"mods"_s, QJsonArray{u"bare.jar"_s}}} << u"serverUnknownMods"_s;
        QTest::newRow("mod not reviewed") << QJsonObject{{u"mods"_s, QJsonArray{u"off.jar.disabled"_s}}} << u"serverNotReviewed"_s;
        QTest::newRow("mod outside") << QJsonObject{{u"mods"_s, QJsonArray{u"../instance.json"_s}}} << u"serverNotReviewed"_s;
        QTest::newRow("config link") << QJsonObject{{u"configs"_s, QJsonArray{u"config/link.json"_s}}} << u"serverNotReviewed"_s;
        QTest::newRow("config climbing") << QJsonObject{{u"configs"_s, QJsonArray{u"config/../instance.json"_s}}}
                                         << u"serverNotReviewed"_s;
        QTest::newRow("config not in config")
            << QJsonObject{{u"configs"_s, QJsonArray{u"options.txt"_s}}} << u"serverNotReviewed"_s;
        QTest::newRow("world without level") << QJsonObject{{u"world"_s, u"Broken"_s}} << u"serverNoWorld"_s;
        QTest::newRow("world outside") << QJsonObject{{u"world"_s, u"../../.."_s}} << u"serverNoWorld"_s;
        QTest::newRow("unknown instance") << QJsonObject{{u"id"_s, u"beta"_s}} << u"noInstance"_s;
        QTest::newRow("instance path") << QJsonObject{{u"id"_s, u"../alpha"_s}} << u"refusedPath"_s;
    }

    void prepareRefusals()
    {
        QFETCH(QJsonObject, change);
        QFETCH(QString, mention);
        Run run = start();
        QJsonObject args{{u"id"_s, u"alpha"_s},
                         {u"fingerprint"_s, run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}}).value("fingerprint"_L1)},
                         {u"mods"_s, QJsonArray{u"fabric-thing.jar"_s}},
                         {u"configs"_s, QJsonArray{u"config/thing.toml"_s}},
                         {u"world"_s, u""_s},
                         {u"confirmUnknown"_s, false}};
        for (auto it = change.begin(); it != change.end(); ++it)
            args.insert(it.key(), it.value());
        const auto before = servers();
        const auto answer = run.mc(u"local_server_prepare"_s, args);
        QVERIFY2(answer.error.contains(mention), qPrintable(answer.error));
        QCOMPARE(servers(), before);
        QVERIFY(QDir(home(u"core/staging"_s)).isEmpty());
    }

    void prepareCopiesTheChoice()
    {
        Run run = start();
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        const QJsonObject server = run.ok(u"local_server_prepare"_s,
                                          {{u"id"_s, u"alpha"_s},
                                           {u"fingerprint"_s, review.value("fingerprint"_L1)},
                                           {u"mods"_s, QJsonArray{u"fabric-thing.jar"_s, u"bare.jar"_s}},
                                           {u"configs"_s, QJsonArray{u"config/deep/nested.json"_s}},
                                           {u"world"_s, u"Survival"_s},
                                           {u"confirmUnknown"_s, true}});
        const QString id = server.value("id"_L1).toString();
        QVERIFY(QRegularExpression(u"^[A-Za-z0-9._-]{1,64}$"_s).match(id).hasMatch());
        QCOMPARE(server.value("instanceId"_L1).toString(), u"alpha"_s);
        QCOMPARE(server.value("copiedWorld"_L1).toString(), u"Survival"_s);
        QCOMPARE(server.value("stage"_L1).toString(), u"files"_s);
        QCOMPARE(server.value("instance"_L1).toObject().value("memory"_L1).toInt(), 6);
        const auto files = servers();
        QCOMPARE(files.value(id + u"/mods/bare.jar"_s), QByteArray("not an archive"));
        QVERIFY(files.contains(id + u"/mods/fabric-thing.jar"_s));
        QVERIFY(!files.contains(id + u"/mods/menu.jar"_s));
        QCOMPARE(files.value(id + u"/config/deep/nested.json"_s), QByteArray("{}"));
        QVERIFY(!files.contains(id + u"/config/thing.toml"_s));
        QCOMPARE(files.value(id + u"/world/region/r.0.0.mca"_s), QByteArray("region"));
        QVERIFY(files.value(id + u"/eula.txt"_s).contains("eula=false"));
        QVERIFY(files.value(id + u"/server.properties"_s).contains("server-ip=127.0.0.1\n"));

        const QVariantList list = run.mc(u"local_server_list"_s, {{u"id"_s, u"alpha"_s}}).value.toList();
        QCOMPARE(list.size(), 1);
        QCOMPARE(object(list.first()).value("id"_L1).toString(), id);
    }

    void installAndCancel()
    {
        Run run = start(60);
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        const QString id = run.ok(u"local_server_prepare"_s,
                                  {{u"id"_s, u"alpha"_s}, {u"fingerprint"_s, review.value("fingerprint"_L1)}, {u"world"_s, u""_s}})
                               .value("id"_L1)
                               .toString();
        const QJsonObject args{{u"action"_s, u"local_server_install"_s}, {u"args"_s, QJsonObject{{u"serverId"_s, id}}}};

        // Cancelled mid-copy: answered at once, nothing committed.
        const auto before = servers();
        const int first = run.bridge->invoke(u"minecraft"_s, args);
        QVERIFY(QTest::qWaitFor([&] { return !run.progress().isEmpty(); }, TestTime::scaled(10000)));
        QElapsedTimer clock;
        clock.start();
        run.bridge->invoke(u"cancel"_s, {});
        QVERIFY(run.recorder->waitForReply(first));
        QVERIFY(clock.elapsed() < TestTime::scaled(1000));
        QVERIFY(run.recorder->reply(first).error.contains("message.core.cancelled"_L1));
        QCOMPARE(servers(), before);
        QVERIFY(QDir(home(u"core/staging"_s)).isEmpty());

        const int second = run.bridge->invoke(u"minecraft"_s, args);
        QVERIFY(run.recorder->waitForReply(second, 60000));
        const QJsonObject installed = object(run.recorder->reply(second).value);
        QCOMPARE(installed.value("stage"_L1).toString(), u"runtime"_s);
        QCOMPARE(installed.value("runtime"_L1).toObject().value("javaMajor"_L1).toInt(), 21);
        const QVariantMap last = run.progress().last();
        QVERIFY(last.value(u"stage"_s).toString().contains("message.core.serverInstall"_L1));
        QCOMPARE(last.value(u"transferred"_s), last.value(u"totalBytes"_s));
        QCOMPARE(readFile(home(u"servers/"_s + id + u"/runtime/vyn-server-standin"_s)),
                 readFile(QFileInfo(QStringLiteral(VYN_CORE_PATH)).absolutePath() + u"/vyn-server-standin"_s));
        QVERIFY(QDir(home(u"core/staging"_s)).isEmpty());
    }

    // The EULA comes first; the server then listens on loopback only, reports
    // "ready", stops on "stop", and a second server on the same port fails to bind.
    void startReadyStop()
    {
        Run run = start();
        const int port = freePort();
        const QString id = ready(run, {{u"port"_s, port}}).value("id"_L1).toString();
        QCOMPARE(readObject(home(u"servers/"_s + id + u"/server.json"_s)).value("settings"_L1).toObject().value("port"_L1).toInt(),
                 port);

        const QJsonObject started = run.ok(u"local_server_start"_s, {{u"serverId"_s, id}});
        QVERIFY(started.value("running"_L1).toBool());
        QVERIFY(waitStatus(run, id, "ready", true));
        QTcpSocket loopback;
        loopback.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(loopback.waitForConnected(3000));
        // Bound to 127.0.0.1 alone: another loopback address finds nobody there.
        QTcpSocket elsewhere;
        elsewhere.connectToHost(QHostAddress(u"127.0.0.2"_s), quint16(port));
        QVERIFY(!elsewhere.waitForConnected(3000));
        QVERIFY(run.mc(u"local_server_start"_s, {{u"serverId"_s, id}}).error.contains("serverRunning"_L1));
        for (const char *action : {"local_server_settings", "local_server_backup", "local_server_install"}) {
            const auto refused = run.mc(QLatin1String(action), {{u"serverId"_s, id}, {u"settings"_s, QJsonObject{}}});
            QVERIFY2(refused.error.contains("serverRunning"_L1), action);
        }
        const auto restore = run.mc(u"local_server_restore"_s,
                                    {{u"serverId"_s, id}, {u"backupId"_s, u"x"_s}, {u"confirmed"_s, true}});
        QVERIFY(restore.error.contains("serverRunning"_L1));

        const QJsonObject stopping = run.ok(u"local_server_stop"_s, {{u"serverId"_s, id}, {u"confirmed"_s, false}});
        QVERIFY(stopping.value("stopping"_L1).toBool() || !stopping.value("running"_L1).toBool());
        QVERIFY(waitStatus(run, id, "running", false));
        const QString console = run.ok(u"local_server_console"_s, {{u"serverId"_s, id}}).value("text"_L1).toString();
        QVERIFY(console.contains("Done ("_L1));
        QVERIFY(console.contains("Stopping the server"_L1));
        QVERIFY(readFile(home(u"servers/"_s + id + u"/logs/latest.log"_s)).contains("Saving worlds"));

        // A port taken by someone else: the server says so and ends.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        QCOMPARE(run.mc(u"local_server_settings"_s,
                        {{u"serverId"_s, id}, {u"settings"_s, QJsonObject{{u"port"_s, int(squatter.serverPort())}}}})
                     .error,
                 QString());
        run.ok(u"local_server_start"_s, {{u"serverId"_s, id}});
        QVERIFY(waitStatus(run, id, "running", false));
        QVERIFY(
            run.ok(u"local_server_console"_s, {{u"serverId"_s, id}}).value("text"_L1).toString().contains("FAILED TO BIND TO PORT"_L1));
    }

    void forceStopNeedsConfirmation()
    {
        Run run = start();
        const QString id = ready(run, {{u"port"_s, freePort()}}).value("id"_L1).toString();
        run.ok(u"local_server_start"_s, {{u"serverId"_s, id}});
        QVERIFY(
            run.mc(u"local_server_force_stop"_s, {{u"serverId"_s, id}, {u"confirmed"_s, false}}).error.contains("serverConfirm"_L1));
        QVERIFY(run.ok(u"local_server_status"_s, {{u"serverId"_s, id}}).value("running"_L1).toBool());
        const QJsonObject killed = run.ok(u"local_server_force_stop"_s, {{u"serverId"_s, id}, {u"confirmed"_s, true}});
        QVERIFY(!killed.value("running"_L1).toBool());
    }

    void startRefusals()
    {
        Run run = start();
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        const QString id = run.ok(u"local_server_prepare"_s,
                                  {{u"id"_s, u"alpha"_s}, {u"fingerprint"_s, review.value("fingerprint"_L1)}})
                               .value("id"_L1)
                               .toString();
        QVERIFY(run.mc(u"local_server_start"_s, {{u"serverId"_s, id}}).error.contains("serverNoRuntime"_L1));
        run.ok(u"local_server_install"_s, {{u"serverId"_s, id}});
        QVERIFY(run.mc(u"local_server_start"_s, {{u"serverId"_s, id}}).error.contains("serverEula"_L1));
        QVERIFY(run.mc(u"local_server_eula"_s, {{u"serverId"_s, id}, {u"accepted"_s, false}}).error.contains("serverEula"_L1));
        for (const QString &bad : {u"../x"_s, u"a/b"_s, u"nothing"_s, QString(65, u'a')})
            QVERIFY2(!run.mc(u"local_server_status"_s, {{u"serverId"_s, bad}}).error.isEmpty(), qPrintable(bad));
    }

    void settingsChecks_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("mention");
        QTest::newRow("port 0") << QJsonObject{{u"port"_s, 0}} << u"serverSetting"_s;
        QTest::newRow("port 65536") << QJsonObject{{u"port"_s, 65536}} << u"serverSetting"_s;
        QTest::newRow("port text") << QJsonObject{{u"port"_s, u"25565\nenable-rcon=true"_s}} << u"serverSetting"_s;
        QTest::newRow("memory 65") << QJsonObject{{u"memory"_s, 65}} << u"serverSetting"_s;
        QTest::newRow("players 16") << QJsonObject{{u"maxPlayers"_s, 16}} << u"serverSetting"_s;
        QTest::newRow("view 1") << QJsonObject{{u"viewDistance"_s, 1}} << u"serverSetting"_s;
        QTest::newRow("view 2.5") << QJsonObject{{u"viewDistance"_s, 2.5}} << u"serverSetting"_s;
        QTest::newRow("difficulty newline") << QJsonObject{{u"difficulty"_s, u"hard\nenable-rcon=true"_s}} << u"serverSetting"_s;
        QTest::newRow("mode") << QJsonObject{{u"gameMode"_s, u"hardcore"_s}} << u"serverSetting"_s;
        QTest::newRow("java missing") << QJsonObject{{u"javaPath"_s, u"/nowhere/java"_s}} << u"serverJava"_s;
        QTest::newRow("java not executable") << QJsonObject{{u"javaPath"_s, u"INSTANCE_JSON"_s}} << u"serverJava"_s;
    }

    void settingsChecks()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(QString, mention);
        if (settings.value("javaPath"_L1).toString() == "INSTANCE_JSON"_L1)
            settings.insert(u"javaPath"_s, home(u"instances/alpha/instance.json"_s));
        Run run = start();
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        const QString id = run.ok(u"local_server_prepare"_s,
                                  {{u"id"_s, u"alpha"_s}, {u"fingerprint"_s, review.value("fingerprint"_L1)}})
                               .value("id"_L1)
                               .toString();
        const QByteArray properties = readFile(home(u"servers/"_s + id + u"/server.properties"_s));
        const auto answer = run.mc(u"local_server_settings"_s, {{u"serverId"_s, id}, {u"settings"_s, settings}});
        QVERIFY2(answer.error.contains(mention), qPrintable(answer.error));
        QCOMPARE(readFile(home(u"servers/"_s + id + u"/server.properties"_s)), properties);
        QVERIFY(!readObject(home(u"servers/"_s + id + u"/server.json"_s)).contains("settings"_L1));
    }

    // Extra keys stay in the record and never reach server.properties; a
    // checked Java is named in the server's start line.
    void settingsKeepExtrasAndJava()
    {
        Run run = start();
        const QString java = home(u"java/bin/java"_s);
        writeFile(java, "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const int port = freePort();
        const QJsonObject record = ready(run,
                                         {{u"port"_s, port},
                                          {u"enable-rcon"_s, true},
                                          {u"motd"_s, u"hi\nop=me"_s},
                                          {u"javaPath"_s, java},
                                          {u"difficulty"_s, u"hard"_s}});
        const QString id = record.value("id"_L1).toString();
        QCOMPARE(record.value("settings"_L1).toObject().value("enable-rcon"_L1), QJsonValue(true));
        QCOMPARE(record.value("settings"_L1).toObject().value("memory"_L1).toInt(), 6);
        const QByteArray properties = readFile(home(u"servers/"_s + id + u"/server.properties"_s));
        QVERIFY(!properties.contains("rcon"));
        QVERIFY(!properties.contains("motd"));
        QVERIFY(!properties.contains("op="));
        QVERIFY(properties.contains("difficulty=hard\n"));
        QVERIFY(properties.contains("server-port=" + QByteArray::number(port) + '\n'));
        run.ok(u"local_server_start"_s, {{u"serverId"_s, id}});
        QVERIFY(waitStatus(run, id, "ready", true));
        QVERIFY(run.ok(u"local_server_console"_s, {{u"serverId"_s, id}}).value("text"_L1).toString().contains(u"Java: "_s + java));
        run.ok(u"local_server_stop"_s, {{u"serverId"_s, id}});
        QVERIFY(waitStatus(run, id, "running", false));
    }

    // Restore brings the backup's bytes back and keeps the world it replaced;
    // everything survives a restart of the core, which stops a running server.
    void backupRestoreAndRestart()
    {
        QString id;
        QString firstBackup;
        {
            Run run = start();
            id = ready(run, {{u"port"_s, freePort()}}).value("id"_L1).toString();
            const QString level = home(u"servers/"_s + id + u"/world/level.dat"_s);
            QCOMPARE(readFile(level), QByteArray("survival level"));
            firstBackup = run.ok(u"local_server_backup"_s, {{u"serverId"_s, id}}).value("id"_L1).toString();
            writeFile(level, "changed level");
            QVERIFY(run.mc(u"local_server_restore"_s, {{u"serverId"_s, id}, {u"backupId"_s, firstBackup}, {u"confirmed"_s, false}})
                        .error.contains("serverConfirm"_L1));
            QVERIFY(!run.mc(u"local_server_restore"_s, {{u"serverId"_s, id}, {u"backupId"_s, u"../.."_s}, {u"confirmed"_s, true}})
                         .error.isEmpty());
            run.ok(u"local_server_restore"_s, {{u"serverId"_s, id}, {u"backupId"_s, firstBackup}, {u"confirmed"_s, true}});
            QCOMPARE(readFile(level), QByteArray("survival level"));
            const QVariantList rows = run.mc(u"local_server_backups"_s, {{u"serverId"_s, id}}).value.toList();
            QCOMPARE(rows.size(), 2);
            const QString saved = object(rows.first()).value("id"_L1).toString();
            QCOMPARE(readFile(home(u"servers/"_s + id + u"/backups/"_s + saved + u"/world/level.dat"_s)),
                     QByteArray("changed level"));
            QVERIFY(QDir(home(u"core/staging"_s)).isEmpty());
            QCOMPARE(run.mc(u"local_server_backup_folder"_s, {{u"serverId"_s, id}}).error, QString());
            QCOMPARE(run.mc(u"local_server_folder"_s, {{u"serverId"_s, id}}).error, QString());

            run.ok(u"local_server_start"_s, {{u"serverId"_s, id}});
            QVERIFY(waitStatus(run, id, "ready", true));
            // The front end's shutdown: the core stops its server and still
            // ends within the 1500 ms it is given, so it is never terminated.
            QElapsedTimer clock;
            clock.start();
            QVERIFY(QMetaObject::invokeMethod(run.bridge.get(), "onAboutToQuit"));
            QVERIFY(clock.elapsed() < TestTime::scaled(1500));
        }
        QVERIFY(readFile(home(u"servers/"_s + id + u"/logs/latest.log"_s)).contains("Stopping the server"));
        Run again = start();
        const QVariantList list = again.mc(u"local_server_list"_s, {{u"id"_s, u"alpha"_s}}).value.toList();
        QCOMPARE(list.size(), 1);
        const QJsonObject record = object(list.first());
        QCOMPARE(record.value("stage"_L1).toString(), u"runtime"_s);
        QVERIFY(record.value("eulaAcceptedAt"_L1).toDouble() > 0);
        QVERIFY(!again.ok(u"local_server_status"_s, {{u"serverId"_s, id}}).value("running"_L1).toBool());
        QCOMPARE(again.mc(u"local_server_backups"_s, {{u"serverId"_s, id}}).value.toList().size(), 2);
        QVERIFY(again.ok(u"local_server_console"_s, {{u"serverId"_s, id}}).value("text"_L1).toString().contains("Done ("_L1));
    }

    // An instance named with spaces and other letters still gets a server id
    // that later commands accept.
    void serverIdOfAnyInstanceName()
    {
        writeFile(home(u"instances/My Pack ü/instance.json"_s), R"({"name": "My Pack", "gameVersion": "1.21.1"})");
        Run run = start();
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"My Pack ü"_s}});
        const QString id = run.ok(u"local_server_prepare"_s,
                                  {{u"id"_s, u"My Pack ü"_s}, {u"fingerprint"_s, review.value("fingerprint"_L1)}})
                               .value("id"_L1)
                               .toString();
        QVERIFY2(QRegularExpression(u"^[A-Za-z0-9._-]{1,64}$"_s).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(run.mc(u"local_server_status"_s, {{u"serverId"_s, id}}).error, QString());
        QCOMPARE(run.mc(u"local_server_list"_s, {{u"id"_s, u"My Pack ü"_s}}).value.toList().size(), 1);
    }

    void javaFollowsTheGameVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("major");
        QTest::newRow("1.21.1") << u"1.21.1"_s << 21;
        QTest::newRow("1.20.5") << u"1.20.5"_s << 21;
        QTest::newRow("1.20.4") << u"1.20.4"_s << 17;
        QTest::newRow("1.18") << u"1.18"_s << 17;
        QTest::newRow("1.17.1") << u"1.17.1"_s << 16;
        QTest::newRow("1.16.5") << u"1.16.5"_s << 8;
    }

    void javaFollowsTheGameVersion()
    {
        QFETCH(QString, version);
        QFETCH(int, major);
        writeFile(home(u"instances/alpha/instance.json"_s),
                  QJsonObject{{u"name"_s, u"Alpha"_s}, {u"gameVersion"_s, version}, {u"loader"_s, u"fabric"_s}});
        Run run = start();
        const QJsonObject review = run.ok(u"local_server_review"_s, {{u"id"_s, u"alpha"_s}});
        const QString id = run.ok(u"local_server_prepare"_s,
                                  {{u"id"_s, u"alpha"_s}, {u"fingerprint"_s, review.value("fingerprint"_L1)}})
                               .value("id"_L1)
                               .toString();
        QCOMPARE(
            run.ok(u"local_server_install"_s, {{u"serverId"_s, id}}).value("runtime"_L1).toObject().value("javaMajor"_L1).toInt(),
            major);
    }
};

QTEST_GUILESS_MAIN(LocalServerTest)
#include "tst_localserver.moc"
