#include "corerun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace CoreRuns;
using namespace Qt::StringLiterals;

// Shared packs as links through the real bridge: what may leave an instance
// when it is shared, what a link may bring into a new one, and a channel
// published, followed and published again.
class DnaTest : public QObject
{
    Q_OBJECT

private:
    using Run = CoreRun;

    Run start() { return startCore<Run>(m_home->path(), {{"VYN_LAUNCHER_TEST", "1"}}); }
    QString home(const QString &relative) const { return m_home->filePath(relative); }

    QJsonObject version(const QString &id, const QString &filename, const QByteArray &bytes)
    {
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        writeFile(home(u"core/catalog/blobs/"_s + sha1), bytes);
        return {{u"id"_s, id},
                {u"version_number"_s, id},
                {u"game_versions"_s, QJsonArray{u"1.21.1"_s}},
                {u"loaders"_s, QJsonArray{u"fabric"_s}},
                {u"files"_s, QJsonArray{QJsonObject{{u"filename"_s, filename}, {u"sha1"_s, sha1}, {u"size"_s, bytes.size()}}}}};
    }

    // "alpha": sodium from the catalogue, a jar no catalogue knows, two
    // config files and a link out of the folder; settings a link must not carry.
    void fixture()
    {
        const auto project = [](const QString &id, const QString &title, const QJsonObject &version) {
            return QJsonObject{{u"project_id"_s, id},
                               {u"title"_s, title},
                               {u"project_type"_s, u"mod"_s},
                               {u"icon_url"_s, u"https://cdn.example.net/"_s + id + u".png"_s},
                               {u"versions"_s, QJsonArray{version}}};
        };
        writeFile(home(u"core/catalog/modrinth.json"_s),
                  QJsonObject{{u"projects"_s,
                               QJsonArray{
                                   project(u"sodium"_s, u"Sodium"_s, version(u"s1"_s, u"sodium.jar"_s, "sodium bytes")),
                                   project(u"iris"_s, u"Iris"_s, version(u"i1"_s, u"iris.jar"_s, "iris bytes")),
                               }}});
        writeFile(home(u"instances/alpha/instance.json"_s),
                  QJsonObject{{u"name"_s, u"Alpha"_s},
                              {u"gameVersion"_s, u"1.21.1"_s},
                              {u"loader"_s, u"fabric"_s},
                              {u"memory"_s, 8},
                              {u"javaPath"_s, u"/opt/odd/java"_s},
                              {u"jvmArgs"_s, QJsonArray{u"-Xodd"_s}},
                              {u"icon"_s, u"grass"_s},
                              {u"color"_s, u"rose"_s}});
        writeFile(home(u"instances/alpha/game/mods/sodium.jar"_s), "sodium bytes");
        writeFile(home(u"instances/alpha/game/mods/custom.jar"_s), "home made");
        writeFile(home(u"instances/alpha/game/config/sodium/options.json"_s), "{\"quality\":2}");
        writeFile(home(u"instances/alpha/game/config/top.txt"_s), "top");
        writeFile(home(u"outside.txt"_s), "secret");
        QFile::link(home(u"outside.txt"_s), home(u"instances/alpha/game/config/link.txt"_s));
    }

    static QStringList paths(const QJsonArray &configs)
    {
        QStringList list;
        for (const QJsonValue &config : configs)
            list.append(config.toObject().value("path"_L1).toString());
        return list;
    }

    QStringList instanceIds() const
    {
        return QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    BridgeRecorder::Reply shareAlpha(Run &run, const QJsonArray &configs)
    {
        return run.mc(u"dna_share"_s, {{u"id"_s, u"alpha"_s}, {u"configs"_s, configs}, {u"icon"_s, true}, {u"settings"_s, true}});
    }

    std::unique_ptr<QTemporaryDir> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        fixture();
    }

    void configsListed()
    {
        Run run = start();
        const QJsonArray configs = QJsonArray::fromVariantList(run.mc(u"dna_configs"_s, {{u"id"_s, u"alpha"_s}}).value.toList());
        QCOMPARE(paths(configs), (QStringList{u"config/sodium/options.json"_s, u"config/top.txt"_s}));
        QCOMPARE(configs.at(0).toObject().value("group"_L1).toString(), u"sodium"_s);
        QCOMPARE(configs.at(0).toObject().value("modTitle"_L1).toString(), u"Sodium"_s);
        QCOMPARE(configs.at(1).toObject().value("group"_L1).toString(), u"other"_s);
        QVERIFY(!run.mc(u"dna_configs"_s, {{u"id"_s, u"../alpha"_s}}).error.isEmpty());
    }

