#include "corerun.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using namespace CoreRuns;

// Comparing two instances and the restore points of the library in the
// stand-in core, spoken to through the real bridge.
class RecoveryTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &relative) const { return m_home.filePath(relative); }

    void instance(const QString &id, const QJsonObject &record)
    {
        writeFile(path(QStringLiteral("instances/%1/instance.json").arg(id)), record);
    }

    static QVariantMap rowTitled(const QVariantList &rows, const QString &field, const QString &value)
    {
        for (const QVariant &row : rows) {
            if (row.toMap().value(field).toString() == value)
                return row.toMap();
        }
        return {};
    }

    // A core in test mode that kills itself, as kill -9 would, at the named
    // step of the request sent; back once it is gone.
    void killedAt(const QString &step, const QString &action, const QJsonObject &args)
    {
        CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_CORE_KILL_AT", step.toUtf8()}});
        const int id = run.sendMc(action, args);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("core_error")));
        QVERIFY(!run.recorder->hasReply(id) || !run.recorder->reply(id).error.isEmpty());
    }

    QStringList left(const QString &folder) const
    {
        return QDir(path(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void compareSettingsAndFiles()
    {
        instance(QStringLiteral("left"),
                 {{"name", "Left"},
                  {"gameVersion", "1.21.1"},
                  {"loader", "fabric"},
                  {"memory", 4},
                  {"javaPath", ""},
                  {"jvmArgs", QJsonArray{"-Xss2m"}},
                  {"width", 1280},
                  {"height", 720}});
        instance(QStringLiteral("right"),
                 {{"name", "Right"},
                  {"gameVersion", "1.21.1"},
                  {"loader", "fabric"},
                  {"memory", 8},
                  {"javaPath", ""},
                  {"jvmArgs", QJsonArray{"-Xss2m"}},
                  {"width", 1280},
                  {"height", 720}});
        writeFile(path(QStringLiteral("instances/left/game/mods/sodium-1.jar")), "a");
        writeFile(path(QStringLiteral("instances/right/game/mods/sodium-2.jar")), "b");
        writeFile(path(QStringLiteral("instances/left/game/mods/lithium.jar")), "c");
        writeFile(path(QStringLiteral("instances/right/game/mods/lithium.jar.disabled")), "c");
        writeFile(path(QStringLiteral("instances/right/game/mods/extra.jar")), "d");
        writeFile(path(QStringLiteral("instances/left/game/mods/same.jar")), "e");
        writeFile(path(QStringLiteral("instances/right/game/mods/same.jar")), "e");
        // The two sodium files are one project in two versions.
        writeFile(path(QStringLiteral("instances/left/content.json")),
                  QJsonObject{{"mod//sodium-1.jar", QJsonObject{{"projectId", "sod"}, {"versionId", "v1"}, {"title", "Sodium"}}}});
        writeFile(path(QStringLiteral("instances/right/content.json")),
                  QJsonObject{{"mod//sodium-2.jar", QJsonObject{{"projectId", "sod"}, {"versionId", "v2"}, {"title", "Sodium"}}}});

        CoreRun run = startCore(m_home.path());
        const BridgeRecorder::Reply reply = run.mc(QStringLiteral("library_compare"),
                                                   {{"left", "left"}, {"right", "right"}, {"token", "t-1"}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QVariantMap result = reply.value.toMap();

        const QVariantMap memory = rowTitled(result.value("settings").toList(), "label", "instances.memory");
        QCOMPARE(memory.value("left").toString(), QStringLiteral("4"));
        QCOMPARE(memory.value("right").toString(), QStringLiteral("8"));
        QCOMPARE(memory.value("same").toBool(), false);
        QVERIFY(rowTitled(result.value("settings").toList(), "label", "interface.minecraftVersion").value("same").toBool());

        const QVariantList files = result.value("files").toList();
        QCOMPARE(files.size(), 4);
        const QVariantMap sodium = rowTitled(files, "title", "Sodium");
        QCOMPARE(sodium.value("status").toString(), QStringLiteral("version"));
        const QVariantMap lithium = rowTitled(files, "title", "lithium");
        QCOMPARE(lithium.value("status").toString(), QStringLiteral("disabled"));
        QCOMPARE(lithium.value("right").toMap().value("enabled").toBool(), false);
        const QVariantMap extra = rowTitled(files, "title", "extra");
        QCOMPARE(extra.value("status").toString(), QStringLiteral("rightOnly"));
        QVERIFY(extra.value("left").isNull());
        QCOMPARE(rowTitled(files, "title", "same").value("status").toString(), QStringLiteral("same"));

        QVERIFY(!run.mc(QStringLiteral("library_compare"), {{"left", "left"}, {"right", "nothing"}}).error.isEmpty());
        QVERIFY(run.mc(QStringLiteral("library_compare_cancel"), {{"token", "t-1"}}).error.isEmpty());
    }

    // A checkpoint, a change of the world, a restore: the bytes come back and
    // the changed state is a restore point of its own.
    void checkpointAndRestore()
    {
        instance(QStringLiteral("sky"), {{"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        const QString level = path(QStringLiteral("instances/sky/game/saves/World/level.dat"));
        writeFile(level, "before");
        CoreRun run = startCore(m_home.path());

        const BridgeRecorder::Reply made = run.mc(QStringLiteral("recovery_checkpoint"), {{"id", "sky"}});
        QVERIFY2(made.error.isEmpty(), qPrintable(made.error));
        const QString key = made.value.toMap().value("key").toString();
        QVERIFY(QRegularExpression(QStringLiteral("^sky-\\d{8}T\\d{6}Z-[0-9a-f]{4}$")).match(key).hasMatch());
        const QJsonObject receipt = readObject(path(QStringLiteral("pack-update-backups/%1/checkpoint.json").arg(key)));
        QCOMPARE(receipt.value("kind").toString(), QStringLiteral("checkpoint"));
        QCOMPARE(receipt.value("instanceId").toString(), QStringLiteral("sky"));
        QCOMPARE(receipt.value("name").toString(), QStringLiteral("Sky"));

        writeFile(level, "after");
        const BridgeRecorder::Reply restored = run.mc(QStringLiteral("recovery_restore"), {{"kind", "checkpoint"}, {"key", key}});
        QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
        QCOMPARE(restored.value.toMap().value("id").toString(), QStringLiteral("sky"));
        QCOMPARE(readFile(level), QByteArray("before"));

        const QVariantMap listed = run.mc(QStringLiteral("recovery_list"), {{"id", "sky"}}).value.toMap();
        const QVariantList entries = listed.value("entries").toList();
        QCOMPARE(entries.size(), 2);
        QString displaced;
        for (const QVariant &entry : entries) {
            if (entry.toMap().value("key").toString() != key) {
                displaced = entry.toMap().value("key").toString();
                // Named after the instance it displaced, like any other point.
                QCOMPARE(entry.toMap().value("name").toString(), QStringLiteral("Sky"));
            }
        }
        // The displaced instance is the point's own files, beside its receipt.
        QCOMPARE(readFile(path(QStringLiteral("pack-update-backups/%1/game/saves/World/level.dat").arg(displaced))),
                 QByteArray("after"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("instances/sky/checkpoint.json"))));
        const QVariantList events = listed.value("events").toList();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.first().toMap().value("kind").toString(), QStringLiteral("restored"));
        QCOMPARE(listed.value("unreadable").toInt(), 0);
    }

    // Deleted instances are points too; unreadable receipts are counted and an
    // unreadable history is reported and never written over.
    void listingAndUnreadableFiles()
    {
        instance(QStringLiteral("a"), {{"name", "A"}, {"gameVersion", "1.21.1"}, {"loader", "vanilla"}});
        instance(QStringLiteral("b"), {{"name", "B"}, {"gameVersion", "1.20.1"}, {"loader", "forge"}});
        writeFile(path(QStringLiteral("pack-update-backups/broken/checkpoint.json")), "{ not json");
        const QByteArray history = "[unreadable history";
        writeFile(path(QStringLiteral("library-history.json")), history);
        CoreRun run = startCore(m_home.path());

        QVERIFY(run.mc(QStringLiteral("recovery_checkpoint"), {{"id", "a"}}).error.isEmpty());
        QVERIFY(run.mc(QStringLiteral("delete_with_undo"), {{"id", "b"}}).error.isEmpty());

        const QVariantMap all = run.mc(QStringLiteral("recovery_list"), {{"id", ""}}).value.toMap();
        QCOMPARE(all.value("entries").toList().size(), 2);
        QStringList kinds;
        for (const QVariant &entry : all.value("entries").toList())
            kinds << entry.toMap().value("kind").toString();
        kinds.sort();
        QCOMPARE(kinds, (QStringList{"checkpoint", "deleted"}));
        QCOMPARE(all.value("unreadable").toInt(), 1);
        QCOMPARE(all.value("historyError").toBool(), true);
        QCOMPARE(readFile(path(QStringLiteral("library-history.json"))), history);

        const QVariantMap ofA = run.mc(QStringLiteral("recovery_list"), {{"id", "a"}}).value.toMap();
        QCOMPARE(ofA.value("entries").toList().size(), 1);
    }

    // The history document the library keeps: its entries are the recent
    // events of their own instance, newest first, and a new event joins them.
    void historyEntries()
    {
        instance(QStringLiteral("a"), {{"name", "A"}, {"gameVersion", "1.21.1"}, {"loader", "vanilla"}});
        const QJsonObject addon{{"id", "e-1"},     {"instanceId", "a"}, {"name", "A"},
                                {"kind", "addon"}, {"title", "Sodium"}, {"savedAt", 1795147200}};
        const QJsonObject other{{"id", "e-2"}, {"instanceId", "b"}, {"kind", "addon"}, {"title", "Other"}};
        writeFile(path(QStringLiteral("library-history.json")), QJsonObject{{"version", 1}, {"entries", QJsonArray{addon, other}}});
        CoreRun run = startCore(m_home.path());

        const QVariantMap listed = run.mc(QStringLiteral("recovery_list"), {{"id", "a"}}).value.toMap();
        QCOMPARE(listed.value("historyError").toBool(), false);
        const QVariantList events = listed.value("events").toList();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().toMap().value("title").toString(), QStringLiteral("Sodium"));

        QVERIFY(run.mc(QStringLiteral("recovery_checkpoint"), {{"id", "a"}}).error.isEmpty());
        const QJsonObject history = readObject(path(QStringLiteral("library-history.json")));
        QCOMPARE(history.value("version").toInt(), 1);
        const QJsonArray entries = history.value("entries").toArray();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.first().toObject(), addon);
        QCOMPARE(entries.last().toObject().value("kind").toString(), QStringLiteral("checkpoint"));
    }

    // A delete killed at any step leaves the instance in the library or
    // restorable, never in between; so does what an older core, which moved
    // the folder before writing its receipt, left.
    void killedDelete_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("inLibrary");
        QTest::newRow("receipt written") << "delete-receipt" << true;
        QTest::newRow("folder moved") << "delete-moved" << false;
        QTest::newRow("moved without receipt") << "" << false;
    }

    void killedDelete()
    {
        QFETCH(QString, step);
        QFETCH(bool, inLibrary);
        instance(QStringLiteral("sky"), {{"id", "sky"}, {"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        const QString level = path(QStringLiteral("instances/sky/game/saves/World/level.dat"));
        writeFile(level, "mine");
        if (step.isEmpty()) {
            QVERIFY(QDir().mkpath(path(QStringLiteral("recovery/c0ffee"))));
            QVERIFY(QDir().rename(path(QStringLiteral("instances/sky")), path(QStringLiteral("recovery/c0ffee/instance"))));
        } else {
            killedAt(step, QStringLiteral("delete_with_undo"), {{"id", "sky"}});
        }

        CoreRun run = startCore(m_home.path());
        const QVariantMap listed = run.mc(QStringLiteral("recovery_list"), {{"id", ""}}).value.toMap();
        QCOMPARE(listed.value("unreadable").toInt(), 0);
        const QVariantList entries = listed.value("entries").toList();
        QCOMPARE(run.mc(QStringLiteral("list")).value.toList().size(), inLibrary ? 1 : 0);
        QCOMPARE(entries.size(), inLibrary ? 0 : 1);
        if (!inLibrary) {
            const QVariantMap point = entries.first().toMap();
            QCOMPARE(point.value("kind").toString(), QStringLiteral("deleted"));
            QCOMPARE(point.value("name").toString(), QStringLiteral("Sky"));
            const BridgeRecorder::Reply restored = run.mc(QStringLiteral("recovery_restore"),
                                                          {{"kind", "deleted"}, {"key", point.value("key").toString()}});
            QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
            QCOMPARE(restored.value.toMap().value("id").toString(), QStringLiteral("sky"));
        }
        QCOMPARE(readFile(level), QByteArray("mine"));
        QCOMPARE(left(QStringLiteral("recovery")), QStringList());
    }

    // A restore killed at any step leaves the instance in the library: as it
    // was before the restore, or, once the state it replaced is a point of its
    // own, restored by the next start. Nothing of the restore is left in
    // staging or inside the instance.
    void killedRestore_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("finished");
        QTest::newRow("point copied") << "restore-copied" << false;
        QTest::newRow("receipt written") << "restore-receipt" << false;
        QTest::newRow("state displaced") << "restore-displaced" << true;
    }

    void killedRestore()
    {
        QFETCH(QString, step);
        QFETCH(bool, finished);
        instance(QStringLiteral("sky"), {{"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        const QString level = path(QStringLiteral("instances/sky/game/saves/World/level.dat"));
        writeFile(level, "before");
        QString key;
        {
            CoreRun run = startCore(m_home.path());
            key = run.mc(QStringLiteral("recovery_checkpoint"), {{"id", "sky"}}).value.toMap().value("key").toString();
            QVERIFY(!key.isEmpty());
        }
        writeFile(level, "current");
        killedAt(step, QStringLiteral("recovery_restore"), {{"kind", "checkpoint"}, {"key", key}});

        CoreRun run = startCore(m_home.path());
        run.waitSwept();
        QCOMPARE(left(QStringLiteral("staging")), QStringList());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("instances/sky/checkpoint.json"))));
        QCOMPARE(run.mc(QStringLiteral("list")).value.toList().size(), 1);
        const QVariantMap listed = run.mc(QStringLiteral("recovery_list"), {{"id", "sky"}}).value.toMap();
        QCOMPARE(listed.value("unreadable").toInt(), 0);
        const QVariantList entries = listed.value("entries").toList();
        QCOMPARE(entries.size(), finished ? 2 : 1);
        QCOMPARE(readFile(level), finished ? QByteArray("before") : QByteArray("current"));
        if (!finished)
            return;
        // The state the restore replaced still comes back.
        QString displaced;
        for (const QVariant &entry : entries) {
            if (entry.toMap().value("key").toString() != key)
                displaced = entry.toMap().value("key").toString();
        }
        const BridgeRecorder::Reply back = run.mc(QStringLiteral("recovery_restore"), {{"kind", "checkpoint"}, {"key", displaced}});
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(readFile(level), QByteArray("current"));
    }

    // A copy of an instance takes its folders, regular files and the links
    // that stay inside it, each link by its own text; a fifo (which would
    // hold the copy up), and links that lead out of the instance, are left
    // out and named. Through the copy's link nothing of the original changes.
    void copiesTakeWhatLivesInside_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("duplicate") << "duplicate";
        QTest::newRow("restore point") << "recovery_checkpoint";
    }

    void copiesTakeWhatLivesInside()
    {
        QFETCH(QString, action);
        QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("secret.txt")), "outside");
        instance(QStringLiteral("sky"), {{"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        const QString game = path(QStringLiteral("instances/sky/game"));
        writeFile(game + QStringLiteral("/mine/data.txt"), "mine");
        QVERIFY(QDir().mkpath(game + QStringLiteral("/logs")));
        QVERIFY(::mkfifo(QFile::encodeName(game + QStringLiteral("/logs/pipe")).constData(), 0600) == 0);
        const QList<std::pair<QString, QByteArray>> links{
            {QStringLiteral("shared"), "mine"},
            {QStringLiteral("mods/up"), "../mine"},
            {QStringLiteral("out"), QFile::encodeName(outside.filePath(QStringLiteral("secret.txt")))},
            {QStringLiteral("climb"), "../../../elsewhere"},
            {QStringLiteral("roundabout"), "mine/../../.."},
        };
        QVERIFY(QDir().mkpath(game + QStringLiteral("/mods")));
        for (const auto &[name, text] : links)
            QVERIFY(::symlink(text.constData(), QFile::encodeName(game + u'/' + name).constData()) == 0);

        CoreRun run = startCore(m_home.path());
        const BridgeRecorder::Reply made = run.mc(action, {{"id", "sky"}});
        QVERIFY2(made.error.isEmpty(), qPrintable(made.error));
        QStringList leftOut = made.value.toMap().value("leftOut").toStringList();
        leftOut.sort();
        QCOMPARE(leftOut, (QStringList{"game/climb", "game/logs/pipe", "game/out", "game/roundabout"}));
        // The core answers on.
        QCOMPARE(run.mc(QStringLiteral("list")).error, QString());

        const QString copy = action == QLatin1String("duplicate")
            ? path(QStringLiteral("instances/") + made.value.toMap().value("id").toString())
            : path(QStringLiteral("pack-update-backups/") + made.value.toMap().value("key").toString());
        const auto linkText = [](const QString &file) {
            QByteArray text(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlink(QFile::encodeName(file).constData(), text.data(), size_t(text.size()));
            return length < 0 ? QByteArray() : text.left(length);
        };
        QCOMPARE(linkText(copy + QStringLiteral("/game/shared")), QByteArray("mine"));
        QCOMPARE(linkText(copy + QStringLiteral("/game/mods/up")), QByteArray("../mine"));
        for (const char *gone : {"game/out", "game/climb", "game/roundabout", "game/logs/pipe"})
            QVERIFY2(!QFileInfo(copy + u'/' + QLatin1String(gone)).isSymLink()
                         && !QFileInfo::exists(copy + u'/' + QLatin1String(gone)),
                     gone);
        QVERIFY(QFileInfo(copy + QStringLiteral("/game/logs")).isDir());
        QCOMPARE(readFile(copy + QStringLiteral("/game/shared/data.txt")), QByteArray("mine"));
        writeFile(copy + QStringLiteral("/game/shared/data.txt"), "changed in the copy");
        QCOMPARE(readFile(game + QStringLiteral("/mine/data.txt")), QByteArray("mine"));
        QCOMPARE(readFile(outside.filePath(QStringLiteral("secret.txt"))), QByteArray("outside"));
    }

    // A duplicate killed with its copy made leaves nothing once the core starts again.
    void killedDuplicate()
    {
        instance(QStringLiteral("sky"), {{"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        writeFile(path(QStringLiteral("instances/sky/game/saves/World/level.dat")), "mine");
        killedAt(QStringLiteral("duplicate-copied"), QStringLiteral("duplicate"), {{"id", "sky"}});
        QCOMPARE(left(QStringLiteral("staging")).size(), 1);

        CoreRun run = startCore(m_home.path());
        run.waitSwept();
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("staging"))));
        QCOMPARE(run.mc(QStringLiteral("list")).value.toList().size(), 1);
    }

    // Files where a deleted instance stood that are no instance (what a late
    // commit of an older core left) do not keep it away: it comes back, and
    // they wait in its trash. A real instance there keeps its place: the
    // deleted one comes back beside it.
    void restoreOverStrayFiles()
    {
        instance(QStringLiteral("sky"), {{"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        writeFile(path(QStringLiteral("instances/sky/game/saves/World/level.dat")), "mine");
        CoreRun run = startCore(m_home.path());
        const BridgeRecorder::Reply deleted = run.mc(QStringLiteral("delete_with_undo"), {{"id", "sky"}});
        QVERIFY2(deleted.error.isEmpty(), qPrintable(deleted.error));
        writeFile(path(QStringLiteral("instances/sky/content.json")), "{}");
        writeFile(path(QStringLiteral("instances/sky/game/mods/late.jar")), "late");

        const BridgeRecorder::Reply restored = run.mc(
            QStringLiteral("recovery_restore"), {{"kind", "deleted"}, {"key", deleted.value.toMap().value("key").toString()}});
        QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
        QCOMPARE(readFile(path(QStringLiteral("instances/sky/game/saves/World/level.dat"))), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("instances/sky/game/mods/late.jar"))));
        const QStringList trash = left(QStringLiteral("instances/sky/.trash"));
        QCOMPARE(trash.size(), 1);
        QCOMPARE(readFile(path(QStringLiteral("instances/sky/.trash/%1/game/mods/late.jar").arg(trash.first()))),
                 QByteArray("late"));
        QCOMPARE(left(QStringLiteral("recovery")), QStringList());
    }

    // A delete, then a restore of an older point of the same instance: the
    // delete can still be undone, beside the restored one under a new id.
    void undoDeleteAfterRestoringOlderPoint()
    {
        instance(QStringLiteral("sky"), {{"id", "sky"}, {"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
        const QString level = path(QStringLiteral("instances/sky/game/saves/World/level.dat"));
        writeFile(level, "older");
        CoreRun run = startCore(m_home.path());
        const QString point = run.mc(QStringLiteral("recovery_checkpoint"), {{"id", "sky"}}).value.toMap().value("key").toString();
        QVERIFY(!point.isEmpty());
        writeFile(level, "newer");
        const BridgeRecorder::Reply deleted = run.mc(QStringLiteral("delete_with_undo"), {{"id", "sky"}});
        QVERIFY2(deleted.error.isEmpty(), qPrintable(deleted.error));
        QVERIFY(run.mc(QStringLiteral("recovery_restore"), {{"kind", "checkpoint"}, {"key", point}}).error.isEmpty());
        QCOMPARE(readFile(level), QByteArray("older"));

        const BridgeRecorder::Reply undone = run.mc(QStringLiteral("recovery_restore"),
                                                    {{"kind", "deleted"}, {"key", deleted.value.toMap().value("key").toString()}});
        QVERIFY2(undone.error.isEmpty(), qPrintable(undone.error));
        const QString id = undone.value.toMap().value("id").toString();
        QVERIFY(!id.isEmpty() && id != QStringLiteral("sky"));
        QCOMPARE(undone.value.toMap().value("name").toString(), QStringLiteral("Sky"));
        QCOMPARE(readFile(path(QStringLiteral("instances/%1/game/saves/World/level.dat").arg(id))), QByteArray("newer"));
        QCOMPARE(readObject(path(QStringLiteral("instances/%1/instance.json").arg(id))).value("id").toString(), id);
        QCOMPARE(readFile(level), QByteArray("older"));
        QCOMPARE(run.mc(QStringLiteral("list")).value.toList().size(), 2);
        QCOMPARE(left(QStringLiteral("recovery")), QStringList());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("climbs out") << "checkpoint" << "../x";
        QTest::newRow("dots alone") << "checkpoint" << "..";
        QTest::newRow("separator") << "checkpoint" << "a/b";
        QTest::newRow("unknown point") << "checkpoint" << "missing";
        QTest::newRow("unknown kind") << "other" << "x";
        QTest::newRow("deleted climbs out") << "deleted" << "../pack-update-backups/x";
    }

    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        writeFile(path(QStringLiteral("x/checkpoint.json")), QJsonObject{{"kind", "checkpoint"}, {"instanceId", "x"}});
        writeFile(path(QStringLiteral("x/instance/instance.json")), QJsonObject{{"name", "Outside"}});
        CoreRun run = startCore(m_home.path());
        QVERIFY(!run.mc(QStringLiteral("recovery_restore"), {{"kind", kind}, {"key", key}}).error.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("instances/x"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("x/instance/instance.json"))));
        QVERIFY(!run.mc(QStringLiteral("recovery_checkpoint"), {{"id", "../x"}}).error.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("pack-update-backups"))));
    }
};

QTEST_GUILESS_MAIN(RecoveryTest)
#include "tst_corerecovery.moc"
