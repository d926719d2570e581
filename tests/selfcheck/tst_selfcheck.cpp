#include "assistant/assistantchecks.h"
#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "design/auditmemory.h"
#include "finditem.h"
#include "profilefiles.h"
#include "selfcheckselection.h"
#include "selfchecktable.h"
#include "synthinput.h"
#include "testtime.h"

#include "childrun.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// The provider capture's stand-in answers through the module's router.
Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

using namespace Qt::StringLiterals;

namespace {
// A run that waits in phase 3 forever, or finishes as told.
class WaitingRun : public CheckRun
{
public:
    void step() override { phase = 3; }
    void onCoreRequest(int id, const QString &command, const QString &action) override
    {
        requests.append(QString::number(id) + u' ' + command + u' ' + action);
    }
    void addReportFields(QJsonObject &report) const override { report.insert(u"own"_s, 7.0); }
    QStringList requests;
};

std::shared_ptr<WaitingRun> makeRun(const QString &profile, Ending ending)
{
    auto run = std::make_shared<WaitingRun>();
    run->profile = profile;
    run->reportName = u"report.json"_s;
    run->ending = ending;
    run->wiring = false;
    run->elapsed.start();
    return run;
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Records the time stamps of mouse events and the key events reaching an object.
class EventLog : public QObject
{
public:
    QList<qulonglong> stamps;
    QList<QPair<QEvent::Type, QString>> keys;
    Qt::KeyboardModifiers modifiers;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease)
            stamps.append(static_cast<QMouseEvent *>(event)->timestamp());
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            keys.append({event->type(), key->text()});
            modifiers = key->modifiers();
        }
        return false;
    }
};

// Child runs: each ends the real event loop with the ending's code; 42 means
// no exit was requested.
int runChild(const QString &scenario, const QString &profile)
{
    QQuickWindow window;
    Ending ending = Ending::C;
    if (scenario.endsWith(u"-A"_s))
        ending = Ending::A;
    else if (scenario.endsWith(u"-B"_s))
        ending = Ending::B;
    else if (scenario.endsWith(u"-D"_s))
        ending = Ending::D;
    auto run = makeRun(profile, ending);
    run->window = &window;
    QTimer::singleShot(1500, &window, [] { QCoreApplication::exit(42); });
    if (scenario == u"entry"_s) {
        // No bridge anywhere: finish from inside the entry, exit posted.
        SelfCheckContext context;
        context.window = &window;
        context.root = &window;
        context.profileDirectory = profile;
        StartOptions options;
        options.coreEvents = true;
        start(run, context, options);
    } else if (scenario.startsWith(u"unwritable"_s)) {
        // A directory in the report's place: the save file does not open.
        QDir(profile).mkdir(u"report.json"_s);
        QTimer::singleShot(0, &window, [run] { finish(run, QString()); });
    } else if (scenario == u"twice"_s) {
        QTimer::singleShot(0, &window, [run] {
            finish(run, false, u"first"_s);
            finish(run, true, QString());
        });
    } else if (scenario == u"passed"_s) {
        QTimer::singleShot(0, &window, [run] { finish(run, QString()); });
    }
    return QCoreApplication::exec();
}
} // namespace

class TestSelfCheck : public QObject
{
    Q_OBJECT

signals:
    // The bridge's signals, for the frame's relay.
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    void requested(int id, const QString &command, const QString &action);

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    QQuickWindow *show(const QByteArray &qml, const QByteArray &imports = {})
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\n" + imports + "Window { width: 400; height: 400; visible: true\n" + qml + "\n}",
                          QUrl(u"inline.qml"_s));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qWarning() << component.errors();
        else if (!QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)))
            qWarning("window not exposed");
        return m_window.get();
    }
    QQuickItem *item(const char *name) { return findItem(m_window->contentItem(), QString::fromLatin1(name)); }
    // A run ticked by hand on the test window: ending D, no posted exits, its
    // clock started.
    void onWindow(CheckRun &run, const QString &profile, const QString &report = {})
    {
        run.ending = Ending::D;
        run.root = m_window.get();
        run.window = m_window.get();
        run.profile = profile;
        if (!report.isEmpty())
            run.reportName = report;
        run.wiring = false;
        run.elapsed.start();
    }

    QString childProfile()
    {
        static int n = 0;
        const QString path = m_dir.filePath(u"child%1"_s.arg(++n));
        QDir().mkpath(path);
        return path;
    }
    int child(const QString &scenario, const QString &profile) { return ChildRun::exitCode(scenario, profile); }

