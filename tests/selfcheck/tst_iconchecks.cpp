#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "icons/iconchecks.h"
#include "profilefiles.h"
#include "synthinput.h"

#include "testtime.h"

#include <QBuffer>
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

namespace {
// A root with a backdrop source and, by choice, effect items over it.
const QByteArray kScene = R"(
import QtQuick
Window {
    id: root
    width: 640; height: 400; visible: true
    property int effectCount: 0
    readonly property Item backdropSource: source
    Rectangle { id: source; anchors.fill: parent; color: "#336699" }
    Component {
        id: effect
        Rectangle {
            objectName: "modal-backdrop-effect"
            property bool blurEnabled: true
            anchors.fill: parent
            color: "#40000000"
        }
    }
    // Made one by one, not by a Repeater: a test deletes one, and a Repeater
    // leaks what it kept for a delegate deleted under it.
    onEffectCountChanged: {
        for (let i = 0; i < effectCount; ++i)
            effect.createObject(root.contentItem)
    }
}
)";

// The picker's search as far as the tooltip language steps reach: the entry
// shows once "amethyst" is typed, its tooltip bubble is set by the test.
const QByteArray kSearchScene = R"(
import QtQuick
Window {
    width: 640; height: 400; visible: true
    property bool settingsReady: true
    property alias tooltipText: tip.text
    property alias tooltipOpacity: bubble.opacity
    Column {
        TextInput { objectName: "instance-icon-search"; width: 200; height: 30 }
        Rectangle {
            objectName: "instance-icon-amethyst_block"
            width: 40; height: 40
            visible: parent.children[0].text === "amethyst"
        }
    }
    Rectangle {
        id: bubble
        x: 300; width: 200; height: 30
        visible: tip.text !== ""
        Text { id: tip; objectName: "shared-tooltip-text"; text: "" }
    }
}
)";

QString pngAddress(const QImage &image, const QByteArray &prefix = "data:image/png;base64,")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(prefix + bytes.toBase64());
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}
} // namespace

