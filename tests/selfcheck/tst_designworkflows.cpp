#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "designworkflows.h"
#include "finditem.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include "childrun.h"

#include "testtime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using DesignWorkflows::State;

namespace {
// The store and the studio as far as the theme phases reach: a root with the
// store's readiness and settings, a settings page that reopens the studio,
// and the studio's controls, each counting its clicks.
const QByteArray kScene = R"(
import QtQuick
Window {
    id: root
    width: 800; height: 600; visible: true
    property bool captureDone: true
    property var settings: ({ accent: "blue" })
    property bool settingsSaving: false
    property string view: "settings"
    property bool librarySelecting: true
    property var librarySelection: ["x"]
    property bool detail: true
    property string query: "q"
    property var workspaceCalls: []
    function saveWorkspace(mode, patch, done, fail) {
        workspaceCalls = workspaceCalls.concat([{ mode: mode, patch: patch,
                                                  callbacks: done !== undefined || fail !== undefined }])
    }
    property QtObject settingsPage: QtObject {
        property int opens: 0
        function showThemeStudio(code) { opens++; studio.visible = true }
    }
    component Control: Rectangle {
        property int clicks: 0
        width: 60; height: 24
        MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
    }
    Item {
        id: studio
        objectName: "theme-studio"
        anchors.fill: parent
        property bool opened: visible
        property bool presenting: false
        property bool busy: false
        property var draft: ({})
        property bool ownsPreview: false
        property string error: ""
        Flow {
            anchors.fill: parent
            Control { objectName: "theme-accent-rose" }
            Control { objectName: "theme-accent-mint" }
            Control { objectName: "theme-accent-amber" }
            Control { objectName: "theme-save" }
            Control { objectName: "theme-preset-save" }
            Control { objectName: "theme-import" }
            Control { objectName: "theme-cancel" }
            Control { objectName: "theme-preset-0" }
            TextInput { objectName: "theme-preset-name"; width: 100; height: 24 }
            TextInput { objectName: "theme-code"; width: 100; height: 24 }
        }
    }
}
)";

// The store, the library and the two dialogs as far as the library and
// recovery phases reach; every command is logged.
const QByteArray kLibraryScene = R"(
import QtQuick
Window {
    id: root
    width: 1000; height: 700; visible: true
    property bool captureDone: true
    property bool settingsSaving: false
    property var settingsQueue: []
    property bool libraryRailVisible: false
    property var instances: []
    property bool busy: false
    property var undoState: null
    property bool librarySelecting: false
    property var librarySelection: []
    property var current: ({ id: "w1", name: "Weekend world" })
    property string view: "library"
    property var calls: []
    function note(name, args) { calls = calls.concat([{ name: name, args: args }]) }
    function patchLibrary(field, value, ids) { note("patchLibrary", [field, value, ids]) }
    function undoLast() { note("undoLast", []) }
    function showComparison() { note("showComparison", []) }
    function showRecovery(instance) { note("showRecovery", [instance]) }
    function removeInstance(instance) { note("removeInstance", [instance]) }
    Item {
        objectName: "instance-comparison"
        anchors.fill: parent
        property bool opened: true
        property bool presenting: false
        property bool busy: false
        property bool loading: false
        property string error: ""
        property var result: ({ settings: [] })
        Row {
            Rectangle { objectName: "comparison-setting-left"; width: 240; height: 20 }
            Rectangle { objectName: "comparison-setting-right"; width: 240; height: 20 }
        }
    }
    Item {
        objectName: "instance-recovery"
        visible: false
        property bool opened: visible
        property bool presenting: false
        property bool busy: false
        property bool loading: false
        property bool working: false
        property string error: ""
        property string tab: "recent"
        property var events: []
        property var entries: []
        property bool historyError: false
    }
    Item {
        objectName: "command-palette"
        visible: false
        property bool opened: visible
        property bool presenting: false
        property bool busy: false
        property real desiredHeight: height
        TextInput { objectName: "command-search"; y: 40; width: 200; height: 24 }
    }
}
)";

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A child run: the real event loop, ended by the run's own exit code; 42
// means none was requested.
int runChild(const QString &scenario, const QString &profile)
{
    // Sized as the launcher's window is: Qt's offscreen grab of an empty window
    // returns a 1 x 1 image over a buffer it has already freed.
    QQuickWindow window;
    window.resize(320, 200);
    auto run = DesignWorkflows::makeState(profile);
    run->root = &window;
    run->window = &window;
    run->wiring = false;
    run->elapsed.start();
    if (scenario == u"unwritable"_s)
        QDir(profile).mkdir(u"design-workflows.json"_s);
    QTimer::singleShot(0, &window, [run] { tickAt(run, run->deadlineMs + 1); });
    QTimer::singleShot(3000, &window, [] { QCoreApplication::exit(42); });
    return QCoreApplication::exec();
}
} // namespace

