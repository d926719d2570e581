// LAN play: a world open to LAN on this machine is shared through a relay of
// this core; a guest proves the invite's key to it and gets a listener of its
// own whose connections reach the host's world. There is no relay service:
// every socket is on 127.0.0.1, so host and guest are two cores of one machine.
// Invite codes and keys are never written anywhere.

#include "deferred.h"
#include "dispatcher.h"
#include "games.h"
#include "lanrelay.h"
#include "messages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <map>

namespace {

constexpr int WorldWaitMs = 1000;
constexpr int DetectMs = 1600;
constexpr int WatchMs = 2000;
constexpr quint16 DiscoveryPort = 4445;
constexpr int MaxDatagram = 1024;

struct Session
{
    QString role;
    QString owner;
    quint16 port = 0;
    QString invite;
    QString address;
    QString error;
    QPointer<LanRelay> relay;
    QPointer<LanGuest> guest;
};

// What is kept for the community statistics, in "core/lan.json".
struct Counters
{
    bool loaded = false;
    bool dirty = false;
    qint64 sessions = 0;
    qint64 payloadBytes = 0;
    qint64 since = 0;
};

QObject &owner()
{
    static QObject object;
    return object;
}

std::optional<Session> &current()
{
    static std::optional<Session> session;
    return session;
}

Counters &counters()
{
    static Counters value;
    return value;
}

QString countersPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/lan.json");
}

void loadCounters(const CoreState &state)
{
    Counters &c = counters();
    if (c.loaded)
        return;
    const QJsonObject stored = JsonFile::read(countersPath(state));
    c.sessions = qMax<qint64>(0, qint64(stored.value(QLatin1String("sessions")).toDouble()));
    c.payloadBytes = qMax<qint64>(0, qint64(stored.value(QLatin1String("payloadBytes")).toDouble()));
    c.since = qint64(stored.value(QLatin1String("since")).toDouble());
    if (c.since <= 0)
        c.since = QDateTime::currentSecsSinceEpoch();
    c.loaded = true;
}

void saveCounters(const CoreState &state)
{
    Counters &c = counters();
    c.dirty = false;
    QString error;
    JsonFile::write(countersPath(state),
                    QJsonObject{
                        {QStringLiteral("sessions"), double(c.sessions)},
                        {QStringLiteral("payloadBytes"), double(c.payloadBytes)},
                        {QStringLiteral("since"), double(c.since)},
                    },
                    &error);
}

// Relayed bytes are added up in memory and written at most every two seconds.
void countBytes(CoreState &state, qint64 bytes)
{
    Counters &c = counters();
    c.payloadBytes += bytes;
    if (c.dirty)
        return;
    c.dirty = true;
    QTimer::singleShot(WatchMs, &owner(), [&state] {
        if (counters().dirty)
            saveCounters(state);
    });
}

QJsonObject inactive()
{
    return QJsonObject{{QStringLiteral("active"), false}};
}

QJsonObject record(const Session &session)
{
    QJsonObject out{
        {QStringLiteral("active"), true},
        {QStringLiteral("role"), session.role},
        {QStringLiteral("port"), int(session.port)},
        {QStringLiteral("invite"), session.invite},
        {QStringLiteral("address"), session.address},
    };
    if (!session.error.isEmpty())
        out.insert(QStringLiteral("error"), session.error);
    if (session.relay) {
        out.insert(QStringLiteral("relay"),
                   QJsonObject{
                       {QStringLiteral("rooms"), 1},
                       {QStringLiteral("accounts"), int(session.relay->accounts().size())},
                       {QStringLiteral("tunnels"), session.relay->tunnels()},
                   });
    }
    return out;
}

void endSession(CoreState &state)
{
    std::optional<Session> &session = current();
    if (!session)
        return;
    delete session->relay.data();
    delete session->guest.data();
    session.reset();
    if (counters().dirty)
        saveCounters(state);
}

// A session belongs to the account that started it: signing out or switching ends it.
void followAccount(CoreState &state)
{
    if (current() && current()->owner != webAccountId(state))
        endSession(state);
}

