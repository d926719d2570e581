#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <initializer_list>

// The line protocol's JSON, shared by the bridge and the stand-in core. Lines
// are read straight into the values the interface gets: one pass over the
// bytes, no QJsonDocument in between. Strict JSON (RFC 8259):
// objects become QVariantMap (a repeated key keeps its last value), arrays
// QVariantList, texts QString, whole numbers that fit qlonglong, other numbers
// double, null a QVariant holding nullptr; as QJsonValue::toVariant gives them.
namespace JsonLine {

// Nesting deeper than this is refused, as QJsonDocument refuses it.
inline constexpr int MaxDepth = 1024;

// The object a line holds; false when it holds anything else or is not valid
// JSON (invalid UTF-8, a lone surrogate and a number out of range included).
bool parseObject(QByteArrayView line, QVariantMap *object);

// One member of a line's object: its key and its value as they are written
// (the key without its quotes).
struct Member
{
    QByteArrayView key;
    QByteArrayView value;
    bool keyEscaped = false;
    // The value as toVariant reads it, for the members asked to be read.
    bool read = false;
    QVariant variant;

    bool is(QLatin1StringView name) const;
};
using Members = QVarLengthArray<Member, 8>;

// The members of the object a line holds, in their order, for a reader that
// wants only some of them: the whole line is checked as parseObject checks
// it, and only the members named in `read` are read, in the same pass over
// the bytes. False when parseObject would be false.
bool readMembers(QByteArrayView line, Members *members, std::initializer_list<QLatin1StringView> read = {});

// The same, and the members of the object that is the member `inner`, when
// it is one (none otherwise), in the same pass.
bool readMembers(QByteArrayView line, Members *members, QLatin1StringView inner, Members *innerMembers);

// What the bridge takes from a line of the core: a reply's "id" and "error"
// and an event's "event" as written (null where missing), and the values of
// "result" and "payload" as toVariant reads them (invalid where missing).
struct CoreLine
{
    QByteArrayView id;
    QByteArrayView error;
    QByteArrayView event;
    QVariant result;
    QVariant payload;
};

// The line checked whole as parseObject checks it, and those members taken
// in the same pass; of a key written twice, the last. False when parseObject
// would be false.
bool readCoreLine(QByteArrayView line, CoreLine *out);

// What the core takes from a request line: its "id" and "command" as
// written (null where missing), its "args" as written and, where they are an
// object, their members.
struct RequestLine
{
    QByteArrayView id;
    QByteArrayView command;
    QByteArrayView args;
    Members argsMembers;
};

// The line checked whole as parseObject checks it, and those members taken
// in the same pass; of a key written twice, the last. False when parseObject
// would be false.
bool readRequestLine(QByteArrayView line, RequestLine *out);

// A member's value, read as parseObject reads it.
QVariant toVariant(QByteArrayView value);
// The same as QJsonDocument gives it; an empty view is undefined.
QJsonValue toJsonValue(QByteArrayView value);
// A text member's text, as QJsonValue::toString gives it: empty for any other value.
QString toText(QByteArrayView value);

// Compact JSON as QJsonDocument writes it (object keys in their stored,
// sorted order), at the end of a byte array and straight into its room: the
// array's size runs ahead of what is written while the writer lives, and is
// put back where the writing ends when it goes.
class Writer
{
public:
    explicit Writer(QByteArray &out)
        : m_out(out)
        , m_data(out.data())
        , m_size(out.size())
        , m_used(out.size())
    {
    }
    ~Writer() { m_out.resize(m_used); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void raw(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    void raw(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return;
        std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
    }
    void string(QStringView text);
    void integer(qint64 value);
    void value(const QJsonValue &value);
    // The member `key`, when there is one, is `written`, compact JSON
    // already: a large value kept as text is not written again.
    void object(const QJsonObject &object, QLatin1StringView key = {}, QByteArrayView written = {});

    // The bytes of the array written so far, the ones before the writer's included.
    qsizetype size() const { return m_used; }
    void truncate(qsizetype size) { m_used = std::min(m_used, size); }

    // At least count bytes to write at the end; wrote() takes what was.
    char *room(qsizetype count)
    {
        if (m_size - m_used < count)
            grow(count);
        return m_data + m_used;
    }
    void wrote(const char *end) { m_used = end - m_data; }

private:
    void grow(qsizetype count);
    template<typename Value>
    void anyValue(const Value &value);

    QByteArray &m_out;
    char *m_data;
    qsizetype m_size;
    qsizetype m_used;
};

// Compact JSON as QJsonDocument writes it (object keys in their stored, sorted
// order), appended to out; long texts are copied in runs, not char by char.
void appendValue(QByteArray &out, const QJsonValue &value);
void appendString(QByteArray &out, QStringView text);
void appendInteger(QByteArray &out, qint64 value);
// An object as appendValue writes it, the value of its member `key` being
// `written`, already compact JSON: a large value kept as text is not written again.
void appendObject(QByteArray &out, const QJsonObject &object, QLatin1StringView key, QByteArrayView written);

} // namespace JsonLine
