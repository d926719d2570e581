#include "checkhelpers.h"
#include "finditem.h"
#include "synthinput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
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

} // namespace

class TestSelfCheck : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    QQuickWindow *show(const QByteArray &qml)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nWindow { width: 400; height: 400; visible: true\n" + qml + "\n}",
                          QUrl(u"inline.qml"_s));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qWarning() << component.errors();
        else if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("window not exposed");
        return m_window.get();
    }
    QQuickItem *item(const char *name) { return findItem(m_window->contentItem(), QString::fromLatin1(name)); }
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
        const QList<qulonglong> stamps{qulonglong(base + 599), qulonglong(base + 600), qulonglong(base + 601),
                                       qulonglong(base + 1199), qulonglong(base + 1200), qulonglong(base + 1201)};
        QCOMPARE(log.stamps, stamps);

        // The clipped row becomes reachable once scrolled in.
        QQuickItem *row = item("row4");
        scrollIntoView(row, 20);
        QCOMPARE(item("list")->property("contentY").toReal(), 180.0);
        QVERIFY(clickItem(m_window.get(), row));
        QCOMPARE(row->property("clicks").toInt(), 1);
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

};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestSelfCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selfcheck.moc"
