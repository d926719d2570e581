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
#include <QTimer>

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kThemePrefix = QByteArrayLiteral("theme ");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// A server listens on the name: another home whose folded path is ours (two
// folders differing only in letter case). Its socket must stay.
bool socketIsLive(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool live = probe.waitForConnected(kInstanceConnectMs);
    probe.abort();
    return live;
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
        if (socketIsLive(paths.socketName))
            return 2;
        QLocalServer::removeServer(paths.socketName);
        server.server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server.server.listen(paths.socketName))
            return 2;
        QObject::connect(&server.server, &QLocalServer::newConnection, &server.server, [&server]() {
            while (QLocalSocket *socket = server.server.nextPendingConnection())
                serveConnection(&server, socket);
        });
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
