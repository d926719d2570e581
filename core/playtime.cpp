// Play time of the instances, as game sessions have recorded it in
// core/playtime.json: {"<id>": {"millis": ..., "launches": ...}}.

#include "dispatcher.h"
#include "library.h"
#include "product.h"

#include <algorithm>

namespace {

qint64 count(const QJsonValue &value)
{
    return std::max<qint64>(0, value.toInteger());
}

} // namespace

Outcome Playtime::instanceStats(CoreState &state, const Args &args)
{
    QString error;
    const QString id = args.value(QLatin1String("id")).toString();
    if (Library::instanceFolder(state, id, &error).isEmpty())
        return Outcome::fail(error);
    // An unreadable file counts as no record: the instance has not been played.
    const QJsonObject record = JsonFile::read(state.home() + QStringLiteral("/core/playtime.json")).value(id).toObject();
    return Outcome::ok(QJsonObject{
        {QStringLiteral("millis"), count(record.value(QLatin1String("millis")))},
        {QStringLiteral("launches"), count(record.value(QLatin1String("launches")))},
    });
}

void addPlaytimeHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("stats"), Playtime::instanceStats);
}
