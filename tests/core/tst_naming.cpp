#include "corerun.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// Instance names from the stand-in core and the verification its naming
// service may ask for: "name" with and without a pass, and "captcha_browser"
// in and out of test mode, with its cancel.
class NamingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    CoreRun start(const QJsonObject &reply, const QJsonObject &captcha, bool testMode = true)
    {
        writeFile(home(u"core/ai/scripts/naming.json"_s),
                  QJsonObject{{u"access"_s, QJsonObject{{u"available"_s, true}}},
                              {u"captcha"_s, captcha},
                              {u"replies"_s, QJsonArray{reply}}});
        writeFile(home(u"scenario.json"_s), QJsonObject{{u"aiScript"_s, u"naming"_s}});
        Variables environment{{"VYN_LAUNCHER_CORE_SCENARIO", home(u"scenario.json"_s).toUtf8()}};
        if (testMode)
            environment.append(std::pair<const char *, QByteArray>("VYN_LAUNCHER_TEST", "1"));
        return startCore<CoreRun>(m_home->path(), environment);
    }

    static QJsonObject nameReply(const QString &name, bool captcha)
    {
        const QString text = QString::fromUtf8(QJsonDocument(QJsonObject{{u"name"_s, name}}).toJson(QJsonDocument::Compact));
        return {{u"action"_s, u"name"_s}, {u"text"_s, text}, {u"captcha"_s, captcha}};
    }

    static BridgeRecorder::Reply name(CoreRun &run, const QString &pass = QString())
    {
        QJsonObject args{{u"prompt"_s, u"Minecraft 1.21.1, fabric"_s}};
        if (!pass.isEmpty())
            args.insert(u"captchaPass"_s, pass);
        return run.call(u"launcher_ai"_s, {{u"action"_s, u"name"_s}, {u"args"_s, args}});
    }

    static BridgeRecorder::Reply captcha(CoreRun &run, const QString &action)
    {
        return run.call(u"captcha_browser"_s, {{u"action"_s, action}});
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(home(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"acc1"_s}}}});
    }

    void nameIsPlainAndShort()
    {
        CoreRun run = start(nameReply(u"  Cosy\u0007 Fields "_s + QString(70, u'x') + u"\U0001F600"_s, false), {});
        const auto reply = name(run);
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QString got = object(reply.value).value("name"_L1).toString();
        QVERIFY(got.startsWith("Cosy Fields xx"_L1));
        QCOMPARE(got.size(), 64);
    }

    void captchaThenPass()
    {
        CoreRun run = start(nameReply(u"Named"_s, true), {{u"delayMs"_s, 10}, {u"result"_s, u"pass"_s}});
        QCOMPARE(name(run).error, u"CAPTCHA_REQUIRED"_s);
        QCOMPARE(name(run, u"made-up"_s).error, u"CAPTCHA_REQUIRED"_s);
        const auto verified = captcha(run, u"verify"_s);
        QVERIFY2(verified.error.isEmpty(), qPrintable(verified.error));
        const QJsonObject pass = object(verified.value);
        const double expires = pass.value("expires"_L1).toDouble();
        QVERIFY(expires > QDateTime::currentMSecsSinceEpoch() + 9 * 60 * 1000);
        const auto named = name(run, pass.value("pass"_L1).toString());
        QVERIFY2(named.error.isEmpty(), qPrintable(named.error));
        QCOMPARE(object(named.value).value("name"_L1).toString(), u"Named"_s);
        // The pass never reaches the provider's log.
        QVERIFY(!readFile(home(u"core/ai/requests.jsonl"_s)).contains(pass.value("pass"_L1).toString().toUtf8()));
    }

    void verificationOutcomes()
    {
        CoreRun failing = start(nameReply(u"N"_s, true), {{u"result"_s, u"CAPTCHA_TIMEOUT"_s}});
        QCOMPARE(captcha(failing, u"verify"_s).error, u"CAPTCHA_TIMEOUT"_s);

        CoreRun slow = start(nameReply(u"N"_s, true), {{u"delayMs"_s, 5000}, {u"result"_s, u"pass"_s}});
        const int pending = slow.bridge->invoke(u"captcha_browser"_s, {{u"action"_s, u"verify"_s}});
        const auto cancelled = captcha(slow, u"cancel"_s);
        QCOMPARE(cancelled.error, QString());
        QVERIFY(slow.recorder->waitForReply(pending, 2000));
        QCOMPARE(slow.recorder->reply(pending).error, u"CAPTCHA_CANCELLED"_s);
    }

    void noBrowserOutsideTestMode()
    {
        CoreRun run = start(nameReply(u"N"_s, false), {{u"result"_s, u"pass"_s}}, false);
        QCOMPARE(captcha(run, u"verify"_s).error, u"CAPTCHA_BROWSER"_s);
        QCOMPARE(captcha(run, u"cancel"_s).error, QString());
    }
};

QTEST_GUILESS_MAIN(NamingTest)
#include "tst_naming.moc"
