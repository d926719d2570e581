#include "corerun.h"

#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

// Launching games in the stand-in core: the steps, the game process and its
// session, cancelling, bringing a game forward and sessions of an earlier core.
class GamesTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRuns::CoreRun
    {
        int send(const QString &action, const QJsonObject &args)
        {
            return bridge->invoke(QStringLiteral("minecraft"),
                                  {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
        }
        BridgeRecorder::Reply launch(const QString &id) { return mc(QStringLiteral("launch"), {{QStringLiteral("id"), id}}); }
        QJsonObject context() { return QJsonObject::fromVariantMap(recorder->call(QStringLiteral("context")).value.toMap()); }
        QList<QVariant> payloads(const QString &name) const
        {
            QList<QVariant> list;
            for (const auto &pushed : recorder->events) {
                if (pushed.name == name)
                    list.append(pushed.payload);
            }
            return list;
        }
    };

    Run start(int stepDelayMs = 0)
    {
        write(home(QStringLiteral("scenario.json")),
              QJsonObject{{QStringLiteral("commands"),
                           QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("minecraft")},
                                                  {QStringLiteral("action"), QStringLiteral("launch")},
                                                  {QStringLiteral("stepDelayMs"), stepDelayMs}}}}});
        return CoreRuns::startCore<Run>(
            m_home.path(),
            {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()}});
    }

    QString home(const QString &relative) const { return m_home.filePath(relative); }

    static void write(const QString &path, const QByteArray &bytes) { CoreRuns::writeFile(path, bytes); }
    static void write(const QString &path, const QJsonObject &object) { CoreRuns::writeFile(path, object); }
    static QJsonObject read(const QString &path) { return CoreRuns::readObject(path); }

    void instance(const QString &id, const QJsonObject &extra = {})
    {
        QJsonObject record{{QStringLiteral("name"), QStringLiteral("Instance %1").arg(id)},
                           {QStringLiteral("gameVersion"), QStringLiteral("1.21.1")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            record.insert(it.key(), it.value());
        write(home(QStringLiteral("instances/%1/instance.json").arg(id)), record);
        write(home(QStringLiteral("instances/%1/game/mods/a.jar").arg(id)), "a");
        write(home(QStringLiteral("instances/%1/game/config/b.txt").arg(id)), "b");
    }

    QStringList sessionFiles() const
    {
        return QDir(home(QStringLiteral("core/sessions"))).entryList({QStringLiteral("*.json")}, QDir::Files);
    }

    static qint64 pidOf(const QJsonObject &context, int index = 0)
    {
        return context.value(QLatin1String("clients")).toArray().at(index).toObject().value(QLatin1String("pid")).toInteger();
    }

    static qint64 startTicks(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray stat = file.readAll();
        return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19).toLongLong();
    }

    static QString stageKey(const QVariant &payload)
    {
        const QString stage = payload.toMap().value(QStringLiteral("stage")).toString();
        const QString prefix = QStringLiteral("VYN_MESSAGE ");
        if (!stage.startsWith(prefix))
            return {};
        return QJsonDocument::fromJson(stage.mid(prefix.size()).toUtf8()).object().value(QLatin1String("key")).toString();
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void launchStartsASession()
    {
        instance(QStringLiteral("alpha"), {{QStringLiteral("shelf"), QStringLiteral("kept")}});
        write(home(QStringLiteral("settings.json")), QJsonObject{{QStringLiteral("name"), QStringLiteral("Steve")}});
        Run run = start();
        const BridgeRecorder::Reply reply = run.launch(QStringLiteral("alpha"));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QVERIFY(reply.value.isNull() || !reply.value.isValid());

        QStringList stages;
        for (const QVariant &payload : run.payloads(QStringLiteral("progress"))) {
            if (!stages.contains(stageKey(payload)))
                stages.append(stageKey(payload));
        }
        QCOMPARE(stages,
                 (QStringList{QStringLiteral("message.core.launchCheck"), QStringLiteral("message.core.launchRuntime"),
                              QStringLiteral("message.core.launchStart")}));
        const QVariantMap check = run.payloads(QStringLiteral("progress")).first().toMap();
        QCOMPARE(check.value(QStringLiteral("total")).toInt(), 2);
        const QVariantMap copied =
            run.payloads(QStringLiteral("progress")).at(run.payloads(QStringLiteral("progress")).size() - 2).toMap();
        QCOMPARE(copied.value(QStringLiteral("transferred")), copied.value(QStringLiteral("totalBytes")));
        QVERIFY(copied.value(QStringLiteral("totalBytes")).toLongLong() > 0);
        // The keys are in every catalogue.
        for (const char *language : {"en", "ru", "uk"}) {
            const QJsonObject catalogue = read(
                QStringLiteral(VYN_SOURCE_DIR "/assets/translations/%1/core.json").arg(QLatin1String(language)));
            for (const QString &key : stages + QStringList{QStringLiteral("message.core.cancelled")})
                QVERIFY2(catalogue.contains(key), qPrintable(key + QStringLiteral(" in ") + QLatin1String(language)));
        }
        QCOMPARE(run.payloads(QStringLiteral("__window")).value(0).toMap().value(QStringLiteral("action")).toString(),
                 QStringLiteral("hide"));
        QCOMPARE(run.payloads(QStringLiteral("game")), QList<QVariant>{true});

        const QJsonObject context = run.context();
        QCOMPARE(context.value(QLatin1String("running")), QJsonValue(true));
        const QJsonObject client = context.value(QLatin1String("clients")).toArray().at(0).toObject();
        QCOMPARE(client.value(QLatin1String("player")).toString(), QStringLiteral("Steve"));
        QCOMPARE(client.value(QLatin1String("label")).toString(), QStringLiteral("Instance alpha"));
        QCOMPARE(client.value(QLatin1String("vyn")), QJsonValue(false));
        const qint64 pid = pidOf(context);
        QVERIFY(pid > 0);
        const QJsonObject session = read(home(QStringLiteral("core/sessions/%1.json").arg(pid)));
        QCOMPARE(session.value(QLatin1String("instanceId")).toString(), QStringLiteral("alpha"));
        QCOMPARE(session.value(QLatin1String("startTicks")).toInteger(), startTicks(pid));
        const QJsonObject record = read(home(QStringLiteral("instances/alpha/instance.json")));
        QVERIFY(qAbs(record.value(QLatin1String("lastPlayed")).toInteger() - QDateTime::currentSecsSinceEpoch()) < 30);
        QCOMPARE(record.value(QLatin1String("shelf")).toString(), QStringLiteral("kept"));
        QCOMPARE(read(home(QStringLiteral("core/playtime.json")))
                     .value(QLatin1String("alpha"))
                     .toObject()
                     .value(QLatin1String("launches"))
                     .toInt(),
                 1);
        QVERIFY(QFileInfo(home(QStringLiteral("cache/core/runtime/vyn-game-standin"))).isExecutable());

        // A running instance is not started twice, and the refusal names it as the player does.
        QCOMPARE(run.launch(QStringLiteral("alpha")).error, QStringLiteral("The instance \"Instance alpha\" is already running"));

        // Its own game comes forward; other numbers name no game.
        const BridgeRecorder::Reply focus = run.recorder->call(QStringLiteral("focus_game"),
                                                               {{QStringLiteral("target"), double(pid)}});
        QVERIFY2(focus.error.isEmpty(), qPrintable(focus.error));
        for (double target : {0.0, 4294967295.0, 1.5})
            QCOMPARE(run.recorder->call(QStringLiteral("focus_game"), {{QStringLiteral("target"), target}}).error,
                     QStringLiteral("Game client is not running"));

        // The game's exit ends the session.
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 2));
        QCOMPARE(run.payloads(QStringLiteral("game")).last(), QVariant(false));
        QVERIFY(sessionFiles().isEmpty());
        QCOMPARE(run.context().value(QLatin1String("clients")).toArray(), QJsonArray());
        QVERIFY(
            read(home(QStringLiteral("core/playtime.json"))).value(QLatin1String("alpha")).toObject().contains(QLatin1String("millis")));

        // The runtime copied once is used again.
        const int before = int(run.payloads(QStringLiteral("progress")).size());
        QVERIFY(run.launch(QStringLiteral("alpha")).error.isEmpty());
        int runtimeSteps = 0;
        for (const QVariant &payload : run.payloads(QStringLiteral("progress")).mid(before))
            runtimeSteps += stageKey(payload) == QStringLiteral("message.core.launchRuntime");
        QCOMPARE(runtimeSteps, 1);
        ::kill(pid_t(pidOf(run.context())), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 4));
    }

    void refusedLaunches_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("instanceJava");
        QTest::addColumn<QString>("settingsJava");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown") << QStringLiteral("nobody") << QString() << QString() << QStringLiteral("nobody");
        QTest::newRow("outside") << QStringLiteral("../alpha") << QString() << QString() << QStringLiteral("alpha");
        QTest::newRow("instance java missing")
            << QStringLiteral("alpha") << QStringLiteral("/no/such/java") << QString() << QStringLiteral("Java");
        QTest::newRow("settings java not executable")
            << QStringLiteral("alpha") << QString() << QStringLiteral("HOME/plain.txt") << QStringLiteral("Java");
        QTest::newRow("relative java") << QStringLiteral("alpha") << QStringLiteral("bin/java") << QString()
                                       << QStringLiteral("Java");
    }

    void refusedLaunches()
    {
        QFETCH(QString, id);
        QFETCH(QString, instanceJava);
        QFETCH(QString, settingsJava);
        QFETCH(QString, mentions);
        write(home(QStringLiteral("plain.txt")), "not a program");
        instance(QStringLiteral("alpha"),
                 instanceJava.isEmpty() ? QJsonObject() : QJsonObject{{QStringLiteral("javaPath"), instanceJava}});
        if (!settingsJava.isEmpty())
            write(home(QStringLiteral("settings.json")),
                  QJsonObject{{QStringLiteral("javaPath"), settingsJava.replace(QStringLiteral("HOME"), m_home.path())}});
        Run run = start();
        const BridgeRecorder::Reply reply = run.launch(id);
        QVERIFY2(reply.error.contains(mentions), qPrintable(reply.error));
        QVERIFY(sessionFiles().isEmpty());
        QCOMPARE(run.recorder->eventCount(QStringLiteral("game")), 0);
    }

    // "game" tells whether any game is still alive.
    void twoSessions()
    {
        instance(QStringLiteral("one"));
        instance(QStringLiteral("two"));
        write(home(QStringLiteral("settings.json")), QJsonObject{{QStringLiteral("hideDuringGame"), false}});
        Run run = start();
        QVERIFY(run.launch(QStringLiteral("one")).error.isEmpty());
        QVERIFY(run.launch(QStringLiteral("two")).error.isEmpty());
        QCOMPARE(run.recorder->eventCount(QStringLiteral("__window")), 0);
        const QJsonObject context = run.context();
        QCOMPARE(context.value(QLatin1String("clients")).toArray().size(), 2);
        ::kill(pid_t(pidOf(context, 0)), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 3));
        QCOMPARE(run.payloads(QStringLiteral("game")).last(), QVariant(true));
        ::kill(pid_t(pidOf(context, 1)), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 4));
        QCOMPARE(run.payloads(QStringLiteral("game")).last(), QVariant(false));
        QVERIFY(sessionFiles().isEmpty());
    }

    // A record whose process lives with the same start is taken back and
    // watched; one whose process is gone, or is another process now, is dropped.
    void recordsOfAnEarlierCore()
    {
        instance(QStringLiteral("alpha"));
        QProcess live;
        live.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(live.waitForStarted());
        const qint64 pid = live.processId();
        const auto record = [](qint64 pid, qint64 ticks) {
            return QJsonObject{{QStringLiteral("pid"), pid},
                               {QStringLiteral("instanceId"), QStringLiteral("alpha")},
                               {QStringLiteral("player"), QStringLiteral("Alex")},
                               {QStringLiteral("label"), QStringLiteral("Old")},
                               {QStringLiteral("vyn"), false},
                               {QStringLiteral("startedAt"), 1},
                               {QStringLiteral("startTicks"), ticks}};
        };
        write(home(QStringLiteral("core/sessions/%1.json").arg(pid)), record(pid, startTicks(pid)));
        // The test's own pid with another start: a reused number.
        const qint64 reused = QCoreApplication::applicationPid();
        write(home(QStringLiteral("core/sessions/%1.json").arg(reused)), record(reused, startTicks(reused) + 1));
        write(home(QStringLiteral("core/sessions/999999999.json")), record(999999999, 5));

        Run run = start();
        QCOMPARE(sessionFiles(), QStringList{QStringLiteral("%1.json").arg(pid)});
        const QJsonObject context = run.context();
        QCOMPARE(context.value(QLatin1String("running")), QJsonValue(true));
        QCOMPARE(pidOf(context), pid);
        QCOMPARE(run.recorder->call(QStringLiteral("focus_game"), {{QStringLiteral("target"), double(pid)}}).error,
                 QStringLiteral("This game window cannot be brought forward here"));
        QVERIFY(run.launch(QStringLiteral("alpha")).error.contains(QStringLiteral("already running")));

        live.kill();
        live.waitForFinished();
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 1));
        QCOMPARE(run.payloads(QStringLiteral("game")).last(), QVariant(false));
        QVERIFY(sessionFiles().isEmpty());
    }

    // Cancel is answered at once; the launch then fails and leaves nothing.
    void cancelInPreparation()
    {
        instance(QStringLiteral("alpha"));
        Run run = start(150);
        const int launch = run.send(QStringLiteral("launch"), {{QStringLiteral("id"), QStringLiteral("alpha")}});
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QVariant &payload : run.payloads(QStringLiteral("progress"))) {
                    if (stageKey(payload) == QStringLiteral("message.core.launchRuntime"))
                        return true;
                }
                return false;
            },
            TestTime::scaled(10000)));
        const int cancel = run.bridge->invoke(QStringLiteral("cancel"), {});
        QVERIFY(run.recorder->waitForReply(launch));
        QVERIFY(run.recorder->hasReply(cancel));
        const auto index = [&](int id) {
            for (qsizetype i = 0; i < run.recorder->replies.size(); ++i) {
                if (run.recorder->replies.at(i).id == id)
                    return i;
            }
            return qsizetype(-1);
        };
        QVERIFY(index(cancel) < index(launch));
        QCOMPARE(run.recorder->reply(cancel).error, QString());
        QVERIFY2(run.recorder->reply(launch).error.contains(QStringLiteral("message.core.cancelled")),
                 qPrintable(run.recorder->reply(launch).error));
        QVERIFY(sessionFiles().isEmpty());
        QCOMPARE(QDir(home(QStringLiteral("cache/core/runtime"))).entryList(QDir::Files), QStringList());
        QCOMPARE(run.recorder->eventCount(QStringLiteral("game")), 0);
        QCOMPARE(run.context().value(QLatin1String("running")), QJsonValue(false));
        // The instance can be launched again.
        QVERIFY(run.launch(QStringLiteral("alpha")).error.isEmpty());
        ::kill(pid_t(pidOf(run.context())), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 2));
    }

    void serverAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name and port") << QStringLiteral("play.example.net:25565") << true;
        QTest::newRow("bracketed v6") << QStringLiteral("[::1]:25566") << true;
        QTest::newRow("bare name") << QStringLiteral("mc-1.example") << true;
        QTest::newRow("space") << QStringLiteral("bad host") << false;
        QTest::newRow("port 0") << QStringLiteral("host:0") << false;
        QTest::newRow("port 65536") << QStringLiteral("host:65536") << false;
        QTest::newRow("named port") << QStringLiteral("host:port") << false;
        QTest::newRow("shell") << QStringLiteral("host;rm") << false;
        QTest::newRow("too long") << QString(256, u'a') << false;
        QTest::newRow("empty") << QString() << false;
    }

    void serverAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        instance(QStringLiteral("alpha"));
        write(home(QStringLiteral("core/recent-servers.json")),
              QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("instanceId"), QStringLiteral("alpha")},
                                                   {QStringLiteral("address"), QStringLiteral("old.example")}}})
                  .toJson());
        Run run = start();
        const BridgeRecorder::Reply reply = run.mc(
            QStringLiteral("launch_server"),
            {{QStringLiteral("id"), QStringLiteral("alpha")}, {QStringLiteral("address"), address}});
        QCOMPARE(reply.error.isEmpty(), valid);
        QFile file(home(QStringLiteral("core/recent-servers.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).array();
        if (!valid) {
            QCOMPARE(rows.size(), 1);
            return;
        }
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toObject().value(QLatin1String("address")).toString(), address);
        QCOMPARE(rows.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("Instance alpha"));
        const qint64 pid = pidOf(run.context());
        QCOMPARE(read(home(QStringLiteral("core/sessions/%1.json").arg(pid))).value(QLatin1String("address")).toString(), address);
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 2));
    }
};

QTEST_GUILESS_MAIN(GamesTest)
#include "tst_games.moc"
