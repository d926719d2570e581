// What a live check's report claims follows from where the core's answers came
// from: the public sentence only when every answer names the public service.

#include "answersources.h"
#include "assistant/assistantchecks.h"
#include "catalog/catalogchecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// One request and its answer: command, action, answer (JSON text), error.
struct Exchange
{
    QString command;
    QString action;
    QByteArray answer;
    QString error;
};

QVariant parsed(const QByteArray &json)
{
    return json.isEmpty() ? QVariant() : QJsonDocument::fromJson(json).toVariant();
}

template<typename Run>
void feed(Run &run, const QList<Exchange> &exchanges)
{
    int id = 0;
    for (const Exchange &exchange : exchanges) {
        run.onCoreRequest(++id, exchange.command, exchange.action);
        run.onCoreResponse(id, parsed(exchange.answer), exchange.error);
    }
}

const QByteArray kOfflineVersions = R"([{"id": "v1", "servedBy": "offline catalogue"},
                                        {"id": "v2", "servedBy": "offline catalogue"}])";
const QByteArray kOfflineInstall = R"({"id": "demo", "warnings": [], "servedBy": "offline catalogue"})";
const QByteArray kModrinthVersions = R"([{"id": "v1", "servedBy": "Modrinth"}])";
const QByteArray kModrinthInstall = R"({"id": "demo", "servedBy": "Modrinth"})";
const QByteArray kScripted = R"({"summary": "s", "servedBy": "scripted provider"})";
const QByteArray kManaged = R"({"summary": "s", "servedBy": "managed AI service"})";
} // namespace

Q_DECLARE_METATYPE(QList<Exchange>)

class AnswerSourcesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sources_data()
    {
        QTest::addColumn<QList<Exchange>>("exchanges");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<bool>("modrinthOnly");
        QTest::addColumn<bool>("managedOnly");
        const QString mc = u"minecraft"_s;
        const QString ai = u"launcher_ai"_s;
        QTest::newRow("offline versions and install")
            << QList<Exchange>{{mc, u"project_versions"_s, kOfflineVersions, {}}, {mc, u"install"_s, kOfflineInstall, {}}}
            << u"the catalogue answers came from the offline catalogue"_s << false << false;
        QTest::newRow("public versions and install")
            << QList<Exchange>{{mc, u"project_versions"_s, kModrinthVersions, {}}, {mc, u"install"_s, kModrinthInstall, {}}}
            << u"the catalogue answers came from Modrinth"_s << true << false;
        QTest::newRow("public versions, offline install")
            << QList<Exchange>{{mc, u"project_versions"_s, kModrinthVersions, {}}, {mc, u"install"_s, kOfflineInstall, {}}}
            << u"the catalogue answers came from Modrinth and the offline catalogue"_s << false << false;
        QTest::newRow("an answer naming no source")
            << QList<Exchange>{{mc, u"project_versions"_s, kModrinthVersions, {}}, {mc, u"install"_s, R"({"id": "demo"})", {}}}
            << u"the catalogue answers came from Modrinth and an unnamed source"_s << false << false;
        QTest::newRow("failed and empty answers name nothing")
            << QList<Exchange>{{mc, u"install"_s, {}, u"damaged"_s}, {mc, u"project_versions"_s, "[]", {}}}
            << u"no catalogue or assistant answer arrived"_s << false << false;
        QTest::newRow("other commands are not looked at")
            << QList<Exchange>{{mc, u"files"_s, R"({"servedBy": "Modrinth"})", {}}, {ai, u"models"_s, R"({"models": []})", {}}}
            << u"no catalogue or assistant answer arrived"_s << false << false;
        QTest::newRow("scripted assistant and offline search")
            << QList<Exchange>{{ai, u"logs"_s, kScripted, {}},
                               {mc, u"search"_s, R"({"hits": [], "servedBy": "offline catalogue, local test origin"})", {}}}
            << u"the assistant's answers came from the scripted provider and the catalogue answers came from "
               "the offline catalogue and the local test origin"_s
            << false << false;
        QTest::newRow("managed assistant")
            << QList<Exchange>{{ai, u"migrate"_s, kManaged, {}}, {mc, u"migration_apply"_s, kModrinthInstall, {}}}
            << u"the assistant's answers came from the managed AI service and the catalogue answers came from Modrinth"_s << true
            << true;
    }

    void sources()
    {
        QFETCH(QList<Exchange>, exchanges);
        QFETCH(QString, clause);
        QFETCH(bool, modrinthOnly);
        QFETCH(bool, managedOnly);
        CheckRun run;
        feed(run, exchanges);
        QCOMPARE(run.answers.clause(), clause);
        QCOMPARE(run.answers.servedOnlyBy(AnswerSources::Kind::Catalogue, {AnswerSources::Modrinth}), modrinthOnly);
        QCOMPARE(run.answers.servedOnlyBy(AnswerSources::Kind::Assistant, {AnswerSources::ManagedAiService}), managedOnly);
    }

    // The live provider check keeps its fixed sentence only for Modrinth's answers.
    void liveProviderBoundary()
    {
        const QString fixed = u"fixed public sentence"_s;
        LiveProvider::Run offline;
        offline.boundary = fixed;
        feed(offline,
             {{u"minecraft"_s, u"project_versions"_s, kOfflineVersions, {}}, {u"minecraft"_s, u"install"_s, kOfflineInstall, {}}});
        const QString text = offline.boundaryText();
        QVERIFY2(
            text.contains(u"the catalogue answers came from the offline catalogue, so no public provider transfer is claimed"_s),
            qPrintable(text));
        QVERIFY(!text.contains(u"public Modrinth transfer"_s));

        LiveProvider::Run nothing;
        nothing.boundary = fixed;
        QVERIFY(nothing.boundaryText().contains(u"no catalogue or assistant answer arrived"_s));

        LiveProvider::Run live;
        live.boundary = fixed;
        feed(live,
             {{u"minecraft"_s, u"project_versions"_s, kModrinthVersions, {}}, {u"minecraft"_s, u"install"_s, kModrinthInstall, {}}});
        QCOMPARE(live.boundaryText(), fixed);
    }

    // The live log check: the managed service's answer keeps the specified
    // sentence, the scripted provider's is named.
    void aiLogBoundary()
    {
        const auto scripted = AiLogLive::makeRun(true);
        feed(*scripted,
             {{u"launcher_ai"_s, u"logs"_s, kScripted, {}},
              {u"minecraft"_s, u"search"_s, R"({"hits": [], "servedBy": "offline catalogue"})", {}}});
        const QString text = scripted->boundaryText();
        QVERIFY2(text.contains(u"the assistant's answers came from the scripted provider and the catalogue answers "
                               "came from the offline catalogue, so no live managed AI service"_s),
                 qPrintable(text));
        QVERIFY(!text.contains(u"the core with the live managed AI service"_s));

        const auto managed = AiLogLive::makeRun(false);
        feed(*managed, {{u"launcher_ai"_s, u"logs"_s, kManaged, {}}});
        QVERIFY(managed->boundaryText().contains(u"the core with the live managed AI service"_s));
        QCOMPARE(managed->boundaryText(), managed->boundary);

        // A public assistant does not cover a catalogue that was not public.
        const auto mixed = AiLogLive::makeRun(true);
        feed(*mixed, {{u"launcher_ai"_s, u"logs"_s, kManaged, {}}, {u"minecraft"_s, u"install"_s, kOfflineInstall, {}}});
        QVERIFY(mixed->boundaryText() != mixed->boundary);
    }
};

QTEST_GUILESS_MAIN(AnswerSourcesTest)
#include "tst_answersources.moc"
