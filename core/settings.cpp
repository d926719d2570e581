// Settings and the context the front end loads at start.

#include "autostart.h"
#include "dispatcher.h"
#include "games.h"
#include "jsonline.h"
#include "product.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// Memory of the machine in whole gigabytes.
int readTotalMemoryGigabytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression pattern(QStringLiteral("^MemTotal:\\s+(\\d+)\\s+kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? qRound(match.captured(1).toDouble() / (1024.0 * 1024.0)) : 0;
}

int totalMemoryGigabytes()
{
    static const int gigabytes = readTotalMemoryGigabytes();
    return gigabytes;
}

// What a file was when last looked at; any change of it on disk (a save
// replaces it, an edit rewrites it) shows in one of these.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp of(const QString &path)
    {
        struct stat info{};
        FileStamp stamp;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return stamp;
        stamp = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
        return stamp;
    }
    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// The settings as last read or saved. Every start and several pages ask for
// "context"; the file is read and parsed again only when it changed on disk.
struct SettingsCache
{
    QString path;
    FileStamp stamp;
    QJsonObject settings;
    // The settings as they go out in a reply, written once they are asked for:
    // a theme's pictures make them large, and "context" is asked for often.
    QByteArray text;
};

SettingsCache &settingsCache()
{
    static SettingsCache cache;
    return cache;
}

const SettingsCache &currentSettings(const CoreState &state)
{
    SettingsCache &cache = settingsCache();
    const QString path = state.settingsPath();
    // Looked at before the read: a change during it shows next time.
    const FileStamp stamp = FileStamp::of(path);
    if (cache.path == path && cache.stamp == stamp)
        return cache;

    bool readable = true;
    QJsonObject settings = JsonFile::read(path, &readable);
    // A folder in the file's place holds nothing to keep; the next save fails until it is gone.
    if (!readable && !QFileInfo(path).isDir()) {
        // The next save replaces the file; keep what was there for the user.
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::copy(path, aside);
    }
    cache = {path, stamp, settings, {}};
    return cache;
}

Outcome context(CoreState &state, const Args &)
{
    const SettingsCache &settings = currentSettings(state);
    QJsonObject reply{
        {QStringLiteral("settings"), settings.settings},
        {QStringLiteral("running"), Games::anyRunning()},
        {QStringLiteral("clients"), Games::clients()},
        {QStringLiteral("launcherVersion"), QStringLiteral(VYN_CORE_VERSION)},
        {QStringLiteral("totalMemory"), totalMemoryGigabytes()},
        {QStringLiteral("gamePath"), state.instancesPath()},
    };
    const QJsonObject product = Product::contextFields(state);
    for (auto it = product.begin(); it != product.end(); ++it)
        reply.insert(it.key(), it.value());
    if (settings.text.isNull())
        JsonLine::appendValue(settingsCache().text, settings.settings);
    Outcome outcome = Outcome::ok(reply);
    JsonLine::appendObject(outcome.written, reply, QLatin1StringView("settings"), settings.text);
    return outcome;
}

// The front end sends the whole object; it is stored as it comes, keys this
// core knows nothing of included.
Outcome saveSettings(CoreState &state, const Args &args)
{
    const QJsonValue settings = args.value(QLatin1String("settings"));
    if (!settings.isObject())
        return Outcome::fail(QStringLiteral("The settings to save are not an object"));
    QString error;
    if (!JsonFile::write(state.settingsPath(), settings.toObject(), &error))
        return Outcome::fail(error);
    settingsCache() = {state.settingsPath(), FileStamp::of(state.settingsPath()), settings.toObject(), {}};
    Autostart::apply(state, settings.toObject());
    return Outcome::ok(settings);
}

} // namespace

void addSettingsHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("context"), context);
    dispatcher.add(QStringLiteral("save_settings"), saveSettings);
}
