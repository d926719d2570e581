#include "jsonline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringEncoder>
#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VYN_JSONLINE_AVX2 1
#endif

namespace {

#ifdef __SSE2__
// Long plain ASCII runs, as pictures in base64 are, are taken in steps of 64
// bytes up to the first step holding a quote, a backslash, a control
// character or a byte past ASCII: as a signed byte each of the last two is
// below a space, so one comparison finds both.
const char *asciiStepsSse2(const char *p, const char *end)
{
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    const auto special = [&](__m128i bytes) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                            _mm_cmplt_epi8(bytes, space));
    };
    for (; end - p >= 64; p += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(special(a), special(b)), _mm_or_si128(special(c), special(d)))))
            break;
    }
    return p;
}

// Of a text, the units from `from` on that are plain ASCII (nothing to
// escape), 16 a step, written to `to` as bytes; how many were. A unit past
// 0xff saturates to 0xff, one past 0x7fff to 0, and both end the run.
qsizetype asciiUnitsSse2(char *to, const char16_t *from, qsizetype count)
{
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    qsizetype done = 0;
    for (; count - done >= 16; done += 16) {
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(from + done)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + done + 8)));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                             _mm_cmplt_epi8(bytes, space));
        if (_mm_movemask_epi8(special))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + done), bytes);
    }
    return done;
}
#endif

#ifdef VYN_JSONLINE_AVX2
__attribute__((target("avx2"))) inline __m256i specialAvx2(__m256i bytes)
{
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('"')), _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\\'))),
        _mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), bytes));
}

__attribute__((target("avx2"))) const char *asciiStepsAvx2(const char *p, const char *end)
{
    for (; end - p >= 64; p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(specialAvx2(a), specialAvx2(b))))
            break;
    }
    return p;
}

__attribute__((target("avx2"))) qsizetype asciiUnitsAvx2(char *to, const char16_t *from, qsizetype count)
{
    qsizetype done = 0;
    for (; count - done >= 32; done += 32) {
        // The pack works within each half: the quarters are put back in order.
        const __m256i packed = _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + done)),
                                                   _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + done + 16)));
        const __m256i bytes = _mm256_permute4x64_epi64(packed, 0xd8);
        if (_mm256_movemask_epi8(specialAvx2(bytes)))
            break;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done), bytes);
    }
    return done;
}

const bool haveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

#ifdef VYN_JSONLINE_AVX2
__attribute__((target("avx2"))) qsizetype widenAvx2(char16_t *to, const char *from, qsizetype count)
{
    qsizetype done = 0;
    for (; count - done >= 32; done += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + done));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + done + 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done), _mm256_cvtepu8_epi16(a));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done + 16), _mm256_cvtepu8_epi16(b));
    }
    return done;
}
#endif

// A long run of ASCII as a QString, widened in place 32 bytes a step: a 1 MiB
// text in base64 goes into the reply's value in a fraction of the steps
// QString::fromLatin1 takes here.
QString fromAscii(QByteArrayView bytes)
{
#ifdef VYN_JSONLINE_AVX2
    if (haveAvx2 && bytes.size() >= 256) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *to = reinterpret_cast<char16_t *>(text.data());
        qsizetype done = widenAvx2(to, bytes.data(), bytes.size());
        for (; done < bytes.size(); ++done)
            to[done] = uchar(bytes[done]);
        return text;
    }
#endif
    return QString::fromLatin1(bytes);
}

#ifdef VYN_JSONLINE_AVX2
// The plain ASCII start of a text widened as it is checked, 64 bytes a step,
// up to the first step holding anything else (see asciiStepsSse2).
__attribute__((target("avx2"))) qsizetype widenPlainAvx2(char16_t *to, const char *from, qsizetype count)
{
    qsizetype done = 0;
    for (; count - done >= 64; done += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + done));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + done + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(specialAvx2(a), specialAvx2(b))))
            break;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(a)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done + 16), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(a, 1)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done + 32), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(b)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + done + 48), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b, 1)));
    }
    return done;
}
#endif

