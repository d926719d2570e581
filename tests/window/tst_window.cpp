#include "faketray.h"
#include "privatedisplay.h"
#include "testtime.h"
#include "traymenu.h"
#include "windowfixture.h"
#include "windowframe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <algorithm>

// The window controller between the core's requests, the user's close and the window.
class WindowTest : public QObject
{
    Q_OBJECT

private:
    static QStringList describe(const QList<QVariantMap> &reports)
    {
        QStringList lines;
        for (const QVariantMap &report : reports) {
            lines << QStringLiteral("%1 visible=%2 minimized=%3 reason=%4")
                         .arg(report.value(QStringLiteral("revision")).toInt())
                         .arg(report.value(QStringLiteral("visible")).toBool())
                         .arg(report.value(QStringLiteral("minimized")).toBool())
                         .arg(report.contains(QStringLiteral("reason")) ? report.value(QStringLiteral("reason")).toString()
                                                                        : QStringLiteral("-"));
        }
        return lines;
    }

    static bool revisionsCountUp(const QList<QVariantMap> &reports)
    {
        for (qsizetype i = 0; i < reports.size(); ++i) {
            if (reports.at(i).value(QStringLiteral("revision")).toInt() != i + 1)
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void reportsWaitForReadiness()
    {
        WindowFixture f(false);
        QVERIFY(f.showAndAttach());
        QVERIFY(f.reports().isEmpty());

        f.push(QStringLiteral("__ready"));
        QList<QVariantMap> reports = f.reports();
        QCOMPARE(reports.size(), 1);
        const QStringList keys = reports.first().keys();
        QCOMPARE(keys,
                 (QStringList{QStringLiteral("focused"), QStringLiteral("minimized"), QStringLiteral("revision"),
                              QStringLiteral("visible")}));
        QCOMPARE(describe(reports), QStringList{QStringLiteral("1 visible=1 minimized=0 reason=-")});

        f.window->showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return describe(f.reports()).last().contains(QLatin1String("minimized=1")); },
                                TestTime::scaled(5000)));
        f.window->hide();
        QVERIFY(QTest::qWaitFor([&] { return describe(f.reports()).last().contains(QLatin1String("visible=0")); },
                                TestTime::scaled(5000)));
        reports = f.reports();
        QVERIFY2(revisionsCountUp(reports), qPrintable(describe(reports).join(u'\n')));
        for (const QVariantMap &report : reports)
            QVERIFY(!report.contains(QStringLiteral("reason")));
    }

    // Brought back from the task bar or a second start, a minimised window
    // returns to the state it had before: maximised, full screen or normal.
    void showingRestoresTheStateBeforeMinimising_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("normal") << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    }

    void showingRestoresTheStateBeforeMinimising()
    {
        QFETCH(int, before);
        const Qt::WindowState state = Qt::WindowState(before);
        WindowFixture f;
        QVERIFY(f.showAndAttach());
        f.window->setWindowState(state);
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), state, TestTime::scaled(5000));
        f.window->showMinimized();
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), Qt::WindowMinimized, TestTime::scaled(5000));
        f.controller->showWindow();
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), state, TestTime::scaled(5000));
        QVERIFY(f.window->isVisible());
        // Twice in a row: the state is not lost on the way back either.
        f.window->showMinimized();
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), Qt::WindowMinimized, TestTime::scaled(5000));
        f.controller->showWindow();
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), state, TestTime::scaled(5000));
    }

    void coreHidesUntilItIsDone_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("show") << QStringLiteral("show");
        QTest::newRow("game over") << QStringLiteral("game");
        QTest::newRow("core stopped") << QStringLiteral("exit");
    }

    void coreHidesUntilItIsDone()
    {
        QFETCH(QString, ending);
        FakeTray tray;
        WindowFixture f;
        const TrayMenu menu(f.controller.get(), nullptr);
        QVERIFY(menu.icon()->isVisible());
        QVERIFY(f.showAndAttach());

        f.pushWindow(QStringLiteral("hide"));
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::CoreHidden);
        QVERIFY(describe(f.reports()).last().contains(QLatin1String("visible=0")));

        // A game still running keeps it away.
        f.push(QStringLiteral("game"), true);
        QVERIFY(!f.window->isVisible());

        if (ending == QLatin1String("show"))
            f.pushWindow(QStringLiteral("show"));
        else if (ending == QLatin1String("game"))
            f.push(QStringLiteral("game"), false);
        else
            f.bridge->invoke(QStringLiteral("exit"));
        QVERIFY(QTest::qWaitFor([&] { return f.window->isVisible(); }, TestTime::scaled(5000)));
        QCOMPARE(f.controller->hold(), WindowController::Shown);
        if (ending != QLatin1String("exit"))
            QVERIFY(describe(f.reports()).last().contains(QLatin1String("visible=1")));
    }

    // With no tray to bring it back from, a window the core would hide for a
    // game goes to the task bar, and comes back when the game is over.
    void withoutTrayTheCoreMinimises()
    {
        WindowFixture f;
        const TrayMenu menu(f.controller.get(), nullptr);
        QVERIFY(!menu.icon()->isVisible());
        QVERIFY(f.showAndAttach());
        f.pushWindow(QStringLiteral("hide"));
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), Qt::WindowMinimized, TestTime::scaled(5000));
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::CoreHidden);
        f.push(QStringLiteral("game"), false);
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowState(), Qt::WindowNoState, TestTime::scaled(5000));
        QCOMPARE(f.controller->hold(), WindowController::Shown);
    }

    void userChoiceOutranksTheCore()
    {
        FakeTray tray;
        WindowFixture f;
        const TrayMenu menu(f.controller.get(), nullptr);
        QVERIFY(f.controller->trayAvailable());
        QVERIFY(f.showAndAttach());

        QVERIFY(!f.controller->requestClose());
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::TrayHidden);
        // The window's own signals report without a reason; the controller adds "user".
        const QStringList reports = describe(f.reports());
        QVERIFY2(reports.last().endsWith(QLatin1String("visible=0 minimized=0 reason=user")), qPrintable(reports.join(u'\n')));
        for (qsizetype i = 0; i + 1 < reports.size(); ++i)
            QVERIFY(reports.at(i).endsWith(QLatin1String("reason=-")));

        f.pushWindow(QStringLiteral("hide"));
        f.push(QStringLiteral("game"), false);
        f.pushWindow(QStringLiteral("show"));
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::TrayHidden);

        f.controller->showWindow();
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.controller->hold(), WindowController::Shown);
    }

    void requestClose_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no tray") << false << true << QJsonObject() << true;
        QTest::newRow("tray") << true << true << QJsonObject() << false;
        QTest::newRow("tray, close to tray off") << true << true << QJsonObject{{QStringLiteral("closeToTray"), false}} << true;
        QTest::newRow("tray, setting not a bool") << true << true << QJsonObject{{QStringLiteral("closeToTray"), 0}} << false;
        QTest::newRow("no window") << true << false << QJsonObject() << true;
    }

    void requestClose()
    {
        QFETCH(bool, tray);
        QFETCH(bool, attached);
        QFETCH(QJsonObject, settings);
        QFETCH(bool, closes);
        std::unique_ptr<FakeTray> fakeTray(tray ? new FakeTray : nullptr);
        WindowFixture f;
        // The tray of an earlier case is seen gone once its window's end comes in.
        QTRY_COMPARE_WITH_TIMEOUT(f.controller->trayAvailable(), tray, TestTime::scaled(5000));
        if (attached)
            QVERIFY(f.showAndAttach());
        f.controller->configure({{QStringLiteral("closeToTray"), true}});
        f.controller->configure(settings);
        QCOMPARE(f.controller->requestClose(), closes);
        if (attached)
            QCOMPARE(f.window->isVisible(), closes);
    }

    void systemFrameChosenOnce()
    {
        WindowFixture f;
        QVERIFY(f.showAndAttach());
        QSignalSpy changed(f.controller.get(), &WindowController::systemFrameChanged);
        QVERIFY(f.window->flags().testFlag(Qt::FramelessWindowHint));

        f.controller->configure({{QStringLiteral("theme"), QStringLiteral("dark")}});
        QCOMPARE(changed.count(), 0);
        QVERIFY(f.window->flags().testFlag(Qt::FramelessWindowHint));

        f.controller->configure({{QStringLiteral("systemFrame"), true}});
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.controller->systemFrame());
        QVERIFY(!f.window->flags().testFlag(Qt::FramelessWindowHint));

        f.controller->configure({{QStringLiteral("systemFrame"), false}});
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.controller->systemFrame());
    }

    void placement_data()
    {
        QTest::addColumn<bool>("offDesktop");
        QTest::addColumn<QSize>("size");
        QTest::newRow("centred") << false << QSize(800, 600);
        // The window's own first size: on a screen of 1366 by 768 it is taller than the screen.
        QTest::newRow("first size") << false << QSize(1280, 840);
        QTest::newRow("larger than the screen") << false << QSize(4000, 3000);
        QTest::newRow("off the desktop") << true << QSize(800, 600);
    }

    void placement()
    {
        QFETCH(bool, offDesktop);
        QFETCH(QSize, size);
        WindowFixture f;
        const QSize minimum(960, 700);
        f.window->setMinimumSize(QSize(std::min(minimum.width(), size.width()), std::min(minimum.height(), size.height())));
        f.window->resize(size);
        f.controller->attachWindow(f.window.get(), offDesktop);
        const QScreen *screen = f.window->screen();
        QVERIFY(screen);
        const QRect available = screen->availableGeometry();
        const QSize fitted = offDesktop ? size : size.boundedTo(available.size()).expandedTo(f.window->minimumSize());
        QCOMPARE(f.window->size(), fitted);
        if (!offDesktop && available.width() >= minimum.width() && available.height() >= minimum.height())
            QVERIFY(available.contains(QRect(f.window->position(), f.window->size())));
        const QPoint expected = offDesktop
            ? QPoint(screen->geometry().left() + 1 - size.width(), screen->geometry().top() + 1 - size.height())
            : QPoint(available.x() + std::max(0, (available.width() - fitted.width()) / 2),
                     available.y() + std::max(0, (available.height() - fitted.height()) / 2));
        QCOMPARE(f.window->position(), expected);
    }

    // Shown again on a screen it no longer fits (moved, or the screen changed
    // while it was in the tray), the window shrinks into the screen's area.
    void restoredWindowFits()
    {
        WindowFixture f;
        f.window->setMinimumSize(QSize(400, 300));
        QVERIFY(f.showAndAttach());
        const QRect available = f.window->screen()->availableGeometry();
        f.window->resize(available.size() + QSize(300, 200));
        f.window->hide();
        f.controller->showWindow();
        QTRY_COMPARE_WITH_TIMEOUT(f.window->size(), available.size(), TestTime::scaled(5000));
        QVERIFY(available.contains(QRect(f.window->position(), f.window->size())));
    }

    void centredPosition()
    {
        QCOMPARE(WindowFrame::centredPosition(QRect(10, 20, 1921, 1080), QSize(1280, 840)), QPoint(10 + 320, 20 + 120));
        // A window as large as the screen or larger starts at its corner.
        QCOMPARE(WindowFrame::centredPosition(QRect(10, 20, 1280, 841), QSize(1280, 840)), QPoint(10, 20));
        QCOMPARE(WindowFrame::centredPosition(QRect(0, 0, 800, 600), QSize(1280, 840)), QPoint(0, 0));
    }

    void fittedSize_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fitted");
        const QSize minimum(960, 700);
        QTest::newRow("fits") << QRect(0, 0, 1920, 1040) << QSize(1280, 840) << QSize(1280, 840);
        QTest::newRow("too tall") << QRect(0, 32, 1366, 736) << QSize(1280, 840) << QSize(1280, 736);
        QTest::newRow("too wide and tall") << QRect(0, 0, 1024, 740) << QSize(1280, 840) << QSize(1024, 740);
        // Never below the window's least size, which the page layouts are made for.
        QTest::newRow("screen below the least size") << QRect(0, 0, 800, 600) << QSize(1280, 840) << minimum;
        QTest::newRow("no screen area") << QRect() << QSize(1280, 840) << QSize(1280, 840);
    }

    void fittedSize()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QSize, fitted);
        QCOMPARE(WindowFrame::fittedSize(available, size, QSize(960, 700)), fitted);
    }

    void resizeEdges_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("edges");
        const int none = 0;
        const int top = Qt::TopEdge;
        const int left = Qt::LeftEdge;
        const int right = Qt::RightEdge;
        const int bottom = Qt::BottomEdge;
        // The client area is 1200 x 900 device pixels throughout.
        QTest::newRow("corner") << 1.0 << QPoint(10, 3) << true << true << (top | left);
        QTest::newRow("top") << 1.0 << QPoint(200, 3) << true << true << top;
        QTest::newRow("inside") << 1.0 << QPoint(8, 8) << true << true << none;
        QTest::newRow("fixed width: no side, no corner") << 1.0 << QPoint(3, 300) << false << true << none;
        QTest::newRow("fixed width: top stays") << 1.0 << QPoint(10, 3) << false << true << top;
        QTest::newRow("fixed height: left stays") << 1.0 << QPoint(3, 10) << true << false << left;
        QTest::newRow("bottom right") << 1.0 << QPoint(1199, 899) << true << true << (bottom | right);
        QTest::newRow("right border") << 1.0 << QPoint(1192, 450) << true << true << right;
        QTest::newRow("right of border") << 1.0 << QPoint(1191, 450) << true << true << none;
        QTest::newRow("bottom left reach") << 1.0 << QPoint(15, 895) << true << true << (bottom | left);
        QTest::newRow("top right reach") << 1.0 << QPoint(1185, 2) << true << true << (top | right);
        QTest::newRow("1.5: border 12") << 1.5 << QPoint(11, 450) << true << true << left;
        QTest::newRow("1.5: past border") << 1.5 << QPoint(12, 450) << true << true << none;
        QTest::newRow("1.5: reach 24") << 1.5 << QPoint(11, 23) << true << true << (top | left);
        QTest::newRow("1.5: past reach") << 1.5 << QPoint(11, 24) << true << true << left;
        QTest::newRow("0.1: border 1, reach 2") << 0.1 << QPoint(0, 1) << true << true << (top | left);
        QTest::newRow("0.1: past border") << 0.1 << QPoint(1, 1) << true << true << none;
    }

    void resizeEdges()
    {
        QFETCH(qreal, ratio);
        QFETCH(QPoint, point);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(int, edges);
        QCOMPARE(int(WindowFrame::resizeEdges(point, QSize(1200, 900), ratio, horizontal, vertical)), edges);
    }

    void restoredPosition()
    {
        // A maximised 1920-pixel window dragged at (960, 50): the pointer ends up
        // at half the normal width, 32 pixels below the top.
        QCOMPARE(WindowFrame::restoredPosition(QPoint(960, 50), 960, 50, 1920, 1280), QPoint(960 - 640, 50 - 32));
        QCOMPARE(WindowFrame::restoredPosition(QPoint(1900, 10), 1900, 10, 1920, 1000), QPoint(1900 - 990, 0));
        QCOMPARE(WindowFrame::restoredPosition(QPoint(5, 5), -20, 5, 0, 1000), QPoint(5, 0));
    }

    void startMoveNeedsAWindow()
    {
        WindowFixture f;
        QVERIFY(!f.controller->startMove(10, 10));
    }

    void edgeCursor()
    {
        WindowFixture f;
        QVERIFY(f.showAndAttach());
        const auto shape = [] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            return cursor ? int(cursor->shape()) : -1;
        };
        QTest::mouseMove(f.window.get(), QPoint(3, 3));
        QCOMPARE(shape(), int(Qt::SizeFDiagCursor));
        QTest::mouseMove(f.window.get(), QPoint(400, 3));
        QCOMPARE(shape(), int(Qt::SizeVerCursor));
        QTest::mouseMove(f.window.get(), QPoint(400, 300));
        QCOMPARE(shape(), -1);

        f.controller->configure({{QStringLiteral("systemFrame"), true}});
        QTest::mouseMove(f.window.get(), QPoint(3, 3));
        QCOMPARE(shape(), -1);
    }

    void graphicsGoAfterFiveSeconds()
    {
        WindowFixture f;
        QVERIFY(f.showAndAttach());
        QVERIFY(f.window->isPersistentGraphics());
        QVERIFY(!f.window->isPersistentSceneGraph());

        QElapsedTimer clock;
        clock.start();
        f.window->hide();
        QTest::qWait(3000);
        // A machine that stalled past the five seconds has let them go by right.
        if (clock.elapsed() < 4500)
            QVERIFY(f.window->isPersistentGraphics());
        QVERIFY(QTest::qWaitFor([&] { return !f.window->isPersistentGraphics(); }, TestTime::scaled(4000)));
        QVERIFY(clock.elapsed() >= 4500); // a coarse timer may fire 5 % early

        f.window->show();
        QVERIFY(f.window->isPersistentGraphics());
    }

    // Last: ending the event loop sends the application's about-to-quit to every bridge.
    void exitEndsTheEventLoop()
    {
        WindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), TestTime::scaled(5000)));
        const QJsonObject exit{{QStringLiteral("event"), QStringLiteral("__window")},
                               {QStringLiteral("payload"), QJsonObject{{QStringLiteral("action"), QStringLiteral("exit")}}}};
        QTimer::singleShot(0, this, [&] { f.bridge->invoke(QStringLiteral("push"), exit); });
        QTimer::singleShot(300, this, [&] {
            // Before the window was attached the request did nothing.
            f.controller->attachWindow(f.window.get(), false);
            f.bridge->invoke(QStringLiteral("push"), exit);
        });
        QTimer::singleShot(10000, this, [] { QCoreApplication::exit(7); });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(clock.elapsed() >= 300);
    }
};

int main(int argc, char *argv[])
{
    PrivateDisplay display;
    QApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
