#include "serverping.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>
#include <optional>

namespace {

const QJsonObject Offline{{QStringLiteral("online"), false}};
const QString PngPrefix = QStringLiteral("data:image/png;base64,");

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

// A VarInt at `at`, moving `at` past it; nothing while the bytes are still
// incomplete. `bad` is set for one longer than five bytes.
std::optional<qint32> readVarInt(const QByteArray &in, qsizetype &at, bool &bad)
{
    quint32 value = 0;
    for (int i = 0; i < 5; ++i) {
        if (at + i >= in.size())
            return std::nullopt;
        const quint8 byte = quint8(in.at(at + i));
        value |= quint32(byte & 0x7f) << (7 * i);
        if (!(byte & 0x80)) {
            at += i + 1;
            return qint32(value);
        }
    }
    bad = true;
    return std::nullopt;
}

QByteArray packet(const QByteArray &body)
{
    QByteArray framed;
    writeVarInt(framed, quint32(body.size()));
    return framed + body;
}

// A player count as the front end takes it: a whole number from 0 up.
qint64 count(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    return qint64(std::clamp(value.toDouble(), 0.0, 2147483647.0));
}

const QHash<QString, QChar> &colourCodes()
{
    static const QHash<QString, QChar> codes{
        {QStringLiteral("black"), u'0'},     {QStringLiteral("dark_blue"), u'1'},    {QStringLiteral("dark_green"), u'2'},
        {QStringLiteral("dark_aqua"), u'3'}, {QStringLiteral("dark_red"), u'4'},     {QStringLiteral("dark_purple"), u'5'},
        {QStringLiteral("gold"), u'6'},      {QStringLiteral("gray"), u'7'},         {QStringLiteral("dark_gray"), u'8'},
        {QStringLiteral("blue"), u'9'},      {QStringLiteral("green"), u'a'},        {QStringLiteral("aqua"), u'b'},
        {QStringLiteral("red"), u'c'},       {QStringLiteral("light_purple"), u'd'}, {QStringLiteral("yellow"), u'e'},
        {QStringLiteral("white"), u'f'},
    };
    return codes;
}

struct Style
{
    QString colour;
    bool bold = false, italic = false, underlined = false, strikethrough = false, obfuscated = false;

