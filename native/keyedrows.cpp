#include "keyedrows.h"

#include <QDateTime>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QSet>

namespace {

bool isScript(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>();
}

// A map field as text: a missing field, undefined and null are empty.
QString scriptText(const QJSValue &value)
{
    return value.isUndefined() || value.isNull() ? QString() : value.toString();
}

bool isRecord(const QJSValue &row)
{
    return row.isObject() && !row.isArray() && !row.isCallable() && !row.isQObject();
}

// Value equality of two script values, as a comparison of their variants
// would decide it, without making the variants. Records made again by the
// same code compare equal field by field.
bool sameScriptValue(const QJSValue &a, const QJSValue &b, int depth = 0)
{
    if (a.strictlyEquals(b))
        return true;
    if (depth > 32 || !a.isObject() || !b.isObject())
        return false;
    if (a.isDate() || b.isDate())
        return a.isDate() && b.isDate() && a.toDateTime() == b.toDateTime();
    if (a.isQObject() || b.isQObject() || a.isCallable() || b.isCallable())
        return a.toVariant() == b.toVariant();
    if (a.isArray() != b.isArray())
        return false;
    qsizetype fields = 0;
    QJSValueIterator it(a);
    while (it.hasNext()) {
        it.next();
        ++fields;
        if (!b.hasOwnProperty(it.name()) || !sameScriptValue(it.value(), b.property(it.name()), depth + 1))
            return false;
    }
    QJSValueIterator other(b);
    while (other.hasNext()) {
        other.next();
        if (--fields < 0)
            return false;
    }
    return fields == 0;
}

const QJSValue &script(const QVariant &value)
{
    return *static_cast<const QJSValue *>(value.constData());
}

bool sameRow(const QVariant &a, const QVariant &b)
{
    const bool scriptA = isScript(a);
    const bool scriptB = isScript(b);
    if (scriptA && scriptB)
        return sameScriptValue(script(a), script(b));
    if (!scriptA && !scriptB)
        return a == b;
    return (scriptA ? script(a).toVariant() : a) == (scriptB ? script(b).toVariant() : b);
}

} // namespace

KeyedRows::KeyedRows(QObject *parent)
    : KeyedListModel(parent)
{
}

int KeyedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KeyedRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != ModelDataRole)
        return {};
    return m_rows.at(index.row());
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    return {{ModelDataRole, QByteArrayLiteral("modelData")}};
}

void KeyedRows::setKeyMode(const QString &mode)
{
    if (mode == m_keyMode)
        return;
    m_keyMode = mode;
    // The rows held are keyed again, under the new mode, at the next write.
    m_keys.clear();
    Q_EMIT keyModeChanged();
}

QString KeyedRows::rowKey(const QVariant &row) const
{
    if (isScript(row))
        return scriptKey(script(row));
    const QVariantMap map = row.toMap();
    if (m_keyMode == QLatin1String("file")) {
        return map.value(QStringLiteral("kind")).toString() + QLatin1Char('/') + map.value(QStringLiteral("world")).toString()
            + QLatin1Char('/') + map.value(QStringLiteral("filename")).toString();
    }
    return map.value(QStringLiteral("id")).toString();
}

QString KeyedRows::scriptKey(const QJSValue &row) const
{
    const bool record = isRecord(row);
    if (m_keyMode == QLatin1String("file")) {
        if (!record)
            return QStringLiteral("//");
        return scriptText(row.property(QStringLiteral("kind"))) + QLatin1Char('/')
            + scriptText(row.property(QStringLiteral("world"))) + QLatin1Char('/')
            + scriptText(row.property(QStringLiteral("filename")));
    }
    return record ? scriptText(row.property(QStringLiteral("id"))) : QString();
}

QJSValue KeyedRows::rows() const
{
    if (!m_source.isUndefined())
        return m_source;
    if (QJSEngine *engine = qjsEngine(this))
        return engine->toScriptValue(rowList());
    return {};
}

QVariantList KeyedRows::rowList() const
{
    QVariantList list;
    list.reserve(m_rows.size());
    for (const QVariant &row : m_rows)
        list.append(isScript(row) ? script(row).toVariant() : row);
    return list;
}

void KeyedRows::setRows(const QJSValue &rows)
{
    // Arrays and lists handed over from C++ are read by index; anything else
    // reads as an empty array.
    const QJSValue length = rows.isObject() && !rows.isCallable() ? rows.property(QStringLiteral("length")) : QJSValue();
    const bool listed = length.isNumber();
    const quint32 count = listed ? length.toUInt() : 0;
    QVariantList list;
    QStringList keys;
    list.reserve(count);
    keys.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QJSValue row = rows.property(i);
        keys.append(scriptKey(row));
        list.append(QVariant::fromValue(row));
    }
    apply(list, keys, listed ? rows : QJSValue());
}

void KeyedRows::setRows(const QVariantList &rows)
{
    QStringList keys;
    keys.reserve(rows.size());
    for (const QVariant &row : rows)
        keys.append(rowKey(row));
    apply(rows, keys, QJSValue());
}

void KeyedRows::apply(const QVariantList &rows, const QStringList &newKeys, const QJSValue &source)
{
    QSet<QString> incoming;
    incoming.reserve(newKeys.size());
    for (const QString &key : newKeys) {
        if (key.isEmpty() || incoming.contains(key)) {
            qWarning("KeyedRows requires unique row identities");
            return;
        }
        incoming.insert(key);
    }
    m_source = source;

    if (m_keys.size() != m_rows.size()) {
        m_keys.clear();
        m_keys.reserve(m_rows.size());
        for (const QVariant &row : std::as_const(m_rows))
            m_keys.append(rowKey(row));
    }
    applyKeyed(rows, newKeys, sameRow, ModelDataRole);
    Q_EMIT rowsChanged();
}
