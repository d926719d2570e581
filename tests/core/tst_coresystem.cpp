#include "corerun.h"
#include "testtime.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace CoreRuns;

// The machine facts and the fixed folders of the home, through the real bridge.
class CoreSystemTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    CoreRun start(const Variables &variables = {{"VYN_LAUNCHER_TEST", "1"}}) { return startCore(m_home.path(), variables); }

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void gpuInfoFromFixture()
    {
        writeFile(m_home.filePath(QStringLiteral("core/gpu.json")),
                  QJsonObject{{QStringLiteral("adapters"), QJsonArray{QStringLiteral("NVIDIA GPU"), 7, QStringLiteral("Intel GPU")}},
                              {QStringLiteral("ready"), true}});
        CoreRun run = start();
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("game_gpu_info"));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject info = object(reply.value);
        QCOMPARE(info.value(QLatin1String("adapters")).toArray(),
                 (QJsonArray{QStringLiteral("NVIDIA GPU"), QStringLiteral("Intel GPU")}));
        QCOMPARE(info.value(QLatin1String("ready")), QJsonValue(true));
        QCOMPARE(info.value(QLatin1String("supported")), QJsonValue(true));
    }

    // Without the fixture the answer is this machine's: only its shape is known.
    void gpuInfoFromTheMachine()
    {
        CoreRun run = start();
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("game_gpu_info"));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject info = object(reply.value);
        QVERIFY(info.value(QLatin1String("adapters")).isArray());
        for (const QJsonValue &name : info.value(QLatin1String("adapters")).toArray())
            QVERIFY(name.toString().endsWith(QLatin1String("GPU")) || name.toString().startsWith(QLatin1String("GPU ")));
        const bool nvidia = info.value(QLatin1String("adapters")).toArray().contains(QStringLiteral("NVIDIA GPU"));
        QCOMPARE(info.value(QLatin1String("ready")).toBool(),
                 nvidia && QFileInfo::exists(QStringLiteral("/proc/driver/nvidia/version")));
        QCOMPARE(info.value(QLatin1String("supported")), QJsonValue(true));
    }

    void openFolderTargets_data()
    {
        QTest::addColumn<QJsonValue>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("game") << QJsonValue(QStringLiteral("game")) << true;
        QTest::newRow("home") << QJsonValue(QStringLiteral("home")) << true;
        QTest::newRow("disabled mods") << QJsonValue(QStringLiteral("disabledMods")) << true;
        QTest::newRow("a path") << QJsonValue(QStringLiteral("../etc")) << false;
        QTest::newRow("another case") << QJsonValue(QStringLiteral("Game")) << false;
        QTest::newRow("none") << QJsonValue() << false;
    }

    void openFolderTargets()
    {
        QFETCH(QJsonValue, target);
        QFETCH(bool, accepted);
        CoreRun run = start();
        QJsonObject args;
        if (!target.isNull())
            args.insert(QStringLiteral("target"), target);
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("open_folder"), args);
        QCOMPARE(reply.error.isEmpty(), accepted);
        // The game folder is made when it is missing.
        QCOMPARE(QFileInfo(m_home.filePath(QStringLiteral("instances"))).isDir(), target == QJsonValue(QStringLiteral("game")));
    }

    // Outside test runs the folder goes to the desktop's opener as one argument.
    void openFolderHandsThePathOn()
    {
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("opened"));
        writeFile(bin.filePath(QStringLiteral("xdg-open")),
                  "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + log.toUtf8() + ".part\"\nmv \"" + log.toUtf8() + ".part\" \""
                      + log.toUtf8() + "\"\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CoreRun run = start({{"VYN_LAUNCHER_TEST", ""}, {"PATH", bin.path().toUtf8() + ":/usr/bin:/bin"}});
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("open_folder"),
                                                     {{QStringLiteral("target"), QStringLiteral("game")}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), TestTime::scaled(5000));
        QCOMPARE(readFile(log), (m_home.filePath(QStringLiteral("instances")) + u'|').toUtf8());
        // A folder that is not there is refused before anything is started.
        QVERIFY(
            !run.call(QStringLiteral("open_folder"), {{QStringLiteral("target"), QStringLiteral("disabledMods")}}).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CoreSystemTest)
#include "tst_coresystem.moc"
