#pragma once

#include "corestate.h"

#include <functional>
#include <memory>

// The answer of a request whose handler finishes later. The handler keeps it
// (copies share it) and sends one outcome from the event loop when its work
// is done; the core answers other requests meanwhile. Only the first send
// reaches the front end.
class DeferredReply
{
public:
    using Sink = std::function<void(const Outcome &)>;

    explicit DeferredReply(Sink sink);

    void send(const Outcome &outcome) const;
    void ok(const QJsonValue &result = QJsonValue::Null) const { send(Outcome::ok(result)); }
    void fail(const QString &error) const { send(Outcome::fail(error)); }
    bool answered() const;

private:
    struct State
    {
        Sink sink;
        bool answered = false;
    };
    std::shared_ptr<State> m_state;
};
