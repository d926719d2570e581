#include "wire.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <QJsonArray>

#include <cerrno>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

// What one read takes at most; the pipes are widened to it where the system
// lets us, so that a long line crosses in few reads.
constexpr qsizetype ReadChunk = 1024 * 1024;
// A buffer grown this far by one long line is given back once it is empty.
constexpr qsizetype KeptCapacity = 4 * ReadChunk;

} // namespace

Wire::Wire(QObject *parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
#ifdef F_SETPIPE_SZ
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, int(ReadChunk));
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, int(ReadChunk));
#endif
    connect(m_notifier, &QSocketNotifier::activated, this, &Wire::readInput);
}

void Wire::readInput()
{
    // Straight into the buffer's free end: no copy of the bytes on their way in.
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + ReadChunk);
    const ssize_t count = ::read(STDIN_FILENO, m_buffer.data() + held, size_t(ReadChunk));
    m_buffer.resize(held + std::max<ssize_t>(count, 0));
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        m_notifier->setEnabled(false);
        Q_EMIT inputClosed();
        return;
    }
    takeLines();
}

void Wire::takeLines()
{
    // Only the bytes after m_scanned are new: a long line is searched once.
    ++m_reading;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', m_scanned);
        if (newline < 0) {
            m_scanned = m_buffer.size();
            break;
        }
        if (!m_dropping && newline - start <= MaxLine)
            Q_EMIT lineReceived(QByteArrayView(m_buffer.constData() + start, newline - start));
        m_dropping = false;
        start = newline + 1;
        m_scanned = start;
    }
    if (m_dropping || m_buffer.size() - start > MaxLine) {
        // The rest of this line is dropped as it comes, up to its line feed.
        m_dropping = true;
        start = m_buffer.size();
    }
    if (start == m_buffer.size()) {
        if (m_buffer.capacity() > KeptCapacity)
            m_buffer = QByteArray();
        else
            m_buffer.truncate(0);
    } else if (start > 0) {
        m_buffer.remove(0, start);
    }
    m_scanned -= start;
    if (--m_reading == 0 && !m_out.isEmpty())
        flush();
}

namespace {

// Compact JSON as QJsonDocument writes it (object keys in their stored,
// sorted order), straight into the line; long texts are copied in runs.
void appendString(QByteArray &out, QStringView text);
void appendValue(QByteArray &out, const QJsonValue &value);

// Whether any of eight bytes is a quote, a backslash or a control character.
bool mayNeedEscape(quint64 word)
{
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const auto hasZero = [](quint64 v) { return (v - ones) & ~v & highs; };
    const quint64 control = (word - 0x2020202020202020ull) & ~word & highs;
    return control | hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\'));
}

// The first byte from p on that may need an escape, sixteen at a time.
const char *skipPlain(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x1f);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                             _mm_cmpeq_epi8(_mm_min_epu8(bytes, control), bytes));
        if (_mm_movemask_epi8(special))
            break;
    }
#endif
    return p;
}

void appendEscaped(QByteArray &out, const char *begin, const char *end)
{
    static const char hex[] = "0123456789abcdef";
    const char *run = begin;
    for (const char *p = begin; p < end;) {
        p = skipPlain(p, end);
        if (p == end)
            break;
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (!mayNeedEscape(word)) {
                p += 8;
                continue;
            }
        }
        const uchar c = uchar(*p);
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        out.append(run, p - run);
        out.append('\\');
        switch (c) {
        case '"': out.append('"'); break;
        case '\\': out.append('\\'); break;
        case '\b': out.append('b'); break;
        case '\f': out.append('f'); break;
        case '\n': out.append('n'); break;
        case '\r': out.append('r'); break;
        case '\t': out.append('t'); break;
        default:
            out.append("u00").append(hex[c >> 4]).append(hex[c & 15]);
        }
        run = ++p;
    }
    out.append(run, end - run);
}

void appendString(QByteArray &out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    appendEscaped(out, utf8.constData(), utf8.constData() + utf8.size());
    out.append('"');
}

void appendValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            out.append("null");
        } else {
            constexpr qint64 none = std::numeric_limits<qint64>::min();
            const qint64 whole = value.toInteger(none);
            out.append(whole != none ? QByteArray::number(whole) : QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
        }
        return;
    }
    case QJsonValue::String:
        appendString(out, value.toString());
        return;
    case QJsonValue::Array: {
        out.append('[');
        bool first = true;
        for (const QJsonValue &item : value.toArray()) {
            if (!std::exchange(first, false))
                out.append(',');
            appendValue(out, item);
        }
        out.append(']');
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out.append('{');
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it != object.constBegin())
                out.append(',');
            appendString(out, it.key());
            out.append(':');
            appendValue(out, it.value());
        }
        out.append('}');
        return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        return;
    }
}

} // namespace

void Wire::reply(const QJsonValue &id, const QJsonValue &result)
{
    QByteArray &line = startLine();
    line.append("{\"id\":");
    appendValue(line, id);
    if (!result.isUndefined()) {
        line.append(",\"result\":");
        appendValue(line, result);
    }
    line.append("}\n");
    endLine();
}

void Wire::fail(const QJsonValue &id, const QString &error)
{
    QByteArray &line = startLine();
    line.append("{\"error\":");
    appendString(line, error);
    line.append(",\"id\":");
    appendValue(line, id);
    line.append("}\n");
    endLine();
}

void Wire::sendEvent(const QString &name, const QJsonValue &payload)
{
    QByteArray &line = startLine();
    line.append("{\"event\":");
    appendString(line, name);
    if (!payload.isUndefined()) {
        line.append(",\"payload\":");
        appendValue(line, payload);
    }
    line.append("}\n");
    endLine();
}

QByteArray &Wire::startLine()
{
    return m_out;
}

void Wire::endLine()
{
    // Lines answered while a read is handled leave together at its end; any
    // other line leaves at once.
    if (m_reading == 0)
        flush();
}

void Wire::flush()
{
    const char *data = m_out.constData();
    qsizetype left = m_out.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Nobody listens any more.
            QCoreApplication::exit(0);
            break;
        }
        data += written;
        left -= written;
    }
    if (m_out.capacity() > KeptCapacity)
        m_out = QByteArray();
    else
        m_out.truncate(0);
}
