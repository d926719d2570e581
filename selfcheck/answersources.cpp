#include "answersources.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

const QString AnswerSources::Modrinth = u"Modrinth"_s;
const QString AnswerSources::ManagedAiService = u"managed AI service"_s;

namespace {
const QString kUnnamed = u"unnamed source"_s;

QString named(const QString &source)
{
    // The stand-in's sources are common nouns, the public services names.
    return source.isEmpty() || !source.front().isLower() ? source : "the "_L1 + source;
}

QString listed(const QStringList &sources)
{
    QStringList names;
    for (const QString &source : sources)
        names.append(source == kUnnamed ? u"an unnamed source"_s : named(source));
    if (names.size() <= 1)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(", "_L1) + " and "_L1 + last;
}
} // namespace

void AnswerSources::requested(int id, const QString &command, const QString &action)
{
    static const QSet<QString> catalogue{u"search"_s, u"project_versions"_s, u"install"_s, u"change_mod_version"_s,
                                         u"migration_apply"_s};
    if (command == "minecraft"_L1 && catalogue.contains(action))
        m_pending.insert(id, Kind::Catalogue);
    else if (command == "launcher_ai"_L1 && action != "models"_L1)
        m_pending.insert(id, Kind::Assistant);
}

void AnswerSources::answered(int id, const QVariant &value, const QString &error)
{
    const auto found = m_pending.constFind(id);
    if (found == m_pending.cend())
        return;
    const Kind kind = *found;
    m_pending.erase(found);
    if (!error.isEmpty())
        return;
    // A list answer (the project's versions) names its source in every record.
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : value.toList())
            note(kind, entry);
    } else {
        note(kind, value);
    }
}

void AnswerSources::note(Kind kind, const QVariant &answer)
{
    // A search over both catalogues names each of its sources, comma-separated.
    QStringList sources;
    for (const QString &part : answer.toMap().value(u"servedBy"_s).toString().split(u',')) {
        if (!part.trimmed().isEmpty())
            sources.append(part.trimmed());
    }
    if (sources.isEmpty())
        sources.append(kUnnamed);
    QStringList &list = kind == Kind::Catalogue ? m_catalogue : m_assistant;
    for (const QString &source : std::as_const(sources)) {
        if (!list.contains(source))
            list.append(source);
    }
}

QStringList AnswerSources::seen(Kind kind) const
{
    return kind == Kind::Catalogue ? m_catalogue : m_assistant;
}

bool AnswerSources::servedOnlyBy(Kind kind, const QStringList &names) const
{
    const QStringList &list = kind == Kind::Catalogue ? m_catalogue : m_assistant;
    return !list.isEmpty() && std::all_of(list.begin(), list.end(), [&](const QString &source) { return names.contains(source); });
}

QString AnswerSources::clause() const
{
    QStringList parts;
    if (!m_assistant.isEmpty())
        parts.append("the assistant's answers came from "_L1 + listed(m_assistant));
    if (!m_catalogue.isEmpty())
        parts.append("the catalogue answers came from "_L1 + listed(m_catalogue));
    return parts.isEmpty() ? u"no catalogue or assistant answer arrived"_s : parts.join(" and "_L1);
}
