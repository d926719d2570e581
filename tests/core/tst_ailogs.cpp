#include "corerun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// The game log analysis through the stand-in core's AI run: what leaves for the
// model (masked, in whole lines) and how its answer is held to the excerpt, the
// instance's mod files and the catalogue, over a scripted provider.
class AiLogsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    CoreRun start(const QJsonObject &answer)
    {
        const QString text = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        writeFile(home(u"core/ai/scripts/logs.json"_s),
                  QJsonObject{{u"access"_s, QJsonObject{{u"available"_s, true}}},
                              {u"replies"_s, QJsonArray{QJsonObject{{u"action"_s, u"logs"_s}, {u"text"_s, text}}}}});
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"aiScript"_s, u"logs"_s}});
        return startCore<CoreRun>(m_home->path(),
                                  {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}});
    }

    static BridgeRecorder::Reply ask(CoreRun &run, const QString &id = u"inst"_s, const QString &prompt = QString())
    {
        return run.call(
            u"launcher_ai"_s,
            {{u"action"_s, u"logs"_s},
             {u"args"_s,
              QJsonObject{{u"id"_s, id}, {u"prompt"_s, prompt}, {u"accountId"_s, u"acc1"_s}, {u"requestId"_s, u"qt-logs"_s}}}});
    }

    QJsonObject sent() const { return lastModelRequest(m_home->path()); }

    void writeLog(const QByteArray &bytes) { writeFile(home(u"instances/inst/game/logs/latest.log"_s), bytes); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"acc1"_s}}}});
        writeFile(home(u"instances/inst/instance.json"_s),
                  QJsonObject{{u"name"_s, u"inst"_s}, {u"gameVersion"_s, u"1.21.1"_s}, {u"loader"_s, u"fabric"_s}});
        writeFile(home(u"instances/inst/game/mods/broken.jar"_s), "jar");
        writeFile(home(u"instances/inst/game/resourcepacks/pack.zip"_s), "zip");
        writeFile(home(u"core/catalog/modrinth.json"_s),
                  QJsonObject{{u"projects"_s,
                               QJsonArray{QJsonObject{{u"project_id"_s, u"p-sodium"_s},
                                                      {u"slug"_s, u"sodium"_s},
                                                      {u"title"_s, u"Sodium"_s},
                                                      {u"project_type"_s, u"mod"_s},
                                                      {u"versions"_s, QJsonArray{}}}}}});
    }

    // Tokens and the home path never leave, not even quoted back as evidence.
    void secretsAreMasked()
    {
        const QString homePath = m_home->path();
        const QByteArray jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.c2lnbmF0dXJlLXBhcnQ";
        writeLog("[main/INFO]: Launching with --username Steve --accessToken s3cr3t-token --uuid 0123abcd --xuid 999\n"
                 "[main/INFO]: Authorization: Bearer abc.def-ghi\n"
                 "[main/INFO]: {\"accessToken\": \"json-secret\"}\n"
                 "[main/INFO]: token "
                 + jwt
                 + "\n"
                   "[main/ERROR]: Failed to read "
                 + homePath.toUtf8() + "/instances/inst/game/mods/broken.jar\n");
        CoreRun run = start(
            QJsonObject{{u"summary"_s, u"A broken mod"_s},
                        {u"confidence"_s, u"high"_s},
                        {u"causes"_s,
                         QJsonArray{QJsonObject{{u"title"_s, u"Token"_s},
                                                {u"confidence"_s, u"high"_s},
                                                {u"evidence"_s, u"--accessToken s3cr3t-token"_s}},
                                    QJsonObject{{u"title"_s, u"Path"_s},
                                                {u"confidence"_s, u"medium"_s},
                                                {u"evidence"_s, u"Failed to read ~/instances/inst/game/mods/broken.jar"_s}}}}});
        const auto reply = ask(run, u"inst"_s, u"it crashed, my token is Bearer zzz.yyy"_s);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));

        const QByteArray transport = readFile(home(u"core/ai/requests.jsonl"_s));
        const QByteArray answer = QJsonDocument(object(reply.value)).toJson(QJsonDocument::Compact);
        for (const QByteArray &secret :
             {QByteArray("s3cr3t-token"), QByteArray("0123abcd"), QByteArray("999\\n"), QByteArray("abc.def-ghi"),
              QByteArray("json-secret"), jwt, QByteArray("zzz.yyy"), homePath.toUtf8()}) {
            QVERIFY2(!transport.contains(secret), secret.constData());
            QVERIFY2(!answer.contains(secret), secret.constData());
        }
        const QString log = sent().value("log"_L1).toString();
        QVERIFY(log.contains("--username Steve --accessToken [masked] --uuid [masked] --xuid [masked]"_L1));
        QVERIFY(log.contains("Failed to read ~/instances/inst/game/mods/broken.jar"_L1));
        QCOMPARE(sent().value("modFiles"_L1).toArray(), (QJsonArray{u"broken.jar"_s}));

        const QJsonArray causes = object(reply.value).value("causes"_L1).toArray();
        QCOMPARE(causes.at(0).toObject().value("evidence"_L1).toString(), QString()); // not in what was sent
        QCOMPARE(causes.at(1).toObject().value("evidence"_L1).toString(),
                 u"Failed to read ~/instances/inst/game/mods/broken.jar"_s);
    }

    // The answer is held to what was sent and to the instance's files.
    void answerIsHeld()
    {
        writeLog(QByteArray(70 * 1024, 'x') + "\nfirst whole line\n[ERROR] broken.jar crashed\n");
        QJsonArray causes;
        for (int i = 0; i < 9; ++i)
            causes.append(QJsonObject{{u"title"_s, u"c%1"_s.arg(i)},
                                      {u"confidence"_s, i == 0 ? u"certain"_s : u"low"_s},
                                      {u"evidence"_s, u"[ERROR] broken.jar crashed"_s}});
        QJsonArray steps;
        for (int i = 0; i < 12; ++i)
            steps.append(u"step %1"_s.arg(i));
        const QJsonArray changes{
            QJsonObject{{u"operation"_s, u"disable"_s}, {u"filename"_s, u"broken.jar"_s}, {u"title"_s, u"Broken"_s}},
            QJsonObject{{u"operation"_s, u"remove"_s}, {u"filename"_s, u"other.jar"_s}},
            QJsonObject{{u"operation"_s, u"update"_s}, {u"filename"_s, u"pack.zip"_s}},
            QJsonObject{{u"operation"_s, u"install"_s}, {u"slug"_s, u"sodium"_s}, {u"title"_s, u"Sodium"_s}},
            QJsonObject{{u"operation"_s, u"install"_s}, {u"slug"_s, u"made-up"_s}, {u"title"_s, u"Made up"_s}},
            QJsonObject{{u"operation"_s, u"configure"_s}, {u"title"_s, u"Other"_s}}};
        CoreRun run = start(QJsonObject{{u"summary"_s, u"S"_s},
                                        {u"confidence"_s, u"sure"_s},
                                        {u"causes"_s, causes},
                                        {u"steps"_s, steps},
                                        {u"changes"_s, changes}});
        const auto reply = ask(run);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject got = object(reply.value);
        QCOMPARE(got.value("confidence"_L1).toString(), u"low"_s);
        QCOMPARE(got.value("causes"_L1).toArray().size(), 8);
        QCOMPARE(got.value("causes"_L1).toArray().at(0).toObject().value("confidence"_L1).toString(), u"low"_s);
        QCOMPARE(got.value("causes"_L1).toArray().at(0).toObject().value("evidence"_L1).toString(),
                 u"[ERROR] broken.jar crashed"_s);
        QCOMPARE(got.value("steps"_L1).toArray().size(), 10);
        QStringList kept;
        for (const QJsonValue &value : got.value("changes"_L1).toArray())
            kept.append(value.toObject().value("operation"_L1).toString() + u':' + value.toObject().value("slug"_L1).toString()
                        + u':' + value.toObject().value("filename"_L1).toString());
        QCOMPARE(kept, (QStringList{u"disable::broken.jar"_s, u"install:sodium:"_s, u"install::"_s, u"configure::"_s}));

        // The tail starts on a whole line and holds at most 64 KiB.
        const QString log = sent().value("log"_L1).toString();
        QVERIFY(log.startsWith("first whole line\n"_L1));
        QVERIFY(log.toUtf8().size() <= 64 * 1024);
        QCOMPARE(sent().value("note"_L1).toString(), QString());
    }

    void noLogIsRefused()
    {
        CoreRun run = start(QJsonObject{{u"summary"_s, u"S"_s}});
        const auto reply = ask(run);
        QVERIFY(reply.error.contains("message.core.noGameLog"_L1));
        QVERIFY(!QFile::exists(home(u"core/ai/requests.jsonl"_s)));
        QVERIFY(!ask(run, u"../inst"_s).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(AiLogsTest)
#include "tst_ailogs.moc"
