// The lazy surfaces walk against a small window of its own: surfaces are QML
// files of the names the walk looks for, the store is the window.
#include "checkhelpers.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "surfaces/lazysurfaces.h"

#include "testtime.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kSettingsPage = R"qml(import QtQuick
Item {
    property var store
    property string section: "appearance"
    property bool settled: true
    property bool dropDraftWhenHidden: false
    readonly property bool keepAlive: provider.unsavedChanges
    readonly property QtObject aiProvider: QtObject {
        id: provider
        property var config: null
        property string provider: ""
        property string mode: ""
        property string model: ""
        property string baseUrl: ""
        readonly property bool unsavedChanges: !!config && model !== "" && model !== "fixture-base"
    }
    onKeepAliveChanged: if (store) store.settingsKeepAlive = keepAlive
    onVisibleChanged: if (!visible && dropDraftWhenHidden) provider.model = "fixture-base"
}
)qml";

constexpr auto kInstanceEditor = R"qml(import QtQuick
Item {
    property var store
    property int versionRequest: 0
    property bool presenting: false
    property bool detaches: true
    // What the walk reaches of the editor's request scope: the ids it awaits.
    readonly property QtObject requests: QtObject {
        property var pending: []
        function sent(id) { pending = pending.concat([id]) }
    }
    function edit(value) {
        versionRequest = store.hold(function (rows) { versionRequest = 0 })
        requests.sent(versionRequest)
    }
    function close() { store.closeEditor() }
    Component.onDestruction: if (detaches) requests.pending.forEach(id => store.detachRequest(id))
}
)qml";

constexpr auto kRoot = R"qml(import QtQuick
Window {
    id: root
    width: 640; height: 480; visible: true
    property bool settingsReady: true
    property var current: ({ id: "demo" })
    property string view: "library"
    property var callbacks: Object.create(null)
    property var clients: []
    property string error: ""
    property bool settingsKeepAlive: false
    property bool dropDraft: false
    property bool editorDetaches: true
    property int coreRequests: 0

    property int awaited: 0

    function mc(action, args, done, fail) { coreRequests += 1; return 0 }
    // A request that the core never sees, awaiting its answer.
    function hold(done) {
        awaited += 1
        callbacks[String(awaited)] = { done: done, fail: function () {} }
        return awaited
    }
    function detachRequest(id) { delete callbacks[id] }
    function ensureInstanceEditor() { editorLoader.active = true; return editorLoader.item }
    function closeEditor() { Qt.callLater(function () { editorLoader.active = false }) }

    Loader {
        anchors.fill: parent
        active: root.view === "settings" || root.settingsKeepAlive
        visible: root.view === "settings"
        sourceComponent: SettingsPage { store: root; dropDraftWhenHidden: root.dropDraft }
    }
    Loader {
        id: editorLoader
        active: false
        sourceComponent: InstanceEditor { store: root; detaches: root.editorDetaches }
    }
}
)qml";
} // namespace

