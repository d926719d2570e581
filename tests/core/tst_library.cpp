#include "corerun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace CoreRuns;

// The library's order, pins, groups and deletions in the stand-in core, spoken
// to through the real bridge.
class LibraryTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRun
    {
        QStringList ids() { return idsOf(mc(QStringLiteral("list")).value); }
    };

    Run start() { return startCore<Run>(m_home.path()); }

    static QStringList idsOf(const QVariant &rows)
    {
        QStringList ids;
        for (const QVariant &row : rows.toList())
            ids << row.toMap().value(QStringLiteral("id")).toString();
        return ids;
    }

    QString path(const QString &relative) const { return m_home.filePath(relative); }

    QJsonObject record(const QString &id) const
    {
        return QJsonDocument::fromJson(readFile(path(QStringLiteral("instances/%1/instance.json").arg(id)))).object();
    }

    // Five instances made one after another: a, b, c, d, e.
    void addInstances()
    {
        int created = 10;
        for (const char *id : {"a", "b", "c", "d", "e"}) {
            writeFile(path(QStringLiteral("instances/%1/instance.json").arg(QLatin1String(id))),
                      QStringLiteral(R"({"name": "%1 pack", "createdAt": %2})").arg(QLatin1String(id)).arg(created++).toUtf8());
        }
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        addInstances();
    }

    void orderKeptAcrossRestart()
    {
        {
            Run run = start();
            QCOMPARE(run.ids(), (QStringList{"a", "b", "c", "d", "e"}));
            const BridgeRecorder::Reply moved = run.mc(QStringLiteral("reorder"), {{QStringLiteral("ids"), QJsonArray{"d", "b"}}});
            QVERIFY2(moved.error.isEmpty(), qPrintable(moved.error));
            QCOMPARE(idsOf(moved.value), (QStringList{"d", "b", "a", "c", "e"}));
        }
        // A new instance is not in the saved order: it follows, oldest first.
        writeFile(path(QStringLiteral("instances/f/instance.json")), R"({"createdAt": 1})");
        Run run = start();
        QCOMPARE(run.ids(), (QStringList{"d", "b", "a", "c", "e", "f"}));

        // An edited record is read again; entries that are not texts, unknown or
        // repeated are ignored.
        writeFile(path(QStringLiteral("instances/e/instance.json")), R"({"name": "Renamed", "createdAt": 14})");
        writeFile(path(QStringLiteral("library-order.json")), R"(["c", 4, "zz", "c", {"id": "a"}, "e"])");
        const QVariantList rows = run.mc(QStringLiteral("list")).value.toList();
        QCOMPARE(idsOf(rows), (QStringList{"c", "e", "f", "a", "b", "d"}));
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Renamed"));
    }

    void badReordersWriteNothing_data()
    {
        QTest::addColumn<QJsonValue>("ids");
        QTest::newRow("not a list") << QJsonValue(QStringLiteral("a"));
        QTest::newRow("not a text") << QJsonValue(QJsonArray{"a", 2});
        QTest::newRow("unknown") << QJsonValue(QJsonArray{"a", "zz"});
        QTest::newRow("repeated") << QJsonValue(QJsonArray{"b", "a", "b"});
        QTest::newRow("outside") << QJsonValue(QJsonArray{"../instances/a"});
    }

    void badReordersWriteNothing()
    {
        QFETCH(QJsonValue, ids);
        Run run = start();
        QVERIFY(run.mc(QStringLiteral("reorder"), {{QStringLiteral("ids"), QJsonArray{"e"}}}).error.isEmpty());
        const QByteArray saved = readFile(path(QStringLiteral("library-order.json")));
        QVERIFY(!run.mc(QStringLiteral("reorder"), {{QStringLiteral("ids"), ids}}).error.isEmpty());
        QCOMPARE(readFile(path(QStringLiteral("library-order.json"))), saved);
        QCOMPARE(run.ids(), (QStringList{"e", "a", "b", "c", "d"}));
    }

    void patchAndUndo()
    {
        Run run = start();
        const auto patch = [&](const QJsonArray &ids, const QString &field, const QJsonValue &value) {
            return run.mc(QStringLiteral("library_patch"),
                          {{QStringLiteral("ids"), ids}, {QStringLiteral("field"), field}, {QStringLiteral("value"), value}});
        };

        // Pinned instances come first; an unchanged record is neither written nor counted.
        const BridgeRecorder::Reply pinned = patch({"c", "d"}, QStringLiteral("pinned"), true);
        QVERIFY2(pinned.error.isEmpty(), qPrintable(pinned.error));
        QJsonObject answer = QJsonObject::fromVariantMap(pinned.value.toMap());
        QCOMPARE(idsOf(answer.value(QLatin1String("instances")).toVariant()), (QStringList{"c", "d", "a", "b", "e"}));
        QCOMPARE(answer.value(QLatin1String("count")).toInt(), 2);
        QCOMPARE(answer.value(QLatin1String("kind")).toString(), QStringLiteral("metadata"));
        QCOMPARE(answer.value(QLatin1String("changes")).toArray().at(0).toObject(),
                 (QJsonObject{{QStringLiteral("id"), QStringLiteral("c")}, {QStringLiteral("before"), QJsonValue::Null}}));
        const QByteArray unchanged = readFile(path(QStringLiteral("instances/c/instance.json")));
        QCOMPARE(patch({"c"}, QStringLiteral("pinned"), true).value.toMap().value(QStringLiteral("count")).toInt(), 0);
        QCOMPARE(readFile(path(QStringLiteral("instances/c/instance.json"))), unchanged);

        // Values of the wrong type and unknown fields change nothing.
        QVERIFY(!patch({"a"}, QStringLiteral("pinned"), QStringLiteral("yes")).error.isEmpty());
        QVERIFY(!patch({"a"}, QStringLiteral("group"), 3).error.isEmpty());
        QVERIFY(!patch({"a"}, QStringLiteral("name"), QStringLiteral("x")).error.isEmpty());
        QVERIFY(!patch({"a", "zz"}, QStringLiteral("group"), QStringLiteral("Mods")).error.isEmpty());
        QVERIFY(!record(QStringLiteral("a")).contains(QLatin1String("group")));

        // Undo puts each record back, also taking away a field it did not have.
        const BridgeRecorder::Reply grouped = patch({"a", "b"}, QStringLiteral("group"), QStringLiteral("Mods"));
        QCOMPARE(record(QStringLiteral("b")).value(QLatin1String("group")).toString(), QStringLiteral("Mods"));
        QJsonObject undo = QJsonObject::fromVariantMap(grouped.value.toMap());
        undo.remove(QStringLiteral("instances"));
        QVERIFY(run.mc(QStringLiteral("library_undo"), undo).error.isEmpty());
        QVERIFY(!record(QStringLiteral("b")).contains(QLatin1String("group")));

        answer.remove(QStringLiteral("instances"));
        const BridgeRecorder::Reply undone = run.mc(QStringLiteral("library_undo"), answer);
        QCOMPARE(idsOf(undone.value), (QStringList{"a", "b", "c", "d", "e"}));
        QVERIFY(!record(QStringLiteral("c")).contains(QLatin1String("pinned")));
        QCOMPARE(record(QStringLiteral("c")).value(QLatin1String("name")).toString(), QStringLiteral("c pack"));
    }

    void deleteAndRestore()
    {
        writeFile(path(QStringLiteral("instances/c/game/saves/World/level.dat")), "world");
        Run run = start();
        QVERIFY(run.mc(QStringLiteral("reorder"), {{QStringLiteral("ids"), QJsonArray{"e", "d", "c", "b", "a"}}}).error.isEmpty());

        const BridgeRecorder::Reply deleted = run.mc(QStringLiteral("delete_with_undo"),
                                                     {{QStringLiteral("id"), QStringLiteral("c")}});
        QVERIFY2(deleted.error.isEmpty(), qPrintable(deleted.error));
        const QJsonObject receipt = QJsonObject::fromVariantMap(deleted.value.toMap());
        QCOMPARE(receipt.value(QLatin1String("kind")).toString(), QStringLiteral("deleted"));
        QCOMPARE(receipt.value(QLatin1String("name")).toString(), QStringLiteral("c pack"));
        QCOMPARE(receipt.value(QLatin1String("place")).toInt(), 2);
        const QString key = receipt.value(QLatin1String("key")).toString();
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("instances/c"))));
        QCOMPARE(readFile(path(QStringLiteral("recovery/%1/instance/game/saves/World/level.dat").arg(key))), QByteArray("world"));
        QCOMPARE(run.ids(), (QStringList{"e", "d", "b", "a"}));
        QVERIFY(!readFile(path(QStringLiteral("library-order.json"))).contains("\"c\""));

        // Back under the same id, at its old place, the world intact.
        const BridgeRecorder::Reply restored = run.mc(QStringLiteral("recovery_restore"), receipt);
        QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
        QCOMPARE(restored.value.toMap().value(QStringLiteral("id")).toString(), QStringLiteral("c"));
        QCOMPARE(run.ids(), (QStringList{"e", "d", "c", "b", "a"}));
        QCOMPARE(readFile(path(QStringLiteral("instances/c/game/saves/World/level.dat"))), QByteArray("world"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("recovery/") + key)));
        QVERIFY(!run.mc(QStringLiteral("recovery_restore"), receipt).error.isEmpty());

        // An instance of the same id made meanwhile is not overwritten: the
        // deleted one comes back beside it, under an id of its own.
        const QJsonObject again = QJsonObject::fromVariantMap(
            run.mc(QStringLiteral("delete_with_undo"), {{QStringLiteral("id"), QStringLiteral("c")}}).value.toMap());
        writeFile(path(QStringLiteral("instances/c/instance.json")), R"({"name": "New c"})");
        const BridgeRecorder::Reply beside = run.mc(QStringLiteral("recovery_restore"), again);
        QVERIFY2(beside.error.isEmpty(), qPrintable(beside.error));
        const QString id = beside.value.toMap().value(QStringLiteral("id")).toString();
        QVERIFY(!id.isEmpty() && id != QLatin1String("c"));
        QCOMPARE(record(QStringLiteral("c")).value(QLatin1String("name")).toString(), QStringLiteral("New c"));
        QCOMPARE(readFile(path(QStringLiteral("instances/%1/game/saves/World/level.dat").arg(id))), QByteArray("world"));
    }

    void groupUndoAfterTheGroupChanged()
    {
        writeFile(path(QStringLiteral("instances/a/instance.json")), R"({"name": "A", "group": "Mods"})");
        Run run = start();
        const QJsonObject undo{{QStringLiteral("kind"), QStringLiteral("group")},
                               {QStringLiteral("id"), QStringLiteral("a")},
                               {QStringLiteral("name"), QStringLiteral("A")},
                               {QStringLiteral("group"), QStringLiteral("")},
                               {QStringLiteral("expected"), QStringLiteral("Tools")}};
        QVERIFY(!run.mc(QStringLiteral("recovery_group"), undo).error.isEmpty());
        QCOMPARE(record(QStringLiteral("a")).value(QLatin1String("group")).toString(), QStringLiteral("Mods"));

        QJsonObject matching = undo;
        matching.insert(QStringLiteral("expected"), QStringLiteral("Mods"));
        const BridgeRecorder::Reply done = run.mc(QStringLiteral("recovery_group"), matching);
        QVERIFY2(done.error.isEmpty(), qPrintable(done.error));
        QCOMPARE(done.value.toMap().value(QStringLiteral("id")).toString(), QStringLiteral("a"));
        QVERIFY(!record(QStringLiteral("a")).contains(QLatin1String("group")));
    }

    // A copy has its own id and folder, the name with " 2", a fresh creation
    // time, and comes last although no order was saved before.
    void duplicateCopiesTheFolder()
    {
        writeFile(path(QStringLiteral("instances/b/game/mods/fast.jar")), "jar");
        writeFile(path(QStringLiteral("instances/b/instance.json")),
                  R"({"name": "Beta", "createdAt": 11, "lastPlayed": 500, "loader": "fabric"})");
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("library-order.json"))));
        Run run = start();
        const BridgeRecorder::Reply copied = run.mc(QStringLiteral("duplicate"), {{QStringLiteral("id"), QStringLiteral("b")}});
        QVERIFY2(copied.error.isEmpty(), qPrintable(copied.error));
        const QVariantMap row = copied.value.toMap();
        const QString id = row.value(QStringLiteral("id")).toString();
        QVERIFY(!id.isEmpty());
        QVERIFY(id != QLatin1String("b"));
        QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("Beta 2"));
        QCOMPARE(row.value(QStringLiteral("loader")).toString(), QStringLiteral("fabric"));
        QVERIFY(row.value(QStringLiteral("createdAt")).toLongLong() > 1000000000);
        QCOMPARE(readFile(path(QStringLiteral("instances/%1/game/mods/fast.jar").arg(id))), QByteArray("jar"));
        QCOMPARE(record(QStringLiteral("b")).value(QLatin1String("name")).toString(), QStringLiteral("Beta"));
        const QStringList expected{"a", "b", "c", "d", "e", id};
        QCOMPARE(QJsonDocument::fromJson(readFile(path(QStringLiteral("library-order.json")))).array().toVariantList(),
                 QJsonArray::fromStringList(expected).toVariantList());
        QCOMPARE(run.ids(), expected);
        QVERIFY(QDir(path(QStringLiteral("staging"))).isEmpty());
    }

    // Unknown or outside ids: an error, and nothing is copied, opened or written.
    void duplicateAndFolderRefusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonValue>("id");
        for (const char *action : {"duplicate", "folder"}) {
            QTest::addRow("%s unknown", action) << QString::fromLatin1(action) << QJsonValue(QStringLiteral("zz"));
            QTest::addRow("%s outside", action) << QString::fromLatin1(action) << QJsonValue(QStringLiteral("../outside"));
            QTest::addRow("%s dots", action) << QString::fromLatin1(action) << QJsonValue(QStringLiteral(".."));
            QTest::addRow("%s missing", action) << QString::fromLatin1(action) << QJsonValue();
        }
    }

    void duplicateAndFolderRefusals()
    {
        QFETCH(QString, action);
        QFETCH(QJsonValue, id);
        writeFile(path(QStringLiteral("outside/instance.json")), R"({"name": "Outside"})");
        qputenv("VYN_LAUNCHER_TEST", "1");
        Run run = start();
        qunsetenv("VYN_LAUNCHER_TEST");
        QJsonObject args;
        if (!id.isUndefined())
            args.insert(QStringLiteral("id"), id);
        QVERIFY(!run.mc(action, args).error.isEmpty());
        QCOMPARE(run.ids(), (QStringList{"a", "b", "c", "d", "e"}));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("library-order.json"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("staging"))) || QDir(path(QStringLiteral("staging"))).isEmpty());
        // A known instance's folder is only checked in test runs.
        const BridgeRecorder::Reply opened = run.mc(QStringLiteral("folder"), {{QStringLiteral("id"), QStringLiteral("a")}});
        QVERIFY2(opened.error.isEmpty(), qPrintable(opened.error));
        QVERIFY(opened.value.isNull() || !opened.value.isValid());
    }

    void traversalRefused()
    {
        writeFile(path(QStringLiteral("outside/instance.json")), R"({"name": "Outside"})");
        writeFile(path(QStringLiteral("recovery/x/recovery.json")), R"({"id": "../outside", "kind": "deleted"})");
        QDir().mkpath(path(QStringLiteral("recovery/x/instance")));
        Run run = start();
        const QString up = QStringLiteral("../outside");
        QVERIFY(!run.mc(QStringLiteral("delete_with_undo"), {{QStringLiteral("id"), up}}).error.isEmpty());
        QVERIFY(!run.mc(QStringLiteral("delete_with_undo"), {{QStringLiteral("id"), QStringLiteral("..")}}).error.isEmpty());
        for (const QString &key : {QStringLiteral("../instances/a"), QStringLiteral(".."), QStringLiteral("x")}) {
            QVERIFY(!run.mc(QStringLiteral("recovery_restore"),
                            {{QStringLiteral("kind"), QStringLiteral("deleted")}, {QStringLiteral("key"), key}})
                         .error.isEmpty());
        }
        QVERIFY(!run.mc(QStringLiteral("recovery_group"),
                        {{QStringLiteral("kind"), QStringLiteral("group")},
                         {QStringLiteral("id"), up},
                         {QStringLiteral("group"), QStringLiteral("G")}})
                     .error.isEmpty());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("outside/instance.json"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("recovery/x/instance"))));
        QCOMPARE(run.ids(), (QStringList{"a", "b", "c", "d", "e"}));
    }
};

QTEST_GUILESS_MAIN(LibraryTest)
#include "tst_library.moc"
