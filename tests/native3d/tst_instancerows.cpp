#include "bridge.h"
#include "instancerows.h"
#include "jsonline.h"
#include "signallog.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// "a" is {id: a, name: a}; "a=2" is row a named 2; "a@g" is row a in group g.
QVariantList makeRows(const QStringList &entries)
{
    QVariantList rows;
    for (const QString &entry : entries) {
        const QString head = entry.section(QLatin1Char('@'), 0, 0);
        QVariantMap row{{QStringLiteral("id"), head.section(QLatin1Char('='), 0, 0)},
                        {QStringLiteral("name"), head.section(QLatin1Char('='), -1)}};
        if (entry.contains(QLatin1Char('@')))
            row.insert(QStringLiteral("group"), entry.section(QLatin1Char('@'), 1));
        rows.append(row);
    }
    return rows;
}

QStringList idsOf(const QVariantList &rows)
{
    QStringList ids;
    for (const QVariant &row : rows)
        ids.append(row.toMap().value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

class InstanceRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyedChanges_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("expected");
        using L = QStringList;
        QTest::newRow("first list") << L{} << L{"a", "b", "c"} << L{"insert 0-2"};
        QTest::newRow("one changed") << L{"a", "b", "c"} << L{"a", "b=2", "c"} << L{"change 1"};
        QTest::newRow("one removed") << L{"a", "b", "c"} << L{"a", "c"} << L{"remove 1-1"};
        QTest::newRow("runs removed from the end")
            << L{"a", "b", "c", "d", "e"} << L{"b", "d"} << L{"remove 4-4", "remove 2-2", "remove 0-0"};
        QTest::newRow("inserted around") << L{"a"} << L{"x", "y", "a", "z"} << L{"insert 0-1", "insert 3-3"};
        QTest::newRow("moved to the front") << L{"a", "b", "c"} << L{"c", "a", "b"} << L{"move 2>0"};
        QTest::newRow("moved and changed") << L{"a", "b"} << L{"b", "a=2"} << L{"move 1>0", "change 1"};
        QTest::newRow("all at once") << L{"a", "b", "c", "d"} << L{"d", "x", "b=2", "a"}
                                     << L{"remove 2-2", "move 2>0", "insert 1-1", "move 3>2", "change 2"};
        QTest::newRow("same list") << L{"a", "b"} << L{"a", "b"} << L{};
        QTest::newRow("emptied") << L{"a", "b"} << L{} << L{"remove 0-1"};
    }

    // A reload applies only what differs, never as a reset, and views' indexes
    // follow their rows.
    void keyedChanges()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, expected);

        InstanceRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.take(makeRows(before));
        QList<QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row)
            held.append(model.index(row));

        SignalLog log(&model);
        QSignalSpy rowsChanged(&model, &InstanceRows::rowsChanged);
        model.take(makeRows(after));
        QCOMPARE(log.log, expected);
        QCOMPARE(model.rows(), makeRows(after));
        QCOMPARE(rowsChanged.size(), expected.isEmpty() ? 0 : 1);

        const QStringList afterIds = idsOf(makeRows(after));
        QCOMPARE(model.ids(), afterIds);
        for (int i = 0; i < held.size(); ++i) {
            const QString id = idsOf(makeRows(before)).at(i);
            QCOMPARE(held.at(i).isValid() ? held.at(i).row() : -1, int(afterIds.indexOf(id)));
            QCOMPARE(model.indexOf(id), int(afterIds.indexOf(id)));
            QCOMPARE(model.contains(id), afterIds.contains(id));
        }
    }

    // Rows from outside that cannot be instances are left out one by one; the
    // rest of the list stands, in its order.
    void badRowsLeftOut()
    {
        const QVariantList rows{
            QStringLiteral("not a record"),
            QVariantMap{{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("name"), QStringLiteral("Alpha")}},
            QVariantMap{{QStringLiteral("name"), QStringLiteral("no id")}},
            QVariantMap{{QStringLiteral("id"), 7}},
            QVariantMap{{QStringLiteral("id"), QString()}},
            QVariantMap{{QStringLiteral("id"), QString(InstanceRows::MaxIdLength + 1, QLatin1Char('x'))}},
            QVariantMap{{QStringLiteral("id"), QString(InstanceRows::MaxIdLength, QLatin1Char('y'))}},
            QVariantMap{{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("name"), QStringLiteral("again")}},
            QVariantList{QStringLiteral("b")},
            QVariant(),
            QVariantMap{{QStringLiteral("id"), QStringLiteral("b")}},
        };
        InstanceRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.take(rows);
        QCOMPARE(model.ids(),
                 (QStringList{QStringLiteral("a"), QString(InstanceRows::MaxIdLength, QLatin1Char('y')), QStringLiteral("b")}));
        // The first of a repeated id wins.
        QCOMPARE(model.get(QStringLiteral("a")).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Alpha"));

        // Not a list at all: an empty library.
        for (const QVariant &other :
             {QVariant(QStringLiteral("list")), QVariant(QVariantMap{{QStringLiteral("id"), QStringLiteral("a")}}), QVariant()}) {
            model.take(makeRows({QStringLiteral("a")}));
            model.take(other);
            QCOMPARE(model.count(), 0);
        }
    }

    // The rows are the maps the bridge read from the reply line, and a list
    // that went through script and back is taken without becoming records.
    void takesTheBridgesReading()
    {
        const QByteArray line = R"({"id":4,"result":[{"id":"a","name":"Alpha","group":"G"},{"id":"b","name":"Beta"},3]})";
        JsonLine::CoreLine read;
        QVERIFY(JsonLine::readCoreLine(line, &read));
        InstanceRows model;
        model.take(read.result);
        QCOMPARE(model.ids(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(model.get(QStringLiteral("a")).toMap().value(QStringLiteral("group")).toString(), QStringLiteral("G"));

        QJSEngine engine;
        const QJSValue wrapped = engine.toScriptValue(read.result);
        InstanceRows again;
        again.take(QVariant::fromValue(wrapped));
        QCOMPARE(again.rows(), model.rows());

        // A script array of records, as tests and script writes hand over.
        const QJSValue array = engine.evaluate(QStringLiteral("[{ id: 'x', name: 'X' }, { id: 'y' }, null]"));
        again.take(QVariant::fromValue(array));
        QCOMPARE(again.ids(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(again.get(QStringLiteral("y")).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("y"));
        QVERIFY(again.get(QStringLiteral("gone")).isNull());
    }

    // What the update badges keep of a cached-plans answer: only asked ids
    // that are listed, answered and not revised since the asking; a missing
    // or old plan is owed a review. The bridge's answer and a script map read alike.
    void planEntries()
    {
        InstanceRows model;
        model.take(makeRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                             QStringLiteral("e"), QStringLiteral("f")}));
        const QByteArray line = R"({"id":9,"result":{)"
                                R"("a":{"checkedAt":1000,"rows":[{"status":"update"},{"status":"current"},{"status":"update"},3,{"status":1}]},)"
                                R"("b":{"checkedAt":10,"rows":[{"status":"update"}]},)"
                                R"("c":null,)"
                                R"("e":{"checkedAt":1000,"rows":[]},)"
                                R"("f":{"checkedAt":"990","rows":"update"},)"
                                R"("z":{"checkedAt":1000,"rows":[]}}})";
        JsonLine::CoreLine read;
        QVERIFY(JsonLine::readCoreLine(line, &read));
        QJSEngine engine;
        const QVariantMap current{{QStringLiteral("e"), 2}};
        const QVariantMap asked{{QStringLiteral("e"), 1.0}, {QStringLiteral("a"), 0}};
        const QStringList ids{QStringLiteral("f"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("z")};
        const QVariant answers[] = {KeptAnswer::of(read.result), QVariant::fromValue(engine.toScriptValue(read.result))};
        // "a" was asked at revision 0 and has none now: revised since.
        for (const QVariant &answer : answers) {
            const QVariantMap taken = model.planEntries(answer, ids, current, asked, 1005, 100).toMap();
            QCOMPARE(taken.value(QStringLiteral("ids")).toStringList(),
                     (QStringList{QStringLiteral("f"), QStringLiteral("c"), QStringLiteral("b")}));
            QCOMPARE(taken.value(QStringLiteral("counts")).value<QList<int>>(), (QList<int>{0, 0, 1}));
            QCOMPARE(taken.value(QStringLiteral("times")).value<QList<double>>(), (QList<double>{990, 0, 10}));
            QCOMPARE(taken.value(QStringLiteral("owed")).toStringList(), (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
        }
        // With no revisions at all, "a" and "e" count too.
        const QVariantMap all = model.planEntries(answers[0], ids, QVariantMap(), QVariantMap(), 1005, 100).toMap();
        QCOMPARE(all.value(QStringLiteral("ids")).toStringList(),
                 (QStringList{QStringLiteral("f"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"),
                              QStringLiteral("e")}));
        QCOMPARE(all.value(QStringLiteral("counts")).value<QList<int>>(), (QList<int>{0, 0, 2, 1, 0}));
        QCOMPARE(all.value(QStringLiteral("times")).value<QList<double>>(), (QList<double>{990, 0, 1000, 10, 1000}));
        QVERIFY(model.planEntries(QVariantList{}, ids, current, asked, 1005, 100).isNull());
        // C++ readers of the bridge's answer take it as its map.
        QCOMPARE(answers[0].toMap(), read.result.toMap());
    }

    void filtered_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        using L = QStringList;
        QTest::newRow("all") << QStringLiteral("all") << QString() << L{"a", "b", "c", "d"};
        QTest::newRow("ungrouped") << QString() << QString() << L{"a", "d"};
        QTest::newRow("a group") << QStringLiteral("group:Mods") << QString() << L{"b", "c"};
        QTest::newRow("a group's name alone") << QStringLiteral("Mods") << QString() << L{};
        QTest::newRow("unknown group") << QStringLiteral("group:None") << QString() << L{};
        QTest::newRow("name, case aside") << QStringLiteral("all") << QStringLiteral("ALP") << L{"a", "c"};
        QTest::newRow("group and name") << QStringLiteral("group:Mods") << QStringLiteral("alp") << L{"c"};
    }

    // A view over the library keeps the rows that pass, in the library's order.
    void filtered()
    {
        QFETCH(QString, filter);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        InstanceRows library;
        library.take(makeRows({QStringLiteral("a=Alpha"), QStringLiteral("b=Beta@Mods"), QStringLiteral("c=Alpine@Mods"),
                               QStringLiteral("d=Delta")}));
        InstanceRows view;
        QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setSource(&library);
        view.setFilter(filter);
        view.setQuery(query);
        QCOMPARE(view.ids(), ids);
    }

    // The view follows the library by key: a changed instance is a change of
    // its row there too, a filter change removes and inserts runs.
    void viewFollowsByKey()
    {
        InstanceRows library;
        library.take(makeRows({QStringLiteral("a"), QStringLiteral("b@G"), QStringLiteral("c"), QStringLiteral("d@G")}));
        InstanceRows view;
        QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setSource(&library);
        QCOMPARE(view.count(), 4);

        SignalLog log(&view);
        library.take(makeRows({QStringLiteral("a"), QStringLiteral("b=2@G"), QStringLiteral("c"), QStringLiteral("d@G")}));
        QCOMPARE(log.log, QStringList{QStringLiteral("change 1")});
        log.log.clear();
        view.setFilter(QStringLiteral("group:G"));
        QCOMPARE(log.log, (QStringList{QStringLiteral("remove 2-2"), QStringLiteral("remove 0-0")}));
        log.log.clear();
        library.take(makeRows({QStringLiteral("x@G"), QStringLiteral("a"), QStringLiteral("b=2@G"), QStringLiteral("c")}));
        QCOMPARE(log.log, (QStringList{QStringLiteral("remove 1-1"), QStringLiteral("insert 0-0")}));
        QCOMPARE(view.ids(), (QStringList{QStringLiteral("x"), QStringLiteral("b")}));
        // A change outside the view is no change of it.
        log.log.clear();
        QSignalSpy viewChanged(&view, &InstanceRows::rowsChanged);
        library.take(makeRows({QStringLiteral("x@G"), QStringLiteral("a=3"), QStringLiteral("b=2@G"), QStringLiteral("c")}));
        QCOMPARE(log.log, QStringList{});
        QCOMPARE(viewChanged.size(), 0);
    }

    // Script reads the rows as records made once per list: one row's record
    // alone, the whole array later holding that same record, kept while the
    // list stays the same and made anew when it changes.
    void recordsOnDemand()
    {
        QJSEngine engine;
        InstanceRows model;
        QJSEngine::setObjectOwnership(&model, QJSEngine::CppOwnership);
        engine.newQObject(&model);
        model.take(makeRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

        const QJSValue second = model.record(QStringLiteral("b"));
        QCOMPARE(second.property(QStringLiteral("name")).toString(), QStringLiteral("b"));
        QVERIFY(model.recordAt(1).strictlyEquals(second));
        const QJSValue records = model.records();
        QCOMPARE(records.property(QStringLiteral("length")).toInt(), 3);
        QVERIFY(records.property(1).strictlyEquals(second));
        QVERIFY(records.property(0).strictlyEquals(model.first()));
        QCOMPARE(records.property(2).property(QStringLiteral("id")).toString(), QStringLiteral("c"));
        for (const QJSValue &none : {model.record(QStringLiteral("gone")), model.recordAt(-1), model.recordAt(3)})
            QVERIFY(none.isNull());

        model.take(makeRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QVERIFY(model.records().strictlyEquals(records));
        model.take(makeRows({QStringLiteral("a"), QStringLiteral("b=2"), QStringLiteral("c")}));
        QVERIFY(!model.records().strictlyEquals(records));
        QCOMPARE(model.record(QStringLiteral("b")).property(QStringLiteral("name")).toString(), QStringLiteral("2"));
        QVERIFY(model.record(QStringLiteral("b")).strictlyEquals(model.records().property(1)));

        model.take(QVariantList{});
        QCOMPARE(model.records().property(QStringLiteral("length")).toInt(), 0);
        QVERIFY(model.first().isNull());
    }

    // A script write is the list script reads back, rows the model leaves out
    // and all; lookups find the written records. The same rows answered again
    // give the model's own records once the written array holds more.
    void writtenRecords()
    {
        QJSEngine engine;
        InstanceRows model;
        QJSEngine::setObjectOwnership(&model, QJSEngine::CppOwnership);
        engine.newQObject(&model);
        QSignalSpy rowsChanged(&model, &InstanceRows::rowsChanged);

        const QJSValue written = engine.evaluate(QStringLiteral("[{ id: 'a' }, 'junk', { id: 'b', name: 'B' }]"));
        model.setRecords(written);
        QCOMPARE(model.ids(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(model.records().strictlyEquals(written));
        QVERIFY(model.record(QStringLiteral("b")).strictlyEquals(written.property(2)));
        QVERIFY(model.first().strictlyEquals(written.property(0)));
        QCOMPARE(rowsChanged.size(), 1);

        // The same rows in another array: still a new list for script.
        const QJSValue again = engine.evaluate(QStringLiteral("[{ id: 'a' }, { id: 'b', name: 'B' }]"));
        model.setRecords(again);
        QVERIFY(model.records().strictlyEquals(again));
        QCOMPARE(rowsChanged.size(), 2);
        model.take(QVariant::fromValue(engine.evaluate(QStringLiteral("[{ id: 'a' }, { id: 'b', name: 'B' }]"))));
        QVERIFY(model.records().strictlyEquals(again));
        QCOMPARE(rowsChanged.size(), 2);

        model.setRecords(written);
        model.take(QVariant::fromValue(engine.evaluate(QStringLiteral("[{ id: 'a' }, { id: 'b', name: 'B' }]"))));
        QCOMPARE(model.records().property(QStringLiteral("length")).toInt(), 2);
        QCOMPARE(model.records().property(1).property(QStringLiteral("name")).toString(), QStringLiteral("B"));

        // Writers in C++ hand over a list of maps.
        QVERIFY(model.setProperty("records", makeRows({QStringLiteral("x"), QStringLiteral("y")})));
        QCOMPARE(model.ids(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(model.records().property(1).property(QStringLiteral("id")).toString(), QStringLiteral("y"));
    }

    // Group counts in order of first appearance; a group that is no text
    // counts as none, as the filter reads it.
    void groups()
    {
        InstanceRows model;
        QVariantList rows = makeRows(
            {QStringLiteral("a"), QStringLiteral("b@Z"), QStringLiteral("c@A"), QStringLiteral("d@Z"), QStringLiteral("e@")});
        rows.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("f")}, {QStringLiteral("group"), QVariantList{}}});
        model.take(rows);
        const QVariantList expected{QVariantMap{{QStringLiteral("name"), QStringLiteral("Z")}, {QStringLiteral("count"), 2}},
                                    QVariantMap{{QStringLiteral("name"), QStringLiteral("A")}, {QStringLiteral("count"), 1}}};
        QCOMPARE(model.groups(), expected);
        QCOMPARE(model.ungrouped(), 3);
        model.take(makeRows({QStringLiteral("c@A")}));
        QCOMPARE(model.groups().size(), 1);
        QCOMPARE(model.ungrouped(), 0);
    }
};

QTEST_GUILESS_MAIN(InstanceRowsTest)
#include "tst_instancerows.moc"
