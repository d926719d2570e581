#include "corerun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace CoreRuns;

// The index of instance records the core keeps beside its other files: the
// listing it gives always matches the records on disk, whatever happened to
// them or to the index while no core (or another program) looked.
class LibraryIndexTest : public QObject
{
    Q_OBJECT

private:
    static constexpr int Count = 60;

    QString path(const QString &relative) const { return m_home.filePath(relative); }
    QString indexPath() const { return path(QStringLiteral("core/library-index.bin")); }
    static QString idAt(int i) { return QStringLiteral("inst-%1").arg(i, 3, 10, QLatin1Char('0')); }
    QString recordPath(const QString &id) const { return path(QStringLiteral("instances/%1/instance.json").arg(id)); }

    void writeRecord(const QString &id, const QString &name, int createdAt)
    {
        writeFile(recordPath(id), QJsonObject{{"name", name}, {"createdAt", createdAt}, {"gameVersion", "1.21.1"}});
    }

    // The listing as "id=name/group" in library order.
    static QStringList listing(CoreRun &run)
    {
        const BridgeRecorder::Reply reply = run.mc(QStringLiteral("list"));
        if (!reply.error.isEmpty())
            qWarning("%s", qPrintable(reply.error));
        QStringList rows;
        for (const QVariant &row : reply.value.toList()) {
            const QVariantMap map = row.toMap();
            rows << map.value("id").toString() + u'=' + map.value("name").toString() + u'/' + map.value("group").toString();
        }
        return rows;
    }

    // What the records on disk say the listing is: every readable record,
    // those of the saved order first, then oldest first (no pins here).
    QStringList expected() const
    {
        QMap<QString, std::pair<qint64, QString>> found;
        const QDir instances(path(QStringLiteral("instances")));
        for (const QString &id : instances.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QJsonDocument document = QJsonDocument::fromJson(readFile(recordPath(id)));
            if (!document.isObject())
                continue;
            const QJsonObject record = document.object();
            const QString name = record.value("name").toString();
            found.insert(id,
                         {record.value("createdAt").toInteger(),
                          id + u'=' + (name.isEmpty() ? id : name) + u'/' + record.value("group").toString()});
        }
        QStringList rows;
        for (const QJsonValue &id : QJsonDocument::fromJson(readFile(path(QStringLiteral("library-order.json")))).array()) {
            if (found.contains(id.toString()))
                rows << found.take(id.toString()).second;
        }
        QList<std::pair<qint64, QString>> rest = found.values();
        std::sort(rest.begin(), rest.end());
        for (const auto &row : rest)
            rows << row.second;
        return rows;
    }

    // The count of entries the index file gives, after its 8-byte mark and checksum.
    int indexedCount() const
    {
        const QByteArray bytes = readFile(indexPath());
        if (bytes.size() < 16)
            return -1;
        return int(qFromBigEndian<quint32>(bytes.constData() + 12));
    }

    // A core whose index holds every instance: it lists until the records
    // have settled and the index with all of them is written.
    void indexEverything()
    {
        CoreRun run = startCore(m_home.path());
        const int wanted = int(expected().size());
        QVERIFY(QTest::qWaitFor(
            [&] {
                listing(run);
                return indexedCount() == wanted;
            },
            30000));
    }

