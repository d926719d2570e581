// Pages outside the launcher. The front end names a page by a fixed id and
// never sends an address, so nothing it is handed can make this open anything
// but these https pages.

#include "dispatcher.h"

#include <QProcess>
#include <QUrl>

namespace {

QString linkAddress(const QString &target)
{
    static const QHash<QString, QString> links{
        {QStringLiteral("guide"), QStringLiteral(VYN_GUIDE_URL)},
        {QStringLiteral("minecraft-buy"), QStringLiteral("https://www.minecraft.net/store/minecraft-java-bedrock-edition-pc")},
        {QStringLiteral("discord"), QStringLiteral(VYN_DISCORD_URL)},
        {QStringLiteral("minecraft-eula"), QStringLiteral("https://www.minecraft.net/eula")},
    };
    return links.value(target);
}

Outcome openLink(CoreState &, const Args &args)
{
    const QString target = args.value(QLatin1String("target")).toString();
    const QString address = linkAddress(target);
    if (address.isEmpty())
        return Outcome::fail(QStringLiteral("Unknown link \"%1\"").arg(target));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return Outcome::fail(QStringLiteral("The link \"%1\" is not an https address").arg(target));
    // Tests check the target only; no browser opens under them.
    if (!qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST"))
        return Outcome::ok(true);
    // Detached and without a shell: the address is one argument, never a command line.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}))
        return Outcome::fail(QStringLiteral("No program to open links with"));
    return Outcome::ok(true);
}

} // namespace

void addLinkHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("open_link"), openLink);
}
