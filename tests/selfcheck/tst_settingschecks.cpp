#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "settings/settingsinput.h"
#include "settings/themecontrols.h"
#include "synthinput.h"

#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using ThemeControls::ChoiceRow;

namespace {
// The studio as far as the theme phases reach: a choice whose list answers
// Home, Down and Return, the error line and the save button.
const QByteArray kScene = R"(
import QtQuick
Window {
    id: root
    width: 800; height: 600; visible: true
    property bool captureDone: true
    property var settings: ({})
    property bool settingsSaving: false
    Item {
        id: studio
        objectName: "theme-studio"
        anchors.fill: parent
        property bool opened: true
        property bool presenting: false
        property bool busy: false
        property bool ownsPreview: true
        property var draft: ({})
        property string error: ""
        Column {
            Rectangle {
                id: choice
                objectName: "fake-choice"
                width: 120; height: 30
                property var options: ["a", "b", "c", "d"]
                property string value: "c"
                property int current: -1
                property bool stayOpen: false
                property alias popupOpen: popup.visible
                Item { id: popup; objectName: "choice-popup"; visible: false }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        popup.visible = true
                        choice.current = choice.options.indexOf(choice.value)
                        choice.forceActiveFocus()
                    }
                }
                Keys.onPressed: event => {
                    if (!popup.visible)
                        return
                    if (event.key === Qt.Key_Home)
                        current = 0
                    else if (event.key === Qt.Key_Down)
                        current = Math.min(options.length - 1, current + 1)
                    else if (event.key === Qt.Key_Return) {
                        value = options[current]
                        const next = Object.assign({}, studio.draft)
                        next.k = value
                        studio.draft = next
                        if (!stayOpen)
                            popup.visible = false
                    }
                }
            }
            Rectangle { objectName: "theme-error"; width: 200; height: 40; color: "red" }
            Rectangle {
                objectName: "theme-save"
                property int clicks: 0
                width: 60; height: 24
                MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
            }
        }
    }
}
)";

constexpr ChoiceRow kFakeChoice[] = {{QLatin1StringView("fake-choice"), QLatin1StringView("k"), QLatin1StringView("b"), 1}};

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}
} // namespace

class TestSettingsChecks : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;
    int m_profiles = 0;

    QString newProfile()
    {
        const QString path = m_dir.filePath(u"profile%1"_s.arg(++m_profiles));
        QDir().mkpath(path);
        return path;
    }

    bool showScene()
    {
        QQmlComponent component(&m_engine);
        component.setData(kScene, QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window) {
            qWarning() << component.errors();
            return false;
        }
        focusWindowLocally(m_window.get());
        return QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000));
    }

    // A run on the scene that ends without an exit: the test's loops stay alive.
    std::shared_ptr<ThemeControls::Run> sceneRun(const QString &profile)
    {
        if (!showScene())
            return nullptr;
        auto run = std::make_shared<ThemeControls::Run>();
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->profile = profile;
        run->wiring = false;
        run->elapsed.start();
        return run;
    }

    QQuickItem *item(const QString &name) { return findItem(m_window->contentItem(), name); }
    QObject *studio() { return m_window->findChild<QObject *>(u"theme-studio"_s); }

