#include "instanceserver.h"

#include "casefold.h"
#include "platformpaths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QQmlApplicationEngine>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <utility>

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kThemePrefix = QByteArrayLiteral("theme ");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

enum class Probe { Live, Dead, Unknown };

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

int handOver(const QString &socketName, const QString &link)
{
    QLocalSocket socket;
    socket.connectToServer(socketName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kInstanceConnectMs))
        return 2;
    socket.write(link.isEmpty() ? kShowRequest : kThemePrefix + link.toUtf8() + '\n');
    socket.flush();

    // The answer may come in pieces: read up to its line feed, or until it
    // can no longer be "ok\n", or until the deadline.
    QDeadlineTimer deadline(kInstanceAnswerMs);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kAnswer.size()) {
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            answer += socket.readAll();
            break;
        }
        answer += socket.readAll();
    }
    return answer == kAnswer ? 1 : 2;
}

void serveConnection(InstanceServer *server, QLocalSocket *socket)
{
    // Held from here until the socket is closed or gone, whichever comes first.
    ++server->connections;
    auto release = [server, held = std::make_shared<bool>(true)]() {
        if (std::exchange(*held, false))
            --server->connections;
    };
    QObject::connect(socket, &QLocalSocket::stateChanged, &server->server,
                     [release](QLocalSocket::LocalSocketState state) {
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
    if (text.size() > kThemeLinkMaxLength
        || !text.startsWith(QLatin1String("vyn-launcher://theme?data=")))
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
    const QByteArray digest = QCryptographicHash::hash(fullCaseFold(paths.canonicalHome).toUtf8(),
                                                       QCryptographicHash::Sha256);
    paths.socketName = QLatin1String("vyn-launcher-") + QString::fromLatin1(digest.toHex().left(32));
    paths.lockPath = QDir(paths.canonicalHome).filePath(QStringLiteral(".launcher.lock"));
    return paths;
}

int claimSingleInstance(InstanceServer &server, const QString &link)
{
    const QString home = launcherHome();
    if (home.isEmpty() || !QDir().mkpath(home))
        return 2;
    const InstancePaths paths = instancePaths(home);
    if (paths.canonicalHome.isEmpty())
        return 2;

    server.lock.reset();
    server.lock = std::make_unique<QLockFile>(paths.lockPath);
    // Never stale by age; a lock whose process is gone is still taken over.
    server.lock->setStaleLockTime(0);
    if (server.lock->tryLock(0)) {
        if (probeSocket(paths.socketName) == Probe::Live)
            return 2;
        QLocalServer::removeServer(paths.socketName);
        server.socketName = paths.socketName;
        if (!listenOn(&server))
            return 2;
        QObject::connect(&server.server, &QLocalServer::newConnection, &server.server, [&server]() {
            while (QLocalSocket *socket = server.server.nextPendingConnection()) {
                // Over the cap a connection is dropped unanswered, as bad input is.
                if (server.connections >= kInstanceConnectionCap) {
                    socket->abort();
                    delete socket;
                    continue;
                }
                serveConnection(&server, socket);
            }
        });
        server.relisten.setSingleShot(true);
        QObject::connect(&server.relisten, &QTimer::timeout, &server.server, [&server]() { listenAgain(&server); });
        return 0;
    }
    if (server.lock->error() == QLockFile::LockFailedError)
        return handOver(paths.socketName, link);
    return 2;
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
        const QString link = QString::fromUtf8(
            buffer.mid(kThemePrefix.size(), buffer.size() - kThemePrefix.size() - 1));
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
