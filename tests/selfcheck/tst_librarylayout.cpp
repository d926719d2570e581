// The library layout and laziness audits' measurements against small inline
// scenes: toolbar bounds, grid reflow, frame gaps, the census and the file fixture.
#include "census.h"
#include "content/largecontent.h"
#include "library/librarylayout.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// The header holds its actions, the toolbar its filters; the scene's
// properties move one control at a time.
constexpr auto kToolbar = R"qml(import QtQuick
Item {
    property real actionX: 200
    property real actionY: 0
    property real gap: 8
    property bool strayShown: false
    property real searchWidth: 240
    Item {
        objectName: "heading"; width: 400; height: 80
        Item {
            objectName: "actions"; x: 100; width: 300; height: 80
            Item { x: 0; width: 90; height: 36 }
            Item { x: actionX; y: actionY; width: 100; height: 36 }
        }
    }
    Item {
        objectName: "toolbar"; y: 100; width: 600; height: 44
        Item {
            objectName: "filters"; x: 250; width: 350; height: 44
            // The room before the first filter is not a gap.
            Item { x: 40; width: 80; height: 44 }
            Item { x: 120 + gap; width: 80; height: 44 }
            Item { x: 230 + gap; width: 0; height: 44 }
            Item { x: 900; width: 80; height: 44; visible: strayShown }
        }
        Item { objectName: "search"; width: searchWidth; height: 44 }
    }
}
)qml";

constexpr auto kGrid = R"qml(import QtQuick
Item {
    property real drift: 0
    property int columns: 2
    property real columnSpacing: 18
    property real rowSpacing: 20
    Item { objectName: "instance-slot-a"; property int ordinal: 0; width: 100; height: 50 }
    Item { objectName: "instance-slot-b"; property int ordinal: 1; x: 118 + drift; width: 100; height: 50 }
    Item { objectName: "instance-slot-c"; property int ordinal: 2; y: 70; width: 100; height: 50 }
    Item { objectName: "spacer"; x: 999; width: 1; height: 1 }
}
)qml";

constexpr auto kCensus = R"qml(import QtQuick
Item {
    objectName: "root"
    Item {
        objectName: "instance-slot-1"
        Item { objectName: "instance-card-body"; Item { Item { objectName: "instance-card-body" } } }
    }
    Item { objectName: "instance-slot-2"; visible: false }
    Item { objectName: "Instance-slot-3" }
    Item { objectName: "instance-card-body-shadow" }
    Item { Item { objectName: "instance-slot-" } }
}
)qml";

QJsonArray samples(const QList<std::pair<double, bool>> &frames)
{
    QJsonArray list;
    for (const auto &[at, animated] : frames)
        list.append(QJsonObject{{u"atMs"_s, at}, {u"animated"_s, animated}});
    return list;
}
} // namespace

