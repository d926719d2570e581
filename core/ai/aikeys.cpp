// "ai_keys" and "launcher_ai" "models": the player's own AI provider settings,
// kept per web account. Keys live in this process's memory only: no file,
// reply, event or log line ever holds one.

#include "aikeys.h"

#include "../deferred.h"
#include "../dispatcher.h"
#include "../messages.h"
#include "providers.h"
#include "transport.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

namespace {

const QStringList modes{QStringLiteral("launcher"), QStringLiteral("own"), QStringLiteral("fallback")};

QHash<QString, QHash<QString, QString>> &keys()
{
    static QHash<QString, QHash<QString, QString>> held;
    return held;
}

using AiKeys::message;
using AiKeys::owner;
using AiKeys::record;
using AiKeys::sessionAccount;
using AiKeys::statusError;
using AiKeys::timeoutMs;

QString invalidField(const QString &field)
{
    return message("aiInvalidField", {{QStringLiteral("field"), field}});
}

bool safeOwner(const QString &owner)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(owner).hasMatch();
}

QString recordPath(const CoreState &state, const QString &owner)
{
    return state.home() + QStringLiteral("/core/ai/") + owner + QStringLiteral(".json");
}

bool plainText(const QString &text, qsizetype limit, bool blanksAllowed)
{
    if (text.size() > limit)
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || (!blanksAllowed && c.isSpace()))
            return false;
    }
    return true;
}

QJsonObject settings(CoreState &state, const QString &owner, const QJsonObject &stored)
{
    const QJsonObject providers = stored.value(QLatin1String("providers")).toObject();
    const QHash<QString, QString> held = keys().value(owner);
    QJsonArray list;
    for (const QString &id : AiProviders::ids()) {
        const QJsonObject entry = providers.value(id).toObject();
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("configured"), !held.value(id).isEmpty()},
                                {QStringLiteral("model"), entry.value(QLatin1String("model")).toString()},
                                {QStringLiteral("baseUrl"), entry.value(QLatin1String("baseUrl")).toString()}});
    }
    return {{QStringLiteral("selected"), stored.value(QLatin1String("selected"))},
            {QStringLiteral("mode"), stored.value(QLatin1String("mode"))},
            {QStringLiteral("providers"), list},
            {QStringLiteral("access"), AiTransport::instance().access(state)}};
}

struct Credential
{
    QString provider;
    QString key;
    QString model;
    QString baseUrl;
};

// Every field of "credential" and "save", checked; an empty key keeps the stored one.
std::optional<Credential> credential(const Args &args, QString *error)
{
    Credential found;
    found.provider = args.value(QLatin1String("provider")).toString();
    if (!AiProviders::known(found.provider)) {
        *error = invalidField(QStringLiteral("provider"));
        return std::nullopt;
    }
    const QJsonValue key = args.value(QLatin1String("key"));
    const QJsonValue model = args.value(QLatin1String("model"));
    const QJsonValue baseUrl = args.value(QLatin1String("baseUrl"));
    if (!(key.isString() || key.isUndefined()) || !plainText(key.toString(), 512, false)) {
        *error = invalidField(QStringLiteral("key"));
        return std::nullopt;
    }
    if (!(model.isString() || model.isUndefined()) || !plainText(model.toString(), 200, false)) {
        *error = invalidField(QStringLiteral("model"));
        return std::nullopt;
    }
    found.key = key.toString();
    found.model = model.toString();
    if (found.provider == QLatin1String("custom")) {
        found.baseUrl = baseUrl.toString();
        if (!(baseUrl.isString() || baseUrl.isUndefined())
            || (!found.baseUrl.isEmpty() && !AiProviders::baseUrlAllowed(found.baseUrl))) {
            *error = invalidField(QStringLiteral("baseUrl"));
            return std::nullopt;
        }
    }
    return found;
}

