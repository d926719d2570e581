#include "../../core/ai/providers.h"
#include "corerun.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The stand-in core's AI provider settings and its provider layer: the key
// settings per web account, keys held in memory only, the request shapes of the
// nine providers and the scripted provider of test mode.
class AiCoreTest : public QObject
{
    Q_OBJECT

private:
    static constexpr const char *secret = "sk-test-5ecret-value";

    std::unique_ptr<QTemporaryDir> m_home;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    void signIn(const QString &id)
    {
        CoreRuns::writeFile(home(QStringLiteral("core/web-session.json")),
                            QJsonObject{{QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), id}}}});
    }

    void writeScript(const QJsonArray &replies, const QJsonObject &extra = {})
    {
        QJsonObject script{{QStringLiteral("access"), QJsonObject{{QStringLiteral("available"), true}}},
                           {QStringLiteral("keys"),
                            QJsonObject{{QStringLiteral("openai"), QString::fromLatin1(secret)},
                                        {QStringLiteral("anthropic"), QString::fromLatin1(secret)},
                                        {QStringLiteral("gemini"), QString::fromLatin1(secret)}}},
                           {QStringLiteral("models"),
                            QJsonObject{{QStringLiteral("openai"),
                                         QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("gpt-a")}},
                                                    QJsonObject{{QStringLiteral("id"), QStringLiteral("gpt-b")},
                                                                {QStringLiteral("name"), QStringLiteral("B")}}}}}},
                           {QStringLiteral("replies"), replies}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            script.insert(it.key(), it.value());
        CoreRuns::writeFile(home(QStringLiteral("core/ai/scripts/plain.json")), script);
        CoreRuns::writeFile(home(QStringLiteral("scenario.json")),
                            QJsonObject{{QStringLiteral("aiScript"), QStringLiteral("plain")}});
    }

    CoreRuns::CoreRun scripted(const QByteArray &timeoutMs = {})
    {
        CoreRuns::Variables variables{{"VYN_LAUNCHER_TEST", "1"},
                                      {"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()}};
        if (!timeoutMs.isEmpty())
            variables.append({"VYN_CORE_AI_TIMEOUT_MS", timeoutMs});
        return CoreRuns::startCore(m_home->path(), variables);
    }

    static BridgeRecorder::Reply keys(CoreRuns::CoreRun &run, const QString &action, const QJsonObject &args = {})
    {
        return run.call(QStringLiteral("ai_keys"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }

    static BridgeRecorder::Reply models(CoreRuns::CoreRun &run, const QString &provider,
                                        const QString &account = QStringLiteral("acc1"))
    {
        return run.call(QStringLiteral("launcher_ai"),
                        {{QStringLiteral("action"), QStringLiteral("models")},
                         {QStringLiteral("args"),
                          QJsonObject{{QStringLiteral("provider"), provider}, {QStringLiteral("accountId"), account}}}});
    }

    static QJsonObject entry(const BridgeRecorder::Reply &reply, const QString &provider)
    {
        for (const QJsonValue &value : CoreRuns::object(reply.value).value(QLatin1String("providers")).toArray()) {
            if (value.toObject().value(QLatin1String("id")).toString() == provider)
                return value.toObject();
        }
        return {};
    }

    static QJsonObject credential(const QString &provider, const QString &key, const QString &model = {},
                                  const QString &baseUrl = {})
    {
        return {{QStringLiteral("provider"), provider},
                {QStringLiteral("key"), key},
                {QStringLiteral("model"), model},
                {QStringLiteral("baseUrl"), baseUrl}};
    }

    static bool coded(const QString &error, const char *key)
    {
        return error.startsWith(QLatin1String("VYN_MESSAGE ")) && error.contains(QLatin1String(key));
    }

    bool homeHoldsSecret() const
    {
        QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        const QString script = home(QStringLiteral("core/ai/scripts/"));
        while (it.hasNext()) {
            const QString path = it.next();
            // The scripted provider's own file holds the key it accepts.
            if (!path.startsWith(script) && CoreRuns::readFile(path).contains(secret))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        signIn(QStringLiteral("acc1"));
        writeScript({});
    }

    void keySettingsTable()
    {
        auto run = scripted();
        const auto got = keys(run, QStringLiteral("get"));
        QVERIFY2(got.error.isEmpty(), qPrintable(got.error));
        const QJsonObject settings = CoreRuns::object(got.value);
        QCOMPARE(settings.value(QLatin1String("selected")).toString(), QStringLiteral("xai"));
        QCOMPARE(settings.value(QLatin1String("mode")).toString(), QStringLiteral("launcher"));
        QStringList order;
        for (const QJsonValue &value : settings.value(QLatin1String("providers")).toArray())
            order.append(value.toObject().value(QLatin1String("id")).toString());
        QCOMPARE(order, AiProviders::ids());
        QCOMPARE(settings.value(QLatin1String("access")).toObject().value(QLatin1String("available")).toBool(), true);

        // Refused fields.
        const QList<QPair<QJsonObject, const char *>> refused{
            {credential(QStringLiteral("nobody"), QString()), "provider"},
            {credential(QStringLiteral("openai"), QStringLiteral("has blank")), "key"},
            {credential(QStringLiteral("openai"), QString(513, u'k')), "key"},
            {credential(QStringLiteral("openai"), QStringLiteral("ctl\u0001")), "key"},
            {credential(QStringLiteral("openai"), QString(), QString(201, u'm')), "model"},
            {credential(QStringLiteral("custom"), QString(), QStringLiteral("m"), QStringLiteral("http://example.com/v1")),
             "baseUrl"},
            {credential(QStringLiteral("custom"), QString(), QStringLiteral("m"), QStringLiteral("https://u@example.com/v1")),
             "baseUrl"},
        };
        for (const auto &[args, field] : refused) {
            const auto reply = keys(run, QStringLiteral("credential"), args);
            QVERIFY2(coded(reply.error, "aiInvalidField") && reply.error.contains(QLatin1String(field)), qPrintable(reply.error));
        }
        QJsonObject badMode = credential(QStringLiteral("openai"), QString());
        badMode.insert(QStringLiteral("mode"), QStringLiteral("sometimes"));
        QVERIFY(coded(keys(run, QStringLiteral("save"), badMode).error, "aiInvalidField"));

        // A key is stored, an empty key keeps it, removing forgets it and falls back to the launcher.
        QVERIFY(entry(keys(run, QStringLiteral("credential"),
                           credential(QStringLiteral("openai"), QString::fromLatin1(secret), QStringLiteral("gpt-a"))),
                      QStringLiteral("openai"))
                    .value(QLatin1String("configured"))
                    .toBool());
        QJsonObject save = credential(QStringLiteral("openai"), QString(), QStringLiteral("gpt-b"));
        save.insert(QStringLiteral("mode"), QStringLiteral("own"));
        const auto saved = keys(run, QStringLiteral("save"), save);
        QCOMPARE(CoreRuns::object(saved.value).value(QLatin1String("mode")).toString(), QStringLiteral("own"));
        QCOMPARE(CoreRuns::object(saved.value).value(QLatin1String("selected")).toString(), QStringLiteral("openai"));
        QCOMPARE(entry(saved, QStringLiteral("openai")).value(QLatin1String("configured")).toBool(), true);
        QCOMPARE(entry(saved, QStringLiteral("openai")).value(QLatin1String("model")).toString(), QStringLiteral("gpt-b"));
        QVERIFY(!QJsonDocument::fromVariant(saved.value).toJson().contains(secret));

        const auto removed = keys(run, QStringLiteral("remove"), {{QStringLiteral("provider"), QStringLiteral("openai")}});
        QCOMPARE(entry(removed, QStringLiteral("openai")).value(QLatin1String("configured")).toBool(), false);
        QCOMPARE(CoreRuns::object(removed.value).value(QLatin1String("mode")).toString(), QStringLiteral("launcher"));

        // Signed out, nothing is served; an unsafe owner id is refused.
        QFile::remove(home(QStringLiteral("core/web-session.json")));
        QVERIFY(coded(keys(run, QStringLiteral("get")).error, "aiSignedOut"));
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiSignedOut"));
        signIn(QStringLiteral("../escape"));
        QVERIFY(coded(keys(run, QStringLiteral("get")).error, "aiInvalidField"));
    }

    void restartKeepsTheRecordButNoKey()
    {
        {
            auto run = scripted();
            QJsonObject save = credential(QStringLiteral("openai"), QString::fromLatin1(secret), QStringLiteral("gpt-a"));
            save.insert(QStringLiteral("mode"), QStringLiteral("fallback"));
            QVERIFY(keys(run, QStringLiteral("save"), save).error.isEmpty());
            QVERIFY(models(run, QStringLiteral("openai")).error.isEmpty());
        }
        QVERIFY(!homeHoldsSecret());
        auto run = scripted();
        const auto got = keys(run, QStringLiteral("get"));
        QCOMPARE(CoreRuns::object(got.value).value(QLatin1String("mode")).toString(), QStringLiteral("fallback"));
        QCOMPARE(entry(got, QStringLiteral("openai")).value(QLatin1String("model")).toString(), QStringLiteral("gpt-a"));
        QCOMPARE(entry(got, QStringLiteral("openai")).value(QLatin1String("configured")).toBool(), false);
        QVERIFY(QFile::exists(home(QStringLiteral("core/ai/acc1.json"))));
    }

    void modelsRoads()
    {
        writeScript({QJsonObject{{QStringLiteral("action"), QStringLiteral("models")}, {QStringLiteral("times"), 1}},
                     QJsonObject{{QStringLiteral("action"), QStringLiteral("models")},
                                 {QStringLiteral("status"), 429},
                                 {QStringLiteral("times"), 1}},
                     QJsonObject{{QStringLiteral("action"), QStringLiteral("models")},
                                 {QStringLiteral("status"), 500},
                                 {QStringLiteral("body"), QStringLiteral("secret internals")},
                                 {QStringLiteral("times"), 1}},
                     QJsonObject{{QStringLiteral("action"), QStringLiteral("models")},
                                 {QStringLiteral("body"), QStringLiteral("not json")},
                                 {QStringLiteral("times"), 1}},
                     QJsonObject{{QStringLiteral("action"), QStringLiteral("models")},
                                 {QStringLiteral("body"), QJsonObject{{QStringLiteral("object"), QStringLiteral("list")}}},
                                 {QStringLiteral("times"), 1}},
                     QJsonObject{{QStringLiteral("action"), QStringLiteral("models")},
                                 {QStringLiteral("delayMs"), 800},
                                 {QStringLiteral("times"), 1}}});
        auto run = scripted();
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiNoKey"));
        QVERIFY(keys(run, QStringLiteral("credential"), credential(QStringLiteral("openai"), QString::fromLatin1(secret)))
                    .error.isEmpty());
        QVERIFY(coded(models(run, QStringLiteral("openai"), QStringLiteral("other")).error, "aiAccountChanged"));

        const auto listed = models(run, QStringLiteral("openai"));
        QVERIFY2(listed.error.isEmpty(), qPrintable(listed.error));
        const QJsonArray list = CoreRuns::object(listed.value).value(QLatin1String("models")).toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).toObject().value(QLatin1String("name")).toString(), QStringLiteral("B"));

        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiRateLimited"));
        const auto failed = models(run, QStringLiteral("openai"));
        QVERIFY(coded(failed.error, "aiProviderFailed"));
        QVERIFY(!failed.error.contains(QLatin1String("internals")));
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiMalformed"));
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiMalformed"));

        // A slow reply does not hold up other commands.
        const int slow = run.bridge->invoke(QStringLiteral("launcher_ai"),
                                            {{QStringLiteral("action"), QStringLiteral("models")},
                                             {QStringLiteral("args"),
                                              QJsonObject{{QStringLiteral("provider"), QStringLiteral("openai")},
                                                          {QStringLiteral("accountId"), QStringLiteral("acc1")}}}});
        QVERIFY(keys(run, QStringLiteral("get")).error.isEmpty());
        QVERIFY(!run.recorder->hasReply(slow));
        QVERIFY(run.recorder->waitForReply(slow));

        // A wrong key is rejected by the provider.
        QVERIFY(keys(run, QStringLiteral("credential"), credential(QStringLiteral("openai"), QStringLiteral("sk-wrong")))
                    .error.isEmpty());
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiKeyRejected"));
    }

    void timeOut()
    {
        writeScript({QJsonObject{{QStringLiteral("action"), QStringLiteral("models")}, {QStringLiteral("delayMs"), 5000}}});
        auto run = scripted("200");
        QVERIFY(keys(run, QStringLiteral("credential"), credential(QStringLiteral("openai"), QString::fromLatin1(secret)))
                    .error.isEmpty());
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiTimedOut"));
    }

    void requestShapes()
    {
        auto run = scripted();
        for (const QString &provider : AiProviders::ids()) {
            const QString key = provider == QLatin1String("openai") || provider == QLatin1String("anthropic")
                    || provider == QLatin1String("gemini")
                ? QString::fromLatin1(secret)
                : provider == QLatin1String("custom") ? QString()
                                                      : QStringLiteral("sk-any");
            const QString base = provider == QLatin1String("custom") ? QStringLiteral("http://127.0.0.1:9/v1/") : QString();
            QVERIFY(keys(run, QStringLiteral("credential"), credential(provider, key, QString(), base)).error.isEmpty());
            models(run, provider);
        }
        const QList<QByteArray> lines = CoreRuns::readFile(home(QStringLiteral("core/ai/requests.jsonl"))).split('\n');
        QHash<QString, QJsonObject> seen;
        for (const QByteArray &line : lines) {
            if (!line.isEmpty())
                seen.insert(QJsonDocument::fromJson(line).object().value(QLatin1String("provider")).toString(),
                            QJsonDocument::fromJson(line).object());
            QVERIFY(!line.contains(secret) && !line.contains("sk-any"));
        }
        const QList<std::tuple<QString, QString, QString>> expected{
            {QStringLiteral("xai"), QStringLiteral("https://api.x.ai/v1/models"), QStringLiteral("Authorization")},
            {QStringLiteral("openai"), QStringLiteral("https://api.openai.com/v1/models"), QStringLiteral("Authorization")},
            {QStringLiteral("gemini"), QStringLiteral("https://generativelanguage.googleapis.com/v1beta/models"),
             QStringLiteral("x-goog-api-key")},
            {QStringLiteral("anthropic"), QStringLiteral("https://api.anthropic.com/v1/models"), QStringLiteral("x-api-key")},
            {QStringLiteral("deepseek"), QStringLiteral("https://api.deepseek.com/models"), QStringLiteral("Authorization")},
            {QStringLiteral("openrouter"), QStringLiteral("https://openrouter.ai/api/v1/models"), QStringLiteral("Authorization")},
            {QStringLiteral("groq"), QStringLiteral("https://api.groq.com/openai/v1/models"), QStringLiteral("Authorization")},
            {QStringLiteral("mistral"), QStringLiteral("https://api.mistral.ai/v1/models"), QStringLiteral("Authorization")},
            {QStringLiteral("custom"), QStringLiteral("http://127.0.0.1:9/v1/models"), QString()},
        };
        for (const auto &[provider, url, header] : expected) {
            QCOMPARE(seen.value(provider).value(QLatin1String("url")).toString(), url);
            QCOMPARE(seen.value(provider).value(QLatin1String("keyHeader")).toString(), header);
            QCOMPARE(seen.value(provider).value(QLatin1String("method")).toString(), QStringLiteral("GET"));
        }
    }

    void chatBuilders()
    {
        const auto anthropic = AiProviders::chat(QStringLiteral("anthropic"), {}, QStringLiteral("k"), QStringLiteral("claude"),
                                                 QStringLiteral("sys"), QStringLiteral("hi"));
        QCOMPARE(anthropic.url, QStringLiteral("https://api.anthropic.com/v1/messages"));
        QVERIFY(anthropic.headers.contains(QPair<QByteArray, QByteArray>("x-api-key", "k")));
        QVERIFY(std::any_of(anthropic.headers.cbegin(), anthropic.headers.cend(),
                            [](const auto &h) { return h.first == "anthropic-version"; }));
        const auto gemini = AiProviders::chat(QStringLiteral("gemini"), {}, QStringLiteral("k"), QStringLiteral("g/1 x"),
                                              QStringLiteral("sys"), QStringLiteral("hi"));
        QCOMPARE(gemini.url, QStringLiteral("https://generativelanguage.googleapis.com/v1beta/models/g%2F1%20x:generateContent"));
        const auto custom = AiProviders::chat(QStringLiteral("custom"), QStringLiteral("https://h.example/v1/"), {},
                                              QStringLiteral("m"), QStringLiteral("sys"), QStringLiteral("hi"));
        QCOMPARE(custom.url, QStringLiteral("https://h.example/v1/chat/completions"));
        QVERIFY(custom.keyHeader.isEmpty());
        const auto managed = AiProviders::managedChat(QStringLiteral("session"), QStringLiteral("m"), QStringLiteral("s"),
                                                      QStringLiteral("p"));
        QCOMPARE(managed.route, QStringLiteral("launcher"));

        // Each envelope gives its text back; one without text gives none.
        for (const QString &provider : {QStringLiteral("openai"), QStringLiteral("anthropic"), QStringLiteral("gemini")})
            QCOMPARE(
                AiProviders::parseText(provider, AiProviders::wrapText(provider, QStringLiteral("{\"a\":1}"))).value_or(QString()),
                QStringLiteral("{\"a\":1}"));
        QVERIFY(!AiProviders::parseText(QStringLiteral("openai"), QByteArray("{\"choices\":[]}")).has_value());

        // The model list is typed: ids deduplicated, blank and overlong ones dropped.
        const QByteArray body = QByteArray("{\"data\":[{\"id\":\"a\"},{\"id\":\"a\"},{\"id\":\"\"},{\"id\":\"")
            + QByteArray(201, 'x') + QByteArray("\"},{\"id\":\"b\"}]}");
        const auto list = AiProviders::parseModels(QStringLiteral("openai"), body);
        QVERIFY(list.has_value());
        QCOMPARE(list->size(), 2);
        const auto gemList = AiProviders::parseModels(
            QStringLiteral("gemini"),
            QByteArray("{\"models\":[{\"name\":\"models/g1\",\"supportedGenerationMethods\":[\"generateContent\"]},"
                       "{\"name\":\"models/e\",\"supportedGenerationMethods\":[\"embedContent\"]}]}"));
        QCOMPARE(gemList->size(), 1);
        QCOMPARE(gemList->first().first, QStringLiteral("g1"));
    }

    // A custom provider's address is contacted only when models are asked
    // for: storing or reading its settings sends nothing (every request the
    // core sends is written to core/ai/requests.jsonl).
    void customBaseContactedOnlyForModels()
    {
        const QString base = QStringLiteral("https://fixture-provider.invalid/v1");
        auto sentToBase = [&] {
            int count = 0;
            for (const QByteArray &line : CoreRuns::readFile(home(QStringLiteral("core/ai/requests.jsonl"))).split('\n')) {
                if (QJsonDocument::fromJson(line).object().value(QLatin1String("url")).toString().startsWith(base))
                    ++count;
            }
            return count;
        };
        auto run = scripted();
        QVERIFY(keys(run, QStringLiteral("credential"),
                     credential(QStringLiteral("custom"), QString(), QStringLiteral("fixture-base"), base))
                    .error.isEmpty());
        QJsonObject own = credential(QStringLiteral("custom"), QString(), QStringLiteral("fixture-unsaved"), base);
        own.insert(QStringLiteral("mode"), QStringLiteral("own"));
        QVERIFY(keys(run, QStringLiteral("save"), own).error.isEmpty());
        QVERIFY(keys(run, QStringLiteral("get")).error.isEmpty());
        QCOMPARE(sentToBase(), 0);

        models(run, QStringLiteral("custom"));
        QCOMPARE(sentToBase(), 1);
    }

    void outsideTestMode()
    {
        auto run = CoreRuns::startCore(m_home->path(), {{"VYN_LAUNCHER_TEST", ""}});
        const auto got = keys(run, QStringLiteral("get"));
        const QJsonObject access = CoreRuns::object(got.value).value(QLatin1String("access")).toObject();
        QCOMPARE(access.value(QLatin1String("available")).toBool(), false);
        QVERIFY(coded(access.value(QLatin1String("error")).toString(), "aiUnreachable"));
        QVERIFY(keys(run, QStringLiteral("credential"), credential(QStringLiteral("openai"), QString::fromLatin1(secret)))
                    .error.isEmpty());
        QVERIFY(coded(models(run, QStringLiteral("openai")).error, "aiUnreachable"));
        // A run fails with a coded message of its own and reaches no provider.
        const QString error = run.call(QStringLiteral("launcher_ai"),
                                       {{QStringLiteral("action"), QStringLiteral("modpack")},
                                        {QStringLiteral("args"), QJsonObject{}}})
                                  .error;
        QVERIFY2(error.startsWith(QLatin1String("VYN_MESSAGE ")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(AiCoreTest)

#include "tst_aicore.moc"
