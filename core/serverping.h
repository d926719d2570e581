#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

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

    // The status document as the server sent it, nothing when it is offline.
    using DocumentDone = std::function<void(const std::optional<QJsonObject> &document)>;

    static constexpr quint16 DefaultPort = 25565;

    struct Address
    {
        QString host;
        quint16 port = DefaultPort;
    };
    // `host[:port]` or `[ipv6][:port]` with a port of 1 to 65535; nothing otherwise.
    static std::optional<Address> parseAddress(const QString &text);
    // Test runs talk to nothing beyond this machine.
    static bool reachable(const QString &host);

    static void start(const QString &host, quint16 port, Done done);
    // The same query, answered with the whole status document (within the same limits).
    static void startDocument(const QString &host, quint16 port, DocumentDone done);

    // The status map of a server's JSON status; {"online": false} when it is not one.
    static QJsonObject statusOf(const QByteArray &json);
    // At most `bytes` bytes of the text's UTF-8, never ending inside a character.
    static QString clipUtf8(const QString &text, qsizetype bytes);
    // The legacy text (with formatting codes) of a description: a text or a text component.
    static QString legacyText(const QJsonValue &description);

private:
    ServerPing(const QString &host, quint16 port, Done done, DocumentDone document);

    void connected();
    void received();
    void finish(const std::optional<QByteArray> &json);

    QString m_host;
    quint16 m_port;
    Done m_done;
    DocumentDone m_document;
    QTcpSocket *m_socket;
    QTimer m_deadline;
    QByteArray m_buffer;
    bool m_finished = false;
};
