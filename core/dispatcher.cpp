#include "dispatcher.h"

// A second handler for one name would silently replace the first.
void Dispatcher::add(const QString &command, Handler handler)
{
    if (m_commands.contains(command))
        qFatal("The command \"%s\" has two handlers", qPrintable(command));
    m_commands.insert(command, std::move(handler));
}

void Dispatcher::addAction(const QString &command, const QString &action, Handler handler)
{
    if (m_actions.value(command).contains(action))
        qFatal("The action \"%s\" of \"%s\" has two handlers", qPrintable(action), qPrintable(command));
    m_actions[command].insert(action, std::move(handler));
}

bool Dispatcher::isEnvelope(QAnyStringView command)
{
    static constexpr QLatin1StringView envelopes[]{
        QLatin1StringView("minecraft"),       QLatin1StringView("chat"),        QLatin1StringView("social"),
        QLatin1StringView("lan_session"),     QLatin1StringView("launcher_ai"), QLatin1StringView("ai_keys"),
        QLatin1StringView("captcha_browser"), QLatin1StringView("vyn_account"),
    };
    // The names are plain ASCII: a name of another length is none of them.
    for (const QLatin1StringView envelope : envelopes) {
        if (command.size() == envelope.size() && QAnyStringView::equal(command, envelope))
            return true;
    }
    return false;
}

namespace {

// Where the handler lies in its table, not a copy of it; null when there is none.
template<typename Table, typename Name>
const Handler *handlerIn(const Table &table, Name name)
{
    const auto found = table.constFind(name);
    return found == table.constEnd() || !*found ? nullptr : &*found;
}

} // namespace

template<typename Name>
Outcome Dispatcher::dispatchTo(CoreState &state, Name command, const Args &args) const
{
    if (isEnvelope(command)) {
        const QString action = args.value(QLatin1String("action")).toString();
        const auto actions = m_actions.constFind(command);
        const Handler *handler = actions == m_actions.constEnd() ? nullptr : handlerIn(*actions, action);
        if (!handler) {
            return Outcome::fail(action.isEmpty()
                                     ? QStringLiteral("The command \"%1\" needs an action").arg(command)
                                     : QStringLiteral("Unknown action \"%1\" of \"%2\"").arg(action, QString(command)));
        }
        return (*handler)(state, args.object(QLatin1String("args")));
    }
    const Handler *handler = handlerIn(m_commands, command);
    if (!handler)
        return Outcome::fail(QStringLiteral("Unknown command \"%1\"").arg(command));
    return (*handler)(state, args);
}

Outcome Dispatcher::dispatch(CoreState &state, const QString &command, const Args &args) const
{
    return dispatchTo(state, command, args);
}

Outcome Dispatcher::dispatch(CoreState &state, QLatin1StringView command, const Args &args) const
{
    return dispatchTo(state, command, args);
}
