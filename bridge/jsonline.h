#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QStringView>
#include <QVariantMap>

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

// Compact JSON as QJsonDocument writes it (object keys in their stored, sorted
// order), appended to out; long texts are copied in runs, not char by char.
void appendValue(QByteArray &out, const QJsonValue &value);
void appendString(QByteArray &out, QStringView text);

} // namespace JsonLine
