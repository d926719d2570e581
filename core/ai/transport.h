#pragma once

#include "providers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>

class CoreState;

// The one way out to an AI provider. This build reaches none: outside test mode
// every request fails as unreachable; in test mode a scripted provider named by
// the scenario's "aiScript" answers. Every request is noted, header names only,
// in core/ai/requests.jsonl.
class AiTransport
{
public:
    struct Response
    {
        bool reached = false;
        int status = 0;
        QByteArray body;
        // Who answered, for the run's "servedBy": this build's only provider is the script.
        QString servedBy;
    };
    static const QString ScriptedProvider; // "scripted provider"
    using Done = std::function<void(const Response &response)>;

    static AiTransport &instance();

    // The script of this run, read on first use; none outside test mode.
    bool scripted(const CoreState &state);
    // {available, error} of the provider layer.
    QJsonObject access(const CoreState &state);
    // A member of this run's script (the test mode's provider), or nothing.
    QJsonValue scriptMember(const CoreState &state, const QString &name);
    // The first scripted reply for that action, left unused for the request it answers.
    QJsonObject scriptedReply(const CoreState &state, const QString &action);
    // Answers later on the event loop; progress the script names is pushed with requestId.
    void send(CoreState &state, const QString &action, const AiProviders::Request &request, const QString &key,
              const QJsonValue &requestId, Done done);

private:
    void load(const CoreState &state);
    void note(const CoreState &state, const AiProviders::Request &request);

    bool m_loaded = false;
    QJsonObject m_script;
    bool m_haveScript = false;
    QHash<int, int> m_used; // reply index → times used
};