    QString codes() const
    {
        QString out;
        const QChar colourCode = colourCodes().value(colour);
        if (!colourCode.isNull())
            out += QStringLiteral("\u00a7") + colourCode;
        const std::pair<bool, QChar> flags[] = {
            {obfuscated, u'k'}, {bold, u'l'}, {strikethrough, u'm'}, {underlined, u'n'}, {italic, u'o'}};
        for (const auto &[on, code] : flags) {
            if (on)
                out += QStringLiteral("\u00a7") + code;
        }
        return out;
    }
};

void flatten(const QJsonValue &value, Style style, QString &out, bool &styled, int depth)
{
    // Deeply nested components are cut off rather than followed.
    if (depth > 32 || out.size() > ServerPing::MaximumMotdBytes)
        return;
    if (value.isString()) {
        const QString codes = style.codes();
        if (!codes.isEmpty() || styled)
            out += QStringLiteral("\u00a7r") + codes;
        styled = !codes.isEmpty();
        out += value.toString();
        return;
    }
    if (value.isArray()) {
        for (const QJsonValue &part : value.toArray())
            flatten(part, style, out, styled, depth + 1);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject component = value.toObject();
    if (component.value(QLatin1String("color")).isString())
        style.colour = component.value(QLatin1String("color")).toString();
    const std::pair<const char *, bool *> flags[] = {{"bold", &style.bold},
                                                     {"italic", &style.italic},
                                                     {"underlined", &style.underlined},
                                                     {"strikethrough", &style.strikethrough},
                                                     {"obfuscated", &style.obfuscated}};
    for (const auto &[name, flag] : flags) {
        const QJsonValue setting = component.value(QLatin1String(name));
        if (setting.isBool())
            *flag = setting.toBool();
    }
    const QJsonValue text = component.value(QLatin1String("text"));
    if (text.isString())
        flatten(text, style, out, styled, depth + 1);
    const QJsonValue extra = component.value(QLatin1String("extra"));
    if (extra.isArray())
        flatten(extra, style, out, styled, depth + 1);
}

// A PNG picture as a data address, written anew from its decoded bytes; empty
// for anything else or anything too large.
QString pngIcon(const QJsonValue &favicon)
{
    const QString text = favicon.toString();
    if (!text.startsWith(PngPrefix) || text.size() > ServerPing::MaximumIconBytes)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(PngPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!decoded || !decoded.decoded.startsWith(signature))
        return {};
    const QString icon = PngPrefix + QString::fromLatin1(decoded.decoded.toBase64());
    return icon.size() <= ServerPing::MaximumIconBytes ? icon : QString();
}

} // namespace

QString ServerPing::clipUtf8(const QString &text, qsizetype bytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    utf8.truncate(bytes);
    // Drop a character the cut split in half.
    while (!utf8.isEmpty() && (quint8(utf8.back()) & 0xc0) == 0x80)
        utf8.chop(1);
    if (!utf8.isEmpty() && quint8(utf8.back()) >= 0xc0)
        utf8.chop(1);
    return QString::fromUtf8(utf8);
}

std::optional<ServerPing::Address> ServerPing::parseAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9](?:[A-Za-z0-9._-]{0,252})))(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Address address;
    address.host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    if (!match.captured(1).isEmpty() && QHostAddress(address.host).protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    if (match.hasCaptured(3) && !match.captured(3).isEmpty()) {
        const int port = match.captured(3).toInt();
        if (port < 1 || port > 65535)
            return std::nullopt;
        address.port = quint16(port);
    }
    return address;
}

bool ServerPing::reachable(const QString &host)
{
    if (qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST"))
        return true;
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void ServerPing::start(const QString &host, quint16 port, Done done)
{
    new ServerPing(host, port, std::move(done), {});
}

void ServerPing::startDocument(const QString &host, quint16 port, DocumentDone done)
{
    new ServerPing(host, port, {}, std::move(done));
}

ServerPing::ServerPing(const QString &host, quint16 port, Done done, DocumentDone document)
    : m_host(host)
    , m_port(port)
    , m_done(std::move(done))
    , m_document(std::move(document))
    , m_socket(new QTcpSocket(this))
{
    m_deadline.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the deadline is a promise to the caller.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(m_socket, &QTcpSocket::connected, this, &ServerPing::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerPing::received);
    // A server may close right after its answer: what it sent counts first.
    const auto ended = [this] {
        received();
        finish(std::nullopt);
    };
    connect(m_socket, &QTcpSocket::errorOccurred, this, ended);
    connect(m_socket, &QTcpSocket::disconnected, this, ended);
    m_deadline.start(DeadlineMs);
    m_socket->connectToHost(host, port);
}

void ServerPing::connected()
{
    // Handshake towards the status state, then the status request.
    QByteArray handshake;
    writeVarInt(handshake, 0x00);
    writeVarInt(handshake, quint32(-1)); // no particular protocol version
    const QByteArray address = m_host.toUtf8();
    writeVarInt(handshake, quint32(address.size()));
    handshake += address;
    handshake.append(char(m_port >> 8));
    handshake.append(char(m_port & 0xff));
    writeVarInt(handshake, 1);
    m_socket->write(packet(handshake) + packet(QByteArray(1, '\0')));
}

void ServerPing::received()
{
    if (m_finished)
        return;
    m_buffer += m_socket->readAll();
    if (m_buffer.size() > MaximumBytes + 16) {
        finish(std::nullopt);
        return;
    }
    bool bad = false;
    qsizetype at = 0;
    const std::optional<qint32> length = readVarInt(m_buffer, at, bad);
    if (bad || (length && (*length <= 0 || *length > MaximumBytes))) {
        finish(std::nullopt);
        return;
    }
    if (!length || m_buffer.size() - at < *length)
        return; // more to come
    const QByteArray body = m_buffer.mid(at, *length);
    qsizetype inner = 0;
    const std::optional<qint32> id = readVarInt(body, inner, bad);
    const std::optional<qint32> size = id ? readVarInt(body, inner, bad) : std::nullopt;
    if (!id || *id != 0x00 || !size || *size < 0 || body.size() - inner != *size) {
        finish(std::nullopt);
        return;
    }
    finish(body.mid(inner));
}

void ServerPing::finish(const std::optional<QByteArray> &json)
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    deleteLater();
    if (m_document) {
        const QJsonDocument document = json ? QJsonDocument::fromJson(*json) : QJsonDocument();
        m_document(document.isObject() ? std::optional<QJsonObject>(document.object()) : std::nullopt);
        return;
    }
    m_done(json ? statusOf(*json) : Offline);
}

QJsonObject ServerPing::statusOf(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Offline;
    const QJsonObject answer = document.object();
    const QJsonObject players = answer.value(QLatin1String("players")).toObject();
    const QJsonValue description = answer.value(QLatin1String("description"));
    const QString motd = clipUtf8(legacyText(description), MaximumMotdBytes);
    // The component goes on as sent unless it is oversized; then its text stands in.
    QJsonValue component = description.isObject() || description.isArray() || description.isString() ? description
                                                                                                     : QJsonValue(QString());
    if (component.isString()) {
        component = clipUtf8(component.toString(), MaximumMotdBytes);
    } else {
        const QByteArray compact = component.isObject() ? QJsonDocument(component.toObject()).toJson(QJsonDocument::Compact)
                                                        : QJsonDocument(component.toArray()).toJson(QJsonDocument::Compact);
        if (compact.size() > MaximumComponentBytes)
            component = motd;
    }
    return QJsonObject{
        {QStringLiteral("online"), true},
        {QStringLiteral("players"), count(players.value(QLatin1String("online")))},
        {QStringLiteral("maximum"), count(players.value(QLatin1String("max")))},
        {QStringLiteral("motd"), motd},
        {QStringLiteral("motdComponent"), component},
        {QStringLiteral("icon"), pngIcon(answer.value(QLatin1String("favicon")))},
    };
}

QString ServerPing::legacyText(const QJsonValue &description)
{
    QString out;
    bool styled = false;
    flatten(description, Style{}, out, styled, 0);
    return out;
}
