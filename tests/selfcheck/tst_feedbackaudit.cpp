// The launcher feedback audit against a small window with the real interface
// sounds, played into a sound server of the test's own (a null sink).
#include "audiofeedback.h"
#include "checkhelpers.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "surfaces/launcherfeedback.h"

#include "testtime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A Discord page that polls every 400 ms while it is in front, refreshes when
// it comes back, and with `pollsHidden` keeps polling behind a hidden window.
// With `shellDelayed` the navigation is built a while after the window is
// active, as the launcher builds its shell after the first frame.
constexpr auto kRoot = R"qml(import QtQuick
import QtQuick.Controls.Basic
Window {
    id: root
    width: 640; height: 480; visible: true
    property bool settingsReady: true
    property var current: ({ id: "demo" })
    property bool pollsHidden: false
    property bool shellDelayed: false
    property bool shellBuilt: !shellDelayed
    Timer { interval: 600; running: root.shellDelayed && root.active; onTriggered: root.shellBuilt = true }
    Column {
        Loader {
            active: root.shellBuilt
            sourceComponent: Button { objectName: "navigation-library"; text: "Library" }
        }
        Button { objectName: "settings-tab-launcher"; text: "Launcher" }
        Button { objectName: "settings-talvora-bridge"; text: "Bridge" }
    }
    Item {
        id: discord
        objectName: "settings-discord"
        readonly property bool foreground: root.visible
        property bool refreshing: false
        property int generation: 1
        onForegroundChanged: if (foreground) generation += 1
        Timer {
            interval: 400; repeat: true
            running: discord.foreground || root.pollsHidden
            onTriggered: discord.generation += 1
        }
    }
}
)qml";
// An effect whose output missed the end of its sound: all of it handed over,
// yet it says it plays on, as a loaded machine's sound system can leave one.
class StalledEffect : public QSoundEffect
{
    Q_OBJECT
    Q_PROPERTY(bool playing READ stalledPlaying CONSTANT)
    Q_PROPERTY(int loopsRemaining READ drainedLoops CONSTANT)
    Q_PROPERTY(int status READ readyStatus CONSTANT)
public:
    using QSoundEffect::QSoundEffect;
    bool stalledPlaying() const { return true; }
    int drainedLoops() const { return 0; }
    int readyStatus() const { return QSoundEffect::Ready; }
};
} // namespace

