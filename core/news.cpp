// The game news. This core does not go on the network: the feed of each
// language is the home's core/news/<language>.json, served checked and copied
// to cache/core/news/ so that a later request still has the last good copy when
// the source is gone. Pictures come from the home's "pictures" folder as the
// content icons do.

#include "dispatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <optional>

namespace {

constexpr int MaxEntries = 100;

const QStringList &languages()
{
    static const QStringList all{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")};
    return all;
}

// An address that may leave this program: the secure web scheme and a host.
bool secureAddress(const QString &address)
{
    if (!address.startsWith(QLatin1String("https://")))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString text(const QJsonObject &entry, const char *name)
{
    const QJsonValue value = entry.value(QLatin1String(name));
    return value.isString() ? value.toString() : QString();
}

// The feed as the interface may read it: a bounded list of entries whose
// fields are texts, with addresses only when they are secure.
QJsonObject checkedFeed(const QJsonObject &source)
{
    QJsonArray entries;
    for (const QJsonValue &value : source.value(QLatin1String("entries")).toArray()) {
        if (entries.size() >= MaxEntries)
            break;
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        QJsonArray points;
        for (const QJsonValue &point : entry.value(QLatin1String("points")).toArray()) {
            if (point.isString())
                points.append(point);
        }
        const QString image = text(entry, "image");
        const QString sourceUrl = text(entry, "sourceUrl");
        entries.append(QJsonObject{
            {QStringLiteral("id"), text(entry, "id")},
            {QStringLiteral("kind"), text(entry, "kind")},
            {QStringLiteral("title"), text(entry, "title")},
            {QStringLiteral("date"), text(entry, "date")},
            {QStringLiteral("version"), text(entry, "version")},
            {QStringLiteral("summary"), text(entry, "summary")},
            {QStringLiteral("points"), points},
            {QStringLiteral("image"), secureAddress(image) ? image : QString()},
            {QStringLiteral("sourceUrl"), secureAddress(sourceUrl) ? sourceUrl : QString()},
        });
    }
    return QJsonObject{{QStringLiteral("entries"), entries}};
}

QString sourcePath(const CoreState &state, const QString &language)
{
    return state.home() + QStringLiteral("/core/news/") + language + QStringLiteral(".json");
}

QString cachePath(const CoreState &state, const QString &language)
{
    return state.home() + QStringLiteral("/cache/core/news/") + language + QStringLiteral(".json");
}

// The feed from a file, or nothing when the file is missing or holds no feed.
std::optional<QJsonObject> readFeed(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    bool ok = false;
    const QJsonObject object = JsonFile::read(path, &ok);
    if (!ok || !object.value(QLatin1String("entries")).isArray())
        return std::nullopt;
    return checkedFeed(object);
}

// Every request reads the source again; `refresh` changes nothing here, as
// there is no remote copy that could be older than the source.
Outcome news(CoreState &state, const Args &args)
{
    const QString language = args.value(QLatin1String("language")).toString();
    if (!languages().contains(language))
        return Outcome::fail(QStringLiteral("There is no news in the language \"%1\"").arg(language));

    if (const std::optional<QJsonObject> feed = readFeed(sourcePath(state, language))) {
        const QString cache = cachePath(state, language);
        QDir().mkpath(QFileInfo(cache).absolutePath());
        QString error;
        // A feed that cannot be kept is still served; the next outage then has no copy.
        JsonFile::write(cache, *feed, &error);
        return Outcome::ok(*feed);
    }
    // The cache is in the home as well, so it is checked again like the source.
    if (std::optional<QJsonObject> cached = readFeed(cachePath(state, language))) {
        cached->insert(QStringLiteral("stale"), true);
        return Outcome::ok(*cached);
    }
    return Outcome::fail(QStringLiteral("The news is not available offline"));
}

// A picture of the local pictures folder as a file address; "" when it is not there.
Outcome newsImage(CoreState &state, const Args &args)
{
    const QString address = args.value(QLatin1String("url")).toString();
    if (!secureAddress(address))
        return Outcome::fail(QStringLiteral("Not a secure picture address: %1").arg(address));
    const QUrl url(address, QUrl::StrictMode);
    const QString root = QDir::cleanPath(state.picturesPath());
    const QString path = url.path(QUrl::FullyDecoded);
    const QString folder = root + u'/' + url.host() + u'/';
    const QString local = QDir::cleanPath(folder + path);
    if (!local.startsWith(folder) || path.contains(QLatin1String("..")) || !QFileInfo(local).isFile())
        return Outcome::ok(QString());
    return Outcome::ok(QUrl::fromLocalFile(local).toString());
}

// The article's web page in the desktop's browser: the address goes to the
// opener as one argument, never through a shell. Test runs only check it.
Outcome newsSource(CoreState &, const Args &args)
{
    const QString address = args.value(QLatin1String("url")).toString();
    if (!secureAddress(address))
        return Outcome::fail(QStringLiteral("Only secure web addresses are opened: %1").arg(address));
    if (!qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST"))
        return Outcome::ok();
#if defined(Q_OS_WIN)
    const QString opener = QStringLiteral("explorer");
#elif defined(Q_OS_MACOS)
    const QString opener = QStringLiteral("open");
#else
    const QString opener = QStringLiteral("xdg-open");
#endif
    if (!QProcess::startDetached(opener, {address}))
        return Outcome::fail(QStringLiteral("The browser could not be started"));
    return Outcome::ok();
}

} // namespace

void addNewsHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("minecraft_news"), news);
    dispatcher.add(QStringLiteral("minecraft_news_image"), newsImage);
    dispatcher.add(QStringLiteral("minecraft_news_source"), newsSource);
}
