#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A script for tests: how long the core takes to get ready, events it pushes on
// its own, and for chosen commands a delay, a failure, events and an exit.
// Read only in test mode (VYN_LAUNCHER_TEST set) from the file named by
// VYN_LAUNCHER_CORE_SCENARIO:
//
//   {
//     "readyDelayMs": 500,
//     "country": "PL",
//     "events": [{"event": "__window", "payload": {"action": "hide"}, "afterMs": 100}],
//     "commands": [{"command": "minecraft", "action": "list", "delayMs": 300,
//                   "error": "Library unavailable", "events": [...], "exitCode": 3, "times": 1}],
//     "social": [{"afterMs": 300, "peer": "p-ana", "request": true}]
//   }
//
// Events of the top level count their "afterMs" from "__ready", those of a
// command from its arrival. A command rule matches by "command" and, when
// given, "action"; the first rule that matches and has "times" left applies.
// Without "error" the command is answered by its handler as usual. With
// "exitCode" the core ends right after answering.
class Scenario
{
public:
    struct Event
    {
        QString name;
        QJsonValue payload = QJsonValue::Undefined;
        int afterMs = 0;
    };
    // Another shared-pack member acting: {"afterMs", "peer", "action", "args"}.
    struct PeerStep
    {
        int afterMs = 0;
        QString peer;
        QString action;
        QJsonObject args;
    };
    struct Rule
    {
        QString command;
        QString action;
        int delayMs = 0;
        QString error; // answered with this error when not empty
        QList<Event> events;
        QList<PeerStep> workshop;
        int exitCode = -1;
        int times = -1; // no limit
        int stepDelayMs = -1; // long work's pace (for "microsoft_login": the wait for approval); unset: the core's own
        int gameSeconds = -1; // how long a started game runs; unset: the core's own
        QJsonArray social; // other people's steps, each with its "afterMs" from the command's arrival
    };

    // The scenario of this run; false with an error text when the file named cannot be used.
    bool load(QString *error);

    int readyDelayMs() const { return m_readyDelayMs; }
    // "country": the region the core reports in this run; empty when not given.
    const QString &country() const { return m_country; }
    const QList<Event> &events() const { return m_events; }
    // Other people's social steps, "afterMs" counted from "__ready".
    const QJsonArray &social() const { return m_social; }
    const QList<PeerStep> &workshop() const { return m_workshop; }
    // The first rule for a command, not used up; null when there is none.
    const Rule *find(const QString &command, const QString &action) const;
    bool hasRules() const { return !m_rules.isEmpty(); }
    // The rule for a request, used up by one; none when no rule applies.
    std::optional<Rule> take(const QString &command, const QString &action);

private:
    int m_readyDelayMs = 0;
    QString m_country;
    QList<Event> m_events;
    QJsonArray m_social;
    QList<PeerStep> m_workshop;
    QList<Rule> m_rules;
};
