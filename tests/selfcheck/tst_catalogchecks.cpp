#include "catalog/catalogchecks.h"
#include "checkhelpers.h"

#include "testtime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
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

void writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

template<typename Run>
std::shared_ptr<Run> prepared(QQuickWindow *window, const QString &profile, const QString &report)
{
    auto run = std::make_shared<Run>();
    run->root = window;
    run->window = window;
    run->profile = profile;
    run->reportName = report;
    run->wiring = false;
    run->ending = Ending::D; // reports are read; nothing may end the test process
    run->elapsed.start();
    return run;
}

QString digest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex());
}

// A queue of three tasks; `rebuilds` replaces the whole model on every update,
// `foldFollowsStatus` reopens a row whenever its status changes.
const QByteArray kQueueScene = R"(
    property bool captureDone: true
    property string view: "catalog"
    Item {
        id: catalog
        objectName: "content-catalog"
        width: 400; height: 300
        property string source: "modrinth"
        property bool rebuilds: false
        property bool foldFollowsStatus: false
        function updateQueue(key, patch) {
            for (let i = 0; i < keyed.count; ++i) {
                if (keyed.get(i).key === key)
                    keyed.setProperty(i, "status", patch.status)
            }
            if (rebuilds) {
                list.model = null
                list.model = keyed
            }
        }
        ListModel {
            id: keyed
            ListElement { key: "first"; status: "waiting" }
            ListElement { key: "second"; status: "waiting" }
            ListElement { key: "last"; status: "waiting" }
        }
        ListView {
            id: list
            objectName: "catalog-task-list"
            anchors.fill: parent
            model: keyed
            delegate: Item {
                id: task
                objectName: "catalog-task-" + key
                required property string key
                required property string status
                width: 400; height: 40
                property bool expanded: key === "first"
                property bool animating: false
                onStatusChanged: if (catalog.foldFollowsStatus) expanded = status === "downloading" || status === "error"
                MouseArea {
                    objectName: "download-task-disclosure-" + task.key
                    anchors.fill: parent
                    onClicked: task.expanded = !task.expanded
                }
            }
        }
    })";

// The catalogue surface of the cache audit; `recreates` makes a new grid
// each time the catalogue is shown again.
const QByteArray kCacheScene = R"(
    id: store
    property bool settingsReady: true
    property var current: ({ id: "demo" })
    property string view: "library"
    property bool recreates: false
    function ensureCatalog() { return catalog }
    Item {
        id: catalog
        objectName: "content-catalog"
        width: 800; height: 600
        readonly property bool active: store.view === "catalog"
        property bool initialized: true
        property string query: ""
        property var queue: []
        property var hits: []
        property var cache: ({})
        property real scroll: 0
        function args() { return { query: query, kind: "mod" } }
        function remember(key, value) { cache[key] = value }
        function searchNow(refresh) {
            const entry = cache[JSON.stringify(args())]
            if (active && entry)
                hits = entry.hits
        }
        function updateQueue(key, patch) {
            queue = queue.map(row => row.key === key ? Object.assign({}, row, patch) : row)
        }
        // Like the page: the grid's model is set by hand, the scroll is
        // remembered while shown and put back, laid out at once, on return.
        function publish() {
            const grid = results.item
            if (!grid)
                return
            grid.restoring = true
            grid.model = active ? hits : []
            if (active) {
                grid.forceLayout()
                grid.contentY = Math.max(0, Math.min(scroll, grid.contentHeight - grid.height))
            }
            grid.restoring = false
        }
        onHitsChanged: publish()
        onActiveChanged: publish()
        TextInput {
            objectName: "catalog-query"
            width: 300; height: 30
            text: catalog.query
            onTextEdited: catalog.query = text
        }
        Loader {
            id: results
            y: 40; width: 800; height: 400
            active: !store.recreates || catalog.active
            onLoaded: catalog.publish()
            sourceComponent: GridView {
                objectName: "catalog-results"
                cellWidth: 200; cellHeight: 260
                model: []
                delegate: Item { width: 190; height: 250 }
                property bool restoring: false
                onContentYChanged: if (!restoring && catalog.active) catalog.scroll = contentY
            }
        }
    })";
