#include "faketray.h"
#include "privatedisplay.h"
#include "traymenu.h"
#include "windowfixture.h"

#include <QApplication>
#include <QTest>

// Started from the system's autostart with "--autostart --tray".
class AutostartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutTrayStartsShown()
    {
        WindowFixture f;
        QVERIFY(!f.controller->startHidden());
        QCOMPARE(f.controller->hold(), WindowController::Shown);
    }

    void startsHiddenInTheTray()
    {
        FakeTray tray;
        WindowFixture f(false);
        const TrayMenu menu(f.controller.get(), nullptr);
        QVERIFY(f.controller->startHidden());
        QCOMPARE(f.controller->hold(), WindowController::AutostartHidden);
        // The interface leaves the window hidden; the controller gets it all the same.
        f.controller->attachWindow(f.window.get(), false);
        f.push(QStringLiteral("__ready"));

        // The core can neither hide nor show what the user has not seen yet.
        f.pushWindow(QStringLiteral("hide"));
        f.pushWindow(QStringLiteral("show"));
        f.push(QStringLiteral("game"), false);
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::AutostartHidden);
        QList<QVariantMap> reports = f.reports();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().value(QStringLiteral("reason")).toString(), QStringLiteral("autostart"));
        QCOMPARE(reports.first().value(QStringLiteral("visible")).toBool(), false);

        // Shown from the tray: reports carry no reason from then on.
        f.controller->showWindow();
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::Shown);
        reports = f.reports();
        QVERIFY(reports.size() > 1);
        for (qsizetype i = 1; i < reports.size(); ++i)
            QVERIFY(!reports.at(i).contains(QStringLiteral("reason")));
        QCOMPARE(reports.last().value(QStringLiteral("visible")).toBool(), true);

        // And the core may hide it for a game again.
        f.pushWindow(QStringLiteral("hide"));
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::CoreHidden);
    }
};

int main(int argc, char *argv[])
{
    QList<char *> arguments(argv, argv + argc);
    char autostart[] = "--autostart";
    char tray[] = "--tray";
    arguments << autostart << tray;
    int count = int(arguments.size());
    PrivateDisplay display;
    QApplication app(count, arguments.data());
    AutostartTest test;
    // The test library reads only the options it was started with.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_autostart.moc"