private slots:
    // Click, Home, n x Down, Return lands on the option at position n.
    void chooseOptionPosition_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("value");
        QTest::newRow("position 1") << 1 << u"b"_s;
        QTest::newRow("position 3") << 3 << u"d"_s;
    }
    void chooseOptionPosition()
    {
        QFETCH(int, downs);
        QFETCH(QString, value);
        QVERIFY(showScene());
        QVERIFY(ThemeControls::chooseOption(m_window.get(), u"fake-choice"_s, downs));
        QCOMPARE(item(u"fake-choice"_s)->property("value").toString(), value);
        QVERIFY(!ThemeControls::choicePopupVisible(m_window.get(), m_window.get()));
        QVERIFY(!ThemeControls::chooseOption(m_window.get(), u"missing-choice"_s, 1));
    }

    // No step runs while a choice's list is open; once it closes the draft is verified.
    void openPopupHoldsThePhase()
    {
        auto run = sceneRun(newProfile());
        QVERIFY(run);
        run->choices = kFakeChoice;
        run->phase = 1;
        item(u"fake-choice"_s)->setProperty("stayOpen", true);
        tickAt(run, 100);
        QCOMPARE(run->choiceStep, 1);
        QVERIFY(ThemeControls::choicePopupVisible(m_window.get(), m_window.get()));
        for (int i = 0; i < 3; ++i)
            tickAt(run, 140 + 40 * i);
        QVERIFY(run->checks.isEmpty());
        QVERIFY(!run->finished);

        item(u"fake-choice"_s)->setProperty("popupOpen", false);
        tickAt(run, 300);
        QCOMPARE(run->checks.size(), 1);
        // The brightness slider is not in this scene: the next test fails, after the record.
        QVERIFY(run->finished);
        QCOMPARE(readJson(run->profile + u"/design-workflows.json"_s).value("error"_L1).toString(),
                 u"Brightness control unavailable"_s);
    }

    // The failed write's error line may be at most 153 pixels high.
    void errorLineBound_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("passes");
        QTest::newRow("153") << qreal(153) << true;
        QTest::newRow("154") << qreal(154) << false;
        QTest::newRow("0") << qreal(0) << false;
    }
    void errorLineBound()
    {
        QFETCH(qreal, height);
        QFETCH(bool, passes);
        auto run = sceneRun(newProfile());
        QVERIFY(run);
        run->phase = 50;
        studio()->setProperty("error", u"Cannot write settings.json"_s);
        item(u"theme-error"_s)->setHeight(height);
        tickAt(run, 100);
        QCOMPARE(run->finished, !passes);
        QCOMPARE(run->phase, passes ? 6 : 50);
        QCOMPARE(item(u"theme-save"_s)->property("clicks").toInt(), passes ? 1 : 0);
        if (!passes) {
            QCOMPARE(readJson(run->profile + u"/design-workflows.json"_s).value("error"_L1).toString(),
                     u"Theme write error is not visible and bounded"_s);
        }
    }

    // A staging that cannot be undone turns even a passed run into a failure.
    void finishThatCannotRestore()
    {
        const QString profile = newProfile();
        auto run = sceneRun(profile);
        QVERIFY(run);
        QVERIFY(QDir(profile).mkpath(u"settings.json/left"_s)); // not empty: rmdir fails
        QVERIFY(writeFileBytes(profile + u"/settings-theme.before"_s, R"({"theme":"oled"})"));
        run->staged = true;
        run->stagedTag = u"theme"_s;
        run->choiceStep = 7;
        finish(run, QString());
        const QJsonObject report = readJson(profile + u"/design-workflows.json"_s);
        QCOMPARE(report.value("passed"_L1).toBool(true), false);
        QCOMPARE(report.value("error"_L1).toString(), u"; could not restore isolated settings"_s);
        QCOMPARE(report.value("themeControls"_L1).toBool(), true);
        QCOMPARE(report.value("step"_L1).toInt(), 7);
        QVERIFY(QFileInfo::exists(profile + u"/theme-controls-failure.png"_s));
        QVERIFY(QFileInfo::exists(profile + u"/settings-theme.before"_s));
    }

    // A run killed while the settings path was blocked left a directory in
    // its place; the next entry puts the file back before anything else.
    void entryHealsAnEarlierStaging()
    {
        const QString profile = newProfile();
        QVERIFY(writeFileBytes(profile + u"/.design-fixture"_s, {}));
        QVERIFY(QDir(profile).mkdir(u"settings.json"_s));
        QVERIFY(writeFileBytes(profile + u"/settings-theme.before"_s, R"({"theme":"oled"})"));
        QObject owner; // no window: the entry's timer dies with it, unticked
        SelfCheckContext context;
        context.root = &owner;
        context.profileDirectory = profile;
        checkThemeControlsInput(context);
        QCOMPARE(readProfileSettings(profile).value("theme"_L1).toString(), u"oled"_s);
        QVERIFY(!QFileInfo::exists(profile + u"/settings-theme.before"_s));
    }

    // Cards still moving wait, a card past the grid's edge fails, none waits.
    void gridWalk_data()
    {
        QTest::addColumn<QList<QPointF>>("cards"); // positions of 100 x 80 cards, by ordinal
        QTest::addColumn<int>("state");
        const auto settled = int(ThemeControls::GridState::Settled);
        const auto wait = int(ThemeControls::GridState::Wait);
        QTest::newRow("in place") << QList<QPointF>{{0, 0}, {110, 0}, {0, 90}} << settled;
        QTest::newRow("one moving") << QList<QPointF>{{0, 0}, {116, 0}, {0, 90}} << wait;
        QTest::newRow("none") << QList<QPointF>{} << wait;
    }
    void gridWalk()
    {
        QFETCH(QList<QPointF>, cards);
        QFETCH(int, state);
        QQuickItem grid;
        grid.setWidth(210);
        grid.setProperty("columns", 2);
        grid.setProperty("columnSpacing", 10);
        grid.setProperty("rowSpacing", 10);
        for (int i = 0; i < cards.size(); ++i) {
            auto *card = new QQuickItem(&grid);
            card->setParentItem(&grid);
            card->setObjectName(u"instance-slot-%1"_s.arg(i));
            card->setProperty("ordinal", i);
            card->setSize({100, 80});
            card->setPosition(cards.at(i));
        }
        QCOMPARE(int(ThemeControls::gridState(&grid)), state);
    }
    void gridOverflow()
    {
        QQuickItem grid;
        grid.setWidth(208); // the second card ends 2 px past it
        grid.setProperty("columns", 2);
        grid.setProperty("columnSpacing", 10);
        grid.setProperty("rowSpacing", 10);
        for (int i = 0; i < 2; ++i) {
            auto *card = new QQuickItem(&grid);
            card->setParentItem(&grid);
            card->setObjectName(u"instance-slot-%1"_s.arg(i));
            card->setProperty("ordinal", i);
            card->setSize({100, 80});
            card->setX(110 * i);
        }
        QCOMPARE(ThemeControls::gridState(&grid), ThemeControls::GridState::Overflow);
    }

    void readUiVolume_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file
        QTest::addColumn<int>("volume");
        QTest::newRow("missing file") << QByteArray() << -1;
        QTest::newRow("not JSON") << QByteArray("abc") << 20;
        QTest::newRow("no key") << QByteArray("{}") << 20;
        QTest::newRow("fraction") << QByteArray(R"({"uiVolume": 42.5})") << 20;
        QTest::newRow("text") << QByteArray(R"({"uiVolume": "42"})") << 20;
        QTest::newRow("whole") << QByteArray(R"({"uiVolume": 42})") << 42;
    }
    void readUiVolume()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, volume);
        const QString profile = newProfile();
        if (!file.isNull())
            QVERIFY(writeFileBytes(profile + u"/settings.json"_s, file));
        QCOMPARE(::readUiVolume(profile), volume);
    }

    void volumeRange_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("onTarget");
        QTest::newRow("69") << 69 << false;
        QTest::newRow("70") << 70 << true;
        QTest::newRow("95") << 95 << true;
        QTest::newRow("96") << 96 << false;
    }
    void volumeRange()
    {
        QFETCH(int, volume);
        QFETCH(bool, onTarget);
        QCOMPARE(volumeOnTarget(volume), onTarget);
    }

    // A deadline before the page appeared still writes the report, slider fields empty.
    void settingsReportWithoutSlider()
    {
        const QString profile = newProfile();
        QVERIFY(showScene());
        auto run = std::make_shared<SettingsInputRun>();
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->profile = profile;
        run->wiring = false;
        run->elapsed.start();
        tickAt(run, 18001);
        const QJsonObject report = readJson(profile + u"/settings-input.json"_s);
        QCOMPARE(report.value("error"_L1).toString(), u"Settings input deadline"_s);
        QCOMPARE(report.value("sliderPressed"_L1).toBool(true), false);
        QCOMPARE(report.value("sliderSaves"_L1).toInt(-1), 0);
        QVERIFY(report.value("system"_L1).isObject());
        QVERIFY(QFileInfo::exists(profile + u"/input-failure.png"_s));
    }
};

QTEST_MAIN(TestSettingsChecks)
#include "tst_settingschecks.moc"
