#include "keyedrows.h"

#include <QSet>

KeyedRows::KeyedRows(QObject *parent)
    : QAbstractListModel(parent)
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
    Q_EMIT keyModeChanged();
}

QString KeyedRows::rowKey(const QVariant &row) const
{
    const QVariantMap map = row.toMap();
    if (m_keyMode == QLatin1String("file")) {
        return map.value(QStringLiteral("kind")).toString() + QLatin1Char('/') + map.value(QStringLiteral("world")).toString()
            + QLatin1Char('/') + map.value(QStringLiteral("filename")).toString();
    }
    return map.value(QStringLiteral("id")).toString();
}

void KeyedRows::setRows(const QVariantList &rows)
{
    QStringList newKeys;
    newKeys.reserve(rows.size());
    QSet<QString> incoming;
    incoming.reserve(rows.size());
    for (const QVariant &row : rows) {
        const QString key = rowKey(row);
        if (key.isEmpty() || incoming.contains(key)) {
            qWarning("KeyedRows requires unique row identities");
            return;
        }
        incoming.insert(key);
        newKeys.append(key);
    }

    QStringList keys;
    keys.reserve(m_rows.size());
    for (const QVariant &row : std::as_const(m_rows))
        keys.append(rowKey(row));

    // Removed rows go in contiguous runs, from the end towards the start.
    for (qsizetype last = keys.size() - 1; last >= 0; --last) {
        if (incoming.contains(keys.at(last)))
            continue;
        qsizetype first = last;
        while (first > 0 && !incoming.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        keys.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }

    const QSet<QString> retained(keys.cbegin(), keys.cend());

    // Everything before j already matches the new array.
    for (qsizetype j = 0; j < rows.size();) {
        if (retained.contains(newKeys.at(j))) {
            const qsizetype from = keys.indexOf(newKeys.at(j), j);
            if (from != j) {
                beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(j));
                m_rows.move(from, j);
                keys.move(from, j);
                endMoveRows();
            }
            if (m_rows.at(j) != rows.at(j)) {
                m_rows[j] = rows.at(j);
                const QModelIndex changed = index(int(j));
                Q_EMIT dataChanged(changed, changed, {ModelDataRole});
            }
            ++j;
            continue;
        }
        qsizetype end = j + 1;
        while (end < rows.size() && !retained.contains(newKeys.at(end)))
            ++end;
        beginInsertRows(QModelIndex(), int(j), int(end - 1));
        for (qsizetype k = j; k < end; ++k) {
            m_rows.insert(k, rows.at(k));
            keys.insert(k, newKeys.at(k));
        }
        endInsertRows();
        j = end;
    }

    Q_EMIT rowsChanged();
}
