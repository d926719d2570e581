// The program side of "tools/bench lan": two stand-in cores on homes of their
// own, one hosting a loopback echo world, the other joined by its invite.
// 64 MiB go through the guest's listener, the relay and the echo world and
// back, against the same copy straight to the echo world. Prints "BENCH lan ..."
// lines: both rates and their ratio, the host core's resident memory before
// and after, and its processor time over an idle hosted stretch.

#include "bridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

const qint64 Size = 64 * 1024 * 1024;
const int IdleMs = 5000;

bool wait(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// /proc/<pid>/status VmRSS in KiB, or the utime+stime ticks of /proc/<pid>/stat.
qint64 rss(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QString &line : QString::fromLatin1(status.readAll()).split(u'\n'))
        if (line.startsWith(QLatin1String("VmRSS:")))
            return line.section(u':', 1).trimmed().section(u' ', 0, 0).toLongLong();
    return -1;
}

qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// The core children of this process, newest last.
QList<qint64> corePids()
{
    QList<qint64> pids;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        if (text.contains(QLatin1String("Name:\tvyn-launcher-co")) && text.contains(QStringLiteral("PPid:\t%1\n").arg(self)))
            pids.append(pid.toLongLong());
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

struct Core
{
    QTemporaryDir home;
    std::unique_ptr<Bridge> bridge;
    QHash<int, std::pair<QVariant, QString>> replies;

    bool start(const QString &account)
    {
        QDir().mkpath(home.filePath(QStringLiteral("core")));
        QFile session(home.filePath(QStringLiteral("core/web-session.json")));
        if (!session.open(QIODevice::WriteOnly))
            return false;
        session.write(
            QJsonDocument(QJsonObject{{QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), account}}}}).toJson());
        session.close();
        qputenv("VYN_QT_HOME", home.path().toUtf8());
        bridge = std::make_unique<Bridge>(QStringLiteral(VYN_CORE_PATH));
        QObject::connect(bridge.get(), &Bridge::response, bridge.get(),
                         [this](int id, const QVariant &value, const QString &error) { replies.insert(id, {value, error}); });
        return wait([this] { return bridge->isReady(); }, 10000);
    }

    QJsonObject lan(const QString &action, const QJsonObject &args = {})
    {
        const int id = bridge->invoke(QStringLiteral("lan_session"),
                                      {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
        wait([&] { return replies.contains(id); }, 10000);
        const auto reply = replies.take(id);
        if (!reply.second.isEmpty())
            std::fprintf(stderr, "lan %s failed: %s\n", qPrintable(action), qPrintable(reply.second));
        return QJsonObject::fromVariantMap(reply.first.toMap());
    }
};

// Sends Size bytes to the port and reads them back; the rate in MiB/s, or -1.
double roundTrip(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!socket.waitForConnected(3000))
        return -1;
    const QByteArray chunk(256 * 1024, 'v');
    qint64 sent = 0;
    qint64 received = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll().size(); });
    const auto feed = [&] {
        while (sent < Size && socket.bytesToWrite() < 4 * chunk.size()) {
            socket.write(chunk);
            sent += chunk.size();
        }
    };
    QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, feed);
    feed();
    if (!wait([&] { return received >= Size; }, 120000))
        return -1;
    return double(Size) / (1024.0 * 1024.0) / (double(clock.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTcpServer world;
    if (!world.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return 1;
    QObject::connect(&world, &QTcpServer::newConnection, &world, [&world] {
        while (QTcpSocket *socket = world.nextPendingConnection()) {
            socket->setReadBufferSize(1024 * 1024);
            const auto echo = [socket] {
                if (socket->bytesToWrite() < 1024 * 1024)
                    socket->write(socket->readAll());
            };
            QObject::connect(socket, &QTcpSocket::readyRead, socket, echo);
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, echo);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });

    Core host;
    Core guest;
    if (!host.start(QStringLiteral("vyn-bench-host")))
        return 1;
    const qint64 hostPid = corePids().value(0);
    if (!guest.start(QStringLiteral("vyn-bench-guest")))
        return 1;

    const QJsonObject hosted = host.lan(QStringLiteral("host"), {{QStringLiteral("port"), int(world.serverPort())}});
    const QJsonObject joined = guest.lan(QStringLiteral("join"),
                                         {{QStringLiteral("invite"), hosted.value(QLatin1String("invite"))}});
    const quint16 guestPort = quint16(joined.value(QLatin1String("port")).toInt());
    if (guestPort == 0)
        return 1;

    const double direct = roundTrip(world.serverPort());
    const qint64 rssBefore = rss(hostPid);
    const double relayed = roundTrip(guestPort);
    wait([] { return false; }, 300);
    const qint64 rssAfter = rss(hostPid);
    std::printf("BENCH lan direct %.1f MiB/s\n", direct);
    std::printf("BENCH lan relayed %.1f MiB/s ratio %.2f (floor 0.30)\n", relayed, direct > 0 ? relayed / direct : 0.0);
    std::printf("BENCH lan host rss before %lld KiB after %lld KiB growth %lld KiB (ceiling 8192)\n", rssBefore, rssAfter,
                rssAfter - rssBefore);

    const qint64 ticksBefore = cpuTicks(hostPid);
    wait([] { return false; }, IdleMs);
    const qint64 ticksAfter = cpuTicks(hostPid);
    const double percent = 100.0 * double(ticksAfter - ticksBefore) / double(sysconf(_SC_CLK_TCK)) / (IdleMs / 1000.0);
    std::printf("BENCH lan idle host cpu %.2f %% (ceiling 1)\n", percent);
    std::fflush(stdout);
    return 0;
}
