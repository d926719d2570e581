#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A conversation's messages, oldest first, keyed by `id`. Whole writes are
// applied as a keyed difference, as KeyedRows does; an older page goes in
// front and a fresh latest page replaces the tail only, so neither walks the
// history already shown.
class MessageRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    // How many messages the last write was handed: a page's size for a page.
    Q_PROPERTY(int taken READ taken NOTIFY rowsChanged)

public:
    enum Roles { ModelDataRole = Qt::UserRole + 1 };

    explicit MessageRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList rows() const { return m_rows; }
    int taken() const { return m_taken; }
    void setRows(const QVariantList &rows);

    // Whether a message of this id is held.
    Q_INVOKABLE bool contains(const QString &key) const { return m_keys.contains(key); }
    // Inserts the messages of ids not held yet before the first one, in their
    // order; returns how many went in.
    Q_INVOKABLE int prepend(const QVariantList &rows);
    // Keeps the first `start` messages as they are and writes the rest as
    // setRows does; false, changing nothing, when an id repeats.
    Q_INVOKABLE bool replaceFrom(int start, const QVariantList &rows);

    static QString rowKey(const QVariant &row);

Q_SIGNALS:
    void rowsChanged();

private:
    bool applyFrom(qsizetype start, const QVariantList &rows);

    QVariantList m_rows;
    QSet<QString> m_keys;
    int m_taken = 0;
};
