#include "testtime.h"
#include "uimemory.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList g_lines;

void captureInfo(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtInfoMsg)
        g_lines.append(message);
}

QStringList linesStartingWith(const QString &prefix)
{
    QStringList found;
    for (const QString &line : std::as_const(g_lines))
        if (line.startsWith(prefix))
            found.append(line);
    return found;
}

void moveMouse()
{
    QObject target;
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
}

} // namespace

class UiMemoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        g_lines.clear();
        qputenv("VYN_LAUNCHER_TEST", "1");
        qInstallMessageHandler(captureInfo);
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        qunsetenv("VYN_LAUNCHER_TEST");
    }

    void inputPostponesTheReclaim()
    {
        UiMemory memory;
        QSignalSpy reclaiming(&memory, &UiMemory::reclaiming);
        QElapsedTimer clock;
        clock.start();
        memory.reclaimLater();
        qint64 lastMove = 0;
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(250);
            // A machine that stalled past the idle period between two moves reclaimed by right.
            if (clock.elapsed() - lastMove >= 700)
                QSKIP("the machine stalled past the idle period between two moves");
            moveMouse();
            lastMove = clock.elapsed();
            QCOMPARE(reclaiming.count(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(reclaiming.count(), 1, TestTime::scaled(3000));
        // Coarse timers may fire a few per cent early.
        QVERIFY2(clock.elapsed() - lastMove >= 700, qPrintable(QString::number(clock.elapsed() - lastMove)));
        QTest::qWait(900);
        QCOMPARE(reclaiming.count(), 1);
        const QStringList heap = linesStartingWith("UI free-heap decommit: ");
        QCOMPARE(heap.size(), 1);
        QVERIFY2(QRegularExpression("^UI free-heap decommit: [01] elapsed ms: [0-9.e-]+$").match(heap.first()).hasMatch(),
                 qPrintable(heap.first()));
    }

    void requestsCollapse()
    {
        UiMemory memory;
        QSignalSpy reclaiming(&memory, &UiMemory::reclaiming);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 3; ++i) {
            // A machine that stalled past the idle period between two requests reclaimed by right.
            if (clock.restart() >= 700)
                QSKIP("the machine stalled past the idle period between two requests");
            memory.reclaimLater();
            QTest::qWait(200);
        }
        QTRY_COMPARE_WITH_TIMEOUT(reclaiming.count(), 1, TestTime::scaled(3000));
        QTest::qWait(900);
        QCOMPARE(reclaiming.count(), 1);
    }

    void inputAloneDoesNothing()
    {
        UiMemory memory;
        QSignalSpy reclaiming(&memory, &UiMemory::reclaiming);
        moveMouse();
        QTest::qWait(1000);
        QCOMPARE(reclaiming.count(), 0);
    }

    void collectionWaitsForTheIntro()
    {
        QQmlEngine engine;
        UiMemory memory;
        QQuickWindow window;
        window.setProperty("startupAnimating", true);
        connectIdleReclaim(&engine, &memory, &window);
        QSignalSpy reclaiming(&memory, &UiMemory::reclaiming);

        memory.reclaimLater();
        QTRY_COMPARE_WITH_TIMEOUT(reclaiming.count(), 1, TestTime::scaled(3000));
        // The heap is trimmed, the collection is put off and the timer armed again.
        QCOMPARE(linesStartingWith("UI free-heap decommit:").size(), 1);
        QVERIFY(linesStartingWith("UI idle collection ms:").isEmpty());

        window.setProperty("startupAnimating", false);
        QTRY_COMPARE_WITH_TIMEOUT(reclaiming.count(), 2, TestTime::scaled(3000));
        QCOMPARE(linesStartingWith("UI idle collection ms:").size(), 1);
        QCOMPARE(linesStartingWith("UI free-heap decommit:").size(), 2);
        QTest::qWait(900);
        QCOMPARE(reclaiming.count(), 2);
    }

    void hidingTheWindowReclaims()
    {
        QQmlEngine engine;
        UiMemory memory;
        QQuickWindow window;
        window.resize(200, 200);
        connectIdleReclaim(&engine, &memory, &window);
        QSignalSpy reclaiming(&memory, &UiMemory::reclaiming);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestTime::scaled(5000)));
        QTest::qWait(900);
        QCOMPARE(reclaiming.count(), 0); // showing asks for nothing

        window.hide();
        QTRY_COMPARE_WITH_TIMEOUT(reclaiming.count(), 1, TestTime::scaled(3000));
        QCOMPARE(linesStartingWith("UI idle collection ms:").size(), 1);
    }

    void hiddenOnlyBriefly()
    {
        QQmlEngine engine;
        UiMemory memory;
        QQuickWindow window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestTime::scaled(5000)));
        connectIdleReclaim(&engine, &memory, &window);
        QSignalSpy reclaiming(&memory, &UiMemory::reclaiming);

        // Shown again before the deferred check runs: nothing is asked for.
        window.hide();
        window.show();
        QTest::qWait(1000);
        QCOMPARE(reclaiming.count(), 0);
    }
};

QTEST_MAIN(UiMemoryTest)
#include "tst_uimemory.moc"