#ifdef __SSE2__
qsizetype widenPlainSse2(char16_t *to, const char *from, qsizetype count)
{
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    const __m128i zero = _mm_setzero_si128();
    qsizetype done = 0;
    for (; count - done >= 16; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + done));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                             _mm_cmplt_epi8(bytes, space));
        if (_mm_movemask_epi8(special))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + done), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + done + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    return done;
}
#endif

// How many of the bytes from `from` on are a plain ASCII run widened to `to`
// in the same pass that checks them; it may end before the run does.
qsizetype widenPlain(char16_t *to, const char *from, qsizetype count)
{
#ifdef VYN_JSONLINE_AVX2
    if (haveAvx2)
        return widenPlainAvx2(to, from, count);
#endif
#ifdef __SSE2__
    return widenPlainSse2(to, from, count);
#else
    Q_UNUSED(to);
    Q_UNUSED(from);
    Q_UNUSED(count);
    return 0;
#endif
}

// The start of a plain ASCII run, in steps of 64 bytes (see asciiStepsSse2).
const char *asciiSteps(const char *p, const char *end)
{
#ifdef VYN_JSONLINE_AVX2
    if (haveAvx2)
        return asciiStepsAvx2(p, end);
#endif
#ifdef __SSE2__
    return asciiStepsSse2(p, end);
#else
    Q_UNUSED(end);
    return p;
#endif
}

// Of a text, the units that are plain ASCII, one by one: keys and names are short.
qsizetype shortAsciiUnits(char *to, const char16_t *from, qsizetype count)
{
    qsizetype done = 0;
    for (; done < count; ++done) {
        const char16_t unit = from[done];
        if (unit < 0x20 || unit >= 0x80 || unit == '"' || unit == '\\')
            break;
        to[done] = char(unit);
    }
    return done;
}

qsizetype asciiUnits(char *to, const char16_t *from, qsizetype count)
{
    qsizetype done = 0;
#ifdef VYN_JSONLINE_AVX2
    if (haveAvx2)
        done = asciiUnitsAvx2(to, from, count);
#endif
#ifdef __SSE2__
    done += asciiUnitsSse2(to + done, from + done, count - done);
#endif
    return done + shortAsciiUnits(to + done, from + done, count - done);
}

// A key written with escapes is compared as read; one without any is none of
// the names, as its plain form was compared already.
template<typename Name>
Name escapedName(QByteArrayView key, std::initializer_list<std::pair<const char *, Name>> names, Name other)
{
    if (!key.contains('\\'))
        return other;
    JsonLine::Member member;
    member.key = key;
    member.keyEscaped = true;
    for (const auto &[name, meaning] : names) {
        if (member.is(QLatin1StringView(name)))
            return meaning;
    }
    return other;
}

enum class CoreName { Other, Id, Result, Error, Event, Payload };

// A top-level key of a core line, as written without its quotes.
CoreName coreName(QByteArrayView key)
{
    const auto is = [&key](QByteArrayView name) { return std::memcmp(key.data(), name.data(), size_t(name.size())) == 0; };
    switch (key.size()) {
    case 2:
        if (is("id"))
            return CoreName::Id;
        break;
    case 5:
        if (is("error"))
            return CoreName::Error;
        if (is("event"))
            return CoreName::Event;
        break;
    case 6:
        if (is("result"))
            return CoreName::Result;
        break;
    case 7:
        if (is("payload"))
            return CoreName::Payload;
        break;
    }
    return escapedName(key,
                       {std::pair{"id", CoreName::Id}, std::pair{"result", CoreName::Result}, std::pair{"error", CoreName::Error},
                        std::pair{"event", CoreName::Event}, std::pair{"payload", CoreName::Payload}},
                       CoreName::Other);
}

enum class RequestName { Other, Id, Command, Args };

// A top-level key of a request line, as written without its quotes.
RequestName requestName(QByteArrayView key)
{
    const auto is = [&key](QByteArrayView name) { return std::memcmp(key.data(), name.data(), size_t(name.size())) == 0; };
    switch (key.size()) {
    case 2:
        if (is("id"))
            return RequestName::Id;
        break;
    case 4:
        if (is("args"))
            return RequestName::Args;
        break;
    case 7:
        if (is("command"))
            return RequestName::Command;
        break;
    }
    return escapedName(
        key, {std::pair{"id", RequestName::Id}, std::pair{"command", RequestName::Command}, std::pair{"args", RequestName::Args}},
        RequestName::Other);
}

