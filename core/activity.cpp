// The community's activity figures. Offline there is no community service: the
// record is the one a test or the user put in core/vyn/activity.json, checked
// before use, or an honest empty one marked stale.

#include "dispatcher.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

constexpr qsizetype SeriesLimit = 400;

qint64 count(const QJsonValue &value)
{
    const double n = value.toDouble(-1);
    return value.isDouble() && n >= 0 && n == double(qint64(n)) ? qint64(n) : 0;
}

bool validDay(const QString &day)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern.match(day).hasMatch() && QDate::fromString(day, Qt::ISODate).isValid();
}

QJsonArray emptySeries()
{
    QJsonArray series;
    const QDate today = QDateTime::currentDateTimeUtc().date();
    for (int back = 13; back >= 0; --back)
        series.append(QJsonObject{{QStringLiteral("day"), today.addDays(-back).toString(Qt::ISODate)}, {QStringLiteral("new"), 0}});
    return series;
}

QJsonObject emptyRecord()
{
    return {
        {QStringLiteral("online"), 0},
        {QStringLiteral("playing"), 0},
        {QStringLiteral("today"), QJsonObject{{QStringLiteral("active"), 0}, {QStringLiteral("new"), 0}}},
        {QStringLiteral("total"), 0},
        {QStringLiteral("newThisWeek"), 0},
        {QStringLiteral("series"), emptySeries()},
        // Never taken, so no time: a time here would pass for saved figures.
        {QStringLiteral("stale"), true},
    };
}

QJsonObject checked(const QJsonObject &stored)
{
    const QJsonObject today = stored.value(QLatin1String("today")).toObject();
    QJsonArray series;
    for (const QJsonValue &value : stored.value(QLatin1String("series")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString day = entry.value(QLatin1String("day")).toString();
        const QJsonValue fresh = entry.value(QLatin1String("new"));
        if (!validDay(day) || !fresh.isDouble() || fresh.toDouble() != double(qint64(fresh.toDouble())))
            continue;
        series.append(QJsonObject{{QStringLiteral("day"), day}, {QStringLiteral("new"), count(fresh)}});
    }
    while (series.size() > SeriesLimit)
        series.removeFirst();
    QJsonObject record{
        {QStringLiteral("online"), count(stored.value(QLatin1String("online")))},
        {QStringLiteral("playing"), count(stored.value(QLatin1String("playing")))},
        {QStringLiteral("today"),
         QJsonObject{{QStringLiteral("active"), count(today.value(QLatin1String("active")))},
                     {QStringLiteral("new"), count(today.value(QLatin1String("new")))}}},
        {QStringLiteral("total"), count(stored.value(QLatin1String("total")))},
        {QStringLiteral("newThisWeek"), count(stored.value(QLatin1String("newThisWeek")))},
        {QStringLiteral("series"), series},
    };
    // A moment as milliseconds or as ISO text; anything else is left out.
    const QJsonValue since = stored.value(QLatin1String("trackingSince"));
    if (since.isDouble() || (since.isString() && QDateTime::fromString(since.toString(), Qt::ISODate).isValid()))
        record.insert(QStringLiteral("trackingSince"), since);
    // As stored, so a record ages honestly.
    for (const char *field : {"updatedAt", "stale"}) {
        const QJsonValue value = stored.value(QLatin1String(field));
        if (!value.isUndefined())
            record.insert(QLatin1String(field), value);
    }
    return record;
}

Outcome activity(CoreState &state, const Args &)
{
    const QString path = state.home() + QStringLiteral("/core/vyn/activity.json");
    if (!QFileInfo(path).isFile())
        return Outcome::ok(emptyRecord());
    bool ok = false;
    const QJsonObject stored = JsonFile::read(path, &ok);
    return Outcome::ok(ok ? checked(stored) : emptyRecord());
}

} // namespace

void addActivityHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("launcher_activity"), activity);
}
