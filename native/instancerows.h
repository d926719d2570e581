#pragma once

#include "keyedlistmodel.h"
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The library's instances in the core's order, keyed by id. A list answer is
// taken as the bridge read it (a list of maps, never script objects) and
// applied as a keyed difference: a changed instance is a change of its row,
// new and vanished ones are inserted and removed by key, moves are moves, so
// a reload that changes a few rows touches only those.
//
// With a source, the model holds the source's rows that pass its group filter
// and search text instead, and follows the source's changes the same way.
class InstanceRows : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // Moves on with every change of the rows, for bindings that call in.
    Q_PROPERTY(int revision READ revision NOTIFY rowsChanged FINAL)
    // The rows as a list of maps, in order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QStringList ids READ ids NOTIFY rowsChanged FINAL)
    // The named groups in order of first appearance, each {name, count}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY rowsChanged FINAL)
    Q_PROPERTY(int ungrouped READ ungrouped NOTIFY rowsChanged FINAL)
    Q_PROPERTY(InstanceRows *source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    // "all", "" for the ungrouped, or "group:" and a group's name.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    // Matched against names, case aside.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    // The rows as one script array of records, made at its first read and kept
    // until the rows change. A script write is taken as a new list and is what
    // is read back, rows the model leaves out and all; a list from C++ is read
    // back as the rows' own records.
    Q_PROPERTY(QVariant records READ recordsValue WRITE setRecordsValue NOTIFY rowsChanged FINAL)
    // The first row's record, or null.
    Q_PROPERTY(QJSValue first READ first NOTIFY rowsChanged FINAL)

public:
    enum Roles { ModelDataRole = Qt::UserRole + 1, IdRole };

    // An id longer than this is no instance's: the row is left out.
    static constexpr qsizetype MaxIdLength = 400;

    explicit InstanceRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int revision() const { return m_revision; }
    QVariantList rows() const { return m_rows; }
    QStringList ids() const { return m_keys; }
    QVariantList groups() const;
    int ungrouped() const;

    InstanceRows *source() const { return m_source; }
    void setSource(InstanceRows *source);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QString query() const { return m_query; }
    void setQuery(const QString &query);

    // A new list: a list of records, script or not. Rows that are not records,
    // have no text id, an overlong one or one already seen are left out.
    Q_INVOKABLE void take(const QVariant &rows);
    void take(const QVariantList &rows);

    Q_INVOKABLE bool contains(const QString &id) const { return m_index.contains(id); }
    Q_INVOKABLE int indexOf(const QString &id) const { return m_index.value(id, -1); }
    // The rows as a script array of records, made once: script that walks the
    // list reads plain objects, not a wrapper that converts a row per read.
    Q_INVOKABLE QJSValue scriptRows() const;
    QJSValue records() const;
    void setRecords(const QJSValue &records);
    QVariant recordsValue() const;
    void setRecordsValue(const QVariant &records);
    QJSValue first() const { return recordAt(0); }
    // The record of a row, the one `records` holds at its place: made on demand
    // alone, without the rest of the list. Null for a row that is not listed.
    Q_INVOKABLE QJSValue record(const QString &id) const;
    Q_INVOKABLE QJSValue recordAt(int at) const;
    // The row of this id, or null.
    Q_INVOKABLE QVariant get(const QString &id) const;
    // The places of at most `count` rows with the newest stamps (the later of
    // "lastPlayed" and "createdAt", seconds as script's Number() reads them),
    // newest first and in list order among equals; rows without one are left
    // out. Null when a row holds a stamp of another kind (a text): only script
    // reads that the way the quick-launch cards do.
    Q_INVOKABLE QVariant newest(int count) const;
    // Of an answer of cached pack update plans (the bridge's, or a script map
    // of id to plan), what the update badges keep for each asked instance that
    // is listed here, the answer holds and whose revision in `current` is
    // still the one in `asked`, in asked order: {ids, counts (of rows with
    // status "update"), times (Number(checkedAt) || 0), owed}. `owed` holds
    // the ones whose plan is missing (not a record) or older than `staleAfter`
    // seconds at `now`. Null for an answer that is no map.
    Q_INVOKABLE QVariant planEntries(const QVariant &answer, const QStringList &ids, const QVariant &current,
                                     const QVariant &asked, double now, double staleAfter) const;

    // A record's group: its "group" when that is a text, else none.
    static QString groupOf(const QVariantMap &row);
    // Whether a record passes a filter and a lowered search text.
    static bool passes(const QVariantMap &row, const QString &filter, const QString &needle);

Q_SIGNALS:
    void countChanged();
    void rowsChanged();
    void sourceChanged();
    void filterChanged();
    void queryChanged();

private:
    void apply(QVariantList rows, QStringList keys);
    void follow();
    void changed(qsizetype countBefore);
    // The records array of this revision, rows not read yet left as holes.
    bool ensureRecords() const;
    // A script's array as the records of this revision.
    void adoptRecords(const QJSValue &records);
    void dropRecords();

    QHash<QString, int> m_index;
    int m_revision = 0;
    QPointer<InstanceRows> m_source;
    // The records of m_recordsRevision: made by rows (m_recordsWhole once all
    // are in), or a script's own array (m_recordsWritten), which need not
    // match the rows place for place.
    mutable QJSValue m_records;
    mutable int m_recordsRevision = -1;
    mutable bool m_recordsWhole = false;
    mutable bool m_recordsWritten = false;
    // A script write under way: its array becomes the records of the new revision.
    const QJSValue *m_writing = nullptr;
    QString m_filter = QStringLiteral("all");
    QString m_query;
    // Cached per revision: the rows' stamps, newest first (null when script must read them).
    struct Stamped
    {
        double stamp;
        int at;
    };
    mutable int m_stampsRevision = -1;
    mutable bool m_stampsReadable = false;
    mutable QList<Stamped> m_stamps;
    // Cached per revision: the group counts.
    mutable int m_groupsRevision = -1;
    mutable QVariantList m_groups;
    mutable int m_ungrouped = 0;
};