// A dock standing at the window's bottom edge with its toggle at the bottom
// too; `drop` is how far it collapses, `shift` moves the toggle while
// collapsed, `pressedBevel` is the bevel while the toggle is held.
const QByteArray kDockScene = R"(
    id: store
    property bool captureDone: true
    property var settings: ({ motion: true })
    property string view: "library"
    Item { objectName: "launcher-backdrop"; property bool active: false }
    Item { id: cat; objectName: "fixture-catalog"; property bool initialized: true }
    Item {
        id: dock
        objectName: "task-dock"
        property bool expanded: true
        property real drop: 60
        property real shift: 0
        property real pressedBevel: 12
        readonly property bool resizing: false
        readonly property bool materialSettled: true
        readonly property bool materialPressed: toggle.down
        readonly property real lensBevel: toggle.down ? pressedBevel : 20
        readonly property real lensBend: 1
        property var catalog: cat
        width: 400
        height: expanded ? 200 : 200 - drop
        y: 300 - height
        MouseArea {
            id: toggle
            objectName: "task-collapse"
            readonly property bool down: pressed
            x: 10 + (dock.expanded ? 0 : dock.shift); y: dock.height - 50
            width: 40; height: 40
            onClicked: dock.expanded = !dock.expanded
        }
        MouseArea {
            objectName: "task-open"
            x: 100; y: dock.height - 50; width: 40; height: 40
            onClicked: store.view = "catalog"
        }
    })";
} // namespace

