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

bool Dispatcher::isEnvelope(const QString &command)
{
    static const QStringList envelopes{
        QStringLiteral("minecraft"),       QStringLiteral("chat"),        QStringLiteral("social"),
        QStringLiteral("lan_session"),     QStringLiteral("launcher_ai"), QStringLiteral("ai_keys"),
        QStringLiteral("captcha_browser"), QStringLiteral("vyn_account"),
    };
    return envelopes.contains(command);
}

namespace {

// Where the handler lies in its table, not a copy of it; null when there is none.
template<typename Table>
const Handler *handlerIn(const Table &table, const QString &name)
{
    const auto found = table.constFind(name);
    return found == table.constEnd() || !*found ? nullptr : &*found;
}

} // namespace

Outcome Dispatcher::dispatch(CoreState &state, const QString &command, const QJsonObject &args) const
{
    if (isEnvelope(command)) {
        const QString action = args.value(QLatin1String("action")).toString();
        const auto actions = m_actions.constFind(command);
        const Handler *handler = actions == m_actions.constEnd() ? nullptr : handlerIn(*actions, action);
        if (!handler) {
            return Outcome::fail(action.isEmpty() ? QStringLiteral("The command \"%1\" needs an action").arg(command)
                                                  : QStringLiteral("Unknown action \"%1\" of \"%2\"").arg(action, command));
        }
        return (*handler)(state, args.value(QLatin1String("args")).toObject());
    }
    const Handler *handler = handlerIn(m_commands, command);
    if (!handler)
        return Outcome::fail(QStringLiteral("Unknown command \"%1\"").arg(command));
    return (*handler)(state, args);
}
