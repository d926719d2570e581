// An instance made for a game server (the assistant's server plan): the
// address is checked here, and the instance is made by the ordinary "save"
// of a new record, so both roads share one create path and its checks.

#include "dispatcher.h"

#include <QRegularExpression>

namespace {

bool validPort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && !text.startsWith(u'+') && port >= 1 && port <= 65535;
}

bool validIpv4(const QString &host)
{
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || part.isEmpty() || part.size() > 3 || part.startsWith(u'+') || value > 255)
            return false;
    }
    return true;
}

// Hex groups and colons (an IPv4 tail allowed), one "::" at most.
bool validIpv6(const QString &host)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Fa-f:.]{2,45}$"));
    return shape.match(host).hasMatch() && host.count(u':') >= 2 && host.count(QLatin1String("::")) <= 1
        && !host.contains(QLatin1String(":::"));
}

bool validHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    if (validIpv4(host))
        return true;
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QStringList parts = host.split(u'.');
    for (const QString &part : parts) {
        if (!label.match(part).hasMatch())
            return false;
    }
    // A name never ends in a number: that would be a broken IPv4 address.
    return !digits.match(parts.last()).hasMatch();
}

// host, host:port, [IPv6] or [IPv6]:port.
bool validAddress(const QString &address)
{
    if (address.startsWith(u'[')) {
        const qsizetype close = address.indexOf(u']');
        if (close < 0)
            return false;
        if (!validIpv6(address.mid(1, close - 1)))
            return false;
        const QString rest = address.mid(close + 1);
        return rest.isEmpty() || (rest.startsWith(u':') && validPort(rest.mid(1)));
    }
    const qsizetype colon = address.lastIndexOf(u':');
    if (colon < 0)
        return validHost(address);
    return validHost(address.left(colon)) && validPort(address.mid(colon + 1));
}

} // namespace

void addServerInstanceHandlers(Dispatcher &dispatcher)
{
    // The dispatcher lives as long as the core server that owns both.
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("server_create"),
                         [&dispatcher](CoreState &state, const Args &args) {
                             const QString address = args.value(QLatin1String("address")).toString().trimmed();
                             if (!validAddress(address))
                                 return Outcome::fail(QStringLiteral("\"%1\" is not a server address").arg(address));
                             const QJsonObject instance{
                                 {QStringLiteral("name"), args.value(QLatin1String("name")).toString()},
                                 {QStringLiteral("gameVersion"), args.value(QLatin1String("gameVersion")).toString()},
                                 {QStringLiteral("loader"), args.value(QLatin1String("loader")).toString()},
                             };
                             const QJsonObject save{
                                 {QStringLiteral("action"), QStringLiteral("save")},
                                 {QStringLiteral("args"), QJsonObject{{QStringLiteral("instance"), instance}}},
                             };
                             return dispatcher.dispatch(state, QStringLiteral("minecraft"), save);
                         });
}
