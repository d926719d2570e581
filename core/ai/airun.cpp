#include "airun.h"

#include "aikeys.h"
#include "providers.h"
#include "transport.h"

#include <QJsonDocument>
#include <QTimer>

#include <memory>

namespace {

const qsizetype AnswerLimit = 256 * 1024;
// The launcher's own access names no model of the player's.
const QString ManagedModel = QStringLiteral("vyn-assistant");

struct Attempt
{
    AiProviders::Request request;
    QString key;
    bool own = false;
};

struct Run
{
    CoreState &state;
    QString owner;
    QJsonValue requestId;
    AiRun::Task task;
    DeferredReply reply;
    QList<Attempt> attempts;
    QString selected;
    int next = 0;
};

void attempt(const std::shared_ptr<Run> &run)
{
    const Attempt current = run->attempts.at(run->next++);
    AiRun::progress(
        run->state, run->requestId, QStringLiteral("generation"),
        {{QStringLiteral("detailKey"), QStringLiteral("progress.aiGeneration")},
         {QStringLiteral("values"),
          QJsonObject{{QStringLiteral("provider"), current.request.provider}, {QStringLiteral("model"), current.request.model}}}});
    AiTransport::instance().send(
        run->state, run->task.action, current.request, current.key, run->requestId,
        [run, own = current.own, provider = current.request.provider](const AiTransport::Response &response) {
            if (run->reply.answered())
                return;
            if (AiKeys::sessionAccount(run->state) != run->owner) {
                run->reply.fail(AiKeys::message("aiAccountChanged"));
                return;
            }
            const QString failure = AiKeys::statusError(response);
            if (!failure.isEmpty()) {
                // The request order goes on to the player's key; the last failure stands.
                if (run->next < run->attempts.size())
                    attempt(run);
                else
                    run->reply.fail(failure);
                return;
            }
            const std::optional<QString> text = AiProviders::parseText(provider, response.body);
            const std::optional<QJsonObject> answer = text ? AiRun::singleObject(*text) : std::nullopt;
            if (!answer) {
                run->reply.fail(AiKeys::message("aiMalformed"));
                return;
            }
            Outcome outcome = run->task.finish(*answer);
            if (!outcome.error.isEmpty() || !outcome.result.isObject()) {
                run->reply.fail(outcome.error.isEmpty() ? AiKeys::message("aiMalformed") : outcome.error);
                return;
            }
            QJsonObject result = outcome.result.toObject();
            result.insert(QStringLiteral("usage"), AiRun::usage(own, run->selected));
            result.insert(QStringLiteral("servedBy"), response.servedBy);
            run->reply.ok(result);
        });
}

} // namespace

QString AiRun::arrival(const CoreState &state, const Args &args, QString *error)
{
    const QString owner = AiKeys::owner(state, error);
    if (!error->isEmpty())
        return {};
    if (args.value(QLatin1String("accountId")).toString() != owner) {
        *error = AiKeys::message("aiAccountChanged");
        return {};
    }
    return owner;
}

void AiRun::progress(CoreState &state, const QJsonValue &requestId, const QString &phase, const QJsonObject &fields)
{
    if (!state.push || !requestId.isString())
        return;
    QJsonObject step = fields;
    step.insert(QStringLiteral("requestId"), requestId);
    step.insert(QStringLiteral("phase"), phase);
    state.push(QStringLiteral("launcher-ai-progress"), step);
}

QJsonObject AiRun::usage(bool own, const QString &provider)
{
    return {{QStringLiteral("unlimited"), own}, {QStringLiteral("provider"), own ? provider : QStringLiteral("xai")}};
}

std::optional<QJsonObject> AiRun::singleObject(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > AnswerLimit)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

void AiRun::start(CoreState &state, const QString &owner, const QJsonValue &requestId, Task task, const DeferredReply &reply)
{
    const QJsonObject settings = AiKeys::record(state, owner);
    const QString mode = settings.value(QLatin1String("mode")).toString();
    const QString selected = settings.value(QLatin1String("selected")).toString();
    const QJsonObject entry = settings.value(QLatin1String("providers")).toObject().value(selected).toObject();
    const QString model = entry.value(QLatin1String("model")).toString();
    const QString baseUrl = entry.value(QLatin1String("baseUrl")).toString();
    const QString key = AiKeys::key(owner, selected);
    const bool ownUsable = (!key.isEmpty() || selected == QLatin1String("custom")) && !model.isEmpty()
        && (selected != QLatin1String("custom") || AiProviders::baseUrlAllowed(baseUrl));

    auto run = std::make_shared<Run>(Run{state, owner, requestId, std::move(task), reply, {}, selected});
    if (mode != QLatin1String("own"))
        run->attempts.append({AiProviders::managedChat({}, ManagedModel, run->task.system, run->task.prompt), {}, false});
    if (mode != QLatin1String("launcher") && ownUsable)
        run->attempts.append({AiProviders::chat(selected, baseUrl, key, model, run->task.system, run->task.prompt), key, true});
    if (run->attempts.isEmpty()) {
        reply.fail(AiKeys::message("aiNoKey"));
        return;
    }
    QTimer::singleShot(AiKeys::timeoutMs(state), [reply] { reply.fail(AiKeys::message("aiTimedOut")); });
    attempt(run);
}

QString AiRun::cut(const QString &value, int limit)
{
    if (value.size() <= limit)
        return value;
    int end = limit;
    if (value.at(end - 1).isHighSurrogate())
        end -= 1;
    return value.left(end);
}

QString AiRun::plain(const QJsonValue &value, int limit)
{
    QString out;
    for (const QChar c : value.toString()) {
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
            out.append(u' ');
        else
            out.append(c);
    }
    return cut(out.simplified(), limit).trimmed();
}
