#include "libraryhome.h"
#include "launcherrun.h"
#include "privatedisplay.h"
#include "x11windows.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QString Title = u"VYN Launcher"_s;

// The launcher's main window once the X server shows it; 0 when it did not show in time.
quint32 waitForWindow(LauncherRun &run, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        for (const X11Windows::Window &window : X11Windows::shownOf(run.process().processId())) {
            if (window.title == Title)
                return window.id;
        }
        QThread::msleep(50);
    }
    return 0;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString savedLanguage(const QString &home)
{
    const QJsonObject settings = QJsonDocument::fromJson(readFile(home + u"/settings.json"_s)).object();
    return settings.value("language"_L1).toString();
}

// Lines the interface's scripts and components warned with.
QStringList interfaceWarnings(const QString &log)
{
    QStringList warnings;
    for (const QString &line : log.split(u'\n')) {
        if (line.contains("qrc:/"_L1))
            warnings.append(line);
    }
    return warnings;
}

void useLocale(LauncherRun &run, const QString &name)
{
    run.environment().remove(u"LANGUAGE"_s);
    run.environment().remove(u"LC_MESSAGES"_s);
    run.environment().insert(u"LANG"_s, name);
    run.environment().insert(u"LC_ALL"_s, name);
}

} // namespace

// The real launcher with the stand-in core, from a fresh home, as a user meets it.
class EndToEndTest : public QObject
{
    Q_OBJECT

    // A display of its own: the launcher's window takes the focus, which other
    // tests on the shared display wait for; and there a test may hold the
    // tray, so that closing the window would only hide it.
    PrivateDisplay m_display;

private Q_SLOTS:
    void init()
    {
        if (!X11Windows::available())
            QSKIP("needs an X display to watch the launcher's window on");
    }

    // The first start shows the window and keeps the system's language; a
    // later start under another language finds it and leaves it alone.
    void languageOfTheFirstStartStays()
    {
        LauncherRun run;
        useLocale(run, u"uk_UA.UTF-8"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(QTest::qWaitFor([&] { return savedLanguage(run.home()) == "uk"_L1; }, 15000), qPrintable(run.log()));
        QCOMPARE(interfaceWarnings(run.log()), QStringList());

        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        const QByteArray saved = readFile(run.home() + u"/settings.json"_s);

        // The window shows only once the settings are loaded, and a start that
        // found no language would save the system's at that moment; the core
        // writes whatever it was sent before it ends with the launcher.
        QFile::remove(run.logPath());
        useLocale(run, u"en_US.UTF-8"_s);
        run.start();
        const quint32 again = waitForWindow(run);
        QVERIFY2(again != 0, qPrintable(run.log()));
        QCOMPARE(interfaceWarnings(run.log()), QStringList());
        QVERIFY(X11Windows::close(again));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(readFile(run.home() + u"/settings.json"_s), saved);
    }

    // The core asks the launcher to end: it ends as if the user had quit it.
    void coreEndsTheLauncher()
    {
        LauncherRun run;
        const QString scenario = run.home() + u"/scenario.json"_s;
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sent once start-up has reported the launcher mode, which comes after the
        // window; the pause leaves time to see the window first.
        file.write(R"({"commands": [{"command": "presence_view", "times": 1,
            "events": [{"event": "__window", "payload": {"action": "exit"}, "afterMs": 1500}]}]})");
        file.close();
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, scenario);
        run.start();
        QVERIFY2(waitForWindow(run) != 0, qPrintable(run.log()));
        QVERIFY2(run.finish(), qPrintable(run.log()));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(interfaceWarnings(run.log()), QStringList());
    }

    // A pointer drag of the second card onto the first puts it first, on disk
    // and at the next start, whose grid then shows that order: dragging its
    // second card (now the old first) back restores the first order.
    void dragReordersTheLibrary()
    {
        LauncherRun run;
        const QStringList ids = LibraryHome::writeLibrary(run.home());
        run.start();
        quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        // The cards enter within a second of the list.
        QTest::qWait(2500);
        LibraryHome::CardPoints points{};
        QVERIFY(LibraryHome::cardPoints(window, &points));
        QVERIFY2(X11Input::drag(points.secondX, points.y, points.firstX, points.y), "no test input on this display");
        QStringList moved = ids;
        moved.swapItemsAt(0, 1);
        QVERIFY2(QTest::qWaitFor([&] { return LibraryHome::savedOrder(run.home()) == moved; }, 10000),
                 qPrintable(LibraryHome::savedOrder(run.home()).join(u' ') + u'\n' + run.log()));
        QCOMPARE(interfaceWarnings(run.log()), QStringList());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);

        QFile::remove(run.logPath());
        run.start();
        window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QTest::qWait(2500);
        QVERIFY(LibraryHome::cardPoints(window, &points));
        QVERIFY(X11Input::drag(points.secondX, points.y, points.firstX, points.y));
        QVERIFY2(QTest::qWaitFor([&] { return LibraryHome::savedOrder(run.home()) == ids; }, 10000),
                 qPrintable(LibraryHome::savedOrder(run.home()).join(u' ') + u'\n' + run.log()));
        QCOMPARE(interfaceWarnings(run.log()), QStringList());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
