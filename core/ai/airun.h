#pragma once

#include "../corestate.h"
#include "../deferred.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

// One "launcher_ai" run: the owner checks, the request order of the owner's
// key settings, the time-out, and the model's answer typed as one JSON object.
// Every action plugs its prompt and its reading of the answer into it.
namespace AiRun {

struct Task
{
    QString action;
    QString system;
    QString prompt;
    // The model's object as the run's answer (an object), or a failure.
    std::function<Outcome(const QJsonObject &answer)> finish;
};

// The owner of a run on arrival: the session's account, which the run's
// accountId must name; empty with the error otherwise.
QString arrival(const CoreState &state, const Args &args, QString *error);
// A "launcher-ai-progress" step of the run.
void progress(CoreState &state, const QJsonValue &requestId, const QString &phase, const QJsonObject &fields = {});
// {unlimited, provider}: whether the player's own key served the run.
QJsonObject usage(bool own, const QString &provider);
// The model's text as one JSON object of at most 256 KiB.
std::optional<QJsonObject> singleObject(const QString &text);
// At most `limit` UTF-16 units, never ending inside a surrogate pair.
QString cut(const QString &value, int limit);
// A model's or a player's text as the interface may show it: no control
// characters, trimmed, within the limit.
QString plain(const QJsonValue &value, int limit);
// Sends the task along the owner's request order and answers through reply:
// the task's answer with its usage, or the first failure that ends the order.
void start(CoreState &state, const QString &owner, const QJsonValue &requestId, Task task, const DeferredReply &reply);

} // namespace AiRun
