// What the front end reports about itself: its window and the mode it shows.

#include "dispatcher.h"

namespace {

Outcome presenceView(CoreState &state, const QJsonObject &args)
{
    state.presenceMode = args.value(QLatin1String("mode")).toString();
    return Outcome::ok();
}

Outcome windowState(CoreState &state, const QJsonObject &args)
{
    // Reports can overtake each other; the revision orders them.
    const qint64 revision = args.value(QLatin1String("revision")).toInteger();
    if (revision > state.windowState.value(QLatin1String("revision")).toInteger())
        state.windowState = args;
    return Outcome::ok();
}

// This core runs no game, so there is no game window to bring forward.
Outcome focusGame(CoreState &, const QJsonObject &)
{
    return Outcome::ok(false);
}

} // namespace

void addSessionHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("presence_view"), presenceView);
    dispatcher.add(QStringLiteral("__window_state"), windowState);
    dispatcher.add(QStringLiteral("focus_game"), focusGame);
}