// One grammar, read two ways: Build makes the values, a check (Build false)
// only walks over them, so that a line is checked whole before any of it is read.
class Reader
{
public:
    Reader(const char *begin, const char *end)
        : m_p(begin)
        , m_end(end)
    {
    }

    template<bool Build>
    bool object(QVariantMap *out, int depth)
    {
        return entries<Build>(depth, [out](QByteArrayView, QString &&key, QByteArrayView, QVariant &&item) {
            if constexpr (Build)
                out->insert(key, std::move(item));
        });
    }

    // The top-level members as they are written, each value checked, and
    // read only where its name is one of `read`.
    // The members of the object named `inner`, when one of them is an
    // object, are taken the same way, in the same pass.
    bool members(JsonLine::Members *out, std::initializer_list<QLatin1StringView> read, int depth = 1,
                 QLatin1StringView inner = {}, JsonLine::Members *innerOut = nullptr)
    {
        return items(depth, '}', [&] {
            JsonLine::Member member;
            if (!memberKey(&member.key))
                return false;
            member.keyEscaped = member.key.contains('\\');
            member.read = std::any_of(read.begin(), read.end(), [&](QLatin1StringView name) { return member.is(name); });
            const char *valueStart = m_p;
            const bool isInner = innerOut && member.is(inner);
            // Of a name written twice the last counts.
            if (isInner)
                innerOut->clear();
            if (isInner && peek('{')) {
                if (!members(innerOut, {}, depth + 1))
                    return false;
            } else if (member.read ? !value<true>(&member.variant, depth) : !value<false>(nullptr, depth)) {
                return false;
            }
            member.value = QByteArrayView(valueStart, m_p - valueStart);
            out->append(std::move(member));
            return true;
        });
    }

    // The members of a core line the bridge looks at, in one pass that
    // checks the whole object: the values of "result" and "payload" are
    // read, the rest only checked.
    bool coreLine(JsonLine::CoreLine *out)
    {
        return items(1, '}', [&] {
            QByteArrayView key;
            if (!memberKey(&key))
                return false;
            const char *valueStart = m_p;
            QByteArrayView *view = nullptr;
            QVariant *read = nullptr;
            switch (coreName(key)) {
            case CoreName::Id:
                view = &out->id;
                break;
            case CoreName::Error:
                view = &out->error;
                break;
            case CoreName::Event:
                view = &out->event;
                break;
            case CoreName::Result:
                read = &out->result;
                break;
            case CoreName::Payload:
                read = &out->payload;
                break;
            case CoreName::Other:
                break;
            }
            // Of a name written twice the last counts.
            if (read) {
                QVariant item;
                if (!value<true>(&item, 1))
                    return false;
                *read = std::move(item);
                return true;
            }
            if (!value<false>(nullptr, 1))
                return false;
            if (view)
                *view = QByteArrayView(valueStart, m_p - valueStart);
            return true;
        });
    }

    // The members of a request the core looks at, in one pass that checks
    // the whole object: the arguments' members are found, nothing is read.
    bool requestLine(JsonLine::RequestLine *out)
    {
        return items(1, '}', [&] {
            QByteArrayView key;
            if (!memberKey(&key))
                return false;
            const char *valueStart = m_p;
            QByteArrayView *view = nullptr;
            switch (requestName(key)) {
            case RequestName::Id:
                view = &out->id;
                break;
            case RequestName::Command:
                view = &out->command;
                break;
            case RequestName::Args:
                view = &out->args;
                // Of a name written twice the last counts.
                out->argsMembers.clear();
                if (peek('{')) {
                    if (!members(&out->argsMembers, {}, 2))
                        return false;
                    *view = QByteArrayView(valueStart, m_p - valueStart);
                    return true;
                }
                break;
            case RequestName::Other:
                break;
            }
            if (!value<false>(nullptr, 1))
                return false;
            if (view)
                *view = QByteArrayView(valueStart, m_p - valueStart);
            return true;
        });
    }

    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool peek(char c) const { return m_p < m_end && *m_p == c; }

