#include "instanceserver.h"

#include "casefold.h"
#include "platformpaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QQmlApplicationEngine>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kThemePrefix = QByteArrayLiteral("theme ");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A channel record holds one path; a marker one process id.
constexpr qint64 kRecordLimit = 4096;
constexpr int kStartingPollMs = 100;
constexpr int kStartingCheckMs = 500;

enum class Probe { Live, Dead, Unknown };

// Why a start cannot take or reach the channel: in the log, and on stderr
// also when the log file has taken Qt's output.
void reportChannel(const QString &text)
{
    qWarning().noquote() << text;
    if (qEnvironmentVariableIsSet("VYN_QT_LOG"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Empty when the folder is a directory of this user's that others cannot
// write in (and, when `closed`, cannot enter either); else why not.
QString folderProblem(const QString &path, bool closed, bool followLink)
{
    struct stat info = {};
    const QByteArray native = QFile::encodeName(path);
    if ((followLink ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        return QStringLiteral("%1 cannot be read (%2)").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(info.st_uid);
    if ((info.st_mode & (closed ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH))) != 0)
        return QStringLiteral("%1 is open to other users (mode %2)").arg(path).arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

QString socketIn(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

QString besideLock(const QString &canonicalHome, const char *name)
{
    return QDir(canonicalHome).filePath(QLatin1String(name));
}

// Whole or not at all, and for this user only.
bool writePrivateRecord(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The record's one line without its line feed; empty when there is none.
QByteArray readRecordLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(kRecordLimit + 1);
    if (text.size() > kRecordLimit || !text.endsWith('\n') || text.count('\n') != 1)
        return {};
    return text.chopped(1);
}

// The name a socket gets in a folder counts against the limit.
ChannelFolder checkedFolder(ChannelFolder::Kind kind, const QString &path, QString problem)
{
    const qsizetype name = qsizetype(QByteArrayLiteral("/vyn-launcher-").size()) + 32;
    if (problem.isEmpty() && QFile::encodeName(path).size() + name > kLocalSocketPathMax)
        problem = QStringLiteral("%1 is too long a path for a local socket").arg(path);
    return {kind, path, problem};
}

// A folder under the temporary folder whose name nobody can guess, so that
// no other user can make it first; recorded in the home, where later starts
// find it. A folder nobody would find is no channel: without the record it
// is given up.
ChannelFolder makeTemporaryFolder(const QString &canonicalHome)
{
    const QString temp = QDir::cleanPath(QDir::tempPath());
    QByteArray pattern = QFile::encodeName(temp + QStringLiteral("/vyn-launcher-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        return {ChannelFolder::Temporary, temp,
                QStringLiteral("no folder can be made in %1 (%2)").arg(temp, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    const QString path = QFile::decodeName(pattern);
    ChannelFolder folder = checkedFolder(ChannelFolder::Temporary, path, folderProblem(path, true, false));
    const QString record = besideLock(canonicalHome, kChannelRecordName);
    if (folder.problem.isEmpty() && !writePrivateRecord(record, pattern + '\n'))
        folder.problem = QStringLiteral("%1 cannot be recorded in %2").arg(path, record);
    if (!folder.problem.isEmpty())
        ::rmdir(pattern.constData());
    return folder;
}

// Whether the lock's holder is alive and still starting: the marker beside
// the lock names its process.
bool holderStarting(const InstancePaths &paths)
{
    qint64 holder = 0;
    QString host;
    QString application;
    if (!QLockFile(paths.lockPath).getLockInfo(&holder, &host, &application) || holder <= 0)
        return false;
    bool numeric = false;
    const qint64 marked = readRecordLine(besideLock(paths.canonicalHome, kStartingMarkerName)).toLongLong(&numeric);
    return numeric && marked == holder && (::kill(pid_t(holder), 0) == 0 || errno == EPERM);
}

// Live: a server listens on the name (another home whose folded path is ours,
// two folders differing only in letter case); its socket must stay. Dead: a
// socket file nobody answers on, or none. Unknown: the probe itself failed.
Probe probeSocket(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kInstanceConnectMs)) {
        probe.abort();
        return Probe::Live;
    }
    const QLocalSocket::LocalSocketError error = probe.error();
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError ? Probe::Dead
                                                                                                       : Probe::Unknown;
}

void listenAgain(InstanceServer *server);

// A failed accept (out of descriptors, say) makes Qt close the server and remove
// its socket without a signal; its socket notifier goes with it, and that is
// when the channel is opened again.
void watchListener(InstanceServer *server)
{
    const auto notifiers = server->server.findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly);
    for (QSocketNotifier *notifier : notifiers) {
        QObject::connect(notifier, &QObject::destroyed, &server->server, [server]() {
            if (!server->server.isListening()) {
                qWarning().noquote() << "Single-instance channel lost:" << server->server.errorString();
                QTimer::singleShot(0, &server->server, [server]() { listenAgain(server); });
            }
        });
    }
}

bool listenOn(InstanceServer *server)
{
    server->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->server.listen(server->socketName))
        return false;
    watchListener(server);
    return true;
}

// Listens on the same name once more; a socket is removed only when no server
// answers on it. Failing that, tries again a little later.
void listenAgain(InstanceServer *server)
{
    if (server->server.isListening())
        return;
    const Probe probe = probeSocket(server->socketName);
    if (probe == Probe::Dead) {
        QLocalServer::removeServer(server->socketName);
        if (listenOn(server)) {
            server->relistenFailed = false;
            qWarning().noquote() << "Single-instance channel listening again on its name";
            return;
        }
    }
    if (!server->relistenFailed) {
        server->relistenFailed = true;
        qWarning().noquote() << "Single-instance channel cannot listen yet:"
                             << (probe == Probe::Live ? QStringLiteral("another server answers on its name")
                                                      : server->server.errorString())
                             << "- trying again";
    }
    server->relisten.start(kInstanceRelistenMs);
}

void sayStillStarting(bool &told)
{
    if (!std::exchange(told, true))
        qInfo().noquote() << "The running VYN Launcher is still starting: waiting for its answer";
}

// 1: answered "ok"; 2: connected but no such answer; -1: no server there.
// While the holder is still starting, the answer time runs from the last
// time it was seen so.
int handOver(const QString &socketName, const QString &link, const std::function<bool()> &starting, bool &told)
{
    QLocalSocket socket;
    socket.connectToServer(socketName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kInstanceConnectMs))
        return -1;
    socket.write(link.isEmpty() ? kShowRequest : kThemePrefix + link.toUtf8() + '\n');
    socket.flush();

    // The answer may come in pieces: read up to its line feed, or until it
    // can no longer be "ok\n", or until the deadline.
    const QDeadlineTimer usual(kInstanceAnswerMs);
    QDeadlineTimer deadline(kInstanceAnswerMs);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kAnswer.size()) {
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(int(qMin(deadline.remainingTime(), qint64(kStartingCheckMs))))) {
            answer += socket.readAll();
            if (socket.state() != QLocalSocket::ConnectedState)
                break;
            if (starting()) {
                if (usual.hasExpired())
                    sayStillStarting(told);
                deadline.setRemainingTime(kInstanceAnswerMs);
            } else if (deadline.hasExpired()) {
                break;
            }
            continue;
        }
        answer += socket.readAll();
    }
    return answer == kAnswer ? 1 : 2;
}

// The running instance listens in one of this user's channel folders (which
// one depends on what it found at its start): each is tried in turn. One
// that holds the lock but is still starting (its window build, on a slow
// machine) may not listen or answer yet: it is waited for while it lives,
// within a patience.
int handOverToRunning(const InstancePaths &paths, const QString &link)
{
    const QDeadlineTimer patience(kInstanceStartingPatienceMs);
    const std::function<bool()> starting = [&]() { return !patience.hasExpired() && holderStarting(paths); };
    bool told = false;
    for (;;) {
        for (const ChannelFolder &folder : channelFolders(paths.canonicalHome)) {
            if (!folder.problem.isEmpty())
                continue;
            const QString path = socketIn(folder.path, paths.socketName);
            if (!QFileInfo::exists(path))
                continue;
            const int result = handOver(path, link, starting, told);
            if (result == 1)
                return 1;
            if (result == 2) {
                reportChannel(QStringLiteral("The running VYN Launcher did not answer on %1").arg(path));
                return 2;
            }
        }
        if (!starting())
            break;
        sayStillStarting(told);
        QThread::msleep(kStartingPollMs);
    }
    reportChannel(QStringLiteral("Another VYN Launcher holds %1 but answers on none of its channels").arg(paths.lockPath));
    return 2;
}

// Gives up the oldest connection held, so that a new one is always served.
void dropOldestConnection(InstanceServer *server)
{
    while (!server->connections.empty()) {
        const QPointer<QLocalSocket> oldest = server->connections.front();
        server->connections.pop_front();
        if (oldest) {
            oldest->abort();
            oldest->deleteLater();
            return;
        }
    }
}

void serveConnection(InstanceServer *server, QLocalSocket *socket)
{
    // Held from here until the socket is closed or gone, whichever comes first.
    server->connections.push_back(socket);
    auto release = [server, socket, held = std::make_shared<bool>(true)]() {
        if (std::exchange(*held, false)) {
            // The entry of a socket being destroyed is null already: either goes.
            server->connections.remove_if(
                [socket](const QPointer<QLocalSocket> &entry) { return entry.isNull() || entry.data() == socket; });
        }
    };
    QObject::connect(socket, &QLocalSocket::stateChanged, &server->server, [release](QLocalSocket::LocalSocketState state) {
        if (state == QLocalSocket::UnconnectedState)
            release();
    });
    QObject::connect(socket, &QObject::destroyed, &server->server, release);

    socket->setReadBufferSize(kInstanceRequestLimit);
    auto buffer = std::make_shared<QByteArray>();
    auto handle = [server, socket, buffer]() {
        buffer->append(socket->readAll());
        const InstanceRequest request = parseInstanceRequest(*buffer);
        switch (request.kind) {
        case InstanceRequest::Incomplete:
            return;
        case InstanceRequest::Overflow:
        case InstanceRequest::Rejected:
            socket->abort();
            socket->deleteLater();
            return;
        case InstanceRequest::Show:
        case InstanceRequest::Theme:
            break;
        }
        // One request per connection: later bytes are not read.
        QObject::disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
        socket->write(kAnswer);
        socket->flush();
        socket->disconnectFromServer();
        // Answering, it is up: a later start needs no patience with it.
        finishStarting(*server);
        if (server->onShow)
            server->onShow();
        if (!request.link.isEmpty() && server->onTheme)
            server->onTheme(request.link);
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, handle);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kInstanceConnectionDeadlineMs, socket, [socket]() {
        socket->abort();
        socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0)
        handle();
}
} // namespace

QString launcherHome()
{
    const QString home = qEnvironmentVariable("VYN_QT_HOME");
    if (!home.isEmpty())
        return home;
    const QString data = userDataFolder();
    if (!data.isEmpty())
        return data + QLatin1Char('/') + QLatin1String(kHomeFolderName);
    return {};
}

bool isThemeLink(const QString &text)
{
    if (text.size() > kThemeLinkMaxLength || !text.startsWith(QLatin1String("vyn-launcher://theme?data=")))
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    }
    return true;
}

