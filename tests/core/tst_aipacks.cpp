#include "corerun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// Mods for a new pack or for an instance through the stand-in core's AI run:
// what the model is sent, and how its answer is held to the catalogue and the
// target, over a small catalogue and a scripted provider.
class AiPacksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    QJsonObject version(const QString &id, const QStringList &games, const QStringList &loaders)
    {
        const QByteArray bytes = id.toUtf8() + " bytes";
        return {{u"id"_s, id},
                {u"version_number"_s, id.section(u'-', -1)},
                {u"name"_s, id},
                {u"game_versions"_s, QJsonArray::fromStringList(games)},
                {u"loaders"_s, QJsonArray::fromStringList(loaders)},
                {u"files"_s,
                 QJsonArray{QJsonObject{
                     {u"filename"_s, id + u".jar"_s}, {u"sha1"_s, writeBlob(m_home->path(), bytes)}, {u"size"_s, bytes.size()}}}}};
    }

    QJsonObject project(const QString &slug, const QString &type, const QJsonArray &versions, const QString &icon)
    {
        return {{u"project_id"_s, u"p-"_s + slug},
                {u"slug"_s, slug},
                {u"title"_s, u"Title of "_s + slug},
                {u"project_type"_s, type},
                {u"categories"_s, QJsonArray{u"utility"_s}},
                {u"description"_s, u"About "_s + slug},
                {u"icon_url"_s, icon},
                {u"versions"_s, versions}};
    }

    void writeCatalogue()
    {
        const QString fabric = u"fabric"_s;
        const QJsonArray projects{
            project(u"alpha"_s, u"mod"_s,
                    {version(u"alpha-2"_s, {u"1.21.1"_s}, {fabric, u"quilt"_s}), version(u"alpha-1"_s, {u"1.20.1"_s}, {fabric})},
                    u"https://cdn.vyn.test/alpha.png"_s),
            project(u"beta"_s, u"mod"_s, {version(u"beta-1"_s, {u"1.21.1"_s}, {fabric})}, u"http://cdn.vyn.test/beta.png"_s),
            project(u"gamma"_s, u"mod"_s, {version(u"gamma-1"_s, {u"1.20.1"_s}, {fabric})}, {}),
            project(u"delta"_s, u"mod"_s, {version(u"delta-1"_s, {u"1.21.1"_s}, {fabric})}, {}),
            project(u"neo"_s, u"mod"_s, {version(u"neo-1"_s, {u"1.21.1"_s}, {u"neoforge"_s})}, {}),
            project(u"texture"_s, u"resourcepack"_s, {version(u"texture-1"_s, {u"1.21.1"_s}, {u"minecraft"_s})}, {}),
        };
        writeFile(home(u"core/catalog/modrinth.json"_s), QJsonObject{{u"projects"_s, projects}});
    }

    void writeInstance(const QString &id, const QString &loader)
    {
        writeFile(home(u"instances/"_s + id + u"/instance.json"_s),
                  QJsonObject{{u"name"_s, id}, {u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, loader}});
        // The catalogue's own bytes of alpha: the instance has it installed.
        writeFile(home(u"instances/"_s + id + u"/game/mods/alpha-2.jar"_s), "alpha-2 bytes");
    }

    static QString answer(const QJsonArray &variants)
    {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{u"variants"_s, variants}}).toJson(QJsonDocument::Compact));
    }

    static QJsonObject pick(const QString &slug, const QString &reason = u"fits"_s)
    {
        return {{u"slug"_s, slug}, {u"reason"_s, reason}};
    }

    CoreRun start(const QString &action, const QString &text)
    {
        writeFile(home(u"core/ai/scripts/packs.json"_s),
                  QJsonObject{{u"access"_s, QJsonObject{{u"available"_s, true}}},
                              {u"replies"_s, QJsonArray{QJsonObject{{u"action"_s, action}, {u"text"_s, text}}}}});
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"aiScript"_s, u"packs"_s}});
        return startCore<CoreRun>(m_home->path(),
                                  {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    static BridgeRecorder::Reply ask(CoreRun &run, const QString &action, QJsonObject args)
    {
        args.insert(u"accountId"_s, u"acc1"_s);
        args.insert(u"requestId"_s, u"qt-pack"_s);
        return run.call(u"launcher_ai"_s, {{u"action"_s, action}, {u"args"_s, args}});
    }

    static QJsonObject packArgs(const QString &gameVersion = u"1.21.1"_s, const QString &loader = u"fabric"_s, int count = 2)
    {
        return {{u"id"_s, QString()},
                {u"prompt"_s, u"a pack"_s},
                {u"gameVersion"_s, gameVersion},
                {u"loader"_s, loader},
                {u"modCount"_s, count}};
    }

    // What the model was sent: the user message of the last request, as data.
    QJsonObject sent() const { return lastModelRequest(m_home->path()); }

    static QStringList slugs(const QJsonArray &list)
    {
        QStringList out;
        for (const QJsonValue &value : list)
            out.append(value.toObject().value("slug"_L1).toString());
        return out;
    }

    static bool coded(const QString &error, const char *key)
    {
        return error.startsWith("VYN_MESSAGE "_L1) && error.contains(QLatin1String(key));
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"acc1"_s}}}});
        writeCatalogue();
    }

    // The model picks; the catalogue says what each pick is.
    void answerHeldToTheCatalogue_data()
    {
        QTest::addColumn<QJsonArray>("variants");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QStringList>>("mods");

        const QJsonObject mixed{{u"name"_s, u"Mixed"_s},
                                {u"mods"_s,
                                 QJsonArray{pick(u"nope"_s), pick(u"gamma"_s), pick(u"texture"_s), pick(u"alpha"_s),
                                            pick(u"alpha"_s), pick(u"beta"_s), pick(u"delta"_s)}}};
        QTest::newRow("unknown, unfitting, repeated and surplus slugs")
            << QJsonArray{mixed} << QStringList{u"Mixed"_s} << QList<QStringList>{{u"alpha"_s, u"beta"_s}};
        QTest::newRow("variants off the target dropped")
            << QJsonArray{QJsonObject{
                              {u"name"_s, u"Old"_s}, {u"gameVersion"_s, u"1.20.1"_s}, {u"mods"_s, QJsonArray{pick(u"alpha"_s)}}},
                          QJsonObject{{u"name"_s, u"Neo"_s}, {u"loader"_s, u"neoforge"_s}, {u"mods"_s, QJsonArray{pick(u"neo"_s)}}},
                          QJsonObject{{u"name"_s, u"Empty"_s}, {u"mods"_s, QJsonArray{pick(u"nope"_s)}}},
                          QJsonObject{{u"name"_s, u"Kept"_s}, {u"mods"_s, QJsonArray{pick(u"delta"_s)}}}}
            << QStringList{u"Kept"_s} << QList<QStringList>{{u"delta"_s}};
        QJsonArray many;
        for (int i = 0; i < 5; ++i)
            many.append(QJsonObject{{u"name"_s, u"V%1"_s.arg(i)}, {u"mods"_s, QJsonArray{pick(u"beta"_s)}}});
        QTest::newRow("at most three variants")
            << many << QStringList{u"V0"_s, u"V1"_s, u"V2"_s} << QList<QStringList>{{u"beta"_s}, {u"beta"_s}, {u"beta"_s}};
    }

    void answerHeldToTheCatalogue()
    {
        QFETCH(QJsonArray, variants);
        QFETCH(QStringList, names);
        QFETCH(QList<QStringList>, mods);
        CoreRun run = start(u"modpack"_s, answer(variants));
        const auto reply = ask(run, u"modpack"_s, packArgs());
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonArray got = object(reply.value).value("variants"_L1).toArray();
        QCOMPARE(got.size(), names.size());
        for (int i = 0; i < got.size(); ++i) {
            const QJsonObject variant = got.at(i).toObject();
            QCOMPARE(variant.value("name"_L1).toString(), names.at(i));
            QCOMPARE(variant.value("gameVersion"_L1).toString(), u"1.21.1"_s);
            QCOMPARE(variant.value("loader"_L1).toString(), u"fabric"_s);
            QCOMPARE(variant.value("requestedCount"_L1).toInt(), 2);
            QCOMPARE(slugs(variant.value("mods"_L1).toArray()), mods.at(i));
        }
    }

    // Titles, ids, versions and icons come from the catalogue; the model's own
    // words are cut and cleaned.
    void recordsFromTheCatalogue()
    {
        const QJsonObject alpha{{u"slug"_s, u"alpha"_s},
                                {u"title"_s, u"Fake title"_s},
                                {u"projectId"_s, u"p-evil"_s},
                                {u"icon"_s, u"https://evil.test/x.png"_s},
                                {u"reason"_s, u"  light\u0007 \nand\tsafe  "_s}};
        const QJsonObject beta{{u"slug"_s, u"beta"_s}, {u"icon"_s, u"https://evil.test/y.png"_s}, {u"reason"_s, QString(400, u'r')}};
        const QJsonObject variant{{u"name"_s, QString(100, u'n')},
                                  {u"description"_s, u"\u0001Line one\nline two "_s},
                                  {u"mods"_s, QJsonArray{alpha, beta}}};
        CoreRun run = start(u"modpack"_s, answer({variant}));
        const auto reply = ask(run, u"modpack"_s, packArgs());
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject got = object(reply.value).value("variants"_L1).toArray().at(0).toObject();
        QCOMPARE(got.value("name"_L1).toString().size(), 80);
        QCOMPARE(got.value("description"_L1).toString(), u"Line one line two"_s);
        const QJsonArray mods = got.value("mods"_L1).toArray();
        const QJsonObject first = mods.at(0).toObject();
        QCOMPARE(first.value("projectId"_L1).toString(), u"p-alpha"_s);
        QCOMPARE(first.value("title"_L1).toString(), u"Title of alpha"_s);
        QCOMPARE(first.value("versionId"_L1).toString(), u"alpha-2"_s);
        QCOMPARE(first.value("icon"_L1).toString(), u"https://cdn.vyn.test/alpha.png"_s);
        QCOMPARE(first.value("reason"_L1).toString(), u"light and safe"_s);
        const QJsonObject second = mods.at(1).toObject();
        QVERIFY(!second.contains("icon"_L1)); // the catalogue's icon is not https
        QCOMPARE(second.value("reason"_L1).toString().size(), 300);

        // The model was sent the target, the count and the fitting mods only.
        const QJsonObject request = sent();
        QCOMPARE(request.value("prompt"_L1).toString(), u"a pack"_s);
        QCOMPARE(request.value("modCount"_L1).toInt(), 2);
        QCOMPARE(request.value("target"_L1).toObject(), (QJsonObject{{u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}}));
        const QJsonArray candidates = request.value("candidates"_L1).toArray();
        QCOMPARE(slugs(candidates), (QStringList{u"alpha"_s, u"beta"_s, u"delta"_s}));
        QCOMPARE(candidates.at(0).toObject().keys(), (QStringList{u"categories"_s, u"description"_s, u"slug"_s, u"title"_s}));
        QStringList phases;
        for (const auto &pushed : run.recorder->events) {
            if (pushed.name == "launcher-ai-progress"_L1)
                phases.append(pushed.payload.toMap().value(u"phase"_s).toString());
        }
        phases.removeDuplicates();
        QCOMPARE(phases, (QStringList{u"intent"_s, u"catalog"_s, u"generation"_s, u"selection"_s, u"compatibility"_s, u"icons"_s}));
    }

    // "auto" resolves to the newest release with enough fitting mods and the
    // loader with most of them; under "auto" a known pair the model names stands.
    void automaticTarget()
    {
        const QJsonArray variants{
            QJsonObject{{u"name"_s, u"Plain"_s}, {u"mods"_s, QJsonArray{pick(u"alpha"_s), pick(u"beta"_s)}}},
            QJsonObject{{u"name"_s, u"Older"_s},
                        {u"gameVersion"_s, u"1.20.1"_s},
                        {u"loader"_s, u"fabric"_s},
                        {u"mods"_s, QJsonArray{pick(u"alpha"_s), pick(u"beta"_s)}}},
            QJsonObject{{u"name"_s, u"Unknown"_s}, {u"gameVersion"_s, u"9.9.9"_s}, {u"mods"_s, QJsonArray{pick(u"alpha"_s)}}}};
        CoreRun run = start(u"modpack"_s, answer(variants));
        const auto reply = ask(run, u"modpack"_s, packArgs(u"auto"_s, u"vanilla"_s, 2));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(sent().value("target"_L1).toObject(), (QJsonObject{{u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}}));
        const QJsonArray got = object(reply.value).value("variants"_L1).toArray();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(1).toObject().value("gameVersion"_L1).toString(), u"1.20.1"_s);
        // Only alpha has a 1.20.1 build, and it is that build that is queued.
        const QJsonArray older = got.at(1).toObject().value("mods"_L1).toArray();
        QCOMPARE(slugs(older), QStringList{u"alpha"_s});
        QCOMPARE(older.at(0).toObject().value("versionId"_L1).toString(), u"alpha-1"_s);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing left") << answer({QJsonObject{{u"mods"_s, QJsonArray{pick(u"nope"_s)}}}}) << packArgs()
                                      << u"aiNoCompatibleMods"_s;
        QTest::newRow("malformed text") << u"not json"_s << packArgs() << u"aiMalformed"_s;
        QTest::newRow("variants not a list") << u"{\"variants\": 3}"_s << packArgs() << u"aiMalformed"_s;
        QTest::newRow("no release has a fitting mod")
            << answer({}) << packArgs(u"auto"_s, u"forge"_s, 2) << u"aiNoCompatibleMods"_s;
        QTest::newRow("unknown version") << answer({}) << packArgs(u"0.0.0"_s) << u"aiInvalidField"_s;
    }

    void failures()
    {
        QFETCH(QString, text);
        QFETCH(QJsonObject, args);
        QFETCH(QString, key);
        CoreRun run = start(u"modpack"_s, text);
        const auto reply = ask(run, u"modpack"_s, args);
        QVERIFY2(coded(reply.error, key.toUtf8().constData()), qPrintable(reply.error));
    }

    // Mods for an instance: its own target, nothing it already has, and the
    // shown plan a refinement asks to change.
    void discoverForAnInstance()
    {
        writeInstance(u"fab"_s, u"fabric"_s);
        const QJsonArray variants{
            QJsonObject{{u"name"_s, u"More"_s}, {u"mods"_s, QJsonArray{pick(u"alpha"_s), pick(u"beta"_s), pick(u"delta"_s)}}}};
        CoreRun run = start(u"discover"_s, answer(variants));
        const QJsonObject refinement{
            {u"instruction"_s, u"fewer mods"_s},
            {u"plan"_s,
             QJsonObject{{u"name"_s, u"Before"_s},
                         {u"mods"_s, QJsonArray{QJsonObject{{u"slug"_s, u"beta"_s}, {u"title"_s, u"Beta"_s}}}}}}};
        const auto reply = ask(run, u"discover"_s,
                               {{u"id"_s, u"fab"_s},
                                {u"prompt"_s, u"maps"_s},
                                {u"gameVersion"_s, u"auto"_s},
                                {u"loader"_s, u"quilt"_s},
                                {u"modCount"_s, 6},
                                {u"refinement"_s, refinement}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject request = sent();
        QCOMPARE(request.value("target"_L1).toObject(), (QJsonObject{{u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}}));
        QCOMPARE(slugs(request.value("candidates"_L1).toArray()), (QStringList{u"beta"_s, u"delta"_s}));
        QCOMPARE(request.value("refinement"_L1).toObject(), refinement);
        const QJsonObject got = object(reply.value).value("variants"_L1).toArray().at(0).toObject();
        QCOMPARE(slugs(got.value("mods"_L1).toArray()), (QStringList{u"beta"_s, u"delta"_s}));
        QCOMPARE(got.value("requestedCount"_L1).toInt(), 6);
    }

    void discoverRefusals()
    {
        writeInstance(u"plain"_s, u"vanilla"_s);
        CoreRun run = start(u"discover"_s, answer({}));
        QVERIFY(coded(ask(run, u"discover"_s, {{u"id"_s, u"plain"_s}, {u"prompt"_s, u"x"_s}}).error, "aiNeedsLoader"));
        QVERIFY(!ask(run, u"discover"_s, {{u"prompt"_s, u"x"_s}}).error.isEmpty());
        QVERIFY(!ask(run, u"discover"_s, {{u"id"_s, u"missing"_s}, {u"prompt"_s, u"x"_s}}).error.isEmpty());
        // None of them reached the model.
        QVERIFY(!QFile::exists(home(u"core/ai/requests.jsonl"_s)));
    }
};

QTEST_GUILESS_MAIN(AiPacksTest)
#include "tst_aipacks.moc"