    // A member's name as it is written, unescaped, and its colon: the value
    // is next.
    bool memberKey(QByteArrayView *key)
    {
        skipSpace();
        if (!peek('"'))
            return false;
        const char *keyStart = m_p + 1;
        if (!string<false>(nullptr))
            return false;
        *key = QByteArrayView(keyStart, m_p - 1 - keyStart);
        skipSpace();
        if (!peek(':'))
            return false;
        ++m_p;
        skipSpace();
        return true;
    }

    template<bool Build>
    bool value(QVariant *out, int depth)
    {
        skipSpace();
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{': {
            QVariantMap map;
            if (!object<Build>(&map, depth + 1))
                return false;
            if constexpr (Build)
                *out = std::move(map);
            return true;
        }
        case '[': {
            QVariantList list;
            if (!array<Build>(&list, depth + 1))
                return false;
            if constexpr (Build)
                *out = std::move(list);
            return true;
        }
        case '"': {
            QString text;
            if (!string<Build>(&text))
                return false;
            if constexpr (Build)
                *out = std::move(text);
            return true;
        }
        case 't':
            return word<Build>("true", true, out);
        case 'f':
            return word<Build>("false", false, out);
        case 'n':
            return word<Build>("null", nullptr, out);
        default:
            return number<Build, QVariant>(out);
        }
    }

    template<bool Build>
    bool string(QString *out)
    {
        // At the opening quote.
        ++m_p;
#ifdef __SSE2__
        // Keys and names are short plain ASCII: their closing quote stands in
        // the first 16 bytes with nothing before it to escape or to check (a
        // byte past ASCII is below a space as a signed byte).
        if (m_end - m_p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_p));
            const __m128i stop = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
            if (const uint mask = uint(_mm_movemask_epi8(stop))) {
                const int length = qCountTrailingZeroBits(mask);
                if (m_p[length] == '"') {
                    if constexpr (Build)
                        *out = QString::fromLatin1(QByteArrayView(m_p, length));
                    m_p += length + 1;
                    return true;
                }
            }
        }
