#include "finditem.h"
#include "library/libraryinput.h"
#include "selfchecktable.h"

#include "childrun.h"

#include <QDir>
#include <QFile>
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

#include <memory>

using namespace Qt::StringLiterals;
using namespace LibraryInput;

namespace {
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void keepMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

QQuickWindow *createWindow(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n" + qml, QUrl(u"inline.qml"_s));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window)
        qWarning() << component.errors();
    return window;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// A store with what the reopening phases read: a settled page, an idle
// editor and the two controls whose state proves the reload.
const QByteArray kReopenStore = R"(
Window {
    width: 640; height: 480; visible: true
    property bool captureDone: true
    property bool settingsSaving: false
    property var settings: ({ workspaceLayouts: { minecraft: { sidebar: false,
                                                               navigation: ["news", "library", "catalog"] } } })
    property string view: "library"
    property string settingsSection: ""
    property QtObject settingsPage: QtObject { property bool settled: true }
    Column {
        Item { objectName: "workspace-editor"; property bool busy: false; width: 10; height: 10 }
        Item { objectName: "workspace-up-news"; enabled: false; width: 10; height: 10 }
        Item { objectName: "workspace-block-friendsExpanded"; enabled: false; width: 10; height: 10 }
    }
}
)";

// Child runs: the entry under a real event loop, so that its exit code shows.
int runChild(const QString &scenario, const QString &profile)
{
    QQmlEngine engine;
    qputenv("VYN_QT_TEST_WORKSPACE", "resume");
    if (scenario == u"sub-check"_s)
        qputenv("VYN_QT_TEST_LIVE_PROVIDER", "");
    const QJsonObject saved{
        {u"workspaceLayouts"_s,
         QJsonObject{{u"minecraft"_s,
                      QJsonObject{{u"sidebar"_s, false}, {u"navigation"_s, QJsonArray{u"news"_s, u"library"_s, u"catalog"_s}}}}}}};
    writeBytes(profile + u"/settings.json"_s, QJsonDocument(saved).toJson());
    if (scenario.startsWith(u"receipt-"_s)) {
        const qint64 pid = QCoreApplication::applicationPid() + (scenario == u"receipt-own"_s ? 0 : 1);
        // A failed first run still leaves a valid receipt; its verdict is not read.
        const QJsonObject receipt{{u"processId"_s, pid}, {u"passed"_s, false}, {u"vynBefore"_s, QJsonObject()}};
        writeBytes(profile + u"/library-input.json"_s, QJsonDocument(receipt).toJson());
    }
    std::unique_ptr<QQuickWindow> window(createWindow(engine, kReopenStore));
    if (!window)
        return 90;
    SelfCheckContext context;
    context.root = window.get();
    context.window = window.get();
    context.profileDirectory = profile;
    checkLibraryInput(context);
    return QCoreApplication::exec();
}
} // namespace

class TestLibraryInput : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    QTemporaryDir m_dir;

    QString m_childLog;

    int child(const QString &scenario, const QString &profile) { return ChildRun::exitCode(scenario, profile, &m_childLog); }

