#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Where the core's catalogue and assistant answers to a run came from, as each
// answer's "servedBy" names it ("offline catalogue", "local test origin",
// "scripted provider" from the stand-in core; "Modrinth", "CurseForge" or
// "managed AI service" from a core that reaches them). A report's boundary
// says what the run exercised, so a check claims the public service only when
// every answer of that kind came from it.
class AnswerSources
{
public:
    enum class Kind { Catalogue, Assistant };

    static const QString Modrinth; // "Modrinth"
    static const QString ManagedAiService; // "managed AI service"

    // From the bridge's requested signal: the catalogue actions that carry
    // data, every assistant action but the model list.
    void requested(int id, const QString &command, const QString &action);
    // A failed answer brings no data and names nothing.
    void answered(int id, const QVariant &value, const QString &error);

    // Distinct sources in the order first seen (an answer may name several,
    // comma-separated); an answer without one counts as "unnamed source".
    QStringList seen(Kind kind) const;
    // At least one answer of the kind arrived and every one came from one of these.
    bool servedOnlyBy(Kind kind, const QStringList &names) const;
    // "the assistant's answers came from the scripted provider and the
    // catalogue answers came from the offline catalogue"; "no catalogue or
    // assistant answer arrived" when none did.
    QString clause() const;

private:
    void note(Kind kind, const QVariant &answer);

    QHash<int, Kind> m_pending;
    QStringList m_catalogue;
    QStringList m_assistant;
};
