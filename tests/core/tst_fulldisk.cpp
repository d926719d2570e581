#include "corerun.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace CoreRuns;

// The core's records on a disk with little or no room left: a write that
// cannot finish fails with the free-space text and the earlier file stays
// whole. The home lies on a small tmpfs of this test's own mount namespace;
// where no namespace can be had, a file-size limit on the core stands in.
class FullDiskTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_base;
    QString m_home;
    bool m_tmpfs = false;
    // The bytes the core may still write; negative: no limit.
    qint64 m_free = -1;

    QString path(const QString &relative) const { return m_home + u'/' + relative; }

    // Fills the tmpfs up to the given number of free bytes, whole pages.
    void leaveFree(qint64 bytes)
    {
        m_free = bytes;
        if (!m_tmpfs)
            return;
        const QByteArray filler = QFile::encodeName(m_base.filePath(QStringLiteral("disk/filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray chunk(1 << 20, 'f');
        off_t size = 0;
        for (;;) {
            const ssize_t wrote = ::write(fd, chunk.constData(), size_t(chunk.size()));
            if (wrote <= 0)
                break;
            size += wrote;
        }
        QVERIFY(::ftruncate(fd, std::max<off_t>(0, size - off_t(bytes))) == 0);
        ::close(fd);
    }

    void makeRoom()
    {
        m_free = -1;
        QFile::remove(m_base.filePath(QStringLiteral("disk/filler")));
    }

    // A core that, without the tmpfs, may make no file larger than the free bytes.
    CoreRun start()
    {
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        if (!m_tmpfs && m_free >= 0) {
            rlimit tight = saved;
            tight.rlim_cur = rlim_t(m_free);
            ::setrlimit(RLIMIT_FSIZE, &tight);
        }
        CoreRun run = startCore(m_home, {{"VYN_LAUNCHER_TEST", "1"}});
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return run;
    }

    // A core on the nearly full disk: started first, so that what it writes
    // as it starts finds room, then the room taken.
    CoreRun startOnFullDisk(qint64 free)
    {
        if (m_tmpfs) {
            CoreRun run = start();
            leaveFree(free);
            return run;
        }
        m_free = free;
        return start();
    }

    static QString bigText(qsizetype bytes) { return QString(bytes, u'x'); }

    void chatFixture(int messages)
    {
        const QJsonArray people{
            QJsonObject{{"id", "p-ana"}, {"name", "Ana"}, {"devices", QJsonArray{QJsonObject{{"id", "d1"}, {"label", "Laptop"}}}}},
            QJsonObject{{"id", "me"}, {"name", "Me"}},
        };
        writeFile(path(QStringLiteral("core/social/directory.json")), QJsonObject{{"people", people}});
        writeFile(path(QStringLiteral("core/social/me.json")), QJsonObject{{"friends", QJsonArray{"p-ana"}}});
        writeFile(path(QStringLiteral("core/web-session.json")),
                  QJsonObject{{"account", QJsonObject{{"id", "me"}, {"name", "Me"}}}});
        QJsonArray list;
        for (int seq = 1; seq <= messages; ++seq)
            list.append(QJsonObject{{"id", QStringLiteral("m%1").arg(seq)},
                                    {"seq", seq},
                                    {"at", 1795147200 + seq},
                                    {"body", QStringLiteral("message %1 ").arg(seq) + bigText(80)},
                                    {"own", seq % 2 == 0},
                                    {"delivered", true},
                                    {"sealed", true}});
        writeFile(path(QStringLiteral("core/chat/me/p-ana.json")), QJsonObject{{"nextSeq", messages + 1}});
        writeFile(path(QStringLiteral("core/chat/me/p-ana.pages/0.json")), QJsonObject{{"messages", list}});
    }

    static BridgeRecorder::Reply chat(CoreRun &run, const QString &action, const QJsonObject &args = {})
    {
        QJsonObject all = args;
        all.insert(QStringLiteral("peer"), QStringLiteral("p-ana"));
        return run.call(QStringLiteral("chat"), {{"action", action}, {"args", all}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_base.isValid());
        // The core is stopped by no signal when it meets the size limit: its write fails.
        std::signal(SIGXFSZ, SIG_IGN);
        const QString disk = m_base.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        // The namespace is this thread's, and the core is started from it.
        // The mount holding the folder turns private first (the nearest
        // mount point above it: inside a chroot "/" is none), so the tmpfs
        // shows nowhere else.
        bool closed = false;
        if (::unshare(CLONE_NEWNS) == 0) {
            for (QString folder = disk; !closed; folder = QFileInfo(folder).path()) {
                closed = ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
                if (folder == QLatin1String("/"))
                    break;
            }
        }
        m_tmpfs = closed && ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=16m,mode=0700") == 0;
        if (!m_tmpfs)
            qInfo("no mount namespace here: a file-size limit stands in for the full disk");
        m_home = disk + QStringLiteral("/home");
    }

    void cleanupTestCase()
    {
        if (m_tmpfs)
            ::umount2(QFile::encodeName(m_base.filePath(QStringLiteral("disk"))).constData(), MNT_DETACH);
    }

    void init()
    {
        makeRoom();
        QDir(m_home).removeRecursively();
        QVERIFY(QDir().mkpath(m_home));
    }

    void cleanup() { makeRoom(); }

    // Each record the core keeps, rewritten larger than the room left: the
    // answer says why, the earlier file is there byte for byte, no temporary
    // is left beside it, and with room again the same change goes through.
    void recordsStayWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("free");
        for (const char *kind : {"settings", "instance", "order", "history", "chat", "plan"}) {
            for (const qint64 free : {qint64(0), qint64(4096), qint64(12288)})
                QTest::addRow("%s, %lld bytes free", kind, qlonglong(free)) << QString::fromLatin1(kind) << free;
        }
    }

    void recordsStayWhole()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, free);

        // What each kind keeps, what changes it, and how a later core reads it back.
        QString record;
        std::function<BridgeRecorder::Reply(CoreRun &)> change;
        std::function<void(CoreRun &, bool changed)> readBack;
        const QString big = bigText(40000);
        writeFile(path(QStringLiteral("instances/sky/instance.json")),
                  QJsonObject{{"name", "Sky"}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}, {"group", "old"}});
        if (kind == QLatin1String("settings")) {
            record = QStringLiteral("settings.json");
            writeFile(path(record), QJsonObject{{"theme", "dark"}});
            change = [big](CoreRun &run) {
                return run.call(QStringLiteral("save_settings"), {{"settings", QJsonObject{{"theme", "light"}, {"notes", big}}}});
            };
            readBack = [](CoreRun &run, bool changed) {
                const QJsonObject settings = run.object(run.call(QStringLiteral("context"))).value("settings").toObject();
                QCOMPARE(settings.value("theme").toString(), changed ? QStringLiteral("light") : QStringLiteral("dark"));
            };
        } else if (kind == QLatin1String("instance")) {
            record = QStringLiteral("instances/sky/instance.json");
            change = [big](CoreRun &run) {
                return run.mc(QStringLiteral("library_patch"), {{"ids", QJsonArray{"sky"}}, {"field", "group"}, {"value", big}});
            };
            readBack = [big](CoreRun &run, bool changed) {
                const QVariantMap row = run.mc(QStringLiteral("list")).value.toList().value(0).toMap();
                QCOMPARE(row.value("name").toString(), QStringLiteral("Sky"));
                QCOMPARE(row.value("group").toString(), changed ? big : QStringLiteral("old"));
            };
        } else if (kind == QLatin1String("order")) {
            // Long ids make a long order.
            record = QStringLiteral("library-order.json");
            QStringList ids;
            for (int i = 0; i < 120; ++i) {
                ids.append(QStringLiteral("%1-").arg(i, 3, 10, QChar(u'0')) + bigText(200));
                writeFile(path(QStringLiteral("instances/%1/instance.json").arg(ids.last())),
                          QJsonObject{{"name", QString::number(i)}, {"gameVersion", "1.21.1"}, {"loader", "fabric"}});
            }
            ids.append(QStringLiteral("sky"));
            writeFile(path(record), QJsonDocument(QJsonArray::fromStringList(ids)).toJson());
            change = [ids](CoreRun &run) {
                QStringList reversed(ids.crbegin(), ids.crend());
                return run.mc(QStringLiteral("reorder"), {{"ids", QJsonArray::fromStringList(reversed)}});
            };
            readBack = [](CoreRun &run, bool changed) {
                const QVariantList rows = run.mc(QStringLiteral("list")).value.toList();
                QCOMPARE(rows.size(), 121);
                QCOMPARE(rows.first().toMap().value("id").toString() == QLatin1String("sky"), changed);
            };
        } else if (kind == QLatin1String("history")) {
            record = QStringLiteral("library-history.json");
            QJsonArray entries;
            for (int i = 0; i < 300; ++i)
                entries.append(QJsonObject{{"kind", "checkpoint"}, {"instanceId", "sky"}, {"name", bigText(100)}, {"savedAt", i}});
            writeFile(path(record), QJsonObject{{"version", 1}, {"entries", entries}});
            // The delete itself needs little room; its history entry is what does not fit.
            change = [](CoreRun &run) { return run.mc(QStringLiteral("delete_with_undo"), {{"id", "sky"}}); };
            readBack = [](CoreRun &run, bool changed) {
                const QVariantMap listed = run.mc(QStringLiteral("recovery_list"), {{"id", ""}}).value.toMap();
                QCOMPARE(listed.value("historyError").toBool(), false);
                QCOMPARE(listed.value("events").toList().size(), changed ? 301 : 300);
            };
        } else if (kind == QLatin1String("plan")) {
            // A cached plan, which is not synced: long titles make a long one.
            record = QStringLiteral("core/pack-plans/sky.json");
            QJsonObject content;
            for (int i = 0; i < 60; ++i) {
                const QString file = QStringLiteral("m%1.jar").arg(i);
                writeFile(path(QStringLiteral("instances/sky/game/mods/") + file), QByteArray("PK"));
                content.insert(QStringLiteral("mod//") + file,
                               QJsonObject{{"projectId", QStringLiteral("p%1").arg(i)}, {"title", bigText(600)}});
            }
            writeFile(path(QStringLiteral("instances/sky/content.json")), content);
            writeFile(path(record), QJsonObject{{"id", "old"}, {"rows", QJsonArray()}, {"checkedAt", 1}});
            change = [](CoreRun &run) { return run.mc(QStringLiteral("pack_update_review"), {{"id", "sky"}}); };
            readBack = [](CoreRun &run, bool changed) {
                const QJsonObject plan = run.object(run.mc(QStringLiteral("pack_update_cached"), {{"id", "sky"}}));
                QCOMPARE(plan.value("rows").toArray().size(), changed ? 60 : 0);
            };
        } else {
            record = QStringLiteral("core/chat/me/p-ana.pages/0.json");
            chatFixture(499);
            change = [](CoreRun &run) { return chat(run, QStringLiteral("send"), {{"body", "one more"}}); };
            readBack = [](CoreRun &run, bool changed) {
                QJsonObject history = run.object(chat(run, QStringLiteral("history")));
                int count = 0;
                for (;;) {
                    const QJsonArray page = history.value("messages").toArray();
                    count += int(page.size());
                    if (!history.value("more").toBool() || page.isEmpty())
                        break;
                    history = run.object(chat(run, QStringLiteral("history"), {{"before", page.first().toObject().value("seq")}}));
                }
                QCOMPARE(count, changed ? 500 : 499);
            };
            // The keys are made while there is room.
            CoreRun first = start();
            QVERIFY(chat(first, QStringLiteral("history")).error.isEmpty());
        }
        const QByteArray before = readFile(path(record));
        QVERIFY(!before.isEmpty());

        {
            CoreRun run = startOnFullDisk(free);
            const BridgeRecorder::Reply answer = change(run);
            // A history entry is not worth failing the delete for; everything else says why.
            if (kind == QLatin1String("history"))
                QVERIFY2(answer.error.isEmpty() || answer.error.contains(QLatin1String("message.core.noFreeSpace")),
                         qPrintable(answer.error));
            else
                QVERIFY2(answer.error.contains(QLatin1String("message.core.noFreeSpace")), qPrintable(answer.error));
            QCOMPARE(readFile(path(record)), before);
        }
        const QFileInfo info(path(record));
        const QStringList beside = info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(beside, QStringList());

        makeRoom();
        {
            CoreRun run = start();
            readBack(run, false);
        }
        if (kind == QLatin1String("history"))
            return; // the instance may be gone already; its entry was never the point
        CoreRun run = start();
        const BridgeRecorder::Reply again = change(run);
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        readBack(run, true);
    }
};

QTEST_MAIN(FullDiskTest)
#include "tst_fulldisk.moc"
