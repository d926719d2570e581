// What the front end reports about itself: its window and the mode it shows.

#include "dispatcher.h"

namespace {

Outcome presenceView(CoreState &state, const Args &args)
{
    state.presenceMode = args.value(QLatin1String("mode")).toString();
    return Outcome::ok();
}

Outcome windowState(CoreState &state, const Args &args)
{
    // Reports can overtake each other; the revision orders them.
    const qint64 revision = args.value(QLatin1String("revision")).toInteger();
    if (revision > state.windowState.value(QLatin1String("revision")).toInteger())
        state.windowState = args;
    return Outcome::ok();
}

} // namespace

void addSessionHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("presence_view"), presenceView);
    dispatcher.add(QStringLiteral("__window_state"), windowState);
}
