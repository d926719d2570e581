#include "audiofeedback.h"

#include "testtime.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

// The service with its clock, its foreground test and its player replaced, so
// that the decisions can be watched without sound.
class ProbeFeedback : public AudioFeedback
{
public:
    explicit ProbeFeedback(const QString &assets = QStringLiteral(VYN_BUILT_ASSETS))
        : AudioFeedback(assets)
    {
    }

    bool isForeground() const override { return foreground; }

    // "folder/cue" of every started effect, with its volume.
    QStringList started;
    QList<qreal> volumes;
    bool foreground = true;
    qint64 clock = 10000;

protected:
    qint64 now() const override { return clock; }
    void startEffect(QObject *object) override
    {
        const auto *effect = qobject_cast<QSoundEffect *>(object);
        if (!effect) {
            started.append(QStringLiteral("not a sound effect"));
            return;
        }
        const QFileInfo file(effect->source().toLocalFile());
        started.append(file.dir().dirName() + QLatin1Char('/') + file.completeBaseName());
        volumes.append(effect->volume());
    }
};

namespace {

// Effects keep their volume as a float.
bool sameVolume(qreal actual, qreal expected)
{
    return qAbs(actual - expected) < 1e-6;
}

// Any press anywhere in the application arms the service.
void pressSomewhere()
{
    QObject target;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

QStringList effectKeys(const AudioFeedback &feedback)
{
    QStringList keys;
    const auto effects = feedback.findChildren<QSoundEffect *>();
    for (const QSoundEffect *effect : effects) {
        const QFileInfo file(effect->source().toLocalFile());
        keys.append(file.dir().dirName() + QLatin1Char('/') + file.completeBaseName());
    }
    keys.sort();
    return keys;
}

const QStringList kInterfaceEffects = {QStringLiteral("ui-sounds/click"), QStringLiteral("ui-sounds/complete"),
                                       QStringLiteral("ui-sounds/error"), QStringLiteral("ui-sounds/switch")};

const char kControls[] = R"(
import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 420; height: 360
    Column {
        objectName: "column"
        Button { objectName: "plain"; text: "Plain"; width: 200 }
        Button { objectName: "muted"; text: "Muted"; width: 200; property string uiSoundCue: "off" }
        Button { objectName: "toggle"; text: "Toggle"; width: 200; checkable: true }
        Button { objectName: "done"; text: "Done"; width: 200; property string uiSoundCue: "complete" }
        Button { objectName: "paged"; text: "Paged"; width: 200; onClicked: feedback.play("click") }
        Rectangle { objectName: "tappable"; width: 200; height: 30; color: "gray"; TapHandler {} }
        Rectangle { objectName: "inert"; width: 200; height: 30; color: "black" }
        Slider { objectName: "slider"; width: 300; from: 0; to: 100; stepSize: 1; value: 50 }
    }
}
)";

} // namespace

class AudioFeedbackTest : public QObject
{
    Q_OBJECT

    // The interface fixture: a window of controls attached to the probe.
    struct Fixture
    {
        ProbeFeedback feedback;
        QQmlApplicationEngine engine;
        QQuickWindow *window = nullptr;

        bool load()
        {
            engine.rootContext()->setContextProperty(QStringLiteral("feedback"), &feedback);
            engine.loadData(kControls);
            window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
            if (!window)
                return false;
            feedback.attachWindow(window);
            feedback.configure({});
            window->show();
            window->requestActivate();
            return QTest::qWaitForWindowExposed(window, TestTime::scaled(5000));
        }

        QQuickItem *item(const char *name) const { return window->findChild<QQuickItem *>(QLatin1String(name)); }

        QPoint centre(QQuickItem *control) const
        {
            return control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint();
        }

        // Clicks a control well after the last cue, so no rate limit applies.
        QStringList click(const char *name)
        {
            feedback.clock += 1000;
            feedback.started.clear();
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(item(name)));
            return feedback.started;
        }
    };

