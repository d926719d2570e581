#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>

// A list model of rows that each carry a text key. A new list is applied as a
// keyed difference (removed runs, single-row moves, in-place changes, inserted
// runs), so that views keep their delegates, selection and scroll position.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT

protected:
    using QAbstractListModel::QAbstractListModel;

    // Whether a kept row shows what it showed; one that does not is changed in
    // place under `role`. A kept row takes the new value either way.
    using SameRow = bool (*)(const QVariant &before, const QVariant &after);

    // Brings m_rows and m_keys to `rows` and `keys` (unique, as long as
    // `rows`); returns whether any row was removed, moved, changed or inserted.
    bool applyKeyed(const QVariantList &rows, const QStringList &keys, SameRow same, int role);

    QVariantList m_rows;
    QStringList m_keys;
};
