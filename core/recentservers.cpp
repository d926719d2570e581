// Servers played recently, for the quick-launch block, and their live status.
// The list lives in core/recent-servers.json, written when a game is launched
// onto a server: [{"instanceId", "address", "name", "icon", "lastPlayed"}].

#include "deferred.h"
#include "dispatcher.h"
#include "library.h"
#include "serverping.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

const quint16 DefaultPort = 25565;

Outcome recentServers(CoreState &state, const QJsonObject &)
{
    // An unreadable file lists nothing and is left as it is.
    QFile file(state.home() + QStringLiteral("/core/recent-servers.json"));
    const QJsonDocument document = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll())
                                                                  : QJsonDocument();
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

struct Address
{
    QString host;
    quint16 port = DefaultPort;
};

// "host", "host:port" or "[v6 address]:port"; the port 1 to 65535.
std::optional<Address> parseAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9](?:[A-Za-z0-9._-]{0,252})))(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Address address;
    address.host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    if (!match.captured(1).isEmpty() && QHostAddress(address.host).protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    if (match.hasCaptured(3) && !match.captured(3).isEmpty()) {
        const int port = match.captured(3).toInt();
        if (port < 1 || port > 65535)
            return std::nullopt;
        address.port = quint16(port);
    }
    return address;
}

// Test runs talk to nothing beyond this machine.
bool reachable(const QString &host)
{
    if (qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST"))
        return true;
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

Outcome recentServerStatus(CoreState &state, const QJsonObject &args)
{
    QString error;
    if (Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error).isEmpty())
        return Outcome::fail(error);
    const QString text = args.value(QLatin1String("address")).toString();
    const std::optional<Address> address = parseAddress(text);
    if (!address)
        return Outcome::fail(QStringLiteral("\"%1\" is not a server address").arg(text.left(300)));
    if (!reachable(address->host))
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
