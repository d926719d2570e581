#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QJSValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>

// The catalogue's install queue: plain records keyed by `key`, held in queue
// order and shown grouped by target instance (groups in the order their
// instance first occurs). A change of one row's fields touches that row only,
// found by key, so a status or progress change costs the same at any length;
// writing the whole list applies a keyed difference, so the items of kept
// rows survive with their fold and the list's scroll.
class InstallQueue : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The records in queue order; reading builds a fresh list.
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    // The queue rows followed by `extra` when it is an object: one list kept
    // in step with the queue, so that a reader holds it by reference; a row's
    // change replaces that element alone, and only a change of which rows
    // there are makes a new list. Its records become script objects only as
    // they are read.
    Q_PROPERTY(QJSValue tasks READ tasks NOTIFY tasksChanged)
    Q_PROPERTY(QVariant extra READ extra WRITE setExtra NOTIFY tasksChanged)
    Q_PROPERTY(int count READ count NOTIFY countsChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY countsChanged)
    Q_PROPERTY(int downloadingCount READ downloadingCount NOTIFY countsChanged)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY countsChanged)
    Q_PROPERTY(int errorCount READ errorCount NOTIFY countsChanged)
    // The first row in queue order that failed with a text; undefined when none.
    Q_PROPERTY(QVariant failedRow READ failedRow NOTIFY countsChanged)
    // Raised by every change; cheap to depend on.
    Q_PROPERTY(int revision READ revision NOTIFY rowsChanged)
    // How often the whole list was read (`rows` or `tasks`): what a change
    // costs beyond its row shows here.
    Q_PROPERTY(int wholeReads READ wholeReads NOTIFY rowsChanged)

public:
    explicit InstallQueue(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList rows() const;
    void setRows(const QVariantList &rows);
    QJSValue tasks() const;
    QVariant extra() const { return m_extra; }
    void setExtra(const QVariant &extra);

    int count() const { return int(m_order.size()); }
    int waitingCount() const { return m_counts.value(QStringLiteral("waiting")); }
    int downloadingCount() const { return m_counts.value(QStringLiteral("downloading")); }
    int doneCount() const { return m_counts.value(QStringLiteral("done")); }
    int errorCount() const { return m_counts.value(QStringLiteral("error")); }
    QVariant failedRow() const;
    int revision() const { return m_revision; }
    int wholeReads() const { return m_wholeReads; }

    // Lays the fields of `patch` over the row of `key`; false when no row has it.
    Q_INVOKABLE bool update(const QString &key, const QVariantMap &patch);
    // The record at a display position, or undefined.
    Q_INVOKABLE QVariant get(int index) const
    {
        return index >= 0 && index < m_shown.size() ? QVariant(m_shown.at(index).toMap()) : QVariant();
    }
    // The record of `key`, or undefined.
    Q_INVOKABLE QVariant row(const QString &key) const;
    // The first row in queue order for these fields whose status is not "done".
    Q_INVOKABLE QVariant match(const QString &instanceId, const QString &projectId, const QString &kind, const QString &world) const;
    // The rows of these statuses in queue order.
    Q_INVOKABLE QVariantList withStatus(const QStringList &statuses) const;
    // Group records (`id`, `name`, `gameVersion`) in display order, and one by id.
    Q_INVOKABLE QVariantList groups() const;
    Q_INVOKABLE QVariant group(const QString &instanceId) const;
    Q_INVOKABLE void remove(const QString &key);
    Q_INVOKABLE void removeStatus(const QString &status);
    // Rows of the same keys leave their place; these are appended in order.
    Q_INVOKABLE void append(const QVariantList &rows);
    // A waiting row for each of a plan's mods toward `instance` (its id, name,
    // game version and loader), appended as by append(): all but the mods
    // already among the instance's `files` (its "mod" files' project ids) and
    // the rows of `held` keys, which stay as they are. The mods and the files
    // are taken as the bridge hands them over (lists of maps); a script array
    // is converted once on the way in.
    Q_INVOKABLE void appendPlan(const QVariantMap &instance, const QVariant &mods, const QVariant &files, const QStringList &held);
    Q_INVOKABLE QStringList keys() const { return m_order; }

Q_SIGNALS:
    void rowsChanged();
    void tasksChanged();
    void countsChanged();
    // Rows entered or left the queue.
    void keysChanged();

private:
    static constexpr int FieldCount = 14;
    // A row's fields as texts, in role order, and the record as its writer
    // gave it (other fields, other types); a row the queue made from a plan
    // is its fields alone, and a map of them is made only when it is read.
    struct Row
    {
        std::array<QString, FieldCount> fields;
        QVariantMap written;
        bool made = false;

        static Row fromMap(const QVariantMap &map);
        QVariantMap toMap() const;
        bool operator==(const Row &other) const = default;
    };

    void appendRows(QList<Row> added);
    void apply(QList<Row> order);
    void settle(const QList<Row> &order, QHash<QString, int> orderAt, bool grouped, bool structural);
    void reindex();
    void bump(bool structural);
    static QString matchKey(const Row &row);
    static bool naturalKey(const Row &row);
    static QVariantList listOf(const QVariant &value);
    QVariantMap extraRow() const;

    QList<Row> m_shown; // display order
    QStringList m_order; // queue order
    QHash<QString, int> m_shownAt;
    QHash<QString, int> m_orderAt;
    // The rows whose key is not the one their fields make, by those fields.
    QHash<QString, QStringList> m_matches;
    QMap<int, QString> m_failed; // queue position to key
    QHash<QString, int> m_counts;
    QList<QVariantMap> m_groups;
    QHash<QString, int> m_groupAt;
    QVariant m_extra;
    int m_revision = 0;
    mutable int m_wholeReads = 0;
    mutable QJSValue m_tasks;
    mutable bool m_tasksStale = true;
};