class TestCatalogChecks : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    QQuickWindow *show(const QByteArray &qml, int width = 400, int height = 300)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nWindow { width: " + QByteArray::number(width)
                              + "; height: " + QByteArray::number(height) + "; visible: true\n" + qml + "\n}",
                          QUrl(u"inline.qml"_s));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qWarning() << component.errors();
        else if (!QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)))
            qWarning("window not exposed");
        return m_window.get();
    }
    QObject *object(const char *name) { return findByName(m_window.get(), QString::fromLatin1(name)); }
    QString profile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void providerEntry_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QString>("origin"); // "-" leaves it unset
        QTest::addColumn<bool>("accepted");
        const QString hex128(128, u'a');
        QTest::newRow("valid") << QJsonObject{} << true << u"-"_s << true;
        QTest::newRow("sha512 127") << QJsonObject{{"sha512", QString(127, u'a')}} << true << u"-"_s << false;
        QTest::newRow("sha512 129") << QJsonObject{{"sha512", QString(129, u'a')}} << true << u"-"_s << false;
        QTest::newRow("upper case passes the entry") << QJsonObject{{"sha512", hex128.toUpper()}} << true << u"-"_s << true;
        QTest::newRow("size 0") << QJsonObject{{"size", 0}} << true << u"-"_s << false;
        QTest::newRow("size 1") << QJsonObject{{"size", 1}} << true << u"-"_s << true;
        QTest::newRow("size 4194304") << QJsonObject{{"size", 4194304}} << true << u"-"_s << true;
        QTest::newRow("size 4194305") << QJsonObject{{"size", 4194305}} << true << u"-"_s << false;
        QTest::newRow("size 1.5") << QJsonObject{{"size", 1.5}} << true << u"-"_s << false;
        QTest::newRow("size as text") << QJsonObject{{"size", "12"}} << true << u"-"_s << false;
        QTest::newRow("directory part") << QJsonObject{{"filename", "a/b.jar"}} << true << u"-"_s << false;
        QTest::newRow("backslash part") << QJsonObject{{"filename", "a\\b.jar"}} << true << u"-"_s << false;
        QTest::newRow("other project") << QJsonObject{{"projectId", "AANobbMI"}} << true << u"-"_s << false;
        QTest::newRow("no version") << QJsonObject{{"versionId", ""}} << true << u"-"_s << false;
        QTest::newRow("origin set") << QJsonObject{} << true << u"http://127.0.0.1:1"_s << false;
        QTest::newRow("origin set empty") << QJsonObject{} << true << QString() << false;
        QTest::newRow("no marker") << QJsonObject{} << false << u"-"_s << false;
    }
    void providerEntry()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, marker);
        QFETCH(QString, origin);
        QFETCH(bool, accepted);
        const QString dir = profile(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QJsonObject fixture{{"projectId", "P7dR8mSH"},
                            {"versionId", "v1"},
                            {"filename", "api.jar"},
                            {"sha512", QString(128, u'a')},
                            {"size", 300000}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            fixture.insert(it.key(), it.value());
        writeJson(dir + "/live-provider.json"_L1, fixture);
        QFile flag(dir + "/.design-fixture"_L1);
        if (marker)
            QVERIFY(flag.open(QIODevice::WriteOnly));
        QProcessEnvironment env;
        if (origin != "-"_L1)
            env.insert(u"VYN_CURSEFORGE_TEST_ORIGIN"_s, origin);
        QCOMPARE(LiveProvider::readFixture(dir, env).valid, accepted);
        QVERIFY(!LiveProvider::readFixture(u"relative"_s, {}).valid);
    }

    void providerBytes()
    {
        const QByteArray bytes(1000, 'x');
        const QJsonObject exact{{"size", 1000}, {"sha512", digest(bytes)}};
        QVERIFY(LiveProvider::bytesMatch(bytes, exact));
        QVERIFY(!LiveProvider::bytesMatch(bytes, {{"size", 1000}, {"sha512", digest(bytes).toUpper()}}));
        QVERIFY(!LiveProvider::bytesMatch(bytes, {{"size", 999}, {"sha512", digest(bytes)}}));
        QVERIFY(!LiveProvider::bytesMatch(bytes + 'y', exact));
    }

    // Progress counts only during the transfer phase.
    void providerProgressPhase()
    {
        QVERIFY(show("property bool busy: true"));
        auto run = prepared<LiveProvider::Run>(m_window.get(), profile(u"progress"_s), u"p.json"_s);
        const QVariantMap payload{{u"stage"_s, u"Downloading"_s}};
        run->onCoreEvent(u"progress"_s, payload);
        QCOMPARE(run->progressEvents, 0);
        run->phase = 2;
        run->onCoreEvent(u"log"_s, payload);
        run->onCoreEvent(u"progress"_s, QVariantMap{{u"stage"_s, QString()}});
        QVERIFY(!run->progressCaptured);
        run->onCoreEvent(u"progress"_s, payload);
        QCOMPARE(run->progressEvents, 2);
        QVERIFY(run->progressCaptured);
        run->phase = 3;
        run->onCoreEvent(u"progress"_s, payload);
        QCOMPARE(run->progressEvents, 2);
    }

    void motionDeadline_data()
    {
        QTest::addColumn<QString>("value"); // "-" leaves it unset
        QTest::addColumn<qint64>("deadline");
        QTest::newRow("1") << u"1"_s << qint64(60000);
        QTest::newRow("true") << u"true"_s << qint64(20000);
        QTest::newRow("unset") << u"-"_s << qint64(20000);
    }
    void motionDeadline()
    {
        QFETCH(QString, value);
        QFETCH(qint64, deadline);
        QProcessEnvironment env;
        if (value != "-"_L1)
            env.insert(u"VYN_QT_CAPTURE_OFFDESKTOP"_s, value);
        QCOMPARE(TaskMotion::deadlineMs(env), deadline);
    }

    void taskMotion_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("strayFrames");
        QTest::addColumn<QString>("error");
        QTest::newRow("passes") << QString() << 0.0 << 2 << QString();
        QTest::newRow("held compression waits") << u"pressedBevel"_s << 19.0 << 0 << QString();
        QTest::newRow("toggle shifted 1.2 px") << u"shift"_s << 1.2 << 0 << u"Task toggle moved during its own transition"_s;
        QTest::newRow("collapsed 40 px") << u"drop"_s << 40.0 << 0 << u"Task details did not finish collapsing"_s;
        QTest::newRow("three hidden frames") << QString() << 0.0 << 3 << u"Background animation/capture continued while hidden"_s;
    }
    void taskMotion()
    {
        QFETCH(QString, property);
        QFETCH(double, value);
        QFETCH(int, strayFrames);
        QFETCH(QString, error);
        QVERIFY(show(kDockScene));
        QObject *dock = object("task-dock");
        if (!property.isEmpty())
            dock->setProperty(property.toLatin1(), value);
        const QString dir = profile("motion-"_L1 + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        auto run = prepared<TaskMotion::Run>(m_window.get(), dir, u"task-motion.json"_s);
        run->phaseClock.start();
        int heldTicks = 0;
        for (int tick = 0; tick < 300 && !run->finished; ++tick) {
            QTest::qWait(20);
            const int before = run->phase;
            run->step();
            if (before == 2 && run->phase == 2 && dock->property("pressedBevel").toDouble() >= 19) {
                // Held back, not failed, until the compression arrives.
                QVERIFY(!run->finished);
                if (++heldTicks == 6)
                    dock->setProperty("pressedBevel", 12);
            }
            if (before == 6 && run->phase == 7) {
                for (int frame = 0; frame < strayFrames; ++frame)
                    run->onFrame();
            }
            if (run->phase == 8)
                run->onFrame();
        }
        const QJsonObject report = readJson(dir + "/task-motion.json"_L1);
        QCOMPARE(report.value("error"_L1).toString(), error);
        if (error.isEmpty()) {
            QCOMPARE(report.value("phase"_L1).toInt(), 11);
            QCOMPARE(report.value("hiddenFrames"_L1).toInt(), strayFrames);
            QCOMPARE(m_window->property("view").toString(), u"library"_s);
            QCOMPARE(m_window->property("settings").toMap().value(u"motion"_s), QVariant(true));
            QVERIFY(!object("fixture-catalog")->property("initialized").toBool());
            QVERIFY(QFileInfo::exists(dir + "/motion-08-return.png"_L1));
        }
    }

    void queueRows_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::newRow("keyed rows pass to the reopen") << QString() << 4 << QString();
        QTest::newRow("a rebuilt model fails phase 2")
            << u"rebuilds"_s << 2 << u"Unrelated status update recreated task or lost disclosure state"_s;
        QTest::newRow("a fold following status fails phase 3")
            << u"foldFollowsStatus"_s << 3 << u"Status update overrode manual collapse"_s;
    }
    void queueRows()
    {
        QFETCH(QString, fault);
        QFETCH(int, phase);
        QFETCH(QString, error);
        QVERIFY(show(kQueueScene));
        if (!fault.isEmpty())
            object("content-catalog")->setProperty(fault.toLatin1(), true);
        const QString dir = profile("queue-"_L1 + fault);
        auto run = prepared<CatalogQueue::Run>(m_window.get(), dir, u"catalog-queue.json"_s);
        for (int tick = 0; tick < 8 && !run->finished && run->phase < 4; ++tick) {
            run->step();
            QCoreApplication::processEvents();
        }
        QCOMPARE(run->phase, phase);
        QCOMPARE(run->finished, !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(readJson(dir + "/catalog-queue.json"_L1).value("error"_L1).toString(), error);
    }

    void cacheGrid_data()
    {
        QTest::addColumn<bool>("recreates");
        QTest::addColumn<QString>("error");
        QTest::newRow("kept grid passes") << false << QString();
        QTest::newRow("a rebuilt grid fails phase 4")
            << true << u"Hidden catalogue cards were retained or controls were recreated"_s;
    }
    void cacheGrid()
    {
        QFETCH(bool, recreates);
        QFETCH(QString, error);
        QVERIFY(show(kCacheScene, 800, 600));
        m_window->setProperty("recreates", recreates);
        const QString dir = profile(recreates ? u"cache-recreated"_s : u"cache-kept"_s);
        auto run = prepared<CatalogCache::Run>(m_window.get(), dir, u"catalog-cache.json"_s);
        for (int tick = 0; tick < 12 && !run->finished; ++tick) {
            run->step();
            // The grid lays out its model when the window renders.
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)));
            QTest::qWait(30);
            for (int frame = 0; frame < 5; ++frame)
                run->onFrame();
        }
        const QJsonObject report = readJson(dir + "/catalog-cache.json"_L1);
        QCOMPARE(report.value("error"_L1).toString(), error);
        QCOMPARE(report.value("rows"_L1).toArray().last().toObject().value("phase"_L1).toInt(), recreates ? 4 : 5);
        QCOMPARE(report.value("query"_L1).toString(), u"fixture!"_s);
        QCOMPARE(m_window->property("view").toString(), u"library"_s);
    }
};

QTEST_MAIN(TestCatalogChecks)
#include "tst_catalogchecks.moc"
