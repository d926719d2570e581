#include "deferred.h"

DeferredReply::DeferredReply(Sink sink)
    : m_state(std::make_shared<State>())
{
    m_state->sink = std::move(sink);
}

void DeferredReply::send(const Outcome &outcome) const
{
    if (m_state->answered)
        return;
    m_state->answered = true;
    // A handler's work may hand its answer back as deferred once more; here it
    // has to be final.
    if (outcome.later)
        m_state->sink(Outcome::fail(QStringLiteral("The answer came back unfinished")));
    else
        m_state->sink(outcome);
}

bool DeferredReply::answered() const
{
    return m_state->answered;
}
