#include "corerun.h"
#include "launcherrun.h"
#include "renderbench.h"
#include "rendercomparison.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using CoreRuns::readObject;

namespace {

QList<double> repeated(int count, double value)
{
    return QList<double>(count, value);
}

// A steady machine: memory that does not move, one core busy all the time.
QVariantMap infoAt(double t)
{
    return {{u"totalMemory"_s, 300e6},     {u"displayMemory"_s, 200e6},
            {u"uiDisplayMemory"_s, 150e6}, {u"coreDisplayMemory"_s, 50e6},
            {u"privateMemory"_s, 250e6},   {u"cpuMicros"_s, t * 1000},
            {u"logicalCpus"_s, 4},         {u"memoryMetric"_s, u"privateResident"_s}};
}

} // namespace

class RenderBenchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void percentile_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        QTest::newRow("median of three") << QList<double>{5, 1, 3} << 0.5 << 3.0;
        QTest::newRow("single, low") << QList<double>{7} << 0.01 << 7.0;
        QTest::newRow("single, high") << QList<double>{7} << 1.0 << 7.0;
        QTest::newRow("empty") << QList<double>{} << 0.95 << 0.0;
        QList<double> frames = repeated(120, 16.7);
        frames.append(40);
        QTest::newRow("p99 of 121") << frames << 0.99 << 16.7;
        QTest::newRow("max of 121") << frames << 1.0 << 40.0;
    }

    void percentile()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, p);
        QTEST(RenderBench::percentile(values, p), "expected");
    }

    void slowFrames_data()
    {
        QTest::addColumn<QList<double>>("intervals");
        QTest::addColumn<double>("refreshHz");
        QTest::addColumn<int>("expected");
        QList<double> frames = repeated(120, 16.7);
        frames.append(40);
        QTest::newRow("60 Hz, 25 ms limit") << frames << 60.0 << 1;
        QTest::newRow("24 Hz counts as 30 Hz") << QList<double>{45, 49.9, 50, 55} << 24.0 << 1;
        QTest::newRow("144 Hz") << QList<double>{10, 10.5, 11} << 144.0 << 2;
    }

    void slowFrames()
    {
        QFETCH(QList<double>, intervals);
        QFETCH(double, refreshHz);
        QTEST(RenderBench::slowFrames(intervals, refreshHz), "expected");
    }

    void backendCheck_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("accelerated");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("softwareDevice");
        QTest::addColumn<QString>("reason");
        const QString no = u"render.unavailable"_s;
        QTest::newRow("vulkan on Direct3D 11") << u"vulkan"_s << true << u"Direct3D 11"_s << false << no;
        QTest::newRow("vulkan") << u"vulkan"_s << true << u"Vulkan"_s << false << QString();
        QTest::newRow("opengl") << u"opengl"_s << true << u"OpenGL"_s << true << QString();
        QTest::newRow("d3d12 on d3d11") << u"d3d12"_s << true << u"Direct3D 11"_s << false << no;
        QTest::newRow("d3d11") << u"d3d11"_s << true << u"Direct3D 11"_s << false << QString();
        QTest::newRow("auto takes anything") << u"auto"_s << true << u"OpenGL"_s << false << QString();
        QTest::newRow("software on a software device") << u"vulkan"_s << false << u"Vulkan"_s << true << QString();
        QTest::newRow("software on a hardware device") << u"auto"_s << false << u"OpenGL"_s << false << no;
    }

    void backendCheck()
    {
        QFETCH(QString, requested);
        QFETCH(bool, accelerated);
        QFETCH(QString, actual);
        QFETCH(bool, softwareDevice);
        QTEST(RenderBench::backendReason(requested, accelerated, actual, softwareDevice), "reason");
    }

    // A close request cuts the run short; the tray phase only samples in its last 2.5 s.
    void phasesAfterClose_data()
    {
        QTest::addColumn<int>("closeAt");
        QTest::addColumn<QStringList>("phases");
        QTest::newRow("25 s") << 25000 << QStringList{u"active"_s, u"idle"_s, u"tray"_s};
        QTest::newRow("20 s") << 20000 << QStringList{u"active"_s, u"idle"_s};
        QTest::newRow("full run") << 29000 << QStringList{u"active"_s, u"idle"_s, u"returned"_s, u"tray"_s};
    }

    void phasesAfterClose()
    {
        QFETCH(int, closeAt);
        RenderBench::PhaseLog log;
        QStringList starts;
        for (int t = 0; t < closeAt; t += 100) {
            if (log.advance(t, infoAt(t)))
                starts.append(RenderBench::phaseFileValue(log.phase()));
            log.sample(t, infoAt(t));
        }
        log.close(closeAt, infoAt(closeAt));
        QTEST(log.phases().keys(), "phases");
        QCOMPARE(starts.first(), u"render.idle"_s);
        const QJsonObject idle = log.phases().value("idle"_L1).toObject();
        QCOMPARE(idle.value("rss"_L1).toDouble(), 300e6);
        QCOMPARE(idle.value("privateCommit"_L1).toDouble(), 250e6);
        QCOMPARE(idle.value("memoryMetric"_L1).toString(), u"privateResident"_s);
        QCOMPARE(qRound(idle.value("cpuOneCorePct"_L1).toDouble()), 100);
        QCOMPARE(qRound(idle.value("cpuMachinePct"_L1).toDouble()), 25);
        QCOMPARE(log.peakResident(), 300e6);
    }

    void report()
    {
        RenderBench::Measurement m;
        m.requestedRenderer = u"vulkan"_s;
        m.hardwareAcceleration = false;
        m.info = infoAt(0);
        m.info.insert(u"renderer"_s, u"Vulkan"_s);
        QJsonObject early = RenderBench::buildReport(m);
        // Nothing measured yet: no processor share however much time the clock shows.
        QCOMPARE(early.value("cpuPercent"_L1).toDouble(), 0.0);
        QCOMPARE(early.value("requested"_L1).toString(), u"software"_s);
        QCOMPARE(early.value("frameMeanMs"_L1).toDouble(), 0.0);

        m.ready = true;
        m.reason = u"render.cancelled"_s;
        m.measuredMs = 10000;
        m.info.insert(u"cpuMicros"_s, 20e6);
        m.frameIntervals = {10, 20, 30};
        const QJsonObject report = RenderBench::buildReport(m);
        QCOMPARE(report.value("available"_L1), QJsonValue(false));
        QCOMPARE(report.value("cpuPercent"_L1).toDouble(), 50.0);
        QCOMPARE(report.value("frameCount"_L1).toInt(), 3);
        QCOMPARE(report.value("frameMeanMs"_L1).toDouble(), 20.0);
        QCOMPARE(report.value("actual"_L1).toString(), u"Vulkan"_s);
        QCOMPARE(report.value("boundary"_L1).toString(),
                 u"Fixed native launcher workload with authored instances, local sample mods, UI transitions "
                 "and continuous active-stage frame requests. Resident memory sums UI and Rust including shared "
                 "pages; per-phase displayMemory uses private resident memory when available, and privateCommit "
                 "is allocated private memory. GPU memory excluded. Non-focusing diagnostic windows do not "
                 "exercise background effects gated on activation. No game, accounts or telemetry."_s);
        const QStringList keys{u"actual"_s,     u"adapter"_s,          u"available"_s,
                               u"boundary"_s,   u"captureWindow"_s,    u"capturesOutsideMeasurement"_s,
                               u"cpuPercent"_s, u"devicePixelRatio"_s, u"frameCount"_s,
                               u"frameMaxMs"_s, u"frameMeanMs"_s,      u"frameP95Ms"_s,
                               u"frameP99Ms"_s, u"height"_s,           u"instanceCount"_s,
                               u"modCount"_s,   u"peakPrivate"_s,      u"peakRss"_s,
                               u"phases"_s,     u"reason"_s,           u"refreshHz"_s,
                               u"requested"_s,  u"returnMs"_s,         u"schema"_s,
                               u"slowFrames"_s, u"softwareDevice"_s,   u"startupMs"_s,
                               u"width"_s};
        QCOMPARE(report.keys(), keys);
    }

    // The launcher itself on each renderer the comparison runs here (llvmpipe,
    // and lavapipe for Vulkan and the software run), for the whole workload: the window hides and shows again,
    // and its graphics go at the end with the run's exit code intact.
    void realChild_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("opengl") << u"opengl"_s << u"OpenGL"_s << false;
        QTest::newRow("vulkan") << u"vulkan"_s << u"Vulkan"_s << false;
        QTest::newRow("software") << u"software"_s << u"Vulkan"_s << false;
        QTest::newRow("closed early") << u"opengl"_s << u"OpenGL"_s << true;
    }

    void realChild()
    {
        QFETCH(QString, renderer);
        QFETCH(QString, actual);
        QFETCH(bool, cancel);
        LauncherRun run;
        QVERIFY(writeRunProfile(run.home(), {{"language"_L1, u"en"_s}}, renderer));
        const QString report = run.home() + u'/' + renderer + ".json"_L1;
        const QString shot = run.home() + u'/' + renderer + ".png"_L1;
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.environment().insert(u"VYN_QT_RENDER_REPORT"_s, report);
        run.environment().insert(u"VYN_QT_RENDER_SCREENSHOT"_s, shot);
        if (cancel)
            run.environment().insert(u"VYN_QT_RENDER_CANCEL_TEST"_s, u"1"_s);
        run.start({u"--profile"_s, run.home(), u"--compare-renderer"_s});
        QVERIFY2(run.finish(90000), "the run did not end");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit, qPrintable(run.log().right(4000)));
        QCOMPARE(run.interfaceWarnings(), QStringList());
        const QJsonObject result = readObject(report);
        if (cancel) {
            QCOMPARE(run.exitCode(), 1);
            QCOMPARE(result.value("reason"_L1).toString(), u"render.cancelled"_s);
            return;
        }
        QVERIFY2(run.exitCode() == 0, qPrintable(QJsonDocument(result).toJson() + run.log().right(4000)));
        QCOMPARE(result.value("requested"_L1).toString(), renderer);
        QCOMPARE(result.value("available"_L1), QJsonValue(true));
        QCOMPARE(result.value("actual"_L1).toString(), actual);
        QVERIFY2(result.value("adapter"_L1).toString().contains("llvmpipe"_L1), qPrintable(result.value("adapter"_L1).toString()));
        QCOMPARE(result.value("instanceCount"_L1).toInt(), 12);
        QCOMPARE(result.value("modCount"_L1).toInt(), 40);
        QVERIFY(result.value("frameCount"_L1).toInt() >= 60);
        QCOMPARE(result.value("phases"_L1).toObject().keys(), QStringList({u"active"_s, u"idle"_s, u"returned"_s, u"tray"_s}));
        QVERIFY(result.value("startupMs"_L1).toDouble() > 0);
        QCOMPARE(readObject(report + ".progress"_L1).value("phase"_L1).toString(), u"render.return"_s);
        const QImage image(shot);
        QCOMPARE(image.size(), QSize(1920, 1080));
    }

    // The page's test drive without a comparison: the settings page at rest, then its picture.
    void comparisonPicture()
    {
        LauncherRun run;
        CoreRuns::writeFile(run.home() + "/settings.json"_L1, {{"intro"_L1, false}, {"onboardingComplete"_L1, true}});
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.start({u"--profile"_s, run.home(), u"--show-render-comparison"_s});
        QVERIFY2(run.finish(60000), "the driver did not end");
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QImage(run.home() + "/comparison-results.png"_L1).size(), QSize(1920, 1080));
    }
};

QTEST_MAIN(RenderBenchTest)
#include "tst_renderbench.moc"
