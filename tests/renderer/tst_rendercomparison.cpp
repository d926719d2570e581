#include "corerun.h"
#include "rendercomparison.h"

#include "testtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdlib>

using namespace Qt::StringLiterals;
using CoreRuns::readObject;
using CoreRuns::writeFile;

namespace {

const char planVariable[] = "VYN_TEST_RENDER_PLAN";

// The benchmark child stand-in: finds its run's name from the profile's
// settings, notes what it was given beside its report, then does what the
// plan says for that name ("proper" when the plan names nothing).
int fakeChild(const QStringList &arguments)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = env.value(u"VYN_QT_HOME"_s);
    const QString reportPath = env.value(u"VYN_QT_RENDER_REPORT"_s);
    const QJsonObject settings = readObject(home + "/settings.json"_L1);
    const QString name = settings.value("hardwareAcceleration"_L1).toBool(true) ? settings.value("renderer"_L1).toString()
                                                                                : u"software"_s;
    const QString action = readObject(env.value(QLatin1StringView(planVariable))).value(name).toString(u"proper"_s);

    QJsonObject seenEnv;
    for (const QString &key : env.keys()) {
        if (key.startsWith("VYN_"_L1) || key.startsWith("QSG_"_L1) || key == "QT_QUICK_BACKEND"_L1)
            seenEnv.insert(key, env.value(key));
    }
    const QString firstInstance = home + "/instances/11111111-1111-4111-8111-000000000001"_L1;
    writeFile(reportPath + ".seen"_L1,
              {
                  {"arguments"_L1, QJsonArray::fromStringList(arguments.mid(1))},
                  {"environment"_L1, seenEnv},
                  {"settings"_L1, settings},
                  {"instances"_L1, int(QDir(home + "/instances"_L1).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size())},
                  {"mods"_L1, int(QDir(firstInstance + "/game/mods"_L1).entryList({u"*.jar"_s}, QDir::Files).size())},
                  {"secondMods"_L1,
                   int(QDir(home + "/instances/11111111-1111-4111-8111-000000000002/game/mods"_L1).entryList(QDir::Files).size())},
                  {"firstInstance"_L1, readObject(firstInstance + "/instance.json"_L1)},
              });
    writeFile(reportPath + ".progress"_L1, {{"phase"_L1, u"render.idle"_s}});

    QJsonObject report{{"schema"_L1, 2}, {"requested"_L1, name}, {"available"_L1, true}, {"reason"_L1, u""_s}};
    if (action == "slow"_L1 || action == "hang"_L1)
        QThread::sleep(action == "hang"_L1 ? 60 : 1);
    if (action == "crash"_L1)
        std::abort();
    if (action == "noreport"_L1)
        return 0;
    if (action == "oversized"_L1)
        report.insert("padding"_L1, QString(130000, u'x'));
    if (action == "wrongRequested"_L1) {
        // Another run's report, of a shape without a reason.
        report.insert("requested"_L1, u"opengl"_s);
        report.remove("reason"_L1);
    }
    if (action == "cancelled"_L1) {
        report.insert("available"_L1, false);
        report.insert("reason"_L1, u"render.cancelled"_s);
    }
    writeFile(reportPath, report);
    // As a child whose graphics fail as its window goes: after a proper report.
    if (action == "crashAtExit"_L1)
        std::abort();
    return action == "exit1"_L1 || action == "cancelled"_L1 ? 1 : 0;
}

QStringList requestedOf(const QVariantList &results)
{
    QStringList names;
    for (const QVariant &entry : results)
        names.append(entry.toMap().value(u"requested"_s).toString());
    return names;
}

} // namespace

class RenderComparisonTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_planPath;

    void setPlan(const QJsonObject &plan) { writeFile(m_planPath, plan); }

    std::unique_ptr<RenderComparison> comparison(const QString &home)
    {
        auto c = std::make_unique<RenderComparison>(home);
        c->setChildProgram(QCoreApplication::applicationFilePath());
        return c;
    }

    // Runs until the comparison is idle again.
    static bool waitIdle(RenderComparison &c, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return !c.busy(); }, timeoutMs);
    }

    static QString reportFolderOf(const QString &home)
    {
        return readObject(home + "/cache/render-comparison.json"_L1).value("folder"_L1).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_planPath = m_home.filePath(u"plan.json"_s);
        qputenv(planVariable, m_planPath.toUtf8());
        QVERIFY2(QFile::exists(QCoreApplication::applicationDirPath() + "/assets/render-benchmark.jar"_L1),
                 "the assets must stand beside the test program");
    }

    void init() { setPlan({}); }

    void sixProperRuns()
    {
        QTemporaryDir home;
        // What the child must not inherit, and what it must.
        qputenv("QSG_INFO", "1");
        qputenv("QT_QUICK_BACKEND", "software");
        qputenv("VYN_QT_CAPTURE_AUTO", "library");
        qputenv("VYN_QT_KEPT", "yes");
        auto c = comparison(home.path());
        QCOMPARE(c->backends(), QStringList({u"auto"_s, u"d3d11"_s, u"d3d12"_s, u"vulkan"_s, u"opengl"_s}));
        QCOMPARE(c->total(), 6);

        QStringList stages;
        connect(c.get(), &RenderComparison::progressChanged, this, [&] { stages.append(c->stage()); });
        c->start(QJsonObject{{"theme"_L1, u"graphite"_s}, {"backgroundIntensity"_L1, 60}, {"window"_L1, u"max"_s}});
        QVERIFY(c->busy());
        QVERIFY(waitIdle(*c));
        for (const char *name : {"QSG_INFO", "QT_QUICK_BACKEND", "VYN_QT_CAPTURE_AUTO", "VYN_QT_KEPT"})
            qunsetenv(name);

        const QStringList order{u"auto"_s, u"d3d11"_s, u"d3d12"_s, u"vulkan"_s, u"opengl"_s, u"software"_s};
        QCOMPARE(requestedOf(c->results()), order);
        QCOMPARE(c->completed(), 6);
        QVERIFY(c->current().isEmpty());
        QVERIFY(c->error().isEmpty());
        QVERIFY(stages.contains(u"render.startup"_s));

        const QJsonObject report = readObject(home.filePath(u"cache/render-comparison.json"_s));
        QCOMPARE(report.value("schema"_L1).toInt(), 1);
        QCOMPARE(report.value("results"_L1).toArray().size(), 6);
        QCOMPARE(report.value("results"_L1).toArray().at(0).toObject().value("schema"_L1).toInt(), 2);
        const QString folder = report.value("folder"_L1).toString();
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).absolutePath(), home.filePath(u"cache/render-comparison"_s));
        QVERIFY(QRegularExpression(u"^\\d{8}-\\d{6}-[0-9a-f]{6}$"_s).match(QFileInfo(folder).fileName()).hasMatch());

        QString profileRoot;
        for (const QString &name : order) {
            const QString base = folder + u'/' + name;
            QVERIFY(QFile::exists(base + ".json"_L1));
            const QJsonObject seen = readObject(base + ".json.seen"_L1);
            const QJsonArray args = seen.value("arguments"_L1).toArray();
            QCOMPARE(args.size(), 3);
            QCOMPARE(args.at(0).toString(), u"--profile"_s);
            QCOMPARE(args.at(2).toString(), u"--compare-renderer"_s);
            const QString profile = args.at(1).toString();
            QCOMPARE(QFileInfo(profile).fileName(), name);
            profileRoot = QFileInfo(profile).absolutePath();
            QVERIFY(QFileInfo(profileRoot).fileName().startsWith("vyn-render-"_L1));

            const QJsonObject env = seen.value("environment"_L1).toObject();
            QCOMPARE(env.value("VYN_LAUNCHER_TEST"_L1).toString(), u"1"_s);
            QCOMPARE(env.value("VYN_QT_HOME"_L1).toString(), profile);
            QCOMPARE(env.value("VYN_QT_LOG"_L1).toString(), base + ".log"_L1);
            QCOMPARE(env.value("VYN_QT_RENDER_REPORT"_L1).toString(), base + ".json"_L1);
            QCOMPARE(env.value("VYN_QT_RENDER_SCREENSHOT"_L1).toString(), base + ".png"_L1);
            QCOMPARE(env.value("VYN_QT_KEPT"_L1).toString(), u"yes"_s);
            for (const auto gone : {"QSG_INFO"_L1, "QT_QUICK_BACKEND"_L1, "VYN_QT_CAPTURE_AUTO"_L1})
                QVERIFY2(!env.contains(gone), qPrintable(name + u' ' + gone));

            const QJsonObject settings = seen.value("settings"_L1).toObject();
            const bool software = name == "software"_L1;
            // The software run starts as adopting it stores on this system.
            QCOMPARE(settings.value("renderer"_L1).toString(), software ? u"vulkan"_s : name);
            QCOMPARE(settings.value("hardwareAcceleration"_L1).toBool(), !software);
            QCOMPARE(settings.value("theme"_L1).toString(), u"graphite"_s);
            QCOMPARE(settings.value("backgroundIntensity"_L1).toInt(), 60);
            QVERIFY(!settings.contains("window"_L1));
            QCOMPARE(settings.value("intro"_L1), QJsonValue(false));
            QCOMPARE(settings.value("background"_L1).toString(), u"animated"_s);
            QCOMPARE(settings.value("discord"_L1).toObject().value("enabled"_L1), QJsonValue(false));

            QCOMPARE(seen.value("instances"_L1).toInt(), 12);
            QCOMPARE(seen.value("mods"_L1).toInt(), 40);
            QCOMPARE(seen.value("secondMods"_L1).toInt(), 0);
            const QJsonObject first = seen.value("firstInstance"_L1).toObject();
            QCOMPARE(first.value("name"_L1).toString(), u"Render 1"_s);
            QCOMPARE(first.value("loader"_L1).toString(), u"vanilla"_s);
            QVERIFY(first.value("icon"_L1).toString().size() > int(qstrlen("data:image/png;base64,")));
            QCOMPARE(first.value("iconScene"_L1).toObject().value("source"_L1), first.value("icon"_L1));
        }
        QVERIFY(!profileRoot.isEmpty());
        QVERIFY(!QFileInfo::exists(profileRoot));
    }

    void failedRuns_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reason");
        QTest::newRow("exit 1, clean report") << u"exit1"_s << u""_s;
        QTest::newRow("crash") << u"crash"_s << u"render.crashed"_s;
        QTest::newRow("crash after a clean report") << u"crashAtExit"_s << u"render.crashed"_s;
        QTest::newRow("no report") << u"noreport"_s << u"render.unavailable"_s;
        QTest::newRow("oversized report") << u"oversized"_s << u"render.unavailable"_s;
        QTest::newRow("another run's report") << u"wrongRequested"_s << u"render.unavailable"_s;
        QTest::newRow("hang") << u"hang"_s << u"render.timeout"_s;
    }

    void failedRuns()
    {
        QFETCH(QString, action);
        QFETCH(QString, reason);
        QTemporaryDir home;
        setPlan({{"d3d11"_L1, action}});
        auto c = comparison(home.path());
        c->setRunLimit(3000);
        c->start({});
        // The run after the failed one is enough to show the comparison goes on.
        QVERIFY(QTest::qWaitFor([&] { return c->completed() >= 3; }, TestTime::scaled(20000)));
        c->cancel();
        const QVariantMap failed = c->results().at(1).toMap();
        QCOMPARE(failed.value(u"requested"_s).toString(), u"d3d11"_s);
        QCOMPARE(failed.value(u"schema"_s).toInt(), 1);
        QCOMPARE(failed.value(u"available"_s).toBool(), false);
        QCOMPARE(failed.value(u"reason"_s).toString(), reason);
        QCOMPARE(failed.size(), 4);
        // The next run goes on as usual.
        QCOMPARE(c->results().at(2).toMap().value(u"available"_s).toBool(), true);
    }

    void cancelledInThirdRun_data()
    {
        QTest::addColumn<bool>("byChild");
        QTest::newRow("child reports render.cancelled") << true;
        QTest::newRow("cancel()") << false;
    }

    void cancelledInThirdRun()
    {
        QFETCH(bool, byChild);
        QTemporaryDir home;
        setPlan({{"d3d12"_L1, byChild ? u"cancelled"_s : u"hang"_s}});
        auto c = comparison(home.path());
        c->start({});
        if (!byChild) {
            QVERIFY(QTest::qWaitFor([&] { return c->current() == "d3d12"_L1; }, TestTime::scaled(10000)));
            c->cancel();
        }
        QVERIFY(waitIdle(*c));
        QVERIFY(c->current().isEmpty());
        QCOMPARE(requestedOf(c->results()), QStringList({u"auto"_s, u"d3d11"_s}));
        // The killed child's late end records nothing.
        QTest::qWait(500);
        QCOMPARE(c->completed(), 2);
        QVERIFY(!c->busy());
        const QJsonObject report = readObject(home.filePath(u"cache/render-comparison.json"_s));
        QCOMPARE(report.value("results"_L1).toArray().size(), 2);
        const QJsonObject seen = readObject(reportFolderOf(home.path()) + "/auto.json.seen"_L1);
        const QString profileRoot = QFileInfo(seen.value("arguments"_L1).toArray().at(1).toString()).absolutePath();
        QVERIFY(!QFileInfo::exists(profileRoot));
    }

    void refusedStarts()
    {
        QTemporaryDir home;
        setPlan({{"auto"_L1, u"slow"_s}});
        auto c = comparison(home.path());
        c->start({});
        QVERIFY(c->busy());
        QSignalSpy changes(c.get(), &RenderComparison::changed);
        c->start({});
        QCOMPARE(changes.count(), 0);
        QCOMPARE(c->current(), u"auto"_s);
        c->cancel();

        // A cache that cannot hold the report folder.
        QTemporaryDir blocked;
        writeFile(blocked.filePath(u"cache"_s), "not a folder");
        auto d = comparison(blocked.path());
        d->start({});
        QVERIFY(!d->busy());
        QCOMPARE(d->error(), u"render.testFailed"_s);
        QCOMPARE(d->completed(), 0);
    }

    void restart_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("loaded");
        QTest::newRow("schema 1") << 1 << 0 << 2;
        QTest::newRow("schema 2") << 2 << 0 << 0;
        QTest::newRow("oversized") << 1 << 128000 << 0;
    }

    void restart()
    {
        QFETCH(int, schema);
        QFETCH(int, padding);
        QFETCH(int, loaded);
        QTemporaryDir home;
        QJsonObject report{
            {"schema"_L1, schema},
            {"folder"_L1, home.filePath(u"cache/render-comparison/x"_s)},
            {"results"_L1,
             QJsonArray{QJsonObject{{"requested"_L1, u"auto"_s}, {"available"_L1, true}},
                        QJsonObject{{"requested"_L1, u"d3d11"_s}, {"available"_L1, false}}}},
        };
        if (padding)
            report.insert("padding"_L1, QString(padding, u'x'));
        writeFile(home.filePath(u"cache/render-comparison.json"_s), report);
        RenderComparison c(home.path());
        QCOMPARE(c.completed(), loaded);
        if (loaded)
            QCOMPARE(requestedOf(c.results()), QStringList({u"auto"_s, u"d3d11"_s}));
    }

    void openReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("report folder") << u"dir"_s << true;
        QTest::newRow("a file in its place") << u"file"_s << false;
        QTest::newRow("folder outside") << u"outside"_s << false;
        QTest::newRow("link to outside") << u"link"_s << false;
        QTest::newRow("no folder") << u"none"_s << false;
    }

    void openReport()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString folders = home.filePath(u"cache/render-comparison"_s);
        QDir().mkpath(folders);
        QString folder = folders + "/20260101-000000-abcdef"_L1;
        if (kind == "dir"_L1)
            QDir().mkpath(folder);
        else if (kind == "file"_L1)
            writeFile(folder, "#!/bin/sh\n");
        else if (kind == "outside"_L1)
            folder = outside.path();
        else if (kind == "link"_L1)
            QVERIFY(QFile::link(outside.path(), folder));
        else
            folder.clear();
        writeFile(home.filePath(u"cache/render-comparison.json"_s),
                  {{"schema"_L1, 1}, {"folder"_L1, folder}, {"results"_L1, QJsonArray()}});

        RenderComparison c(home.path());
        QList<QUrl> opened;
        c.setDesktopOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        c.openReport();
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened.at(0), QUrl::fromLocalFile(QFileInfo(folder).canonicalFilePath()));
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--compare-renderer") == 0) {
            QCoreApplication app(argc, argv);
            return fakeChild(QCoreApplication::arguments());
        }
    }
    QCoreApplication app(argc, argv);
    RenderComparisonTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rendercomparison.moc"