InstancePaths instancePaths(const QString &existingHome)
{
    InstancePaths paths;
    paths.canonicalHome = QFileInfo(existingHome).canonicalFilePath();
    if (paths.canonicalHome.isEmpty())
        return paths;
    const QByteArray digest = QCryptographicHash::hash(fullCaseFold(paths.canonicalHome).toUtf8(), QCryptographicHash::Sha256);
    paths.socketName = QLatin1String("vyn-launcher-") + QString::fromLatin1(digest.toHex().left(32));
    paths.lockPath = besideLock(paths.canonicalHome, ".launcher.lock");
    const QList<ChannelFolder> folders = channelFolders(paths.canonicalHome);
    for (const ChannelFolder &folder : folders) {
        if (folder.problem.isEmpty()) {
            paths.socketPath = socketIn(folder.path, paths.socketName);
            break;
        }
    }
    return paths;
}

QList<ChannelFolder> channelFolders(const QString &canonicalHome)
{
    QList<ChannelFolder> folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (!QDir::isAbsolutePath(runtime))
            folders.append(checkedFolder(ChannelFolder::Runtime, runtime,
                                         QStringLiteral("XDG_RUNTIME_DIR (%1) is not an absolute path").arg(runtime)));
        else
            folders.append(checkedFolder(ChannelFolder::Runtime, QDir::cleanPath(runtime), folderProblem(runtime, true, true)));
    }

    // Never taken over when it is somebody else's or open to them, nor
    // followed when it became a link.
    const QString recorded = canonicalHome.isEmpty()
        ? QString()
        : QFile::decodeName(readRecordLine(besideLock(canonicalHome, kChannelRecordName)));
    const QFileInfo recordedInfo(recorded);
    if (recorded.isEmpty())
        folders.append({ChannelFolder::Temporary, {}, QStringLiteral("the home records no temporary channel folder")});
    else if (!QDir::isAbsolutePath(recorded) || QDir::cleanPath(recorded) != recorded)
        folders.append({ChannelFolder::Temporary, recorded, QStringLiteral("%1 is not a clean absolute path").arg(recorded)});
    else if (!recordedInfo.exists() && !recordedInfo.isSymLink()) // cleared away with the temporary folder
        folders.append({ChannelFolder::Temporary, {}, QStringLiteral("%1 is gone").arg(recorded)});
    else
        folders.append(checkedFolder(ChannelFolder::Temporary, recorded, folderProblem(recorded, true, false)));

    if (!canonicalHome.isEmpty())
        folders.append(checkedFolder(ChannelFolder::Home, canonicalHome, folderProblem(canonicalHome, false, true)));
    return folders;
}

