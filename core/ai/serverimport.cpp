// "minecraft" "server_inspect": what a multiplayer server publishes about
// itself (its message, version, loader and mod list), from one status query.
// Everything the server sends is outside data: texts become plain and short,
// lists are bounded. Reports are remembered per address for "server_mods".

#include "../deferred.h"
#include "../dispatcher.h"
#include "../messages.h"
#include "../serverping.h"
#include "../versions.h"
#include "serverreports.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

const int AddressLimit = 255;
const int ModIdLimit = 128;
const int ModLimit = 1024;

QHash<QString, QJsonObject> &remembered()
{
    static QHash<QString, QJsonObject> reports;
    return reports;
}

// The server's text without formatting codes or control characters.
QString plainText(const QString &value)
{
    static const QRegularExpression codes(QStringLiteral("\u00a7."));
    QString out = value;
    out.remove(codes);
    for (QChar &c : out) {
        if (c != u'\n' && (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)))
            c = u' ';
    }
    return ServerPing::clipUtf8(out.trimmed(), ServerPing::MaximumMotdBytes);
}

// Known game versions named in the server's version text, in its order.
QJsonArray versionsNamed(const QString &name)
{
    static const QRegularExpression number(QStringLiteral(R"((?<![0-9.])\d+\.\d+(?:\.\d+)?(?![0-9]))"));
    QJsonArray out;
    QStringList seen;
    for (auto it = number.globalMatch(name); it.hasNext();) {
        const QString id = it.next().captured(0);
        if (GameVersions::known(id) && !seen.contains(id)) {
            seen.append(id);
            out.append(id);
        }
    }
    return out;
}

struct ModList
{
    QStringList ids;
    bool truncated = false;
    QString error;
};

void addIds(const QJsonArray &entries, ModList &list)
{
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        QString id = entry.value(QLatin1String("modId")).toString();
        if (id.isEmpty())
            id = entry.value(QLatin1String("modid")).toString();
        id = id.trimmed();
        if (id.isEmpty() || id.size() > ModIdLimit || list.ids.contains(id))
            continue;
        if (list.ids.size() >= ModLimit) {
            list.truncated = true;
            return;
        }
        list.ids.append(id);
    }
}

QJsonObject report(const QString &address, const QJsonObject &status)
{
    const QJsonObject version = status.value(QLatin1String("version")).toObject();
    const QString advertised = plainText(version.value(QLatin1String("name")).toString()).left(200);
    const QJsonObject forgeData = status.value(QLatin1String("forgeData")).toObject();
    const QJsonObject modinfo = status.value(QLatin1String("modinfo")).toObject();

    ModList mods;
    QString loader = QStringLiteral("unknown");
    if (!forgeData.isEmpty()) {
        const QJsonArray entries = forgeData.value(QLatin1String("mods")).toArray();
        loader = QStringLiteral("forge");
        for (const QJsonValue &value : entries) {
            if (value.toObject().value(QLatin1String("modId")).toString() == QLatin1String("neoforge"))
                loader = QStringLiteral("neoforge");
        }
        addIds(entries, mods);
        mods.truncated = mods.truncated || forgeData.value(QLatin1String("truncated")).toBool();
        // Newer servers pack the list into one encoded text this reader does not take apart.
        if (forgeData.contains(QLatin1String("d")))
            mods.error = QStringLiteral("packed mod list");
    } else if (!modinfo.isEmpty()) {
        loader = QStringLiteral("forge");
        addIds(modinfo.value(QLatin1String("modList")).toArray(), mods);
    } else if (advertised.contains(QLatin1String("quilt"), Qt::CaseInsensitive)) {
        loader = QStringLiteral("quilt");
    } else if (advertised.contains(QLatin1String("fabric"), Qt::CaseInsensitive)) {
        loader = QStringLiteral("fabric");
    }
    // The game and the loader themselves are no mods to install.
    for (const char *own : {"minecraft", "forge", "neoforge", "fml", "mcp"})
        mods.ids.removeAll(QLatin1String(own));

    QJsonObject out{{QStringLiteral("address"), address},
                    {QStringLiteral("motd"), plainText(ServerPing::legacyText(status.value(QLatin1String("description"))))},
                    {QStringLiteral("advertisedVersion"), advertised},
                    {QStringLiteral("loader"), loader},
                    {QStringLiteral("advertisedMods"), QJsonArray::fromStringList(mods.ids)},
                    {QStringLiteral("truncated"), mods.truncated},
                    {QStringLiteral("versions"), versionsNamed(advertised)}};
    if (!mods.error.isEmpty())
        out.insert(QStringLiteral("modListError"), mods.error);
    return out;
}

Outcome serverInspect(CoreState &, const Args &args)
{
    const QString address = args.value(QLatin1String("address")).toString().trimmed();
    const std::optional<ServerPing::Address> parsed = address.size() <= AddressLimit ? ServerPing::parseAddress(address)
                                                                                     : std::nullopt;
    if (address.isEmpty() || !parsed)
        return Outcome::fail(CoreMessage::coded(QStringLiteral("message.core.badServerAddress")));
    const QString unreachable = CoreMessage::coded(QStringLiteral("message.core.serverUnreachable"));
    if (!ServerPing::reachable(parsed->host))
        return Outcome::fail(unreachable);
    return Outcome::deferred([address, target = *parsed, unreachable](const DeferredReply &reply) {
        ServerPing::startDocument(target.host, target.port, [address, unreachable, reply](const std::optional<QJsonObject> &status) {
            if (!status) {
                reply.fail(unreachable);
                return;
            }
            const QJsonObject answer = report(address, *status);
            remembered().insert(address, answer);
            reply.ok(answer);
        });
    });
}

} // namespace

std::optional<QJsonObject> ServerReports::find(const QString &address)
{
    const auto found = remembered().constFind(address);
    if (found == remembered().constEnd())
        return std::nullopt;
    return *found;
}

void addServerImportHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("server_inspect"), serverInspect);
}