#endif
        QString text;
        // The bytes from m_p to here are known to be plain ASCII.
        const char *plainTo = m_p;
        [[maybe_unused]] bool roomy = false;
        if constexpr (Build) {
            if (m_end - m_p > LongText) {
                plainTo = asciiSteps(m_p, m_p + LongText);
                roomy = plainTo == m_p + LongText;
                if (roomy)
                    plainTo = widenLong(&text);
            }
        }
        bool wide = false;
        const char *run = plainEnd(plainTo, m_end, &wide);
        if (run < m_end && *run == '"') {
            // No escapes: the common case, converted in one go.
            const QByteArrayView bytes(m_p, run - m_p);
            if (wide && !bytes.isValidUtf8())
                return false;
            if constexpr (Build) {
                if (!roomy) {
                    *out = wide ? QString::fromUtf8(bytes) : fromAscii(bytes);
                } else {
                    appendRun(text, bytes, wide);
                    *out = fitted(std::move(text));
                }
            }
            m_p = run + 1;
            return true;
        }
        const auto add = [&text](auto piece) {
            if constexpr (Build)
                text.append(piece);
        };
        // The first run is the one scanned above.
        for (const char *plain = run;; wide = false, plain = plainEnd(m_p, m_end, &wide)) {
            const QByteArrayView bytes(m_p, plain - m_p);
            // A run ends only at ASCII, so a valid run is whole UTF-8 on its own.
            if (wide && !bytes.isValidUtf8())
                return false;
            if constexpr (Build)
                appendRun(text, bytes, wide);
            m_p = plain;
            if (m_p == m_end || uchar(*m_p) < 0x20)
                return false;
            if (*m_p == '"') {
                ++m_p;
                if constexpr (Build)
                    *out = roomy ? fitted(std::move(text)) : std::move(text);
                return true;
            }
            // A backslash.
            if (++m_p == m_end)
                return false;
            const char escape = *m_p++;
            switch (escape) {
            case '"':
                add(u'"');
                break;
            case '\\':
                add(u'\\');
                break;
            case '/':
                add(u'/');
                break;
            case 'b':
                add(u'\b');
                break;
            case 'f':
                add(u'\f');
                break;
            case 'n':
                add(u'\n');
                break;
            case 'r':
                add(u'\r');
                break;
            case 't':
                add(u'\t');
                break;
            case 'u': {
                char16_t first = 0;
                if (!unit(&first))
                    return false;
                if (QChar::isLowSurrogate(first))
                    return false;
                if (QChar::isHighSurrogate(first)) {
                    char16_t second = 0;
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                        return false;
                    m_p += 2;
                    if (!unit(&second) || !QChar::isLowSurrogate(second))
                        return false;
                    add(QChar(first));
                    add(QChar(second));
                } else {
                    add(QChar(first));
                }
                break;
            }
            default:
                return false;
            }
        }
    }

    // An object's entries, each handed to take once its value is read: the
    // key and the value as written, and as read when building.
    template<bool Build, typename Take>
    bool entries(int depth, Take take)
    {
        return items(depth, '}', [&] {
            skipSpace();
            if (!peek('"'))
                return false;
            const char *keyStart = m_p + 1;
            QString key;
            if (!string<Build>(&key))
                return false;
            const QByteArrayView written(keyStart, m_p - 1 - keyStart);
            skipSpace();
            if (!peek(':'))
                return false;
            ++m_p;
            skipSpace();
            const char *valueStart = m_p;
            QVariant item;
            if (!value<Build>(&item, depth))
                return false;
            take(written, std::move(key), QByteArrayView(valueStart, m_p - valueStart), std::move(item));
            return true;
        });
    }

    template<bool Build>
    bool array(QVariantList *out, int depth)
    {
        return items(depth, ']', [&] {
            QVariant item;
            if (!value<Build>(&item, depth))
                return false;
            if constexpr (Build)
                out->append(std::move(item));
            return true;
        });
    }

    // A bracketed list at its opening bracket: item reads one element, the
    // separators and the closing bracket are taken here.
    template<typename Item>
    bool items(int depth, char close, Item item)
    {
        if (depth > JsonLine::MaxDepth)
            return false;
        ++m_p;
        skipSpace();
        if (peek(close)) {
            ++m_p;
            return true;
        }
        for (;;) {
            if (!item())
                return false;
            skipSpace();
            if (peek(',')) {
                ++m_p;
                continue;
            }
            if (peek(close)) {
                ++m_p;
                return true;
            }
            return false;
        }
    }

    template<bool Build, typename Meaning>
    bool word(QByteArrayView text, Meaning meaning, QVariant *out)
    {
        if (m_end - m_p < text.size() || QByteArrayView(m_p, text.size()) != text)
            return false;
        m_p += text.size();
        if constexpr (Build) {
            // A null, as most replies' results are, is copied from one made once.
            if constexpr (std::is_same_v<Meaning, std::nullptr_t>) {
                static const QVariant null = QVariant::fromValue(nullptr);
                *out = null;
            } else {
                *out = QVariant::fromValue(meaning);
            }
        }
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    template<bool Build, typename Value>
    bool number(Value *out)
    {
        const char *start = m_p;
        bool whole = true;
        if (peek('-'))
            ++m_p;
        if (peek('0')) {
            ++m_p;
        } else if (m_p < m_end && isDigit(*m_p)) {
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        } else {
            return false;
        }
        if (peek('.')) {
            whole = false;
            ++m_p;
            if (!(m_p < m_end && isDigit(*m_p)))
                return false;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (peek('e') || peek('E')) {
            whole = false;
            ++m_p;
            if (peek('+') || peek('-'))
                ++m_p;
            if (!(m_p < m_end && isDigit(*m_p)))
                return false;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        const QByteArrayView text(start, m_p - start);
        bool ok = false;
        if (whole) {
            // Up to 18 digits always fit: read here, as ids and counts mostly are.
            const bool negative = *start == '-';
            if (text.size() - negative <= 18) {
                if constexpr (Build) {
                    qlonglong integer = 0;
                    for (const char *p = start + negative; p < m_p; ++p)
                        integer = integer * 10 + (*p - '0');
                    *out = negative ? -integer : integer;
                }
                return true;
            }
            // Only a number past qlonglong is looked at again as a double.
            const qlonglong integer = text.toLongLong(&ok);
            if (ok) {
                if constexpr (Build)
                    *out = integer;
                return true;
            }
        }
        const double real = text.toDouble(&ok);
        if (!ok || !std::isfinite(real))
            return false;
        if constexpr (Build)
            *out = real;
        return true;
    }

private:
    // A text whose first LongText bytes are plain ASCII is widened as it is
    // checked, into room for the rest of the line (up to MaxRoom units), not
    // scanned first and widened after.
    static constexpr qsizetype LongText = 4096;
    static constexpr qsizetype MaxRoom = 4 * 1024 * 1024;

    // Widens the plain start of the text at m_p into *text, which keeps the
    // room; m_p moves past what it took.
    const char *widenLong(QString *text)
    {
        const qsizetype room = std::min<qsizetype>(m_end - m_p, MaxRoom);
        *text = QString(room, Qt::Uninitialized);
        const qsizetype done = widenPlain(reinterpret_cast<char16_t *>(text->data()), m_p, room);
        text->resize(done);
        m_p += done;
        return m_p;
    }

    // A run of a text read so far: plain ASCII widened, else UTF-8 (checked).
    static void appendRun(QString &text, QByteArrayView bytes, bool wide)
    {
        if (wide)
            text.append(QString::fromUtf8(bytes));
        else
            text.append(QLatin1StringView(bytes));
    }

    // A text given back the room it did not use, when that is much.
    static QString fitted(QString &&text)
    {
        if (text.capacity() - text.size() > text.size() / 8 + 1024)
            text.squeeze();
        return std::move(text);
    }

    // The first byte from p on that ends a plain run of text: a quote, a
    // backslash or a control character. wide tells whether the run holds a
    // byte past ASCII: a run without one needs no UTF-8 check.
    static const char *plainEnd(const char *p, const char *end, bool *wide)
    {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x1f);
        const auto special = [&](__m128i bytes) {
            return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                _mm_cmpeq_epi8(_mm_min_epu8(bytes, control), bytes));
        };
        // Keys, names and ids end within their first 16 bytes.
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (const uint mask = uint(_mm_movemask_epi8(special(bytes)))) {
                const uint before = (mask & (0u - mask)) - 1;
                if (uint(_mm_movemask_epi8(bytes)) & before)
                    *wide = true;
                return p + qCountTrailingZeroBits(mask);
            }
        }
        p = asciiSteps(p, end);
        __m128i high = _mm_setzero_si128();
        // Long runs past ASCII, 64 bytes a step.
        for (; end - p >= 64; p += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(special(a), special(b)), _mm_or_si128(special(c), special(d)))))
                break;
            high = _mm_or_si128(high, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        }
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (const uint mask = uint(_mm_movemask_epi8(special(bytes)))) {
                // Only the bytes before the special one belong to the run.
                const uint before = (mask & (0u - mask)) - 1;
                if (_mm_movemask_epi8(high) || (uint(_mm_movemask_epi8(bytes)) & before))
                    *wide = true;
                return p + qCountTrailingZeroBits(mask);
            }
            high = _mm_or_si128(high, bytes);
        }
        if (_mm_movemask_epi8(high))
            *wide = true;
