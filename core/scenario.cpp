#include "scenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QList<Scenario::Event> readEvents(const QJsonValue &value)
{
    QList<Scenario::Event> events;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        events.append({object.value(QLatin1String("event")).toString(), object.value(QLatin1String("payload")),
                       object.value(QLatin1String("afterMs")).toInt()});
    }
    return events;
}

QList<Scenario::PeerStep> readSteps(const QJsonValue &value)
{
    QList<Scenario::PeerStep> steps;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        steps.append({object.value(QLatin1String("afterMs")).toInt(), object.value(QLatin1String("peer")).toString(),
                      object.value(QLatin1String("action")).toString(), object.value(QLatin1String("args")).toObject()});
    }
    return steps;
}

} // namespace

bool Scenario::load(QString *error)
{
    if (qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST"))
        return true;
    const QString path = qEnvironmentVariable("VYN_LAUNCHER_CORE_SCENARIO");
    if (path.isEmpty())
        return true;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the scenario %1").arg(path);
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("the scenario %1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    m_readyDelayMs = root.value(QLatin1String("readyDelayMs")).toInt();
    m_country = root.value(QLatin1String("country")).toString();
    m_events = readEvents(root.value(QLatin1String("events")));
    m_social = root.value(QLatin1String("social")).toArray();
    m_workshop = readSteps(root.value(QLatin1String("workshop")));
    for (const QJsonValue &entry : root.value(QLatin1String("commands")).toArray()) {
        const QJsonObject object = entry.toObject();
        Rule rule;
        rule.command = object.value(QLatin1String("command")).toString();
        rule.action = object.value(QLatin1String("action")).toString();
        rule.delayMs = object.value(QLatin1String("delayMs")).toInt();
        rule.error = object.value(QLatin1String("error")).toString();
        rule.events = readEvents(object.value(QLatin1String("events")));
        rule.workshop = readSteps(object.value(QLatin1String("workshop")));
        rule.exitCode = object.value(QLatin1String("exitCode")).toInt(-1);
        rule.times = object.value(QLatin1String("times")).toInt(-1);
        rule.stepDelayMs = object.value(QLatin1String("stepDelayMs")).toInt(-1);
        rule.gameSeconds = object.value(QLatin1String("gameSeconds")).toInt(-1);
        rule.social = object.value(QLatin1String("social")).toArray();
        m_rules.append(rule);
    }
    return true;
}

std::optional<Scenario::Rule> Scenario::take(const QString &command, const QString &action)
{
    for (Rule &rule : m_rules) {
        if (rule.command != command || (!rule.action.isEmpty() && rule.action != action) || rule.times == 0)
            continue;
        if (rule.times > 0)
            --rule.times;
        return rule;
    }
    return std::nullopt;
}

const Scenario::Rule *Scenario::find(const QString &command, const QString &action) const
{
    for (const Rule &rule : m_rules) {
        if (rule.command == command && (rule.action.isEmpty() || rule.action == action))
            return &rule;
    }
    return nullptr;
}
