// What the launcher's data takes on disk, clearing the download cache and
// showing the home folder. The walk and the clear run on a thread of their
// own; their answers are sent from the event loop.

#include "deferred.h"
#include "dispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A walk that takes longer stops and reports what it counted so far.
constexpr qint64 WalkCapMs = 3000;

// What the clear empties, under cache/core/; nothing else in the home.
const QStringList &clearableFolders()
{
    static const QStringList folders{u"downloads"_s, u"verified"_s, u"icons"_s, u"news"_s, u"news-images"_s, u"avatars"_s};
    return folders;
}

const QStringList &kindOrder()
{
    static const QStringList kinds{u"instances"_s, u"shared"_s, u"vyn"_s, u"servers"_s, u"cache"_s, u"other"_s};
    return kinds;
}

// The folders (relative to the home) that start a kind; everything else is "other".
QString kindOfFolder(const QString &relative)
{
    static const QHash<QString, QString> roots{
        {u"instances"_s, u"instances"_s}, {u"recovery"_s, u"instances"_s}, {u"pack-update-backups"_s, u"instances"_s},
        {u"core/shared"_s, u"shared"_s},  {u"core/vyn"_s, u"vyn"_s},       {u"servers"_s, u"servers"_s},
        {u"cache/core"_s, u"cache"_s},
    };
    return roots.value(relative);
}

// Runs work on a thread of its own and answers with its result from the
// event loop. A core that quits meanwhile asks the work to stop and waits.
void offLoop(const DeferredReply &reply, std::function<Outcome(const std::atomic_bool &stop)> work)
{
    auto stop = std::make_shared<std::atomic_bool>(false);
    auto outcome = std::make_shared<Outcome>();
    QThread *thread = QThread::create([work = std::move(work), stop, outcome] { *outcome = work(*stop); });
    QObject::connect(thread, &QThread::finished, qApp, [thread, reply, outcome] {
        reply.send(*outcome);
        thread->deleteLater();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, thread, [thread, stop] {
        *stop = true;
        thread->wait();
    });
    thread->start();
}

struct Walk
{
    QHash<QString, qint64> bytes;
    qint64 files = 0;
    qint64 seen = 0;
    qint64 clearable = 0;
    bool incomplete = false;
    QElapsedTimer clock;
    const std::atomic_bool *stop = nullptr;

    bool overdue()
    {
        if (!incomplete && (clock.elapsed() > WalkCapMs || *stop))
            incomplete = true;
        return incomplete;
    }

    // Counts the folder opened as fd; links are counted as nothing and never followed.
    void folder(int fd, const QString &relative, const QString &kind, bool inClearable)
    {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if ((++seen & 0xff) == 0 && overdue())
                break;
            struct stat info{};
            if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISREG(info.st_mode)) {
                ++files;
                bytes[kind] += info.st_size;
                if (inClearable)
                    clearable += info.st_size;
            } else if (S_ISDIR(info.st_mode)) {
                const QString child = relative.isEmpty() ? QFile::decodeName(name) : relative + u'/' + QFile::decodeName(name);
                QString childKind = kind;
                if (kind == "other"_L1) {
                    const QString root = kindOfFolder(child);
                    if (!root.isEmpty())
                        childKind = root;
                }
                const bool childClearable = inClearable
                    || (relative == "cache/core"_L1 && clearableFolders().contains(QFile::decodeName(name)));
                const int childFd = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (childFd >= 0)
                    folder(childFd, child, childKind, childClearable);
            }
            if (incomplete)
                break;
        }
        ::closedir(dir);
    }
};