class TestLibraryLayout : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    std::unique_ptr<QQuickItem> create(const char *qml)
    {
        QQmlComponent component(&m_engine);
        component.setData(qml, QUrl(u"inline.qml"_s));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item)
            qWarning() << component.errors();
        return item;
    }

    static QQuickItem *named(QQuickItem *scene, const char *name)
    {
        return scene->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

private slots:
    void toolbar_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("fault");
        const QString overflow = u"Library control overflows its toolbar"_s;
        QTest::newRow("all inside") << u"gap"_s << QVariant(8) << QString();
        QTest::newRow("action wrapped onto a second row inside") << u"actionY"_s << QVariant(44) << QString();
        QTest::newRow("action 1 px past the right edge") << u"actionX"_s << QVariant(201) << overflow;
        QTest::newRow("action 0.5 px past the right edge") << u"actionX"_s << QVariant(200.5) << QString();
        QTest::newRow("action below the header") << u"actionY"_s << QVariant(45) << overflow;
        QTest::newRow("filters 9 px apart") << u"gap"_s << QVariant(9) << u"Library filters contain stretched gaps"_s;
        QTest::newRow("hidden filter far outside") << u"strayShown"_s << QVariant(false) << QString();
        QTest::newRow("shown filter far outside") << u"strayShown"_s << QVariant(true) << overflow;
        QTest::newRow("search at 180 px") << u"searchWidth"_s << QVariant(180) << QString();
        QTest::newRow("search at 179 px") << u"searchWidth"_s << QVariant(179) << u"Library search collapsed"_s;
    }
    void toolbar()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, fault);
        const auto scene = create(kToolbar);
        QVERIFY(scene);
        scene->setProperty(property.toLatin1(), value);
        // The zero-width filter sits 30 px past the second one: measured, it
        // would fail every row.
        QCOMPARE(LibraryLayout::toolbarFault(named(scene.get(), "heading"), named(scene.get(), "actions"),
                                             named(scene.get(), "toolbar"), named(scene.get(), "filters"),
                                             named(scene.get(), "search")),
                 fault);
    }

    void gridReflow_data()
    {
        QTest::addColumn<qreal>("drift");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("reflowed");
        QTest::newRow("on its cells") << 0.0 << 2 << true;
        QTest::newRow("within half a pixel") << 0.5 << 2 << true;
        QTest::newRow("still moving") << 0.6 << 2 << false;
        QTest::newRow("columns changed, cards not yet") << 0.0 << 3 << false;
        QTest::newRow("no columns") << 0.0 << 0 << false;
    }
    void gridReflow()
    {
        QFETCH(qreal, drift);
        QFETCH(int, columns);
        QFETCH(bool, reflowed);
        const auto grid = create(kGrid);
        QVERIFY(grid);
        grid->setProperty("drift", drift);
        grid->setProperty("columns", columns);
        QCOMPARE(LibraryLayout::gridReflowed(grid.get()), reflowed);
    }

    void frameGaps_data()
    {
        QTest::addColumn<QJsonArray>("frames");
        QTest::addColumn<double>("p95");
        QTest::addColumn<double>("max");
        QTest::newRow("three animated frames") << samples({{10, true}, {26, true}, {60, true}}) << 34.0 << 34.0;
        QTest::newRow("nothing animated") << samples({{10, false}, {26, false}}) << 0.0 << 0.0;
        QTest::newRow("no frames") << QJsonArray() << 0.0 << 0.0;
        QTest::newRow("one animated frame") << samples({{10, true}}) << 0.0 << 0.0;
        // The wait and the first frame after it start a new run.
        QTest::newRow("idle frame breaks the run")
            << samples({{10, true}, {26, true}, {40, false}, {300, true}, {312, true}}) << 16.0 << 16.0;
        // Gaps of 1 to 21 ms: index floor(0.95 x 21) = 19 of the sorted list.
        QList<std::pair<double, bool>> many{{1, true}};
        for (int gap = 1; gap <= 21; ++gap)
            many.append({many.last().first + gap, true});
        QTest::newRow("twenty-one gaps") << samples(many) << 20.0 << 21.0;
    }
    void frameGaps()
    {
        QFETCH(QJsonArray, frames);
        QFETCH(double, p95);
        QFETCH(double, max);
        const LibraryLayout::FrameGaps gaps = LibraryLayout::frameGaps(frames);
        QCOMPARE(gaps.p95, p95);
        QCOMPARE(gaps.max, max);
    }

    void census()
    {
        const auto scene = create(kCensus);
        QVERIFY(scene);
        const VisualCensus counted = countVisualItems(scene.get(), {{u"instance-card-body"_s, false}, {u"instance-slot-"_s, true}});
        QCOMPARE(counted.visualItems, 10);
        QCOMPARE(counted.matches, (QList<qsizetype>{2, 3}));
        QCOMPARE(countVisualItems(nullptr, {{u"x"_s, false}}).matches, QList<qsizetype>{0});
    }

    void fixtureFiles()
    {
        const QVariantList files = LargeContent::fixtureFiles();
        QCOMPARE(files.size(), 500);
        const QVariantMap first = files.first().toMap();
        const QVariantMap last = files.last().toMap();
        QCOMPARE(first.value(u"filename"_s).toString(), u"fixture-0000.jar"_s);
        QCOMPARE(first.value(u"title"_s).toString(), u"Fixture 0"_s);
        QCOMPARE(files.at(42).toMap().value(u"filename"_s).toString(), u"fixture-0042.jar"_s);
        QCOMPARE(last.value(u"filename"_s).toString(), u"fixture-0499.jar"_s);
        QCOMPARE(last.value(u"title"_s).toString(), u"Fixture 499"_s);
        QCOMPARE(last,
                 (QVariantMap{{u"kind"_s, u"mod"_s},
                              {u"filename"_s, u"fixture-0499.jar"_s},
                              {u"title"_s, u"Fixture 499"_s},
                              {u"version"_s, u"1.0"_s},
                              {u"enabled"_s, true},
                              {u"size"_s, 1024}}));
        QCOMPARE(LargeContent::fixtureKey(499), u"mod//fixture-0499.jar"_s);
        QCOMPARE(LargeContent::fixtureKey(7), u"mod//fixture-0007.jar"_s);
    }
};

int main(int argc, char **argv)
{
    // Items only: no window, no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestLibraryLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_librarylayout.moc"
