#include "lanrelay.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr int InviteBytes = 2 + LanWire::KeyBytes;
constexpr int InviteLength = (InviteBytes * 8 + 4) / 5;
constexpr qint64 Chunk = 256 * 1024;

QTcpSocket *loopbackSocket(QObject *parent, quint16 port)
{
    auto *socket = new QTcpSocket(parent);
    socket->setReadBufferSize(LanWire::MaxBuffered);
    socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    return socket;
}

} // namespace

namespace LanWire {

QString encodeInvite(quint16 relayPort, const QByteArray &key)
{
    QByteArray raw;
    raw.append(char(relayPort >> 8)).append(char(relayPort & 0xff)).append(key);
    QString out;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : std::as_const(raw)) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            out.append(QLatin1Char(Alphabet[(buffer >> (bits - 5)) & 31]));
            bits -= 5;
        }
    }
    if (bits > 0)
        out.append(QLatin1Char(Alphabet[(buffer << (5 - bits)) & 31]));
    return out;
}

bool decodeInvite(const QString &invite, quint16 *relayPort, QByteArray *key)
{
    const QString text = invite.trimmed().toUpper();
    if (text.size() != InviteLength)
        return false;
    QByteArray raw;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        const char *at = c.unicode() < 128 ? strchr(Alphabet, char(c.unicode())) : nullptr;
        if (!at || *at == '\0')
            return false;
        buffer = (buffer << 5) | quint32(at - Alphabet);
        bits += 5;
        if (bits >= 8) {
            raw.append(char((buffer >> (bits - 8)) & 0xff));
            bits -= 8;
        }
    }
    // The unused low bits of the last character must be zero: one invite, one text.
    if (raw.size() != InviteBytes || (buffer & ((1u << bits) - 1)) != 0)
        return false;
    const quint16 port = quint16((quint8(raw[0]) << 8) | quint8(raw[1]));
    if (port == 0)
        return false;
    *relayPort = port;
    *key = raw.mid(2);
    return true;
}

bool sameKey(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != KeyBytes || b.size() != KeyBytes)
        return false;
    quint8 difference = 0;
    for (int i = 0; i < KeyBytes; ++i)
        difference |= quint8(a[i]) ^ quint8(b[i]);
    return difference == 0;
}

QByteArray hello(const QString &kind, const QByteArray &key, const QString &account)
{
    return QJsonDocument(QJsonObject{
                             {QStringLiteral("kind"), kind},
                             {QStringLiteral("key"), QString::fromLatin1(key.toHex())},
                             {QStringLiteral("account"), account},
                         })
               .toJson(QJsonDocument::Compact)
        + '\n';
}

} // namespace LanWire

LanPipe::LanPipe(QTcpSocket *a, QTcpSocket *b, QObject *parent)
    : QObject(parent)
    , m_a(a)
    , m_b(b)
{
    for (QTcpSocket *socket : {a, b}) {
        socket->setParent(this);
        socket->setReadBufferSize(LanWire::MaxBuffered);
    }
    connect(a, &QTcpSocket::readyRead, this, [this] { pump(m_a, m_b); });
    connect(b, &QTcpSocket::readyRead, this, [this] { pump(m_b, m_a); });
    connect(b, &QTcpSocket::bytesWritten, this, [this] { pump(m_a, m_b); });
    connect(a, &QTcpSocket::bytesWritten, this, [this] { pump(m_b, m_a); });
    // One side gone: what it sent is passed on, then the other side is closed.
    connect(a, &QTcpSocket::disconnected, this, [this] {
        pump(m_a, m_b);
        if (m_b)
            m_b->disconnectFromHost();
        end();
    });
    connect(b, &QTcpSocket::disconnected, this, [this] {
        pump(m_b, m_a);
        if (m_a)
            m_a->disconnectFromHost();
        end();
    });
    connect(a, &QTcpSocket::errorOccurred, this, [this] { end(); });
    connect(b, &QTcpSocket::errorOccurred, this, [this] { end(); });
    // Whatever arrived before the pipe was made.
    QTimer::singleShot(0, this, [this] {
        if (m_a && m_b) {
            pump(m_a, m_b);
            pump(m_b, m_a);
        }
    });
}

LanPipe::~LanPipe() = default;

void LanPipe::pump(QTcpSocket *from, QTcpSocket *to)
{
    if (!from || !to || to->state() != QAbstractSocket::ConnectedState)
        return;
    qint64 moved = 0;
    while (from->bytesAvailable() > 0 && to->bytesToWrite() < LanWire::MaxBuffered) {
        const QByteArray chunk = from->read(qMin(Chunk, LanWire::MaxBuffered - to->bytesToWrite()));
        if (chunk.isEmpty())
            break;
        to->write(chunk);
        moved += chunk.size();
    }
    if (moved > 0)
        emit relayed(moved);
}

void LanPipe::end()
{
    if (m_ended)
        return;
    const bool aDone = !m_a || m_a->state() == QAbstractSocket::UnconnectedState;
    const bool bDone = !m_b || m_b->state() == QAbstractSocket::UnconnectedState;
    if (!aDone || !bDone)
        return;
    m_ended = true;
    emit finished();
    deleteLater();
}

LanRelay::LanRelay(quint16 worldPort, QObject *parent)
    : QObject(parent)
    , m_worldPort(worldPort)
{
    m_key.resize(LanWire::KeyBytes);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_key.data()), LanWire::KeyBytes / 4);
}

LanRelay::~LanRelay() = default;

bool LanRelay::listen()
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LanRelay::accept);
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
}

