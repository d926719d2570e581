#include "statusresponder.h"

#include <QTcpSocket>

namespace {

void writeVarInt(QByteArray &out, quint32 value)
{
    do {
        char byte = char(value & 0x7f);
        value >>= 7;
        if (value != 0)
            byte = char(byte | 0x80);
        out.append(byte);
    } while (value != 0);
}

// The length and the size of its VarInt at the front of `in`; -1 while incomplete.
int readLength(const QByteArray &in, int *width)
{
    quint32 value = 0;
    for (int i = 0; i < 5 && i < in.size(); ++i) {
        value |= quint32(quint8(in.at(i)) & 0x7f) << (7 * i);
        if (!(quint8(in.at(i)) & 0x80)) {
            *width = i + 1;
            return int(value);
        }
    }
    return -1;
}

} // namespace

StatusResponder::StatusResponder(Mode mode, const QByteArray &status, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_status(status)
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QByteArray StatusResponder::statusPacket(const QByteArray &json)
{
    QByteArray body;
    writeVarInt(body, 0x00);
    writeVarInt(body, quint32(json.size()));
    body += json;
    QByteArray framed;
    writeVarInt(framed, quint32(body.size()));
    return framed + body;
}

void StatusResponder::serve(QTcpSocket *socket)
{
    ++m_connections;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        int width = 0;
        const int length = readLength(buffer, &width);
        // The handshake, then the two bytes of the status request.
        if (length < 0 || buffer.size() < width + length + 2)
            return;
        m_handshake = buffer.mid(width, length);
        m_requested = buffer.mid(width + length, 2) == QByteArray("\x01\x00", 2);
        buffer.clear();
        switch (m_mode) {
        case Answer:
            socket->write(statusPacket(m_status));
            break;
        case Silent:
            break;
        case Garbage:
            socket->write(statusPacket("{not json"));
            break;
        case Oversized: {
            QByteArray framed;
            writeVarInt(framed, 2 * 1024 * 1024);
            socket->write(framed + QByteArray(64 * 1024, 'x'));
            break;
        }
        }
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
}
