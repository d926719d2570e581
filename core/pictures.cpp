// Web pictures. This core does not go on the network: it serves a picture from
// the home's "pictures" folder, laid out as host/path of its address, and
// answers every other address with an error, so the interface shows its placeholder.

#include "dispatcher.h"
#include "messages.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

Outcome picture(CoreState &state, const Args &args)
{
    const QString address = args.value(QLatin1String("url")).toString();
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty();
    if (!web)
        return Outcome::fail(QStringLiteral("Not a web picture: %1").arg(address));

    // The address must not lead outside the picture folder.
    const QString root = QDir::cleanPath(state.picturesPath());
    const QString path = url.path(QUrl::FullyDecoded);
    const QString local = QDir::cleanPath(root + u'/' + url.host() + u'/' + path);
    const bool inside = local.startsWith(root + u'/' + url.host() + u'/') && !path.contains(QLatin1String(".."));
    if (!inside)
        return Outcome::fail(CoreMessage::refusedPath(address));
    if (!QFileInfo(local).isFile())
        return Outcome::fail(QStringLiteral("This picture is not available offline: %1").arg(address));
    return Outcome::ok(QUrl::fromLocalFile(local).toString());
}

// Avatars come from the secure web only.
Outcome avatar(CoreState &state, const Args &args)
{
    const QUrl url(args.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return Outcome::fail(CoreMessage::coded(QStringLiteral("message.social.avatar")));
    return picture(state, args);
}

} // namespace

void addPictureHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("icon"), picture);
    dispatcher.addAction(QStringLiteral("social"), QStringLiteral("avatar"), avatar);
}
