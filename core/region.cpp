// The network region the core works in: a stored override, else the
// territory of the locale (in test mode the run's fixed country). Nothing is
// asked of the network.

#include "dispatcher.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Only a code of two capital letters is a country; anything else is none.
QString countryCode(const QString &text)
{
    static const QRegularExpression pattern(u"^[A-Z]{2}$"_s);
    return pattern.match(text).hasMatch() ? text : QString();
}

// "en_US.UTF-8@euro" -> "US"; the first of LC_ALL, LC_MESSAGES, LANG that is set decides.
QString localeTerritory()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        const qsizetype underscore = value.indexOf(u'_');
        if (underscore < 0)
            return QString();
        QString territory = value.mid(underscore + 1);
        const qsizetype end = territory.indexOf(QRegularExpression(u"[.@]"_s));
        if (end >= 0)
            territory.truncate(end);
        return territory;
    }
    return QString();
}

QString detect(const CoreState &state)
{
    bool readable = true;
    const QJsonObject stored = JsonFile::read(state.home() + u"/core/region.json"_s, &readable);
    if (readable && stored.contains("country"_L1))
        return countryCode(stored.value("country"_L1).toString());
    return countryCode(state.testMode ? state.testCountry : localeTerritory());
}

Outcome region(CoreState &state, const Args &args)
{
    // Detected once per run; a refresh looks again.
    static bool known = false;
    static QString country;
    if (!known || args.value("refresh"_L1).toBool()) {
        country = detect(state);
        known = true;
    }
    return Outcome::ok(QJsonObject{{u"country"_s, country}});
}

} // namespace

void addRegionHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(u"launcher_region"_s, region);
}