#endif
        for (; p < end && *p != '"' && *p != '\\' && uchar(*p) >= 0x20; ++p) {
            if (uchar(*p) >= 0x80)
                *wide = true;
        }
        return p;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u".
    bool unit(char16_t *out)
    {
        if (m_end - m_p < 4)
            return false;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_p[i]);
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        m_p += 4;
        *out = char16_t(value);
        return true;
    }

    const char *m_p;
    const char *m_end;
};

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

// The bytes from begin to end, UTF-8 already, with what JSON escapes escaped.
void writeEscaped(JsonLine::Writer &out, const char *begin, const char *end)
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
        out.raw(QByteArrayView(run, p - run));
        char *to = out.room(6);
        *to++ = '\\';
        switch (c) {
        case '"':
            *to++ = '"';
            break;
        case '\\':
            *to++ = '\\';
            break;
        case '\b':
            *to++ = 'b';
            break;
        case '\f':
            *to++ = 'f';
            break;
        case '\n':
            *to++ = 'n';
            break;
        case '\r':
            *to++ = 'r';
            break;
        case '\t':
            *to++ = 't';
            break;
        default:
            *to++ = 'u';
            *to++ = '0';
            *to++ = '0';
            *to++ = hex[c >> 4];
            *to++ = hex[c & 15];
        }
        out.wrote(to);
        run = ++p;
    }
    out.raw(QByteArrayView(run, end - run));
}

} // namespace