class TestDesignWorkflows : public QObject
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

    // A run on the scene, started by hand: exits would end the test's own
    // event loops, so these runs end without one.
    std::shared_ptr<State> sceneRun(const QString &profile, const QByteArray &text = kScene, const QString &name = u"scene.qml"_s)
    {
        // From a file: the scene's inline component needs a document to resolve in.
        const QString scene = m_dir.filePath(name);
        if (!QFile::exists(scene) && !writeFileBytes(scene, text))
            return nullptr;
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(scene));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window) {
            qWarning() << component.errors();
            return nullptr;
        }
        if (!QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)))
            return nullptr;
        auto run = DesignWorkflows::makeState(profile);
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->wiring = false;
        run->elapsed.start();
        return run;
    }

    QQuickItem *item(const QString &name) { return findItem(m_window->contentItem(), name); }
    QObject *studio() { return m_window->findChild<QObject *>(u"theme-studio"_s); }
    int clicks(const QString &name) { return item(name)->property("clicks").toInt(); }

    static void writeSettings(const QString &profile, const QByteArray &bytes)
    {
        QVERIFY(writeFileBytes(profile + u"/settings.json"_s, bytes));
    }

    int child(const QString &scenario, const QString &profile) { return ChildRun::exitCode(scenario, profile); }