private Q_SLOTS:
    void cleanup() { qunsetenv("VYN_QT_AUDIO_TRACE"); }

    void gating_data()
    {
        QTest::addColumn<QVariant>("settings");
        QTest::addColumn<bool>("arm");
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<QString>("cue");
        QTest::addColumn<qreal>("volume"); // 0: nothing plays

        const QVariant defaults = QVariantMap();
        QTest::newRow("armed, default volume") << defaults << true << true << "click" << 0.09;
        QTest::newRow("before the first press") << defaults << false << true << "click" << 0.0;
        QTest::newRow("before configure") << QVariant() << true << true << "click" << 0.0;
        QTest::newRow("volume above range") << QVariant(QVariantMap{{"uiVolume", 250}}) << true << true << "click" << 0.45;
        QTest::newRow("volume below range") << QVariant(QVariantMap{{"uiVolume", -5}}) << true << true << "click" << 0.0;
        QTest::newRow("volume zero") << QVariant(QVariantMap{{"uiVolume", 0}}) << true << true << "click" << 0.0;
        QTest::newRow("sounds off") << QVariant(QVariantMap{{"uiSounds", false}}) << true << true << "error" << 0.0;
        QTest::newRow("window in the background") << defaults << true << false << "click" << 0.0;
        QTest::newRow("complete") << QVariant(QVariantMap{{"uiVolume", 100}}) << true << true << "complete" << 0.45;
        QTest::newRow("cue names are exact") << defaults << true << true << "Click" << 0.0;
        QTest::newRow("intro cue is not an interface cue") << defaults << true << true << "v" << 0.0;
    }

    void gating()
    {
        QFETCH(QVariant, settings);
        QFETCH(bool, arm);
        QFETCH(bool, foreground);
        QFETCH(QString, cue);
        QFETCH(qreal, volume);

        ProbeFeedback feedback;
        feedback.foreground = foreground;
        if (settings.isValid())
            feedback.configure(settings.toMap());
        if (arm)
            pressSomewhere();
        feedback.play(cue);
        if (qFuzzyIsNull(volume)) {
            QVERIFY(feedback.started.isEmpty());
        } else {
            QCOMPARE(feedback.started, QStringList{"ui-sounds/" + cue});
            QVERIFY2(sameVolume(feedback.volumes.first(), volume), qPrintable(QString::number(feedback.volumes.first())));
        }
    }

    void rateLimit_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("plays");
        QTest::newRow("click repeated within 65 ms") << "click" << "click" << 40 << 1;
        QTest::newRow("click repeated at 65 ms") << "click" << "click" << 65 << 2;
        QTest::newRow("switch repeated within 65 ms") << "switch" << "switch" << 64 << 1;
        QTest::newRow("error repeated within 700 ms") << "error" << "error" << 500 << 1;
        QTest::newRow("error repeated at 700 ms") << "error" << "error" << 700 << 2;
        QTest::newRow("complete repeated within 700 ms") << "complete" << "complete" << 699 << 1;
        QTest::newRow("different cues are limited apart") << "click" << "switch" << 10 << 2;
    }

    void rateLimit()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, gapMs);
        QFETCH(int, plays);

        ProbeFeedback feedback;
        feedback.configure({});
        pressSomewhere();
        feedback.play(first);
        feedback.clock += gapMs;
        feedback.play(second);
        QCOMPARE(feedback.started.size(), plays);
    }

    void droppedCueDoesNotMoveTheLimit()
    {
        ProbeFeedback feedback;
        feedback.configure({});
        pressSomewhere();
        feedback.play(QStringLiteral("click"));
        feedback.clock += 40;
        feedback.play(QStringLiteral("click")); // dropped
        feedback.clock += 30; // 70 ms after the one that played
        feedback.play(QStringLiteral("click"));
        QCOMPARE(feedback.started.size(), 2);
    }

    void interfaceEffectsLoad()
    {
        // Nothing is loaded before the first press, even with sounds on.
        ProbeFeedback early;
        early.configure({});
        QVERIFY(effectKeys(early).isEmpty());
        pressSomewhere();
        QCOMPARE(effectKeys(early), kInterfaceEffects);

        // Armed while sounds were off: switching them on loads the effects,
        // also with the window in the background, where nothing plays.
        ProbeFeedback late;
        late.foreground = false;
        pressSomewhere();
        QVERIFY(effectKeys(late).isEmpty());
        late.configure({{"uiSounds", false}});
        QVERIFY(effectKeys(late).isEmpty());
        late.configure({{"uiSounds", true}, {"uiVolume", 10}});
        QCOMPARE(effectKeys(late), kInterfaceEffects);
        late.play(QStringLiteral("click"));
        QVERIFY(late.started.isEmpty());

        // Reconfiguring sets the volume of every loaded interface effect.
        late.configure({{"uiVolume", 50}});
        const auto effects = late.findChildren<QSoundEffect *>();
        for (const QSoundEffect *effect : effects)
            QVERIFY(sameVolume(effect->volume(), 0.225));
    }

    void introCues_data()
    {
        QTest::addColumn<bool>("introSound");
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<QString>("cue");
        QTest::addColumn<qreal>("volume"); // 0: nothing plays
        QTest::newRow("letter") << true << true << "v" << 0.08;
        QTest::newRow("burst") << true << true << "burst" << 0.035;
        QTest::newRow("intro sound off") << false << true << "v" << 0.0;
        QTest::newRow("background") << true << false << "n" << 0.0;
        QTest::newRow("interface cue") << true << true << "click" << 0.0;
    }

    void introCues()
    {
        QFETCH(bool, introSound);
        QFETCH(bool, foreground);
        QFETCH(QString, cue);
        QFETCH(qreal, volume);

        // Intro cues need neither a press nor interface sounds.
        ProbeFeedback feedback;
        feedback.foreground = foreground;
        feedback.configure({{"uiSounds", false}, {"introSound", introSound}});
        feedback.intro(cue);
        if (qFuzzyIsNull(volume)) {
            QVERIFY(feedback.started.isEmpty());
        } else {
            QCOMPARE(feedback.started, QStringList{"intro/" + cue});
            QVERIFY2(sameVolume(feedback.volumes.first(), volume), qPrintable(QString::number(feedback.volumes.first())));
        }
    }

    void prepareIntro()
    {
        ProbeFeedback feedback;
        feedback.foreground = false;
        feedback.prepareIntro();
        QVERIFY(effectKeys(feedback).isEmpty());
        feedback.foreground = true;
        feedback.prepareIntro();
        const QStringList expected = {"intro/burst", "intro/n", "intro/v", "intro/y"};
        QCOMPARE(effectKeys(feedback), expected);
    }

    void hookedControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("cues");
        QTest::newRow("button") << "plain" << QStringList{"ui-sounds/click"};
        QTest::newRow("silenced button") << "muted" << QStringList();
        QTest::newRow("checkable button") << "toggle" << QStringList{"ui-sounds/switch"};
        QTest::newRow("button with its own cue") << "done" << QStringList{"ui-sounds/complete"};
        QTest::newRow("button that also plays itself") << "paged" << QStringList{"ui-sounds/click"};
        QTest::newRow("tap handler") << "tappable" << QStringList{"ui-sounds/click"};
        QTest::newRow("item without activation") << "inert" << QStringList();
    }

    void hookedControls()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, cues);
        Fixture fixture;
        QVERIFY(fixture.load());
        // The first press arms and hooks at once: the first click already sounds.
        QCOMPARE(fixture.click(control.toLatin1().constData()), cues);
    }

    void discoveryMarksControls()
    {
        Fixture fixture;
        QVERIFY(fixture.load());
        // Without any input, the passes after attaching find every control.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.item("plain")->property("vynSoundConnected").toBool(), TestTime::scaled(5000));
        QVERIFY(fixture.item("slider")->property("vynSoundConnected").toBool());
        QObject *tap = fixture.item("tappable")->findChild<QObject *>();
        QVERIFY(tap && tap->inherits("QQuickTapHandler"));
        QVERIFY(tap->property("vynSoundConnected").toBool());
        QVERIFY(!fixture.item("inert")->property("vynSoundConnected").isValid());

        // Hooked once: a second pass adds no second connection.
        fixture.feedback.hookControls();
        QCOMPARE(fixture.click("plain"), QStringList{"ui-sounds/click"});

        // A control created later is found through its parent's child event.
        QQmlComponent component(&fixture.engine);
        component.setData("import QtQuick.Controls.Basic\nButton { objectName: \"late\"; text: \"Late\" }", {});
        QObject *late = component.create();
        QVERIFY(late);
        late->setParent(fixture.item("column"));
        qobject_cast<QQuickItem *>(late)->setParentItem(fixture.item("column"));
        QTRY_VERIFY_WITH_TIMEOUT(late->property("vynSoundConnected").toBool(), TestTime::scaled(5000));
    }

    void sliderSounds()
    {
        Fixture fixture;
        QVERIFY(fixture.load());
        QQuickItem *slider = fixture.item("slider");
        const QPoint start = fixture.centre(slider);

        // Dragging is silent; the release sounds once.
        fixture.feedback.clock += 1000;
        fixture.feedback.started.clear();
        QTest::mousePress(fixture.window, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 5; ++step) {
            fixture.feedback.clock += 100;
            QTest::mouseMove(fixture.window, start + QPoint(step * 12, 0));
        }
        QVERIFY(fixture.feedback.started.isEmpty());
        fixture.feedback.clock += 100;
        QTest::mouseRelease(fixture.window, Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
        QCOMPARE(fixture.feedback.started, QStringList{"ui-sounds/switch"});

        // A keyboard move sounds too.
        QVERIFY(QTest::qWaitForWindowActive(fixture.window, TestTime::scaled(5000)));
        slider->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(slider->hasActiveFocus(), TestTime::scaled(5000));
        fixture.feedback.clock += 1000;
        fixture.feedback.started.clear();
        QTest::keyClick(fixture.window, Qt::Key_Right);
        QCOMPARE(fixture.feedback.started, QStringList{"ui-sounds/switch"});
    }

    void traceLines()
    {
        qputenv("VYN_QT_AUDIO_TRACE", "1");
        Fixture fixture;
        QVERIFY(fixture.load());
        pressSomewhere();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Audio control plain \\S+$")));
        QTest::ignoreMessage(QtInfoMsg, "Audio cue click 1 20 1 1");
        QCOMPARE(fixture.click("plain"), QStringList{"ui-sounds/click"});
        fixture.feedback.foreground = false;
        QTest::ignoreMessage(QtInfoMsg, "Audio cue error 1 20 1 0");
        fixture.feedback.play(QStringLiteral("error"));
    }

    // Without the sound module beside the assets folder the service makes no
    // effects and stays silent, whatever it is asked.
    void withoutTheSoundModule()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("assets")));
        ProbeFeedback silent(home.path() + QStringLiteral("/assets"));
        silent.configure({{"uiSounds", true}, {"uiVolume", 50}});
        pressSomewhere();
        silent.play(QStringLiteral("click"));
        silent.prepareIntro();
        silent.intro(QStringLiteral("v"));
        silent.stopIntro();
        silent.quiet();
        QVERIFY(silent.started.isEmpty());
        QVERIFY(silent.findChildren<QSoundEffect *>().isEmpty());
        // The module beside the built assets still loads for the next service.
        ProbeFeedback built;
        built.intro(QStringLiteral("v"));
        QCOMPARE(built.started, QStringList{QStringLiteral("intro/v")});
    }

    void shippedSounds_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *cue : {"click", "switch", "complete", "error"})
            QTest::newRow(cue) << QStringLiteral("ui-sounds/%1.wav").arg(QLatin1String(cue));
        for (const char *cue : {"v", "y", "n", "burst"})
            QTest::newRow(cue) << QStringLiteral("intro/%1.wav").arg(QLatin1String(cue));
    }

    void shippedSounds()
    {
        QFETCH(QString, path);
        QFile file(QStringLiteral(VYN_BUILT_ASSETS "/") + path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray data = file.readAll();
        QVERIFY(data.size() > 44 && data.size() < 32 * 1024);
        QCOMPARE(data.left(4), QByteArray("RIFF"));
        QCOMPARE(data.mid(8, 8), QByteArray("WAVEfmt "));
        QDataStream header(data.mid(20, 16));
        header.setByteOrder(QDataStream::LittleEndian);
        quint16 format, channels, blockAlign, bits;
        quint32 rate, byteRate;
        header >> format >> channels >> rate >> byteRate >> blockAlign >> bits;
        QCOMPARE(format, quint16(1)); // PCM
        QCOMPARE(channels, quint16(1));
        QCOMPARE(rate, quint32(44100));
        QCOMPARE(bits, quint16(16));
    }
};

QTEST_MAIN(AudioFeedbackTest)
#include "tst_audiofeedback.moc"