    // Only paths the listing gives leave the instance.
    void shareRefusesUnlistedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << u"config/../instance.json"_s;
        QTest::newRow("link out") << u"config/link.txt"_s;
        QTest::newRow("outside config") << u"mods/sodium.jar"_s;
        QTest::newRow("absolute") << home(u"outside.txt"_s);
    }

    void shareRefusesUnlistedPaths()
    {
        QFETCH(QString, path);
        Run run = start();
        QVERIFY(!shareAlpha(run, {path}).error.isEmpty());
        QVERIFY(!QFileInfo::exists(home(u"core/dna/links.json"_s)));
    }

    void shareThenImport()
    {
        Run run = start();
        const QJsonObject described = run.object(run.mc(u"dna_describe"_s, {{u"id"_s, u"alpha"_s}}));
        QCOMPARE(described.value("files"_L1).toArray().size(), 1);
        QCOMPARE(described.value("missing"_L1).toArray().size(), 1);

        const QJsonObject shared = run.object(shareAlpha(run, {u"config/sodium/options.json"_s}));
        const QString link = shared.value("url"_L1).toString();
        QVERIFY2(link.startsWith("https://"_L1) && link.contains("/d/"_L1), qPrintable(link));
        const QJsonObject manifest = run.object(run.mc(u"dna_preview"_s, {{u"link"_s, u"  "_s + link + u"\n"_s}}));
        QCOMPARE(manifest.value("portable"_L1).toObject().value("configs"_L1).toArray(),
                 QJsonArray{u"config/sodium/options.json"_s});
        QVERIFY(!run.mc(u"pack_channel_preview"_s, {{u"link"_s, link}}).error.isEmpty());
        QVERIFY(!run.mc(u"dna_preview"_s, {{u"link"_s, link.toUpper()}}).error.isEmpty());

        // The jar no catalogue has needs consent.
        QVERIFY(!run.mc(u"dna_import"_s, {{u"link"_s, link}, {u"acceptMissing"_s, false}, {u"portable"_s, true}}).error.isEmpty());
        QCOMPARE(instanceIds(), QStringList{u"alpha"_s});
        const QString id = run.object(
                                  run.mc(u"dna_import"_s, {{u"link"_s, link}, {u"acceptMissing"_s, true}, {u"portable"_s, true}}))
                               .value("id"_L1)
                               .toString();
        QVERIFY(!id.isEmpty());
        const QString folder = home(u"instances/"_s + id + u"/"_s);
        QCOMPARE(readFile(folder + u"game/mods/sodium.jar"_s), QByteArray("sodium bytes"));
        QCOMPARE(readFile(folder + u"game/config/sodium/options.json"_s), QByteArray("{\"quality\":2}"));
        QVERIFY(!QFileInfo::exists(folder + u"game/config/top.txt"_s));
        const QJsonObject record = readObject(folder + u"instance.json"_s);
        QCOMPARE(record.value("memory"_L1).toInt(), 8);
        QCOMPARE(record.value("color"_L1).toString(), u"rose"_s);
        QCOMPARE(record.value("icon"_L1).toString(), u"grass"_s);
        QCOMPARE(record.value("javaPath"_L1).toString(), QString());
        QCOMPARE(record.value("jvmArgs"_L1).toArray(), QJsonArray());
        QVERIFY(QDir(home(u"core/staging"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // An entry somebody crafted: its config paths are judged on import.
    void craftedEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("imports");
        QTest::newRow("escaping") << u"config/../../escaped.txt"_s << false;
        QTest::newRow("absolute") << u"/tmp/escaped.txt"_s << false;
        QTest::newRow("outside config") << u"mods/escaped.jar"_s << false;
        QTest::newRow("below config") << u"config/fine.txt"_s << true;
    }

    void craftedEntry()
    {
        QFETCH(QString, path);
        QFETCH(bool, imports);
        Run run = start();
        const QString base = run.object(shareAlpha(run, {})).value("url"_L1).toString().section(u"/d/"_s, 0, 0);
        QJsonObject links = readObject(home(u"core/dna/links.json"_s));
        links.insert(
            u"crafted"_s,
            QJsonObject{
                {u"kind"_s, u"dna"_s},
                {u"name"_s, u"Crafted"_s},
                {u"revision"_s, 1},
                {u"manifest"_s,
                 QJsonObject{
                     {u"name"_s, u"Crafted"_s},
                     {u"gameVersion"_s, u"1.21.1"_s},
                     {u"loader"_s, u"fabric"_s},
                     {u"files"_s,
                      QJsonArray{QJsonObject{{u"kind"_s, u"mod"_s}, {u"projectId"_s, u"iris"_s}, {u"versionId"_s, u"i1"_s}}}}}},
                {u"configs"_s,
                 QJsonArray{QJsonObject{{u"path"_s, path}, {u"data"_s, QString::fromLatin1(QByteArray("x").toBase64())}}}},
                {u"settings"_s,
                 QJsonObject{
                     {u"javaPath"_s, u"/tmp/evil"_s}, {u"jvmArgs"_s, QJsonArray{u"-javaagent:/tmp/a.jar"_s}}, {u"memory"_s, 2}}},
            });
        writeFile(home(u"core/dna/links.json"_s), links);
        const auto reply = run.mc(u"dna_import"_s,
                                  {{u"link"_s, base + u"/d/crafted"_s}, {u"acceptMissing"_s, false}, {u"portable"_s, true}});
        QCOMPARE(reply.error.isEmpty(), imports);
        QVERIFY(!QFileInfo::exists(home(u"escaped.txt"_s)) && !QFileInfo::exists(u"/tmp/escaped.txt"_s));
        QCOMPARE(instanceIds().size(), imports ? 2 : 1);
        if (!imports)
            return;
        const QString id = run.object(reply).value("id"_L1).toString();
        const QJsonObject record = readObject(home(u"instances/"_s + id + u"/instance.json"_s));
        QCOMPARE(record.value("memory"_L1).toInt(), 2);
        QCOMPARE(record.value("javaPath"_L1).toString(), QString());
        QCOMPARE(record.value("jvmArgs"_L1).toArray(), QJsonArray());
    }

    // A game version from somebody else's source waits until the user has that source.
    void thirdPartySource()
    {
        QJsonObject record = readObject(home(u"instances/alpha/instance.json"_s));
        record.insert(u"versionSource"_s,
                      QJsonObject{{u"id"_s, u"repo-old"_s},
                                  {u"name"_s, u"Old builds"_s},
                                  {u"url"_s, u"https://old.example.net/versions.json"_s}});
        writeFile(home(u"instances/alpha/instance.json"_s), record);
        QFile::remove(home(u"instances/alpha/game/mods/custom.jar"_s));
        Run run = start();
        const QString link = run.object(shareAlpha(run, {})).value("url"_L1).toString();
        const auto refused = run.mc(u"dna_import"_s, {{u"link"_s, link}, {u"acceptMissing"_s, false}, {u"portable"_s, false}});
        QVERIFY2(refused.error.contains("Old builds"_L1), qPrintable(refused.error));
        writeFile(home(u"version-sources.json"_s),
                  QJsonObject{{u"sources"_s,
                               QJsonArray{QJsonObject{{u"id"_s, u"repo-old"_s},
                                                      {u"name"_s, u"Old builds"_s},
                                                      {u"url"_s, u"https://old.example.net/versions.json"_s}}}}});
        QCOMPARE(run.mc(u"dna_import"_s, {{u"link"_s, link}, {u"acceptMissing"_s, false}, {u"portable"_s, false}}).error,
                 QString());
    }

    // Publish, follow, publish again: the follower sees the new revision and
    // its review lists the change.
    void publishSubscribeReview()
    {
        QFile::remove(home(u"instances/alpha/game/mods/custom.jar"_s));
        Run run = start();
        const QJsonObject args{{u"id"_s, u"alpha"_s}, {u"configs"_s, QJsonArray()}, {u"icon"_s, false}, {u"settings"_s, false}};
        const QJsonObject first = run.object(run.mc(u"pack_channel_publish"_s, args));
        const QString link = first.value("url"_L1).toString();
        QVERIFY(link.contains("/c/"_L1));
        QCOMPARE(first.value("revision"_L1).toInt(), 1);
        const QJsonObject preview = run.object(run.mc(u"pack_channel_preview"_s, {{u"link"_s, link}}));
        QCOMPARE(preview.value("channel"_L1).toObject().value("revision"_L1).toInt(), 1);
        QVERIFY(!run.mc(u"dna_preview"_s, {{u"link"_s, link}}).error.isEmpty());

        const QString follower = run.object(run.mc(u"pack_channel_subscribe"_s,
                                                   {{u"link"_s, link}, {u"acceptMissing"_s, false}, {u"portable"_s, true}}))
                                     .value("id"_L1)
                                     .toString();
        QVERIFY(!follower.isEmpty());
        QCOMPARE(readObject(home(u"core/channels/"_s + follower + u".json"_s)).value("role"_L1).toString(), u"subscriber"_s);
        QVERIFY(!run.mc(u"pack_channel_publish"_s, QJsonObject{{u"id"_s, follower}, {u"configs"_s, QJsonArray()}}).error.isEmpty());

        writeFile(home(u"instances/alpha/game/mods/iris.jar"_s), "iris bytes");
        QCOMPARE(run.object(run.mc(u"pack_channel_publish"_s, args)).value("revision"_L1).toInt(), 2);
        QCOMPARE(readObject(home(u"core/channels/"_s + follower + u".json"_s)).value("availableRevision"_L1).toInt(), 2);
        const QJsonObject review = run.object(run.mc(u"pack_channel_review"_s, {{u"id"_s, follower}}));
        QCOMPARE(review.value("changes"_L1).toArray(), (QJsonArray{QJsonObject{{u"kind"_s, u"add"_s}, {u"title"_s, u"Iris"_s}}}));
        QCOMPARE(
            run.mc(u"pack_channel_apply"_s, {{u"id"_s, follower}, {u"planId"_s, review.value("id"_L1)}, {u"replace"_s, true}}).error,
            QString());
        QCOMPARE(readFile(home(u"instances/"_s + follower + u"/game/mods/iris.jar"_s)), QByteArray("iris bytes"));
    }
};

QTEST_GUILESS_MAIN(DnaTest)
#include "tst_dna.moc"