// The signed-in account, or the refusal; a sent id is only a claim that must match it.
QString refusal(CoreState &state, const Args &args)
{
    const QString signedIn = webAccountId(state);
    if (signedIn.isEmpty())
        return CoreMessage::coded(QStringLiteral("message.core.lanSignedOut"));
    const QJsonValue claimed = args.value(QLatin1String("accountId"));
    if (!claimed.isUndefined() && claimed.toString() != signedIn)
        return CoreMessage::coded(QStringLiteral("message.core.lanAccountMismatch"));
    return {};
}

// Checks now and then that the world (host) or the relay (guest) is still there.
void watch(CoreState &state)
{
    QTimer::singleShot(WatchMs, &owner(), [&state] {
        followAccount(state);
        std::optional<Session> &session = current();
        if (!session)
            return;
        if (session->guest) {
            if (session->guest->relayLost())
                session->error = QStringLiteral("The host has ended the session.");
            watch(state);
            return;
        }
        auto *probe = new QTcpSocket(&owner());
        const QPointer<LanRelay> relay = session->relay;
        QObject::connect(probe, &QTcpSocket::connected, probe, [probe, relay] {
            if (current() && current()->relay == relay)
                current()->error.clear();
            probe->abort();
            probe->deleteLater();
        });
        QObject::connect(probe, &QTcpSocket::errorOccurred, probe, [probe, relay] {
            if (current() && current()->relay == relay)
                current()->error = QStringLiteral("The shared world is no longer open to LAN.");
            probe->deleteLater();
        });
        probe->connectToHost(QHostAddress(QHostAddress::LocalHost), session->port);
        watch(state);
    });
}

// The figures of this core's relay for the community statistics, signed in or not.
Outcome activity(CoreState &state, const Args &)
{
    loadCounters(state);
    const Session *session = current() ? &*current() : nullptr;
    const bool hosting = session && session->relay;
    int accounts = 0;
    if (hosting)
        accounts = int(session->relay->accounts().size()) + (session->owner.isEmpty() ? 0 : 1);
    const Counters &c = counters();
    return Outcome::ok(QJsonObject{
        {QStringLiteral("activeRooms"), hosting ? 1 : 0},
        {QStringLiteral("activeAccounts"), accounts},
        {QStringLiteral("history"),
         QJsonObject{{QStringLiteral("totals"),
                      QJsonObject{{QStringLiteral("payloadBytes"), double(c.payloadBytes)},
                                  {QStringLiteral("sessions"), double(c.sessions)}}},
                     {QStringLiteral("since"), double(c.since) * 1000}}},
        {QStringLiteral("updatedAt"), double(QDateTime::currentMSecsSinceEpoch())},
        {QStringLiteral("stale"), false},
    });
}

// Why a new session cannot start now (another account, or one already running); empty when it can.
QString startRefusal(CoreState &state, const Args &args)
{
    followAccount(state);
    if (const QString refused = refusal(state, args); !refused.isEmpty())
        return refused;
    if (current())
        return CoreMessage::coded(QStringLiteral("message.core.lanActive"));
    return {};
}

Outcome status(CoreState &state, const Args &)
{
    followAccount(state);
    return Outcome::ok(current() ? record(*current()) : inactive());
}

Outcome host(CoreState &state, const Args &args)
{
    if (const QString refused = startRefusal(state, args); !refused.isEmpty())
        return Outcome::fail(refused);
    const int port = args.value(QLatin1String("port")).toInt();
    if (port < 1 || port > 65535)
        return Outcome::fail(CoreMessage::coded(QStringLiteral("message.core.lanBadPort")));
    const QString account = webAccountId(state);
    return Outcome::deferred([&state, port, account](const DeferredReply &reply) {
        auto *probe = new QTcpSocket(&owner());
        auto answered = std::make_shared<bool>(false);
        auto noWorld = [reply, port, probe, answered] {
            if (*answered)
                return;
            *answered = true;
            probe->abort();
            probe->deleteLater();
            reply.fail(CoreMessage::coded(QStringLiteral("message.core.lanNoWorld"), {{QStringLiteral("port"), port}}));
        };
        QObject::connect(probe, &QTcpSocket::errorOccurred, probe, noWorld);
        QTimer::singleShot(WorldWaitMs, probe, noWorld);
        QObject::connect(probe, &QTcpSocket::connected, probe, [&state, reply, port, account, probe, answered] {
            if (*answered)
                return;
            *answered = true;
            probe->abort();
            probe->deleteLater();
            if (current() || webAccountId(state) != account) {
                reply.fail(CoreMessage::coded(current() ? QStringLiteral("message.core.lanActive")
                                                        : QStringLiteral("message.core.lanAccountMismatch")));
                return;
            }
            auto *relay = new LanRelay(quint16(port), &owner());
            if (!relay->listen()) {
                delete relay;
                reply.fail(CoreMessage::coded(QStringLiteral("message.core.lanRelayFailed")));
                return;
            }
            QObject::connect(relay, &LanRelay::relayed, &owner(), [&state](qint64 bytes) { countBytes(state, bytes); });
            Session session;
            session.role = QStringLiteral("host");
            session.owner = account;
            session.port = quint16(port);
            session.invite = LanWire::encodeInvite(relay->port(), relay->key());
            session.address = QStringLiteral("127.0.0.1:%1").arg(port);
            session.relay = relay;
            current() = session;
            loadCounters(state);
            ++counters().sessions;
            saveCounters(state);
            watch(state);
            reply.ok(record(session));
        });
        probe->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port));
    });
}