class TestSurfaceAudits : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QTemporaryDir m_dir;
    std::unique_ptr<QQuickWindow> m_window;

    QString profile() const { return m_dir.filePath(u"profile"_s); }

    QQuickWindow *show(const QVariantMap &properties)
    {
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(m_dir.filePath(u"Root.qml"_s)));
        m_window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties)));
        if (!m_window)
            qWarning() << component.errors();
        else if (!QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)))
            qWarning("window not exposed");
        return m_window.get();
    }

    // Walks the actions and waits for the report the walk leaves behind.
    QJsonObject walk(const QStringList &actions)
    {
        QFile::remove(profile() + u"/lazy-actions.json"_s);
        SelfCheckContext context;
        context.root = m_window.get();
        context.window = m_window.get();
        context.engine = &m_engine;
        context.profileDirectory = profile();
        walkSurfaces(context, actions);
        const QString report = profile() + u"/lazy-actions.json"_s;
        if (!QTest::qWaitFor([&] { return QFile::exists(report); }, TestTime::scaled(15000)))
            return {};
        return QJsonDocument::fromJson(readFileBytes(report)).object();
    }

    static QStringList actionsOf(const QJsonObject &report)
    {
        QStringList actions;
        for (const QJsonValue &step : report.value(u"steps"_s).toArray())
            actions.append(step.toObject().value(u"action"_s).toString());
        return actions;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(profile()));
        QVERIFY(writeFileBytes(m_dir.filePath(u"SettingsPage.qml"_s), kSettingsPage));
        QVERIFY(writeFileBytes(m_dir.filePath(u"InstanceEditor.qml"_s), kInstanceEditor));
        QVERIFY(writeFileBytes(m_dir.filePath(u"Root.qml"_s), kRoot));
    }

    void cleanup() { m_window.reset(); }

    void listChoice_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("clients");
        QTest::addColumn<quint32>("pid");
        QTest::addColumn<int>("list");
        const int reopen = int(SurfaceList::DialogReopen);
        const int full = int(SurfaceList::Full);
        const int focus = int(SurfaceList::ClientFocus);
        QTest::newRow("nothing") << false << false << 0u << full;
        QTest::newRow("reopen beats clients and pid") << true << true << 77u << reopen;
        QTest::newRow("owned pid") << false << false << 77u << focus;
        QTest::newRow("clients fixture") << false << true << 0u << focus;
    }
    void listChoice()
    {
        QFETCH(bool, reopen);
        QFETCH(bool, clients);
        QFETCH(quint32, pid);
        QFETCH(int, list);
        QCOMPARE(int(chooseSurfaceList(reopen, clients, pid)), list);
    }

    // A surface not built yet leaves with the "close" that follows it.
    void listsSkipMissingSurfaces()
    {
        const QStringList reopen = surfaceActions(SurfaceList::DialogReopen);
        QCOMPARE(reopen,
                 (QStringList{u"lan"_s, u"close"_s, u"lan"_s, u"close"_s, u"server"_s, u"close"_s, u"server"_s, u"close"_s,
                              u"assistant"_s, u"close"_s, u"assistant"_s, u"close"_s}));
        const QStringList full = surfaceActions(SurfaceList::Full);
        QCOMPARE(full.first(), u"settings"_s);
        QCOMPARE(full.mid(full.indexOf(u"library"_s), 5),
                 (QStringList{u"library"_s, u"assistant"_s, u"close"_s, u"editor-late"_s, u"editor"_s}));
        QCOMPARE(full.mid(full.size() - 2), (QStringList{u"clients"_s, u"client-select"_s}));
        QCOMPARE(surfaceActions(SurfaceList::ClientFocus), (QStringList{u"clients"_s, u"client-select"_s}));
    }

    void focusPid_data()
    {
        QTest::addColumn<QByteArray>("fixture"); // empty: no file
        QTest::addColumn<quint32>("pid");
        QTest::newRow("missing") << QByteArray() << 0u;
        QTest::newRow("zero") << QByteArray(R"({"pid": 0})") << 0u;
        QTest::newRow("largest") << QByteArray(R"({"pid": 4294967295})") << 4294967295u;
        QTest::newRow("kept as 32 bits") << QByteArray(R"({"pid": 4294967301})") << 5u;
        QTest::newRow("no key") << QByteArray(R"({"id": 4})") << 0u;
        QTest::newRow("not json") << QByteArray("pid=4") << 0u;
        const QByteArray padded = "{\"pid\": 4, \"pad\": \"" + QByteArray(64 * 1024, 'x') + "\"}";
        QTest::newRow("over the size cap") << padded << 0u;
    }
    void focusPid()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(quint32, pid);
        const QString path = profile() + u"/focus-fixture.json"_s;
        QFile::remove(path);
        if (!fixture.isEmpty())
            QVERIFY(writeFileBytes(path, fixture));
        QCOMPARE(readFocusPid(profile()), pid);
        QFile::remove(path);
    }

    void scrollTolerance()
    {
        QVERIFY(scrollMismatch(u"settings-check-return"_s, 101, 100).isEmpty());
        QCOMPARE(scrollMismatch(u"settings-check-return"_s, 101.5, 100),
                 u"Settings section scroll was not restored: settings-check-return actual=101.5 expected=100"_s);
        QCOMPARE(scrollMismatch(u"settings-check-top"_s, 1234.56789, 0),
                 u"Settings section scroll was not restored: settings-check-top actual=1234.57 expected=0"_s);
    }

    // "library" needs no surface, only a frame; a "close" with nothing open fails.
    void closeWithoutSurface()
    {
        QVERIFY(show({}));
        const QJsonObject report = walk({u"library"_s, u"close"_s});
        QCOMPARE(report.value(u"error"_s).toString(), u"Surface action failed: close"_s);
        QCOMPARE(report.value(u"passed"_s).toBool(true), false);
        QCOMPARE(report.value(u"blocked"_s).toBool(true), false);
        QCOMPARE(actionsOf(report), QStringList{u"library"_s});
        QCOMPARE(QStringList(report.keys()), (QStringList{u"blocked"_s, u"boundary"_s, u"error"_s, u"passed"_s, u"steps"_s}));
    }

    void draft_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("error");
        QTest::newRow("kept while hidden") << false << QString();
        QTest::newRow("lost when hidden") << true << u"Unsaved provider draft lost: draft-library"_s;
    }
    void draft()
    {
        QFETCH(bool, drop);
        QFETCH(QString, error);
        QVERIFY(show({{u"dropDraft"_s, drop}}));
        const QJsonObject report = walk({u"settings"_s, u"draft"_s, u"draft-library"_s});
        QCOMPARE(report.value(u"error"_s).toString(), error);
        QCOMPARE(actionsOf(report).size(), error.isEmpty() ? 3 : 2);
        // The draft's address is never asked for anything.
        QCOMPARE(m_window->property("coreRequests").toInt(), 0);
    }

    void lateEditor_data()
    {
        QTest::addColumn<bool>("detaches");
        QTest::addColumn<QString>("error");
        QTest::newRow("detached") << true << QString();
        QTest::newRow("retained") << false << u"Destroyed editor retained its callback"_s;
    }
    void lateEditor()
    {
        QFETCH(bool, detaches);
        QFETCH(QString, error);
        QVERIFY(show({{u"editorDetaches"_s, detaches}}));
        const QJsonObject report = walk({u"editor-late"_s});
        QCOMPARE(report.value(u"error"_s).toString(), error);
        if (error.isEmpty()) {
            const QJsonObject step = report.value(u"steps"_s).toArray().first().toObject();
            QCOMPARE(step.value(u"callbackDetached"_s).toBool(), true);
            QCOMPARE(step.value(u"lateCallbackError"_s).toBool(true), false);
        }
        // Whatever the outcome, the held request is gone from the store.
        const QVariantMap callbacks = plainProperty(m_window.get(), "callbacks").toMap();
        QVERIFY(!callbacks.contains(u"2147000000"_s));
        QCOMPARE(m_window->property("coreRequests").toInt(), 0);
    }
};

QTEST_MAIN(TestSurfaceAudits)
#include "tst_surfaceaudits.moc"