class TestFeedbackAudit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<AudioFeedback> m_audio;
    std::unique_ptr<QQuickWindow> m_window;

    QString profile() const { return m_dir.filePath(u"profile"_s); }

    bool show(bool pollsHidden, bool shellDelayed = false)
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_audio = std::make_unique<AudioFeedback>(QStringLiteral(VYN_BUILT_ASSETS));
        m_engine->rootContext()->setContextProperty(u"audioFeedback"_s, m_audio.get());
        QQmlComponent component(m_engine.get());
        component.setData(kRoot, QUrl(u"inline.qml"_s));
        m_window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{u"pollsHidden"_s, pollsHidden}, {u"shellDelayed"_s, shellDelayed}})));
        if (!m_window) {
            qWarning() << component.errors();
            return false;
        }
        m_audio->attachWindow(m_window.get());
        m_window->requestActivate();
        return QTest::qWaitForWindowActive(m_window.get(), TestTime::scaled(5000));
    }

    QJsonObject run(const QStringList &actions, qint64 *elapsed = nullptr)
    {
        const QString report = profile() + u"/feedback-check.json"_s;
        QFile::remove(report);
        SelfCheckContext context;
        context.root = m_window.get();
        context.window = m_window.get();
        context.profileDirectory = profile();
        QElapsedTimer clock;
        clock.start();
        runLauncherFeedback(context, actions);
        if (!QTest::qWaitFor([&] { return QFile::exists(report); }, TestTime::scaled(20000)))
            return {};
        if (elapsed)
            *elapsed = clock.elapsed();
        return QJsonDocument::fromJson(readFileBytes(report)).object();
    }

    static QList<bool> played(const QJsonObject &report)
    {
        QList<bool> list;
        for (const QJsonValue &check : report.value(u"checks"_s).toArray())
            list.append(check.toObject().value(u"playbackStarted"_s).toBool());
        return list;
    }

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(profile())); }

    void cleanup()
    {
        m_window.reset();
        m_audio.reset();
        m_engine.reset();
        QFile::remove(profile() + u"/settings.json"_s);
    }

    // Every click must sound, the click of the muted tab must not; a click
    // begins only once the previous sound has ended, so each counts once.
    void playback_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<bool>>("played");
        const QString tab = u"settings-tab-launcher"_s;
        QTest::newRow("clicks sound") << QStringList{tab, tab} << QString() << QList<bool>{true, true};
        QTest::newRow("muted tab is silent") << QStringList{tab, u"muted-tab"_s} << QString() << QList<bool>{true, false};
        QTest::newRow("muted stays muted") << QStringList{u"muted-tab"_s, tab} << u"Unexpected playback: settings-tab-launcher"_s
                                           << QList<bool>{false};
    }
    void playback()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, error);
        QFETCH(QList<bool>, played);
        QVERIFY(show(false));
        const QJsonObject report = run(actions);
        QCOMPARE(report.value(u"error"_s).toString(), error);
        QCOMPARE(this->played(report), played);
        QCOMPARE(QStringList(report.keys()), (QStringList{u"boundary"_s, u"checks"_s, u"error"_s, u"passed"_s}));
        QVERIFY(QFile::exists(profile() + u"/feedback-final.png"_s));
    }

    // Races of a loaded machine: the navigation built after the window is
    // active, and an effect that never reports the end of its sound.
    void loadedStart_data()
    {
        QTest::addColumn<bool>("shellDelayed");
        QTest::addColumn<bool>("stalledEffect");
        QTest::newRow("navigation built late") << true << false;
        QTest::newRow("effect stalled after its sound") << false << true;
    }
    void loadedStart()
    {
        QFETCH(bool, shellDelayed);
        QFETCH(bool, stalledEffect);
        QVERIFY(show(false, shellDelayed));
        if (stalledEffect)
            new StalledEffect(m_audio.get());
        const QString tab = u"settings-tab-launcher"_s;
        const QJsonObject report = run({tab, tab});
        QCOMPARE(report.value(u"error"_s).toString(), QString());
        QVERIFY(report.value(u"passed"_s).toBool());
        QCOMPARE(played(report), (QList<bool>{true, true}));
    }

    void discordHidden_data()
    {
        QTest::addColumn<bool>("pollsHidden");
        QTest::addColumn<QString>("error");
        QTest::newRow("rests while hidden") << false << QString();
        QTest::newRow("polls while hidden") << true << u"Discord polling continued while hidden"_s;
    }
    void discordHidden()
    {
        QFETCH(bool, pollsHidden);
        QFETCH(QString, error);
        QVERIFY(show(pollsHidden));
        qint64 elapsed = 0;
        const QJsonObject report = run({u"discord-background"_s}, &elapsed);
        QCOMPARE(report.value(u"error"_s).toString(), error);
        // The hidden period is waited out in full either way.
        QVERIFY2(elapsed >= 3400, qPrintable(QString::number(elapsed)));
        if (error.isEmpty())
            QCOMPARE(played(report), QList<bool>{false});
    }

    void bridgeSaved_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no file
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing key counts as off") << QByteArray(R"({"language": "en"})") << u"talvora-bridge-off"_s << QString();
        QTest::newRow("on not saved") << QByteArray(R"({"language": "en"})") << u"talvora-bridge-on"_s
                                      << u"Bridge preference was not saved: talvora-bridge-on"_s;
        QTest::newRow("on saved") << QByteArray(R"({"talvoraBridge": true})") << u"talvora-bridge-on"_s << QString();
        QTest::newRow("no settings file") << QByteArray() << u"talvora-bridge-off"_s << u"Saved preferences missing"_s;
    }
    void bridgeSaved()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, action);
        QFETCH(QString, error);
        if (!settings.isEmpty())
            QVERIFY(writeFileBytes(profile() + u"/settings.json"_s, settings));
        QVERIFY(show(false));
        const QJsonObject report = run({action});
        QCOMPARE(report.value(u"error"_s).toString(), error);
    }
};

// The sound server starts before the application, so that Qt's audio finds it.
int main(int argc, char **argv)
{
    QTemporaryDir runtime;
    QProcess server;
    const QString program = QStandardPaths::findExecutable(u"pulseaudio"_s);
    if (program.isEmpty()) {
        fprintf(stderr, "pulseaudio is not installed: the sound checks cannot run\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(program,
                 {u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--disallow-exit"_s, u"-n"_s,
                  u"--load=module-native-protocol-unix"_s, u"--load=module-null-sink"_s});
    const QString socket = runtime.filePath(u"pulse/native"_s);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(socket) && clock.elapsed() < 5000 && server.state() != QProcess::NotRunning)
        server.waitForFinished(50);
    if (!QFile::exists(socket)) {
        fprintf(stderr, "the sound server did not start\n");
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    int code = 0;
    {
        QGuiApplication app(argc, argv);
        TestFeedbackAudit test;
        code = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    if (!server.waitForFinished(3000))
        server.kill();
    return code;
}

#include "tst_feedbackaudit.moc"
