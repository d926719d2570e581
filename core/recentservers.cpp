// Servers played recently, for the quick-launch block, and their live status.
// The list lives in core/recent-servers.json, written when a game is launched
// onto a server: [{"instanceId", "address", "name", "icon", "lastPlayed"}].

#include "deferred.h"
#include "dispatcher.h"
#include "library.h"
#include "serverping.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

Outcome recentServers(CoreState &state, const Args &)
{
    // An unreadable file lists nothing and is left as it is.
    QFile file(state.home() + QStringLiteral("/core/recent-servers.json"));
    const QJsonDocument document = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    QList<QJsonObject> rows;
    for (const QJsonValue &entry : document.array()) {
        const QJsonObject row = entry.toObject();
        const QString id = row.value(QLatin1String("instanceId")).toString();
        const QString address = row.value(QLatin1String("address")).toString();
        QString error;
        if (address.isEmpty() || Library::instanceFolder(state, id, &error).isEmpty())
            continue;
        rows.append(QJsonObject{
            {QStringLiteral("instanceId"), id},
            {QStringLiteral("address"), address},
            {QStringLiteral("name"), row.value(QLatin1String("name")).toString()},
            {QStringLiteral("icon"), row.value(QLatin1String("icon")).toString()},
            {QStringLiteral("lastPlayed"), std::max<qint64>(0, row.value(QLatin1String("lastPlayed")).toInteger())},
        });
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("lastPlayed")).toInteger() > b.value(QLatin1String("lastPlayed")).toInteger();
    });
    QJsonArray list;
    for (const QJsonObject &row : rows)
        list.append(row);
    return Outcome::ok(list);
}

Outcome recentServerStatus(CoreState &state, const Args &args)
{
    QString error;
    if (Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error).isEmpty())
        return Outcome::fail(error);
    const QString text = args.value(QLatin1String("address")).toString();
    const std::optional<ServerPing::Address> address = ServerPing::parseAddress(text);
    if (!address)
        return Outcome::fail(QStringLiteral("\"%1\" is not a server address").arg(text.left(300)));
    if (!ServerPing::reachable(address->host))
        return Outcome::ok(QJsonObject{{QStringLiteral("online"), false}});
    return Outcome::deferred([address = *address](const DeferredReply &reply) {
        ServerPing::start(address.host, address.port, [reply](const QJsonObject &status) { reply.ok(status); });
    });
}

} // namespace

void addRecentServerHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recent_servers"), recentServers);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recent_server_status"), recentServerStatus);
}
