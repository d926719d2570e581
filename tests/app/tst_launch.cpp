#include "launcherrun.h"

#include <QTest>

// The real launcher starts, loads its interface and stays up until told to stop.
class LaunchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAndRuns()
    {
        LauncherRun run;
        run.start();
        QVERIFY(!run.finish(3000));
        QVERIFY2(!run.log().contains(QLatin1String("qrc:/")), qPrintable(run.log()));
        QCOMPARE(run.interfaceWarnings(), QStringList());
        run.process().terminate();
        QVERIFY(run.finish(10000));
    }
};

QTEST_GUILESS_MAIN(LaunchTest)
#include "tst_launch.moc"
