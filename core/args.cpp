#include "args.h"

#include "jsonline.h"

#include <algorithm>
#include <type_traits>

Args::Args(const QJsonObject &object)
    : m_object(object)
{
}

Args Args::borrow(QByteArrayView text)
{
    Args args;
    args.m_borrowed = true;
    args.take(text);
    return args;
}

Args Args::borrow(QByteArrayView text, const JsonLine::Members &members)
{
    Args args;
    args.m_borrowed = true;
    if (text.startsWith('{'))
        args.take(text, members);
    return args;
}

void Args::take(QByteArrayView text)
{
    JsonLine::Members members;
    if (text.startsWith('{') && JsonLine::readMembers(text, &members))
        take(text, members);
}

void Args::take(QByteArrayView text, const JsonLine::Members &members)
{
    m_text = text;
    for (const JsonLine::Member &member : members)
        m_members.append({member.key, member.value, member.keyEscaped});
}

Args::Args(const Args &other)
{
    copyFrom(other);
}

Args &Args::operator=(const Args &other)
{
    if (this != &other) {
        Args copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Args::copyFrom(const Args &other)
{
    m_object = other.m_object;
    m_members = other.m_members;
    if (!other.m_borrowed) {
        // Shared bytes never change: the members still point into them.
        m_owned = other.m_owned;
        m_text = other.m_text;
        return;
    }
    // Borrowed bytes last only as long as their request: the copy takes its own.
    m_owned = other.m_text.toByteArray();
    m_text = m_owned;
    const qsizetype shift = m_owned.constData() - other.m_text.constData();
    for (Member &member : m_members) {
        member.key = QByteArrayView(member.key.constData() + shift, member.key.size());
        member.value = QByteArrayView(member.value.constData() + shift, member.value.size());
    }
}

bool Args::matches(const Member &member, QAnyStringView key)
{
    if (!member.keyEscaped) {
        // Handlers name their keys in plain ASCII: compared byte for byte.
        return key.visit([&member](auto name) {
            if constexpr (!std::is_same_v<decltype(name), QStringView>) {
                const QByteArrayView bytes(name.data(), name.size());
                if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
                    return bytes == member.key;
            }
            return QAnyStringView::equal(QUtf8StringView(member.key), name);
        });
    }
    // Written with escapes: compared as read.
    return QAnyStringView::equal(JsonLine::toText('"' + member.key.toByteArray() + '"'), key);
}

const Args::Member *Args::find(QAnyStringView key) const
{
    // Of a key written twice the last counts, as QJsonDocument reads it.
    for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
        if (matches(m_members.at(i), key))
            return &m_members.at(i);
    }
    return nullptr;
}

ArgValue Args::value(QAnyStringView key) const
{
    if (m_object)
        return ArgValue(m_object->value(key.toString()));
    const Member *member = find(key);
    return ArgValue(member ? member->value : QByteArrayView());
}

QJsonValue ArgValue::toJsonValue() const
{
    return m_value ? *m_value : JsonLine::toJsonValue(m_text);
}

QJsonValue::Type ArgValue::type() const
{
    if (m_value)
        return m_value->type();
    if (m_text.isEmpty())
        return QJsonValue::Undefined;
    switch (m_text.front()) {
    case '"':
        return QJsonValue::String;
    case '{':
        return QJsonValue::Object;
    case '[':
        return QJsonValue::Array;
    case 't':
    case 'f':
        return QJsonValue::Bool;
    case 'n':
        return QJsonValue::Null;
    default:
        return QJsonValue::Double;
    }
}

QString ArgValue::toString() const
{
    return m_value ? m_value->toString() : JsonLine::toText(m_text);
}

QString ArgValue::toString(const QString &defaultValue) const
{
    return isString() ? toString() : defaultValue;
}

bool ArgValue::toBool(bool defaultValue) const
{
    if (m_value)
        return m_value->toBool(defaultValue);
    return isBool() ? m_text.front() == 't' : defaultValue;
}

bool Args::contains(QAnyStringView key) const
{
    if (m_object)
        return m_object->contains(key.toString());
    return find(key) != nullptr;
}

qsizetype Args::size() const
{
    if (m_object)
        return m_object->size();
    // A key written twice counts once.
    qsizetype count = 0;
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const Member &member = m_members.at(i);
        bool later = false;
        for (qsizetype j = i + 1; j < m_members.size() && !later; ++j) {
            const Member &other = m_members.at(j);
            later = !member.keyEscaped && !other.keyEscaped
                ? member.key == other.key
                : JsonLine::toText('"' + member.key.toByteArray() + '"') == JsonLine::toText('"' + other.key.toByteArray() + '"');
        }
        count += later ? 0 : 1;
    }
    return count;
}

Args Args::object(QAnyStringView key) const
{
    if (m_object)
        return Args(value(key).toObject());
    const Member *member = find(key);
    if (!member || !member->value.startsWith('{'))
        return {};
    // The same bytes, borrowed or shared as these are.
    Args inner;
    inner.m_borrowed = m_borrowed;
    inner.m_owned = m_owned;
    inner.take(member->value);
    return inner;
}

QJsonObject Args::toObject() const
{
    if (m_object)
        return *m_object;
    if (m_members.isEmpty())
        return {};
    return JsonLine::toJsonValue(m_text).toObject();
}
