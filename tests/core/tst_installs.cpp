#include "corerun.h"

#include "testtime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// Catalogue installs in the stand-in core, over a small catalogue each test
// writes into its home: dependencies, refusals that commit nothing, cancels,
// restricted projects and modpacks.
class InstallsTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRun
    {
        int send(const QJsonObject &args) { return sendMc(u"install"_s, args); }
    };

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    // A blob of the catalogue; its sha1.
    QString blob(const QByteArray &bytes) { return writeBlob(m_home->path(), bytes); }

    QJsonObject version(const QString &id, const QString &filename, const QByteArray &bytes, const QJsonArray &dependencies = {},
                        const QStringList &loaders = {u"fabric"_s}, const QString &game = u"1.21.1"_s)
    {
        return {
            {u"id"_s, id},
            {u"version_number"_s, id.section(u'-', -1)},
            {u"name"_s, id},
            {u"game_versions"_s, QJsonArray{game}},
            {u"loaders"_s, QJsonArray::fromStringList(loaders)},
            {u"files"_s, QJsonArray{QJsonObject{{u"filename"_s, filename}, {u"sha1"_s, blob(bytes)}, {u"size"_s, bytes.size()}}}},
            {u"dependencies"_s, dependencies}};
    }

    static QJsonObject project(const QString &id, const QString &kind, const QJsonArray &versions, const QJsonObject &extra = {})
    {
        QJsonObject record{{u"project_id"_s, id},
                           {u"title"_s, u"Title "_s + id},
                           {u"project_type"_s, kind},
                           {u"icon_url"_s, u"https://cdn.vyn.test/"_s + id + u".png"_s},
                           {u"versions"_s, versions}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            record.insert(it.key(), it.value());
        return record;
    }

    static QJsonObject required(const QString &id) { return {{u"project_id"_s, id}, {u"dependency_type"_s, u"required"_s}}; }

    void writeCatalogues()
    {
        const QByteArray big(3 * 1024 * 1024, 'b');
        QJsonArray modrinth{
            project(u"main"_s, u"mod"_s,
                    {version(u"main-v2"_s, u"main-2.jar"_s, "main two", {required(u"dep"_s), required(u"held"_s)}),
                     version(u"main-v1"_s, u"main-1.jar"_s, "main one")}),
            project(u"dep"_s, u"mod"_s, {version(u"dep-v1"_s, u"dep-1.jar"_s, "dep one")}),
            project(u"held"_s, u"mod"_s, {version(u"held-v1"_s, u"held-1.jar"_s, "held one")}),
            project(u"cyc-a"_s, u"mod"_s, {version(u"cyc-a-v1"_s, u"cyc-a.jar"_s, "a", {required(u"cyc-b"_s)})}),
            project(u"cyc-b"_s, u"mod"_s, {version(u"cyc-b-v1"_s, u"cyc-b.jar"_s, "b", {required(u"cyc-a"_s)})}),
            project(u"orphan"_s, u"mod"_s, {version(u"orphan-v1"_s, u"orphan.jar"_s, "o", {required(u"ghost"_s)})}),
            project(u"forgeonly"_s, u"mod"_s, {version(u"forgeonly-v1"_s, u"forgeonly.jar"_s, "f", {}, {u"forge"_s})}),
            project(u"sneaky"_s, u"mod"_s, {version(u"sneaky-v1"_s, u"../sneaky.jar"_s, "s")}),
            project(u"big"_s, u"mod"_s, {version(u"big-v1"_s, u"big.jar"_s, big)}),
            project(u"look"_s, u"resourcepack"_s, {version(u"look-v1"_s, u"look.zip"_s, "look", {}, {u"minecraft"_s})}),
            project(u"rules"_s, u"datapack"_s, {version(u"rules-v1"_s, u"rules.zip"_s, "rules", {}, {u"datapack"_s})}),
        };
        // Bytes of the right size under the name of other bytes.
        const QJsonObject damaged = version(u"damaged-v1"_s, u"damaged.jar"_s, "damaged");
        writeFile(home(u"core/catalog/blobs/"_s + damaged.value("files"_L1).toArray().at(0).toObject().value("sha1"_L1).toString()),
                  QByteArray("DAMAGED"));
        modrinth.append(project(u"damaged"_s, u"mod"_s, {damaged}));

        const QString override = blob("render-distance=8\n");
        const auto pack = [&](const QString &id, const QString &path) {
            QJsonObject packVersion = version(id + u"-v1"_s, id + u".mrpack"_s, id.toUtf8(), {}, {u"fabric"_s});
            packVersion.insert(
                u"pack"_s,
                QJsonObject{{u"gameVersion"_s, u"1.21.1"_s},
                            {u"loader"_s, u"fabric"_s},
                            {u"mods"_s, QJsonArray{QJsonObject{{u"project_id"_s, u"dep"_s}, {u"version_id"_s, u"dep-v1"_s}}}},
                            {u"overrides"_s, QJsonArray{QJsonObject{{u"path"_s, path}, {u"sha1"_s, override}}}}});
            return project(id, u"modpack"_s, {packVersion});
        };
        modrinth.append(pack(u"harbour"_s, u"config/options.txt"_s));
        modrinth.append(pack(u"escape"_s, u"../../outside.txt"_s));
        writeFile(home(u"core/catalog/modrinth.json"_s), QJsonObject{{u"projects"_s, modrinth}});

        const QJsonObject locked = version(u"cf-locked-v1"_s, u"locked.jar"_s, "locked bytes");
        writeFile(
            home(u"core/catalog/curseforge.json"_s),
            QJsonObject{{u"projects"_s,
                         QJsonArray{project(u"cf-locked"_s, u"mod"_s, {locked},
                                            {{u"downloadAllowed"_s, false},
                                             {u"website_url"_s, u"https://www.curseforge.com/minecraft/mc-mods/locked"_s}})}}});
        // Taken away from the catalogue's blobs: only the player can bring these bytes.
        QFile::remove(
            home(u"core/catalog/blobs/"_s + locked.value("files"_L1).toArray().at(0).toObject().value("sha1"_L1).toString()));
    }

    void writeInstance(const QString &id)
    {
        writeFile(home(u"instances/"_s + id + u"/instance.json"_s),
                  R"({"name": "Alpha", "gameVersion": "1.21.1", "loader": "fabric"})");
        writeFile(home(u"instances/"_s + id + u"/game/mods/held-1.jar"_s), "held one");
        writeFile(home(u"instances/"_s + id + u"/game/saves/Survival/level.dat"_s), "level");
        writeFile(home(u"instances/"_s + id + u"/content.json"_s),
                  QJsonObject{{u"mod//held-1.jar"_s, QJsonObject{{u"projectId"_s, u"held"_s}}}});
    }

    Run start(int stepDelayMs = 0)
    {
        writeFile(home(u"scenario.json"_s),
                  QJsonObject{{u"commands"_s,
                               QJsonArray{QJsonObject{
                                   {u"command"_s, u"minecraft"_s}, {u"action"_s, u"install"_s}, {u"stepDelayMs"_s, stepDelayMs}}}}});
        return startCore<Run>(m_home->path(),
                              {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    static QJsonObject args(const QString &projectId, const QString &versionId, const QString &kind = u"mod"_s,
                            const QString &world = {}, const QString &id = u"alpha"_s)
    {
        return {{u"id"_s, id}, {u"kind"_s, kind}, {u"projectId"_s, projectId}, {u"versionId"_s, versionId}, {u"world"_s, world}};
    }

    // Every file under a folder, relative, with its bytes.
    QMap<QString, QByteArray> tree(const QString &relative) const { return CoreRuns::tree(home(relative)); }

    QStringList stagingLeft() const { return QDir(home(u"core/staging"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    std::unique_ptr<QTemporaryDir> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeCatalogues();
        writeInstance(u"alpha"_s);
    }

    // Required dependencies come along, one the instance holds is skipped, and
    // "files" and "identify_files" report what the install recorded.
    void dependenciesAndRecords()
    {
        Run run = start();
        const auto answer = run.mc(u"install"_s, args(u"main"_s, u"main-v2"_s));
        QCOMPARE(answer.error, QString());
        QCOMPARE(object(answer.value).value("id"_L1).toString(), u"alpha"_s);
        QVERIFY(object(answer.value).value("warnings"_L1).isArray());
        QCOMPARE(object(answer.value).value("servedBy"_L1).toString(), u"offline catalogue"_s);
        const auto mods = tree(u"instances/alpha/game/mods"_s);
        QCOMPARE(mods.keys(), (QStringList{u"dep-1.jar"_s, u"held-1.jar"_s, u"main-2.jar"_s}));
        QCOMPARE(mods.value(u"main-2.jar"_s), QByteArray("main two"));
        QVERIFY(stagingLeft().isEmpty());

        const QJsonObject notes = readObject(home(u"instances/alpha/content.json"_s));
        QCOMPARE(notes.value("mod//main-2.jar"_L1).toObject().value("projectId"_L1).toString(), u"main"_s);
        QCOMPARE(notes.value("mod//dep-1.jar"_L1).toObject().value("versionId"_L1).toString(), u"dep-v1"_s);
        for (const QString &action : {u"files"_s, u"identify_files"_s}) {
            bool found = false;
            for (const QVariant &row : run.mc(action, {{u"id"_s, u"alpha"_s}}).value.toList()) {
                const QJsonObject file = object(row);
                if (file.value("filename"_L1).toString() == "main-2.jar"_L1) {
                    found = true;
                    QCOMPARE(file.value("projectId"_L1).toString(), u"main"_s);
                    QCOMPARE(file.value("version"_L1).toString(), u"v2"_s);
                }
            }
            QVERIFY2(found, qPrintable(action));
        }

        // Progress: coded stage, the file's name, byte and file counts.
        const QList<QVariantMap> progress = run.progress();
        QVERIFY(!progress.isEmpty());
        QVERIFY(progress.first().value(u"stage"_s).toString().contains("message.core.installDownload"_L1));
        QCOMPARE(progress.last().value(u"done"_s).toInt(), 2);
        QCOMPARE(progress.last().value(u"total"_s).toInt(), 2);
        QCOMPARE(progress.last().value(u"transferred"_s), progress.last().value(u"totalBytes"_s));

        // A newer version of the project puts the older file aside.
        QCOMPARE(run.mc(u"install"_s, args(u"main"_s, u"main-v1"_s)).error, QString());
        QVERIFY(!QFileInfo::exists(home(u"instances/alpha/game/mods/main-2.jar"_s)));
        QVERIFY(QFileInfo::exists(home(u"instances/alpha/game/mods/main-1.jar"_s)));
        bool trashed = false;
        for (const QString &path : tree(u"instances/alpha/.trash"_s).keys())
            trashed = trashed || path.endsWith("game/mods/main-2.jar"_L1);
        QVERIFY(trashed);
        QVERIFY(!readObject(home(u"instances/alpha/content.json"_s)).contains("mod//main-2.jar"_L1));
    }

    // Even a file of one chunk reports its transfer with a stage before the
    // answer, and lands byte for byte; nothing is reported before it starts.
    void smallFileProgressBeforeAnswer()
    {
        const QByteArray bytes(300 * 1024, 'p');
        QJsonArray projects{project(u"canned"_s, u"mod"_s, {version(u"canned-v1"_s, u"canned.jar"_s, bytes)})};
        writeFile(home(u"core/catalog/modrinth.json"_s), QJsonObject{{u"projects"_s, projects}});
        Run run = start();
        QVERIFY(run.progress().isEmpty());
        QStringList order;
        QObject::connect(run.bridge.get(), &Bridge::event, run.bridge.get(), [&order](const QString &name, const QVariant &payload) {
            if (name == "progress"_L1 && !payload.toMap().value(u"stage"_s).toString().isEmpty())
                order.append(u"progress"_s);
        });
        QObject::connect(run.bridge.get(), &Bridge::response, run.bridge.get(),
                         [&order](int, const QVariant &, const QString &) { order.append(u"answer"_s); });
        const auto answer = run.mc(u"install"_s, args(u"canned"_s, u"canned-v1"_s));
        QCOMPARE(answer.error, QString());
        QVERIFY(order.indexOf(u"progress"_s) >= 0);
        QVERIFY(order.indexOf(u"progress"_s) < order.indexOf(u"answer"_s));
        QCOMPARE(QCryptographicHash::hash(readFile(home(u"instances/alpha/game/mods/canned.jar"_s)), QCryptographicHash::Sha512),
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha512));
    }

    void cyclesAndOtherKinds()
    {
        Run run = start();
        QCOMPARE(run.mc(u"install"_s, args(u"cyc-a"_s, u"cyc-a-v1"_s)).error, QString());
        QVERIFY(QFileInfo::exists(home(u"instances/alpha/game/mods/cyc-a.jar"_s)));
        QVERIFY(QFileInfo::exists(home(u"instances/alpha/game/mods/cyc-b.jar"_s)));
        QCOMPARE(run.mc(u"install"_s, args(u"look"_s, u"look-v1"_s, u"resourcepack"_s)).error, QString());
        QVERIFY(QFileInfo::exists(home(u"instances/alpha/game/resourcepacks/look.zip"_s)));
        QCOMPARE(run.mc(u"install"_s, args(u"rules"_s, u"rules-v1"_s, u"datapack"_s, u"Survival"_s)).error, QString());
        QVERIFY(QFileInfo::exists(home(u"instances/alpha/game/saves/Survival/datapacks/rules.zip"_s)));
        QCOMPARE(run.mc(u"install"_s, args(u"rules"_s, u"rules-v1"_s, u"datapack"_s)).error, QString());
        QVERIFY(QFileInfo::exists(home(u"instances/alpha/game/datapacks/rules.zip"_s)));
    }

    void refusalsCommitNothing_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QString>("mention");
        QTest::newRow("unknown instance") << args(u"main"_s, u"main-v2"_s, u"mod"_s, {}, u"beta"_s) << u"message.core.noInstance"_s;
        QTest::newRow("instance outside the library")
            << args(u"main"_s, u"main-v2"_s, u"mod"_s, {}, u"../alpha"_s) << u"message.core.refusedPath"_s;
        QTest::newRow("unknown project") << args(u"nothing"_s, u"x"_s) << u"no project"_s;
        QTest::newRow("version of another project") << args(u"main"_s, u"dep-v1"_s) << u"not a version"_s;
        QTest::newRow("version that does not fit") << args(u"forgeonly"_s, u"forgeonly-v1"_s) << u"does not fit"_s;
        QTest::newRow("missing dependency") << args(u"orphan"_s, u"orphan-v1"_s) << u"dependency"_s;
        QTest::newRow("unknown world") << args(u"rules"_s, u"rules-v1"_s, u"datapack"_s, u"Creative"_s) << u"no world"_s;
        QTest::newRow("world outside the saves")
            << args(u"rules"_s, u"rules-v1"_s, u"datapack"_s, u"../../x"_s) << u"message.core.refusedPath"_s;
        QTest::newRow("file name with a path") << args(u"sneaky"_s, u"sneaky-v1"_s) << u"message.core.refusedPath"_s;
        QTest::newRow("checksum mismatch") << args(u"damaged"_s, u"damaged-v1"_s) << u"damaged"_s;
        QTest::newRow("unwritable folder") << args(u"look"_s, u"look-v1"_s, u"resourcepack"_s) << u"Cannot write"_s;
        QJsonObject pack = args(u"escape"_s, u"escape-v1"_s, u"modpack"_s, {}, {});
        QTest::newRow("override path outside the instance") << pack << u"message.core.refusedPath"_s;
    }

    void refusalsCommitNothing()
    {
        QFETCH(QJsonObject, request);
        QFETCH(QString, mention);
        // A file where the folder should be: nothing can be renamed into it.
        writeFile(home(u"instances/alpha/game/resourcepacks"_s), "not a folder");
        const auto before = tree(u"instances"_s);
        Run run = start();
        const auto answer = run.mc(u"install"_s, request);
        QVERIFY2(answer.error.contains(mention), qPrintable(answer.error));
        QCOMPARE(tree(u"instances"_s), before);
        QVERIFY(stagingLeft().isEmpty());
        QVERIFY(!QFileInfo::exists(home(u"outside.txt"_s)));
    }

    // "cancel" is answered at once and first; the install then fails as
    // cancelled and leaves no file and no staging.
    void cancel_data()
    {
        QTest::addColumn<bool>("midCopy");
        QTest::newRow("at once") << false;
        QTest::newRow("mid-copy") << true;
    }

    void cancel()
    {
        QFETCH(bool, midCopy);
        const auto before = tree(u"instances"_s);
        Run run = start(40);
        const int install = run.send(args(u"big"_s, u"big-v1"_s));
        if (midCopy) {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto progress = run.progress();
                    return !progress.isEmpty() && progress.last().value(u"transferred"_s).toLongLong() > 0;
                },
                TestTime::scaled(10000)));
            QVERIFY(!stagingLeft().isEmpty());
        }
        QElapsedTimer clock;
        clock.start();
        const int cancel = run.bridge->invoke(u"cancel"_s, {});
        QVERIFY(run.recorder->waitForReply(install));
        QVERIFY(clock.elapsed() < TestTime::scaled(1000));
        QVERIFY(run.recorder->hasReply(cancel));
        QVERIFY(run.order(cancel) < run.order(install));
        QCOMPARE(run.recorder->reply(cancel).error, QString());
        QVERIFY2(run.recorder->reply(install).error.contains("message.core.cancelled"_L1),
                 qPrintable(run.recorder->reply(install).error));
        QCOMPARE(tree(u"instances"_s), before);
        QVERIFY(stagingLeft().isEmpty());
    }

    // An install into an instance deleted meanwhile ends as cancelled and
    // writes nothing: the folder does not come back, and the undo brings the
    // instance back as it was.
    void deleteMidInstall_data()
    {
        QTest::addColumn<bool>("midCopy");
        QTest::newRow("sent together") << false;
        QTest::newRow("mid-copy") << true;
    }

    void deleteMidInstall()
    {
        QFETCH(bool, midCopy);
        const auto before = tree(u"instances/alpha"_s);
        Run run = start(40);
        const int install = run.send(args(u"big"_s, u"big-v1"_s));
        if (midCopy) {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto progress = run.progress();
                    return !progress.isEmpty() && progress.last().value(u"transferred"_s).toLongLong() > 0;
                },
                TestTime::scaled(10000)));
        }
        const auto deleted = run.mc(u"delete_with_undo"_s, {{u"id"_s, u"alpha"_s}});
        QVERIFY2(deleted.error.isEmpty(), qPrintable(deleted.error));
        QVERIFY(run.recorder->waitForReply(install));
        QVERIFY2(run.recorder->reply(install).error.contains("message.core.cancelled"_L1),
                 qPrintable(run.recorder->reply(install).error));
        QVERIFY(!QFileInfo::exists(home(u"instances/alpha"_s)));
        QVERIFY(stagingLeft().isEmpty());

        const auto restored = run.mc(u"recovery_restore"_s,
                                     {{u"kind"_s, u"deleted"_s}, {u"key"_s, deleted.value.toMap().value(u"key"_s).toString()}});
        QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
        QCOMPARE(tree(u"instances/alpha"_s), before);
    }

    // A restricted project asks for its files by hand, then installs from the
    // verified cache.
    void restrictedProject()
    {
        Run run = start();
        const auto first = run.mc(u"install"_s, args(u"cf-locked"_s, u"cf-locked-v1"_s));
        QVERIFY2(first.error.startsWith("VYN_MANUAL_DOWNLOAD "_L1), qPrintable(first.error));
        const QJsonObject plan = QJsonDocument::fromJson(first.error.mid(20).toUtf8()).object();
        const QJsonObject file = plan.value("files"_L1).toArray().at(0).toObject();
        QCOMPARE(file.value("filename"_L1).toString(), u"locked.jar"_s);
        QCOMPARE(file.value("versionId"_L1).toString(), u"cf-locked-v1"_s);
        QVERIFY(file.value("url"_L1).toString().startsWith("https://"_L1));
        QCOMPARE(plan.value("ready"_L1).toArray(), QJsonArray());
        QVERIFY(!QFileInfo::exists(home(u"instances/alpha/game/mods/locked.jar"_s)));

        const QByteArray bytes("locked bytes");
        writeFile(home(u"cache/core/verified/"_s
                       + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())),
                  bytes);
        QCOMPARE(run.mc(u"install"_s, args(u"cf-locked"_s, u"cf-locked-v1"_s)).error, QString());
        QCOMPARE(readFile(home(u"instances/alpha/game/mods/locked.jar"_s)), bytes);
    }

    // Files fetched by hand: only the right bytes, as regular files directly in
    // a folder inside the home, enter the verified cache.
    void manualScan_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("ready");
        QTest::newRow("wrong bytes") << u"locked.jar"_s << QByteArray("locked bytez") << false << false;
        QTest::newRow("under its name") << u"locked.jar"_s << QByteArray("locked bytes") << false << true;
        QTest::newRow("renamed by the browser") << u"locked (1).jar"_s << QByteArray("locked bytes") << false << true;
        QTest::newRow("a symlink") << u"locked.jar"_s << QByteArray("locked bytes") << true << false;
    }
    void manualScan()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, link);
        QFETCH(bool, ready);
        const QString folder = home(u"manual-downloads"_s);
        if (link) {
            writeFile(home(u"elsewhere/"_s + name), bytes);
            QDir().mkpath(folder);
            QVERIFY(QFile::link(home(u"elsewhere/"_s + name), folder + u'/' + name));
        } else {
            writeFile(folder + u'/' + name, bytes);
        }
        Run run = start();
        const auto answer = run.mc(u"manual_download_scan"_s,
                                   {{u"versions"_s, QJsonArray{u"cf-locked-v1"_s}}, {u"directory"_s, QString()}});
        QCOMPARE(answer.error, QString());
        const QJsonObject reply = object(answer.value);
        QCOMPARE(reply.value("directory"_L1).toString(), folder);
        QCOMPARE(reply.value("ready"_L1).toArray(), ready ? QJsonArray{u"cf-locked-v1"_s} : QJsonArray());
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash("locked bytes", QCryptographicHash::Sha1).toHex());
        QCOMPARE(QFileInfo::exists(home(u"cache/core/verified/"_s + sha1)), ready);
        QCOMPARE(run.mc(u"install"_s, args(u"cf-locked"_s, u"cf-locked-v1"_s)).error.isEmpty(), ready);
    }

    void manualScanOutsideTheHome()
    {
        QTemporaryDir outside;
        writeFile(outside.filePath(u"locked.jar"_s), "locked bytes");
        Run run = start();
        for (const QString &folder : {outside.path(), home(u"missing"_s)}) {
            const auto answer = run.mc(u"manual_download_scan"_s,
                                       {{u"versions"_s, QJsonArray{u"cf-locked-v1"_s}}, {u"directory"_s, folder}});
            QVERIFY2(!answer.error.isEmpty(), qPrintable(folder));
        }
        QVERIFY(!QFileInfo::exists(home(u"cache/core/verified"_s)));
    }

    // A file handed over enters the cache only with the expected size and
    // sha1; the restricted install then reads it from there.
    void manualSupply()
    {
        writeFile(home(u"picked/wrong.jar"_s), "locked bytez");
        writeFile(home(u"picked/right.jar"_s), "locked bytes");
        Run run = start();
        const auto wrong = run.mc(u"manual_download_supply"_s,
                                  {{u"versionId"_s, u"cf-locked-v1"_s}, {u"path"_s, home(u"picked/wrong.jar"_s)}});
        QCOMPARE(wrong.error, u"The file does not match the expected download"_s);
        const auto bad = run.mc(u"manual_download_supply"_s,
                                {{u"versionId"_s, u"../x"_s}, {u"path"_s, home(u"picked/right.jar"_s)}});
        QVERIFY(!bad.error.isEmpty());
        QVERIFY(run.mc(u"install"_s, args(u"cf-locked"_s, u"cf-locked-v1"_s)).error.startsWith("VYN_MANUAL_DOWNLOAD "_L1));
        const auto right = run.mc(u"manual_download_supply"_s,
                                  {{u"versionId"_s, u"cf-locked-v1"_s}, {u"path"_s, home(u"picked/right.jar"_s)}});
        QCOMPARE(right.error, QString());
        QVERIFY(!QFileInfo::exists(home(u"instances/alpha/game/mods/locked.jar"_s)));
        QCOMPARE(run.mc(u"install"_s, args(u"cf-locked"_s, u"cf-locked-v1"_s)).error, QString());
        QCOMPARE(readFile(home(u"instances/alpha/game/mods/locked.jar"_s)), QByteArray("locked bytes"));
    }

    // A modpack becomes a new instance, put together in staging and renamed
    // into the library at the end.
    void modpack()
    {
        Run run = start();
        const auto answer = run.mc(u"install"_s, args(u"harbour"_s, u"harbour-v1"_s, u"modpack"_s, {}, {}));
        QCOMPARE(answer.error, QString());
        const QString id = object(answer.value).value("id"_L1).toString();
        QVERIFY(!id.isEmpty() && id != "alpha"_L1);
        const QJsonObject record = readObject(home(u"instances/"_s + id + u"/instance.json"_s));
        QCOMPARE(record.value("name"_L1).toString(), u"Title harbour"_s);
        QCOMPARE(record.value("gameVersion"_L1).toString(), u"1.21.1"_s);
        QCOMPARE(record.value("loader"_L1).toString(), u"fabric"_s);
        QCOMPARE(readFile(home(u"instances/"_s + id + u"/game/mods/dep-1.jar"_s)), QByteArray("dep one"));
        QCOMPARE(readFile(home(u"instances/"_s + id + u"/game/config/options.txt"_s)), QByteArray("render-distance=8\n"));
        QVERIFY(stagingLeft().isEmpty());
        bool listed = false;
        for (const QVariant &row : run.mc(u"list"_s).value.toList())
            listed = listed || object(row).value("id"_L1).toString() == id;
        QVERIFY(listed);
    }

    // Staging left by a core that ended mid-install is gone at the next start.
    void leftoverStagingRemoved()
    {
        writeFile(home(u"core/staging/old/0"_s), "half a file");
        Run run = start();
        run.waitSwept();
        QVERIFY(stagingLeft().isEmpty());
    }
};

QTEST_GUILESS_MAIN(InstallsTest)
#include "tst_installs.moc"
