#include "corerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

using namespace Qt::StringLiterals;

// An instance's content files: the rows with what installs recorded, and the
// switch and trash actions, through the real bridge.
using Run = CoreRuns::CoreRun;

class CoreFilesTest : public QObject
{
    Q_OBJECT

private:
    Run start() { return CoreRuns::startCore(m_home->path()); }

    QString game(const QString &relative = {}) const { return m_home->filePath(u"instances/one/game/"_s + relative); }

    static void write(const QString &path, const QByteArray &bytes) { CoreRuns::writeFile(path, bytes); }

    // Everything under the instance folder with its size: what must stay put on a refusal.
    QStringList disk() const
    {
        QStringList lines;
        const QDir root(m_home->filePath(u"instances/one"_s));
        QStringList stack{root.path()};
        while (!stack.isEmpty()) {
            const QDir dir(stack.takeLast());
            for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (entry.isDir())
                    stack.append(entry.filePath());
                else
                    lines << root.relativeFilePath(entry.filePath()) + u' ' + QString::number(entry.size());
            }
        }
        lines.sort();
        return lines;
    }

    static QHash<QString, QJsonObject> byKey(const QVariant &rows)
    {
        QHash<QString, QJsonObject> all;
        for (const QVariant &row : rows.toList()) {
            const QJsonObject object = QJsonObject::fromVariantMap(row.toMap());
            all.insert(object.value("kind"_L1).toString() + u'/' + object.value("world"_L1).toString() + u'/'
                           + object.value("filename"_L1).toString(),
                       object);
        }
        return all;
    }

    QJsonObject action(const QString &kind, const QString &world, const QString &filename, const QString &operation,
                       const QString &id = u"one"_s) const
    {
        return {{u"id"_s, id}, {u"kind"_s, kind}, {u"world"_s, world}, {u"filename"_s, filename}, {u"operation"_s, operation}};
    }

    std::unique_ptr<QTemporaryDir> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        write(m_home->filePath(u"instances/one/instance.json"_s), R"({"name": "One"})");
        write(game(u"mods/sodium.jar"_s), "12345");
        write(game(u"mods/old.jar.disabled"_s), "1");
        write(game(u"mods/clash.jar"_s), "12");
        write(game(u"mods/clash.jar.disabled"_s), "123");
        write(game(u"shaderpacks/glow.zip"_s), "1234");
        write(game(u"saves/Alpha/datapacks/trees.zip"_s), "123");
        write(game(u"saves/Beta/datapacks/trees.zip"_s), "12");
        const QJsonObject records{
            {u"mod//sodium.jar"_s,
             QJsonObject{{u"title"_s, u"Sodium"_s},
                         {u"description"_s, u"Faster frames"_s},
                         {u"version"_s, u"0.6"_s},
                         {u"projectId"_s, u"mr1"_s},
                         {u"versionId"_s, u"v6"_s},
                         {u"source"_s, u"modrinth"_s},
                         {u"iconUrl"_s, u"https://example.org/s.png"_s},
                         {u"authors"_s, QJsonArray{u"Ann"_s}}}},
            {u"datapack/Beta/trees.zip"_s, QJsonObject{{u"title"_s, u"Beta trees"_s}}},
            {u"mod//../escape.jar"_s, QJsonObject{{u"title"_s, u"nothing"_s}}},
        };
        write(m_home->filePath(u"instances/one/content.json"_s), QJsonDocument(records).toJson());
    }

    void rowsCarryRecordsWorldsAndSizes()
    {
        Run run = start();
        const BridgeRecorder::Reply reply = run.mc(u"files"_s, {{u"id"_s, u"one"_s}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const auto rows = byKey(reply.value);
        QCOMPARE(rows.keys().size(), 7);
        const QJsonObject sodium = rows.value(u"mod//sodium.jar"_s);
        QCOMPARE(sodium.value("title"_L1).toString(), u"Sodium"_s);
        QCOMPARE(sodium.value("description"_L1).toString(), u"Faster frames"_s);
        QCOMPARE(sodium.value("projectId"_L1).toString(), u"mr1"_s);
        QCOMPARE(sodium.value("versionId"_L1).toString(), u"v6"_s);
        QCOMPARE(sodium.value("authors"_L1).toArray(), QJsonArray{u"Ann"_s});
        QCOMPARE(sodium.value("size"_L1).toInt(), 5);
        QCOMPARE(rows.value(u"mod//old.jar.disabled"_s).value("enabled"_L1).toBool(), false);
        QCOMPARE(rows.value(u"mod//old.jar.disabled"_s).value("title"_L1).toString(), u"old"_s);
        QCOMPARE(rows.value(u"datapack/Alpha/trees.zip"_s).value("title"_L1).toString(), u"trees"_s);
        QCOMPARE(rows.value(u"datapack/Beta/trees.zip"_s).value("title"_L1).toString(), u"Beta trees"_s);
        QCOMPARE(rows.value(u"datapack/Beta/trees.zip"_s).value("size"_L1).toInt(), 2);

        // A changed record file is read again.
        const QJsonObject changed{{u"shader//glow.zip"_s, QJsonObject{{u"title"_s, u"Glow shaders"_s}}}};
        write(m_home->filePath(u"instances/one/content.json"_s), QJsonDocument(changed).toJson());
        const auto again = byKey(run.mc(u"files"_s, {{u"id"_s, u"one"_s}}).value);
        QCOMPARE(again.value(u"shader//glow.zip"_s).value("title"_L1).toString(), u"Glow shaders"_s);
        QCOMPARE(again.value(u"mod//sodium.jar"_s).value("title"_L1).toString(), u"sodium"_s);
    }

    void toggleBothWaysAndDeleteIntoTrash()
    {
        Run run = start();
        BridgeRecorder::Reply off = run.mc(u"file_action"_s, action(u"mod"_s, {}, u"sodium.jar"_s, u"toggle"_s));
        QVERIFY2(off.error.isEmpty(), qPrintable(off.error));
        QVERIFY(QFileInfo(game(u"mods/sodium.jar.disabled"_s)).isFile());
        QVERIFY(!QFileInfo::exists(game(u"mods/sodium.jar"_s)));
        // The answer is the new rows; the record moved along with the name.
        const QJsonObject disabled = byKey(off.value).value(u"mod//sodium.jar.disabled"_s);
        QCOMPARE(disabled.value("enabled"_L1).toBool(), false);
        QCOMPARE(disabled.value("title"_L1).toString(), u"Sodium"_s);

        BridgeRecorder::Reply on = run.mc(u"file_action"_s, action(u"mod"_s, {}, u"sodium.jar.disabled"_s, u"toggle"_s));
        QVERIFY2(on.error.isEmpty(), qPrintable(on.error));
        QCOMPARE(byKey(on.value).value(u"mod//sodium.jar"_s).value("projectId"_L1).toString(), u"mr1"_s);

        // One world's data pack only.
        BridgeRecorder::Reply gone = run.mc(u"file_action"_s, action(u"datapack"_s, u"Beta"_s, u"trees.zip"_s, u"delete"_s));
        QVERIFY2(gone.error.isEmpty(), qPrintable(gone.error));
        QVERIFY(!QFileInfo::exists(game(u"saves/Beta/datapacks/trees.zip"_s)));
        QVERIFY(QFileInfo(game(u"saves/Alpha/datapacks/trees.zip"_s)).isFile());
        const QStringList trash = QDir(m_home->filePath(u"instances/one/.trash"_s)).entryList(QDir::Files);
        QCOMPARE(trash.size(), 1);
        QVERIFY2(trash.first().endsWith(u"Z-trees.zip"_s), qPrintable(trash.first()));
        QCOMPARE(QFileInfo(m_home->filePath(u"instances/one/.trash/"_s + trash.first())).size(), 2);
        const auto rows = byKey(gone.value);
        QVERIFY(!rows.contains(u"datapack/Beta/trees.zip"_s));
        QVERIFY(rows.contains(u"datapack/Alpha/trees.zip"_s));
    }

    void refusalsLeaveTheDiskAlone_data()
    {
        QTest::addColumn<QJsonObject>("args");
        const auto a = [this](const char *kind, const char *world, const char *filename, const char *operation,
                              const char *id = "one") {
            return action(QString::fromUtf8(kind), QString::fromUtf8(world), QString::fromUtf8(filename),
                          QString::fromUtf8(operation), QString::fromUtf8(id));
        };
        QTest::newRow("parent") << a("mod", "", "../instance.json", "delete");
        QTest::newRow("dots") << a("mod", "", "..", "delete");
        QTest::newRow("separator") << a("mod", "", "sub/sodium.jar", "toggle");
        QTest::newRow("backslash") << a("mod", "", "..\\sodium.jar", "toggle");
        QTest::newRow("wrong suffix") << a("mod", "", "glow.zip", "toggle");
        QTest::newRow("suffix only") << a("mod", "", ".jar", "toggle");
        QTest::newRow("world escape") << a("datapack", "../../..", "trees.zip", "delete");
        QTest::newRow("no such world") << a("datapack", "Gamma", "trees.zip", "delete");
        QTest::newRow("world for a mod") << a("mod", "Alpha", "sodium.jar", "delete");
        QTest::newRow("unknown kind") << a("plugin", "", "sodium.jar", "delete");
        QTest::newRow("unknown operation") << a("mod", "", "sodium.jar", "rename");
        QTest::newRow("missing file") << a("mod", "", "absent.jar", "delete");
        QTest::newRow("name clash on") << a("mod", "", "clash.jar.disabled", "toggle");
        QTest::newRow("name clash off") << a("mod", "", "clash.jar", "toggle");
        QTest::newRow("bad id") << a("mod", "", "sodium.jar", "delete", "../one");
        QTest::newRow("unknown id") << a("mod", "", "sodium.jar", "delete", "two");
        QJsonObject nul = a("mod", "", "sodium.jar", "delete");
        nul.insert(u"filename"_s, u"sodium.jar"_s + QChar(0) + u".jar"_s);
        QTest::newRow("nul") << nul;
        QJsonObject numberWorld = a("datapack", "", "trees.zip", "delete");
        numberWorld.insert(u"world"_s, 3);
        QTest::newRow("world not a text") << numberWorld;
    }

    void refusalsLeaveTheDiskAlone()
    {
        QFETCH(QJsonObject, args);
        const QStringList before = disk();
        Run run = start();
        QVERIFY(!run.mc(u"file_action"_s, args).error.isEmpty());
        QCOMPARE(disk(), before);
    }
    // While the instance's game runs its files stay as they are; afterwards they change again.
    void aRunningInstanceRefusesChanges()
    {
        write(m_home->filePath(u"import/extra.jar"_s), "x");
        Run run = start();
        const BridgeRecorder::Reply launched = run.mc(u"launch"_s, {{u"id"_s, u"one"_s}});
        QVERIFY2(launched.error.isEmpty(), qPrintable(launched.error));
        const QJsonArray clients =
            QJsonObject::fromVariantMap(run.recorder->call(u"context"_s).value.toMap()).value("clients"_L1).toArray();
        QCOMPARE(clients.size(), 1);
        const QStringList before = disk().filter(u"game/"_s);

        QVERIFY(run.mc(u"file_action"_s, action(u"mod"_s, {}, u"sodium.jar"_s, u"toggle"_s)).error.contains(u"running"_s));
        QVERIFY(run.mc(u"file_action"_s, action(u"mod"_s, {}, u"sodium.jar"_s, u"delete"_s)).error.contains(u"running"_s));
        const QJsonObject import{
            {u"id"_s, u"one"_s}, {u"kind"_s, u"mod"_s}, {u"paths"_s, QJsonArray{m_home->filePath(u"import/extra.jar"_s)}}};
        QVERIFY(run.mc(u"import_files"_s, import).error.contains(u"running"_s));
        QCOMPARE(disk().filter(u"game/"_s), before);

        ::kill(pid_t(clients.at(0).toObject().value("pid"_L1).toInteger()), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(u"game"_s, 2));
        QVERIFY(run.mc(u"file_action"_s, action(u"mod"_s, {}, u"sodium.jar"_s, u"toggle"_s)).error.isEmpty());
        QVERIFY(QFileInfo::exists(game(u"mods/sodium.jar.disabled"_s)));
    }
};

QTEST_MAIN(CoreFilesTest)
#include "tst_corefiles.moc"