class TestIconChecks : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    std::shared_ptr<CustomIconRun> backdropRun(int effects)
    {
        QQmlComponent component(&m_engine);
        component.setData(kScene, QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)))
            return nullptr;
        m_window->setProperty("effectCount", effects);
        auto run = std::make_shared<CustomIconRun>();
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->profile = m_dir.path();
        run->wiring = false;
        run->backdrop = true;
        run->phase = 11;
        run->elapsed.start();
        return run;
    }

    QList<QQuickItem *> effects()
    {
        QList<QQuickItem *> found;
        for (QQuickItem *item : m_window->contentItem()->childItems()) {
            if (item->objectName() == "modal-backdrop-effect"_L1)
                found.append(item);
        }
        return found;
    }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void decodePngDataUrl_data()
    {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30, 200));
        image.setPixel(1, 1, qRgba(250, 0, 0, 255));
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("valid") << pngAddress(image) << true;
        // As long as the PNG prefix: dropping 22 characters unchecked would accept it.
        QTest::newRow("other prefix of that length") << pngAddress(image, "data:image/jpg;base64,") << false;
        QTest::newRow("bad Base64") << u"data:image/png;base64,@@not*base64"_s << false;
        QTest::newRow("Base64 of no PNG") << u"data:image/png;base64,"_s + QString::fromLatin1(QByteArray("text").toBase64())
                                          << false;
    }
    void decodePngDataUrl()
    {
        QFETCH(QString, text);
        QFETCH(bool, decodes);
        const QImage decoded = ::decodePngDataUrl(text);
        QCOMPARE(!decoded.isNull(), decodes);
        if (decodes) {
            QCOMPARE(decoded.format(), QImage::Format_ARGB32);
            QCOMPARE(decoded.pixel(1, 1), qRgba(250, 0, 0, 255));
        }
    }

    // Ids name one folder under instances/; anything else reads as nothing.
    void readInstanceFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("read");
        QTest::newRow("plain id") << u"demo"_s << true;
        QTest::newRow("parent") << u".."_s << false;
        QTest::newRow("climbing") << u"../demo"_s << false;
        QTest::newRow("separator") << u"demo/game"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void readInstanceFile()
    {
        QFETCH(QString, id);
        QFETCH(bool, read);
        const QString profile = m_dir.filePath(u"profile"_s);
        QVERIFY(QDir().mkpath(profile + u"/instances/demo/game"_s));
        QVERIFY(writeFileBytes(profile + u"/instances/demo/instance.json"_s, R"({"id":"demo"})"));
        QVERIFY(writeFileBytes(profile + u"/instances/instance.json"_s, R"({"id":"outside"})"));
        QVERIFY(writeFileBytes(profile + u"/instances/demo/game/instance.json"_s, R"({"id":"inside"})"));
        QCOMPARE(!::readInstanceFile(profile, id).isEmpty(), read);
    }

    // The deadline names the phase it stopped in, the detour's included.
    void customIconDeadline()
    {
        auto run = backdropRun(0);
        QVERIFY(run);
        run->phase = 111;
        tickAt(run, run->deadlineMs);
        QVERIFY(!run->finished);
        tickAt(run, run->deadlineMs + 1);
        QCOMPARE(readJson(m_dir.filePath(u"icon-picker.json"_s)).value("error"_L1).toString(),
                 u"Custom icon deadline at phase 111"_s);
    }

    // Typed search, hover, then the tooltip's text: English passes, a catalogue
    // id fails, a bubble still fading in is waited for.
    void tooltipLanguage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<QString>("error"); // empty: the step passes
        QTest::newRow("English") << u"Block of Amethyst"_s << qreal(1) << QString();
        QTest::newRow("catalogue id") << u"amethyst_block"_s << qreal(1) << u"Icon tooltip is not English"_s;
        QTest::newRow("fading in") << u"Block of Amethyst"_s << qreal(0.5) << u"-"_s;
    }
    void tooltipLanguage()
    {
        QFETCH(QString, text);
        QFETCH(qreal, opacity);
        QFETCH(QString, error);
        QQmlComponent component(&m_engine);
        component.setData(kSearchScene, QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY(m_window && QTest::qWaitForWindowExposed(m_window.get(), TestTime::scaled(5000)));
        QObject picker;
        auto run = std::make_shared<IconPickerRun>();
        run->ending = Ending::D;
        run->root = m_window.get();
        run->window = m_window.get();
        run->profile = m_dir.path();
        run->wiring = false;
        run->englishLabels = true;
        run->picker = &picker;
        run->phase = 2;
        run->elapsed.start();
        focusWindowLocally(m_window.get());
        QQuickItem *search = findItem(m_window->contentItem(), u"instance-icon-search"_s);

        tickAt(run, 100);
        QCOMPARE(run->labelPhase, 1);
        QCOMPARE(search->property("text").toString(), u"amethyst"_s);
        tickAt(run, 200);
        QCOMPARE(run->labelPhase, 2);
        tickAt(run, 300); // no bubble yet
        QCOMPARE(run->labelPhase, 2);
        m_window->setProperty("tooltipText", text);
        m_window->setProperty("tooltipOpacity", opacity);
        tickAt(run, 400);
        if (error == u"-"_s) {
            QCOMPARE(run->labelPhase, 2);
            QVERIFY(!run->finished);
        } else if (error.isEmpty()) {
            QCOMPARE(run->labelPhase, 3);
            QVERIFY(search->property("text").toString().isEmpty());
            QVERIFY(QFileInfo::exists(m_dir.filePath(u"icon-label-en.png"_s)));
        } else {
            QCOMPARE(readJson(m_dir.filePath(u"icon-picker.json"_s)).value("error"_L1).toString(), error);
            QCOMPARE(readJson(m_dir.filePath(u"icon-picker.json"_s)).value("labelPhase"_L1).toInt(), 2);
        }
    }

    // With no effect over the window the detour fails instead of going on.
    void backdropWithoutEffects()
    {
        auto run = backdropRun(0);
        QVERIFY(run);
        run->backdropStep();
        QVERIFY(run->sourceGrab);
        QTRY_VERIFY_WITH_TIMEOUT(run->grabReady, TestTime::scaled(5000));
        QVERIFY(QFileInfo::exists(m_dir.filePath(u"backdrop-source.png"_s)));
        run->backdropStep();
        QVERIFY(run->finished);
        QCOMPARE(readJson(m_dir.filePath(u"icon-picker.json"_s)).value("error"_L1).toString(), u"Backdrop effects unavailable"_s);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"backdrop-diagnostic.json"_s)));
    }

    // An effect destroyed mid-way is skipped but counted; the others end
    // shown with their blur on, also when the run ends mid-detour.
    void backdropEffectDestroyed()
    {
        auto run = backdropRun(2);
        QVERIFY(run);
        QCOMPARE(effects().size(), 2);
        run->backdropStep();
        QTRY_VERIFY_WITH_TIMEOUT(run->grabReady, TestTime::scaled(5000));
        run->backdropStep();
        QCOMPARE(run->phase, 110);
        QVERIFY(!effects().at(0)->isVisible());
        QVERIFY(!effects().at(1)->isVisible());

        run->backdropStep(); // no frames yet: waits
        QCOMPARE(run->phase, 110);
        run->frames += 2;
        run->backdropStep();
        QCOMPARE(run->phase, 111);
        QPointer<QQuickItem> kept = effects().at(1);
        QVERIFY(kept->isVisible());
        QCOMPARE(kept->property("blurEnabled").toBool(), false);
        delete effects().at(0);

        run->frames += 2;
        run->backdropStep();
        run->frames += 2;
        run->backdropStep();
        QCOMPARE(run->phase, 11);
        QVERIFY(run->backdropDone);
        QVERIFY(kept->isVisible());
        QCOMPARE(kept->property("blurEnabled").toBool(), true);
        const QJsonObject diagnostic = readJson(m_dir.filePath(u"backdrop-diagnostic.json"_s));
        QCOMPARE(diagnostic.value("effects"_L1).toInt(), 2);
        QCOMPARE(diagnostic.value("sourcePixels"_L1).toObject().value("200,260"_L1).toString(), u"#ff336699"_s);
        for (const QString &shot : {u"backdrop-no-effect.png"_s, u"backdrop-source-only.png"_s, u"backdrop-restored.png"_s})
            QVERIFY2(QFileInfo::exists(m_dir.filePath(shot)), qPrintable(shot));
    }

    void backdropFailureRestoresEffects()
    {
        auto run = backdropRun(1);
        QVERIFY(run);
        run->backdropStep();
        QTRY_VERIFY_WITH_TIMEOUT(run->grabReady, TestTime::scaled(5000));
        run->backdropStep();
        run->frames += 2;
        run->backdropStep();
        QCOMPARE(run->phase, 111);
        QCOMPARE(effects().at(0)->property("blurEnabled").toBool(), false);
        finish(run, u"Custom icon deadline at phase 111"_s);
        QVERIFY(effects().at(0)->isVisible());
        QCOMPARE(effects().at(0)->property("blurEnabled").toBool(), true);
    }
};

QTEST_MAIN(TestIconChecks)
#include "tst_iconchecks.moc"