quint16 LanRelay::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QStringList LanRelay::accounts() const
{
    QStringList names;
    for (const QString &name : m_guests)
        if (!names.contains(name))
            names.append(name);
    return names;
}

void LanRelay::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(LanWire::MaxHelloBytes + 1);
        // A client that says nothing in time is dropped.
        QTimer::singleShot(LanWire::HelloTimeoutMs, socket, [socket] {
            if (socket->property("greeted").toBool())
                return;
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHello(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, [socket] {
            if (!socket->property("greeted").toBool())
                socket->deleteLater();
        });
    }
}

void LanRelay::readHello(QTcpSocket *socket)
{
    if (socket->property("greeted").toBool())
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > LanWire::MaxHelloBytes) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    socket->setProperty("greeted", true);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const QJsonObject hello = QJsonDocument::fromJson(socket->readLine(LanWire::MaxHelloBytes + 1).trimmed()).object();
    const QByteArray key = QByteArray::fromHex(hello.value(QLatin1String("key")).toString().toLatin1());
    const QString kind = hello.value(QLatin1String("kind")).toString();
    // A wrong key, or an unknown kind, is closed without a word.
    if (!LanWire::sameKey(key, m_key)
        || (kind != QLatin1String("check") && kind != QLatin1String("tunnel") && kind != QLatin1String("ping"))) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (kind == QLatin1String("check")) {
        m_guests.insert(socket, hello.value(QLatin1String("account")).toString().left(128));
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_guests.remove(socket);
            socket->deleteLater();
        });
        socket->write("ok\n");
        emit guestJoined();
        return;
    }
    startTunnel(socket, kind == QLatin1String("ping"));
}

void LanRelay::startTunnel(QTcpSocket *socket, bool ping)
{
    if (m_pipes.size() + m_pending >= LanWire::MaxTunnels) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setReadBufferSize(LanWire::MaxBuffered);
    ++m_pending;
    QTcpSocket *world = loopbackSocket(this, m_worldPort);
    connect(world, &QTcpSocket::connected, this, [this, socket, world, ping] {
        --m_pending;
        disconnect(world, nullptr, this, nullptr);
        if (ping) {
            socket->write("pong\n");
            socket->disconnectFromHost();
            world->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(world, &QTcpSocket::disconnected, world, &QObject::deleteLater);
            return;
        }
        if (socket->state() != QAbstractSocket::ConnectedState) {
            world->abort();
            world->deleteLater();
            socket->deleteLater();
            return;
        }
        auto *pipe = new LanPipe(socket, world, this);
        m_pipes.insert(pipe);
        connect(pipe, &LanPipe::relayed, this, &LanRelay::relayed);
        connect(pipe, &LanPipe::finished, this, [this, pipe] { m_pipes.remove(pipe); });
    });
    connect(world, &QTcpSocket::errorOccurred, this, [this, socket, world] {
        --m_pending;
        disconnect(world, nullptr, this, nullptr);
        world->deleteLater();
        socket->abort();
        socket->deleteLater();
    });
}

LanGuest::LanGuest(quint16 relayPort, const QByteArray &key, const QString &account, QObject *parent)
    : QObject(parent)
    , m_relayPort(relayPort)
    , m_key(key)
    , m_account(account)
{
}

LanGuest::~LanGuest() = default;

void LanGuest::connectToRelay(std::function<void(bool accepted)> done)
{
    auto answered = std::make_shared<bool>(false);
    auto finish = [answered, done](bool accepted) {
        if (*answered)
            return;
        *answered = true;
        done(accepted);
    };
    m_check = loopbackSocket(this, m_relayPort);
    connect(m_check, &QTcpSocket::connected, this,
            [this] { m_check->write(LanWire::hello(QStringLiteral("check"), m_key, m_account)); });
    connect(m_check, &QTcpSocket::readyRead, this, [this, finish] {
        if (!m_check->canReadLine())
            return;
        if (m_check->readLine(16).trimmed() != "ok") {
            m_check->abort();
            finish(false);
            return;
        }
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &LanGuest::accept);
        finish(m_server->listen(QHostAddress(QHostAddress::LocalHost), 0));
    });
    connect(m_check, &QTcpSocket::disconnected, this, [this, finish] {
        m_lost = true;
        finish(false);
    });
    connect(m_check, &QTcpSocket::errorOccurred, this, [this, finish] {
        m_lost = true;
        finish(false);
    });
    QTimer::singleShot(LanWire::HelloTimeoutMs, this, [finish] { finish(false); });
}

quint16 LanGuest::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void LanGuest::accept()
{
    while (QTcpSocket *client = m_server->nextPendingConnection()) {
        if (m_tunnels >= LanWire::MaxTunnels || m_lost) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++m_tunnels;
        client->setParent(this);
        client->setReadBufferSize(LanWire::MaxBuffered);
        QTcpSocket *relay = loopbackSocket(this, m_relayPort);
        connect(relay, &QTcpSocket::connected, this, [this, client, relay] {
            disconnect(relay, nullptr, this, nullptr);
            relay->write(LanWire::hello(QStringLiteral("tunnel"), m_key, m_account));
            auto *pipe = new LanPipe(client, relay, this);
            connect(pipe, &LanPipe::relayed, this, &LanGuest::relayed);
            connect(pipe, &LanPipe::finished, this, [this] { --m_tunnels; });
        });
        connect(relay, &QTcpSocket::errorOccurred, this, [this, client, relay] {
            disconnect(relay, nullptr, this, nullptr);
            --m_tunnels;
            relay->deleteLater();
            client->abort();
            client->deleteLater();
        });
    }
}
