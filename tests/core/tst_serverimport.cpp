#include "corerun.h"
#include "statusresponder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// A server's published state as the stand-in core reads it for a new instance
// ("server_inspect", against status responders on the loopback interface),
// and the catalogue mods an AI run may pick from its list ("server_mods").
class ServerImportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    CoreRun start(const QString &reply = u"{\"variants\": []}"_s)
    {
        writeFile(home(u"core/ai/scripts/server.json"_s),
                  QJsonObject{{u"access"_s, QJsonObject{{u"available"_s, true}}},
                              {u"replies"_s, QJsonArray{QJsonObject{{u"action"_s, u"server_mods"_s}, {u"text"_s, reply}}}}});
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"aiScript"_s, u"server"_s}});
        return startCore<CoreRun>(m_home->path(),
                                  {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    static BridgeRecorder::Reply inspect(CoreRun &run, const QString &address)
    {
        return run.call(u"minecraft"_s, {{u"action"_s, u"server_inspect"_s}, {u"args"_s, QJsonObject{{u"address"_s, address}}}});
    }

    static QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

    static QJsonArray mods(const QStringList &ids)
    {
        QJsonArray out;
        for (const QString &id : ids)
            out.append(QJsonObject{{u"modId"_s, id}, {u"modmarker"_s, u"1.0"_s}});
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"acc1"_s}}}});
    }

    void inspect_data()
    {
        QTest::addColumn<QJsonObject>("status");
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<bool>("listError");

        const QJsonObject description{{u"text"_s, u"\u00a7aHello\u0007 there"_s}};
        QTest::newRow("forge") << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"Forge 1.20.1"_s}}},
                                              {u"description"_s, description},
                                              {u"forgeData"_s,
                                               QJsonObject{{u"mods"_s, mods({u"minecraft"_s, u"forge"_s, u"create"_s, u"jei"_s})}}}}
                               << u"forge"_s << QStringList{u"create"_s, u"jei"_s} << false << false;
        QTest::newRow("neoforge") << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"1.21.1"_s}}},
                                                 {u"forgeData"_s, QJsonObject{{u"mods"_s, mods({u"neoforge"_s, u"sodium"_s})}}}}
                                  << u"neoforge"_s << QStringList{u"sodium"_s} << false << false;
        QTest::newRow("old forge modinfo")
            << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"1.12.2"_s}}},
                           {u"modinfo"_s,
                            QJsonObject{{u"type"_s, u"FML"_s}, {u"modList"_s, QJsonArray{QJsonObject{{u"modid"_s, u"ic2"_s}}}}}}}
            << u"forge"_s << QStringList{u"ic2"_s} << false << false;
        QTest::newRow("fabric named") << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"Fabric 1.21.1"_s}}}} << u"fabric"_s
                                      << QStringList{} << false << false;
        QTest::newRow("vanilla") << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"1.21.1"_s}}}} << u"unknown"_s
                                 << QStringList{} << false << false;
        QStringList many;
        QJsonArray entries{QJsonObject{{u"modId"_s, QString(129, u'x')}}};
        for (int i = 0; i < 1100; ++i) {
            entries.append(QJsonObject{{u"modId"_s, u"mod%1"_s.arg(i)}});
            if (i < 1024)
                many.append(u"mod%1"_s.arg(i));
        }
        QTest::newRow("bounded list") << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"1.20.1"_s}}},
                                                     {u"forgeData"_s, QJsonObject{{u"mods"_s, entries}}}}
                                      << u"forge"_s << many << true << false;
        QTest::newRow("packed list") << QJsonObject{{u"version"_s, QJsonObject{{u"name"_s, u"1.20.1"_s}}},
                                                    {u"forgeData"_s,
                                                     QJsonObject{{u"d"_s, u"\u0101\u0202"_s}, {u"truncated"_s, false}}}}
                                     << u"forge"_s << QStringList{} << false << true;
    }

    void inspect()
    {
        QFETCH(QJsonObject, status);
        QFETCH(QString, loader);
        QFETCH(QStringList, ids);
        QFETCH(bool, truncated);
        QFETCH(bool, listError);
        StatusResponder server(StatusResponder::Answer, json(status));
        CoreRun run = start();
        const auto reply = inspect(run, u"  "_s + server.address() + u" "_s);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject report = object(reply.value);
        QCOMPARE(report.value("address"_L1).toString(), server.address());
        QCOMPARE(report.value("loader"_L1).toString(), loader);
        QStringList got;
        for (const QJsonValue &value : report.value("advertisedMods"_L1).toArray())
            got.append(value.toString());
        QCOMPARE(got, ids);
        QCOMPARE(report.value("truncated"_L1).toBool(), truncated);
        QCOMPARE(report.contains("modListError"_L1), listError);
        const QString advertised = status.value("version"_L1).toObject().value("name"_L1).toString();
        QCOMPARE(report.value("advertisedVersion"_L1).toString(), advertised);
        const QString id = advertised.section(u' ', -1);
        QCOMPARE(report.value("versions"_L1).toArray(), (QJsonArray{id}));
        if (QTest::currentDataTag() == "forge"_L1)
            QCOMPARE(report.value("motd"_L1).toString(), u"Hello  there"_s);
    }

    void refusals()
    {
        CoreRun run = start();
        for (const QString &bad : {u""_s, u"   "_s, u"host:0"_s, u"host:70000"_s, u"bad host"_s, QString(256, u'a')})
            QVERIFY2(inspect(run, bad).error.contains("message.core.badServerAddress"_L1), qPrintable(bad));
        // Test runs reach nothing beyond this machine.
        QVERIFY(inspect(run, u"play.example.net"_s).error.contains("message.core.serverUnreachable"_L1));
        StatusResponder silent(StatusResponder::Silent);
        QVERIFY(inspect(run, silent.address()).error.contains("message.core.serverUnreachable"_L1));
    }

    void serverMods()
    {
        const auto version = [](const QString &id, const QString &loader) {
            return QJsonObject{{u"id"_s, id},
                               {u"version_number"_s, u"1"_s},
                               {u"game_versions"_s, QJsonArray{u"1.20.1"_s}},
                               {u"loaders"_s, QJsonArray{loader}},
                               {u"files"_s, QJsonArray{}}};
        };
        const auto project = [&](const QString &slug, const QString &title, const QString &loader) {
            return QJsonObject{{u"project_id"_s, u"p-"_s + slug},
                               {u"slug"_s, slug},
                               {u"title"_s, title},
                               {u"project_type"_s, u"mod"_s},
                               {u"versions"_s, QJsonArray{version(slug + u"-1"_s, loader)}}};
        };
        writeFile(
            home(u"core/catalog/modrinth.json"_s),
            QJsonObject{
                {u"projects"_s,
                 QJsonArray{project(u"create"_s, u"Create"_s, u"forge"_s), project(u"jei"_s, u"Just Enough Items"_s, u"forge"_s),
                            project(u"waystones-mod"_s, u"Waystones"_s, u"forge"_s),
                            project(u"sodium"_s, u"Sodium"_s, u"fabric"_s), project(u"other"_s, u"Other"_s, u"forge"_s)}}});
        StatusResponder server(
            StatusResponder::Answer,
            json({{u"version"_s, QJsonObject{{u"name"_s, u"1.20.1"_s}}},
                  {u"forgeData"_s, QJsonObject{{u"mods"_s, mods({u"create"_s, u"jei"_s, u"waystones"_s, u"sodium"_s})}}}}));
        CoreRun run = start(
            u"{\"variants\": [{\"name\": \"Server\", \"mods\": [{\"slug\": \"create\"}, {\"slug\": \"other\"}]}]}"_s);
        const QJsonObject args{{u"address"_s, server.address()},
                               {u"gameVersion"_s, u"1.20.1"_s},
                               {u"loader"_s, u"forge"_s},
                               {u"accountId"_s, u"acc1"_s},
                               {u"requestId"_s, u"qt-server"_s}};
        const auto early = run.call(u"launcher_ai"_s, {{u"action"_s, u"server_mods"_s}, {u"args"_s, args}});
        QVERIFY(early.error.contains("message.core.inspectFirst"_L1));

        QVERIFY(inspect(run, server.address()).error.isEmpty());
        const auto reply = run.call(u"launcher_ai"_s, {{u"action"_s, u"server_mods"_s}, {u"args"_s, args}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonArray picked = object(reply.value).value("variants"_L1).toArray().at(0).toObject().value("mods"_L1).toArray();
        QCOMPARE(picked.size(), 1); // "other" was never a candidate
        QCOMPARE(picked.at(0).toObject().value("projectId"_L1).toString(), u"p-create"_s);

        // The candidates: fitting catalogue mods named by slug or by title.
        const QJsonObject sent = lastModelRequest(m_home->path());
        QStringList candidates;
        for (const QJsonValue &value : sent.value("candidates"_L1).toArray())
            candidates.append(value.toObject().value("slug"_L1).toString());
        candidates.sort();
        QCOMPARE(candidates, (QStringList{u"create"_s, u"jei"_s, u"waystones-mod"_s}));
    }
};

QTEST_GUILESS_MAIN(ServerImportTest)
#include "tst_serverimport.moc"
