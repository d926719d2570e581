#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>

// A game server's status side on the loopback interface, for the core's
// server ping: it takes the handshake and the status request and answers as
// its mode says.
class StatusResponder : public QObject
{
public:
    enum Mode {
        Answer, // the status JSON given
        Silent, // takes the connection, never answers
        Garbage, // a packet whose text is not JSON
        Oversized, // announces a packet over 1 MiB
    };

    explicit StatusResponder(Mode mode, const QByteArray &status = {}, QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    int connections() const { return m_connections; }
    // The last handshake received: its packet body, and whether the status request followed.
    QByteArray handshake() const { return m_handshake; }
    bool requested() const { return m_requested; }

    static QByteArray statusPacket(const QByteArray &json);

private:
    void serve(QTcpSocket *socket);

    Mode m_mode;
    QByteArray m_status;
    QTcpServer m_server;
    int m_connections = 0;
    QByteArray m_handshake;
    bool m_requested = false;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
