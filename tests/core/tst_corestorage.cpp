#include "corerun.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

// Disk use by kind, clearing the download cache, the region and the presence
// status, through the real bridge.
using Run = CoreRuns::CoreRun;

class CoreStorageTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &relative) const { return m_home->filePath(relative); }
    void write(const QString &relative, qsizetype size) { CoreRuns::writeFile(path(relative), QByteArray(size, 'x')); }

    static QHash<QString, qint64> kinds(const QVariant &report)
    {
        QHash<QString, qint64> sizes;
        for (const QVariant &group : report.toMap().value(u"groups"_s).toList())
            sizes.insert(group.toMap().value(u"kind"_s).toString(), group.toMap().value(u"bytes"_s).toLongLong());
        return sizes;
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_outside;

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_outside = std::make_unique<QTemporaryDir>();
        write(u"instances/one/instance.json"_s, 10);
        write(u"instances/one/game/mods/a.jar"_s, 100);
        write(u"recovery/one/1.zip"_s, 20);
        write(u"pack-update-backups/one/b.zip"_s, 3);
        write(u"core/shared/libraries/l.jar"_s, 400);
        write(u"core/vyn/game.bin"_s, 5000);
        write(u"core/accounts.json"_s, 6);
        write(u"servers/lobby/server.jar"_s, 70);
        write(u"cache/core/downloads/d.part"_s, 800);
        write(u"cache/core/verified/deep/v.bin"_s, 90);
        write(u"cache/core/icons/i.png"_s, 9);
        write(u"cache/core/news/n.json"_s, 1);
        write(u"cache/core/news-images/p.png"_s, 2);
        write(u"cache/core/avatars/x.png"_s, 4);
        write(u"cache/core/keep/k.bin"_s, 30);
        write(u"cache/renderer-startup.json"_s, 7);
        write(u"pictures/shot.png"_s, 50);
        write(u"skins/s.png"_s, 60);
        // Readable, so the "context" sent during the walk sets nothing aside beside it.
        CoreRuns::writeFile(path(u"settings.json"_s), "{}");
        // A link out of the home: neither counted nor followed, removed as a link.
        CoreRuns::writeFile(m_outside->filePath(u"precious.bin"_s), QByteArray(1000, 'y'));
        QVERIFY(QFile::link(m_outside->path(), path(u"cache/core/icons/outside"_s)));
        QVERIFY(QFile::link(m_outside->path(), path(u"instances/elsewhere"_s)));
    }

    void measuresEachKindWithoutFollowingLinks()
    {
        Run run = CoreRuns::startCore(m_home->path());
        const BridgeRecorder::Reply reply = run.call(u"launcher_storage"_s);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QVariantMap report = reply.value.toMap();
        const QHash<QString, qint64> sizes = kinds(reply.value);
        QCOMPARE(sizes.value(u"instances"_s), 133);
        QCOMPARE(sizes.value(u"shared"_s), 400);
        QCOMPARE(sizes.value(u"vyn"_s), 5000);
        QCOMPARE(sizes.value(u"servers"_s), 70);
        QCOMPARE(sizes.value(u"cache"_s), 936);
        QCOMPARE(sizes.value(u"other"_s), 6 + 7 + 50 + 60 + 2);
        QCOMPARE(report.value(u"total"_s).toLongLong(), 133 + 400 + 5000 + 70 + 936 + 125);
        QCOMPARE(report.value(u"files"_s).toInt(), 19);
        QCOMPARE(report.value(u"clearable"_s).toLongLong(), 906);
        QCOMPARE(report.value(u"incomplete"_s).toBool(), false);
        QCOMPARE(report.value(u"home"_s).toString(), m_home->path());
    }

    void clearNeedsConfirmationAndEmptiesOnlyItsFolders()
    {
        Run run = CoreRuns::startCore(m_home->path());
        for (const QJsonObject &args : {QJsonObject{}, QJsonObject{{u"confirmed"_s, u"true"_s}}}) {
            QVERIFY(!run.call(u"launcher_storage_clear"_s, args).error.isEmpty());
            QVERIFY(QFileInfo::exists(path(u"cache/core/downloads/d.part"_s)));
        }

        const BridgeRecorder::Reply reply = run.call(u"launcher_storage_clear"_s, {{u"confirmed"_s, true}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(reply.value.toMap().value(u"removedBytes"_s).toLongLong(), 906);
        QCOMPARE(reply.value.toMap().value(u"skipped"_s).toBool(), false);
        for (const QString &folder : {u"downloads"_s, u"verified"_s, u"icons"_s, u"news"_s, u"news-images"_s, u"avatars"_s}) {
            const QDir dir(path(u"cache/core/"_s + folder));
            QVERIFY2(dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                     qPrintable(folder));
        }
        for (const QString &kept : {u"cache/core/keep/k.bin"_s, u"cache/renderer-startup.json"_s, u"pictures/shot.png"_s,
                                    u"skins/s.png"_s, u"instances/one/game/mods/a.jar"_s})
            QVERIFY2(QFileInfo::exists(path(kept)), qPrintable(kept));
        QCOMPARE(QFileInfo(m_outside->filePath(u"precious.bin"_s)).size(), 1000);

        // What is left to clear afterwards is nothing.
        QCOMPARE(run.call(u"launcher_storage"_s).value.toMap().value(u"clearable"_s).toLongLong(), 0);
    }

    void clearLeavesALinkedCacheFolderAlone()
    {
        QDir(path(u"cache/core"_s)).removeRecursively();
        CoreRuns::writeFile(m_outside->filePath(u"downloads/big.bin"_s), QByteArray(10, 'z'));
        QVERIFY(QFile::link(m_outside->path(), path(u"cache/core"_s)));
        Run run = CoreRuns::startCore(m_home->path());
        const BridgeRecorder::Reply reply = run.call(u"launcher_storage_clear"_s, {{u"confirmed"_s, true}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(reply.value.toMap().value(u"removedBytes"_s).toLongLong(), 0);
        QCOMPARE(reply.value.toMap().value(u"skipped"_s).toBool(), true);
        QVERIFY(QFileInfo::exists(m_outside->filePath(u"downloads/big.bin"_s)));
    }

    void otherCommandsAreAnsweredDuringAWalk()
    {
        // Enough entries that the walk takes longer than a round trip.
        const QByteArray root = QFile::encodeName(path(u"instances/many"_s));
        for (int folder = 0; folder < 400; ++folder) {
            const QByteArray dir = root + '/' + QByteArray::number(folder);
            QVERIFY(QDir().mkpath(QFile::decodeName(dir)));
            for (int file = 0; file < 100; ++file) {
                const int fd = ::open((dir + '/' + QByteArray::number(file)).constData(), O_CREAT | O_WRONLY, 0644);
                QVERIFY(fd >= 0);
                ::close(fd);
            }
        }
        Run run = CoreRuns::startCore(m_home->path());
        const int walk = run.bridge->invoke(u"launcher_storage"_s, {});
        const int context = run.bridge->invoke(u"context"_s, {});
        QVERIFY(run.recorder->waitForReply(context));
        QVERIFY(run.recorder->waitForReply(walk));
        const auto &replies = run.recorder->replies;
        QCOMPARE(replies.first().id, context);
        QCOMPARE(run.recorder->reply(walk).value.toMap().value(u"files"_s).toInt(), 19 + 40000);
    }

    void regionComesFromTheFileOrTheLocale_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("country");
        QTest::newRow("file") << QByteArray(R"({"country": "KZ"})") << QByteArray("de_DE.UTF-8") << u"KZ"_s;
        QTest::newRow("bad file code") << QByteArray(R"({"country": "kz"})") << QByteArray("de_DE.UTF-8") << QString();
        QTest::newRow("lang") << QByteArray() << QByteArray("uk_UA.UTF-8@euro") << u"UA"_s;
        QTest::newRow("bad lang") << QByteArray() << QByteArray("en_USA.UTF-8") << QString();
        QTest::newRow("no territory") << QByteArray() << QByteArray("C.UTF-8") << QString();
    }

    void regionComesFromTheFileOrTheLocale()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, lang);
        QFETCH(QString, country);
        if (!file.isEmpty())
            CoreRuns::writeFile(path(u"core/region.json"_s), file);
        Run run = CoreRuns::startCore(m_home->path(), {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", lang}});
        const BridgeRecorder::Reply reply = run.call(u"launcher_region"_s, {{u"refresh"_s, false}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(reply.value.toMap().value(u"country"_s).toString(), country);
    }

    void regionIsReadAgainOnRefresh()
    {
        CoreRuns::writeFile(path(u"core/region.json"_s), R"({"country": "PL"})");
        Run run = CoreRuns::startCore(m_home->path());
        QCOMPARE(run.call(u"launcher_region"_s).value.toMap().value(u"country"_s).toString(), u"PL"_s);
        CoreRuns::writeFile(path(u"core/region.json"_s), R"({"country": "GB"})");
        QCOMPARE(run.call(u"launcher_region"_s, {{u"refresh"_s, false}}).value.toMap().value(u"country"_s).toString(), u"PL"_s);
        QCOMPARE(run.call(u"launcher_region"_s, {{u"refresh"_s, true}}).value.toMap().value(u"country"_s).toString(), u"GB"_s);
    }

    void presenceStatus_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("state");
        QTest::newRow("no discord map") << QByteArray(R"({})") << u"presence.waiting"_s << u"In the launcher"_s << u"VynHub"_s;
        QTest::newRow("disabled") << QByteArray(R"({"discord": {"enabled": false}})") << u"presence.disabled"_s
                                  << u"In the launcher"_s << u"VynHub"_s;
        QTest::newRow("templates") << QByteArray(
            R"({"discord": {"enabled": true, "idleDetails": "Now: {activity}!", "idleState": "{mode} / {player}"}})")
                                   << u"presence.waiting"_s << u"Now: In the launcher!"_s << u"VynHub / "_s;
    }

    void presenceStatus()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, status);
        QFETCH(QString, details);
        QFETCH(QString, state);
        CoreRuns::writeFile(path(u"settings.json"_s), settings);
        Run run = CoreRuns::startCore(m_home->path());
        QVERIFY(run.call(u"presence_view"_s, {{u"mode"_s, u"vyn"_s}}).error.isEmpty());
        const BridgeRecorder::Reply reply = run.call(u"presence_status"_s);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QVariantMap answer = reply.value.toMap();
        QCOMPARE(answer.value(u"statusKey"_s).toString(), status);
        const QVariantMap activity = answer.value(u"activity"_s).toMap();
        QCOMPARE(activity.value(u"details"_s).toString(), details);
        QCOMPARE(activity.value(u"state"_s).toString(), state);
        const qint64 start = activity.value(u"timestamps"_s).toMap().value(u"start"_s).toLongLong();
        QVERIFY(start > 0 && start <= QDateTime::currentSecsSinceEpoch());
        QCOMPARE(answer.value(u"worldIcon"_s).toString(), QString());
        QCOMPARE(answer.value(u"minecraft"_s).toBool(), false);
    }
};

QTEST_MAIN(CoreStorageTest)
#include "tst_corestorage.moc"
