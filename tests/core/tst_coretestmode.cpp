// What a test run of the launcher relies on in the core: a fixed region, an
// answer to every request, no events unasked, and settings that survive a
// folder in the file's place.
#include "corerun.h"

#include "testtime.h"

#include <QJsonArray>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using CoreRuns::CoreRun;

class TestCoreTestMode : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QString path(const QString &name) const { return m_home->filePath(name); }

private slots:
    void init() { m_home = std::make_unique<QTemporaryDir>(); }

    void region_data()
    {
        QTest::addColumn<QByteArray>("testMode");
        QTest::addColumn<QByteArray>("scenario"); // empty: none
        QTest::addColumn<QString>("country");
        QTest::newRow("test mode ignores the locale") << QByteArray("1") << QByteArray() << u"UA"_s;
        QTest::newRow("scenario") << QByteArray("1") << QByteArray(R"({"country": "PL"})") << u"PL"_s;
        QTest::newRow("outside test mode") << QByteArray() << QByteArray() << u"DE"_s;
        // Outside test mode the scenario is not read at all.
        QTest::newRow("scenario outside test mode") << QByteArray() << QByteArray(R"({"country": "PL"})") << u"DE"_s;
    }
    void region()
    {
        QFETCH(QByteArray, testMode);
        QFETCH(QByteArray, scenario);
        QFETCH(QString, country);
        CoreRuns::Variables variables{{"VYN_LAUNCHER_TEST", testMode}, {"LC_ALL", "de_DE.UTF-8"}};
        if (!scenario.isEmpty()) {
            CoreRuns::writeFile(path(u"scenario.json"_s), scenario);
            variables.append({"VYN_LAUNCHER_CORE_SCENARIO", path(u"scenario.json"_s).toUtf8()});
        }
        CoreRun run = CoreRuns::startCore(m_home->path(), variables);
        const BridgeRecorder::Reply reply = run.call(u"launcher_region"_s);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(reply.value.toMap().value(u"country"_s).toString(), country);
    }

    // A flood of polls, window reports and commands nobody knows: every id is
    // answered, the unknown with a plain error, and polls answer alike while
    // nothing changes.
    void everyRequestAnswered()
    {
        CoreRun run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
        QList<int> polls, windows, unknown, lists;
        // In waves the bridge lets through at once (it caps what is pending).
        for (int i = 0; i < 200; ++i) {
            if (i > 0 && i % 50 == 0)
                QVERIFY(QTest::qWaitFor([&] { return run.recorder->replies.size() >= i; }, TestTime::scaled(10000)));
            switch (i % 5) {
            case 0:
                polls.append(run.bridge->invoke(u"context"_s));
                break;
            case 1:
                windows.append(run.bridge->invoke(u"__window_state"_s, {{u"revision"_s, i}}));
                break;
            case 2:
                unknown.append(run.bridge->invoke(u"no_such_command_%1"_s.arg(i)));
                break;
            case 3:
                lists.append(run.bridge->invoke(u"minecraft"_s, {{u"action"_s, u"list"_s}}));
                break;
            default:
                polls.append(run.bridge->invoke(u"launcher_region"_s));
                break;
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return run.recorder->replies.size() >= 200; }, TestTime::scaled(20000)));
        QCOMPARE(run.recorder->replies.size(), 200);
        for (int id : std::as_const(unknown)) {
            const QString error = run.recorder->reply(id).error;
            QVERIFY2(error.startsWith(u"Unknown command"_s), qPrintable(error));
        }
        for (const QList<int> *answered : {&polls, &windows, &lists}) {
            for (int id : *answered)
                QVERIFY2(run.recorder->reply(id).error.isEmpty(), qPrintable(run.recorder->reply(id).error));
        }
        for (int id : std::as_const(windows))
            QVERIFY(run.recorder->reply(id).value.isNull());
        QCOMPARE(run.recorder->reply(polls.last()).value, run.recorder->reply(polls.at(1)).value);
        QCOMPARE(run.recorder->reply(polls.constFirst()).value, run.recorder->reply(polls.at(polls.size() - 2)).value);
    }

    // What the windows and pages ask for when they open: each gets a real
    // answer at once, none an unknown name.
    void openingCommandsAnswered()
    {
        CoreRun run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
        auto action = [](const char *name, const QJsonObject &args = {}) {
            return QJsonObject{{u"action"_s, QString::fromLatin1(name)}, {u"args"_s, args}};
        };
        const QList<std::pair<QString, QJsonObject>> commands{
            {u"launcher_storage"_s, {}},
            {u"game_gpu_info"_s, {}},
            {u"launcher_region"_s, {}},
            {u"presence_status"_s, {}},
            {u"ai_keys"_s, action("get")},
            {u"check_launcher_update"_s, {}},
            {u"logs"_s, {}},
            {u"minecraft"_s, action("versions")},
            {u"minecraft"_s, action("version_sources")},
            {u"minecraft"_s, action("dna_configs")},
            {u"minecraft"_s, action("dna_describe")},
            {u"minecraft"_s, action("pack_channel_info")},
            {u"minecraft"_s, action("dna_icons")},
            {u"lan_session"_s, action("status")},
            {u"lan_session"_s, action("activity")},
            {u"minecraft"_s, action("local_server_review")},
            {u"minecraft"_s, action("local_server_list")},
            {u"minecraft"_s, action("local_server_backups")},
            {u"minecraft"_s, action("detect_instances")},
            {u"minecraft"_s, action("accounts")},
            {u"minecraft"_s, action("categories")},
            {u"minecraft"_s, action("search")},
            {u"launcher_activity"_s, {}},
        };
        for (const auto &[command, args] : commands) {
            const BridgeRecorder::Reply reply = run.call(command, args);
            QVERIFY2(!reply.error.startsWith(u"Unknown command"_s) && !reply.error.startsWith(u"Unknown action"_s),
                     qPrintable(command + u' ' + args.value(u"action"_s).toString() + u": "_s + reply.error));
        }
        // Test profiles show the region's product and no earlier logs.
        QCOMPARE(run.call(u"launcher_region"_s).value.toMap().value(u"country"_s).toString(), u"UA"_s);
        QVERIFY(run.call(u"check_launcher_update"_s).value.isNull());
        QCOMPARE(run.call(u"logs"_s).value.toList(), QVariantList());
    }

    // Only a client this core started can be brought forward.
    void focusRefusesForeignProcesses()
    {
        CoreRun run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QList<QJsonValue> targets{0, 4294967295.0, -1,          double(QCoreApplication::applicationPid()),
                                        1, u"12"_s,      QJsonValue()};
        for (const QJsonValue &target : targets) {
            const BridgeRecorder::Reply reply = run.call(u"focus_game"_s, {{u"target"_s, target}});
            QVERIFY2(!reply.error.isEmpty(), qPrintable(QString::number(target.toDouble())));
        }
    }

    // The language and the bridge switch land in the settings file whole,
    // and a new core reads them back.
    void languageAndBridgePersist()
    {
        const QJsonObject saved{{u"language"_s, u"ru"_s}, {u"talvoraBridge"_s, true}};
        {
            CoreRun run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
            QVERIFY(run.call(u"save_settings"_s, {{u"settings"_s, saved}}).error.isEmpty());
            QCOMPARE(CoreRuns::readObject(path(u"settings.json"_s)), saved);
            QCOMPARE(QDir(m_home->path()).entryList({u"settings.json*"_s}, QDir::Files | QDir::Hidden),
                     QStringList{u"settings.json"_s});
        }
        CoreRun again = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
        QCOMPARE(CoreRuns::object(again.call(u"context"_s).value).value(u"settings"_s).toObject(), saved);
    }

    void nothingPushedUnasked()
    {
        CoreRun run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
        QTest::qWait(3000);
        QStringList names;
        for (const BridgeRecorder::Pushed &event : std::as_const(run.recorder->events))
            names.append(event.name);
        QCOMPARE(names, QStringList{u"__ready"_s});
    }

    // A folder where the settings file belongs: the save fails and leaves
    // nothing behind, the core keeps answering defaults, and once the folder
    // is gone the next save goes through.
    void settingsBlockedByAFolder()
    {
        CoreRun run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const QJsonObject english{{u"language"_s, u"en"_s}};
        const QJsonObject russian{{u"language"_s, u"ru"_s}};
        auto settings = [&] { return CoreRuns::object(run.call(u"context"_s).value).value(u"settings"_s).toObject(); };
        QVERIFY(run.call(u"save_settings"_s, {{u"settings"_s, english}}).error.isEmpty());
        QVERIFY(QFile::remove(path(u"settings.json"_s)));
        QVERIFY(QDir(m_home->path()).mkdir(u"settings.json"_s));

        const BridgeRecorder::Reply blocked = run.call(u"save_settings"_s, {{u"settings"_s, russian}});
        QVERIFY(!blocked.error.isEmpty());
        QCOMPARE(settings(), QJsonObject());
        QCOMPARE(QDir(m_home->path()).entryList({u"settings.json*"_s}, QDir::AllEntries | QDir::Hidden),
                 QStringList{u"settings.json"_s});
        QVERIFY(QDir(path(u"settings.json"_s)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

        QVERIFY(QDir(m_home->path()).rmdir(u"settings.json"_s));
        QVERIFY(run.call(u"save_settings"_s, {{u"settings"_s, russian}}).error.isEmpty());
        QCOMPARE(CoreRuns::readObject(path(u"settings.json"_s)), russian);
        QCOMPARE(settings(), russian);
    }
};

QTEST_GUILESS_MAIN(TestCoreTestMode)
#include "tst_coretestmode.moc"
