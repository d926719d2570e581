#include "corerun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// The library organizer's side of the stand-in core: the suggestions held to
// the library and to each instance's installed catalogue projects ("organize"),
// and the write of the rows taken, checked whole before anything is stored
// ("organize_apply").
class OrganizeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    CoreRun start(const QJsonObject &answer = {})
    {
        const QString text = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        writeFile(home(u"core/ai/scripts/organize.json"_s),
                  QJsonObject{{u"access"_s, QJsonObject{{u"available"_s, true}}},
                              {u"replies"_s, QJsonArray{QJsonObject{{u"action"_s, u"organize"_s}, {u"text"_s, text}}}}});
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"aiScript"_s, u"organize"_s}});
        return startCore<CoreRun>(m_home->path(),
                                  {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    void writeInstance(const QString &id, const QString &name, const QString &colour)
    {
        writeFile(home(u"instances/"_s + id + u"/instance.json"_s),
                  QJsonObject{{u"name"_s, name},
                              {u"gameVersion"_s, u"1.21.1"_s},
                              {u"loader"_s, u"fabric"_s},
                              {u"color"_s, colour},
                              {u"group"_s, u"Old"_s},
                              {u"icon"_s, u"/assets/minecraft.svg"_s}});
    }

    static BridgeRecorder::Reply apply(CoreRun &run, const QJsonArray &rows)
    {
        return run.call(u"minecraft"_s, {{u"action"_s, u"organize_apply"_s}, {u"args"_s, QJsonObject{{u"instances"_s, rows}}}});
    }

    QJsonObject stored(const QString &id) const
    {
        return QJsonDocument::fromJson(readFile(home(u"instances/"_s + id + u"/instance.json"_s))).object();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"acc1"_s}}}});
        writeInstance(u"a"_s, u"Alpha\u0007\nline"_s, u"rose"_s);
        writeInstance(u"b"_s, u"Beta"_s, u"teal"_s);
        const QByteArray bytes = "create bytes";
        const auto project = [&](const QString &slug, const QString &icon, const QByteArray &blob) {
            return QJsonObject{{u"project_id"_s, u"p-"_s + slug},
                               {u"slug"_s, slug},
                               {u"title"_s, u"Title "_s + slug},
                               {u"project_type"_s, u"mod"_s},
                               {u"icon_url"_s, icon},
                               {u"versions"_s,
                                QJsonArray{QJsonObject{{u"id"_s, slug + u"-1"_s},
                                                       {u"version_number"_s, u"1"_s},
                                                       {u"game_versions"_s, QJsonArray{u"1.21.1"_s}},
                                                       {u"loaders"_s, QJsonArray{u"fabric"_s}},
                                                       {u"files"_s,
                                                        QJsonArray{QJsonObject{{u"filename"_s, slug + u".jar"_s},
                                                                               {u"sha1"_s, writeBlob(m_home->path(), blob)},
                                                                               {u"size"_s, blob.size()}}}}}}}};
        };
        writeFile(home(u"core/catalog/modrinth.json"_s),
                  QJsonObject{{u"projects"_s,
                               QJsonArray{project(u"create"_s, u"https://cdn.vyn.test/create.png"_s, bytes),
                                          project(u"plain"_s, u"http://cdn.vyn.test/plain.png"_s, "plain bytes"),
                                          project(u"absent"_s, u"https://cdn.vyn.test/absent.png"_s, "x")}}});
        writeFile(home(u"instances/a/game/mods/create.jar"_s), bytes);
        writeFile(home(u"instances/a/game/mods/plain.jar"_s), "plain bytes");
    }

    void organizeHeldToTheLibrary()
    {
        const QJsonArray given{
            QJsonObject{{u"id"_s, u"a"_s},
                        {u"group"_s, u"  Tech\u0001 "_s + QString(80, u'g')},
                        {u"color"_s, u"mint"_s},
                        {u"iconSlug"_s, u"create"_s}},
            QJsonObject{{u"id"_s, u"a"_s}, {u"group"_s, u"Again"_s}}, QJsonObject{{u"id"_s, u"ghost"_s}, {u"group"_s, u"X"_s}},
            QJsonObject{{u"id"_s, u"b"_s}, {u"group"_s, u"Calm"_s}, {u"color"_s, u"chartreuse"_s}, {u"iconSlug"_s, u"absent"_s}}};
        CoreRun run = start(QJsonObject{{u"instances"_s, given}});
        const auto reply = run.call(
            u"launcher_ai"_s,
            {{u"action"_s, u"organize"_s}, {u"args"_s, QJsonObject{{u"accountId"_s, u"acc1"_s}, {u"requestId"_s, u"qt-org"_s}}}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonArray rows = object(reply.value).value("instances"_L1).toArray();
        QCOMPARE(rows.size(), 2);
        const QJsonObject a = rows.at(0).toObject();
        QCOMPARE(a.value("id"_L1).toString(), u"a"_s);
        QVERIFY(a.value("group"_L1).toString().startsWith("Tech g"_L1));
        QCOMPARE(a.value("group"_L1).toString().size(), 64);
        QCOMPARE(a.value("color"_L1).toString(), u"mint"_s);
        QCOMPARE(a.value("icon"_L1).toString(), u"https://cdn.vyn.test/create.png"_s);
        QCOMPARE(a.value("iconTitle"_L1).toString(), u"Title create"_s);
        const QJsonObject b = rows.at(1).toObject();
        QCOMPARE(b.value("color"_L1).toString(), u"teal"_s); // its own colour
        QVERIFY(!b.contains("icon"_L1)); // not installed there

        // What the model saw: names without control characters, and the mod titles.
        const QJsonObject sent = lastModelRequest(m_home->path());
        const QJsonObject first = sent.value("instances"_L1).toArray().at(0).toObject();
        QCOMPARE(first.value("name"_L1).toString(), u"Alpha line"_s);
        QCOMPARE(first.value("mods"_L1).toArray().size(), 2);
    }

    void applyChecksEveryRowFirst()
    {
        CoreRun run = start();
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "picture";
        writeFile(home(u"pictures/cdn.vyn.test/create.png"_s), png);
        const QString served = QUrl::fromLocalFile(home(u"pictures/cdn.vyn.test/create.png"_s)).toString();
        const QJsonObject good{{u"id"_s, u"a"_s}, {u"group"_s, u" Tech "_s}, {u"color"_s, u"mint"_s}, {u"icon"_s, served}};
        const QJsonObject keep{{u"id"_s, u"b"_s}, {u"group"_s, u"Calm"_s}, {u"color"_s, u"teal"_s}, {u"icon"_s, QString()}};

        const auto refused = [&](const QJsonObject &bad) {
            const auto reply = apply(run, {good, bad});
            QVERIFY(!reply.error.isEmpty());
            QCOMPARE(stored(u"a"_s).value("group"_L1).toString(), u"Old"_s); // nothing written
        };
        refused(QJsonObject{{u"id"_s, u"b"_s}, {u"group"_s, u"bad\nname"_s}, {u"color"_s, u"teal"_s}});
        refused(QJsonObject{{u"id"_s, u"b"_s}, {u"group"_s, QString(65, u'g')}, {u"color"_s, u"teal"_s}});
        refused(QJsonObject{{u"id"_s, u"b"_s}, {u"group"_s, u"G"_s}, {u"color"_s, u"chartreuse"_s}});
        writeFile(home(u"outside.png"_s), png);
        refused(QJsonObject{{u"id"_s, u"b"_s},
                            {u"group"_s, u"G"_s},
                            {u"color"_s, u"teal"_s},
                            {u"icon"_s, QUrl::fromLocalFile(home(u"outside.png"_s)).toString()}});
        writeFile(home(u"pictures/cdn.vyn.test/text.png"_s), "not a picture");
        refused(QJsonObject{{u"id"_s, u"b"_s},
                            {u"group"_s, u"G"_s},
                            {u"color"_s, u"teal"_s},
                            {u"icon"_s, QUrl::fromLocalFile(home(u"pictures/cdn.vyn.test/text.png"_s)).toString()}});

        const auto reply = apply(run, {good, keep, QJsonObject{{u"id"_s, u"gone"_s}, {u"group"_s, u"\n"_s}}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject a = stored(u"a"_s);
        QCOMPARE(a.value("group"_L1).toString(), u"Tech"_s);
        QCOMPARE(a.value("color"_L1).toString(), u"mint"_s);
        QCOMPARE(a.value("icon"_L1).toString(), u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()));
        QCOMPARE(a.value("name"_L1).toString(), u"Alpha\u0007\nline"_s); // the rest of the record stays
        QCOMPARE(stored(u"b"_s).value("icon"_L1).toString(), u"/assets/minecraft.svg"_s);
        QCOMPARE(stored(u"b"_s).value("color"_L1).toString(), u"teal"_s);
    }
};

QTEST_GUILESS_MAIN(OrganizeTest)
#include "tst_organize.moc"