void JsonLine::Writer::grow(qsizetype count)
{
    // The array's own room first, then twice as much: the size runs ahead of
    // what is written, and the end puts it back.
    const qsizetype wanted = m_used + count;
    const qsizetype capacity = m_out.capacity();
    m_out.resize(wanted <= capacity ? capacity : std::max(wanted, 2 * capacity));
    m_data = m_out.data();
    m_size = m_out.size();
}

void JsonLine::Writer::string(QStringView text)
{
    // Its plain ASCII start goes across unit by unit as bytes; a text that
    // is all plain ASCII, as keys, names and long ones mostly are, is done then.
    char *to = room(text.size() + 2);
    *to++ = '"';
    const qsizetype plain = text.size() <= 16 ? shortAsciiUnits(to, text.utf16(), text.size())
                                              : asciiUnits(to, text.utf16(), text.size());
    to += plain;
    if (plain == text.size()) {
        *to++ = '"';
        wrote(to);
        return;
    }
    wrote(to);
    text = text.sliced(plain);
    // The rest is encoded in place at the end (room for the worst case, three
    // bytes a unit); only a text with something to escape is copied again.
    const qsizetype start = m_used;
    QStringEncoder encoder(QStringEncoder::Utf8);
    const char *begin = room(text.size() * 3 + 1);
    const char *end = encoder.appendToBuffer(const_cast<char *>(begin), text);
    const char *special = skipPlain(begin, end);
    while (special < end && uchar(*special) >= 0x20 && *special != '"' && *special != '\\')
        special = skipPlain(special + 1, end);
    if (special == end) {
        wrote(end);
        raw('"');
        return;
    }
    m_used = start + (special - begin);
    const QByteArray rest(special, end - special);
    writeEscaped(*this, rest.constData(), rest.constData() + rest.size());
    raw('"');
}

void JsonLine::Writer::integer(qint64 value)
{
    // Written in place: no text of its own for every id.
    char *to = room(24);
    wrote(std::to_chars(to, to + 24, value).ptr);
}