int claimSingleInstance(InstanceServer &server, const QString &link)
{
    const QString home = launcherHome();
    if (home.isEmpty()) {
        reportChannel(QStringLiteral("No home folder: neither VYN_QT_HOME nor a data folder is known"));
        return 2;
    }
    const InstancePaths paths = QDir().mkpath(home) ? instancePaths(home) : InstancePaths();
    if (paths.canonicalHome.isEmpty()) {
        reportChannel(QStringLiteral("The home folder %1 cannot be made").arg(home));
        return 2;
    }

    server.lock.reset();
    server.lock = std::make_unique<QLockFile>(paths.lockPath);
    // Never stale by age; a lock whose process is gone is still taken over.
    server.lock->setStaleLockTime(0);
    if (!server.lock->tryLock(0)) {
        if (server.lock->error() == QLockFile::LockFailedError)
            return handOverToRunning(paths, link);
        reportChannel(QStringLiteral("The lock %1 cannot be taken").arg(paths.lockPath));
        return 2;
    }

    const QString marker = besideLock(paths.canonicalHome, kStartingMarkerName);
    if (writePrivateRecord(marker, QByteArray::number(QCoreApplication::applicationPid()) + '\n'))
        server.startingMarker = marker;
    // A folder that is refused, or where listening fails, gives way to the next.
    QStringList refused;
    for (ChannelFolder folder : channelFolders(paths.canonicalHome)) {
        if (folder.kind == ChannelFolder::Temporary && !folder.problem.isEmpty()) {
            if (!folder.path.isEmpty())
                refused.append(folder.problem);
            folder = makeTemporaryFolder(paths.canonicalHome);
        }
        if (!folder.problem.isEmpty()) {
            refused.append(folder.problem);
            continue;
        }
        const QString channel = socketIn(folder.path, paths.socketName);
        if (probeSocket(channel) == Probe::Live) {
            reportChannel(QStringLiteral("Another VYN Launcher answers on %1, the channel of this home").arg(channel));
            finishStarting(server);
            return 2;
        }
        QLocalServer::removeServer(channel);
        server.socketName = channel;
        if (listenOn(&server))
            break;
        refused.append(QStringLiteral("%1 cannot be listened on (%2)").arg(channel, server.server.errorString()));
        server.socketName.clear();
    }
    if (server.socketName.isEmpty()) {
        reportChannel(
            QStringLiteral("The single-instance channel has no folder to live in: %1").arg(refused.join(QStringLiteral("; "))));
        finishStarting(server);
        return 2;
    }
    if (!refused.isEmpty())
        qWarning().noquote() << "Single-instance channel in" << server.socketName << "because"
                             << refused.join(QStringLiteral("; "));
    QObject::connect(&server.server, &QLocalServer::newConnection, &server.server, [&server]() {
        while (QLocalSocket *socket = server.server.nextPendingConnection()) {
            // At the cap the oldest connection gives way: idle clients
            // never keep a new request out.
            if (qsizetype(server.connections.size()) >= kInstanceConnectionCap)
                dropOldestConnection(&server);
            serveConnection(&server, socket);
        }
    });
    server.relisten.setSingleShot(true);
    QObject::connect(&server.relisten, &QTimer::timeout, &server.server, [&server]() { listenAgain(&server); });
    return 0;
}

