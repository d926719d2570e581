#include "checkhelpers.h"
#include "design/auditmemory.h"
#include "intro/introchecks.h"
#include "kit/kitchecks.h"
#include "lifecycle/lifecycle.h"
#include "product/vynchecks.h"
#include "profilefiles.h"

#include "testtime.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Stands in for the window controller: hides on the game request, closes to
// the tray when it has one.
class FakeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool trayAvailable MEMBER tray)

public:
    bool tray = false;
    QPointer<QWindow> window;
    Q_INVOKABLE bool requestClose()
    {
        if (!tray)
            return true;
        window->hide();
        return false;
    }
    Q_INVOKABLE void showWindow() { window->show(); }

public slots:
    void onEvent(const QString &name, const QVariant &payload)
    {
        if (name == "__window"_L1 && payload.toMap().value(u"action"_s) == "hide"_L1)
            window->hide();
    }
};

template<typename Run>
std::shared_ptr<Run> prepared(QQuickWindow *window, const QString &profile)
{
    auto run = std::make_shared<Run>();
    run->root = window;
    run->window = window;
    run->profile = profile;
    run->wiring = false;
    run->ending = Ending::D; // the tests read reports; nothing may end the test process
    run->elapsed.start();
    return run;
}
} // namespace

class TestProductChecks : public QObject
{
    Q_OBJECT

signals:
    // The bridge's event signal, for the audits that raise and hear it.
    void event(const QString &name, const QVariant &payload);

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    QQuickWindow *show(const QByteArray &qml, bool visible = true)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nWindow { width: 400; height: 300; visible: " + QByteArray(visible ? "true" : "false")
                              + "\n" + qml + "\n}",
                          QUrl(u"inline.qml"_s));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qWarning() << component.errors();
        else if (visible && !QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)))
            qWarning("window not exposed");
        return m_window.get();
    }
    QQuickItem *item(const char *name) { return findByName(m_window.get(), QString::fromLatin1(name)); }
    QString profile(const char *name)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }

private slots:
    void percentileIndex_data()
    {
        QTest::addColumn<QList<qint64>>("gaps");
        QTest::addColumn<qint64>("p95");
        QList<qint64> twenty;
        for (qint64 gap = 20; gap >= 1; --gap)
            twenty.append(gap);
        QTest::newRow("one gap") << QList<qint64>{7} << qint64(7);
        QTest::newRow("twenty gaps: index 18") << twenty << qint64(19);
        QTest::newRow("no gap") << QList<qint64>{} << qint64(0);
    }
    void percentileIndex()
    {
        QFETCH(QList<qint64>, gaps);
        QFETCH(qint64, p95);
        QCOMPARE(percentile95(gaps), p95);
    }

    // Only animating frames count; three gaps pass, two do not; the report
    // says how many animating frames were seen.
    void startupFrames()
    {
        QVERIFY(show("property bool startupAnimating: false; property bool startupDataStarted: false"));
        auto run = prepared<StartupIntroRun>(m_window.get(), profile("intro"));
        run->sample(5);
        m_window->setProperty("startupAnimating", true);
        for (qint64 at : {10, 26, 43})
            run->sample(at);
        QCOMPARE(run->frameGaps, (QList<qint64>{16, 17}));
        QVERIFY(!run->passedNow(true));
        run->sample(60);
        QVERIFY(run->passedNow(true));
        QVERIFY(!run->passedNow(false));
        m_window->setProperty("startupDataStarted", true);
        run->sample(76);
        QVERIFY(!run->passedNow(true));
        QJsonObject report;
        run->addReportFields(report);
        QCOMPARE(report.value(u"frames"_s).toInt(), 5);
        QCOMPARE(report.value(u"maxFrameMs"_s).toInt(), 17);
        QVERIFY(report.contains(u"p95FrameMs"_s) && report.contains(u"startupMs"_s));

        auto idle = prepared<StartupIntroRun>(m_window.get(), profile("idle"));
        m_window->setProperty("startupAnimating", false);
        idle->sample(10);
        QJsonObject none;
        idle->addReportFields(none);
        QCOMPARE(none.value(u"frames"_s).toInt(), 0);
        QCOMPARE(none.value(u"p95FrameMs"_s).toInt(), 0);
    }

    void bounds_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("low");
        QTest::addColumn<qreal>("high");
        QTest::addColumn<bool>("within");
        QTest::newRow("440") << 440.0 << 440.0 << 450.0 << true;
        QTest::newRow("450") << 450.0 << 440.0 << 450.0 << true;
        QTest::newRow("439.5") << 439.5 << 440.0 << 450.0 << false;
        QTest::newRow("240") << 240.0 << 240.0 << 260.0 << true;
        QTest::newRow("260") << 260.0 << 240.0 << 260.0 << true;
        QTest::newRow("260.5") << 260.5 << 240.0 << 260.0 << false;
    }
    void bounds()
    {
        QFETCH(qreal, height);
        QFETCH(qreal, low);
        QFETCH(qreal, high);
        QFETCH(bool, within);
        QQuickItem model;
        model.setHeight(height);
        QCOMPARE(heightWithin(&model, low, high), within);
        QVERIFY(turnedEnough(10, 40));
        QVERIFY(turnedEnough(40, 10));
        QVERIFY(!turnedEnough(10, 39.9));
    }

    // Another object of the model's name fails the home check, in the
    // profile and on the return alike, even at the right size.
    void recreatedModel()
    {
        QVERIFY(show(R"(
            property string view: "vyn-profile"
            Item { objectName: "host"; width: 380
                Item { objectName: "scene"; width: 300; property bool compact: true
                    Item { objectName: "vyn-character-model"; width: 200; height: 445 } } }
            Item { objectName: "earlier" })"));
        const QString dir = profile("home");
        auto run = prepared<VynHomeRun>(m_window.get(), dir);
        run->model = item("earlier");
        run->phase = 3;
        run->step();
        QVERIFY(run->finished);
        QCOMPARE(readJson(dir + u"/vyn-home.json"_s).value(u"error"_s).toString(),
                 u"Profile does not reuse the full-size renderer"_s);

        item("vyn-character-model")->setHeight(250.5);
        QCOMPARE(compactMismatch(item("vyn-character-model"), item("earlier")),
                 u"Compact renderer mismatch: same=0 width=200 height=250.5 sceneWidth=300 compact=1 hostWidth=380"_s);
        QCOMPARE(compactMismatch(nullptr, nullptr),
                 u"Compact renderer mismatch: same=0 width=-1 height=-1 sceneWidth=-1 compact=0 hostWidth=-1"_s);
    }

    // A stop reported before the hide is ignored; absent and object payloads are stops.
    void gameExitFlags()
    {
        QVERIFY(show("property bool settingsReady: true; property bool running: true"));
        FakeController controller;
        controller.window = m_window.get();
        connect(this, &TestProductChecks::event, &controller, &FakeController::onEvent);
        const QString dir = profile("game");
        auto run = prepared<GameExitRun>(m_window.get(), dir);
        run->bridge = this;
        run->onCoreEvent(u"game"_s, false);
        run->onCoreEvent(u"other"_s, true);
        QVERIFY(!run->sawGameStopped && !run->sawGameRunning);
        run->step();
        QCOMPARE(run->phase, 1);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(readJson(dir + u"/game-exit-phase.json"_s), (QJsonObject{{u"phase"_s, 1}}));
        run->onCoreEvent(u"game"_s, true);
        run->step();
        QCOMPARE(run->phase, 2);
        for (const QVariant &payload : {QVariant(), QVariant(QVariantMap{{u"a"_s, 1}})}) {
            run->sawGameStopped = false;
            run->onCoreEvent(u"game"_s, payload);
            QVERIFY(run->sawGameStopped);
        }
        // The window stays hidden: the last exit did not restore it.
        m_window->setProperty("running", false);
        run->step();
        const QJsonObject report = readJson(dir + u"/game-exit.json"_s);
        QCOMPARE(report.value(u"error"_s).toString(), u"Last JVM exit did not restore the native window"_s);
        QVERIFY(report.value(u"firstExitKeepsHidden"_s).toBool());
        QVERIFY(!report.contains(u"phase"_s));
    }

    void trayPath_data()
    {
        QTest::addColumn<bool>("fixture");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("path");
        QTest::newRow("fixture") << true << true << u"minimize"_s;
        QTest::newRow("tray") << false << true << u"close-to-tray"_s;
        QTest::newRow("none") << false << false << u"game-hide"_s;
    }
    void trayPath()
    {
        QFETCH(bool, fixture);
        QFETCH(bool, tray);
        QFETCH(QString, path);
        QVERIFY(show("property bool settingsReady: true; property string view: \"library\""));
        FakeController controller;
        controller.window = m_window.get();
        controller.tray = tray;
        connect(this, &TestProductChecks::event, &controller, &FakeController::onEvent);
        const QString dir = profile(QTest::currentDataTag());
        auto run = prepared<TrayMemoryRun>(m_window.get(), dir);
        run->controller = &controller;
        run->bridge = this;
        run->minimizeFixture = fixture;
        run->scheduleStep = 1;
        run->hide();
        if (fixture)
            QCOMPARE(m_window->windowState(), Qt::WindowMinimized);
        else
            QVERIFY(!m_window->isVisible());
        run->restore();
        run->onFrame();
        run->onFrame();
        const QJsonObject report = readJson(dir + u"/tray-lifecycle.json"_s);
        QCOMPARE(report.value(u"systemTrayAvailable"_s).toBool(), tray);
        const QJsonArray phases = report.value(u"phases"_s).toArray();
        QCOMPARE(phases.size(), 3);
        const QJsonObject hidden = phases.at(0).toObject();
        QCOMPARE(hidden.value(u"path"_s).toString(), path);
        QCOMPARE(hidden.value(u"round"_s).toString(), u"quick"_s);
        QVERIFY(hidden.value(u"passed"_s).toBool());
        QVERIFY(phases.at(1).toObject().value(u"passed"_s).toBool());
        const QJsonObject returned = phases.at(2).toObject();
        QCOMPARE(returned.value(u"phase"_s).toString(), u"returned-frame"_s);
        QCOMPARE(returned.value(u"view"_s).toString(), u"library"_s);
        QVERIFY(returned.contains(u"latencyMs"_s) && returned.contains(u"elapsedMs"_s));
    }

    void tooltipMargin_data()
    {
        QTest::addColumn<QRectF>("bubble");
        QTest::addColumn<bool>("inside");
        QTest::newRow("at the margin") << QRectF(8, 8, 384, 284) << true;
        QTest::newRow("1 px left") << QRectF(7, 8, 100, 20) << false;
        QTest::newRow("1 px below") << QRectF(8, 273, 100, 20) << false;
    }
    void tooltipMargin()
    {
        QFETCH(QRectF, bubble);
        QFETCH(bool, inside);
        QCOMPARE(insideMargin(bubble, QSizeF(400, 300)), inside);
    }

    // The first hinted control in the window is hovered; a bubble still
    // fading in is waited for; the pointer leaves where no hinted item is.
    void tooltipSteps()
    {
        QVERIFY(show(R"(
            property bool settingsReady: true
            Item { objectName: "outside"; x: 500; width: 40; height: 40; property string hint: "Far" }
            Item { objectName: "cover"; y: 40; width: 60; height: 40; property string hint: "Cover" }
            Item { id: fader; opacity: 0.98; visible: false
                Text { objectName: "shared-tooltip-text"; x: 20; y: 100; width: 80; height: 20; text: "Cover" } })"));
        QCOMPARE(firstHintedItem(m_window.get(), m_window.get()), item("cover"));
        QCOMPARE(leavePoint(m_window.get(), m_window.get()), QPointF(2, 298));

        auto run = prepared<SharedTooltipRun>(m_window.get(), profile("tooltip"));
        for (int step = 0; step <= 10; ++step) {
            QCOMPARE(run->phase, 0); // the control has to hold still first
            run->step();
        }
        QCOMPARE(run->phase, 1);
        QCOMPARE(run->hint, u"Cover"_s);
        QQuickItem *fader = item("shared-tooltip-text")->parentItem();
        fader->setVisible(true);
        run->step();
        QCOMPARE(run->phase, 1);
        fader->setOpacity(1);
        run->step();
        QCOMPARE(run->phase, 2);
        QCOMPARE(run->tooltipRect, QRectF(20, 100, 80, 20));
        fader->setVisible(false);
        run->step();
        QVERIFY(run->finished);
    }

    // The cases are listed by the stack walk, last first; a gallery that
    // cannot be made still reports, with no buttons.
    void galleryReport()
    {
        QVERIFY(show(R"(
            property bool settingsReady: true
            Column { objectName: "gallery"
                Item { objectName: "gallery-case-a"; width: 10; height: 10 }
                Item { Item { objectName: "gallery-case-b"; width: 12; height: 10 } } })"));
        auto run = prepared<ButtonGalleryRun>(m_window.get(), profile("gallery"));
        run->gallery = item("gallery");
        QJsonObject report;
        run->addReportFields(report);
        const QJsonArray buttons = report.value(u"buttons"_s).toArray();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0).toObject().value(u"name"_s).toString(), u"gallery-case-b"_s);
        QCOMPARE(buttons.at(1).toObject().value(u"y"_s).toDouble(), 0.0);

        // This engine has no control kit to import.
        const QString dir = profile("broken");
        auto broken = prepared<ButtonGalleryRun>(m_window.get(), dir);
        broken->engine = &m_engine;
        broken->step();
        QVERIFY(broken->finished);
        const QJsonObject written = readJson(dir + u"/button-gallery.json"_s);
        QCOMPARE(written.value(u"buttons"_s).toArray(), QJsonArray());
        QVERIFY(written.value(u"error"_s).toString().contains(u"VynLauncher"_s));
    }

    void playGlyphCentre_data()
    {
        QTest::addColumn<qreal>("shift");
        QTest::addColumn<bool>("centred");
        QTest::newRow("centred") << 0.0 << true;
        QTest::newRow("0.5 px off") << 0.5 << true;
        QTest::newRow("0.7 px off") << 0.7 << false;
    }
    void playGlyphCentre()
    {
        QFETCH(qreal, shift);
        QFETCH(bool, centred);
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(6 + shift, 6, 12, 12), Qt::white);
        painter.end();
        QCOMPARE(opticallyCentred(image), centred);
        QImage empty(24, 24, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        QVERIFY(!opticallyCentred(empty));
        QVERIFY(!opticallyCentred(QImage()));
    }

    // A replayed intro that is destroyed is never touched again.
    void destroyedIntro()
    {
        QVERIFY(show("property bool captureDone: true"));
        const QString dir = profile("keys");
        auto run = prepared<IntroKeyboardRun>(m_window.get(), dir);
        run->reportPath = dir + u"/intro-keyboard.json"_s;
        run->phase = 2;
        run->step();
        QCOMPARE(readJson(run->reportPath).value(u"error"_s).toString(), u"Intro replay failed"_s);
    }

    // Two instances of one surface are two entries; a root that is not a
    // window reports no window and no frames.
    void censusShapes()
    {
        QVERIFY(writeFileBytes(m_dir.filePath(u"SettingsPage.qml"_s), "import QtQuick\nItem { Item {} }\n"));
        QVERIFY(writeFileBytes(m_dir.filePath(u"Host.qml"_s),
                               "import QtQuick\nItem { property string view: \"settings\"\n"
                               "SettingsPage {}\nSettingsPage { visible: false }\n}\n"));
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(m_dir.filePath(u"Host.qml"_s)));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        const QJsonObject census = objectCensus(root.get(), nullptr, 0);
        const QJsonArray surfaces = census.value(u"surfaces"_s).toArray();
        QCOMPARE(surfaces.size(), 2);
        QCOMPARE(surfaces.at(0).toObject().value(u"type"_s).toString(), u"SettingsPage"_s);
        QCOMPARE(surfaces.at(1).toObject().value(u"visible"_s).toBool(), false);
        QCOMPARE(census.value(u"windowVisible"_s).toBool(), false);
        QCOMPARE(census.value(u"windowActive"_s).toBool(), false);
        QCOMPARE(census.value(u"renderedFrames"_s).toInt(), 0);
        QVERIFY(census.value(u"applicationState"_s).isDouble());
    }
};

QTEST_MAIN(TestProductChecks)
#include "tst_productchecks.moc"
