#include "hostfakes.h"
#include "library/taskchecks.h"
#include "selfchecktable.h"

#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using TaskChecks::CancelWatch;

namespace {

// A store with one held project installation and the dock's cancel control.
const QByteArray kStore = R"(
import QtQuick
Window {
    width: 640; height: 480; visible: true
    property bool captureDone: true
    property var callbacks: ({ "4": function () {} })
    property var current: ({ id: "first" })
    property bool running: false
    function ensureCatalog() { return catalog }
    Item {
        id: catalog
        objectName: "content-catalog"
        width: 10; height: 10
        property bool taskRunning: true
        property var projectInstallation: ({ key: "project-fixture", status: "downloading", error: "" })
        function runProjectInstallation(task) {}
    }
    Rectangle {
        objectName: "task-dock"
        y: 40; width: 300; height: 60
        property bool pending: true
        property bool resizing: false
        MouseArea { objectName: "task-cancel"; anchors.fill: parent; onClicked: core.invoke("cancel", {}) }
    }
}
)";

} // namespace

// Which core answer the download task checks take for their cancel's.
class TaskChecksTest : public QObject
{
    Q_OBJECT

private slots:
    void cancelAttribution_data()
    {
        QTest::addColumn<QStringList>("pending");
        // Before the arm, then after it: "request <id> <command>" or "answer <id> [error]".
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("outcome"); // of the last answer
        QTest::addColumn<bool>("acknowledged");

        QTest::newRow("the cancel's own answer") << QStringList{u"4"_s} << QStringList{}
                                                 << QStringList{u"request 5 cancel"_s, u"answer 5"_s} << u"acknowledged"_s << true;
        QTest::newRow("a background answer")
            << QStringList{u"4"_s} << QStringList{} << QStringList{u"request 5 cancel"_s, u"request 6 minecraft"_s, u"answer 6"_s}
            << u"ignored"_s << false;
        QTest::newRow("an answer to a pending id")
            << QStringList{u"4"_s} << QStringList{} << QStringList{u"request 5 cancel"_s, u"answer 4"_s} << u"ignored"_s << false;
        QTest::newRow("a cancel sent before the click")
            << QStringList{} << QStringList{u"request 3 cancel"_s} << QStringList{u"answer 3"_s} << u"ignored"_s << false;
        QTest::newRow("only the first cancel after the click")
            << QStringList{} << QStringList{} << QStringList{u"request 5 cancel"_s, u"request 6 cancel"_s, u"answer 6"_s}
            << u"ignored"_s << false;
        QTest::newRow("an error answer") << QStringList{} << QStringList{}
                                         << QStringList{u"request 5 cancel"_s, u"answer 5 refused"_s} << u"failed"_s << false;
        QTest::newRow("answered once") << QStringList{} << QStringList{}
                                       << QStringList{u"request 5 cancel"_s, u"answer 5"_s, u"answer 5 late"_s} << u"ignored"_s
                                       << true;
    }

    void cancelAttribution()
    {
        QFETCH(QStringList, pending);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, outcome);
        QFETCH(bool, acknowledged);
        CancelWatch watch;
        CancelWatch::Answer last = CancelWatch::Answer::Ignored;
        const auto play = [&](const QStringList &events) {
            for (const QString &event : events) {
                const QStringList parts = event.split(u' ');
                if (parts.at(0) == "request"_L1)
                    watch.requested(parts.at(1).toInt(), parts.at(2));
                else
                    last = watch.response(parts.at(1).toInt(), parts.value(2));
            }
        };
        play(before);
        watch.arm(pending);
        play(after);
        const QString seen = last == CancelWatch::Answer::Acknowledged ? u"acknowledged"_s
            : last == CancelWatch::Answer::Failed                      ? u"failed"_s
                                                                       : u"ignored"_s;
        QCOMPARE(seen, outcome);
        QCOMPARE(watch.acknowledged(), acknowledged);
    }

    // Through the real check and a fake bridge: answers after the click that
    // are not the cancel's never release the held metadata; the cancel's own
    // answer does, or fails the run with the core's text.
    void cancelAnswerThroughTheBridge_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("acknowledged") << QString();
        QTest::newRow("refused") << u"Nothing to cancel"_s;
    }

    void cancelAnswerThroughTheBridge()
    {
        QFETCH(QString, error);
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        for (const char *name : {"manual-source.jar", "task-metadata-requested"}) {
            QFile file(profile.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("bytes");
        }
        qputenv("VYN_CURSEFORGE_TEST_ORIGIN", "http://127.0.0.1:1");
        qunsetenv("VYN_QT_TEST_MODPACK_LIFECYCLE");

        QQmlEngine engine;
        FakeJournal journal;
        FakeCore fake(&journal, profile.path(), &engine);
        int cancelId = 0;
        connect(&fake, &FakeCore::requested, this, [&cancelId](int id, const QString &command) {
            if (command == "cancel"_L1)
                cancelId = id;
        });
        // Found where the check looks for the bridge: the context property "core".
        engine.rootContext()->setContextProperty(u"core"_s, &fake);
        QQmlComponent component(&engine);
        component.setData(kStore, QUrl(u"store.qml"_s));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), TestTime::scaled(5000)));

        SelfCheckContext context;
        context.root = window.get();
        context.window = window.get();
        context.profileDirectory = profile.path();
        checkTaskLifecycleInput(context);
        QVERIFY(QTest::qWaitFor([&] { return cancelId != 0; }, TestTime::scaled(5000)));

        const QString released = profile.filePath(u"task-release-metadata"_s);
        fake.reply(99, QVariant()); // a background answer
        fake.reply(4, QVariant()); // pending before the click
        QVERIFY(!QFileInfo::exists(released));
        fake.reply(cancelId, QVariant(), error);
        QCOMPARE(QFileInfo::exists(released), error.isEmpty());
        if (!error.isEmpty()) {
            QFile report(profile.filePath(u"task-lifecycle.json"_s));
            QVERIFY(report.open(QIODevice::ReadOnly));
            const QJsonObject written = QJsonDocument::fromJson(report.readAll()).object();
            QCOMPARE(written.value("error"_L1).toString(), "Backend cancel failed: "_L1 + error);
            QCOMPARE(written.value("phase"_L1).toInt(), 2);
        }
    }
};

QTEST_MAIN(TaskChecksTest)
#include "tst_taskchecks.moc"