Outcome join(CoreState &state, const Args &args)
{
    if (const QString refused = startRefusal(state, args); !refused.isEmpty())
        return Outcome::fail(refused);
    const QString invite = args.value(QLatin1String("invite")).toString().trimmed();
    quint16 relayPort = 0;
    QByteArray key;
    // The invite names a relay port of this machine only; anything else is unknown.
    if (invite.size() > 64 || !LanWire::decodeInvite(invite, &relayPort, &key))
        return Outcome::fail(CoreMessage::coded(QStringLiteral("message.core.lanInviteUnknown")));
    const QString account = webAccountId(state);
    return Outcome::deferred([&state, relayPort, key, invite, account](const DeferredReply &reply) {
        auto *guest = new LanGuest(relayPort, key, account, &owner());
        guest->connectToRelay([&state, reply, guest, invite, account](bool accepted) {
            if (!accepted || current() || webAccountId(state) != account) {
                guest->deleteLater();
                reply.fail(CoreMessage::coded(accepted && current() ? QStringLiteral("message.core.lanActive")
                                                                    : QStringLiteral("message.core.lanInviteUnknown")));
                return;
            }
            QObject::connect(guest, &LanGuest::relayed, &owner(), [&state](qint64 bytes) { countBytes(state, bytes); });
            Session session;
            session.role = QStringLiteral("guest");
            session.owner = account;
            session.port = guest->port();
            session.invite = invite;
            session.address = QStringLiteral("127.0.0.1:%1").arg(guest->port());
            session.guest = guest;
            current() = session;
            loadCounters(state);
            ++counters().sessions;
            saveCounters(state);
            watch(state);
            reply.ok(record(session));
        });
    });
}

// Launches an instance toward the guest session's address.
Outcome launch(CoreState &state, const Args &args)
{
    const std::optional<Session> &session = current();
    if (!session || session->role != QLatin1String("guest") || session->address.isEmpty())
        return Outcome::fail(CoreMessage::coded(QStringLiteral("message.social.noGuestSession")));
    return Games::launchToward(state, args.value(QLatin1String("id")).toString(), session->address);
}

Outcome test(CoreState &state, const Args &args)
{
    followAccount(state);
    if (const QString refused = refusal(state, args); !refused.isEmpty())
        return Outcome::fail(refused);
    // Only a host has a relay of its own to ping.
    if (!current() || !current()->relay)
        return Outcome::fail(CoreMessage::coded(QStringLiteral("message.core.lanTestFailed")));
    const quint16 relayPort = current()->relay->port();
    const QByteArray key = current()->relay->key();
    return Outcome::deferred([relayPort, key](const DeferredReply &reply) {
        auto *socket = new QTcpSocket(&owner());
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        auto failed = [reply, socket] {
            if (reply.answered())
                return;
            socket->abort();
            socket->deleteLater();
            reply.fail(CoreMessage::coded(QStringLiteral("message.core.lanTestFailed")));
        };
        QObject::connect(socket, &QTcpSocket::connected, socket,
                         [socket, key] { socket->write(LanWire::hello(QStringLiteral("ping"), key, QString())); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [reply, socket, started, failed] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(16).trimmed() != "pong") {
                failed();
                return;
            }
            reply.ok(QJsonObject{{QStringLiteral("elapsedMs"), double(started->elapsed())}});
            socket->abort();
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, failed);
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, failed);
        QTimer::singleShot(LanWire::HelloTimeoutMs, socket, failed);
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), relayPort);
    });
}

