#include "corerun.h"
#include "testtime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <memory>

using namespace CoreRuns;

// Pack update plans and channel summaries, the launcher update commands and
// instances made for a server, through the real bridge.
class PackUpdatesTest : public QObject
{
    Q_OBJECT

private:
    using Run = CoreRun;

    Run start(const Variables &variables = {{"VYN_LAUNCHER_TEST", ""}}) { return startCore<Run>(m_home.path(), variables); }

    QString home(const QString &relative) const { return m_home.filePath(relative); }

    void instance(const QString &id, const QString &gameVersion = QStringLiteral("1.21.1"),
                  const QString &loader = QStringLiteral("fabric"))
    {
        writeFile(home(QStringLiteral("instances/%1/instance.json").arg(id)),
                  QJsonObject{{QStringLiteral("name"), id},
                              {QStringLiteral("gameVersion"), gameVersion},
                              {QStringLiteral("loader"), loader}});
        QDir().mkpath(home(QStringLiteral("instances/%1/game/mods").arg(id)));
    }

    static QJsonObject version(const char *id, const char *label, const QStringList &games, const QStringList &loaders)
    {
        return {{QStringLiteral("id"), QLatin1String(id)},
                {QStringLiteral("version_number"), QLatin1String(label)},
                {QStringLiteral("game_versions"), QJsonArray::fromStringList(games)},
                {QStringLiteral("loaders"), QJsonArray::fromStringList(loaders)},
                {QStringLiteral("changelog"), QStringLiteral("Notes of %1").arg(QLatin1String(label))}};
    }

    // Two catalogues: a mod with a newer fitting version above one for another
    // loader, a mod already at its newest fitting version, and a resource pack.
    void catalogues()
    {
        const QStringList game{QStringLiteral("1.21.1")};
        const QStringList fabric{QStringLiteral("fabric")};
        const QJsonArray modrinth{
            QJsonObject{{QStringLiteral("project_id"), QStringLiteral("sodium")},
                        {QStringLiteral("title"), QStringLiteral("Sodium")},
                        {QStringLiteral("icon_url"), QStringLiteral("https://cdn.example.net/sodium.png")},
                        {QStringLiteral("versions"),
                         QJsonArray{
                             version("s4", "0.6.1+forge", game, {QStringLiteral("forge")}),
                             version("s3", "0.6.0", game, fabric),
                             version("s2", "0.5.11", game, fabric),
                         }}},
            QJsonObject{{QStringLiteral("project_id"), QStringLiteral("lithium")},
                        {QStringLiteral("title"), QStringLiteral("Lithium")},
                        {QStringLiteral("icon_url"), QStringLiteral("http://plain.example.net/lithium.png")},
                        {QStringLiteral("versions"),
                         QJsonArray{
                             version("l3", "0.15", {QStringLiteral("1.21.4")}, fabric),
                             version("l2", "0.14", game, fabric),
                         }}},
        };
        writeFile(home(QStringLiteral("core/catalog/modrinth.json")),
                  QJsonObject{{QStringLiteral("categories"), QJsonArray()}, {QStringLiteral("projects"), modrinth}});
        const QJsonArray curseforge{
            QJsonObject{{QStringLiteral("project_id"), QStringLiteral("cf-77")},
                        {QStringLiteral("title"), QStringLiteral("Faithful")},
                        {QStringLiteral("versions"),
                         QJsonArray{
                             version("f2", "1.21-b", game, {}),
                             version("f1", "1.21-a", game, {}),
                         }}},
        };
        writeFile(home(QStringLiteral("core/catalog/curseforge.json")),
                  QJsonObject{{QStringLiteral("categories"), QJsonArray()}, {QStringLiteral("projects"), curseforge}});
    }

    static QJsonObject entry(const char *projectId, const char *versionId, const char *label, const char *source = "modrinth")
    {
        return {{QStringLiteral("projectId"), QLatin1String(projectId)},
                {QStringLiteral("versionId"), QLatin1String(versionId)},
                {QStringLiteral("version"), QLatin1String(label)},
                {QStringLiteral("source"), QLatin1String(source)}};
    }

    // The version's file as bytes of the catalogue's blobs.
    QJsonObject withFile(QJsonObject version, const QString &filename, const QByteArray &bytes)
    {
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        writeFile(home(QStringLiteral("core/catalog/blobs/") + sha1), bytes);
        version.insert(QStringLiteral("files"),
                       QJsonArray{QJsonObject{{QStringLiteral("filename"), filename},
                                              {QStringLiteral("sha1"), sha1},
                                              {QStringLiteral("size"), bytes.size()}}});
        return version;
    }

    // "sky" holds sodium 0.5.11 ("old sodium"); the catalogue has 0.6.0 with
    // the returned bytes, and two more mods with files.
    QByteArray sodiumUpdate()
    {
        instance(QStringLiteral("sky"));
        const QByteArray fresh("new sodium");
        const QStringList game{QStringLiteral("1.21.1")};
        const QStringList fabric{QStringLiteral("fabric")};
        const auto project = [](const char *id, const char *title, const QJsonArray &versions) {
            return QJsonObject{{QStringLiteral("project_id"), QLatin1String(id)},
                               {QStringLiteral("title"), QLatin1String(title)},
                               {QStringLiteral("versions"), versions}};
        };
        writeFile(
            home(QStringLiteral("core/catalog/modrinth.json")),
            QJsonObject{
                {QStringLiteral("projects"),
                 QJsonArray{
                     project("sodium", "Sodium",
                             {withFile(version("s3", "0.6.0", game, fabric), QStringLiteral("sodium-0.6.0.jar"), fresh),
                              withFile(version("s2", "0.5.11", game, fabric), QStringLiteral("sodium.jar"), "old sodium")}),
                     project("lithium", "Lithium",
                             {withFile(version("l2", "0.14", game, fabric), QStringLiteral("lithium.jar"), "lithium")}),
                     project("iris", "Iris", {withFile(version("i1", "1.8", game, fabric), QStringLiteral("iris-1.8.jar"), "iris")}),
                 }}});
        writeFile(home(QStringLiteral("instances/sky/game/mods/sodium.jar")), "old sodium");
        writeFile(home(QStringLiteral("instances/sky/content.json")),
                  QJsonObject{{QStringLiteral("mod//sodium.jar"), entry("sodium", "s2", "0.5.11")}});
        return fresh;
    }

