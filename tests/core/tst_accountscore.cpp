#include "corerun.h"
#include "testtime.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Minecraft accounts and the web account in the stand-in core: the simulated
// sign-ins, other launchers' folders, deleting, and what never leaves memory.
class AccountsCoreTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString home(const QString &relative) const { return m_home.filePath(relative); }

    CoreRuns::CoreRun testCore(int approvalMs = -1)
    {
        CoreRuns::Variables variables{{"VYN_LAUNCHER_TEST", "1"}};
        if (approvalMs >= 0) {
            CoreRuns::writeFile(home(QStringLiteral("scenario.json")),
                                QJsonObject{{QStringLiteral("commands"),
                                             QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("minecraft")},
                                                                    {QStringLiteral("action"), QStringLiteral("microsoft_login")},
                                                                    {QStringLiteral("stepDelayMs"), approvalMs}}}}});
            variables.append({"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()});
        }
        return CoreRuns::startCore(m_home.path(), variables);
    }

    static BridgeRecorder::Reply web(CoreRuns::CoreRun &run, const QString &action, const QJsonObject &args = {})
    {
        return run.call(QStringLiteral("vyn_account"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }

    // The test core finishes a web sign-in a second after it starts; polled,
    // as the launcher polls, until the answer is there.
    static QJsonObject pollUntilDone(CoreRuns::CoreRun &run)
    {
        QJsonObject done;
        QTest::qWaitFor(
            [&] {
                done = QJsonValue::fromVariant(web(run, QStringLiteral("poll")).value).toObject();
                return !done.isEmpty();
            },
            TestTime::scaled(5000));
        return done;
    }
    static QJsonArray rows(CoreRuns::CoreRun &run)
    {
        return QJsonValue::fromVariant(run.mc(QStringLiteral("accounts")).value).toArray();
    }

    // Every key of every object in the value, at any depth.
    static void collectKeys(const QJsonValue &value, QStringList &keys)
    {
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                keys.append(it.key());
                collectKeys(it.value(), keys);
            }
        } else if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                collectKeys(item, keys);
        }
    }

    static QStringList secretKeys(const QJsonValue &value)
    {
        static const QRegularExpression secret(QStringLiteral("token|secret|refresh|password|devicecode"),
                                               QRegularExpression::CaseInsensitiveOption);
        QStringList keys;
        collectKeys(value, keys);
        return keys.filter(secret);
    }

    // The fixture of another launcher's folder: three accounts, one offline and
    // one without a player id, each with a token that must stay where it is.
    void writeLauncherFolder(const QString &folder)
    {
        CoreRuns::writeFile(folder + QStringLiteral("/launcher_accounts.json"),
                            QJsonObject{
                                {QStringLiteral("accounts"),
                                 QJsonObject{
                                     {QStringLiteral("k1"),
                                      QJsonObject{{QStringLiteral("accessToken"), QStringLiteral("SECRET-1")},
                                                  {QStringLiteral("type"), QStringLiteral("Xbox")},
                                                  {QStringLiteral("minecraftProfile"),
                                                   QJsonObject{{QStringLiteral("id"), QStringLiteral("uuid-one")},
                                                               {QStringLiteral("name"), QStringLiteral("One")}}}}},
                                     {QStringLiteral("k2"),
                                      QJsonObject{{QStringLiteral("accessToken"), QStringLiteral("SECRET-2")},
                                                  {QStringLiteral("type"), QStringLiteral("Offline")},
                                                  {QStringLiteral("minecraftProfile"),
                                                   QJsonObject{{QStringLiteral("id"), QStringLiteral("uuid-two")},
                                                               {QStringLiteral("name"), QStringLiteral("Two")}}}}},
                                     {QStringLiteral("k3"),
                                      QJsonObject{{QStringLiteral("type"), QStringLiteral("Xbox")},
                                                  {QStringLiteral("minecraftProfile"),
                                                   QJsonObject{{QStringLiteral("name"), QStringLiteral("NoId")}}}}},
                                 }},
                            });
    }

    void verifyNothingSecretInTheHome()
    {
        QDirIterator it(m_home.path(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/.minecraft/")) || path.contains(QLatin1String("/elsewhere/")))
                continue;
            const QByteArray bytes = CoreRuns::readFile(path);
            const QJsonDocument document = QJsonDocument::fromJson(bytes);
            const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
            QVERIFY2(secretKeys(value).isEmpty(), qPrintable(path));
            QVERIFY2(!bytes.contains("SECRET-"), qPrintable(path));
        }
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void signInListAndDelete()
    {
        CoreRuns::CoreRun run = testCore(100);
        const BridgeRecorder::Reply login = run.mc(QStringLiteral("microsoft_login"));
        QVERIFY2(login.error.isEmpty(), qPrintable(login.error));
        const QJsonObject row = QJsonValue::fromVariant(login.value).toObject();
        QVERIFY(!row.value(QLatin1String("id")).toString().isEmpty());
        QVERIFY(
            QRegularExpression(QStringLiteral("^[A-Za-z0-9_]{3,16}$")).match(row.value(QLatin1String("name")).toString()).hasMatch());
        QCOMPARE(row.value(QLatin1String("offline")), QJsonValue(false));
        QCOMPARE(rows(run), QJsonArray{row});

        QVERIFY(!run.mc(QStringLiteral("account_delete"), {{QStringLiteral("id"), QStringLiteral("nobody")}}).error.isEmpty());
        QVERIFY(run.mc(QStringLiteral("account_delete"), {{QStringLiteral("id"), row.value(QLatin1String("id"))}}).error.isEmpty());
        QCOMPARE(rows(run), QJsonArray{});

        for (const BridgeRecorder::Reply &reply : run.recorder->replies)
            QVERIFY2(secretKeys(QJsonValue::fromVariant(reply.value)).isEmpty(), qPrintable(BridgeRecorder::describe(reply.value)));
        for (const BridgeRecorder::Pushed &pushed : run.recorder->events)
            QVERIFY(secretKeys(QJsonValue::fromVariant(pushed.payload)).isEmpty());
        verifyNothingSecretInTheHome();
    }

    // The cancel is answered first; the sign-in then fails and adds nothing.
    void cancelStopsTheSignIn()
    {
        CoreRuns::CoreRun run = testCore(3000);
        const int login = run.bridge->invoke(
            QStringLiteral("minecraft"),
            {{QStringLiteral("action"), QStringLiteral("microsoft_login")}, {QStringLiteral("args"), QJsonObject{}}});
        QTest::qWait(100);
        const BridgeRecorder::Reply cancel = run.mc(QStringLiteral("microsoft_cancel"));
        QVERIFY(cancel.error.isEmpty());
        QVERIFY(run.recorder->waitForReply(login, 2000));
        QCOMPARE(run.recorder->reply(login).error, QStringLiteral("Sign-in cancelled"));
        QVERIFY(run.recorder->replies.size() >= 2);
        QCOMPARE(run.recorder->replies.at(run.recorder->replies.size() - 2).id, cancel.id);
        QCOMPARE(rows(run), QJsonArray{});
    }

    void signInNeedsTestMode()
    {
        CoreRuns::CoreRun run = CoreRuns::startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", QByteArray()}});
        QCOMPARE(run.mc(QStringLiteral("microsoft_login")).error, QStringLiteral("Microsoft sign-in needs the internet"));
        const QJsonObject status = QJsonValue::fromVariant(web(run, QStringLiteral("status")).value).toObject();
        QCOMPARE(status.value(QLatin1String("providers")).toObject().value(QLatin1String("google")), QJsonValue(false));
        QVERIFY(!web(run, QStringLiteral("login"), {{QStringLiteral("provider"), QStringLiteral("google")}}).error.isEmpty());
    }

    void detectAndImport()
    {
        writeLauncherFolder(home(QStringLiteral(".minecraft")));
        CoreRuns::CoreRun run = testCore();
        const QJsonArray sources = QJsonValue::fromVariant(
                                       run.mc(QStringLiteral("detect_accounts"), {{QStringLiteral("path"), QString()}}).value)
                                       .toArray();
        QCOMPARE(sources.size(), 1);
        const QJsonObject source = sources.at(0).toObject();
        QCOMPARE(source.value(QLatin1String("id")).toString(), QStringLiteral("official"));
        QCOMPARE(source.value(QLatin1String("path")).toString(), home(QStringLiteral(".minecraft")));
        QMap<QString, bool> importable;
        for (const QJsonValue &account : source.value(QLatin1String("accounts")).toArray())
            importable.insert(account.toObject().value(QLatin1String("name")).toString(),
                              account.toObject().value(QLatin1String("importable")).toBool());
        QCOMPARE(
            importable,
            (QMap<QString, bool>{{QStringLiteral("One"), true}, {QStringLiteral("Two"), true}, {QStringLiteral("NoId"), false}}));
        QVERIFY(secretKeys(QJsonValue(sources)).isEmpty());

        const auto import = [&](const QString &uuid) {
            return run.mc(QStringLiteral("account_import"),
                          {{QStringLiteral("path"), source.value(QLatin1String("path"))},
                           {QStringLiteral("sourceId"), QStringLiteral("official")},
                           {QStringLiteral("uuid"), uuid}});
        };
        QVERIFY(import(QStringLiteral("uuid-one")).error.isEmpty());
        QVERIFY(import(QStringLiteral("uuid-two")).error.isEmpty());
        QVERIFY(!import(QStringLiteral("uuid-two")).error.isEmpty());
        QVERIFY(!import(QStringLiteral("uuid-none")).error.isEmpty());
        QCOMPARE(rows(run),
                 (QJsonArray{
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("uuid-one")},
                                 {QStringLiteral("name"), QStringLiteral("One")},
                                 {QStringLiteral("offline"), false}},
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("uuid-two")},
                                 {QStringLiteral("name"), QStringLiteral("Two")},
                                 {QStringLiteral("offline"), true}},
                 }));
        verifyNothingSecretInTheHome();
    }

    // A folder's account file that is a link out of the folder, or too large, is not read.
    void detectReadsOnlyTheFolder()
    {
        writeLauncherFolder(home(QStringLiteral("elsewhere")));
        QDir().mkpath(home(QStringLiteral("linked")));
        QVERIFY(QFile::link(home(QStringLiteral("elsewhere/launcher_accounts.json")),
                            home(QStringLiteral("linked/launcher_accounts.json"))));
        CoreRuns::writeFile(home(QStringLiteral("large/launcher_accounts.json")), QByteArray(1024 * 1024 + 1, ' '));
        CoreRuns::CoreRun run = testCore();
        for (const QString &folder : {QStringLiteral("linked"), QStringLiteral("large")}) {
            const BridgeRecorder::Reply reply = run.mc(QStringLiteral("detect_accounts"), {{QStringLiteral("path"), home(folder)}});
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
            QCOMPARE(QJsonValue::fromVariant(reply.value).toArray(), QJsonArray{});
        }
        QVERIFY(
            !run.mc(QStringLiteral("detect_accounts"), {{QStringLiteral("path"), home(QStringLiteral("missing"))}}).error.isEmpty());
    }

    void webSignInPollsAndPersists()
    {
        CoreRuns::writeFile(home(QStringLiteral("settings.json")), QJsonObject{{QStringLiteral("name"), QStringLiteral("Steve")}});
        QString accountId;
        {
            CoreRuns::CoreRun run = testCore();
            const QJsonObject status = QJsonValue::fromVariant(web(run, QStringLiteral("status")).value).toObject();
            QCOMPARE(status.value(QLatin1String("account")), QJsonValue(QJsonValue::Null));
            QCOMPARE(status.value(QLatin1String("providers")).toObject().value(QLatin1String("discord")), QJsonValue(true));
            QVERIFY(!web(run, QStringLiteral("poll")).error.isEmpty());
            const BridgeRecorder::Reply login = web(run, QStringLiteral("login"),
                                                    {{QStringLiteral("provider"), QStringLiteral("discord")}});
            QCOMPARE(QJsonValue::fromVariant(login.value).toObject().value(QLatin1String("expiresIn")).toInt(), 120);
            const BridgeRecorder::Reply early = web(run, QStringLiteral("poll"));
            QVERIFY(early.error.isEmpty());
            QVERIFY(QJsonValue::fromVariant(early.value).isNull());
            const QJsonObject done = pollUntilDone(run);
            const QJsonObject account = done.value(QLatin1String("account")).toObject();
            QCOMPARE(account.value(QLatin1String("name")).toString(), QStringLiteral("Steve"));
            accountId = account.value(QLatin1String("id")).toString();
            QVERIFY(!accountId.isEmpty());
            QVERIFY(!QJsonValue::fromVariant(web(run, QStringLiteral("minecraft_code")).value)
                         .toObject()
                         .value(QLatin1String("code"))
                         .toString()
                         .isEmpty());

            CoreRuns::writeFile(home(QStringLiteral("core/social/directory.json")),
                                QJsonObject{{QStringLiteral("people"),
                                             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("p-alex")},
                                                                    {QStringLiteral("name"), QStringLiteral("Alex")}}}}});
            CoreRuns::writeFile(
                home(QStringLiteral("core/social/%1.json").arg(accountId)),
                QJsonObject{{QStringLiteral("revision"), 4}, {QStringLiteral("friends"), QJsonArray{QStringLiteral("p-alex")}}});
            const QJsonObject social = QJsonValue::fromVariant(run.call(QStringLiteral("social"),
                                                                        {{QStringLiteral("action"), QStringLiteral("status")},
                                                                         {QStringLiteral("args"), QJsonObject{}}})
                                                                   .value)
                                           .toObject();
            QCOMPARE(social.value(QLatin1String("profile")).toObject().value(QLatin1String("id")).toString(), accountId);
            QCOMPARE(social.value(QLatin1String("revision")).toInt(), 4);
            QCOMPARE(social.value(QLatin1String("friends")).toArray().size(), 1);
        }
        verifyNothingSecretInTheHome();
        {
            // A second run sees the account; signing out ends it for good.
            CoreRuns::CoreRun run = testCore();
            const QJsonObject status = QJsonValue::fromVariant(web(run, QStringLiteral("status")).value).toObject();
            QCOMPARE(status.value(QLatin1String("account")).toObject().value(QLatin1String("id")).toString(), accountId);
            const QJsonObject out = QJsonValue::fromVariant(web(run, QStringLiteral("logout")).value).toObject();
            QCOMPARE(out.value(QLatin1String("account")), QJsonValue(QJsonValue::Null));
            QVERIFY(!run.call(QStringLiteral("social"),
                              {{QStringLiteral("action"), QStringLiteral("status")}, {QStringLiteral("args"), QJsonObject{}}})
                         .error.isEmpty());
            QVERIFY(run.call(QStringLiteral("chat"),
                             {{QStringLiteral("action"), QStringLiteral("counts")}, {QStringLiteral("args"), QJsonObject{}}})
                        .error.contains(QLatin1String("message.social.signedOut")));
        }
    }

    // A second provider joins the signed-in account; a stored game profile
    // link passes through; the link code needs an account.
    void webAccountLinksAProvider()
    {
        CoreRuns::writeFile(home(QStringLiteral("core/web-session.json")),
                            QJsonObject{{QStringLiteral("account"),
                                         QJsonObject{{QStringLiteral("id"), QStringLiteral("vyn-1")},
                                                     {QStringLiteral("name"), QStringLiteral("Me")},
                                                     {QStringLiteral("providers"), QJsonArray{QStringLiteral("google")}},
                                                     {QStringLiteral("minecraft"),
                                                      QJsonObject{{QStringLiteral("name"), QStringLiteral("Steve")}}}}}});
        CoreRuns::CoreRun run = testCore();
        const QJsonObject code = QJsonValue::fromVariant(web(run, QStringLiteral("minecraft_code")).value).toObject();
        QCOMPARE(code.value(QLatin1String("expiresIn")).toInt(), 600);
        QVERIFY(web(run, QStringLiteral("login"),
                    {{QStringLiteral("provider"), QStringLiteral("discord")}, {QStringLiteral("link"), true}})
                    .error.isEmpty());
        const QJsonObject account = pollUntilDone(run).value(QLatin1String("account")).toObject();
        QCOMPARE(account.value(QLatin1String("id")).toString(), QStringLiteral("vyn-1"));
        QCOMPARE(account.value(QLatin1String("providers")).toArray(),
                 (QJsonArray{QStringLiteral("google"), QStringLiteral("discord")}));
        QCOMPARE(account.value(QLatin1String("minecraft")).toObject().value(QLatin1String("name")).toString(),
                 QStringLiteral("Steve"));
        QVERIFY(web(run, QStringLiteral("logout")).error.isEmpty());
        QVERIFY(!web(run, QStringLiteral("minecraft_code")).error.isEmpty());
        QVERIFY(!web(run, QStringLiteral("login"),
                     {{QStringLiteral("provider"), QStringLiteral("google")}, {QStringLiteral("link"), true}})
                     .error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(AccountsCoreTest)
#include "tst_accountscore.moc"