    // The number of read calls the core made so far (its process is the test's child).
    static qint64 readCalls()
    {
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
            const qsizetype close = stat.lastIndexOf(')');
            if (close < 0 || !stat.contains("(vyn-launcher-co"))
                continue;
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            if (fields.size() < 2 || fields.at(1).toLongLong() != QCoreApplication::applicationPid())
                continue;
            for (const QByteArray &line : readFile(QStringLiteral("/proc/%1/io").arg(pid)).split('\n')) {
                if (line.startsWith("syscr:"))
                    return line.mid(6).trimmed().toLongLong();
            }
        }
        return -1;
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        for (int i = 0; i < Count; ++i)
            writeRecord(idAt(i), QStringLiteral("Pack %1").arg(i), 1000 + i);
    }

    // A start with the index in place answers the first listing without
    // opening every record, and the index is the player's own (0600).
    void warmStartReadsTheIndexNotTheRecords()
    {
        indexEverything();
        struct stat index{};
        QCOMPARE(::stat(QFile::encodeName(indexPath()).constData(), &index), 0);
        QCOMPARE(index.st_mode & 0777, 0600u);
        CoreRun run = startCore(m_home.path());
        const qint64 before = readCalls();
        QVERIFY(before >= 0);
        QCOMPARE(listing(run), expected());
        QVERIFY2(readCalls() - before < Count / 2, qPrintable(QString::number(readCalls() - before)));
    }

    // Changes made while no core ran, and indexes that are damaged or stale:
    // the next listing is what the records say.
    void changesWhileStopped_data()
    {
        QTest::addColumn<std::function<void(LibraryIndexTest *)>>("change");
        using Change = std::function<void(LibraryIndexTest *)>;
        // Same size and modification time: only the inode or change time tells.
        QTest::newRow("hand edit keeping size and time") << Change([](LibraryIndexTest *t) {
            const QString file = t->recordPath(idAt(3));
            struct stat before{};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
            QByteArray bytes = readFile(file);
            bytes.replace("Pack 3", "Edit 3");
            QFile out(file);
            QVERIFY(out.open(QIODevice::ReadWrite));
            out.write(bytes);
            out.close();
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        });
        QTest::newRow("folder deleted") << Change(
            [](LibraryIndexTest *t) { QVERIFY(QDir(t->path(QStringLiteral("instances/") + idAt(5))).removeRecursively()); });
        QTest::newRow("folder copied in") << Change([](LibraryIndexTest *t) {
            QVERIFY(copyTree(t->path(QStringLiteral("instances/") + idAt(7)), t->path(QStringLiteral("instances/copied"))));
        });
        QTest::newRow("folder renamed") << Change([](LibraryIndexTest *t) {
            QVERIFY(QDir().rename(t->path(QStringLiteral("instances/") + idAt(8)), t->path(QStringLiteral("instances/moved"))));
        });
        // Deleted, and another folder put in its place under the same name.
        QTest::newRow("folder replaced") << Change([](LibraryIndexTest *t) {
            const QString folder = t->path(QStringLiteral("instances/") + idAt(9));
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(copyTree(t->path(QStringLiteral("instances/") + idAt(10)), folder));
        });
        QTest::newRow("record damaged") << Change([](LibraryIndexTest *t) { writeFile(t->recordPath(idAt(11)), "{\"name\": "); });
        QTest::newRow("index garbage") << Change([](LibraryIndexTest *t) { writeFile(t->indexPath(), "\x01\x02 not an index"); });
        QTest::newRow("index cut short") << Change([](LibraryIndexTest *t) {
            const QByteArray bytes = readFile(t->indexPath());
            writeFile(t->indexPath(), bytes.left(bytes.size() / 2));
        });
        QTest::newRow("index byte flipped") << Change([](LibraryIndexTest *t) {
            QByteArray bytes = readFile(t->indexPath());
            const qsizetype at = bytes.indexOf("Pack 4");
            QVERIFY(at > 0);
            bytes[at] = 'Q';
            writeFile(t->indexPath(), bytes);
        });
        QTest::newRow("index removed") << Change([](LibraryIndexTest *t) { QVERIFY(QFile::remove(t->indexPath())); });
        // An index of an earlier state: a record edited since, another one
        // gone, then the old index put back.
        QTest::newRow("index stale") << Change([](LibraryIndexTest *t) {
            const QByteArray old = readFile(t->indexPath());
            t->writeRecord(idAt(12), QStringLiteral("Later 12"), 1012);
            QVERIFY(QDir(t->path(QStringLiteral("instances/") + idAt(13))).removeRecursively());
            writeFile(t->indexPath(), old);
        });
    }

    void changesWhileStopped()
    {
        QFETCH(std::function<void(LibraryIndexTest *)>, change);
        indexEverything();
        change(this);
        if (QTest::currentTestFailed())
            return;
        CoreRun run = startCore(m_home.path());
        QCOMPARE(listing(run), expected());
        // A listing answered from a damaged index would differ on the second call too.
        QCOMPARE(listing(run), expected());
    }

    // Records changed by another program while the core runs are seen at the next listing.
    void changesWhileRunning()
    {
        indexEverything();
        CoreRun run = startCore(m_home.path());
        QCOMPARE(listing(run), expected());
        writeRecord(idAt(2), QStringLiteral("Pack X"), 1002);
        QVERIFY(QDir(path(QStringLiteral("instances/") + idAt(4))).removeRecursively());
        QVERIFY(copyTree(path(QStringLiteral("instances/") + idAt(6)), path(QStringLiteral("instances/zz-copy"))));
        QCOMPARE(listing(run), expected());
    }

    // The core's own changes (an edit, a new instance, a group, a delete and
    // its undo) show in the listing at once and after a restart from the index.
    void commandsKeepTheListingTrue()
    {
        indexEverything();
        {
            CoreRun run = startCore(m_home.path());
            QJsonObject answer;
            const auto step = [&](const QString &action, const QJsonObject &args) {
                const BridgeRecorder::Reply reply = run.mc(action, args);
                answer = run.object(reply.value);
                QVERIFY2(reply.error.isEmpty(), qPrintable(action + u' ' + reply.error));
                QCOMPARE(listing(run), expected());
            };
            listing(run);
            step("save", {{"instance", QJsonObject{{"id", idAt(1)}, {"name", "Edited"}, {"gameVersion", "1.21.1"}}}});
            step("save", {{"instance", QJsonObject{{"name", "Brand new"}, {"gameVersion", "1.21.1"}}}});
            step("library_patch", {{"ids", QJsonArray{idAt(2), idAt(3)}}, {"field", "group"}, {"value", "Mods"}});
            step("delete_with_undo", {{"id", idAt(4)}});
            QVERIFY(!expected().join(u' ').contains(idAt(4)));
            step("recovery_restore", answer);
            QVERIFY(expected().contains(idAt(4) + QStringLiteral("=Pack 4/")));
            step("duplicate", {{"id", idAt(5)}});
        }
        CoreRun run = startCore(m_home.path());
        QCOMPARE(listing(run), expected());
        QVERIFY(expected().contains(idAt(1) + QStringLiteral("=Edited/")));
        QVERIFY(expected().contains(idAt(2) + QStringLiteral("=Pack 2/Mods")));
    }

    // A core killed while it writes the index leaves the earlier one whole
    // (or none): the next start lists what the records say and indexes anew.
    void killedWhileWritingTheIndex()
    {
        indexEverything();
        const QByteArray before = readFile(indexPath());
        writeRecord(idAt(1), QStringLiteral("Renamed"), 1001);
        {
            CoreRun run = startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_CORE_KILL_AT", "library-index-write"}});
            listing(run);
            QVERIFY(run.recorder->waitForEvent(QStringLiteral("core_error"), 1, 30000));
        }
        QCOMPARE(readFile(indexPath()), before);
        CoreRun run = startCore(m_home.path());
        QCOMPARE(listing(run), expected());
        QVERIFY(expected().contains(idAt(1) + QStringLiteral("=Renamed/")));
        // The temporary the killed write left is swept at start.
        QCOMPARE(QDir(path(QStringLiteral("core"))).entryList(QDir::Files | QDir::Hidden), QStringList{"library-index.bin"});
        QVERIFY(QTest::qWaitFor(
            [&] {
                listing(run);
                return readFile(indexPath()).contains("\"Renamed\"");
            },
            30000));
    }

    // Channels are found from their own folder; only those of instances count.
    void channelSummariesOfInstancesOnly()
    {
        writeFile(path(QStringLiteral("core/channels/%1.json").arg(idAt(2))),
                  QJsonObject{{"name", "Sky"}, {"revision", 2}, {"availableRevision", 3}});
        writeFile(path(QStringLiteral("core/channels/gone.json")), QJsonObject{{"name", "Old"}, {"revision", 1}});
        writeFile(path(QStringLiteral("core/channels/%1.json").arg(idAt(3))), "not json");
        CoreRun run = startCore(m_home.path());
        QCOMPARE(run.object(run.mc(QStringLiteral("pack_channel_summaries"))),
                 (QJsonObject{{idAt(2), QJsonObject{{"name", "Sky"}, {"revision", 2}, {"availableRevision", 3}}}}));
    }
};

QTEST_GUILESS_MAIN(LibraryIndexTest)
#include "tst_libraryindex.moc"