private slots:
    void variants_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("workspace");
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("persist");
        QTest::newRow("unset") << QString() << 0 << false << false << false;
        QTest::newRow("vyn") << u"vyn"_s << 60 << true << false << false;
        QTest::newRow("letter case differs") << u"Vyn"_s << 20 << true << false << false;
        QTest::newRow("vyn-persist") << u"vyn-persist"_s << 60 << true << false << true;
        QTest::newRow("resume") << u"resume"_s << 30 << true << true << false;
        QTest::newRow("longer resume") << u"resumeX"_s << 30 << true << true << false;
        QTest::newRow("resume-vyn before resume") << u"resume-vyn"_s << 51 << true << true << false;
        QTest::newRow("other") << u"minecraft"_s << 20 << true << false << false;
    }
    void variants()
    {
        QFETCH(QString, value);
        const Variant variant = variantFor(value);
        QTEST(variant.firstPhase, "phase");
        QTEST(variant.workspaceRun, "workspace");
        QTEST(variant.reopenRun, "reopen");
        QTEST(variant.persistRun, "persist");
    }

    void dispatch_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("entry"); // empty: the check itself runs
        QTest::addColumn<QString>("variable"); // the one named when it is not built
        QTest::newRow("none") << QStringList{u"VYN_QT_TEST_WORKSPACE"_s} << QString() << QString();
        QTest::newRow("toolbar beside a workspace") << QStringList{u"VYN_QT_TEST_WORKSPACE"_s, u"VYN_QT_TEST_LIBRARY_TOOLBAR"_s}
                                                    << u"checkLibraryToolbarInput"_s << u"VYN_QT_TEST_LIBRARY_TOOLBAR"_s;
        QTest::newRow("second variable of a row") << QStringList{u"VYN_QT_TEST_MODPACK_LIFECYCLE"_s}
                                                  << u"checkTaskLifecycleInput"_s << u"VYN_QT_TEST_MODPACK_LIFECYCLE"_s;
    }
    void dispatch()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, entry);
        QProcessEnvironment env;
        for (const QString &variable : std::as_const(variables))
            env.insert(variable, QString()); // presence counts, not the value
        const Dispatch found = dispatchFor(env);
        QCOMPARE(found.row ? QString(found.row->entry) : QString(), entry);
        QTEST(found.variable, "variable");
    }

    void gridAlignment_data()
    {
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<bool>("aligned");
        QTest::newRow("aligned") << QVariantMap() << true;
        QTest::newRow("a pixel off") << QVariantMap{{u"dx"_s, 1.0}} << true;
        QTest::newRow("1.01 px off") << QVariantMap{{u"dx"_s, 1.01}} << false;
        QTest::newRow("1.01 px low") << QVariantMap{{u"dy"_s, 1.01}} << false;
        QTest::newRow("card not created yet") << QVariantMap{{u"cards"_s, 4}} << false;
        QTest::newRow("no columns") << QVariantMap{{u"columns"_s, 0}} << false;
    }
    void gridAlignment()
    {
        QFETCH(QVariantMap, change);
        // Three columns of 100 x 50 cards, 18 px apart and 20 px between rows.
        std::unique_ptr<QQuickWindow> window(createWindow(m_engine, R"(
Window {
    width: 600; height: 400; visible: true
    id: root
    property int cards: 5
    property int columns: 3
    property real dx: 0
    property real dy: 0
    Item {
        objectName: "library-grid"
        property int columns: root.columns
        property real columnSpacing: 18
        property real rowSpacing: 20
        Repeater {
            model: root.cards
            Item {
                required property int index
                objectName: "instance-slot-i" + index
                width: 100; height: 50
                // The last card carries the deviation.
                x: (index % 3) * 118 + (index === 4 ? root.dx : 0)
                y: Math.floor(index / 3) * 70 + (index === 4 ? root.dy : 0)
            }
        }
    }
}
)"));
        QVERIFY(window);
        for (auto it = change.cbegin(); it != change.cend(); ++it)
            window->setProperty(it.key().toLatin1(), it.value());
        const QVariantList ids{u"i0"_s, u"i1"_s, u"i2"_s, u"i3"_s, u"i4"_s};
        QTEST(libraryGridAligned(window.get(), ids), "aligned");
    }

    void indicators_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QVariantMap>("setup");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<int>("logged"); // samples in the geometry line; 0: no line
        QTest::newRow("off at rest") << false << QVariantMap() << true << true << 0;
        QTest::newRow("on at rest") << true << QVariantMap() << true << true << 0;
        QTest::newRow("0.05 px off the stop") << true << QVariantMap{{u"offset"_s, 0.05}} << true << true << 0;
        QTest::newRow("0.06 px off the stop") << true << QVariantMap{{u"offset"_s, 0.06}} << true << false << 3;
        QTest::newRow("knob short of the stop, spring at rest") << false << QVariantMap{{u"offset"_s, 0.1}} << true << false << 3;
        QTest::newRow("indicator not switched") << true << QVariantMap{{u"unswitched"_s, u"shortcuts"_s}} << true << false << 1;
        QTest::newRow("spring running") << false << QVariantMap{{u"running"_s, true}} << false << true << 0;
        QTest::newRow("spring short of its target") << false << QVariantMap{{u"lag"_s, 0.011}} << false << true << 0;
        QTest::newRow("block missing") << false << QVariantMap{{u"missing"_s, u"sidebar"_s}} << false << false << 0;
    }
    void indicators()
    {
        QFETCH(bool, on);
        QFETCH(QVariantMap, setup);
        // Five switches shaped like the settings' ones; the deviations apply
        // to the "profile" block.
        std::unique_ptr<QQuickWindow> window(createWindow(m_engine, R"(
Window {
    id: root
    width: 400; height: 400; visible: true
    property bool on: false
    property real offset: 0
    property real lag: 0
    property bool running: false
    property string unswitched: ""
    property string missing: ""
    Column {
        Repeater {
            model: ["shortcuts", "quickLaunch", "profile", "changelog", "sidebar"]
            Item {
                required property string modelData
                objectName: modelData === root.missing ? "" : "workspace-block-" + modelData
                width: 60; height: 30
                Item {
                    objectName: "toggle-indicator"
                    property bool checked: root.on && root.unswitched !== modelData
                    property bool pressed: false
                    width: 48; height: 28
                    QtObject {
                        objectName: "toggle-position"
                        property bool running: modelData === "profile" && root.running
                        property real target: knob.x
                        property real value: knob.x - (modelData === "profile" ? root.lag : 0)
                    }
                    Item {
                        id: knob
                        objectName: "toggle-knob"
                        width: 20; height: 20
                        x: (root.on ? 48 - 4 - 20 : 4) + (modelData === "profile" ? root.offset : 0)
                    }
                }
            }
        }
    }
}
)"));
        QVERIFY(window);
        window->setProperty("on", on);
        for (auto it = setup.cbegin(); it != setup.cend(); ++it)
            window->setProperty(it.key().toLatin1(), it.value());

        const QString profile = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(QDir().mkpath(profile));
        const QString file = profile + (on ? u"/workspace-indicators-on.json"_s : u"/workspace-indicators-off.json"_s);
        QTEST(togglesSettled(window.get()), "settled");

        g_messages.clear();
        g_previous = qInstallMessageHandler(keepMessages);
        const bool matches = indicatorsMatch(window.get(), profile, on);
        qInstallMessageHandler(g_previous);
        QTEST(matches, "matches");
        QCOMPARE(QFile::exists(file), matches);

        QFETCH(int, logged);
        const QStringList lines = g_messages.filter(u"QT_WORKSPACE_GEOMETRY"_s);
        QCOMPARE(lines.size(), logged ? 1 : 0);
        if (logged) {
            const QString line = lines.first();
            const QJsonArray samples = QJsonDocument::fromJson(line.mid(line.indexOf(u'[')).toUtf8()).array();
            QCOMPARE(samples.size(), logged);
        }
        if (matches) {
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QJsonArray samples = QJsonDocument::fromJson(written.readAll()).array();
            QCOMPARE(samples.size(), 5);
            const QJsonObject first = samples.first().toObject();
            QCOMPARE(first.value(u"block"_s).toString(), u"shortcuts"_s);
            QCOMPARE(first.value(u"expectedX"_s).toDouble(), on ? 24.0 : 4.0);
            QCOMPARE(first.value(u"checked"_s).toBool(), on);
        }
    }

    void receipts_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::addColumn<bool>("opened");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("persistence");
        QTest::addColumn<int>("vynKeys");
        const QByteArray full = R"({"processId": 4242, "vynPersistence": true, "passed": false,
                                    "vynBefore": {"sidebar": false}, "minecraftBefore": {}})";
        QTest::newRow("full") << full << true << qint64(4242) << true << 1;
        QTest::newRow("no file") << QByteArray() << false << qint64(0) << false << 0;
        QTest::newRow("not JSON") << QByteArray("{processId: 4242") << true << qint64(0) << false << 0;
        QTest::newRow("an array") << QByteArray("[4242]") << true << qint64(0) << false << 0;
        QTest::newRow("pid absent") << QByteArray(R"({"vynPersistence": true})") << true << qint64(0) << true << 0;
        QTest::newRow("members of other types")
            << QByteArray(R"({"processId": "4242", "vynPersistence": "true", "vynBefore": [1]})") << true << qint64(0) << false
            << 0;
        QByteArray large = full;
        large.append(QByteArray(2 * 1024 * 1024, ' '));
        QTest::newRow("2 MiB") << large << true << qint64(0) << false << 0;
    }
    void receipts()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(u"receipt-"_s + QString::fromLatin1(QTest::currentDataTag()));
        if (!bytes.isNull())
            QVERIFY(writeBytes(path, bytes));
        const Receipt receipt = readReceipt(path);
        QTEST(receipt.opened, "opened");
        QTEST(receipt.processId, "pid");
        QTEST(receipt.vynPersistence, "persistence");
        QTEST(int(receipt.vynBefore.size()), "vynKeys");
    }

    void reopenRuns_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error"); // "-": no report at all
        QTest::newRow("receipt of another process") << u"receipt-other"_s << 0 << QString();
        QTest::newRow("receipt of this process") << u"receipt-own"_s << 1 << u"Fresh process did not reload the saved workspace"_s;
        QTest::newRow("no receipt") << u"no-receipt"_s << 1 << u"Previous workspace receipt unavailable"_s;
        // The live provider check refuses a profile without its fixtures.
        QTest::newRow("handed to a sub-check") << u"sub-check"_s << 2 << u"-"_s;
    }
    void reopenRuns()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, error);
        const QString profile = m_dir.filePath(u"child-"_s + scenario);
        QVERIFY(QDir().mkpath(profile));
        QTEST(child(scenario, profile), "code");
        const QString report = profile + u"/workspace-reopen.json"_s;
        if (error == u"-"_s) {
            // Handed to the sub-check, never run as this check.
            QVERIFY2(!m_childLog.contains(u"Self-check runner not built"_s), qPrintable(m_childLog));
            QVERIFY(!QFile::exists(report));
            QVERIFY(!QFile::exists(profile + u"/library-input.json"_s));
            return;
        }
        const QJsonObject written = readJson(report);
        QCOMPARE(written.value(u"error"_s).toString(), error);
        QCOMPARE(written.value(u"phase"_s).toInt(), 31);
        QCOMPARE(written.value(u"reopen"_s).toBool(), true);
        QVERIFY(written.contains(u"boundary"_s));
        // The receipt stays as the first run left it.
        if (scenario != u"no-receipt"_s)
            QCOMPARE(readJson(profile + u"/library-input.json"_s).value(u"passed"_s).toBool(true), false);
    }
};

int main(int argc, char **argv)
{
    return ChildRun::main<TestLibraryInput>(argc, argv, runChild);
}

#include "tst_libraryinput.moc"
