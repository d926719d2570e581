#include "keyedlistmodel.h"

#include <QSet>

bool KeyedListModel::applyKeyed(const QVariantList &rows, const QStringList &keys, SameRow same, int role)
{
    // A first list, or one into an emptied model: taken whole, sharing its rows.
    if (m_keys.isEmpty() && m_rows.isEmpty()) {
        if (rows.isEmpty())
            return false;
        beginInsertRows(QModelIndex(), 0, int(rows.size() - 1));
        m_rows = rows;
        m_keys = keys;
        endInsertRows();
        return true;
    }
    bool any = false;
    const QSet<QString> incoming(keys.cbegin(), keys.cend());

    // Vanished rows go in contiguous runs, from the end towards the start.
    for (qsizetype last = m_keys.size() - 1; last >= 0; --last) {
        if (incoming.contains(m_keys.at(last)))
            continue;
        qsizetype first = last;
        while (first > 0 && !incoming.contains(m_keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        m_keys.remove(first, last - first + 1);
        endRemoveRows();
        any = true;
        last = first;
    }

    const QSet<QString> retained(m_keys.cbegin(), m_keys.cend());

    // Everything before j already matches the new list.
    for (qsizetype j = 0; j < rows.size();) {
        if (retained.contains(keys.at(j))) {
            if (m_keys.at(j) != keys.at(j)) {
                const qsizetype from = m_keys.indexOf(keys.at(j), j);
                beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(j));
                m_rows.move(from, j);
                m_keys.move(from, j);
                endMoveRows();
                any = true;
            }
            const bool unchanged = same(m_rows.at(j), rows.at(j));
            m_rows[j] = rows.at(j);
            if (!unchanged) {
                const QModelIndex at = index(int(j));
                Q_EMIT dataChanged(at, at, {role});
                any = true;
            }
            ++j;
            continue;
        }
        qsizetype end = j + 1;
        while (end < rows.size() && !retained.contains(keys.at(end)))
            ++end;
        beginInsertRows(QModelIndex(), int(j), int(end - 1));
        m_rows.insert(j, end - j, QVariant());
        m_keys.insert(j, end - j, QString());
        for (qsizetype k = j; k < end; ++k) {
            m_rows[k] = rows.at(k);
            m_keys[k] = keys.at(k);
        }
        endInsertRows();
        any = true;
        j = end;
    }
    return any;
}
