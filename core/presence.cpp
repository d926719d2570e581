// What the presence would show. This core talks to no Discord client, so it
// never reports a connection; it fills the idle templates with what it knows.

#include "dispatcher.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const qint64 coreStarted = QDateTime::currentSecsSinceEpoch();

// Variables this core knows are filled in; any other reads as empty.
QString fill(const QString &text, const QHash<QString, QString> &values)
{
    static const QRegularExpression variable(u"\\{([a-z]+)\\}"_s);
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : variable.globalMatch(text)) {
        out += text.mid(at, match.capturedStart() - at);
        out += values.value(match.captured(1));
        at = match.capturedEnd();
    }
    return out + text.mid(at);
}

Outcome presenceStatus(CoreState &state, const Args &)
{
    const QJsonObject settings = JsonFile::read(state.settingsPath());
    const QJsonValue stored = settings.value("discord"_L1);
    // Without a discord map every switch is on.
    const QJsonObject discord = stored.toObject();
    const bool enabled = !stored.isObject() || discord.value("enabled"_L1).toBool();

    const QString mode = state.presenceMode == "vyn"_L1 ? u"VynHub"_s : u"Minecraft"_s;
    const QHash<QString, QString> values{{u"activity"_s, u"In the launcher"_s}, {u"mode"_s, mode}};
    const auto line = [&](const char *key, const QString &fallback) {
        const QString text = discord.value(QLatin1String(key)).toString();
        return fill(text.isEmpty() ? fallback : text, values);
    };
    const QJsonObject activity{
        {u"details"_s, line("idleDetails", u"{activity}"_s)},
        {u"state"_s, line("idleState", u"{mode}"_s)},
        {u"timestamps"_s, QJsonObject{{u"start"_s, coreStarted}}},
    };
    return Outcome::ok(QJsonObject{
        {u"statusKey"_s, enabled ? u"presence.waiting"_s : u"presence.disabled"_s},
        {u"activity"_s, activity},
        {u"worldIcon"_s, QString()},
        {u"minecraft"_s, false},
    });
}

} // namespace

void addPresenceHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(u"presence_status"_s, presenceStatus);
}