private slots:
    void lookup()
    {
        QVERIFY(show("Item { Item { objectName: \"twin\"; property int tag: 1 } }\n"
                     "Item { objectName: \"twin\"; property int tag: 2 }\n"
                     "Item { QtObject { objectName: \"plain\" } }"));
        QCOMPARE(item("twin")->property("tag").toInt(), 2);
        QCOMPARE(findItemRecursive(m_window->contentItem(), u"twin"_s)->property("tag").toInt(), 1);
        QVERIFY(!item("plain"));
        QVERIFY(!findItemRecursive(m_window->contentItem(), u"plain"_s));
        QVERIFY(!findItem(nullptr, u"twin"_s));
    }

    // A repeater's delegate is no object child of anything: objects it holds
    // are still found, and the root's own object descendants first.
    void objectLookup()
    {
        QVERIFY(show("Item { Item { Item { QtObject { objectName: \"held\"; property int tag: 1 } } } }\n"
                     "Repeater { model: 1; Item { QtObject { objectName: \"held\"; property int tag: 2 }\n"
                     "QtObject { objectName: \"popup\" } } }"));
        QTRY_VERIFY_WITH_TIMEOUT(findObject(nullptr, m_window->contentItem(), u"popup"_s), TestTime::scaled(5000));
        QVERIFY(!m_window->findChild<QObject *>(u"popup"_s));
        QCOMPARE(findObject(m_window.get(), m_window->contentItem(), u"held"_s)->property("tag").toInt(), 1);
        QCOMPARE(findObject(nullptr, m_window->contentItem(), u"held"_s)->property("tag").toInt(), 2);
        QVERIFY(!findObject(m_window.get(), m_window->contentItem(), u"absent"_s));
    }

    void clickRefusals()
    {
        QVERIFY(show(R"(
            MouseArea { objectName: "target"; x: 10; y: 10; width: 100; height: 40; property int clicks: 0; onClicked: clicks++ }
            Item { visible: false; MouseArea { objectName: "hiddenChild"; width: 50; height: 50 } }
            Rectangle { objectName: "disabled"; enabled: false; y: 60; width: 50; height: 50 }
            MouseArea { objectName: "empty"; y: 120; width: 0; height: 50 }
            MouseArea { objectName: "corner"; x: 300; y: 300; width: 100; height: 100; property int clicks: 0; onClicked: clicks++ }
            ListView { objectName: "list"; x: 150; y: 10; width: 100; height: 100; clip: true; model: 20
                delegate: MouseArea { objectName: "row" + index; width: 100; height: 50; property int clicks: 0; onClicked: clicks++ } }
        )"));
        EventLog log;
        m_window->installEventFilter(&log);
        const int base = clickTimeBase();
        QVERIFY(!clickItem(m_window.get(), nullptr));
        for (const char *name : {"hiddenChild", "disabled", "empty", "row4"})
            QVERIFY2(!clickItem(m_window.get(), item(name)), name);
        // Just outside the window; then exactly on its bottom-right corner.
        QVERIFY(!clickItem(m_window.get(), item("corner"), Qt::LeftButton, {100.5, 50}));
        QCOMPARE(clickTimeBase(), base);
        QVERIFY(log.stamps.isEmpty());

        QVERIFY(clickItem(m_window.get(), item("target"), Qt::LeftButton, {-1, 500}));
        QVERIFY(clickItem(m_window.get(), item("corner"), Qt::LeftButton, {100, 100}));
        QCOMPARE(item("target")->property("clicks").toInt(), 1);
        const QList<qulonglong> stamps{qulonglong(base + 599),  qulonglong(base + 600),  qulonglong(base + 601),
                                       qulonglong(base + 1199), qulonglong(base + 1200), qulonglong(base + 1201)};
        QCOMPARE(log.stamps, stamps);

        // The clipped row becomes reachable once scrolled in.
        QQuickItem *row = item("row4");
        scrollIntoView(row, 20);
        QCOMPARE(item("list")->property("contentY").toReal(), 180.0);
        QVERIFY(clickItem(m_window.get(), row));
        QCOMPARE(row->property("clicks").toInt(), 1);
    }

    // A refusal names the button's own state, then each clipping ancestor
    // nearest first, with the centre in that ancestor's coordinates.
    void clickRefusalDiagnosis()
    {
        QVERIFY(show(R"(
            Item { objectName: "outer"; x: 20; y: 30; width: 300; height: 200; clip: true
                Item { objectName: "plain"; x: 5; width: 280; height: 180
                    Rectangle { objectName: "inner"; y: 10.5; width: 120; height: 60; clip: true
                        Rectangle { objectName: "button"; x: 100; y: 40; width: 50.5; height: 25 } } } }
            Rectangle { objectName: "off"; visible: false; enabled: false; width: 10; height: 10 }
        )"));
        QCOMPARE(clickRefusal(nullptr), u"missing"_s);
        QCOMPARE(clickRefusal(item("button")),
                 u"visible=1 enabled=1 size=50.5x25 scene=125,80.5; clip inner center=125.25,52.5 bounds=120x60; "
                 "clip outer center=130.25,63 bounds=300x200"_s);
        QCOMPARE(clickRefusal(item("off")), u"visible=0 enabled=0 size=10x10 scene=0,0"_s);
        QVERIFY(!clickItem(m_window.get(), item("button")));
    }

    // A layout change not yet polished: the click goes where the item is now,
    // not where the last frame had it.
    void clickAfterLayoutChange()
    {
        QVERIFY(show(R"(
            MouseArea { objectName: "trap"; y: 20; width: 100; height: 30; property int clicks: 0; onClicked: clicks++ }
            ColumnLayout { width: 100; spacing: 0
                Rectangle { objectName: "grow"; implicitWidth: 100; implicitHeight: 20 }
                MouseArea { objectName: "below"; implicitWidth: 100; implicitHeight: 30; property int clicks: 0; onClicked: clicks++ } }
        )",
                     "import QtQuick.Layouts\n"));
        QCOMPARE(item("below")->y(), 20.0);
        item("grow")->setImplicitHeight(200);
        QVERIFY(clickItem(m_window.get(), item("below")));
        QCOMPARE(item("below")->y(), 200.0);
        QCOMPARE(item("below")->property("clicks").toInt(), 1);
        QCOMPARE(item("trap")->property("clicks").toInt(), 0);
    }

    void scrolling()
    {
        QVERIFY(show(R"(
            Flickable { objectName: "outer"; width: 200; height: 300; contentHeight: 2000
                Flickable { objectName: "inner"; y: 800; width: 200; height: 300; contentHeight: 2000
                    Item { objectName: "nested"; y: 1000; width: 50; height: 20 } } }
            Flickable { objectName: "short"; x: 200; width: 100; height: 300; contentHeight: 100; contentY: 40
                Item { objectName: "high"; y: 50; width: 50; height: 20 } }
            Flickable { objectName: "tall"; x: 300; width: 100; height: 300; contentHeight: 3000
                Item { objectName: "long"; y: 1000; width: 50; height: 800 } }
        )"));
        QQuickItem *nested = item("nested");
        scrollIntoView(nested, 190);
        QCOMPARE(nested->mapToItem(item("inner"), QPointF()).y(), 190.0);
        QCOMPARE(nested->mapToItem(item("outer"), QPointF()).y(), 190.0);
        // Already placed: nothing moves.
        scrollIntoView(nested, 190);
        QCOMPARE(item("inner")->property("contentY").toReal(), 810.0);

        scrollIntoView(item("high"), 190);
        QCOMPARE(item("short")->property("contentY").toReal(), 0.0);
        scrollIntoView(item("long"), 190);
        QCOMPARE(item("tall")->property("contentY").toReal(), 810.0);
    }

    // A press stamped far ahead of the clock is what a run's click stamps
    // become; a wheel after it must still move the list.
    void wheelAfterStampedPress()
    {
        QVERIFY(show(R"(
            Flickable { objectName: "list"; width: 200; height: 300; contentHeight: 2000
                boundsBehavior: Flickable.StopAtBounds
                MouseArea { width: 200; height: 2000 } }
        )"));
        QQuickItem *list = item("list");
        const QPointF point(100, 150);
        sendMouse(m_window.get(), point, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, 600000);
        sendMouse(m_window.get(), point, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 600001);
        QCoreApplication::processEvents();
        sendWheel(m_window.get(), point, QPoint(0, -260), QPoint(0, -120));
        QVERIFY(list->property("moving").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), TestTime::scaled(5000));
        QVERIFY(list->property("contentY").toReal() > 50);
    }

    void helpers()
    {
        QVERIFY(show(R"(
            property var rows: [{ a: 1, b: [2, 3] }, { a: "x" }]
            function add(a, b) { return a + b }
            function echo(s: string): string { return s + "!" }
            function yes() { return true }
            TextInput { objectName: "field"; width: 200; height: 30 }
        )"));
        const QVariantList rows = plainProperty(m_window.get(), "rows").toList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).metaType(), QMetaType::fromType<QVariantMap>());
        QCOMPARE(rows.at(0).toMap().value(u"b"_s).toList(), (QVariantList{2, 3}));
        QVERIFY(!plainProperty(m_window.get(), "missing").isValid());

        QCOMPARE(invokeFunction(m_window.get(), "add", {2, 3}).value.toInt(), 5);
        QCOMPARE(invokeFunction(m_window.get(), "echo", {u"hi"_s}).value.toString(), u"hi!"_s);
        QVERIFY(invokeFunction(m_window.get(), "yes").isTrue());
        QVERIFY(!invokeFunction(m_window.get(), "absent").called);
        QVERIFY(!invokeFunction(nullptr, "yes").isTrue());
        QVERIFY(evaluateExpression(m_window.get(), u"rows.length"_s));
        QVERIFY(!evaluateExpression(m_window.get(), u"noSuchThing()"_s));
        QCOMPARE(jsonLiteral(QString(u"a\""_s + QChar(0x2028))), u"\"a\\\"\\u2028\""_s);

        QQuickItem *field = item("field");
        EventLog log;
        m_window->installEventFilter(&log);
        const QString text = u"ab"_s + QString::fromUcs4(U"\U0001F600");
        QVERIFY(typeText(m_window.get(), field, text));
        QCOMPARE(log.keys.size(), 6); // one press and release per code point
        QCOMPARE(log.keys.at(4).second, QString::fromUcs4(U"\U0001F600"));

        log.keys.clear();
        tapKey(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(log.keys.size(), 2);
        QCOMPARE(log.keys.at(0).first, QEvent::KeyPress);
        QCOMPARE(log.keys.at(1).first, QEvent::KeyRelease);
        QCOMPARE(log.modifiers, Qt::ControlModifier);
        QVERIFY(readFileBytes(m_dir.filePath(u"missing"_s)).isEmpty());
    }

    // A whole text in one key pair; select-all replaces what was there and
    // releases Control, so a later plain key is no shortcut.
    void textEntry()
    {
        QVERIFY(show(R"(
            TextInput { objectName: "field"; width: 200; height: 30; text: "invalid address"; focus: true }
        )"));
        focusWindowLocally(m_window.get());
        QQuickItem *field = item("field");
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        EventLog log;
        m_window->installEventFilter(&log);

        sendSelectAll(m_window.get());
        QCOMPARE(log.keys.size(), 2);
        QCOMPARE(log.keys.at(1).first, QEvent::KeyRelease);
        QCOMPARE(field->property("selectedText").toString(), u"invalid address"_s);

        log.keys.clear();
        sendText(m_window.get(), u"127.0.0.1:25565"_s);
        QCOMPARE(log.keys,
                 (QList<QPair<QEvent::Type, QString>>{{QEvent::KeyPress, u"127.0.0.1:25565"_s},
                                                      {QEvent::KeyRelease, u"127.0.0.1:25565"_s}}));
        QCOMPARE(log.modifiers, Qt::NoModifier);
        QCOMPARE(field->property("text").toString(), u"127.0.0.1:25565"_s);
    }

    void frame()
    {
        auto run = makeRun(m_dir.path(), Ending::D);
        run->deadlineMs = 30000;
        QVERIFY(!run->pastDeadline(30000));
        QVERIFY(run->pastDeadline(30001));
        QCOMPARE(phaseAppended(u"Library deadline at phase "_s, 4), u"Library deadline at phase 4"_s);
        QCOMPARE(phaseAppended(u"Task deadline phase"_s, 4), u"Task deadline phase4"_s);
        QCOMPARE(phasePlaced(u"Intro keyboard timeout in phase %1"_s, 4), u"Intro keyboard timeout in phase 4"_s);

        // A wait that never holds ends with the deadline at its phase; the
        // bridge's answers reach the run only until it has finished.
        QVERIFY(show(""));
        const QString profile = childProfile();
        auto waiting = makeRun(profile, Ending::D);
        waiting->deadlineMs = 150;
        waiting->deadlineText = u"Waiting deadline"_s;
        SelfCheckContext context;
        context.root = m_window.get();
        context.window = m_window.get();
        context.profileDirectory = profile;
        m_engine.rootContext()->setContextProperty(u"core"_s, this);
        StartOptions options;
        options.intervalMs = 15;
        options.coreRequests = true;
        start(waiting, context, options);
        QVERIFY(waiting->timer && waiting->timer->parent() == m_window.get());
        emit requested(7, u"cancel"_s, u"install"_s);
        QTRY_VERIFY_WITH_TIMEOUT(waiting->finished, TestTime::scaled(5000));
        emit requested(8, u"late"_s, QString());
        QCOMPARE(waiting->requests, QStringList{u"7 cancel install"_s});
        const QJsonObject report = readJson(profile + u"/report.json"_s);
        QCOMPARE(report.value(u"phase"_s).toInt(), 3);
        QCOMPARE(report.value(u"error"_s).toString(), u"Waiting deadline"_s);
        QCOMPARE(report.value(u"passed"_s).toBool(), false);
    }

    void assistantStates_data()
    {
        QTest::addColumn<QString>("stuck"); // a task the fake dialog never settles on
        QTest::addColumn<QString>("refused"); // a task it ignores
        QTest::addColumn<QString>("preview"); // the preview's objectName
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("captured");
        const QStringList all = AssistantStates::tasks();
        QTest::newRow("all six") << QString() << QString() << u"ai-preview"_s << QString() << all;
        QTest::newRow("never settles") << u"server"_s << QString() << u"ai-preview"_s << u"Assistant state capture deadline"_s
                                       << all.mid(0, 2);
        QTest::newRow("refused") << QString() << u"discover"_s << u"ai-preview"_s << u"Task choice refused: discover"_s
                                 << all.mid(0, 1);
        QTest::newRow("missing part") << QString() << QString() << u"other"_s << u"Missing part: ai-preview"_s << QStringList();
    }

    void assistantStates()
    {
        QFETCH(QString, stuck);
        QFETCH(QString, refused);
        QFETCH(QString, preview);
        QFETCH(QString, error);
        QFETCH(QStringList, captured);
        QVERIFY(show(R"(
            property bool captureDone: true
            Item {
                objectName: "ai-assistant"
                property string task: "modpack"
                property string stuck
                property string refused
                readonly property bool settled: task !== stuck
                function chooseTask(value) { if (value !== refused) task = value }
                x: 10; y: 20; width: 300; height: 200
                Item { objectName: "ai-workspace-content"; x: 5; y: 7; width: 50; height: 40; implicitHeight: 33 }
                Item { objectName: "ai-task-strip" }
                Item { objectName: "ai-workspace" }
                Item {
                    objectName: "ai-composer"
                    Item {
                        objectName: "ai-composer-stack"
                        Item { width: 10; height: 12 }
                        Item { visible: false; y: 12; height: 5 }
                        Rectangle { y: 12; height: 8; implicitHeight: 9 }
                    }
                }
                Item { objectName: "ai-preview" }
            }
        )"));
        QQuickItem *dialog = item("ai-assistant");
        dialog->setProperty("stuck", stuck);
        dialog->setProperty("refused", refused);
        item("ai-preview")->setObjectName(preview);

        const QString profile = childProfile();
        auto run = AssistantStates::makeRun();
        onWindow(*run, profile, u"assistant-states.json"_s);
        run->deadlineMs = 35000;
        // By hand, one presented frame per step; the clock is moved only at the end.
        for (int i = 0; i < 40 && !run->finished; ++i) {
            run->step();
            ++run->frames;
        }
        if (!run->finished) {
            tickAt(run, 35000);
            QVERIFY(!run->finished);
            tickAt(run, 35001);
        }
        QVERIFY(run->finished);

        const QJsonObject report = readJson(profile + u"/assistant-states.json"_s);
        QCOMPARE(report.keys(), (QStringList{u"boundary"_s, u"error"_s, u"passed"_s, u"states"_s}));
        QCOMPARE(report.value(u"error"_s).toString(), error);
        QCOMPARE(report.value(u"passed"_s).toBool(), error.isEmpty());
        const QJsonArray states = report.value(u"states"_s).toArray();
        QStringList tasks;
        for (const QJsonValue &state : states)
            tasks.append(state[u"task"_s].toString());
        QCOMPARE(tasks, captured);
        for (const QString &task : AssistantStates::tasks())
            QCOMPARE(QFile::exists(profile + u"/qt-"_s + task + u".png"_s), captured.contains(task));
        if (states.isEmpty())
            return;
        const QJsonObject parts = states.at(0)[u"parts"_s].toObject();
        QCOMPARE(parts.keys(),
                 (QStringList{u"ai-composer"_s, u"ai-preview"_s, u"ai-task-strip"_s, u"ai-workspace"_s, u"ai-workspace-content"_s,
                              u"dialog"_s}));
        QCOMPARE(parts.value(u"ai-workspace-content"_s).toObject(),
                 (QJsonObject{{u"x"_s, 15}, {u"y"_s, 27}, {u"width"_s, 50}, {u"height"_s, 40}, {u"implicitHeight"_s, 33}}));
        QCOMPARE(parts.value(u"dialog"_s).toObject(),
                 (QJsonObject{{u"x"_s, 10}, {u"y"_s, 20}, {u"width"_s, 300}, {u"height"_s, 200}}));
        // The hidden child is skipped; y is the stack's own plus 20.
        const QJsonArray children = states.at(0)[u"composerChildren"_s].toArray();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children.at(0)[u"y"_s].toDouble(), 20.0);
        QCOMPARE(children.at(1)[u"y"_s].toDouble(), 32.0);
        QCOMPARE(children.at(1)[u"implicitHeight"_s].toDouble(), 9.0);
        QVERIFY(children.at(1)[u"name"_s].toString().startsWith(u"QQuickRectangle"_s));
    }

    void migrationPresence_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("sound review") << QString() << QString();
        QTest::newRow("empty default selection") << u"empty"_s << u"Migration fixture is empty"_s;
        QTest::newRow("filter reset on leaving") << u"reset"_s << u"Exit lost migration context or left actions enabled"_s;
        QTest::newRow("leaving plan applies") << u"busy"_s << u"Outgoing plan could start applying"_s;
        QTest::newRow("fresh plan keeps the filter") << u"stale"_s << u"Fresh migration did not reset its review"_s;
    }

    void migrationPresence()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        // The review's exit is completed by hand, by exitDone().
        QVERIFY(show(R"(
            property bool captureDone: true
            property bool busy: false
            Item {
                id: dialog
                objectName: "ai-assistant"
                property var migrationPlan: ({ planId: "p", files: [] })
                readonly property bool settled: true
                onMigrationPlanChanged: {
                    if (migrationPlan === null) {
                        if (review.fault === "reset")
                            review.filter = "all"
                        return
                    }
                    review.retained = true
                    review.selected = ["a"]
                    review.confirmation = false
                    review.filter = review.fault === "stale" ? "alternative" : "all"
                }
                function exitDone() {
                    review.retained = false
                    review.selected = []
                    review.confirmation = false
                    review.filter = "all"
                }
                Item {
                    id: review
                    objectName: "ai-migration-review"
                    property string fault
                    property var selected: ["a"]
                    property string filter: "all"
                    property bool confirmation: false
                    property bool busy: false
                    property bool retained: true
                    enabled: false
                    function apply(mode) { if (fault === "busy") busy = true }
                }
            }
        )"));
        QQuickItem *review = item("ai-migration-review");
        review->setProperty("fault", fault);
        if (fault == u"empty"_s)
            review->setProperty("selected", QVariantList());
        const QString profile = childProfile();
        auto run = MigrationPresence::makeRun();
        onWindow(*run, profile, u"result-presence.json"_s);
        for (int i = 0; i < 10 && !run->finished; ++i) {
            run->step();
            if (run->phase == 2)
                invokeFunction(item("ai-assistant"), "exitDone");
        }
        QVERIFY(run->finished);
        const QJsonObject report = readJson(profile + u"/result-presence.json"_s);
        QCOMPARE(report.keys(), (QStringList{u"boundary"_s, u"checks"_s, u"error"_s, u"passed"_s}));
        QCOMPARE(report.value(u"error"_s).toString(), error);
        if (error.isEmpty())
            QCOMPARE(report.value(u"checks"_s).toArray().size(), 3);
    }

    void resultExit_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("sound fade") << QString() << QString();
        QTest::newRow("one mod") << u"one"_s << u"Expected populated plan"_s;
        QTest::newRow("actionable while leaving") << u"enabled"_s << u"Exiting result vanished or remained actionable"_s;
        QTest::newRow("gone at once") << u"instant"_s << u"Exiting result vanished or remained actionable"_s;
        QTest::newRow("selection dropped") << u"unselected"_s << u"Exit discarded selected-plan context"_s;
        QTest::newRow("no fade") << u"opaque"_s << u"Missing intermediate result fade"_s;
    }

    void resultExit()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        // A dialog whose exit never ends: the run is judged up to the recovery.
        QVERIFY(show(R"(
            property bool captureDone: true
            property var settings: ({})
            Item {
                id: dialog
                objectName: "ai-assistant"
                property string fault
                readonly property bool settled: true
                property var plan: ({ name: "Fixture", mods: fault === "one" ? [{ projectId: "a" }]
                                                                : [{ projectId: "a" }, { projectId: "b" }] })
                property var variants: [plan]
                property var selected: []
                function editPrompt() {
                    review.retained = fault !== "instant"
                    review.enabled = fault === "enabled"
                    review.opacity = fault === "opaque" ? 1 : 0.5
                    review.content = { selected: fault === "unselected" ? [] : selected, variants: variants }
                }
                function choosePlan(value, index) { review.contentPlan = value }
                Item {
                    id: review
                    objectName: "ai-pack-review"
                    property bool retained: true
                    property var content: ({})
                    property var contentPlan: null
                }
            }
        )"));
        item("ai-assistant")->setProperty("fault", fault);
        const QString profile = childProfile();
        auto run = ResultPresence::makeRun();
        onWindow(*run, profile, u"result-presence.json"_s);
        QTRY_VERIFY_WITH_TIMEOUT((run->step(), run->finished || run->phase == 4), TestTime::scaled(5000));
        if (error.isEmpty()) {
            QVERIFY(!run->finished);
            QCOMPARE(run->checks,
                     (QJsonArray{u"exit-retains-selected-snapshot-and-disables-actions"_s,
                                 u"interrupted-exit-recovers-current-plan"_s}));
            QCOMPARE(plainProperty(item("ai-assistant"), "variants").toList().size(), 1);
            return;
        }
        const QJsonObject report = readJson(profile + u"/result-presence.json"_s);
        QCOMPARE(report.keys(), (QStringList{u"boundary"_s, u"checks"_s, u"diagnostics"_s, u"error"_s, u"passed"_s}));
        QCOMPARE(report.value(u"error"_s).toString(), error);
        QVERIFY(QFile::exists(profile + u"/failure.png"_s));
        QVERIFY(QFile::exists(profile + u"/backdrop.json"_s));
    }

    void chooseNamedPlan()
    {
        QVERIFY(show(R"(
            Item {
                objectName: "ai-assistant"
                property var variants: [{ name: "old" }, { name: "older" }]
                property var chosen: null
                property var chosenIndex: -1
                function choosePlan(value, index) { chosen = value; chosenIndex = index }
            }
            Item { objectName: "no-choice"; property var variants: [] }
        )"));
        auto run = ResultPresence::makeRun();
        const QVariantMap source{{u"name"_s, u"Fixture"_s}, {u"mods"_s, QVariantList{QVariantMap{{u"projectId"_s, u"a"_s}}}}};
        run->plan = source;
        QVERIFY(!run->chooseNamedPlan(u"Recovered result"_s));
        run->dialog = item("ai-assistant");
        QVERIFY(run->chooseNamedPlan(u"Recovered result"_s));

        QCOMPARE(run->plan, source);
        QVariantMap expected = source;
        expected.insert(u"name"_s, u"Recovered result"_s);
        QCOMPARE(plainProperty(run->dialog, "variants").toList(), QVariantList{expected});
        QCOMPARE(plainProperty(run->dialog, "chosen").toMap(), expected);
        QCOMPARE(run->dialog->property("chosenIndex").toInt(), 0);

        run->dialog = item("no-choice");
        QVERIFY(!run->chooseNamedPlan(u"Recovered result"_s));
    }

    // The live log check over a scripted run: the trace it keeps, how the
    // answer is judged and where a recommendation is refused.
    void aiLogLive_data()
    {
        QTest::addColumn<bool>("install");
        QTest::addColumn<QStringList>("trace");
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<QString>("runError");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QStringList>("phases");
        const QVariantMap cause{{u"title"_s, u"Missing library"_s}};
        const QVariantMap install{{u"operation"_s, u"install"_s}, {u"slug"_s, u"fabric-api"_s}};
        const auto answer = [&](const QVariantList &changes, bool steps = true) {
            return QVariantMap{{u"summary"_s, u"Lantern needs a library"_s},
                               {u"causes"_s, QVariantList{cause}},
                               {u"steps"_s, steps ? QVariantList{u"Install it"_s} : QVariantList()},
                               {u"changes"_s, changes}};
        };
        const QStringList trace{u"intent"_s, u"intent"_s, u"thinking"_s, u"intent"_s};
        const QStringList merged{u"connecting"_s, u"intent"_s, u"thinking"_s, u"intent"_s};
        QTest::newRow("complete, repeats merged") << false << trace << answer({install}) << QString() << QString() << 5 << merged;
        QTest::newRow("run error") << false << QStringList{u"failed"_s} << QVariantMap() << u"Provider refused"_s
                                   << u"Provider refused"_s << 2 << QStringList{u"connecting"_s, u"failed"_s};
        QTest::newRow("no steps") << false << QStringList() << answer({install}, false) << QString()
                                  << u"Incomplete live AI result"_s << 2 << QStringList{u"connecting"_s};
        const QString unexpected = u"Review unexpected AI recommendation before installing"_s;
        QTest::newRow("two changes") << true << QStringList() << answer({install, install}) << QString() << unexpected << 5
                                     << QStringList{u"connecting"_s};
        QTest::newRow("an update") << true << QStringList()
                                   << answer({QVariantMap{{u"operation"_s, u"update"_s}, {u"slug"_s, u"fabric-api"_s}}})
                                   << QString() << unexpected << 5 << QStringList{u"connecting"_s};
        // Accepted by its title: the next step finds no catalogue in this scene.
        QTest::newRow("title only")
            << true << QStringList()
            << answer({QVariantMap{{u"operation"_s, u"install"_s}, {u"slug"_s, u"other"_s}, {u"title"_s, u"Fabric API"_s}}})
            << QString() << u"Catalog missing"_s << 5 << QStringList{u"connecting"_s};
    }

    void aiLogLive()
    {
        QFETCH(bool, install);
        QFETCH(QStringList, trace);
        QFETCH(QVariantMap, result);
        QFETCH(QString, runError);
        QFETCH(QString, error);
        QFETCH(int, phase);
        QFETCH(QStringList, phases);
        QVERIFY(show(R"(
            property bool captureDone: true
            property var current: ({ id: "demo", gameVersion: "1.21.1", loader: "fabric" })
            function ensureAssistant() {}
            function ensureCatalog() {}
            Item {
                objectName: "ai-assistant"
                anchors.fill: parent
                property bool opened: false
                property Item contentItem: content
                function show(instance, task) { opened = task === "logs" && instance.id === "demo" }
                function scrollLogEvidence() {}
                QtObject {
                    id: aiRun
                    objectName: "ai-run"
                    property bool loading: false
                    property bool available: true
                    property string accessError: ""
                    property bool busy: false
                    property string error: ""
                    property var result: null
                    property var steps: []
                }
                Item {
                    id: content
                    anchors.fill: parent
                    Item { objectName: "ai-prompt"; property string text }
                    MouseArea {
                        objectName: "ai-generate"
                        width: 100; height: 40
                        onClicked: { aiRun.busy = true; aiRun.steps = [{ phase: "connecting" }] }
                    }
                }
            }
            Item { objectName: "ai-log-result"; property bool settled: true }
        )"));
        QObject *aiRun = m_window->findChild<QObject *>(u"ai-run"_s);
        const QString profile = childProfile();
        auto run = AiLogLive::makeRun(install);
        onWindow(*run, profile);
        for (int i = 0; i < 5 && run->phase != 2 && !run->finished; ++i)
            run->step();
        QCOMPARE(run->phase, 2);
        QCOMPARE(item("ai-prompt")->property("text").toString(), u"Explain the startup failure and suggest safe actions."_s);
        QVariantList steps{QVariantMap{{u"phase"_s, u"connecting"_s}}};
        for (const QString &entry : trace) {
            steps.append(QVariantMap{{u"phase"_s, entry}});
            aiRun->setProperty("steps", steps);
            run->step();
        }
        aiRun->setProperty("result", result.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(result));
        aiRun->setProperty("error", runError);
        aiRun->setProperty("busy", false);
        for (int i = 0; i < 5 && !run->finished; ++i)
            run->step();
        QVERIFY(run->finished);
        const QJsonObject report = readJson(profile + u"/ai-log-native.json"_s);
        QCOMPARE(report.size(), 13);
        QCOMPARE(report.value(u"error"_s).toString(), error);
        QCOMPARE(report.value(u"phase"_s).toInt(), phase);
        QCOMPARE(report.value(u"phases"_s).toVariant().toStringList(), phases);
        QCOMPARE(report.value(u"causes"_s).toInt(), result.isEmpty() ? 0 : 1);
        QCOMPARE(QFile::exists(profile + u"/qt-ai-error.png"_s), !runError.isEmpty());
        QCOMPARE(QFile::exists(profile + u"/qt-ai-result.png"_s), phase == 5);
    }

    void providerQuietFrames()
    {
        // A colour animation anywhere in the window holds the capture back,
        // not only one on the page; each running frame starts the count again.
        QVERIFY(show(R"(
            Rectangle {
                id: shade
                ColorAnimation on color { id: fade; objectName: "fade"; running: false; from: "red"; to: "blue"; duration: 60000 }
            }
            Repeater {
                model: 1
                Rectangle {
                    objectName: "delegate"
                    Behavior on color { ColorAnimation { duration: 60000 } }
                }
            }
        )"));
        auto run = ProviderSettings::makeRun();
        run->root = m_window.get();
        run->window = m_window.get();
        QObject *fade = m_window->findChild<QObject *>(u"fade"_s);
        QVERIFY(fade);
        QVERIFY(!run->quietFrame());
        QVERIFY(!run->quietFrame());
        QCOMPARE(run->quietFrames, 2);
        fade->setProperty("running", true);
        QVERIFY(!run->quietFrame());
        QCOMPARE(run->quietFrames, 0);
        fade->setProperty("running", false);
        QVERIFY(!run->quietFrame());
        QVERIFY(!run->quietFrame());
        QVERIFY(run->quietFrame());
        QCOMPARE(run->quietFrames, 0);
        // A delegate's colour change is found although no object owns it.
        QQuickItem *delegate = item("delegate");
        QVERIFY(delegate && !delegate->parent());
        delegate->setProperty("color", QColor(Qt::green));
        QVERIFY(!run->quietFrame());
        QCOMPARE(run->quietFrames, 0);
    }

    void providerFixtureStore()
    {
        // The store the check installs: signed in under a label, through its
        // router the configuration read answered a turn later, everything
        // else refused a turn later.
        QQmlPropertyMap locale;
        locale.insert(u"messages"_s, QVariantMap{{u"known.key"_s, u"Known"_s}});
        m_engine.rootContext()->setContextProperty(u"i18n"_s, &locale);
        QVERIFY(show(R"(
            property bool captureDone: true
            Item {
                objectName: "ai-provider-settings"
                property var store: null
                property bool loading: false
                property var answers: []
                function ask(command, action) {
                    store.requests.request(command, { action: action },
                                  value => answers = answers.concat([value.selected + " " + value.mode + " "
                                                                     + value.providers.map(p => p.id).join(",")]),
                                  message => answers = answers.concat([message]))
                }
            }
        )"));
        QQuickItem *page = item("ai-provider-settings");
        const QString profile = childProfile();
        auto run = ProviderSettings::makeRun();
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->profile = profile;
        run->reportName = u"provider-settings.json"_s;
        run->wiring = false;
        run->step();
        QCOMPARE(run->phase, 1);
        QVERIFY(!run->finished);
        auto *store = page->property("store").value<QObject *>();
        QVERIFY(store && store->parent() == m_window.get());
        QCOMPARE(store->property("vyn").value<QObject *>()->property("accountId").toString(), u"preview-provider"_s);
        QCOMPARE(invokeFunction(store, "t", {u"known.key"_s}).value.toString(), u"Known"_s);
        QCOMPARE(invokeFunction(store, "t", {u"other.key"_s}).value.toString(), u"other.key"_s);
        QVERIFY(store->metaObject()->indexOfSignal("aiKeysChanged()") >= 0);

        invokeFunction(page, "ask", {u"launcher_ai"_s, u"models"_s});
        invokeFunction(page, "ask", {u"ai_keys"_s, u"save"_s});
        invokeFunction(page, "ask", {u"ai_keys"_s, u"get"_s});
        const QStringList refused{u"Unexpected fixture action"_s, u"Unexpected fixture action"_s};
        QCOMPARE(page->property("answers").toStringList(), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(page->property("answers").toStringList(),
                                  refused
                                      + QStringList{u"openai launcher xai,openai,gemini,anthropic,deepseek,"
                                                    "openrouter,groq,mistral,custom"_s},
                                  TestTime::scaled(5000));

        // Without the page the run ends at once; a later finish changes nothing.
        page->setObjectName(u"other"_s);
        auto missing = ProviderSettings::makeRun();
        missing->ending = Ending::D;
        missing->root = m_window.get();
        missing->window = m_window.get();
        missing->profile = profile;
        missing->reportName = u"provider-settings.json"_s;
        missing->wiring = false;
        missing->step();
        QVERIFY(missing->finished);
        missing->end(u"Provider capture timeout"_s);
        const QJsonObject report = readJson(profile + u"/provider-settings.json"_s);
        QCOMPARE(report.keys(), (QStringList{u"boundary"_s, u"error"_s, u"keyboard"_s, u"passed"_s, u"states"_s}));
        QCOMPARE(report.value(u"error"_s).toString(), u"Provider page missing"_s);
        m_engine.rootContext()->setContextProperty(u"i18n"_s, nullptr);
    }

    void assistantKeyboardSampler_data()
    {
        QTest::addColumn<double>("lag"); // how far the content's opacity is off the surface's
        QTest::addColumn<QString>("error");
        QTest::newRow("shared fade") << 0.0 << QString();
        QTest::newRow("within tolerance") << 0.0008 << QString();
        QTest::newRow("content off by 0.002") << 0.002 << u"Dialog content does not share its surface fade"_s;
    }

    void assistantKeyboardSampler()
    {
        QFETCH(double, lag);
        QFETCH(QString, error);
        // Never opened, so the run stays in phase 0 and only samples.
        QVERIFY(show(R"(
            Item {
                id: fake
                objectName: "ai-assistant"
                property real lag
                property real presentationOpacity: 0.5
                property real presentationY: 4
                property bool opened: false
                property Item contentItem: Item { opacity: 0.5 + fake.lag }
            }
        )"));
        item("ai-assistant")->setProperty("lag", lag);
        const QString profile = childProfile();
        auto run = AssistantKeyboard::makeRun();
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->reportPath = profile + u"/assistant-keyboard.json"_s;
        run->wiring = false;
        run->elapsed.start();
        // Past the most samples kept, the run goes on without storing more.
        for (int i = 0; i < 300 && !run->finished; ++i)
            run->step();
        QCOMPARE(run->finished, !error.isEmpty());
        if (!run->finished) {
            QCOMPARE(run->samples.size(), 256);
            QCOMPARE(run->samples.at(0)[u"y"_s].toDouble(), 4.0);
            QCOMPARE(run->samples.at(0)[u"scale"_s].toDouble(), 1.0);
            return;
        }
        const QJsonObject report = readJson(profile + u"/assistant-keyboard.json"_s);
        QCOMPARE(report.keys(), (QStringList{u"boundary"_s, u"checks"_s, u"error"_s, u"frames"_s, u"passed"_s}));
        QCOMPARE(report.value(u"error"_s).toString(), error);
        QVERIFY(report.value(u"frames"_s).toArray().isEmpty());
    }

    void profileStaging()
    {
        const QString profile = childProfile();
        QVERIFY(writeFileBytes(profile + u"/settings.json"_s, R"({"a": 1})"));
        auto run = makeRun(profile, Ending::D);
        QVERIFY(stageSettingsFailure(run, u"theme"_s, u"stage"_s, u"obstruct"_s));
        QCOMPARE(run->baselineSettings, (QJsonObject{{u"a"_s, 1}}));
        // What a save of the core meets now.
        QVERIFY(!writeFileBytes(profile + u"/settings.json"_s, "{}"));
        QVERIFY(restoreStagedSettings(*run));
        QVERIFY(restoreStagedSettings(*run));
        QCOMPARE(readProfileSettings(profile), (QJsonObject{{u"a"_s, 1}}));
        QVERIFY(!QFile::exists(profile + u"/settings-theme.before"_s));

        // The core wrote into the obstruction: it cannot be removed.
        for (RestoreOrder order : {RestoreOrder::FlagLast, RestoreOrder::FlagFirst}) {
            run->restoreOrder = order;
            QVERIFY(stageSettingsFailure(run, u"theme"_s, u"stage"_s, u"obstruct"_s));
            QVERIFY(writeFileBytes(profile + u"/settings.json/x"_s, "x"));
            QVERIFY(!restoreStagedSettings(*run));
            QCOMPARE(run->staged, order == RestoreOrder::FlagLast);
            QVERIFY(QFile::exists(profile + u"/settings-theme.before"_s));
            QVERIFY(!healStagedSettings(profile, u"theme"_s));
            QFile::remove(profile + u"/settings.json/x"_s);
            // A left-over staging with an empty obstruction heals.
            QVERIFY(healStagedSettings(profile, u"theme"_s));
            QCOMPARE(readProfileSettings(profile), (QJsonObject{{u"a"_s, 1}}));
            run->staged = false;
        }

        // Staging a missing file fails with the staging message.
        QVERIFY(QFile::remove(profile + u"/settings.json"_s));
        QVERIFY(!stageSettingsFailure(run, u"theme"_s, u"Could not stage"_s, u"obstruct"_s));
        QCOMPARE(readJson(profile + u"/report.json"_s).value(u"error"_s).toString(), u"Could not stage"_s);
        QVERIFY(!writeFileBytes(profile + u"/no/such/file"_s, "x"));
    }

    void settingsContainment_data()
    {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("tested");
        QTest::addColumn<bool>("contained");
        QTest::newRow("empty expectation") << QByteArray("{}") << QByteArray(R"({"a":1})") << true;
        QTest::newRow("extra top-level key") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"b":2})") << true;
        QTest::newRow("missing key") << QByteArray(R"({"a":1})") << QByteArray("{}") << false;
        QTest::newRow("nested equal") << QByteArray(R"({"w":{"x":[1,2]}})") << QByteArray(R"({"w":{"x":[1,2]}})") << true;
        QTest::newRow("nested extra key") << QByteArray(R"({"w":{"x":1}})") << QByteArray(R"({"w":{"x":1,"y":2}})") << false;
    }
    void settingsContainment()
    {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, tested);
        QFETCH(bool, contained);
        QCOMPARE(containsSettings(QJsonDocument::fromJson(expected).object(), QJsonDocument::fromJson(tested).object()), contained);
    }

    void profilePaths()
    {
        const QString profile = childProfile();
        const QString canonical = QFileInfo(profile).canonicalFilePath();
        QCOMPARE(profileFile(profile, {u"instances"_s, u"abc"_s, u"instance.json"_s}),
                 canonical + u"/instances/abc/instance.json"_s);
        QVERIFY(QFile::link(QDir::tempPath(), profile + u"/out"_s));
        const QStringList refused[] = {{},        {QString()}, {u"a/b"_s},          {u"a\\b"_s},
                                       {u".."_s}, {u"x..y"_s}, {u"a"_s + QChar(0)}, {u"out"_s, u"f"_s}};
        for (const QStringList &components : refused) {
            QString refusal;
            QVERIFY2(profileFile(profile, components, &refusal).isEmpty(), qPrintable(components.join(u'|')));
            QVERIFY(!refusal.isEmpty());
        }
    }

    // Surfaces are told by their type's name followed by "_QML"; a longer
    // type name that merely begins alike is not one.
    void census()
    {
        QVERIFY(writeFileBytes(m_dir.filePath(u"SettingsPage.qml"_s), "import QtQuick\nItem { Item {} }\n"));
        QVERIFY(writeFileBytes(m_dir.filePath(u"CatalogPage.qml"_s), "import QtQuick\nItem {}\n"));
        QVERIFY(writeFileBytes(m_dir.filePath(u"Root.qml"_s),
                               "import QtQuick\nWindow { width: 200; height: 200; visible: true\n"
                               "property string view: \"library\"; property string launcherMode: \"vyn\"\n"
                               "SettingsPage { visible: false }\nCatalogPage {}\n}\n"));
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(m_dir.filePath(u"Root.qml"_s)));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)));

        const QJsonObject census = objectCensus(m_window.get(), m_window.get(), 5);
        QCOMPARE(census.value(u"view"_s).toString(), u"library"_s);
        QCOMPARE(census.value(u"mode"_s).toString(), u"vyn"_s);
        QCOMPARE(census.value(u"renderedFrames"_s).toInt(), 5);
        QVERIFY(census.value(u"windowVisible"_s).toBool());
        const QJsonArray surfaces = census.value(u"surfaces"_s).toArray();
        QCOMPARE(surfaces.size(), 1);
        QCOMPARE(surfaces.at(0).toObject(),
                 (QJsonObject{{u"type"_s, u"SettingsPage"_s}, {u"descendants"_s, 1}, {u"visible"_s, false}}));
        // Visible: the content item and the catalogue page; the hidden page's
        // child is an object, not a visible item. Every object is counted once
        // under its type.
        QCOMPARE(census.value(u"visibleItems"_s).toInt(), 2);
        int pages = 0;
        int counted = 0;
        const QJsonObject types = census.value(u"types"_s).toObject();
        for (auto it = types.begin(); it != types.end(); ++it) {
            pages += it.key().contains(u"Page_QML"_s) ? it.value().toInt() : 0;
            counted += it.value().toInt();
        }
        QCOMPARE(pages, 2);
        QCOMPARE(counted, census.value(u"objects"_s).toInt());
        QVERIFY(counted >= 4);
    }

    void unsafeProfileWriters()
    {
        const QString profile = childProfile();
        const SelfCheckSelection writer{{u"--check-settings-input"_s}, {}};
        const SelfCheckSelection census{{}, {u"--audit-memory"_s}};
        QCOMPARE(firstUnsafeProfileWriter(writer, profile, m_dir.filePath(u"home"_s)), u"--check-settings-input"_s);
        QVERIFY(firstUnsafeProfileWriter(census, profile, QString()).isEmpty());
        QVERIFY(writeFileBytes(profile + u"/.design-fixture"_s, {}));
        QVERIFY(firstUnsafeProfileWriter(writer, profile, m_dir.filePath(u"home"_s)).isEmpty());
        QCOMPARE(firstUnsafeProfileWriter(writer, profile, profile + u"/"_s), u"--check-settings-input"_s);
    }

    void report()
    {
        const QByteArray json = reportJson({{u"z"_s, 1}, {u"a"_s, 2.0}, {u"m"_s, 1.5}});
        QVERIFY(json.indexOf("\"a\": 2,") >= 0);
        QVERIFY(json.indexOf("\"a\"") < json.indexOf("\"m\"") && json.indexOf("\"m\"") < json.indexOf("\"z\""));

        // A failed run of a check with a failure screenshot leaves both.
        QVERIFY(show("Rectangle { anchors.fill: parent; color: \"red\" }"));
        const QString profile = childProfile();
        auto run = makeRun(profile, Ending::D);
        run->name = u"checkSettingsInput"_s;
        run->window = m_window.get();
        run->phase = 2;
        run->recordCheck(u"first"_s);
        finish(run, u"Broken"_s);
        QVERIFY(QFile::exists(profile + u"/input-failure.png"_s));
        const QJsonObject written = readJson(profile + u"/report.json"_s);
        QCOMPARE(written.value(u"error"_s).toString(), u"Broken"_s);
        QCOMPARE(written.value(u"checks"_s).toArray(), QJsonArray{u"first"_s});
        QCOMPARE(written.value(u"own"_s).toInt(), 7);
        QCOMPARE(finishShotsFor(u"checkLibraryInteraction"_s).final, u"library-interaction-final.png"_s);
    }

    // Finish gives moved fixtures back before the report, and deletes the run's
    // created objects from the event loop, never inside the finishing call.
    void finishUndoesAndDeletesLater()
    {
        struct MovingRun : WaitingRun
        {
            QString profileFile;
            void undoFixtures() override { QFile::rename(profileFile + u".held"_s, profileFile); }
        };
        const QString profile = childProfile();
        auto run = std::make_shared<MovingRun>();
        run->profile = profile;
        run->reportName = u"report.json"_s;
        run->ending = Ending::C;
        run->wiring = false;
        run->profileFile = profile + u"/descriptor.json"_s;
        QVERIFY(writeFileBytes(run->profileFile + u".held"_s, "{}"));
        QPointer<QObject> editor = new QObject;
        QPointer<QObject> preview = new QObject;
        run->exitAfter = editor;
        run->deleteBeforeExit = preview;
        finish(run, u"Broken"_s);
        QVERIFY(QFile::exists(run->profileFile));
        QVERIFY(QFile::exists(profile + u"/report.json"_s));
        QVERIFY(editor && preview);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor && !preview);
    }

    void endings_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<int>("code"); // -1: no exit
        const Ending exiting[] = {Ending::A, Ending::B, Ending::C};
        for (Ending ending : exiting) {
            const QByteArray name = "ABC"[int(ending)] + QByteArray(", ");
            QTest::newRow(name + "committed") << int(ending) << true << true << 1;
            // A stale earlier report must not pass for this run's.
            QTest::newRow(name + "commit failed") << int(ending) << true << false << 3;
            QTest::newRow(name + "not opened") << int(ending) << false << false << 3;
        }
        QTest::newRow("D, not opened") << int(Ending::D) << false << false << -1;
    }
    void endings()
    {
        QFETCH(int, ending);
        QFETCH(bool, opened);
        QFETCH(bool, committed);
        QFETCH(int, code);
        CheckRun run;
        run.ending = Ending(ending);
        QCOMPARE(endingCode(run, false, {opened, committed}), code);
    }

    void exitCodes_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error"); // the report's; "-" for none
        QTest::newRow("passed") << u"passed"_s << 0 << QString();
        QTest::newRow("finish inside the entry") << u"entry"_s << 1 << u"Core bridge unavailable"_s;
        QTest::newRow("two finishes") << u"twice"_s << 1 << u"first"_s;
        QTest::newRow("report not opened, A") << u"unwritable-A"_s << 3 << u"-"_s;
        QTest::newRow("report not opened, B") << u"unwritable-B"_s << 3 << u"-"_s;
        QTest::newRow("report not opened, C") << u"unwritable-C"_s << 3 << u"-"_s;
        QTest::newRow("report not opened, D") << u"unwritable-D"_s << 42 << u"-"_s;
    }
    void exitCodes()
    {
        QFETCH(QString, scenario);
        QFETCH(int, code);
        QFETCH(QString, error);
        const QString profile = childProfile();
        QCOMPARE(child(scenario, profile), code);
        if (error == u"-"_s)
            return;
        const QJsonObject report = readJson(profile + u"/report.json"_s);
        QCOMPARE(report.value(u"passed"_s).toBool(), error.isEmpty());
        QCOMPARE(report.value(u"error"_s).toString(), error);
    }
};

int main(int argc, char **argv)
{
    return ChildRun::main<TestSelfCheck>(argc, argv, runChild);
}

#include "tst_selfcheck.moc"
