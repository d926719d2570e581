#pragma once

#include "jsonline.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVarLengthArray>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <utility>

// One member of the arguments as the line holds it, converted only as it is
// read: a text is read straight into a QString. Reads like a QJsonValue and
// becomes one where one is needed.
class ArgValue
{
public:
    explicit ArgValue(QByteArrayView text)
        : m_text(text)
    {
    }
    explicit ArgValue(const QJsonValue &value)
        : m_value(value)
    {
    }

    QJsonValue toJsonValue() const;
    operator QJsonValue() const { return toJsonValue(); } // NOLINT(google-explicit-constructor)

    QJsonValue::Type type() const;
    bool isUndefined() const { return type() == QJsonValue::Undefined; }
    bool isNull() const { return type() == QJsonValue::Null; }
    bool isBool() const { return type() == QJsonValue::Bool; }
    bool isDouble() const { return type() == QJsonValue::Double; }
    bool isString() const { return type() == QJsonValue::String; }
    bool isArray() const { return type() == QJsonValue::Array; }
    bool isObject() const { return type() == QJsonValue::Object; }

    QString toString() const;
    QString toString(const QString &defaultValue) const;
    bool toBool(bool defaultValue = false) const;
    int toInt(int defaultValue = 0) const { return toJsonValue().toInt(defaultValue); }
    qint64 toInteger(qint64 defaultValue = 0) const { return toJsonValue().toInteger(defaultValue); }
    double toDouble(double defaultValue = 0) const { return toJsonValue().toDouble(defaultValue); }
    QJsonObject toObject() const { return toJsonValue().toObject(); }
    QJsonObject toObject(const QJsonObject &defaultValue) const { return toJsonValue().toObject(defaultValue); }
    QJsonArray toArray() const { return toJsonValue().toArray(); }
    QJsonArray toArray(const QJsonArray &defaultValue) const { return toJsonValue().toArray(defaultValue); }
    QVariant toVariant() const { return toJsonValue().toVariant(); }

private:
    QByteArrayView m_text; // as written; empty for a missing member
    std::optional<QJsonValue> m_value; // of arguments made from an object
};

// A request's arguments as the request line holds them: the members are
// found when the object is made, and a member's value is converted only when
// a handler asks for it. Reads like a const QJsonObject.
//
// Made from a line's bytes, it borrows them for as long as the request is
// handled; a copy (a handler keeping the arguments for later work) takes its
// own bytes.
class Args
{
public:
    Args() = default;
    // Arguments already read, as tests and scripted requests hand them over.
    Args(const QJsonObject &object); // NOLINT(google-explicit-constructor): where a handler took a QJsonObject
    Args(std::initializer_list<std::pair<QString, QJsonValue>> members)
        : Args(QJsonObject(members))
    {
    }
    // The text of an object already checked as JSON (a request line is checked
    // whole before it is read): borrowed, not copied. Anything other than an
    // object reads as an empty one.
    static Args borrow(QByteArrayView text);
    // The same with its members already found, as the check of its line finds them.
    static Args borrow(QByteArrayView text, const JsonLine::Members &members);

    Args(const Args &other);
    Args &operator=(const Args &other);
    Args(Args &&other) noexcept = default;
    Args &operator=(Args &&other) noexcept = default;

    // As QJsonObject::value: undefined where the key is missing; of a key
    // written twice, the last.
    ArgValue value(QAnyStringView key) const;
    ArgValue operator[](QAnyStringView key) const { return value(key); }
    bool contains(QAnyStringView key) const;
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // A member that is an object, as arguments of its own, read in place;
    // empty when it is anything else.
    Args object(QAnyStringView key) const;

    // The whole object, converted, for what needs one.
    QJsonObject toObject() const;
    operator QJsonObject() const { return toObject(); } // NOLINT(google-explicit-constructor)

private:
    struct Member
    {
        QByteArrayView key; // as written, without its quotes
        QByteArrayView value; // as written
        bool keyEscaped = false;
    };

    const Member *find(QAnyStringView key) const;
    static bool matches(const Member &member, QAnyStringView key);
    void take(QByteArrayView text);
    void take(QByteArrayView text, const JsonLine::Members &members);
    void copyFrom(const Args &other);

    std::optional<QJsonObject> m_object; // made from an object: read through it
    QByteArray m_owned; // the bytes, once they are ours; shared between copies
    QByteArrayView m_text; // the object's text, in m_owned or borrowed
    bool m_borrowed = false;
    QVarLengthArray<Member, 4> m_members;
};
