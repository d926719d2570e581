#include "corerun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// The stand-in core's offline catalogues, spoken to through the real bridge,
// over the fixture the tests ship.
class CatalogCoreTest : public QObject
{
    Q_OBJECT

private:
    using Run = CoreRun;

    static Run start(const QString &home) { return startCore(home); }

    static QJsonArray array(const QVariant &value) { return QJsonArray::fromVariantList(value.toList()); }

    static QStringList ids(const QJsonArray &hits)
    {
        QStringList list;
        for (const QJsonValue &hit : hits)
            list.append(hit.toObject().value("project_id"_L1).toString());
        return list;
    }

    static QJsonObject searchArgs(const QJsonObject &patch)
    {
        QJsonObject args{{u"source"_s, u"modrinth"_s},
                         {u"kind"_s, u"mod"_s},
                         {u"query"_s, u""_s},
                         {u"offset"_s, 0},
                         {u"gameVersion"_s, u""_s},
                         {u"loader"_s, u""_s},
                         {u"categories"_s, QJsonArray()},
                         {u"sort"_s, u"relevance"_s},
                         {u"environment"_s, u""_s},
                         {u"openSource"_s, false},
                         {u"refresh"_s, false}};
        for (auto it = patch.begin(); it != patch.end(); ++it)
            args.insert(it.key(), it.value());
        return args;
    }

    void makeInstance(const QString &id)
    {
        writeFile(m_home.filePath(u"instances/"_s + id + u"/instance.json"_s),
                  R"({"name": "Fixture", "gameVersion": "1.21.1", "loader": "fabric"})");
    }

    // The blob of a project's first version, as the catalogue lists it.
    QString firstBlob(const QString &source, const QString &projectId)
    {
        const QJsonObject catalogue = QJsonDocument::fromJson(readFile(m_home.filePath(u"core/catalog/"_s + source + u".json"_s)))
                                          .object();
        for (const QJsonValue &project : catalogue.value("projects"_L1).toArray()) {
            if (project.toObject().value("project_id"_L1).toString() == projectId) {
                return project.toObject()
                    .value("versions"_L1)
                    .toArray()
                    .at(0)
                    .toObject()
                    .value("files"_L1)
                    .toArray()
                    .at(0)
                    .toObject()
                    .value("sha1"_L1)
                    .toString();
            }
        }
        return {};
    }

    // A catalogue of count generated mods, large enough that reading it takes the core a while.
    static QByteArray generatedCatalogue(int count)
    {
        QByteArray json = R"({"categories": [{"name": "utility", "project_type": "mod"}], "projects": [)";
        for (int i = 0; i < count; ++i) {
            if (i)
                json += ",\n";
            const QString sha1 = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha1).toHex());
            json += uR"({"project_id": "gen%1", "slug": "generated-%1", "title": "Generated Mod %1", "author": "Author %2",
 "description": "Generated project number %1 for the first search.", "downloads": %3, "follows": %4,
 "categories": ["utility"], "project_type": "mod", "published": "2025-%5-01T08:00:00Z", "updated": "2026-01-%6T08:00:00Z",
 "client_side": "required", "server_side": "optional", "open_source": true,
 "versions": [{"id": "gen%1-v1", "version_number": "1.0.0", "game_versions": ["1.21.1"], "loaders": ["fabric"],
   "files": [{"filename": "generated-%1.jar", "sha1": "%7", "size": 10}]}]})"_s.arg(i)
                        .arg(i % 37)
                        .arg((i * 7919) % 1000003)
                        .arg(i % 500)
                        .arg(1 + i % 12, 2, 10, QChar(u'0'))
                        .arg(1 + i % 28, 2, 10, QChar(u'0'))
                        .arg(sha1)
                        .toUtf8();
        }
        return json + "]}";
    }

    // The process of the core started on that home.
    static qint64 corePid(const QString &home)
    {
        const QByteArray wanted = "VYN_QT_HOME=" + home.toUtf8();
        for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number || !readFile(u"/proc/%1/cmdline"_s.arg(pid)).contains("vyn-launcher-core"))
                continue;
            if (readFile(u"/proc/%1/environ"_s.arg(pid)).split('\0').contains(wanted))
                return pid;
        }
        return -1;
    }

    // Everything the process has read so far, files and pipes alike.
    static qint64 bytesRead(qint64 pid)
    {
        for (const QByteArray &line : readFile(u"/proc/%1/io"_s.arg(pid)).split('\n')) {
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return -1;
    }

    // A fresh copy of the fixture for a test that changes the home.
    void freshHome()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        copyTree(QStringLiteral(VYN_CATALOG_FIXTURE), m_home.path());
    }

    QTemporaryDir m_home;
    // One core on an untouched copy of the fixture serves the tests that only read.
    QTemporaryDir m_readHome;
    Run m_reader;