Outcome store(CoreState &state, const QString &id, QJsonObject stored, const Credential &entry)
{
    QJsonObject providers = stored.value(QLatin1String("providers")).toObject();
    providers.insert(entry.provider,
                     QJsonObject{{QStringLiteral("model"), entry.model}, {QStringLiteral("baseUrl"), entry.baseUrl}});
    stored.insert(QStringLiteral("providers"), providers);
    QString error;
    if (!JsonFile::write(recordPath(state, id), stored, &error))
        return Outcome::fail(CoreMessage::unreadableFile(recordPath(state, id)));
    if (!entry.key.isEmpty())
        keys()[id].insert(entry.provider, entry.key);
    return Outcome::ok(settings(state, id, stored));
}

Outcome getAction(CoreState &state, const Args &)
{
    QString error;
    const QString id = owner(state, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(settings(state, id, record(state, id)));
}

Outcome credentialAction(CoreState &state, const Args &args)
{
    QString error;
    const QString id = owner(state, &error);
    const std::optional<Credential> entry = error.isEmpty() ? credential(args, &error) : std::nullopt;
    if (!entry)
        return Outcome::fail(error);
    return store(state, id, record(state, id), *entry);
}

Outcome saveAction(CoreState &state, const Args &args)
{
    QString error;
    const QString id = owner(state, &error);
    const std::optional<Credential> entry = error.isEmpty() ? credential(args, &error) : std::nullopt;
    if (!entry)
        return Outcome::fail(error);
    const QString mode = args.value(QLatin1String("mode")).toString();
    if (!modes.contains(mode))
        return Outcome::fail(invalidField(QStringLiteral("mode")));
    QJsonObject stored = record(state, id);
    stored.insert(QStringLiteral("selected"), entry->provider);
    stored.insert(QStringLiteral("mode"), mode);
    return store(state, id, stored, *entry);
}

Outcome removeAction(CoreState &state, const Args &args)
{
    QString error;
    const QString id = owner(state, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    const QString provider = args.value(QLatin1String("provider")).toString();
    if (!AiProviders::known(provider))
        return Outcome::fail(invalidField(QStringLiteral("provider")));
    keys()[id].remove(provider);
    QJsonObject stored = record(state, id);
    if (stored.value(QLatin1String("selected")).toString() == provider
        && stored.value(QLatin1String("mode")).toString() != QLatin1String("launcher")) {
        stored.insert(QStringLiteral("mode"), QStringLiteral("launcher"));
        if (!JsonFile::write(recordPath(state, id), stored, &error))
            return Outcome::fail(CoreMessage::unreadableFile(recordPath(state, id)));
    }
    return Outcome::ok(settings(state, id, stored));
}

Outcome modelsAction(CoreState &state, const Args &args)
{
    QString error;
    const QString id = owner(state, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    if (args.value(QLatin1String("accountId")).toString() != id)
        return Outcome::fail(message("aiAccountChanged"));
    const QString provider = args.value(QLatin1String("provider")).toString();
    if (!AiProviders::known(provider))
        return Outcome::fail(invalidField(QStringLiteral("provider")));
    const QString key = keys().value(id).value(provider);
    if (key.isEmpty() && provider != QLatin1String("custom"))
        return Outcome::fail(message("aiNoKey"));
    const QString baseUrl = record(state, id)
                                .value(QLatin1String("providers"))
                                .toObject()
                                .value(provider)
                                .toObject()
                                .value(QLatin1String("baseUrl"))
                                .toString();
    if (provider == QLatin1String("custom") && !AiProviders::baseUrlAllowed(baseUrl))
        return Outcome::fail(invalidField(QStringLiteral("baseUrl")));
    const QJsonValue requestId = args.value(QLatin1String("requestId"));
    const AiProviders::Request request = AiProviders::models(provider, baseUrl, key);

    return Outcome::deferred([&state, id, provider, key, request, requestId](const DeferredReply &reply) {
        if (state.push && requestId.isString())
            state.push(QStringLiteral("launcher-ai-progress"),
                       QJsonObject{{QStringLiteral("requestId"), requestId},
                                   {QStringLiteral("phase"), QStringLiteral("connecting")},
                                   {QStringLiteral("detailKey"), QStringLiteral("progress.aiModels")},
                                   {QStringLiteral("values"), QJsonObject{{QStringLiteral("provider"), provider}}}});
        QTimer::singleShot(timeoutMs(state), [reply] { reply.fail(message("aiTimedOut")); });
        AiTransport::instance().send(state, QStringLiteral("models"), request, key, requestId,
                                     [&state, id, provider, reply](const AiTransport::Response &response) {
                                         if (reply.answered())
                                             return;
                                         if (sessionAccount(state) != id) {
                                             reply.fail(message("aiAccountChanged"));
                                             return;
                                         }
                                         const QString failure = statusError(response);
                                         if (!failure.isEmpty()) {
                                             reply.fail(failure);
                                             return;
                                         }
                                         const auto models = AiProviders::parseModels(provider, response.body);
                                         if (!models) {
                                             reply.fail(message("aiMalformed"));
                                             return;
                                         }
                                         QJsonArray list;
                                         for (const auto &[model, name] : *models) {
                                             QJsonObject entry{{QStringLiteral("id"), model}};
                                             if (!name.isEmpty())
                                                 entry.insert(QStringLiteral("name"), name);
                                             list.append(entry);
                                         }
                                         reply.ok(QJsonObject{{QStringLiteral("models"), list}});
                                     });
    });
}

} // namespace

QString AiKeys::message(const char *name, const QJsonObject &values)
{
    return CoreMessage::coded(QStringLiteral("message.core.") + QLatin1String(name), values);
}

QString AiKeys::sessionAccount(const CoreState &state)
{
    return JsonFile::read(state.home() + QStringLiteral("/core/web-session.json"))
        .value(QLatin1String("account"))
        .toObject()
        .value(QLatin1String("id"))
        .toString();
}

QString AiKeys::owner(const CoreState &state, QString *error)
{
    const QString id = sessionAccount(state);
    if (id.isEmpty())
        *error = message("aiSignedOut");
    else if (!safeOwner(id))
        *error = invalidField(QStringLiteral("accountId"));
    return id;
}

QJsonObject AiKeys::record(const CoreState &state, const QString &owner)
{
    QJsonObject stored = JsonFile::read(recordPath(state, owner));
    if (!AiProviders::known(stored.value(QLatin1String("selected")).toString()))
        stored.insert(QStringLiteral("selected"), QStringLiteral("xai"));
    if (!modes.contains(stored.value(QLatin1String("mode")).toString()))
        stored.insert(QStringLiteral("mode"), QStringLiteral("launcher"));
    return stored;
}

QString AiKeys::key(const QString &owner, const QString &provider)
{
    return keys().value(owner).value(provider);
}

int AiKeys::timeoutMs(const CoreState &state)
{
    // Tests lower the limit; a real run waits 90 seconds.
    const int lowered = state.testMode ? qEnvironmentVariableIntValue("VYN_CORE_AI_TIMEOUT_MS") : 0;
    return lowered > 0 ? lowered : 90000;
}

QString AiKeys::statusError(const AiTransport::Response &response)
{
    if (!response.reached)
        return message("aiUnreachable");
    if (response.status == 401 || response.status == 403)
        return message("aiKeyRejected");
    if (response.status == 429)
        return message("aiRateLimited");
    if (response.status < 200 || response.status > 299)
        return message("aiProviderFailed");
    return {};
}

void addAiHandlers(Dispatcher &dispatcher)
{
    const QString keysCommand = QStringLiteral("ai_keys");
    dispatcher.addAction(keysCommand, QStringLiteral("get"), getAction);
    dispatcher.addAction(keysCommand, QStringLiteral("credential"), credentialAction);
    dispatcher.addAction(keysCommand, QStringLiteral("save"), saveAction);
    dispatcher.addAction(keysCommand, QStringLiteral("remove"), removeAction);
    dispatcher.addAction(QStringLiteral("launcher_ai"), QStringLiteral("models"), modelsAction);
}