Outcome stop(CoreState &state, const Args &args)
{
    followAccount(state);
    if (const QString refused = refusal(state, args); !refused.isEmpty())
        return Outcome::fail(refused);
    endSession(state);
    return Outcome::ok(inactive());
}

quint16 discoveryPort(const CoreState &state)
{
    if (!state.testMode)
        return DiscoveryPort;
    const QString path = qEnvironmentVariable("VYN_LAUNCHER_CORE_SCENARIO");
    const int port = path.isEmpty() ? 0 : JsonFile::read(path).value(QLatin1String("lanDiscoveryPort")).toInt();
    return port >= 1 && port <= 65535 ? quint16(port) : DiscoveryPort;
}

bool ownAddress(const QHostAddress &sender)
{
    bool ok = false;
    const QHostAddress v4(sender.toIPv4Address(&ok));
    const QHostAddress address = ok ? v4 : sender;
    if (address.isLoopback())
        return true;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.cbegin(), own.cend(), [&address](const QHostAddress &mine) {
        return mine.isEqual(address, QHostAddress::ConvertV4MappedToIPv4);
    });
}

Outcome detect(CoreState &state, const Args &args)
{
    if (const QString refused = refusal(state, args); !refused.isEmpty())
        return Outcome::fail(refused);
    const quint16 port = discoveryPort(state);
    return Outcome::deferred([port](const DeferredReply &reply) {
        auto *socket = new QUdpSocket(&owner());
        auto worlds = std::make_shared<std::map<int, QString>>();
        // Detection only listens; a port another program holds leaves the list empty.
        if (socket->bind(QHostAddress(QHostAddress::AnyIPv4), port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
            socket->joinMulticastGroup(QHostAddress(QStringLiteral("224.0.2.60")));
        }
        QObject::connect(socket, &QUdpSocket::readyRead, socket, [socket, worlds] {
            static const QRegularExpression announce(
                QStringLiteral("\\[MOTD\\](.{0,256}?)\\[/MOTD\\]\\[AD\\]([0-9]{1,5})\\[/AD\\]"),
                QRegularExpression::DotMatchesEverythingOption);
            while (socket->hasPendingDatagrams()) {
                QByteArray data(qMin<qint64>(MaxDatagram, qMax<qint64>(0, socket->pendingDatagramSize())), '\0');
                QHostAddress sender;
                const qint64 size = socket->readDatagram(data.data(), data.size(), &sender);
                if (size <= 0 || !ownAddress(sender))
                    continue;
                const QRegularExpressionMatch match = announce.match(QString::fromUtf8(data.left(size)));
                const int world = match.hasMatch() ? match.captured(2).toInt() : 0;
                if (world >= 1 && world <= 65535)
                    worlds->emplace(world, QString());
            }
        });
        QTimer::singleShot(DetectMs, socket, [socket, worlds, reply] {
            QJsonArray list;
            for (const auto &[world, version] : *worlds) {
                QJsonObject item{{QStringLiteral("port"), world}};
                if (!version.isEmpty())
                    item.insert(QStringLiteral("version"), version);
                list.append(item);
            }
            socket->deleteLater();
            reply.ok(list);
        });
    });
}

} // namespace

void addLanHandlers(Dispatcher &dispatcher)
{
    const QString command = QStringLiteral("lan_session");
    dispatcher.addAction(command, QStringLiteral("status"), status);
    dispatcher.addAction(command, QStringLiteral("activity"), activity);
    dispatcher.addAction(command, QStringLiteral("host"), host);
    dispatcher.addAction(command, QStringLiteral("join"), join);
    dispatcher.addAction(command, QStringLiteral("launch"), launch);
    dispatcher.addAction(command, QStringLiteral("detect"), detect);
    dispatcher.addAction(command, QStringLiteral("test"), test);
    dispatcher.addAction(command, QStringLiteral("stop"), stop);
}