template<typename Value>
void JsonLine::Writer::anyValue(const Value &value)
{
    // Of a member or an element, read where it lies: a text is made once,
    // and a container is shared, not copied into a value of its own.
    switch (value.type()) {
    case QJsonValue::Bool:
        raw(value.toBool() ? QByteArrayView("true") : QByteArrayView("false"));
        return;
    case QJsonValue::Double: {
        // The smallest whole number is also the mark of none: asked twice.
        constexpr qint64 none = std::numeric_limits<qint64>::min();
        const qint64 whole = value.toInteger(none);
        const double number = value.toDouble();
        if (whole != none || value.toInteger(0) == none)
            integer(whole);
        else if (!std::isfinite(number))
            raw("null");
        else
            raw(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
        return;
    }
    case QJsonValue::String:
        string(value.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        raw('[');
        for (auto it = array.constBegin(), end = array.constEnd(); it != end; ++it) {
            if (it != array.constBegin())
                raw(',');
            anyValue(*it);
        }
        raw(']');
        return;
    }
    case QJsonValue::Object:
        object(value.toObject());
        return;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        raw("null");
        return;
    }
}

void JsonLine::Writer::value(const QJsonValue &value)
{
    anyValue(value);
}

void JsonLine::Writer::object(const QJsonObject &object, QLatin1StringView key, QByteArrayView written)
{
    raw('{');
    for (auto it = object.constBegin(), end = object.constEnd(); it != end; ++it) {
        if (it != object.constBegin())
            raw(',');
        const QString name = it.key();
        string(name);
        raw(':');
        if (!key.isNull() && name == key)
            raw(written);
        else
            anyValue(*it);
    }
    raw('}');
}

void JsonLine::appendString(QByteArray &out, QStringView text)
{
    Writer(out).string(text);
}

void JsonLine::appendInteger(QByteArray &out, qint64 value)
{
    Writer(out).integer(value);
}

void JsonLine::appendValue(QByteArray &out, const QJsonValue &value)
{
    Writer(out).value(value);
}

void JsonLine::appendObject(QByteArray &out, const QJsonObject &object, QLatin1StringView key, QByteArrayView written)
{
    Writer(out).object(object, key, written);
}

namespace {

// A line is one object and nothing after it; `read` takes the object.
template<typename Read>
bool wholeObject(QByteArrayView line, Read read)
{
    Reader reader(line.data(), line.data() + line.size());
    reader.skipSpace();
    return reader.peek('{') && read(reader) && reader.atEnd();
}

} // namespace

bool JsonLine::parseObject(QByteArrayView line, QVariantMap *object)
{
    QVariantMap result;
    if (!wholeObject(line, [&](Reader &reader) { return reader.object<true>(&result, 1); }))
        return false;
    *object = std::move(result);
    return true;
}

bool JsonLine::readMembers(QByteArrayView line, Members *members, std::initializer_list<QLatin1StringView> read)
{
    // Into a list that holds nothing yet, read in place: a refused line leaves it empty.
    if (members->isEmpty()) {
        if (wholeObject(line, [&](Reader &reader) { return reader.members(members, read); }))
            return true;
        members->clear();
        return false;
    }
    Members found;
    if (!wholeObject(line, [&](Reader &reader) { return reader.members(&found, read); }))
        return false;
    *members = std::move(found);
    return true;
}

bool JsonLine::readCoreLine(QByteArrayView line, CoreLine *out)
{
    CoreLine read;
    if (!wholeObject(line, [&](Reader &reader) { return reader.coreLine(&read); }))
        return false;
    *out = std::move(read);
    return true;
}

bool JsonLine::readRequestLine(QByteArrayView line, RequestLine *out)
{
    RequestLine read;
    if (!wholeObject(line, [&](Reader &reader) { return reader.requestLine(&read); }))
        return false;
    *out = std::move(read);
    return true;
}

bool JsonLine::readMembers(QByteArrayView line, Members *members, QLatin1StringView inner, Members *innerMembers)
{
    if (members->isEmpty() && innerMembers->isEmpty()) {
        if (wholeObject(line, [&](Reader &reader) { return reader.members(members, {}, 1, inner, innerMembers); }))
            return true;
        members->clear();
        innerMembers->clear();
        return false;
    }
    Members found, foundInner;
    if (!wholeObject(line, [&](Reader &reader) { return reader.members(&found, {}, 1, inner, &foundInner); }))
        return false;
    *members = std::move(found);
    *innerMembers = std::move(foundInner);
    return true;
}

bool JsonLine::Member::is(QLatin1StringView name) const
{
    if (!keyEscaped)
        return key == QByteArrayView(name.data(), name.size());
    // Written with escapes: compared as read.
    const QByteArray quoted = '"' + key.toByteArray() + '"';
    Reader reader(quoted.constData(), quoted.constData() + quoted.size());
    QString text;
    return reader.string<true>(&text) && text == name;
}

QVariant JsonLine::toVariant(QByteArrayView value)
{
    Reader reader(value.data(), value.data() + value.size());
    QVariant out;
    reader.value<true>(&out, 1);
    return out;
}

QJsonValue JsonLine::toJsonValue(QByteArrayView value)
{
    if (value.isEmpty())
        return QJsonValue::Undefined;
    Reader reader(value.data(), value.data() + value.size());
    switch (value.front()) {
    case '{':
    case '[': {
        // Containers as QJsonDocument builds them; an empty one needs no parse.
        const bool object = value.front() == '{';
        Reader inside(value.data() + 1, value.data() + value.size());
        inside.skipSpace();
        if (inside.peek(object ? '}' : ']'))
            return object ? QJsonValue(QJsonObject()) : QJsonValue(QJsonArray());
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(value.data(), value.size()));
        return object ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    case '"': {
        QString text;
        reader.string<true>(&text);
        return text;
    }
    case 't':
        return true;
    case 'f':
        return false;
    case 'n':
        return QJsonValue::Null;
    default: {
        QJsonValue number;
        reader.number<true>(&number);
        return number;
    }
    }
}

QString JsonLine::toText(QByteArrayView value)
{
    QString text;
    if (value.startsWith('"')) {
        Reader reader(value.data(), value.data() + value.size());
        reader.string<true>(&text);
    }
    return text;
}
