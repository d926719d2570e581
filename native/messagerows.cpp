#include "messagerows.h"

MessageRows::MessageRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

int MessageRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MessageRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != ModelDataRole)
        return {};
    return m_rows.at(index.row());
}

QHash<int, QByteArray> MessageRows::roleNames() const
{
    return {{ModelDataRole, QByteArrayLiteral("modelData")}};
}

QString MessageRows::rowKey(const QVariant &row)
{
    return row.toMap().value(QStringLiteral("id")).toString();
}

void MessageRows::setRows(const QVariantList &rows)
{
    if (applyFrom(0, rows))
        Q_EMIT rowsChanged();
}

bool MessageRows::replaceFrom(int start, const QVariantList &rows)
{
    if (!applyFrom(qBound(qsizetype(0), qsizetype(start), m_rows.size()), rows))
        return false;
    Q_EMIT rowsChanged();
    return true;
}

int MessageRows::prepend(const QVariantList &rows)
{
    m_taken = int(rows.size());
    QVariantList added;
    QSet<QString> incoming;
    for (const QVariant &row : rows) {
        const QString key = rowKey(row);
        if (key.isEmpty() || m_keys.contains(key) || incoming.contains(key))
            continue;
        incoming.insert(key);
        added.append(row);
    }
    if (added.isEmpty())
        return 0;
    beginInsertRows(QModelIndex(), 0, int(added.size() - 1));
    m_rows = added + m_rows;
    m_keys.unite(incoming);
    endInsertRows();
    Q_EMIT rowsChanged();
    return int(added.size());
}

bool MessageRows::applyFrom(qsizetype start, const QVariantList &rows)
{
    m_taken = int(rows.size());
    QStringList newKeys;
    newKeys.reserve(rows.size());
    QSet<QString> incoming;
    incoming.reserve(rows.size());
    QSet<QString> head;
    for (qsizetype i = 0; i < start; ++i)
        head.insert(rowKey(m_rows.at(i)));
    for (const QVariant &row : rows) {
        const QString key = rowKey(row);
        if (key.isEmpty() || incoming.contains(key) || head.contains(key)) {
            if (start == 0)
                qWarning("MessageRows requires unique row identities");
            return false;
        }
        incoming.insert(key);
        newKeys.append(key);
    }

    QStringList keys;
    keys.reserve(m_rows.size() - start);
    for (qsizetype i = start; i < m_rows.size(); ++i)
        keys.append(rowKey(m_rows.at(i)));

    // Removed rows go in contiguous runs, from the end towards the start.
    for (qsizetype last = keys.size() - 1; last >= 0; --last) {
        if (incoming.contains(keys.at(last)))
            continue;
        qsizetype first = last;
        while (first > 0 && !incoming.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(start + first), int(start + last));
        m_rows.remove(start + first, last - first + 1);
        for (qsizetype k = first; k <= last; ++k)
            m_keys.remove(keys.at(k));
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
                beginMoveRows(QModelIndex(), int(start + from), int(start + from), QModelIndex(), int(start + j));
                m_rows.move(start + from, start + j);
                keys.move(from, j);
                endMoveRows();
            }
            if (m_rows.at(start + j) != rows.at(j)) {
                m_rows[start + j] = rows.at(j);
                const QModelIndex changed = index(int(start + j));
                Q_EMIT dataChanged(changed, changed, {ModelDataRole});
            }
            ++j;
            continue;
        }
        qsizetype end = j + 1;
        while (end < rows.size() && !retained.contains(newKeys.at(end)))
            ++end;
        beginInsertRows(QModelIndex(), int(start + j), int(start + end - 1));
        for (qsizetype k = j; k < end; ++k) {
            m_rows.insert(start + k, rows.at(k));
            keys.insert(k, newKeys.at(k));
            m_keys.insert(newKeys.at(k));
        }
        endInsertRows();
        j = end;
    }
    return true;
}
