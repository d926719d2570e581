#pragma once

#include <QByteArrayView>
#include <QVariantMap>

// The core's lines, read straight into the values the interface gets: one
// pass over the bytes, no QJsonDocument in between. Strict JSON (RFC 8259):
// objects become QVariantMap (a repeated key keeps its last value), arrays
// QVariantList, texts QString, whole numbers that fit qlonglong, other numbers
// double, null a QVariant holding nullptr; as QJsonValue::toVariant gives them.
namespace JsonLine {

// Nesting deeper than this is refused, as QJsonDocument refuses it.
inline constexpr int MaxDepth = 1024;

// The object a line holds; false when it holds anything else or is not valid
// JSON (invalid UTF-8, a lone surrogate and a number out of range included).
bool parseObject(QByteArrayView line, QVariantMap *object);

} // namespace JsonLine