private slots:
    void dispatcher_data()
    {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("entry");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("shared revision") << QStringList{u"VYN_QT_TEST_SHARED_REVISION"_s} << u"checkSharedRevision"_s;
        QTest::newRow("recent servers") << QStringList{u"VYN_QT_TEST_RECENT_SERVERS"_s} << u"checkRecentServerStates"_s;
        QTest::newRow("theme controls") << QStringList{u"VYN_QT_TEST_THEME_CONTROLS"_s} << u"checkThemeControlsInput"_s;
        QTest::newRow("comparison") << QStringList{u"VYN_QT_TEST_COMPARISON"_s} << u"checkComparisonInput"_s;
        QTest::newRow("recent servers before comparison")
            << QStringList{u"VYN_QT_TEST_COMPARISON"_s, u"VYN_QT_TEST_RECENT_SERVERS"_s} << u"checkRecentServerStates"_s;
        QTest::newRow("shared revision before recent servers")
            << QStringList{u"VYN_QT_TEST_RECENT_SERVERS"_s, u"VYN_QT_TEST_SHARED_REVISION"_s} << u"checkSharedRevision"_s;
        QTest::newRow("theme controls before comparison")
            << QStringList{u"VYN_QT_TEST_COMPARISON"_s, u"VYN_QT_TEST_THEME_CONTROLS"_s} << u"checkThemeControlsInput"_s;
        QTest::newRow("another dispatcher's variable") << QStringList{u"VYN_QT_TEST_MANUAL"_s} << QString();
    }
    void dispatcher()
    {
        QFETCH(QStringList, set);
        QFETCH(QString, entry);
        QProcessEnvironment environment;
        for (const QString &name : set)
            environment.insert(name, QString()); // presence alone chooses
        QCOMPARE(DesignWorkflows::designEntryFor(environment), entry);
    }

    // Exactly at the deadline the step still acts; one millisecond later the
    // run ends at its phase whatever the phase would do.
    void deadline_data()
    {
        QTest::addColumn<qint64>("overrun");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::newRow("at the deadline") << qint64(0) << 1 << QString();
        QTest::newRow("past it") << qint64(1) << 0 << u"Workflow deadline at phase 0"_s;
    }
    void deadline()
    {
        QFETCH(qint64, overrun);
        QFETCH(int, phase);
        QFETCH(QString, error);
        const QString profile = newProfile();
        writeSettings(profile, R"({"accent":"blue"})");
        auto run = sceneRun(profile);
        QVERIFY(run);
        tickAt(run, run->deadlineMs + overrun);
        QCOMPARE(run->phase, phase);
        QCOMPARE(run->finished, !error.isEmpty());
        QCOMPARE(clicks(u"theme-accent-rose"_s), error.isEmpty() ? 1 : 0);
        if (!error.isEmpty())
            QCOMPARE(readJson(profile + u"/design-workflows.json"_s).value(u"error"_s).toString(), error);
    }

    void idleUntilCaptureDone()
    {
        const QString profile = newProfile();
        writeSettings(profile, R"({"accent":"blue"})");
        auto run = sceneRun(profile);
        QVERIFY(run);
        m_window->setProperty("captureDone", false);
        for (int i = 0; i < 3; ++i)
            tickAt(run, 1000 + i * 40);
        QCOMPARE(run->phase, 0);
        QCOMPARE(clicks(u"theme-accent-rose"_s), 0);
        QVERIFY(run->durableAccent.isEmpty());

        m_window->setProperty("captureDone", true);
        tickAt(run, 1200);
        QCOMPARE(run->phase, 1);
        QCOMPARE(clicks(u"theme-accent-rose"_s), 1);
        QCOMPARE(run->durableAccent, u"blue"_s);
        // The focus is this process's own.
        QCOMPARE(QGuiApplication::focusWindow(), m_window.get());
    }

    // The settings file is read afresh every step; what is not a JSON object
    // reads as empty, so the saved accent is missing and the phase fails.
    void savedAccentFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file
        QTest::addColumn<bool>("saving");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        const QString lost = u"Saved theme did not reach core and UI"_s;
        QTest::newRow("missing") << QByteArray() << false << 4 << lost;
        QTest::newRow("not JSON") << QByteArray("{accent: mint") << false << 4 << lost;
        QTest::newRow("not an object") << QByteArray(R"(["mint"])") << false << 4 << lost;
        QTest::newRow("accent not a text") << QByteArray(R"({"accent":["mint"]})") << false << 4 << lost;
        QTest::newRow("still saving") << QByteArray(R"({"accent":"mint"})") << true << 4 << QString();
        QTest::newRow("saved") << QByteArray(R"({"accent":"mint"})") << false << 5 << QString();
    }
    void savedAccentFromTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, saving);
        QFETCH(int, phase);
        QFETCH(QString, error);
        const QString profile = newProfile();
        if (!file.isNull())
            writeSettings(profile, file);
        auto run = sceneRun(profile);
        QVERIFY(run);
        studio()->setProperty("visible", false);
        m_window->setProperty("settings", QVariantMap{{u"accent"_s, u"mint"_s}});
        m_window->setProperty("settingsSaving", saving);
        run->phase = 4;
        tickAt(run, 1000);
        QCOMPARE(run->phase, phase);
        QCOMPARE(run->finished, !error.isEmpty());
        if (!error.isEmpty()) {
            QCOMPARE(readJson(profile + u"/design-workflows.json"_s).value(u"error"_s).toString(), error);
            return;
        }
        const QVariantList calls = plainProperty(m_window.get(), "workspaceCalls").toList();
        if (phase == 4) {
            QVERIFY(calls.isEmpty());
            return;
        }
        // Three changes queued back to back, without callbacks.
        QCOMPARE(m_window->property("view").toString(), u"library"_s);
        QCOMPARE(calls.size(), 3);
        const QVariantMap expected[] = {
            {{u"mode"_s, u"minecraft"_s},
             {u"callbacks"_s, false},
             {u"patch"_s, QVariantMap{{u"sidebar"_s, false}, {u"quickLaunch"_s, false}}}},
            {{u"mode"_s, u"vyn"_s}, {u"callbacks"_s, false}, {u"patch"_s, QVariantMap{{u"profile"_s, false}}}},
            {{u"mode"_s, u"minecraft"_s}, {u"callbacks"_s, false}, {u"patch"_s, QVariantMap{{u"friendsExpanded"_s, false}}}},
        };
        for (int i = 0; i < 3; ++i)
            QCOMPARE(calls.at(i).toMap(), expected[i]);
        QCOMPARE(run->checks, QJsonArray{u"Pointer save persists the theme and updates the UI"_s});
    }

    void unknownPhaseWaitsForTheDeadline()
    {
        const QString profile = newProfile();
        auto run = sceneRun(profile);
        QVERIFY(run);
        run->phase = 999;
        for (qint64 at = 0; at <= run->deadlineMs; at += run->deadlineMs / 3)
            tickAt(run, at);
        QCOMPARE(run->phase, 999);
        QVERIFY(!run->finished);
        tickAt(run, run->deadlineMs + 1);
        QCOMPARE(readJson(profile + u"/design-workflows.json"_s).value(u"error"_s).toString(), u"Workflow deadline at phase 999"_s);
    }

    // The report's keys, in ascending order, with the clock in whole
    // milliseconds; the run finishes once and its timer stops first.
    void reportAndSingleFinish()
    {
        const QString profile = newProfile();
        auto run = sceneRun(profile);
        QVERIFY(run);
        SelfCheckContext context;
        context.root = m_window.get();
        context.window = m_window.get();
        context.profileDirectory = profile;
        QElapsedTimer outer;
        outer.start();
        StartOptions options;
        start(run, context, options);
        run->ending = Ending::D;
        QVERIFY(run->timer && run->timer->isActive() && run->timer->interval() == 40);
        run->phase = 999;
        run->recordCheck(u"first"_s);
        tickAt(run, run->deadlineMs + 1);
        QVERIFY(!run->timer->isActive());

        const QString path = profile + u"/design-workflows.json"_s;
        const QByteArray text = readFileBytes(path);
        const QJsonObject report = QJsonDocument::fromJson(text).object();
        const QStringList keys = {u"boundary"_s, u"checks"_s, u"elapsedMs"_s, u"error"_s, u"passed"_s, u"phase"_s};
        QCOMPARE(report.keys(), keys);
        qsizetype at = -1;
        for (const QString &key : keys) {
            const qsizetype next = text.indexOf('"' + key.toUtf8() + "\":");
            QVERIFY2(next > at, qPrintable(key));
            at = next;
        }
        QCOMPARE(report.value(u"passed"_s).toBool(true), false);
        QCOMPARE(report.value(u"phase"_s).toInt(), 999);
        QCOMPARE(report.value(u"checks"_s).toArray(), QJsonArray{u"first"_s});
        QVERIFY(!report.value(u"boundary"_s).toString().isEmpty());
        const double elapsed = report.value(u"elapsedMs"_s).toDouble(-1);
        QVERIFY(elapsed >= 0 && elapsed <= outer.elapsed() && elapsed == std::floor(elapsed));
        QVERIFY(text.contains("\"elapsedMs\": " + QByteArray::number(qint64(elapsed)) + ','));
        QVERIFY(QFile::exists(profile + u"/design-workflows-failure.png"_s));

        // Neither a later tick nor a second finish writes again.
        QVERIFY(QFile::remove(path));
        tickAt(run, 45100);
        finish(run, false, u"again"_s);
        QVERIFY(!QFile::exists(path));
    }

    // Ending C: the verdict's code, and 3 when the report could not be committed.
    void exitCodes_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("code");
        QTest::newRow("failed") << u"failed"_s << 1;
        QTest::newRow("report not written") << u"unwritable"_s << 3;
    }
    void exitCodes()
    {
        QFETCH(QString, scenario);
        QFETCH(int, code);
        QCOMPARE(child(scenario, newProfile()), code);
    }

    // The history fixture exactly as the recovery phases write it: indented,
    // keys sorted, the date as a whole number.
    void historyFixture()
    {
        const QByteArray bytes = DesignWorkflows::historyFixtureFor(
            {{u"id"_s, u"inst-1"_s}, {u"name"_s, u"Weekend world"_s}, {u"pinned"_s, true}});
        const QByteArray expected = R"({
    "entries": [
        {
            "id": "11111111-1111-4111-8111-000000000099",
            "instanceId": "inst-1",
            "kind": "addon",
            "name": "Weekend world",
            "savedAt": 1795147200,
            "title": "Sodium fixture"
        }
    ],
    "version": 1
}
)";
        QCOMPARE(bytes, expected);
    }

    // A run that ends while the history holds the unreadable text puts the
    // fixture back; any other content is left alone.
    void historyPutBackAtFinish_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("restored");
        QTest::newRow("unreadable") << QByteArray("unreadable-fixture") << true;
        QTest::newRow("changed by the core") << QByteArray(R"({"entries":[]})") << false;
    }
    void historyPutBackAtFinish()
    {
        QFETCH(QByteArray, left);
        QFETCH(bool, restored);
        const QString profile = newProfile();
        auto run = sceneRun(profile);
        QVERIFY(run);
        run->historyFixture = DesignWorkflows::historyFixtureFor({{u"id"_s, u"a"_s}});
        const QString history = profile + u"/library-history.json"_s;
        QVERIFY(writeFileBytes(history, left));
        run->phase = 999;
        tickAt(run, run->deadlineMs + 1);
        QCOMPARE(readFileBytes(history), restored ? run->historyFixture : left);
    }

    void longError()
    {
        const QString text = DesignWorkflows::comparisonLongError();
        QCOMPARE(text.size(), 7600);
        QVERIFY(text.startsWith(u"Could not read the selected instance.\nCould not"_s));
        QCOMPARE(text.count(u'\n'), 200);
    }

    void recentServerStates()
    {
        const QString key = DesignWorkflows::recentServerKey();
        QVERIFY(key.startsWith(u"11111111-1111-4111-8111-000000000001|"_s));
        QVERIFY(key.endsWith(u":25565"_s));
        QVERIFY(DesignWorkflows::recentServerStatesFor(1).isEmpty());
        const QVariantMap online = DesignWorkflows::recentServerStatesFor(2).value(key).toMap();
        QCOMPARE(online.value(u"online"_s), QVariant(true));
        QCOMPARE(online.value(u"players"_s), QVariant(0));
        QCOMPARE(online.value(u"maximum"_s), QVariant(20));
        const QVariantMap motd = online.value(u"motdComponent"_s).toMap();
        QCOMPARE(motd.value(u"text"_s).toString(), u"Weekend server"_s);
        QCOMPARE(motd.value(u"color"_s).toString(), u"gold"_s);
        const QVariantList extra = motd.value(u"extra"_s).toList();
        QCOMPARE(extra.size(), 1);
        QCOMPARE(extra.first().toMap(), (QVariantMap{{u"text"_s, u"\nA world with friends"_s}, {u"color"_s, u"green"_s}}));
        QVariantMap refresh = DesignWorkflows::recentServerStatesFor(3).value(key).toMap();
        QCOMPARE(refresh.take(u"pending"_s), QVariant(true));
        QCOMPARE(refresh, online);
        QCOMPARE(DesignWorkflows::recentServerStatesFor(4), (QVariantMap{{key, QVariantMap{{u"online"_s, false}}}}));
    }

    // Ids and keys from the core become folders only as one plain component.
    void worldPaths_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << u"sky-20260101T000000Z-00ab"_s << true;
        QTest::newRow("climbs out") << u"../x"_s << false;
        QTest::newRow("separator") << u"a/b"_s << false;
        QTest::newRow("backslash") << u"a\\b"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dots") << u".."_s << false;
    }
    void worldPaths()
    {
        QFETCH(QString, component);
        QFETCH(bool, accepted);
        const QString profile = newProfile();
        const QString base = QFileInfo(profile).canonicalFilePath();
        const QString world = DesignWorkflows::worldFolderFor(profile, component);
        const QString displaced = DesignWorkflows::displacedWorldFor(profile, component);
        QCOMPARE(!world.isEmpty(), accepted);
        QCOMPARE(!displaced.isEmpty(), accepted);
        if (accepted) {
            QCOMPARE(world, base + u"/instances/"_s + component + u"/game/saves/DesignCheck"_s);
            QCOMPARE(displaced, base + u"/pack-update-backups/"_s + component + u"/game/saves/DesignCheck/level.dat"_s);
        }
    }

    // The library and recovery phases against the stand-in store: what each
    // failure reads, and the commands a passing phase sends.
    void libraryAndRecoveryPhases()
    {
        const QByteArray workspace = R"({"workspaceLayouts":{"minecraft":{"sidebar":false,"quickLaunch":false,"friendsExpanded":false},)"
                                     R"("vyn":{"profile":false}}})";
        auto library = [](const QStringList &names) {
            QVariantList rows;
            for (const QString &name : names)
                rows.append(QVariantMap{{u"id"_s, u"id-"_s + QString::number(rows.size())}, {u"name"_s, name}});
            return rows;
        };
        QStringList twelve{u"Weekend world"_s, u"Workshop"_s};
        while (twelve.size() < 12)
            twelve.append(u"Other "_s + QString::number(twelve.size()));
        QStringList eleven = twelve.mid(0, 11);
        QStringList threeFixtures = twelve;
        threeFixtures[5] = u"Workshop"_s;
        struct Row
        {
            const char *name;
            int phase;
            QByteArray file;
            std::function<void(QQuickWindow *root, QObject *dialog, State &run, const QString &profile)> arrange;
            int next;
            QString error;
            std::function<bool(TestDesignWorkflows &self, State &run)> holds;
        };
        auto object = [](QQuickWindow *root, const QString &name) { return root->findChild<QObject *>(name); };
        const auto none = [](QQuickWindow *, QObject *, State &, const QString &) { };
        const Row rows[] = {
            {"workspace change lost",
             5,
             R"({"workspaceLayouts":{"minecraft":{"friendsExpanded":false}}})",
             none,
             5,
             u"Queued workspace changes overwrote each other"_s,
             {}},
            {"eleven instances", 5, workspace,
             [&](QQuickWindow *root, QObject *, State &, const QString &) { root->setProperty("instances", library(eleven)); }, 5,
             u"Twelve isolated instances required"_s, [](TestDesignWorkflows &, State &run) { return run.checks.size() == 1; }},
            {"three fixtures",
             5,
             workspace,
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 root->setProperty("instances", library(threeFixtures));
             },
             5,
             u"Distinct comparison fixtures required"_s,
             {}},
            {"fixtures pinned together",
             5,
             workspace,
             [&](QQuickWindow *root, QObject *, State &, const QString &) { root->setProperty("instances", library(twelve)); },
             6,
             {},
             [](TestDesignWorkflows &self, State &run) {
                 const QVariantList ids{u"id-0"_s, u"id-1"_s};
                 const QVariantList calls = plainProperty(self.m_window.get(), "calls").toList();
                 return run.fixtureIds == ids && self.m_window->property("librarySelecting").toBool()
                     && plainProperty(self.m_window.get(), "librarySelection").toList() == ids && calls.size() == 1
                     && calls.first().toMap().value(u"args"_s).toList() == QVariantList{u"pinned"_s, true, ids};
             }},
            {"a pin left outside the selection",
             7,
             {},
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 QVariantList rows = library(twelve);
                 QVariantMap last = rows.last().toMap();
                 last.insert(u"pinned"_s, true);
                 rows.last() = last;
                 root->setProperty("instances", rows);
             },
             7,
             u"Bulk pin undo left a selected pin"_s,
             {}},
            {"comparison result with an error",
             8,
             {},
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 object(root, u"instance-comparison"_s)->setProperty("error", u"bad"_s);
             },
             8,
             u"Comparison did not return a result"_s,
             {}},
            {"empty comparison result",
             8,
             {},
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 object(root, u"instance-comparison"_s)->setProperty("result", QVariantMap());
             },
             8,
             u"Comparison did not return a result"_s,
             {}},
            {"collapsed value column",
             10,
             {},
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 findItem(root->contentItem(), u"comparison-setting-right"_s)->setWidth(199);
             },
             10,
             u"Comparison value column collapsed"_s,
             {}},
            {"comparison still loading",
             8,
             {},
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 object(root, u"instance-comparison"_s)->setProperty("loading", true);
             },
             8,
             {},
             {}},
            {"two recent events",
             120,
             {},
             [&](QQuickWindow *root, QObject *, State &, const QString &) {
                 QObject *recovery = object(root, u"instance-recovery"_s);
                 recovery->setProperty("visible", true);
                 const QVariantMap event{{u"title"_s, u"Sodium fixture"_s}};
                 recovery->setProperty("events", QVariantList{event, event});
             },
             120,
             u"Recent update summary was lost"_s,
             {}},
            {"history rewritten by the core",
             121,
             {},
             [&](QQuickWindow *root, QObject *, State &run, const QString &profile) {
                 QObject *recovery = object(root, u"instance-recovery"_s);
                 recovery->setProperty("visible", true);
                 recovery->setProperty("historyError", true);
                 run.historyFixture = DesignWorkflows::historyFixtureFor({{u"id"_s, u"w1"_s}});
                 writeFileBytes(profile + u"/library-history.json"_s, R"({"entries":[]})");
             },
             121,
             u"History read replaced the corrupt file"_s,
             {}},
            {"restore without a displaced copy",
             33,
             {},
             [&](QQuickWindow *root, QObject *, State &run, const QString &profile) {
                 QObject *recovery = object(root, u"instance-recovery"_s);
                 recovery->setProperty("visible", true);
                 recovery->setProperty("entries",
                                       QVariantList{QVariantMap{{u"kind"_s, u"checkpoint"_s}, {u"key"_s, u"../outside"_s}}});
                 // A copy outside the backups is not one.
                 QDir().mkpath(profile + u"/outside/game/saves/DesignCheck"_s);
                 writeFileBytes(profile + u"/outside/game/saves/DesignCheck/level.dat"_s, "fixture-after");
                 run.worldFile = DesignWorkflows::worldFolderFor(profile, u"w1"_s) + u"/level.dat"_s;
                 QDir().mkpath(QFileInfo(run.worldFile).path());
                 writeFileBytes(run.worldFile, "fixture-before");
             },
             33,
             u"Restore lost the world or its displaced copy"_s,
             {}},
            {"deleted instance back without its world",
             36,
             {},
             [&](QQuickWindow *root, QObject *, State &run, const QString &profile) {
                 root->setProperty("instances", QVariantList{QVariantMap{{u"id"_s, u"w1"_s}}});
                 run.targetInstanceId = u"w1"_s;
                 run.worldFile = DesignWorkflows::worldFolderFor(profile, u"w1"_s) + u"/level.dat"_s;
             },
             36,
             u"Delete undo lost world contents"_s,
             {}},
            {"deleted instance not back yet",
             36,
             {},
             [&](QQuickWindow *, QObject *, State &run, const QString &) { run.targetInstanceId = u"w1"_s; },
             36,
             {},
             {}},
            {"search moved while filtering",
             420,
             {},
             [&](QQuickWindow *root, QObject *, State &run, const QString &) {
                 object(root, u"command-palette"_s)->setProperty("visible", true);
                 run.searchPoint = QPointF(0, 38.5);
             },
             420,
             u"Command search moved while filtering"_s,
             {}},
        };
        for (const Row &row : rows) {
            const QString profile = newProfile();
            if (!row.file.isEmpty())
                writeSettings(profile, row.file);
            m_window.reset();
            auto run = sceneRun(profile, kLibraryScene, u"library-scene.qml"_s);
            QVERIFY(run);
            row.arrange(m_window.get(), nullptr, *run, profile);
            run->phase = row.phase;
            tickAt(run, 1000);
            QVERIFY2(run->phase == row.next, row.name);
            QVERIFY2(run->finished == !row.error.isEmpty(), row.name);
            if (!row.error.isEmpty()) {
                QCOMPARE(readJson(profile + u"/design-workflows.json"_s).value(u"error"_s).toString(), row.error);
            }
            if (row.holds)
                QVERIFY2(row.holds(*this, *run), row.name);
        }
    }

    void themeLink()
    {
        QCOMPARE(DesignWorkflows::themeLinkFor({{u"accent"_s, u"coral"_s}, {u"controlStyle"_s, u"matte"_s}}),
                 u"vyn-launcher://theme?data=%7B%22appearance%22%3A%7B%22accent%22%3A%22coral%22%2C"
                 "%22controlStyle%22%3A%22matte%22%7D%2C%22version%22%3A1%7D"_s);
    }

    // The theme phases against the stand-in studio: what passes, what waits,
    // and what fails rather than waits.
    void themePhases()
    {
        const QString invalid = u"Invalid import replaced the preview"_s;
        const QString presetLost = u"Preset save changed appearance or lost its name"_s;
        const QString validFailed = u"Valid appearance import failed"_s;
        const QString forwarded = u"Forwarded theme did not preview without applying"_s;
        struct Row
        {
            const char *name;
            int phase;
            QByteArray file;
            std::function<void(QObject *studio, QQuickWindow *root, State &run)> arrange;
            int next; // the phase afterwards
            QString error; // empty: not finished
            std::function<bool(TestDesignWorkflows &self, State &run)> holds;
        };
        auto draft = [](QObject *studio, const QVariantMap &values) { studio->setProperty("draft", values); };
        const QVariantMap amber{{u"accent"_s, u"amber"_s}};
        const QByteArray onePreset = R"({"accent":"mint","themePresets":[{"name":"Atlas","code":"c"}]})";
        const Row rows[] = {
            {"preview written to the file",
             1,
             R"({"accent":"rose"})",
             [&](QObject *s, QQuickWindow *, State &run) {
                 run.durableAccent = u"blue"_s;
                 draft(s, {{u"accent"_s, u"rose"_s}});
             },
             1,
             u"Preview changed durable settings"_s,
             {}},
            {"preview waits for its draft",
             1,
             R"({"accent":"blue"})",
             [&](QObject *, QQuickWindow *, State &run) { run.durableAccent = u"blue"_s; },
             1,
             {},
             {}},
            {"Escape left the preview owned",
             2,
             R"({"accent":"blue"})",
             [&](QObject *s, QQuickWindow *, State &run) {
                 run.durableAccent = u"blue"_s;
                 s->setProperty("visible", false);
                 s->setProperty("ownsPreview", true);
             },
             2,
             u"Escape did not discard preview"_s,
             {}},
            {"Escape reopens the studio",
             2,
             R"({"accent":"blue"})",
             [&](QObject *s, QQuickWindow *, State &run) {
                 run.durableAccent = u"blue"_s;
                 s->setProperty("visible", false);
             },
             3,
             {},
             [](TestDesignWorkflows &self, State &) { return self.studio()->property("visible").toBool(); }},
            {"refused swatch, no save tried",
             3,
             {},
             [&](QObject *, QQuickWindow *, State &) {},
             3,
             u"Theme save input unavailable"_s,
             [](TestDesignWorkflows &self, State &) { return self.clicks(u"theme-save"_s) == 0; }},
            // Focus as phase 0 left it.
            {"named preset typed",
             21,
             {},
             [&](QObject *, QQuickWindow *root, State &) { focusWindowLocally(root); },
             22,
             {},
             [](TestDesignWorkflows &self, State &) {
                 return self.item(u"theme-preset-name"_s)->property("text") == u"Atlas"_s
                     && self.clicks(u"theme-accent-amber"_s) == 1 && self.clicks(u"theme-preset-save"_s) == 1;
             }},
            {"a second preset",
             22,
             R"({"accent":"mint","themePresets":[{"name":"Atlas"},{"name":"B"}]})",
             [&](QObject *, QQuickWindow *, State &) {},
             22,
             presetLost,
             {}},
            {"preset changed the durable accent",
             22,
             R"({"accent":"amber","themePresets":[{"name":"Atlas"}]})",
             [&](QObject *, QQuickWindow *, State &) {},
             22,
             presetLost,
             {}},
            {"preset saved, invalid code imported",
             22,
             onePreset,
             [&](QObject *, QQuickWindow *, State &) {},
             23,
             {},
             [](TestDesignWorkflows &self, State &run) {
                 return self.item(u"theme-code"_s)->property("text") == u"vyn-launcher://theme?data=invalid"_s
                     && self.clicks(u"theme-import"_s) == 1
                     && run.checks == QJsonArray{u"Named preset saves the preview without applying it"_s};
             }},
            {"invalid code without an error text",
             23,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) { draft(s, amber); },
             23,
             invalid,
             {}},
            {"invalid code cleared the draft",
             23,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) { s->setProperty("error", u"bad"_s); },
             23,
             invalid,
             {}},
            {"invalid code kept the preview",
             23,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) {
                 draft(s, amber);
                 s->setProperty("error", u"bad"_s);
             },
             24,
             {},
             [](TestDesignWorkflows &self, State &) {
                 return self.item(u"theme-code"_s)
                            ->property("text")
                            .toString()
                            .startsWith(u"vyn-launcher://theme?data=%7B%22appearance%22%3A%7B%22accent%22%3A%22coral%22"_s)
                     && self.clicks(u"theme-import"_s) == 1;
             }},
            {"valid code with an error text",
             24,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) {
                 draft(s, {{u"accent"_s, u"coral"_s}, {u"controlStyle"_s, u"matte"_s}});
                 s->setProperty("error", u"bad"_s);
             },
             24,
             validFailed,
             {}},
            {"valid code with another material",
             24,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) {
                 draft(s, {{u"accent"_s, u"coral"_s}, {u"controlStyle"_s, u"sculpted"_s}});
             },
             24,
             validFailed,
             {}},
            {"cancel records once while the studio cannot reopen",
             25,
             onePreset,
             [&](QObject *s, QQuickWindow *root, State &) {
                 s->setProperty("visible", false);
                 root->setProperty("settingsPage", QVariant::fromValue<QObject *>(nullptr));
             },
             25,
             {},
             [](TestDesignWorkflows &, State &run) {
                 tickAt(run.shared_from_this(), 1040);
                 return run.phase == 25 && run.checks.size() == 1;
             }},
            {"preset preview leaked",
             28,
             R"({"accent":"amber"})",
             [&](QObject *s, QQuickWindow *, State &) { s->setProperty("visible", false); },
             28,
             u"Preset preview leaked into durable appearance"_s,
             {}},
            {"preset preview closed",
             28,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) { s->setProperty("visible", false); },
             40,
             {},
             [](TestDesignWorkflows &self, State &) {
                 return self.m_window->property("view") == u"library"_s && !self.m_window->property("librarySelecting").toBool()
                     && plainProperty(self.m_window.get(), "librarySelection").toList().isEmpty();
             }},
            {"no forwarded link yet",
             80,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) { s->setProperty("visible", false); },
             80,
             {},
             {}},
            {"forwarded link applied",
             80,
             R"({"accent":"orchid"})",
             [&](QObject *s, QQuickWindow *, State &) { draft(s, {{u"accent"_s, u"orchid"_s}}); },
             80,
             forwarded,
             {}},
            {"forwarded link cancelled",
             81,
             onePreset,
             [&](QObject *s, QQuickWindow *, State &) { s->setProperty("visible", false); },
             90,
             {},
             [](TestDesignWorkflows &self, State &) {
                 return self.m_window->property("view") == u"library"_s && !self.m_window->property("detail").toBool()
                     && self.m_window->property("query").toString().isEmpty();
             }},
        };
        for (const Row &row : rows) {
            const QString profile = newProfile();
            if (!row.file.isEmpty())
                writeSettings(profile, row.file);
            auto run = sceneRun(profile);
            QVERIFY(run);
            if (row.phase == 3)
                item(u"theme-accent-mint"_s)->setEnabled(false);
            row.arrange(studio(), m_window.get(), *run);
            run->phase = row.phase;
            tickAt(run, 1000);
            QVERIFY2(run->phase == row.next, row.name);
            QVERIFY2(run->finished == !row.error.isEmpty(), row.name);
            if (!row.error.isEmpty()) {
                QCOMPARE(readJson(profile + u"/design-workflows.json"_s).value(u"error"_s).toString(), row.error);
            }
            if (row.holds)
                QVERIFY2(row.holds(*this, *run), row.name);
        }
    }
};

int main(int argc, char **argv)
{
    return ChildRun::main<TestDesignWorkflows>(argc, argv, runChild);
}

#include "tst_designworkflows.moc"
