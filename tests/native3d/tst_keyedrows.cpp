#include "keyedrows.h"
#include "signallog.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// "a" is {id: a, text: a}; "a=2" is row a with other content.
QVariantList makeRows(const QStringList &entries)
{
    QVariantList rows;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('='));
        rows.append(QVariantMap{{QStringLiteral("id"), parts.first()}, {QStringLiteral("text"), parts.last()}});
    }
    return rows;
}

// A script array of fresh objects made from the rows.
QJSValue scriptRows(QJSEngine &engine, const QVariantList &rows)
{
    QJSValue array = engine.newArray(quint32(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        array.setProperty(quint32(i), engine.toScriptValue(rows.at(i)));
    return array;
}

// The model's structural signals, with the roles of each change checked and
// the end of each write ("rows").
class KeyedLog : public SignalLog
{
public:
    explicit KeyedLog(KeyedRows *model)
        : SignalLog(model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                    QCOMPARE(roles, QList<int>{KeyedRows::ModelDataRole});
                });
        connect(model, &KeyedRows::rowsChanged, this, [this] { log << QStringLiteral("rows"); });
    }
};

QVariantMap fileRow(const QString &kind, const QString &world, const QString &file, int extra = 0)
{
    QVariantMap row{{QStringLiteral("kind"), kind}, {QStringLiteral("filename"), file}, {QStringLiteral("extra"), extra}};
    if (!world.isNull())
        row.insert(QStringLiteral("world"), world);
    return row;
}

} // namespace

class KeyedRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<bool>("script");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("expected");
        using L = QStringList;
        const struct
        {
            const char *name;
            L before, after, expected;
        } cases[] = {
            {"remove middle", {"a", "b", "c"}, {"a", "c"}, {"remove 1-1", "rows"}},
            {"remove run", {"a", "b", "c", "d"}, {"a", "d"}, {"remove 1-2", "rows"}},
            {"runs removed from the end", {"a", "b", "c", "d", "e"}, {"b", "d"}, {"remove 4-4", "remove 2-2", "remove 0-0", "rows"}},
            {"remove all", {"a", "b"}, {}, {"remove 0-1", "rows"}},
            {"fill empty", {}, {"a", "b", "c"}, {"insert 0-2", "rows"}},
            {"swap", {"a", "b"}, {"b", "a"}, {"move 1>0", "rows"}},
            {"swap and change", {"a", "b"}, {"b", "a=2"}, {"move 1>0", "change 1", "rows"}},
            {"change in place", {"a", "b", "c"}, {"a", "b=2", "c"}, {"change 1", "rows"}},
            {"insert around", {"a"}, {"x", "y", "a", "z"}, {"insert 0-1", "insert 3-3", "rows"}},
            {"everything at once",
             {"a", "b", "c", "d"},
             {"d", "x", "b=2", "a"},
             {"remove 2-2", "move 2>0", "insert 1-1", "move 3>2", "change 2", "rows"}},
            {"same array", {"a", "b", "c"}, {"a", "b", "c"}, {"rows"}},
            {"empty to empty", {}, {}, {"rows"}},
        };
        // Script arrays are made afresh for each write, so equal records are
        // other objects and are compared by value.
        for (const bool script : {false, true}) {
            for (const auto &entry : cases) {
                QTest::newRow(QByteArray(entry.name).append(script ? " (script)" : "").constData())
                    << script << entry.before << entry.after << entry.expected;
            }
        }
    }

    void transitions()
    {
        QFETCH(bool, script);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, expected);

        QJSEngine engine;
        KeyedRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto write = [&](const QStringList &entries) {
            if (script)
                model.setRows(scriptRows(engine, makeRows(entries)));
            else
                model.setRows(makeRows(entries));
        };
        write(before);

        QList<QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row)
            held.append(model.index(row));

        KeyedLog log(&model);
        write(after);
        QCOMPARE(log.log, expected);
        QCOMPARE(model.rowList(), makeRows(after));
        QCOMPARE(model.rowCount(), after.size());

        // Retained rows keep their identity: a view's index follows the row.
        const QStringList afterIds = [&] {
            QStringList ids;
            for (const QString &entry : after)
                ids << entry.section(QLatin1Char('='), 0, 0);
            return ids;
        }();
        for (int i = 0; i < held.size(); ++i) {
            const int expected = int(afterIds.indexOf(before.at(i).section(QLatin1Char('='), 0, 0)));
            QCOMPARE(held.at(i).isValid() ? held.at(i).row() : -1, expected);
        }
    }

    // A filtered copy of a script array holds the same objects: the write
    // reads one key per row and nothing else of a record, and the rows it
    // keeps are the very objects it was given.
    void scriptWritesReadOnlyKeys()
    {
        QJSEngine engine;
        QJSValue fixture = engine.evaluate(QStringLiteral(R"(
            (function () {
                const reads = { key: 0, other: 0 }
                const all = []
                for (let i = 0; i < 1000; ++i) {
                    const record = { id: "r" + i, name: "Row " + i, art: { colour: i % 7 } }
                    all.push(new Proxy(record, {
                        get(target, name) {
                            if (name === "id")
                                reads.key++
                            else
                                reads.other++
                            return target[name]
                        },
                        ownKeys(target) {
                            reads.other++
                            return Reflect.ownKeys(target)
                        }
                    }))
                }
                return { reads: reads, all: all, some: all.filter((row, i) => i % 3 !== 1), reset() { reads.key = 0; reads.other = 0 } }
            })()
        )"));
        QVERIFY2(!fixture.isError(), qPrintable(fixture.toString()));
        const QJSValue reads = fixture.property(QStringLiteral("reads"));
        const auto count = [&](const char *name) { return reads.property(QLatin1String(name)).toInt(); };

        KeyedRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(fixture.property(QStringLiteral("all")));
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(count("key"), 1000);
        QCOMPARE(count("other"), 0);

        for (const char *write : {"some", "all", "some"}) {
            fixture.property(QStringLiteral("reset")).callWithInstance(fixture);
            KeyedLog log(&model);
            const QJSValue rows = fixture.property(QLatin1String(write));
            model.setRows(rows);
            const int length = rows.property(QStringLiteral("length")).toInt();
            QCOMPARE(model.rowCount(), length);
            QCOMPARE(count("key"), length);
            QCOMPARE(count("other"), 0);
            QVERIFY(!log.log.filter(QStringLiteral("change")).size());
            QVERIFY(model.rows().strictlyEquals(rows));
            for (int i : {0, length / 2, length - 1})
                QVERIFY(
                    model.data(model.index(i), KeyedRows::ModelDataRole).value<QJSValue>().strictlyEquals(rows.property(quint32(i))));
        }
    }

    // A record made again with other content is a change; one made again
    // alike is not, nested values included; a refused write keeps the array.
    void scriptRecordsCompareByValue()
    {
        QJSEngine engine;
        KeyedRows model;
        const auto write = [&](const char *source) {
            const QJSValue rows = engine.evaluate(QLatin1String(source));
            QVERIFY2(rows.isArray(), source);
            model.setRows(rows);
        };
        write(R"([{ id: "a", tags: ["x", "y"], art: { c: 1 } }, { id: "b", n: 1 }])");
        const QJSValue kept = model.rows();

        const struct
        {
            const char *rows;
            QStringList expected;
        } cases[] = {
            {R"([{ id: "a", tags: ["x", "y"], art: { c: 1 } }, { id: "b", n: 1 }])", {"rows"}},
            {R"([{ id: "a", tags: ["x", "z"], art: { c: 1 } }, { id: "b", n: 1 }])", {"change 0", "rows"}},
            {R"([{ id: "a", tags: ["x", "z"], art: { c: 2 } }, { id: "b", n: 1 }])", {"change 0", "rows"}},
            {R"([{ id: "a", tags: ["x", "z"], art: { c: 2 } }, { id: "b", n: 1, more: true }])", {"change 1", "rows"}},
            {R"([{ id: "a", tags: ["x", "z"], art: { c: 2 } }, { id: "b", n: 1 }])", {"change 1", "rows"}},
            {R"([{ id: "a", tags: ["x", "z", "w"], art: { c: 2 } }, { id: "b", n: "1" }])", {"change 0", "change 1", "rows"}},
        };
        for (const auto &entry : cases) {
            KeyedLog log(&model);
            write(entry.rows);
            QCOMPARE(log.log, entry.expected);
        }

        const QJSValue before = model.rows();
        KeyedLog log(&model);
        QTest::ignoreMessage(QtWarningMsg, "KeyedRows requires unique row identities");
        write(R"([{ id: "a" }, { id: "a" }])");
        QCOMPARE(log.log, QStringList());
        QVERIFY(model.rows().strictlyEquals(before));
        QVERIFY(!model.rows().strictlyEquals(kept));
        QCOMPARE(model.rowList().first().toMap().value(QStringLiteral("tags")).toList().size(), 3);
    }

    void randomRefreshesMatchTheArray()
    {
        KeyedRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            QStringList layout;
            for (int id = 0; id < 12; ++id) {
                if (random.bounded(3) != 0)
                    layout << QStringLiteral("r%1=%2").arg(id).arg(random.bounded(2));
            }
            for (qsizetype i = layout.size() - 1; i > 0; --i)
                layout.swapItemsAt(i, random.bounded(int(i + 1)));
            KeyedLog log(&model);
            model.setRows(makeRows(layout));
            QCOMPARE(model.rowList(), makeRows(layout));
            QVERIFY(!log.log.contains(QStringLiteral("reset")));
        }
    }

    void rejectsMissingOrRepeatedKeys_data()
    {
        QTest::addColumn<QString>("keyMode");
        QTest::addColumn<QVariantList>("rows");
        const QVariantMap a{{QStringLiteral("id"), QStringLiteral("a")}};
        QTest::newRow("repeated id") << QStringLiteral("id")
                                     << QVariantList{a, QVariantMap{{QStringLiteral("id"), QStringLiteral("b")}}, a};
        QTest::newRow("empty id") << QStringLiteral("id") << QVariantList{a, QVariantMap{{QStringLiteral("id"), QString()}}};
        QTest::newRow("missing id") << QStringLiteral("id")
                                    << QVariantList{a, QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}}};
        QTest::newRow("not a map") << QStringLiteral("id") << QVariantList{a, QStringLiteral("text")};
        QTest::newRow("two non-maps by file") << QStringLiteral("file") << QVariantList{42, QStringLiteral("text")};
        QTest::newRow("differ outside the file key")
            << QStringLiteral("file") << QVariantList{fileRow("mods", {}, "x.jar", 1), fileRow("mods", {}, "x.jar", 2)};
    }

    void rejectsMissingOrRepeatedKeys()
    {
        QFETCH(QString, keyMode);
        QFETCH(QVariantList, rows);
        KeyedRows model;
        model.setKeyMode(keyMode);
        const QVariantList previous{
            QVariantMap{{QStringLiteral("id"), QStringLiteral("p")}, {QStringLiteral("kind"), QStringLiteral("p")}}};
        model.setRows(previous);

        KeyedLog log(&model);
        QTest::ignoreMessage(QtWarningMsg, "KeyedRows requires unique row identities");
        model.setRows(rows);
        QCOMPARE(log.log, QStringList());
        QCOMPARE(model.rowList(), previous);
    }

    void fileKeys()
    {
        KeyedRows model;
        model.setKeyMode(QStringLiteral("file"));
        QCOMPARE(model.rowKey(QVariantMap()), QStringLiteral("//"));
        QCOMPARE(model.rowKey(QStringLiteral("not a map")), QStringLiteral("//"));
        QCOMPARE(model.rowKey(fileRow("mods", {}, "a.jar")), QStringLiteral("mods//a.jar"));
        QCOMPARE(model.rowKey(fileRow("saves", "World", "level.dat")), QStringLiteral("saves/World/level.dat"));

        // One keyless row is fine in file mode; same kind, other file names are distinct.
        const QVariantList rows{QVariantMap(), fileRow("mods", {}, "a.jar"), fileRow("mods", {}, "b.jar")};
        model.setRows(rows);
        QCOMPARE(model.rowList(), rows);

        model.setKeyMode(QStringLiteral("File"));
        QCOMPARE(model.rowKey(fileRow("mods", {}, "a.jar")), QString());
    }

    void keyModeAppliesToTheNextWrite()
    {
        KeyedRows model;
        QSignalSpy modeSpy(&model, &KeyedRows::keyModeChanged);
        const QVariantMap old{{QStringLiteral("id"), QStringLiteral("one")},
                              {QStringLiteral("kind"), QStringLiteral("mods")},
                              {QStringLiteral("filename"), QStringLiteral("a.jar")}};
        model.setRows({old});
        model.setKeyMode(QStringLiteral("file"));
        model.setKeyMode(QStringLiteral("file"));
        QCOMPARE(modeSpy.count(), 1);
        QCOMPARE(model.rowList(), QVariantList{old});

        // The old row is keyed by file now too, so a new id is an in-place change.
        QVariantMap renamed = old;
        renamed.insert(QStringLiteral("id"), QStringLiteral("two"));
        KeyedLog log(&model);
        model.setRows({renamed});
        QCOMPARE(log.log, (QStringList{"change 0", "rows"}));
    }

    void dataAndRoles()
    {
        KeyedRows model;
        QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{257, "modelData"}}));
        model.setRows(makeRows({"a", "b"}));
        QCOMPARE(model.data(model.index(1), 257), makeRows({"b"}).first());
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(QModelIndex(), 257).isValid());
        QCOMPARE(model.rowCount(model.index(0)), 0);
    }
};

QTEST_GUILESS_MAIN(KeyedRowsTest)
#include "tst_keyedrows.moc"
