#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpSocket;

// One status query of a game server: a Server List Ping over TCP (handshake,
// status request, the JSON status). The sockets work on the event loop without
// ever blocking it. Whatever happens, `done` runs exactly once, within the
// deadline: with the typed status, or with {"online": false} when the server is
// unreachable, silent, or answers malformed or oversized data.
class ServerPing : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QJsonObject &status)>;

    static constexpr int DeadlineMs = 3000;
    static constexpr qsizetype MaximumBytes = 1024 * 1024;
    static constexpr qsizetype MaximumMotdBytes = 4 * 1024;
    static constexpr qsizetype MaximumComponentBytes = 32 * 1024;
    static constexpr qsizetype MaximumIconBytes = 64 * 1024;

    static void start(const QString &host, quint16 port, Done done);

    // The status map of a server's JSON status; {"online": false} when it is not one.
    static QJsonObject statusOf(const QByteArray &json);
    // The legacy text (with formatting codes) of a description: a text or a text component.
    static QString legacyText(const QJsonValue &description);

private:
    ServerPing(const QString &host, quint16 port, Done done);

    void connected();
    void received();
    void finish(const QJsonObject &status);

    QString m_host;
    quint16 m_port;
    Done m_done;
    QTcpSocket *m_socket;
    QTimer m_deadline;
    QByteArray m_buffer;
    bool m_finished = false;
};
