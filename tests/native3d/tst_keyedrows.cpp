#include "keyedrows.h"

#include <QAbstractItemModelTester>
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

// Writes down every structural signal of the model in a compact form.
class SignalLog : public QObject
{
public:
    explicit SignalLog(KeyedRows *model)
    {
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { log << QStringLiteral("remove %1-%2").arg(first).arg(last); });
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { log << QStringLiteral("insert %1-%2").arg(first).arg(last); });
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                    QCOMPARE(first, last);
                    log << QStringLiteral("move %1>%2").arg(first).arg(to);
                });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                    QCOMPARE(from, to);
                    QCOMPARE(roles, QList<int>{KeyedRows::ModelDataRole});
                    log << QStringLiteral("change %1").arg(from.row());
                });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { log << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { log << QStringLiteral("layout"); });
        connect(model, &KeyedRows::rowsChanged, this, [this] { log << QStringLiteral("rows"); });
    }
    QStringList log;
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
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("expected");
        using L = QStringList;
        QTest::newRow("remove middle") << L{"a", "b", "c"} << L{"a", "c"} << L{"remove 1-1", "rows"};
        QTest::newRow("remove run") << L{"a", "b", "c", "d"} << L{"a", "d"} << L{"remove 1-2", "rows"};
        QTest::newRow("runs removed from the end")
            << L{"a", "b", "c", "d", "e"} << L{"b", "d"} << L{"remove 4-4", "remove 2-2", "remove 0-0", "rows"};
        QTest::newRow("remove all") << L{"a", "b"} << L{} << L{"remove 0-1", "rows"};
        QTest::newRow("fill empty") << L{} << L{"a", "b", "c"} << L{"insert 0-2", "rows"};
        QTest::newRow("swap") << L{"a", "b"} << L{"b", "a"} << L{"move 1>0", "rows"};
        QTest::newRow("swap and change") << L{"a", "b"} << L{"b", "a=2"} << L{"move 1>0", "change 1", "rows"};
        QTest::newRow("change in place") << L{"a", "b", "c"} << L{"a", "b=2", "c"} << L{"change 1", "rows"};
        QTest::newRow("insert around") << L{"a"} << L{"x", "y", "a", "z"} << L{"insert 0-1", "insert 3-3", "rows"};
        QTest::newRow("everything at once") << L{"a", "b", "c", "d"} << L{"d", "x", "b=2", "a"}
                                            << L{"remove 2-2", "move 2>0", "insert 1-1", "move 3>2", "change 2", "rows"};
        QTest::newRow("same array") << L{"a", "b", "c"} << L{"a", "b", "c"} << L{"rows"};
        QTest::newRow("empty to empty") << L{} << L{} << L{"rows"};
    }

    void transitions()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, expected);

        KeyedRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(makeRows(before));

        QList<QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row)
            held.append(model.index(row));

        SignalLog log(&model);
        model.setRows(makeRows(after));
        QCOMPARE(log.log, expected);
        QCOMPARE(model.rows(), makeRows(after));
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
            SignalLog log(&model);
            model.setRows(makeRows(layout));
            QCOMPARE(model.rows(), makeRows(layout));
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

        SignalLog log(&model);
        QTest::ignoreMessage(QtWarningMsg, "KeyedRows requires unique row identities");
        model.setRows(rows);
        QCOMPARE(log.log, QStringList());
        QCOMPARE(model.rows(), previous);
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
        QCOMPARE(model.rows(), rows);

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
        QCOMPARE(model.rows(), QVariantList{old});

        // The old row is keyed by file now too, so a new id is an in-place change.
        QVariantMap renamed = old;
        renamed.insert(QStringLiteral("id"), QStringLiteral("two"));
        SignalLog log(&model);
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
