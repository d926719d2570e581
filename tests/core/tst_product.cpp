#include "corerun.h"

#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The product mode in the stand-in core: its context fields, releases and
// player statistics from core/vyn/, and the launch of its client.
class ProductTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRuns::CoreRun
    {
        QJsonObject context() { return QJsonObject::fromVariantMap(call(QStringLiteral("context")).value.toMap()); }
        QList<QVariant> payloads(const QString &name) const
        {
            QList<QVariant> list;
            for (const auto &pushed : recorder->events) {
                if (pushed.name == name)
                    list.append(pushed.payload);
            }
            return list;
        }
    };

    QTemporaryDir m_home;

    QString home(const QString &relative) const { return m_home.filePath(relative); }
    QString vyn(const QString &relative) const { return home(QStringLiteral("core/vyn/") + relative); }

    Run start(int stepDelayMs = 0)
    {
        CoreRuns::writeFile(home(QStringLiteral("scenario.json")),
                            QJsonObject{{QStringLiteral("commands"),
                                         QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("launch")},
                                                                {QStringLiteral("stepDelayMs"), stepDelayMs}}}}});
        return CoreRuns::startCore<Run>(
            m_home.path(),
            {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()}});
    }

    void releases(const QJsonArray &list)
    {
        CoreRuns::writeFile(vyn(QStringLiteral("releases.json")), QJsonDocument(list).toJson());
    }

    static QJsonObject release(const QString &name, bool installable, const QString &channel = QStringLiteral("stable"))
    {
        return {{QStringLiteral("release"), name},
                {QStringLiteral("installable"), installable},
                {QStringLiteral("channel"), channel},
                {QStringLiteral("issuedAt"), 1710504000}};
    }

    static qint64 vynPid(const QJsonObject &context)
    {
        for (const QJsonValue &client : context.value(QLatin1String("clients")).toArray()) {
            if (client.toObject().value(QLatin1String("vyn")).toBool())
                return client.toObject().value(QLatin1String("pid")).toInteger();
        }
        return 0;
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void contextFields()
    {
        Run run = start();
        QJsonObject context = run.context();
        QCOMPARE(context.value(QLatin1String("installed")), QJsonValue(QJsonValue::Null));
        QCOMPARE(context.value(QLatin1String("playTime")).toObject().value(QLatin1String("sessions")).toInt(), 0);
        CoreRuns::writeFile(vyn(QStringLiteral("installed.json")), QJsonObject{{QStringLiteral("release"), QStringLiteral("1.2")}});
        CoreRuns::writeFile(vyn(QStringLiteral("playtime.json")),
                            QJsonObject{{QStringLiteral("millis"), 5000}, {QStringLiteral("sessions"), 2}});
        context = run.context();
        QCOMPARE(context.value(QLatin1String("installed")).toObject().value(QLatin1String("release")).toString(),
                 QStringLiteral("1.2"));
        QCOMPARE(context.value(QLatin1String("playTime")).toObject().value(QLatin1String("millis")).toInt(), 5000);
        QVERIFY(context.contains(QLatin1String("settings")));
    }

    void releaseList()
    {
        Run run = start();
        QCOMPARE(run.call(QStringLiteral("releases")).value.toList().size(), 0);

        QJsonArray list{release(QStringLiteral("2.0"), true), QJsonObject{{QStringLiteral("channel"), QStringLiteral("stable")}},
                        QJsonObject{{QStringLiteral("release"), 7}},
                        release(QStringLiteral("1.9"), false, QStringLiteral("snapshot"))};
        QJsonObject big = release(QStringLiteral("1.8"), true);
        big.insert(QStringLiteral("changelog"), QString(100000, u'x'));
        list.append(big);
        for (int i = 0; i < 300; ++i)
            list.append(release(QStringLiteral("0.%1").arg(i), true));
        releases(list);
        const QVariantList answered = run.call(QStringLiteral("releases")).value.toList();
        QCOMPARE(answered.size(), 200);
        QCOMPARE(answered.at(0).toMap().value(QStringLiteral("release")).toString(), QStringLiteral("2.0"));
        QCOMPARE(answered.at(1).toMap().value(QStringLiteral("release")).toString(), QStringLiteral("1.9"));
        QCOMPARE(answered.at(2).toMap().value(QStringLiteral("changelog")).toString().size(), 64 * 1024);

        CoreRuns::writeFile(vyn(QStringLiteral("releases.json")), "[{broken");
        const BridgeRecorder::Reply broken = run.call(QStringLiteral("releases"));
        QVERIFY(!broken.error.isEmpty());
        QCOMPARE(CoreRuns::readFile(vyn(QStringLiteral("releases.json"))), QByteArray("[{broken"));
    }

    void statistics()
    {
        CoreRuns::writeFile(vyn(QStringLiteral("stats/Steve_1.json")), QJsonObject{{QStringLiteral("wins"), 3}});
        CoreRuns::writeFile(home(QStringLiteral("core/vyn/x.json")), QJsonObject{{QStringLiteral("secret"), 1}});
        CoreRuns::writeFile(home(QStringLiteral("instances/alpha/instance.json")),
                            QJsonObject{{QStringLiteral("name"), QStringLiteral("A")}});
        Run run = start();
        const BridgeRecorder::Reply found = run.call(QStringLiteral("stats"),
                                                     {{QStringLiteral("name"), QStringLiteral("Steve_1")}});
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QCOMPARE(found.value.toMap().value(QStringLiteral("wins")).toInt(), 3);
        for (const QString &name : {QStringLiteral("Nobody"), QStringLiteral("../x"), QStringLiteral("ab")})
            QVERIFY(!run.call(QStringLiteral("stats"), {{QStringLiteral("name"), name}}).error.isEmpty());
        const BridgeRecorder::Reply instance = run.call(QStringLiteral("stats"), {{QStringLiteral("id"), QStringLiteral("alpha")}});
        QVERIFY2(instance.error.isEmpty(), qPrintable(instance.error));
        QVERIFY(instance.value.toMap().contains(QStringLiteral("launches")));
    }

    // The stored record leaves typed: numbers or null, texts or "", the time
    // as stored and the lineups capped.
    void typedStatistics()
    {
        CoreRuns::writeFile(vyn(QStringLiteral("stats/Steve.json")),
                            CoreRuns::readFile(QStringLiteral(VYN_PRODUCT_FIXTURE "/stats.json")));
        QJsonArray crowd;
        for (int i = 0; i < 130; ++i)
            crowd.append(QJsonObject{{QStringLiteral("team"), i % 2 ? QStringLiteral("RED") : QStringLiteral("BLUE")},
                                     {QStringLiteral("name"), i},
                                     {QStringLiteral("kills"), QStringLiteral("9")}});
        CoreRuns::writeFile(
            vyn(QStringLiteral("stats/Crowd_1.json")),
            QJsonObject{{QStringLiteral("wins"), QStringLiteral("3")},
                        {QStringLiteral("_cached"), true},
                        {QStringLiteral("recent"), QJsonArray{QJsonObject{{QStringLiteral("participants"), crowd}}, 5}}});
        Run run = start();

        const BridgeRecorder::Reply found = run.call(QStringLiteral("stats"), {{QStringLiteral("name"), QStringLiteral("Steve")}});
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        const QJsonObject record = QJsonObject::fromVariantMap(found.value.toMap());
        QCOMPARE(record.value(QLatin1String("games")).toInt(), 248);
        QCOMPARE(record.value(QLatin1String("ranks")).toObject().value(QLatin1String("captures")).toInt(), 1500);
        const QJsonArray recent = record.value(QLatin1String("recent")).toArray();
        QCOMPARE(recent.size(), 12);
        const QJsonObject first = recent.at(0).toObject();
        QCOMPARE(first.value(QLatin1String("at")).toDouble(), 1734600000000.0);
        const QJsonArray lineup = first.value(QLatin1String("participants")).toArray();
        QCOMPARE(lineup.size(), 11);
        QCOMPARE(lineup.at(10).toObject().value(QLatin1String("team")).toString(), QStringLiteral("blue"));
        QCOMPARE(lineup.at(7).toObject().value(QLatin1String("completed")), QJsonValue(false));
        QCOMPARE(recent.at(1).toObject().value(QLatin1String("at")).toString(), QStringLiteral("2026-12-18T19:45:10Z"));
        QCOMPARE(recent.at(1).toObject().value(QLatin1String("bleedDamage")), QJsonValue(QJsonValue::Null));
        QCOMPARE(recent.at(1).toObject().value(QLatin1String("participants")).toArray().size(), 0);
        QCOMPARE(recent.at(2).toObject().value(QLatin1String("kills")), QJsonValue(QJsonValue::Null));
        QCOMPARE(recent.at(2).toObject().value(QLatin1String("rosterLimited")), QJsonValue(true));
        QCOMPARE(recent.at(3).toObject().value(QLatin1String("deaths")), QJsonValue(QJsonValue::Null));
        QCOMPARE(recent.at(3).toObject().value(QLatin1String("className")).toString(), QString());

        const BridgeRecorder::Reply crowded = run.call(QStringLiteral("stats"),
                                                       {{QStringLiteral("name"), QStringLiteral("Crowd_1")}});
        QVERIFY2(crowded.error.isEmpty(), qPrintable(crowded.error));
        const QJsonObject other = QJsonObject::fromVariantMap(crowded.value.toMap());
        QCOMPARE(other.value(QLatin1String("wins")), QJsonValue(QJsonValue::Null));
        QVERIFY(!other.contains(QLatin1String("_cached")));
        const QJsonArray matches = other.value(QLatin1String("recent")).toArray();
        QCOMPARE(matches.size(), 1);
        const QJsonObject match = matches.at(0).toObject();
        QCOMPARE(match.value(QLatin1String("rosterLimited")), QJsonValue(true));
        const QJsonArray kept = match.value(QLatin1String("participants")).toArray();
        QCOMPARE(kept.size(), 128);
        QCOMPARE(kept.at(0).toObject().value(QLatin1String("name")).toString(), QString());
        QCOMPARE(kept.at(0).toObject().value(QLatin1String("kills")), QJsonValue(QJsonValue::Null));
    }

    void launchInstallsAndStarts()
    {
        releases(
            {release(QStringLiteral("2.1"), false), release(QStringLiteral("2.0"), true), release(QStringLiteral("1.9"), true)});
        CoreRuns::writeFile(home(QStringLiteral("settings.json")),
                            QJsonObject{{QStringLiteral("name"), QStringLiteral("Steve")},
                                        {QStringLiteral("punchy"), true},
                                        {QStringLiteral("hideDuringGame"), false}});
        Run run = start();
        const BridgeRecorder::Reply reply = run.call(
            QStringLiteral("launch"), {{QStringLiteral("release"), QJsonValue::Null}, {QStringLiteral("join"), true}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QVERIFY(!run.payloads(QStringLiteral("progress")).isEmpty());
        QCOMPARE(run.payloads(QStringLiteral("game")), QList<QVariant>{true});
        QVERIFY(QFileInfo(vyn(QStringLiteral("client/vyn-game-standin"))).isExecutable());
        QVERIFY(QFile::exists(vyn(QStringLiteral("client/mods/punchy.jar"))));
        QVERIFY(!QFile::exists(vyn(QStringLiteral("client/disabled-mods/punchy.jar"))));
        QVERIFY(QFile::exists(vyn(QStringLiteral("client/disabled-mods/modMenu.jar"))));
        QCOMPARE(QDir(vyn(QStringLiteral("client/mods"))).entryList(QDir::Files).size(), 1);
        // The add-ons page's folder button opens where the switched-off ones went.
        const BridgeRecorder::Reply opened = run.call(QStringLiteral("open_folder"),
                                                      {{QStringLiteral("target"), QStringLiteral("disabledMods")}});
        QVERIFY2(opened.error.isEmpty(), qPrintable(opened.error));
        const QString disabled = opened.value.toMap().value(QStringLiteral("folder")).toString();
        QVERIFY(QFile::exists(disabled + QStringLiteral("/modMenu.jar")));
        QVERIFY(!QFile::exists(disabled + QStringLiteral("/punchy.jar")));

        QJsonObject context = run.context();
        QCOMPARE(context.value(QLatin1String("installed")).toObject().value(QLatin1String("release")).toString(),
                 QStringLiteral("2.0"));
        const qint64 pid = vynPid(context);
        QVERIFY(pid > 0);
        const QJsonObject session = CoreRuns::readObject(home(QStringLiteral("core/sessions/%1.json").arg(pid)));
        QCOMPARE(session.value(QLatin1String("label")).toString(), QStringLiteral("2.0"));
        QCOMPARE(session.value(QLatin1String("vyn")), QJsonValue(true));
        QVERIFY(!session.value(QLatin1String("address")).toString().isEmpty());

        // One product client at a time.
        QVERIFY(run.call(QStringLiteral("launch"), {{QStringLiteral("release"), QStringLiteral("1.9")}})
                    .error.contains(QStringLiteral("running")));

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 2));
        const QJsonObject played = CoreRuns::readObject(vyn(QStringLiteral("playtime.json")));
        QCOMPARE(played.value(QLatin1String("sessions")).toInt(), 1);
        QVERIFY(played.contains(QLatin1String("millis")));
        // The instances' play time is not touched.
        QVERIFY(!QFile::exists(home(QStringLiteral("core/playtime.json"))));

        // The copy that matches is not made again.
        const qsizetype before = run.payloads(QStringLiteral("progress")).size();
        QVERIFY(run.call(QStringLiteral("launch"), {{QStringLiteral("release"), QStringLiteral("1.9")}}).error.isEmpty());
        QCOMPARE(run.payloads(QStringLiteral("progress")).size() - before, 3);
        ::kill(pid_t(vynPid(run.context())), SIGTERM);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("game"), 4));
    }

    void refusedLaunches_data()
    {
        QTest::addColumn<QJsonValue>("release");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown") << QJsonValue(QStringLiteral("9.9")) << QStringLiteral("9.9");
        QTest::newRow("not installable") << QJsonValue(QStringLiteral("2.1")) << QStringLiteral("cannot be installed");
        QTest::newRow("not a name") << QJsonValue(5) << QStringLiteral("not a name");
    }

    void refusedLaunches()
    {
        QFETCH(QJsonValue, release);
        QFETCH(QString, mentions);
        releases({ProductTest::release(QStringLiteral("2.1"), false)});
        Run run = start();
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("launch"), {{QStringLiteral("release"), release}});
        QVERIFY2(reply.error.contains(mentions), qPrintable(reply.error));
        QVERIFY(!QFile::exists(vyn(QStringLiteral("installed.json"))));
        QCOMPARE(run.recorder->eventCount(QStringLiteral("game")), 0);
    }

    void cancelDuringTheInstall()
    {
        releases({release(QStringLiteral("2.0"), true)});
        Run run = start(150);
        const int launch = run.bridge->invoke(QStringLiteral("launch"), {{QStringLiteral("release"), QJsonValue::Null}});
        QVERIFY(QTest::qWaitFor([&] { return !run.payloads(QStringLiteral("progress")).isEmpty(); }, TestTime::scaled(10000)));
        const int cancel = run.bridge->invoke(QStringLiteral("cancel"), {});
        QVERIFY(run.recorder->waitForReply(launch));
        QVERIFY(run.recorder->hasReply(cancel));
        QVERIFY(!run.recorder->reply(launch).error.isEmpty());
        QVERIFY(!QFile::exists(vyn(QStringLiteral("installed.json"))));
        QVERIFY(!QFile::exists(vyn(QStringLiteral("client/vyn-game-standin"))));
        QCOMPARE(QDir(vyn(QStringLiteral("client"))).entryList(QDir::Files), QStringList());
        QCOMPARE(run.recorder->eventCount(QStringLiteral("game")), 0);
    }
};

QTEST_GUILESS_MAIN(ProductTest)
#include "tst_product.moc"