QJsonObject measure(const QString &home, const std::atomic_bool &stop)
{
    Walk walk;
    walk.stop = &stop;
    walk.clock.start();
    const int fd = ::open(QFile::encodeName(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        walk.folder(fd, QString(), u"other"_s, false);
    QJsonArray groups;
    qint64 total = 0;
    for (const QString &kind : kindOrder()) {
        const qint64 size = walk.bytes.value(kind);
        total += size;
        groups.append(QJsonObject{{u"kind"_s, kind}, {u"bytes"_s, size}});
    }
    return {
        {u"groups"_s, groups},
        {u"total"_s, total},
        {u"files"_s, walk.files},
        {u"incomplete"_s, walk.incomplete},
        {u"home"_s, QDir::toNativeSeparators(home)},
        {u"clearable"_s, walk.clearable},
    };
}

struct Removal
{
    qint64 removed = 0;
    bool skipped = false;

    // Removes everything inside the folder opened as fd, links as links.
    void empty(int fd)
    {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            skipped = true;
            return;
        }
        QList<QByteArray> names;
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            names.append(QByteArray(name));
        }
        for (const QByteArray &name : names)
            entry(::dirfd(dir), name.constData());
        ::closedir(dir);
    }

    void entry(int parent, const char *name)
    {
        struct stat info{};
        if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            skipped = true;
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                skipped = true;
                return;
            }
            empty(fd);
            if (::unlinkat(parent, name, AT_REMOVEDIR) != 0)
                skipped = true;
            return;
        }
        if (::unlinkat(parent, name, 0) != 0) {
            skipped = true;
            return;
        }
        if (S_ISREG(info.st_mode))
            removed += info.st_size;
    }
};

// Opens cache/core inside the home one step at a time without following a
// link, so that nothing outside the home can be reached through it.
int openCacheFolder(const QString &home, bool *missing)
{
    *missing = false;
    const int homeFd = ::open(QFile::encodeName(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (homeFd < 0)
        return -1;
    int fd = homeFd;
    for (const char *step : {"cache", "core"}) {
        const int next = ::openat(fd, step, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int failure = errno;
        ::close(fd);
        if (next < 0) {
            *missing = failure == ENOENT;
            return -1;
        }
        fd = next;
    }
    return fd;
}

QJsonObject clearCache(const QString &home)
{
    Removal removal;
    bool missing = false;
    const int cache = openCacheFolder(home, &missing);
    if (cache < 0) {
        // No cache folder is an empty cache; anything else (a link, no access) stays.
        removal.skipped = !missing;
    } else {
        for (const QString &folder : clearableFolders()) {
            const QByteArray name = QFile::encodeName(folder);
            struct stat info{};
            if (::fstatat(cache, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!S_ISDIR(info.st_mode)) {
                removal.entry(cache, name.constData());
                continue;
            }
            const int fd = ::openat(cache, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                removal.skipped = true;
            else
                removal.empty(fd);
        }
        ::close(cache);
    }
    return {{u"removedBytes"_s, removal.removed}, {u"skipped"_s, removal.skipped}};
}

Outcome storage(CoreState &state, const Args &)
{
    const QString home = state.home();
    return Outcome::deferred([home](const DeferredReply &reply) {
        offLoop(reply, [home](const std::atomic_bool &stop) { return Outcome::ok(measure(home, stop)); });
    });
}

Outcome storageClear(CoreState &state, const Args &args)
{
    if (args.value("confirmed"_L1) != QJsonValue(true))
        return Outcome::fail(u"Clearing the download cache needs a confirmation"_s);
    const QString home = state.home();
    return Outcome::deferred([home](const DeferredReply &reply) {
        offLoop(reply, [home](const std::atomic_bool &) { return Outcome::ok(clearCache(home)); });
    });
}

// Shows the home in the desktop's file manager. Test runs only check the folder.
Outcome storageOpen(CoreState &state, const Args &)
{
    const QString home = state.home();
    if (!QFileInfo(home).isDir())
        return Outcome::fail(u"The launcher folder does not exist"_s);
    if (state.testMode)
        return Outcome::ok();
    if (!QProcess::startDetached(u"xdg-open"_s, {home}))
        return Outcome::fail(u"Cannot open the launcher folder"_s);
    return Outcome::ok();
}

} // namespace

void addStorageHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(u"launcher_storage"_s, storage);
    dispatcher.add(u"launcher_storage_clear"_s, storageClear);
    dispatcher.add(u"launcher_storage_open"_s, storageOpen);
}
