#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// Loopback sockets of LAN play. Every listener binds 127.0.0.1 and every
// connection goes to 127.0.0.1: nothing here is reachable from another machine.
namespace LanWire {
constexpr int MaxTunnels = 16;
constexpr qint64 MaxBuffered = 1024 * 1024;
constexpr int HelloTimeoutMs = 5000;
constexpr int MaxHelloBytes = 512;
constexpr int KeyBytes = 16;

// The invite: base32 of the relay's port and the key; at most 64 characters.
QString encodeInvite(quint16 relayPort, const QByteArray &key);
// False for anything that is not exactly such an invite.
bool decodeInvite(const QString &invite, quint16 *relayPort, QByteArray *key);
// Compares two keys in time that does not depend on where they differ.
bool sameKey(const QByteArray &a, const QByteArray &b);
// The first line a client sends the relay: {"kind", "key", "account"}.
QByteArray hello(const QString &kind, const QByteArray &key, const QString &account);
} // namespace LanWire

// Copies bytes both ways between two connected sockets, holding at most
// MaxBuffered unsent per direction: beyond that it stops reading the source.
class LanPipe : public QObject
{
    Q_OBJECT
public:
    LanPipe(QTcpSocket *a, QTcpSocket *b, QObject *parent);
    ~LanPipe() override;

signals:
    void relayed(qint64 bytes);
    void finished();

private:
    void pump(QTcpSocket *from, QTcpSocket *to);
    void end();

    QPointer<QTcpSocket> m_a;
    QPointer<QTcpSocket> m_b;
    bool m_ended = false;
};

// The host's relay: guests prove the key in a hello line, then each tunnel
// connection is joined to a fresh connection to the world's port.
class LanRelay : public QObject
{
    Q_OBJECT
public:
    LanRelay(quint16 worldPort, QObject *parent);
    ~LanRelay() override;

    bool listen();
    quint16 port() const;
    QByteArray key() const { return m_key; }
    quint16 worldPort() const { return m_worldPort; }
    int tunnels() const { return int(m_pipes.size()); }
    // The guests whose check connection is open.
    QStringList accounts() const;

signals:
    void relayed(qint64 bytes);
    void guestJoined();

private:
    void accept();
    void readHello(QTcpSocket *socket);
    void startTunnel(QTcpSocket *socket, bool ping);

    quint16 m_worldPort;
    QByteArray m_key;
    QTcpServer *m_server = nullptr;
    QSet<LanPipe *> m_pipes;
    QHash<QTcpSocket *, QString> m_guests;
    int m_pending = 0;
};

// The guest's side: a listener whose connections tunnel through the host's
// relay, and a check connection that stays open while the session lasts.
class LanGuest : public QObject
{
    Q_OBJECT
public:
    LanGuest(quint16 relayPort, const QByteArray &key, const QString &account, QObject *parent);
    ~LanGuest() override;

    // Proves the key to the relay; done(true) once the relay accepted it.
    void connectToRelay(std::function<void(bool accepted)> done);
    quint16 port() const;
    bool relayLost() const { return m_lost; }

signals:
    void relayed(qint64 bytes);

private:
    void accept();

    quint16 m_relayPort;
    QByteArray m_key;
    QString m_account;
    QTcpServer *m_server = nullptr;
    QTcpSocket *m_check = nullptr;
    bool m_lost = false;
    int m_tunnels = 0;
};