private Q_SLOTS:
    void initTestCase()
    {
        copyTree(QStringLiteral(VYN_CATALOG_FIXTURE), m_readHome.path());
        m_reader = start(m_readHome.path());
        QVERIFY(m_reader.bridge->isReady());
    }

    void cleanupTestCase()
    {
        m_reader.recorder.reset();
        m_reader.bridge.reset();
    }

    void search_data()
    {
        QTest::addColumn<QJsonObject>("patch");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("every mod") << QJsonObject() << 36 << QStringList{u"mr001001"_s, u"mr001002"_s};
        QTest::newRow("fits 1.21.1 fabric") << QJsonObject{{u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}} << 34
                                            << QStringList{u"mr001001"_s};
        QTest::newRow("fits 1.21.1 forge") << QJsonObject{{u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"forge"_s}} << 1
                                           << QStringList{u"mr002002"_s};
        QTest::newRow("server side") << QJsonObject{{u"environment"_s, u"server"_s}} << 30
                                     << QStringList{u"mr001001"_s, u"mr001003"_s};
        QTest::newRow("open source") << QJsonObject{{u"openSource"_s, true}} << 31 << QStringList{u"mr001001"_s};
        QTest::newRow("all categories") << QJsonObject{{u"categories"_s, QJsonArray{u"magic"_s, u"storage"_s}}} << 1
                                        << QStringList{u"mr001008"_s};
        QTest::newRow("query trimmed, any case, title first")
            << QJsonObject{{u"query"_s, u"  CAVES "_s}} << 2 << QStringList{u"mr001003"_s, u"mr001001"_s};
        QTest::newRow("query by author") << QJsonObject{{u"query"_s, u"ada brook"_s}} << 7 << QStringList();
        QTest::newRow("query is plain text") << QJsonObject{{u"query"_s, u".*"_s}} << 0 << QStringList();
        QTest::newRow("modpacks ignore the target")
            << QJsonObject{{u"kind"_s, u"modpack"_s}, {u"gameVersion"_s, u"1.12"_s}} << 2 << QStringList{u"mr003001"_s};
        QTest::newRow("shaders") << QJsonObject{{u"kind"_s, u"shader"_s}} << 3 << QStringList{u"mr005001"_s};
        QTest::newRow("downloads") << QJsonObject{{u"sort"_s, u"downloads"_s}} << 36 << QStringList{u"mr001001"_s, u"mr001002"_s};
        QTest::newRow("newest") << QJsonObject{{u"sort"_s, u"newest"_s}} << 36 << QStringList{u"mr001024"_s, u"mr001012"_s};
        QTest::newRow("updated") << QJsonObject{{u"sort"_s, u"updated"_s}} << 36 << QStringList{u"mr001008"_s, u"mr001032"_s};
        QTest::newRow("second page") << QJsonObject{{u"offset"_s, 24}} << 36 << QStringList{u"mr001025"_s};
        QTest::newRow("past the end") << QJsonObject{{u"offset"_s, 500}} << 36 << QStringList();
        QTest::newRow("curseforge") << QJsonObject{{u"source"_s, u"curseforge"_s}, {u"sort"_s, u"downloads"_s}} << 10
                                    << QStringList{u"310000"_s};
        // Both catalogues as one list: one order across them, the totals summed.
        QTest::newRow("all catalogues") << QJsonObject{{u"source"_s, u"all"_s}, {u"sort"_s, u"downloads"_s}} << 46
                                        << QStringList{u"310000"_s, u"310017"_s, u"mr001001"_s};
        QTest::newRow("all catalogues, last page")
            << QJsonObject{{u"source"_s, u"all"_s}, {u"offset"_s, 44}} << 46 << QStringList();
        QTest::newRow("all catalogues, newest") << QJsonObject{{u"source"_s, u"all"_s}, {u"sort"_s, u"newest"_s}} << 46
                                                << QStringList{u"mr001024"_s, u"mr001012"_s, u"310153"_s, u"mr001023"_s};
        QTest::newRow("all catalogues, updated") << QJsonObject{{u"source"_s, u"all"_s}, {u"sort"_s, u"updated"_s}} << 46
                                                 << QStringList{u"310085"_s, u"mr001008"_s, u"mr001032"_s, u"mr001020"_s};
    }

    void search()
    {
        QFETCH(QJsonObject, patch);
        QFETCH(int, total);
        QFETCH(QStringList, first);
        Run &run = m_reader;
        const BridgeRecorder::Reply reply = run.mc(u"search"_s, searchArgs(patch));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject result = object(reply.value);
        QCOMPARE(result.value("total_hits"_L1).toInt(), total);
        const QJsonArray hits = result.value("hits"_L1).toArray();
        const int offset = patch.value("offset"_L1).toInt();
        QCOMPARE(hits.size(), qBound(0, total - offset, 24));
        QCOMPARE(ids(hits).mid(0, first.size()), first);
        // This core has no public catalogue, and says so.
        QCOMPARE(result.value("servedBy"_L1).toString(), u"offline catalogue"_s);
        const QString source = patch.value("source"_L1).toString(u"modrinth"_s);
        for (const QJsonValue &hit : hits) {
            const QString provider = hit.toObject().value("provider"_L1).toString();
            if (source == "all"_L1)
                QVERIFY2(provider == "modrinth"_L1 || provider == "curseforge"_L1, qPrintable(provider));
            else
                QCOMPARE(provider, source);
            QVERIFY(!hit.toObject().contains("versions"_L1));
        }
    }

    void compatibleVersionIsTheFirstFitting()
    {
        Run &run = m_reader;
        const QJsonObject result = object(
            run.mc(u"search"_s,
                   searchArgs({{u"query"_s, u"Quiet Caves"_s}, {u"gameVersion"_s, u"1.20.1"_s}, {u"loader"_s, u"forge"_s}}))
                .value);
        const QJsonObject hit = result.value("hits"_L1).toArray().at(0).toObject();
        QCOMPARE(hit.value("compatibleVersion"_L1).toObject().value("version_number"_L1).toString(), u"1.2.0"_s);
        const QJsonObject plain = object(run.mc(u"search"_s, searchArgs({{u"query"_s, u"Quiet Caves"_s}})).value);
        QVERIFY(!plain.value("hits"_L1).toArray().at(0).toObject().contains("compatibleVersion"_L1));
    }

    void errors_data()
    {
        QTest::addColumn<QJsonObject>("patch");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown source") << QJsonObject{{u"source"_s, u"../settings"_s}} << u"catalogue"_s;
        QTest::newRow("unknown kind") << QJsonObject{{u"kind"_s, u"world"_s}} << u"kind"_s;
        QTest::newRow("unknown sort") << QJsonObject{{u"sort"_s, u"stars"_s}} << u"order"_s;
        QTest::newRow("unknown environment") << QJsonObject{{u"environment"_s, u"both"_s}} << u"environment"_s;
        QTest::newRow("negative offset") << QJsonObject{{u"offset"_s, -24}} << u"offset"_s;
        QTest::newRow("long query") << QJsonObject{{u"query"_s, QString(257, u'a')}} << u"256"_s;
    }

    void errors()
    {
        QFETCH(QJsonObject, patch);
        QFETCH(QString, mentions);
        Run &run = m_reader;
        const BridgeRecorder::Reply reply = run.mc(u"search"_s, searchArgs(patch));
        QVERIFY(run.recorder->hasReply(reply.id));
        QVERIFY2(reply.error.contains(mentions), qPrintable(reply.error));
        QVERIFY(run.mc(u"search"_s, searchArgs({{u"query"_s, QString(256, u'a')}})).error.isEmpty());
    }

    void missingCatalogueIsUnavailableOffline()
    {
        freshHome();
        QFile::remove(m_home.filePath(u"core/catalog/curseforge.json"_s));
        Run run = start(m_home.path());
        const BridgeRecorder::Reply search = run.mc(u"search"_s, searchArgs({{u"source"_s, u"curseforge"_s}}));
        QVERIFY2(search.error.contains("not available offline"_L1), qPrintable(search.error));
        QVERIFY(run.mc(u"categories"_s, {{u"source"_s, u"curseforge"_s}}).error.contains("not available offline"_L1));
        // The other catalogue still answers.
        QCOMPARE(array(run.mc(u"categories"_s, {{u"source"_s, u"modrinth"_s}}).value).size(), 25);
    }

    // Kept in memory, read again once the file changes or on a refresh.
    void catalogueFollowsItsFile()
    {
        freshHome();
        Run run = start(m_home.path());
        QCOMPARE(object(run.mc(u"search"_s, searchArgs({{u"source"_s, u"curseforge"_s}})).value).value("total_hits"_L1).toInt(),
                 10);
        writeFile(m_home.filePath(u"core/catalog/curseforge.json"_s),
                  R"({"categories": [], "projects": [{"project_id": "1", "title": "Only", "project_type": "mod",
                      "versions": [{"id": "v1", "game_versions": ["1.21.1"], "loaders": ["fabric"], "files": []}]}]})");
        const QJsonObject changed = object(run.mc(u"search"_s, searchArgs({{u"source"_s, u"curseforge"_s}})).value);
        QCOMPARE(changed.value("total_hits"_L1).toInt(), 1);
        QCOMPARE(ids(changed.value("hits"_L1).toArray()), QStringList{u"1"_s});
        QCOMPARE(array(run.mc(u"categories"_s, {{u"source"_s, u"curseforge"_s}}).value).size(), 0);
    }

    // A file changed behind the core's back (same size, same time) is read again only on a refresh.
    void refreshReadsTheFileAgain()
    {
        freshHome();
        const QString path = m_home.filePath(u"core/catalog/curseforge.json"_s);
        const QByteArray before = readFile(path);
        Run run = start(m_home.path());
        const auto total = [&](bool refresh) {
            return object(
                       run.mc(u"search"_s,
                              searchArgs({{u"source"_s, u"curseforge"_s}, {u"query"_s, u"Brass Lift"_s}, {u"refresh"_s, refresh}}))
                           .value)
                .value("total_hits"_L1)
                .toInt();
        };
        QCOMPARE(total(false), 1);
        QFile file(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        QByteArray after = before;
        after.replace("Brass Lift", "Glass Lift");
        QCOMPARE(after.size(), before.size());
        writeFile(path, after);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(total(false), 1);
        QCOMPARE(total(true), 0);
        QCOMPARE(total(false), 0);
    }

    void categoriesAreTheFilesList()
    {
        Run &run = m_reader;
        const QJsonArray categories = array(run.mc(u"categories"_s, {{u"source"_s, u"curseforge"_s}}).value);
        QCOMPARE(categories.size(), 8);
        QCOMPARE(categories.at(0).toObject().value("name"_L1).toString(), u"technology"_s);
        QCOMPARE(categories.at(0).toObject().value("label"_L1).toString(), u"Technology"_s);
        QVERIFY(!run.mc(u"categories"_s, {{u"source"_s, u"elsewhere"_s}}).error.isEmpty());
    }

    void projectVersions_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("numbers");
        const QString mod = u"mr001003"_s;
        QTest::newRow("no target") << QJsonObject{{u"projectId"_s, mod}, {u"kind"_s, u"mod"_s}}
                                   << QStringList{u"2.2.0"_s, u"1.2.0"_s};
        QTest::newRow("game version") << QJsonObject{{u"projectId"_s, mod}, {u"kind"_s, u"mod"_s}, {u"gameVersion"_s, u"1.20.1"_s}}
                                      << QStringList{u"1.2.0"_s};
        QTest::newRow("loader") << QJsonObject{{u"projectId"_s, mod}, {u"kind"_s, u"mod"_s}, {u"loader"_s, u"quilt"_s}}
                                << QStringList{u"2.2.0"_s};
        QTest::newRow("both, none fits") << QJsonObject{{u"projectId"_s, mod},
                                                        {u"kind"_s, u"mod"_s},
                                                        {u"gameVersion"_s, u"1.20.1"_s},
                                                        {u"loader"_s, u"quilt"_s}}
                                         << QStringList();
        QTest::newRow("loader ignored for shaders") << QJsonObject{{u"projectId"_s, u"mr005001"_s},
                                                                   {u"kind"_s, u"shader"_s},
                                                                   {u"gameVersion"_s, u"1.21.1"_s},
                                                                   {u"loader"_s, u"fabric"_s}}
                                                    << QStringList{u"r3"_s};
        QTest::newRow("modpack: all") << QJsonObject{{u"projectId"_s, u"mr003001"_s},
                                                     {u"kind"_s, u"modpack"_s},
                                                     {u"gameVersion"_s, u"1.12"_s},
                                                     {u"loader"_s, u"forge"_s}}
                                      << QStringList{u"1.4.0"_s, u"1.3.0"_s};
        QTest::newRow("curseforge project") << QJsonObject{{u"projectId"_s, u"310017"_s},
                                                           {u"kind"_s, u"mod"_s},
                                                           {u"loader"_s, u"forge"_s}}
                                            << QStringList{u"3.1"_s};
    }

    void projectVersions()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, numbers);
        Run &run = m_reader;
        const BridgeRecorder::Reply reply = run.mc(u"project_versions"_s, args);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QStringList got;
        for (const QJsonValue &version : array(reply.value)) {
            got.append(version.toObject().value("version_number"_L1).toString());
            QVERIFY(!version.toObject().value("files"_L1).toArray().isEmpty());
            QCOMPARE(version.toObject().value("servedBy"_L1).toString(), u"offline catalogue"_s);
        }
        QCOMPARE(got, numbers);
        QVERIFY(!run.mc(u"project_versions"_s, {{u"projectId"_s, u"nope"_s}}).error.isEmpty());
    }

    void identifyFilesBySha1()
    {
        freshHome();
        makeInstance(u"one"_s);
        const QString game = m_home.filePath(u"instances/one/game/"_s);
        const QString blob = firstBlob(u"modrinth"_s, u"mr001003"_s);
        QDir().mkpath(game + u"mods"_s);
        QVERIFY(QFile::copy(m_home.filePath(u"core/catalog/blobs/"_s + blob), game + u"mods/quiet.jar"_s));
        const QString pack = firstBlob(u"curseforge"_s, u"350001"_s);
        QDir().mkpath(game + u"saves/Alpha/datapacks"_s);
        QVERIFY(QFile::copy(m_home.filePath(u"core/catalog/blobs/"_s + pack), game + u"saves/Alpha/datapacks/homes.zip"_s));
        writeFile(game + u"mods/own.jar"_s, "not from any catalogue");
        writeFile(game + u"mods/noted.jar.disabled"_s, "installed earlier");
        writeFile(m_home.filePath(u"instances/one/content.json"_s),
                  "{\"mod//noted.jar.disabled\": {\"projectId\": \"mr001020\", \"versionId\": \"x\", \"version\": \"0.1\","
                  " \"title\": \"Noted\", \"source\": \"modrinth\", \"iconUrl\": \"\"}}");

        Run run = start(m_home.path());
        const BridgeRecorder::Reply reply = run.mc(u"identify_files"_s, {{u"id"_s, u"one"_s}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QHash<QString, QJsonObject> byFile;
        for (const QJsonValue &row : array(reply.value))
            byFile.insert(row.toObject().value("filename"_L1).toString(), row.toObject());
        QCOMPARE(byFile.size(), 4);
        const QJsonObject quiet = byFile.value(u"quiet.jar"_s);
        QCOMPARE(quiet.value("projectId"_L1).toString(), u"mr001003"_s);
        QCOMPARE(quiet.value("version"_L1).toString(), u"2.2.0"_s);
        QCOMPARE(quiet.value("title"_L1).toString(), u"Quiet Caves"_s);
        QCOMPARE(quiet.value("source"_L1).toString(), u"modrinth"_s);
        QCOMPARE(quiet.value("kind"_L1).toString(), u"mod"_s);
        QVERIFY(quiet.value("iconUrl"_L1).toString().startsWith("https://"_L1));
        const QJsonObject homes = byFile.value(u"homes.zip"_s);
        QCOMPARE(homes.value("projectId"_L1).toString(), u"350001"_s);
        QCOMPARE(homes.value("source"_L1).toString(), u"curseforge"_s);
        QCOMPARE(homes.value("world"_L1).toString(), u"Alpha"_s);
        QCOMPARE(homes.value("kind"_L1).toString(), u"datapack"_s);
        QVERIFY(!byFile.value(u"own.jar"_s).contains("projectId"_L1));
        QCOMPARE(byFile.value(u"noted.jar.disabled"_s).value("projectId"_L1).toString(), u"mr001020"_s);
        QCOMPARE(byFile.value(u"noted.jar.disabled"_s).value("enabled"_L1).toBool(), false);

        QVERIFY(run.mc(u"identify_files"_s, {{u"id"_s, u"../one"_s}}).error.contains("message.core.refusedPath"_L1));
    }

    // A catalogue is read off the request loop: what comes while the first
    // search reads it is answered at once, the requests that need it in their
    // order once it is read; it is read once, and again once per change.
    void firstSearchLeavesTheLoopFree()
    {
        QTemporaryDir home;
        const QString path = home.filePath(u"core/catalog/modrinth.json"_s);
        const QByteArray large = generatedCatalogue(20000);
        writeFile(path, large);
        Run run = start(home.path());
        const qint64 pid = corePid(home.path());
        QVERIFY(pid > 0);
        const qint64 before = bytesRead(pid);
        const int first = run.sendMc(u"search"_s, searchArgs({{u"query"_s, u"Generated Mod 1999"_s}}));
        const int newest = run.sendMc(u"search"_s, searchArgs({{u"sort"_s, u"newest"_s}}));
        const int context = run.bridge->invoke(u"context"_s);
        const int cancel = run.bridge->invoke(u"cancel"_s, {});
        const int categories = run.sendMc(u"categories"_s, {{u"source"_s, u"modrinth"_s}});
        QVERIFY(run.recorder->waitForReply(categories, 120000));
        QVERIFY(run.recorder->hasReply(first) && run.recorder->hasReply(newest) && run.recorder->hasReply(context));
        QCOMPARE_LT(run.order(context), run.order(first));
        QCOMPARE_LT(run.order(cancel), run.order(first));
        QCOMPARE_LT(run.order(first), run.order(newest));
        QCOMPARE_LT(run.order(newest), run.order(categories));
        const auto result = [&](int id) { return object(run.recorder->reply(id).value); };
        QCOMPARE(result(first).value("total_hits"_L1).toInt(), 11);
        QCOMPARE(ids(result(newest).value("hits"_L1).toArray()).mid(0, 3), (QStringList{u"gen11"_s, u"gen23"_s, u"gen35"_s}));
        QCOMPARE(array(run.recorder->reply(categories).value).size(), 1);
        const qint64 once = bytesRead(pid) - before;
        QCOMPARE_GE(once, large.size());
        QCOMPARE_LT(once, 2 * large.size());

        // Kept: nothing is read again while the file stands.
        const qint64 kept = bytesRead(pid);
        QCOMPARE(object(run.mc(u"search"_s, searchArgs({{u"sort"_s, u"updated"_s}})).value).value("total_hits"_L1).toInt(), 20000);
        QVERIFY(run.mc(u"project_versions"_s, {{u"projectId"_s, u"gen7"_s}}).error.isEmpty());
        QCOMPARE_LT(bytesRead(pid) - kept, large.size() / 100);

        const QByteArray changed = generatedCatalogue(2000);
        writeFile(path, changed);
        const qint64 again = bytesRead(pid);
        QCOMPARE(object(run.mc(u"search"_s, searchArgs({})).value).value("total_hits"_L1).toInt(), 2000);
        QCOMPARE(object(run.mc(u"search"_s, searchArgs({{u"query"_s, u"Mod 1999"_s}})).value).value("total_hits"_L1).toInt(), 1);
        QCOMPARE_GE(bytesRead(pid) - again, changed.size());
        QCOMPARE_LT(bytesRead(pid) - again, 2 * changed.size());
    }

    // A file that is not a catalogue is reported, once per change; odd but
    // well-formed ones are read as they stand.
    void catalogueFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("total");
        const QByteArray mod = R"({"project_id": "a", "title": "A", "project_type": "mod", "versions": []})";
        QTest::newRow("not JSON") << QByteArray("catalogue") << -1;
        QTest::newRow("cut short") << QByteArray(R"({"projects": [)" + mod) << -1;
        QTest::newRow("a list") << QByteArray("[" + mod + "]") << -1;
        QTest::newRow("a broken project") << QByteArray(R"({"projects": [{"project_id": "a", "title": }]})") << -1;
        QTest::newRow("a broken member") << QByteArray(R"({"other": [1, 2,], "projects": [)" + mod + "]}") << -1;
        QTest::newRow("a stray comma") << QByteArray(R"({"projects": [)" + mod + ",]}") << -1;
        QTest::newRow("text after it") << QByteArray(R"({"projects": []} {})") << -1;
        QTest::newRow("empty") << QByteArray("{}") << 0;
        QTest::newRow("projects not a list") << QByteArray(R"({"projects": {"a": 1}})") << 0;
        QTest::newRow("other values among the projects")
            << QByteArray(R"( {"categories": 3, "projects": [1, "two", null, )" + mod + R"(, {"title": "no id"}]} )") << 1;
        QTest::newRow("the last of a name counts") << QByteArray(R"({"projects": [)" + mod + R"(], "proj\u0065cts": [)" + mod
                                                                 + ", " + QByteArray(mod).replace(R"("a")", R"("b")") + "]}")
                                                   << 2;
        QTest::newRow("an id twice, one kept") << QByteArray(R"({"projects": [)" + mod + ", " + mod + "]}") << 1;
    }

    void catalogueFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, total);
        QTemporaryDir home;
        writeFile(home.filePath(u"core/catalog/modrinth.json"_s), file);
        Run run = start(home.path());
        const BridgeRecorder::Reply reply = run.mc(u"search"_s, searchArgs({}));
        if (total < 0) {
            QVERIFY2(reply.error.contains("cannot be read"_L1), qPrintable(reply.error));
            QVERIFY(run.mc(u"categories"_s, {{u"source"_s, u"modrinth"_s}}).error.contains("cannot be read"_L1));
        } else {
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
            QCOMPARE(object(reply.value).value("total_hits"_L1).toInt(), total);
        }
    }

    void worlds()
    {
        freshHome();
        makeInstance(u"one"_s);
        const QString saves = m_home.filePath(u"instances/one/game/saves/"_s);
        writeFile(saves + u"Zeta/level.dat"_s, "z");
        writeFile(saves + u"Alpha/level.dat"_s, "a");
        QDir().mkpath(saves + u"Broken"_s);
        writeFile(saves + u"notes.txt"_s, "n");
        Run run = start(m_home.path());
        QCOMPARE(run.mc(u"worlds"_s, {{u"id"_s, u"one"_s}}).value.toStringList(), (QStringList{u"Alpha"_s, u"Zeta"_s}));
        makeInstance(u"empty"_s);
        QCOMPARE(run.mc(u"worlds"_s, {{u"id"_s, u"empty"_s}}).value.toStringList(), QStringList());
        QVERIFY(!run.mc(u"worlds"_s, {{u"id"_s, u"missing"_s}}).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CatalogCoreTest)
#include "tst_catalogcore.moc"
