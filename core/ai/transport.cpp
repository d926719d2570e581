#include "transport.h"

#include "../corestate.h"
#include "../messages.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

namespace {

bool plainName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

const QString AiTransport::ScriptedProvider = QStringLiteral("scripted provider");

AiTransport &AiTransport::instance()
{
    static AiTransport transport;
    return transport;
}

void AiTransport::load(const CoreState &state)
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (!state.testMode)
        return;
    const QString scenario = qEnvironmentVariable("VYN_LAUNCHER_CORE_SCENARIO");
    if (scenario.isEmpty())
        return;
    const QString name = JsonFile::read(scenario).value(QLatin1String("aiScript")).toString();
    if (!plainName(name))
        return;
    bool ok = false;
    const QJsonObject script = JsonFile::read(state.home() + QStringLiteral("/core/ai/scripts/") + name + QStringLiteral(".json"),
                                              &ok);
    if (!ok || script.isEmpty())
        return;
    m_script = script;
    m_haveScript = true;
}

bool AiTransport::scripted(const CoreState &state)
{
    load(state);
    return m_haveScript;
}

QJsonObject AiTransport::access(const CoreState &state)
{
    if (!scripted(state))
        return {{QStringLiteral("available"), false},
                {QStringLiteral("error"), CoreMessage::coded(QStringLiteral("message.core.aiUnreachable"))}};
    const QJsonObject access = m_script.value(QLatin1String("access")).toObject();
    QJsonObject answer{{QStringLiteral("available"),
                        access.contains(QLatin1String("available")) ? access.value(QLatin1String("available")).toBool() : true}};
    const QString error = access.value(QLatin1String("error")).toString();
    if (!error.isEmpty())
        answer.insert(QStringLiteral("error"), error);
    return answer;
}

void AiTransport::note(const CoreState &state, const AiProviders::Request &request)
{
    QJsonObject line{{QStringLiteral("provider"), request.provider},
                     {QStringLiteral("route"), request.route},
                     {QStringLiteral("method"), request.method},
                     {QStringLiteral("url"), request.url},
                     {QStringLiteral("keyHeader"), QString::fromLatin1(request.keyHeader)},
                     {QStringLiteral("model"), request.model}};
    // A scripted run keeps what the model was sent, so tests can read it; the
    // key travels in a header and is never part of it.
    if (m_haveScript)
        line.insert(QStringLiteral("body"), request.body);
    const QString folder = state.home() + QStringLiteral("/core/ai");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/requests.jsonl"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void AiTransport::send(CoreState &state, const QString &action, const AiProviders::Request &request, const QString &key,
                       const QJsonValue &requestId, Done done)
{
    const bool haveScript = scripted(state);
    note(state, request);
    if (!haveScript) {
        QTimer::singleShot(0, [done] { done({}); });
        return;
    }

    Response response;
    response.reached = true;
    response.servedBy = ScriptedProvider;
    int delayMs = 0;
    QJsonArray progress;
    const QJsonValue expected = m_script.value(QLatin1String("keys")).toObject().value(request.provider);
    if (request.route != QLatin1String("launcher") && expected.isString() && expected.toString() != key) {
        response.status = 401;
        response.body = R"({"error":{"message":"invalid key"}})";
    } else {
        const QJsonArray replies = m_script.value(QLatin1String("replies")).toArray();
        QJsonObject chosen;
        bool found = false;
        for (int i = 0; i < replies.size() && !found; ++i) {
            const QJsonObject reply = replies.at(i).toObject();
            if (reply.value(QLatin1String("action")).toString() != action)
                continue;
            const QString route = reply.value(QLatin1String("route")).toString();
            if (!route.isEmpty() && route != request.route)
                continue;
            const int times = reply.value(QLatin1String("times")).toInt(-1);
            if (times >= 0 && m_used.value(i) >= times)
                continue;
            m_used[i] += 1;
            chosen = reply;
            found = true;
        }
        response.status = chosen.value(QLatin1String("status")).toInt(found || action == QLatin1String("models") ? 200 : 500);
        delayMs = qMax(0, chosen.value(QLatin1String("delayMs")).toInt());
        progress = chosen.value(QLatin1String("progress")).toArray();
        if (chosen.contains(QLatin1String("body"))) {
            const QJsonValue body = chosen.value(QLatin1String("body"));
            response.body = body.isString() ? body.toString().toUtf8()
                                            : QJsonDocument::fromVariant(body.toVariant()).toJson(QJsonDocument::Compact);
        } else if (chosen.contains(QLatin1String("text"))) {
            response.body = AiProviders::wrapText(request.provider, chosen.value(QLatin1String("text")).toString());
        } else if (action == QLatin1String("models")) {
            QList<QPair<QString, QString>> models;
            for (const QJsonValue &entry : m_script.value(QLatin1String("models")).toObject().value(request.provider).toArray())
                models.append(qMakePair(entry.toObject().value(QLatin1String("id")).toString(),
                                        entry.toObject().value(QLatin1String("name")).toString()));
            response.body = AiProviders::wrapModels(request.provider, models);
        }
    }

    for (const QJsonValue &value : progress) {
        QJsonObject step = value.toObject();
        const int after = qMax(0, step.take(QLatin1String("afterMs")).toInt());
        step.insert(QStringLiteral("requestId"), requestId);
        QTimer::singleShot(after, [&state, step] {
            if (state.push)
                state.push(QStringLiteral("launcher-ai-progress"), step);
        });
    }
    QTimer::singleShot(delayMs, [done, response] { done(response); });
}

QJsonValue AiTransport::scriptMember(const CoreState &state, const QString &name)
{
    return scripted(state) ? m_script.value(name) : QJsonValue();
}

QJsonObject AiTransport::scriptedReply(const CoreState &state, const QString &action)
{
    if (!scripted(state))
        return {};
    for (const QJsonValue &value : m_script.value(QLatin1String("replies")).toArray()) {
        if (value.toObject().value(QLatin1String("action")).toString() == action)
            return value.toObject();
    }
    return {};
}