    // Every file under the home's instances and pack plans, with its bytes.
    QMap<QString, QByteArray> instanceFiles() const
    {
        QMap<QString, QByteArray> files;
        for (const char *folder : {"instances", "core/channels", "core/pack-plans", "core/channel-plans"}) {
            QDirIterator it(home(QLatin1String(folder)), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                files.insert(path.mid(m_home.path().size()), readFile(path));
            }
        }
        return files;
    }

    Run startPaced(int stepDelayMs)
    {
        writeFile(home(QStringLiteral("scenario.json")),
                  QJsonObject{{QStringLiteral("commands"),
                               QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("minecraft")},
                                                      {QStringLiteral("action"), QStringLiteral("pack_update_apply")},
                                                      {QStringLiteral("stepDelayMs"), stepDelayMs}}}}});
        return start({{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()}});
    }

    static QJsonObject modEntry(const char *projectId, const char *versionId, const char *title)
    {
        return {{QStringLiteral("kind"), QStringLiteral("mod")},
                {QStringLiteral("projectId"), QLatin1String(projectId)},
                {QStringLiteral("versionId"), QLatin1String(versionId)},
                {QStringLiteral("title"), QLatin1String(title)}};
    }

    // "sky" follows revision 4 of the channel "skyteam" (sodium 0.5.11 and
    // lithium); the registry's revision 6 moves sodium on, adds iris, drops
    // lithium, carries a config file and settings, one of them not portable.
    void channelFixture(const QString &configPath = QStringLiteral("config/sodium-options.json"))
    {
        sodiumUpdate();
        writeFile(home(QStringLiteral("instances/sky/game/mods/lithium.jar")), "lithium");
        writeFile(home(QStringLiteral("instances/sky/content.json")),
                  QJsonObject{{QStringLiteral("mod//sodium.jar"), entry("sodium", "s2", "0.5.11")},
                              {QStringLiteral("mod//lithium.jar"), entry("lithium", "l2", "0.14")}});
        writeFile(
            home(QStringLiteral("core/channels/sky.json")),
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Sky Team")},
                        {QStringLiteral("revision"), 4},
                        {QStringLiteral("availableRevision"), 6},
                        {QStringLiteral("url"), QStringLiteral("https://share.example/c/skyteam")},
                        {QStringLiteral("manifest"),
                         QJsonObject{{QStringLiteral("files"),
                                      QJsonArray{modEntry("sodium", "s2", "Sodium"), modEntry("lithium", "l2", "Lithium")}}}}});
        writeFile(home(QStringLiteral("core/dna/links.json")),
                  QJsonObject{{QStringLiteral("skyteam"),
                               QJsonObject{
                                   {QStringLiteral("kind"), QStringLiteral("channel")},
                                   {QStringLiteral("name"), QStringLiteral("Sky Team")},
                                   {QStringLiteral("revision"), 6},
                                   {QStringLiteral("manifest"),
                                    QJsonObject{{QStringLiteral("files"),
                                                 QJsonArray{modEntry("sodium", "s3", "Sodium"), modEntry("iris", "i1", "Iris")}}}},
                                   {QStringLiteral("configs"),
                                    QJsonArray{QJsonObject{{QStringLiteral("path"), configPath},
                                                           {QStringLiteral("data"),
                                                            QString::fromLatin1(QByteArray("{\"quality\":2}").toBase64())}}}},
                                   {QStringLiteral("settings"),
                                    QJsonObject{{QStringLiteral("memory"), 6},
                                                {QStringLiteral("color"), QStringLiteral("rose")},
                                                {QStringLiteral("javaPath"), QStringLiteral("/tmp/evil-java")}}},
                                   {QStringLiteral("icon"), QStringLiteral("https://share.example/icon.png")},
                               }}});
    }

    static QStringList changeList(const QJsonObject &review)
    {
        QStringList changes;
        for (const QJsonValue &change : review.value(QLatin1String("changes")).toArray())
            changes.append(change.toObject().value(QLatin1String("kind")).toString() + u' '
                           + change.toObject().value(QLatin1String("title")).toString());
        return changes;
    }

    static QHash<QString, QJsonObject> byFilename(const QJsonObject &plan)
    {
        QHash<QString, QJsonObject> rows;
        for (const QJsonValue &row : plan.value(QLatin1String("rows")).toArray())
            rows.insert(row.toObject().value(QLatin1String("filename")).toString(), row.toObject());
        return rows;
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void review()
    {
        instance(QStringLiteral("sky"));
        catalogues();
        const QString game = home(QStringLiteral("instances/sky/game/"));
        for (const char *file : {"mods/sodium.jar", "mods/lithium.jar.disabled", "mods/mystery.jar", "resourcepacks/faithful.zip"})
            writeFile(game + QLatin1String(file), "bytes");
        writeFile(home(QStringLiteral("instances/sky/content.json")),
                  QJsonObject{
                      {QStringLiteral("mod//sodium.jar"), entry("sodium", "s2", "0.5.11")},
                      {QStringLiteral("mod//lithium.jar.disabled"), entry("lithium", "l2", "0.14")},
                      {QStringLiteral("mod//mystery.jar"), entry("mystery", "m1", "1.0")},
                      {QStringLiteral("resourcepack//faithful.zip"), entry("cf-77", "f2", "1.21-b", "curseforge")},
                      // Gone from the disk, not identified, or pointing outside the instance: no rows.
                      {QStringLiteral("mod//removed.jar"), entry("sodium", "s2", "0.5.11")},
                      {QStringLiteral("mod//plain.jar"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Plain")}}},
                      {QStringLiteral("mod//../../../escape.jar"), entry("sodium", "s2", "0.5.11")},
                      {QStringLiteral("datapack/../..//x.zip"), entry("sodium", "s2", "0.5.11")},
                  });
        writeFile(game + QStringLiteral("mods/plain.jar"), "bytes");

        Run run = start();
        QCOMPARE(run.mc(QStringLiteral("pack_update_cached"), {{QStringLiteral("id"), QStringLiteral("sky")}}).value,
                 QVariant::fromValue(nullptr));
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const BridgeRecorder::Reply reply = run.mc(
            QStringLiteral("pack_update_review"),
            {{QStringLiteral("id"), QStringLiteral("sky")}, {QStringLiteral("silent"), true}});
        QCOMPARE(reply.error, QString());
        const QJsonObject plan = run.object(reply);
        QVERIFY(!plan.value(QLatin1String("id")).toString().isEmpty());
        const qint64 checkedAt = plan.value(QLatin1String("checkedAt")).toInteger();
        QVERIFY(checkedAt >= before && checkedAt <= QDateTime::currentSecsSinceEpoch());

        const QHash<QString, QJsonObject> rows = byFilename(plan);
        QCOMPARE(rows.size(), 4);
        const QJsonObject sodium = rows.value(QStringLiteral("sodium.jar"));
        QCOMPARE(sodium.value(QLatin1String("status")).toString(), QStringLiteral("update"));
        QCOMPARE(sodium.value(QLatin1String("current")).toString(), QStringLiteral("0.5.11"));
        QCOMPARE(sodium.value(QLatin1String("target")).toString(), QStringLiteral("0.6.0"));
        QCOMPARE(sodium.value(QLatin1String("versionId")).toString(), QStringLiteral("s3"));
        QCOMPARE(sodium.value(QLatin1String("changelog")).toString(), QStringLiteral("Notes of 0.6.0"));
        QCOMPARE(sodium.value(QLatin1String("title")).toString(), QStringLiteral("Sodium"));
        QCOMPARE(sodium.value(QLatin1String("icon")).toString(), QStringLiteral("https://cdn.example.net/sodium.png"));
        // The newest version of lithium is for another game version.
        const QJsonObject lithium = rows.value(QStringLiteral("lithium.jar.disabled"));
        QCOMPARE(lithium.value(QLatin1String("status")).toString(), QStringLiteral("current"));
        QCOMPARE(lithium.value(QLatin1String("versionId")).toString(), QStringLiteral("l2"));
        QCOMPARE(lithium.value(QLatin1String("icon")).toString(), QString());
        QCOMPARE(rows.value(QStringLiteral("mystery.jar")).value(QLatin1String("status")).toString(), QStringLiteral("unknown"));
        // A resource pack ignores the loader.
        const QJsonObject faithful = rows.value(QStringLiteral("faithful.zip"));
        QCOMPARE(faithful.value(QLatin1String("status")).toString(), QStringLiteral("current"));
        QCOMPARE(faithful.value(QLatin1String("source")).toString(), QStringLiteral("curseforge"));
        int updates = 0;
        for (const QJsonObject &row : rows)
            updates += row.value(QLatin1String("status")).toString() == QLatin1String("update");
        QCOMPARE(updates, 1);
        QCOMPARE(run.recorder->eventCount(QStringLiteral("progress")), 0);

        // A second review that finds the same keeps the plan's id (a silent
        // one from the background must not outdate the plan on screen); a
        // changed catalogue makes a new plan.
        const QJsonObject again = run.object(
            run.mc(QStringLiteral("pack_update_review"),
                   {{QStringLiteral("id"), QStringLiteral("sky")}, {QStringLiteral("silent"), true}}));
        QCOMPARE(again.value(QLatin1String("id")), plan.value(QLatin1String("id")));
        QCOMPARE(again.value(QLatin1String("rows")), plan.value(QLatin1String("rows")));
        QVERIFY(QFile::remove(game + QStringLiteral("mods/mystery.jar")));
        const QJsonObject changed = run.object(
            run.mc(QStringLiteral("pack_update_review"), {{QStringLiteral("id"), QStringLiteral("sky")}}));
        QVERIFY(changed.value(QLatin1String("id")) != plan.value(QLatin1String("id")));
        QCOMPARE(changed.value(QLatin1String("rows")).toArray().size(), 3);

        // Kept, and read back by a later run.
        QCOMPARE(readObject(home(QStringLiteral("core/pack-plans/sky.json"))), changed);
        run = start();
        const QJsonObject cached = run.object(
            run.mc(QStringLiteral("pack_update_cached"), {{QStringLiteral("id"), QStringLiteral("sky")}}));
        QCOMPARE(cached, changed);
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("escape.jar"))));
    }

    // Applying reads the stored plan only: its id and its update rows decide,
    // bytes come from the catalogue's verified blobs, and in place a restore
    // point comes first.
    void applyUpdates_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("in place") << true;
        QTest::newRow("as a copy") << false;
    }

    void applyUpdates()
    {
        QFETCH(bool, replace);
        const QByteArray fresh = sodiumUpdate();
        Run run = start();
        const QString planId = run.object(run.mc(QStringLiteral("pack_update_review"),
                                                 {{QStringLiteral("id"), QStringLiteral("sky")}}))
                                   .value(QLatin1String("id"))
                                   .toString();
        const auto send = [&](const QString &plan, const QJsonArray &selected) {
            return run.mc(QStringLiteral("pack_update_apply"),
                          {{QStringLiteral("id"), QStringLiteral("sky")},
                           {QStringLiteral("planId"), plan},
                           {QStringLiteral("selected"), selected},
                           {QStringLiteral("replace"), replace},
                           {QStringLiteral("overwriteLocal"), false},
                           {QStringLiteral("portable"), true}});
        };
        QVERIFY(!send(QStringLiteral("another-plan"), {QStringLiteral("s3")}).error.isEmpty());
        QVERIFY(!send(planId, {QStringLiteral("s9")}).error.isEmpty());
        QVERIFY(!send(planId, {}).error.isEmpty());
        QCOMPARE(readFile(home(QStringLiteral("instances/sky/game/mods/sodium.jar"))), QByteArray("old sodium"));

        const auto applied = send(planId, {QStringLiteral("s3")});
        QCOMPARE(applied.error, QString());
        const QString target = run.object(applied).value(QLatin1String("id")).toString();
        QCOMPARE(target == QLatin1String("sky"), replace);
        QCOMPARE(readFile(home(QStringLiteral("instances/%1/game/mods/sodium-0.6.0.jar").arg(target))), fresh);
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("instances/%1/game/mods/sodium.jar").arg(target))));
        QCOMPARE(readObject(home(QStringLiteral("instances/%1/content.json").arg(target))).keys(),
                 QStringList{QStringLiteral("mod//sodium-0.6.0.jar")});
        const QJsonArray points = run.object(
                                         run.mc(QStringLiteral("recovery_list"), {{QStringLiteral("id"), QStringLiteral("sky")}}))
                                      .value(QLatin1String("entries"))
                                      .toArray();
        QCOMPARE(points.size(), replace ? 1 : 0);
        QCOMPARE(QFileInfo::exists(home(QStringLiteral("core/pack-plans/sky.json"))), !replace);
        if (!replace)
            QCOMPARE(readFile(home(QStringLiteral("instances/sky/game/mods/sodium.jar"))), QByteArray("old sodium"));
    }

    // "cancel" answers at once and the apply commits nothing: no new file,
    // no copy, no recovery point; without it the progress reaches the end.
    void applyCancelled_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("in place, cancelled") << true << true;
        QTest::newRow("as a copy, cancelled") << false << true;
        QTest::newRow("in place, to the end") << true << false;
    }

    void applyCancelled()
    {
        QFETCH(bool, replace);
        QFETCH(bool, cancel);
        sodiumUpdate();
        Run run = startPaced(500);
        const QString planId = run.object(run.mc(QStringLiteral("pack_update_review"),
                                                 {{QStringLiteral("id"), QStringLiteral("sky")}}))
                                   .value(QLatin1String("id"))
                                   .toString();
        const QMap<QString, QByteArray> before = instanceFiles();
        const int apply = run.sendMc(QStringLiteral("pack_update_apply"),
                                     {{QStringLiteral("id"), QStringLiteral("sky")},
                                      {QStringLiteral("planId"), planId},
                                      {QStringLiteral("selected"), QJsonArray{QStringLiteral("s3")}},
                                      {QStringLiteral("replace"), replace}});
        QTRY_VERIFY_WITH_TIMEOUT(!run.progress().isEmpty(), TestTime::scaled(5000));
        QCOMPARE(run.progress().first().value(QStringLiteral("detail")).toString(), QStringLiteral("sodium-0.6.0.jar"));
        if (!cancel) {
            QVERIFY(run.recorder->waitForReply(apply));
            QCOMPARE(run.recorder->reply(apply).error, QString());
            QCOMPARE(run.progress().last().value(QStringLiteral("done")).toInt(), 1);
            return;
        }
        const int stop = run.call(QStringLiteral("cancel")).id;
        QVERIFY(run.recorder->waitForReply(apply));
        QVERIFY(run.order(stop) < run.order(apply));
        QVERIFY2(run.recorder->reply(apply).error.contains(QLatin1String("message.core.cancelled")),
                 qPrintable(run.recorder->reply(apply).error));
        QCOMPARE(instanceFiles(), before);
        QCOMPARE(run.mc(QStringLiteral("list")).value.toList().size(), 1);
        QVERIFY(QDir(home(QStringLiteral("core/staging"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void channelReview()
    {
        channelFixture();
        Run run = start();
        const auto reply = run.mc(QStringLiteral("pack_channel_review"), {{QStringLiteral("id"), QStringLiteral("sky")}});
        QCOMPARE(reply.error, QString());
        const QJsonObject review = run.object(reply);
        QCOMPARE(changeList(review),
                 (QStringList{QStringLiteral("update Sodium"), QStringLiteral("add Iris"), QStringLiteral("remove Lithium"),
                              QStringLiteral("config config/sodium-options.json"), QStringLiteral("settings color"),
                              QStringLiteral("settings memory")}));
        QCOMPARE(review.value(QLatin1String("conflicts")).toArray(), QJsonArray());
        QCOMPARE(review.value(QLatin1String("latest"))
                     .toObject()
                     .value(QLatin1String("channel"))
                     .toObject()
                     .value(QLatin1String("revision"))
                     .toInt(),
                 6);
        QCOMPARE(readObject(home(QStringLiteral("core/channel-plans/sky.json"))).value(QLatin1String("id")),
                 review.value(QLatin1String("id")));

        // The player moved sodium on by hand: the author's update conflicts.
        writeFile(home(QStringLiteral("instances/sky/content.json")),
                  QJsonObject{{QStringLiteral("mod//sodium.jar"), entry("sodium", "s1", "0.5.0")},
                              {QStringLiteral("mod//lithium.jar"), entry("lithium", "l2", "0.14")}});
        const QJsonArray conflicts = run.object(run.mc(QStringLiteral("pack_channel_review"),
                                                       {{QStringLiteral("id"), QStringLiteral("sky")}}))
                                         .value(QLatin1String("conflicts"))
                                         .toArray();
        QCOMPARE(conflicts.size(), 1);
        QCOMPARE(conflicts.at(0).toObject().value(QLatin1String("title")).toString(), QStringLiteral("Sodium"));
    }

    void channelApply_data()
    {
        QTest::addColumn<bool>("conflict");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("applies");
        QTest::newRow("in place") << false << false << true << true << true;
        QTest::newRow("as a copy, files only") << false << false << false << false << true;
        QTest::newRow("conflict kept") << true << false << true << true << false;
        QTest::newRow("conflict overwritten") << true << true << true << true << true;
    }

    void channelApply()
    {
        QFETCH(bool, conflict);
        QFETCH(bool, overwrite);
        QFETCH(bool, portable);
        QFETCH(bool, replace);
        QFETCH(bool, applies);
        channelFixture();
        if (conflict)
            writeFile(home(QStringLiteral("instances/sky/content.json")),
                      QJsonObject{{QStringLiteral("mod//sodium.jar"), entry("sodium", "s1", "0.5.0")},
                                  {QStringLiteral("mod//lithium.jar"), entry("lithium", "l2", "0.14")}});
        Run run = start();
        const QString planId = run.object(run.mc(QStringLiteral("pack_channel_review"),
                                                 {{QStringLiteral("id"), QStringLiteral("sky")}}))
                                   .value(QLatin1String("id"))
                                   .toString();
        const QMap<QString, QByteArray> before = instanceFiles();
        const auto reply = run.mc(QStringLiteral("pack_channel_apply"),
                                  {{QStringLiteral("id"), QStringLiteral("sky")},
                                   {QStringLiteral("planId"), planId},
                                   {QStringLiteral("selected"), QJsonArray()},
                                   {QStringLiteral("replace"), replace},
                                   {QStringLiteral("overwriteLocal"), overwrite},
                                   {QStringLiteral("portable"), portable}});
        if (!applies) {
            QVERIFY(!reply.error.isEmpty());
            QCOMPARE(instanceFiles(), before);
            return;
        }
        QCOMPARE(reply.error, QString());
        const QString target = run.object(reply).value(QLatin1String("id")).toString();
        QCOMPARE(target == QLatin1String("sky"), replace);
        const QString game = home(QStringLiteral("instances/%1/game/").arg(target));
        QCOMPARE(readFile(game + QStringLiteral("mods/sodium-0.6.0.jar")), QByteArray("new sodium"));
        QCOMPARE(readFile(game + QStringLiteral("mods/iris-1.8.jar")), QByteArray("iris"));
        QVERIFY(!QFileInfo::exists(game + QStringLiteral("mods/lithium.jar")));
        QVERIFY(!QFileInfo::exists(game + QStringLiteral("mods/sodium.jar")));
        QStringList keys = readObject(home(QStringLiteral("instances/%1/content.json").arg(target))).keys();
        QCOMPARE(keys, (QStringList{QStringLiteral("mod//iris-1.8.jar"), QStringLiteral("mod//sodium-0.6.0.jar")}));
        QCOMPARE(QFileInfo::exists(game + QStringLiteral("config/sodium-options.json")), portable);
        const QJsonObject record = readObject(home(QStringLiteral("instances/%1/instance.json").arg(target)));
        QCOMPARE(record.value(QLatin1String("memory")).toInt(4), portable ? 6 : 4);
        QCOMPARE(record.value(QLatin1String("color")).toString() == QLatin1String("rose"), portable);
        QVERIFY(!record.contains(QLatin1String("javaPath")) || record.value(QLatin1String("javaPath")).toString().isEmpty());
        const QJsonObject channel = readObject(home(QStringLiteral("core/channels/%1.json").arg(target)));
        QCOMPARE(channel.value(QLatin1String("revision")).toInt(), 6);
        QCOMPARE(channel.value(QLatin1String("availableRevision")).toInt(), 6);
        QCOMPARE(channel.value(QLatin1String("manifest")).toObject().value(QLatin1String("files")).toArray().size(), 2);
        if (!replace)
            QCOMPARE(readObject(home(QStringLiteral("core/channels/sky.json"))).value(QLatin1String("revision")).toInt(), 4);
        const QJsonArray points = run.object(
                                         run.mc(QStringLiteral("recovery_list"), {{QStringLiteral("id"), QStringLiteral("sky")}}))
                                      .value(QLatin1String("entries"))
                                      .toArray();
        QCOMPARE(points.size(), replace ? 1 : 0);
        // Applied: the same review cannot be applied twice.
        if (replace)
            QVERIFY(!run.mc(QStringLiteral("pack_channel_apply"),
                            {{QStringLiteral("id"), QStringLiteral("sky")}, {QStringLiteral("planId"), planId}})
                         .error.isEmpty());
    }

    // Refusals that leave every file as it was.
    void channelRefusals_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::newRow("escaping config") << QStringLiteral("escape");
        QTest::newRow("newer revision since the review") << QStringLiteral("newer");
        QTest::newRow("another plan id") << QStringLiteral("plan");
        QTest::newRow("not following") << QStringLiteral("unfollowed");
    }

    void channelRefusals()
    {
        QFETCH(QString, broken);
        channelFixture(broken == QLatin1String("escape") ? QStringLiteral("config/../../escaped.txt")
                                                         : QStringLiteral("config/a.json"));
        Run run = start();
        const auto review = run.mc(QStringLiteral("pack_channel_review"), {{QStringLiteral("id"), QStringLiteral("sky")}});
        QString planId = run.object(review).value(QLatin1String("id")).toString();
        if (broken == QLatin1String("escape"))
            QVERIFY(!review.error.isEmpty());
        if (broken == QLatin1String("newer")) {
            QJsonObject links = readObject(home(QStringLiteral("core/dna/links.json")));
            QJsonObject latest = links.value(QLatin1String("skyteam")).toObject();
            latest.insert(QStringLiteral("revision"), 7);
            links.insert(QStringLiteral("skyteam"), latest);
            writeFile(home(QStringLiteral("core/dna/links.json")), links);
        }
        if (broken == QLatin1String("plan"))
            planId = QStringLiteral("another");
        if (broken == QLatin1String("unfollowed"))
            QFile::remove(home(QStringLiteral("core/channels/sky.json")));
        const QMap<QString, QByteArray> before = instanceFiles();
        const auto reply = run.mc(QStringLiteral("pack_channel_apply"),
                                  {{QStringLiteral("id"), QStringLiteral("sky")},
                                   {QStringLiteral("planId"), planId},
                                   {QStringLiteral("replace"), true},
                                   {QStringLiteral("overwriteLocal"), true},
                                   {QStringLiteral("portable"), true}});
        QVERIFY(!reply.error.isEmpty());
        QCOMPARE(instanceFiles(), before);
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("instances/escaped.txt"))));
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("instances/sky/escaped.txt"))));
    }

    void badIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("missing") << QStringLiteral("nobody");
        QTest::newRow("outside") << QStringLiteral("../sky");
        QTest::newRow("empty") << QString();
    }

    void badIds()
    {
        QFETCH(QString, id);
        instance(QStringLiteral("sky"));
        writeFile(home(QStringLiteral("core/pack-plans/nobody.json")), QJsonObject{{QStringLiteral("rows"), QJsonArray()}});
        Run run = start();
        for (const char *action : {"pack_update_cached", "pack_update_review"}) {
            const BridgeRecorder::Reply reply = run.mc(QLatin1String(action),
                                                       {{QStringLiteral("id"), id}, {QStringLiteral("silent"), true}});
            QVERIFY2(!reply.error.isEmpty(), action);
        }
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("core/sky.json"))));
    }

    // Many instances' plans in one answer: a stored plan, none, a damaged one;
    // ids that name no instance, or reach outside, are left out.
    void cachedPlansOfMany()
    {
        instance(QStringLiteral("sky"));
        instance(QStringLiteral("sea"));
        instance(QStringLiteral("sand"));
        const QJsonObject stored{{QStringLiteral("id"), QStringLiteral("p1")},
                                 {QStringLiteral("rows"), QJsonArray()},
                                 {QStringLiteral("checkedAt"), 7}};
        writeFile(home(QStringLiteral("core/pack-plans/sky.json")), stored);
        writeFile(home(QStringLiteral("core/pack-plans/sand.json")), "{not json");
        writeFile(home(QStringLiteral("core/pack-plans/nobody.json")), stored);
        Run run = start();
        const QJsonArray ids{QStringLiteral("sky"),    QStringLiteral("sea"),    QStringLiteral("sand"),
                             QStringLiteral("nobody"), QStringLiteral("../sky"), QString(),
                             QStringLiteral("sky")};
        const QJsonObject plans = run.object(run.mc(QStringLiteral("pack_update_cached"), {{QStringLiteral("ids"), ids}}));
        QCOMPARE(plans.keys(), (QStringList{QStringLiteral("sand"), QStringLiteral("sea"), QStringLiteral("sky")}));
        QCOMPARE(plans.value(QLatin1String("sky")).toObject(), stored);
        QVERIFY(plans.value(QLatin1String("sea")).isNull());
        QVERIFY(plans.value(QLatin1String("sand")).isNull());
        QVERIFY(!run.mc(QStringLiteral("pack_update_cached"), {{QStringLiteral("ids"), QStringLiteral("sky")}}).error.isEmpty());
    }

    QStringList planFiles() const { return QDir(home(QStringLiteral("core/pack-plans"))).entryList(QDir::Files, QDir::Name); }

    // Many reviews in one request: a pack instance gets its rows and a plain
    // one an empty plan; ids that name no instance are left out, and what is
    // answered is what the cached plans give afterwards.
    void reviewsOfMany()
    {
        sodiumUpdate();
        instance(QStringLiteral("sea"));
        instance(QStringLiteral("sand"));
        // What a core killed while writing a plan left behind goes at the start.
        writeFile(home(QStringLiteral("core/pack-plans/sand.json.staged")), "{\"rows\":");
        Run run = start();
        const QJsonArray ids{
            QStringLiteral("sky"), QStringLiteral("sea"), QStringLiteral("nobody"), QStringLiteral("../sky"), QString(),
            QStringLiteral("sky"), QStringLiteral("sand")};
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QJsonObject plans = run.object(
            run.mc(QStringLiteral("pack_update_review"), {{QStringLiteral("ids"), ids}, {QStringLiteral("silent"), true}}));
        QCOMPARE(plans.keys(), (QStringList{QStringLiteral("sand"), QStringLiteral("sea"), QStringLiteral("sky")}));
        const QJsonArray skyRows = plans.value(QLatin1String("sky")).toObject().value(QLatin1String("rows")).toArray();
        QCOMPARE(skyRows.size(), 1);
        QCOMPARE(skyRows.at(0).toObject().value(QLatin1String("status")).toString(), QStringLiteral("update"));
        QCOMPARE(skyRows.at(0).toObject().value(QLatin1String("target")).toString(), QStringLiteral("0.6.0"));
        for (const QString &plain : {QStringLiteral("sea"), QStringLiteral("sand")}) {
            const QJsonObject plan = plans.value(plain).toObject();
            QCOMPARE(plan.value(QLatin1String("rows")).toArray(), QJsonArray());
            QVERIFY(!plan.value(QLatin1String("id")).toString().isEmpty());
            QVERIFY(plan.value(QLatin1String("checkedAt")).toInteger() >= before);
        }
        QCOMPARE(planFiles(), (QStringList{QStringLiteral("sand.json"), QStringLiteral("sea.json"), QStringLiteral("sky.json")}));
        QCOMPARE(run.object(run.mc(QStringLiteral("pack_update_cached"), {{QStringLiteral("ids"), ids}})), plans);

        const auto gone = run.mc(QStringLiteral("pack_update_review"),
                                 {{QStringLiteral("ids"), QJsonArray{QStringLiteral("nobody")}}});
        QCOMPARE(gone.error, QString());
        QCOMPARE(run.object(gone), QJsonObject());
        QVERIFY(!run.mc(QStringLiteral("pack_update_review"), {{QStringLiteral("ids"), QStringLiteral("sky")}}).error.isEmpty());
    }

    // A batch paced one instance a step: the core answers other requests
    // meanwhile; "cancel" or the front end going ends it with nothing written;
    // an instance deleted before its turn, or after it, is left out and no
    // plan of it stays behind.
    void reviewBatchInterrupted_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("to the end") << QStringLiteral("end");
        QTest::newRow("cancelled") << QStringLiteral("cancel");
        QTest::newRow("front end gone") << QStringLiteral("gone");
        QTest::newRow("instances deleted") << QStringLiteral("delete");
    }

    void reviewBatchInterrupted()
    {
        QFETCH(QString, what);
        sodiumUpdate();
        instance(QStringLiteral("sea"));
        instance(QStringLiteral("sand"));
        const int pace = TestTime::scaled(1000);
        const QJsonObject args{
            {QStringLiteral("ids"), QJsonArray{QStringLiteral("sky"), QStringLiteral("sea"), QStringLiteral("sand")}},
            {QStringLiteral("silent"), true}};
        if (what == QLatin1String("gone")) {
            writeFile(home(QStringLiteral("scenario.json")),
                      QJsonObject{{QStringLiteral("commands"),
                                   QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("minecraft")},
                                                          {QStringLiteral("action"), QStringLiteral("pack_update_apply")},
                                                          {QStringLiteral("stepDelayMs"), pace}}}}});
            QProcess core;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VYN_QT_HOME"), m_home.path());
            environment.insert(QStringLiteral("VYN_LAUNCHER_TEST"), QStringLiteral("1"));
            environment.insert(QStringLiteral("VYN_LAUNCHER_CORE_SCENARIO"), home(QStringLiteral("scenario.json")));
            core.setProcessEnvironment(environment);
            core.start(QStringLiteral(VYN_CORE_PATH));
            QVERIFY(core.waitForReadyRead(TestTime::scaled(10000)));
            const QJsonObject request{
                {QStringLiteral("id"), 1},
                {QStringLiteral("command"), QStringLiteral("minecraft")},
                {QStringLiteral("args"),
                 QJsonObject{{QStringLiteral("action"), QStringLiteral("pack_update_review")}, {QStringLiteral("args"), args}}}};
            core.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
            core.closeWriteChannel();
            QVERIFY(core.waitForFinished(TestTime::scaled(10000)));
            QCOMPARE(core.exitCode(), 0);
            QCOMPARE(planFiles(), QStringList());
            return;
        }

        Run run = startPaced(pace);
        const int batch = run.sendMc(QStringLiteral("pack_update_review"), args);
        if (what == QLatin1String("cancel")) {
            const int stop = run.call(QStringLiteral("cancel")).id;
            QVERIFY(run.recorder->waitForReply(batch, TestTime::scaled(20000)));
            QVERIFY(run.order(stop) < run.order(batch));
            QVERIFY2(run.recorder->reply(batch).error.contains(QLatin1String("message.core.cancelled")),
                     qPrintable(run.recorder->reply(batch).error));
            QCOMPARE(planFiles(), QStringList());
            return;
        }
        if (what == QLatin1String("delete")) {
            // "sea" before its turn; "sky" once its plan is written.
            QCOMPARE(run.mc(QStringLiteral("delete_with_undo"), {{QStringLiteral("id"), QStringLiteral("sea")}}).error, QString());
            QTRY_VERIFY_WITH_TIMEOUT(planFiles().contains(QStringLiteral("sky.json")), TestTime::scaled(10000));
            QCOMPARE(run.mc(QStringLiteral("delete_with_undo"), {{QStringLiteral("id"), QStringLiteral("sky")}}).error, QString());
            QVERIFY(run.recorder->waitForReply(batch, TestTime::scaled(20000)));
            QCOMPARE(run.recorder->reply(batch).error, QString());
            QCOMPARE(run.object(run.recorder->reply(batch).value).keys(), QStringList{QStringLiteral("sand")});
            QCOMPARE(planFiles(), QStringList{QStringLiteral("sand.json")});
            return;
        }
        const int list = run.sendMc(QStringLiteral("list"));
        QVERIFY(run.recorder->waitForReply(batch, TestTime::scaled(20000)));
        QVERIFY(run.order(list) < run.order(batch));
        QCOMPARE(run.object(run.recorder->reply(batch).value).keys(),
                 (QStringList{QStringLiteral("sand"), QStringLiteral("sea"), QStringLiteral("sky")}));
        QCOMPARE(planFiles(), (QStringList{QStringLiteral("sand.json"), QStringLiteral("sea.json"), QStringLiteral("sky.json")}));
    }

    // A fresh profile of a large library whose reviews are asked for as soon
    // as the core is ready, before the start's own requests: those are
    // answered first, the reviews after them, each plan whole.
    void startAnswersBeforeReviews()
    {
        constexpr int Size = 3000;
        QJsonArray ids;
        for (int i = 0; i < Size; ++i) {
            const QString id = QStringLiteral("i%1").arg(i, 4, 10, QChar(u'0'));
            instance(id);
            ids.append(id);
        }
        Run run = start();
        const int context = run.bridge->invoke(QStringLiteral("context"));
        const int review = run.sendMc(QStringLiteral("pack_update_review"),
                                      {{QStringLiteral("ids"), ids}, {QStringLiteral("silent"), true}});
        const int list = run.sendMc(QStringLiteral("list"));
        const int cached = run.sendMc(QStringLiteral("pack_update_cached"), {{QStringLiteral("ids"), ids}});
        QVERIFY(run.recorder->waitForReply(review, 60000));
        QVERIFY(run.order(context) < run.order(list));
        QVERIFY(run.order(list) < run.order(review));
        QVERIFY(run.order(cached) < run.order(review));
        QVERIFY(!run.object(run.recorder->reply(context).value).value(QLatin1String("settings")).isUndefined());
        QCOMPARE(run.recorder->reply(list).value.toList().size(), Size);
        // Asked before any review was done: no plan yet.
        const QJsonObject before = run.object(run.recorder->reply(cached).value);
        QCOMPARE(before.size(), Size);
        QVERIFY(std::all_of(before.begin(), before.end(), [](const QJsonValue &plan) { return plan.isNull(); }));

        QCOMPARE(run.recorder->reply(review).error, QString());
        const QJsonObject plans = run.object(run.recorder->reply(review).value);
        QCOMPARE(plans.size(), Size);
        const QStringList files = planFiles();
        QCOMPARE(files.size(), Size);
        for (const QString &file : files) {
            const QJsonObject plan = readObject(home(QStringLiteral("core/pack-plans/") + file));
            QCOMPARE(plan, plans.value(file.chopped(5)).toObject());
        }
    }

    // The followed channel as the dialog reads it; unfollowing removes it,
    // and an id that names no instance reaches no file.
    void channelInfoAndDetach()
    {
        instance(QStringLiteral("sky"));
        instance(QStringLiteral("plain"));
        writeFile(home(QStringLiteral("core/channels/sky.json")),
                  QJsonObject{{QStringLiteral("name"), QStringLiteral("Sky Team")},
                              {QStringLiteral("revision"), 4},
                              {QStringLiteral("url"), QStringLiteral("https://share.example/c/abc")}});
        Run run = start();
        const QJsonObject info = run.object(
            run.mc(QStringLiteral("pack_channel_info"), {{QStringLiteral("id"), QStringLiteral("sky")}}));
        QCOMPARE(info.value(QLatin1String("channel")).toObject(),
                 (QJsonObject{{QStringLiteral("revision"), 4},
                              {QStringLiteral("url"), QStringLiteral("https://share.example/c/abc")},
                              {QStringLiteral("name"), QStringLiteral("Sky Team")}}));
        const auto none = run.mc(QStringLiteral("pack_channel_info"), {{QStringLiteral("id"), QStringLiteral("plain")}});
        QCOMPARE(none.error, QString());
        QVERIFY(none.value.isNull());
        for (const char *action : {"pack_channel_info", "pack_channel_detach"})
            QVERIFY(
                !run.mc(QLatin1String(action), {{QStringLiteral("id"), QStringLiteral("../core/channels/sky")}}).error.isEmpty());
        QCOMPARE(run.mc(QStringLiteral("pack_channel_detach"), {{QStringLiteral("id"), QStringLiteral("sky")}}).error, QString());
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("core/channels/sky.json"))));
        QVERIFY(run.mc(QStringLiteral("pack_channel_info"), {{QStringLiteral("id"), QStringLiteral("sky")}}).value.isNull());
    }

    void channelSummaries()
    {
        instance(QStringLiteral("sky"));
        instance(QStringLiteral("plain"));
        writeFile(home(QStringLiteral("core/channels/sky.json")),
                  QJsonObject{{QStringLiteral("name"), QStringLiteral("Sky Team")},
                              {QStringLiteral("revision"), 4},
                              {QStringLiteral("availableRevision"), 6},
                              {QStringLiteral("url"), QStringLiteral("https://x")}});
        writeFile(home(QStringLiteral("core/channels/gone.json")),
                  QJsonObject{{QStringLiteral("name"), QStringLiteral("Gone")}, {QStringLiteral("revision"), 1}});
        Run run = start();
        const QJsonObject summaries = run.object(run.mc(QStringLiteral("pack_channel_summaries")));
        QCOMPARE(summaries,
                 (QJsonObject{{QStringLiteral("sky"),
                               QJsonObject{{QStringLiteral("name"), QStringLiteral("Sky Team")},
                                           {QStringLiteral("revision"), 4},
                                           {QStringLiteral("availableRevision"), 6}}}}));
    }

    void launcherUpdateCheck_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QString>("offered");
        QTest::newRow("no file") << QByteArray() << false << QString();
        QTest::newRow("newer") << QByteArray(R"({"version": "999.1.0", "notes": "<b>Faster</b>"})") << false
                               << QStringLiteral("999.1.0");
        QTest::newRow("older") << QByteArray(R"({"version": "0.0.1", "notes": ""})") << false << QString();
        QTest::newRow("same") << QByteArray("same") << false << QString();
        QTest::newRow("not a version") << QByteArray(R"({"version": "latest"})") << false << QString();
        QTest::newRow("test mode") << QByteArray(R"({"version": "999.1.0"})") << true << QString();
    }

    void launcherUpdateCheck()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, testMode);
        QFETCH(QString, offered);
        Run run = start({{"VYN_LAUNCHER_TEST", testMode ? "1" : ""}});
        if (file == "same") {
            const QJsonObject context = run.object(run.recorder->call(QStringLiteral("context")));
            const QString own = context.value(QLatin1String("launcherVersion")).toString();
            QVERIFY(!own.isEmpty());
            file = QJsonDocument(QJsonObject{{QStringLiteral("version"), own}}).toJson();
        }
        if (!file.isEmpty())
            writeFile(home(QStringLiteral("core/launcher-update.json")), file);
        const BridgeRecorder::Reply reply = run.recorder->call(QStringLiteral("check_launcher_update"));
        QCOMPARE(reply.error, QString());
        if (offered.isEmpty()) {
            QCOMPARE(reply.value, QVariant::fromValue(nullptr));
            return;
        }
        QCOMPARE(run.object(reply),
                 (QJsonObject{{QStringLiteral("version"), offered}, {QStringLiteral("notes"), QStringLiteral("<b>Faster</b>")}}));
    }

    void installRefused()
    {
        writeFile(home(QStringLiteral("core/launcher-update.json")), QByteArray(R"({"version": "999.1.0"})"));
        Run run = start();
        const BridgeRecorder::Reply reply = run.recorder->call(QStringLiteral("install_launcher_update"));
        QCOMPARE(reply.error, QStringLiteral("This launcher cannot install updates"));
    }

    void serverCreate_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gameVersion");
        QTest::addColumn<QString>("loader");
        QTest::addColumn<bool>("created");
        const QString v = QStringLiteral("1.21.1");
        const QString f = QStringLiteral("fabric");
        QTest::newRow("host") << QStringLiteral("play.example.net") << QStringLiteral("play.example.net") << v << f << true;
        QTest::newRow("host and port") << QStringLiteral("mc.example.net:25570") << QStringLiteral("mc.example.net:25570") << v
                                       << f << true;
        QTest::newRow("ipv4") << QStringLiteral("192.168.1.20:25565") << QStringLiteral("LAN") << v << f << true;
        QTest::newRow("ipv6") << QStringLiteral("[2001:db8::1]:25565") << QStringLiteral("Six") << v << f << true;
        QTest::newRow("empty address") << QString() << QStringLiteral("x") << v << f << false;
        QTest::newRow("path in address") << QStringLiteral("example.net/../x") << QStringLiteral("x") << v << f << false;
        QTest::newRow("port too large") << QStringLiteral("example.net:70000") << QStringLiteral("x") << v << f << false;
        QTest::newRow("broken ipv4") << QStringLiteral("300.1.1.1") << QStringLiteral("x") << v << f << false;
        QTest::newRow("spaces") << QStringLiteral("ex ample.net") << QStringLiteral("x") << v << f << false;
        QTest::newRow("blank name") << QStringLiteral("example.net") << QStringLiteral("  ") << v << f << false;
        QTest::newRow("no version") << QStringLiteral("example.net") << QStringLiteral("x") << QString() << f << false;
        QTest::newRow("unknown loader") << QStringLiteral("example.net") << QStringLiteral("x") << v << QStringLiteral("rift")
                                        << false;
    }

    void serverCreate()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, gameVersion);
        QFETCH(QString, loader);
        QFETCH(bool, created);
        instance(QStringLiteral("first"));
        writeFile(home(QStringLiteral("library-order.json")), QByteArray(R"(["first"])"));
        Run run = start();
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const BridgeRecorder::Reply reply = run.mc(QStringLiteral("server_create"),
                                                   {{QStringLiteral("address"), address},
                                                    {QStringLiteral("name"), name},
                                                    {QStringLiteral("gameVersion"), gameVersion},
                                                    {QStringLiteral("loader"), loader}});
        const QVariantList rows = run.mc(QStringLiteral("list")).value.toList();
        if (!created) {
            QVERIFY(!reply.error.isEmpty());
            QCOMPARE(rows.size(), 1);
            return;
        }
        QCOMPARE(reply.error, QString());
        const QJsonObject record = run.object(reply);
        const QString id = record.value(QLatin1String("id")).toString();
        QCOMPARE(QUuid::fromString(id).isNull(), false);
        QCOMPARE(record.value(QLatin1String("name")).toString(), name);
        QCOMPARE(record.value(QLatin1String("gameVersion")).toString(), gameVersion);
        QCOMPARE(record.value(QLatin1String("loader")).toString(), loader);
        QVERIFY(record.value(QLatin1String("createdAt")).toInteger() >= before);
        QVERIFY(QFileInfo(home(QStringLiteral("instances/%1/game/mods").arg(id))).isDir());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.last().toMap().value(QStringLiteral("id")).toString(), id);
        QCOMPARE(QJsonDocument::fromJson([&] {
                     QFile file(home(QStringLiteral("library-order.json")));
                     return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                 }())
                     .array(),
                 (QJsonArray{QStringLiteral("first"), id}));
    }

    // The plan form of "save": a name, a version and a loader make a whole instance.
    void planSave()
    {
        Run run = start();
        const BridgeRecorder::Reply reply = run.mc(QStringLiteral("save"),
                                                   {{QStringLiteral("instance"),
                                                     QJsonObject{{QStringLiteral("name"), QStringLiteral("My modpack")},
                                                                 {QStringLiteral("gameVersion"), QStringLiteral("1.20.1")},
                                                                 {QStringLiteral("loader"), QStringLiteral("forge")}}}});
        QCOMPARE(reply.error, QString());
        const QString id = run.object(reply).value(QLatin1String("id")).toString();
        const QVariantList rows = run.mc(QStringLiteral("list")).value.toList();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toMap().value(QStringLiteral("id")).toString(), id);
        QCOMPARE(rows.first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("My modpack"));
    }
};

QTEST_GUILESS_MAIN(PackUpdatesTest)
#include "tst_packupdates.moc"