void finishStarting(InstanceServer &server)
{
    if (!server.startingMarker.isEmpty())
        QFile::remove(std::exchange(server.startingMarker, QString()));
}

InstanceRequest parseInstanceRequest(const QByteArray &buffer)
{
    if (buffer.size() >= kInstanceRequestLimit)
        return {InstanceRequest::Overflow, {}};
    if (!buffer.endsWith('\n'))
        return {InstanceRequest::Incomplete, {}};
    if (buffer == kShowRequest)
        return {InstanceRequest::Show, {}};
    if (buffer.startsWith(kThemePrefix)) {
        const QString link = QString::fromUtf8(buffer.mid(kThemePrefix.size(), buffer.size() - kThemePrefix.size() - 1));
        if (isThemeLink(link))
            return {InstanceRequest::Theme, link};
    }
    return {InstanceRequest::Rejected, {}};
}

void handThemeLinkToInterface(QQmlApplicationEngine *engine, const QString &link)
{
    if (!engine || engine->rootObjects().isEmpty())
        return;
    QObject *root = engine->rootObjects().constFirst();
    const QMetaObject *meta = root->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != "acceptThemeLink" || method.parameterCount() != 1)
            continue;
        // An untyped script parameter is a QVariant; a typed one a QString.
        if (method.parameterMetaType(0) == QMetaType::fromType<QString>())
            method.invoke(root, Qt::DirectConnection, Q_ARG(QString, link));
        else
            method.invoke(root, Qt::DirectConnection, Q_ARG(QVariant, QVariant(link)));
        return;
    }
}
