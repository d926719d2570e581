#include "installqueue.h"

#include <QSet>

namespace {

const QStringList &roleList()
{
    static const QStringList roles{QStringLiteral("key"),         QStringLiteral("instanceId"), QStringLiteral("instanceName"),
                                   QStringLiteral("gameVersion"), QStringLiteral("loader"),     QStringLiteral("projectId"),
                                   QStringLiteral("title"),       QStringLiteral("icon"),       QStringLiteral("versionId"),
                                   QStringLiteral("version"),     QStringLiteral("kind"),       QStringLiteral("world"),
                                   QStringLiteral("status"),      QStringLiteral("error")};
    return roles;
}

QString field(const QVariantMap &row, const QString &name)
{
    const QVariant value = row.value(name);
    return value.isNull() ? QString() : value.toString();
}

// The fields that place a row: changing one of them moves it.
bool placing(const QString &name)
{
    return name == QLatin1String("key") || name == QLatin1String("instanceId") || name == QLatin1String("projectId")
        || name == QLatin1String("kind") || name == QLatin1String("world");
}

} // namespace

InstallQueue::InstallQueue(QObject *parent)
    : QAbstractListModel(parent)
{
}

int InstallQueue::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant InstallQueue::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_shown.size() || column < 0 || column >= roleList().size())
        return {};
    // Every role a string, as the row display reads them.
    return field(m_shown.at(index.row()), roleList().at(column));
}

QHash<int, QByteArray> InstallQueue::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < roleList().size(); ++i)
        names.insert(Qt::UserRole + 1 + i, roleList().at(i).toUtf8());
    return names;
}

QVariantList InstallQueue::rows() const
{
    m_wholeReads += 1;
    QVariantList list;
    list.reserve(m_order.size());
    for (const QString &key : m_order)
        list.append(m_shown.at(m_shownAt.value(key)));
    return list;
}

void InstallQueue::setRows(const QVariantList &rows)
{
    QList<QVariantMap> order;
    order.reserve(rows.size());
    for (const QVariant &row : rows)
        order.append(row.toMap());
    apply(order);
}

QVariantList InstallQueue::tasks() const
{
    QVariantList list = rows();
    if (m_extra.metaType().id() == QMetaType::QVariantMap || m_extra.canConvert<QVariantMap>()) {
        const QVariantMap extra = m_extra.toMap();
        if (!extra.isEmpty())
            list.append(extra);
    }
    return list;
}

void InstallQueue::setExtra(const QVariant &extra)
{
    m_extra = extra;
    Q_EMIT tasksChanged();
}

QVariant InstallQueue::failedRow() const
{
    if (m_failed.isEmpty())
        return {};
    return m_shown.at(m_shownAt.value(m_failed.first()));
}

QString InstallQueue::matchKey(const QVariantMap &row)
{
    return field(row, QStringLiteral("instanceId")) + QChar(0) + field(row, QStringLiteral("projectId")) + QChar(0)
        + field(row, QStringLiteral("kind")) + QChar(0) + field(row, QStringLiteral("world"));
}

bool InstallQueue::update(const QString &key, const QVariantMap &patch)
{
    const auto found = m_shownAt.constFind(key);
    if (found == m_shownAt.cend())
        return false;
    const int at = *found;
    QVariantMap next = m_shown.at(at);
    bool moves = false;
    for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
        if (placing(it.key()) && field(next, it.key()) != (it.value().isNull() ? QString() : it.value().toString()))
            moves = true;
        next.insert(it.key(), it.value());
    }
    if (moves) {
        QList<QVariantMap> order;
        order.reserve(m_order.size());
        for (const QString &name : std::as_const(m_order))
            order.append(name == key ? next : m_shown.at(m_shownAt.value(name)));
        apply(order);
        return true;
    }
    if (next == m_shown.at(at))
        return true;

    QList<int> changed;
    for (int i = 0; i < roleList().size(); ++i) {
        if (field(next, roleList().at(i)) != field(m_shown.at(at), roleList().at(i)))
            changed.append(Qt::UserRole + 1 + i);
    }
    const QString before = field(m_shown.at(at), QStringLiteral("status"));
    const QString after = field(next, QStringLiteral("status"));
    m_shown[at] = next;
    bool counts = false;
    if (before != after) {
        m_counts[before] -= 1;
        m_counts[after] += 1;
        counts = true;
    }
    const int position = m_orderAt.value(key);
    const bool failing = after == QLatin1String("error") && !field(next, QStringLiteral("error")).isEmpty();
    if (failing != m_failed.contains(position)) {
        if (failing)
            m_failed.insert(position, key);
        else
            m_failed.remove(position);
        counts = true;
    } else if (failing && m_failed.firstKey() == position) {
        counts = true; // the first failure's text changed
    }
    if (!changed.isEmpty()) {
        const QModelIndex index = this->index(at);
        Q_EMIT dataChanged(index, index, changed);
    }
    if (counts)
        Q_EMIT countsChanged();
    bump(false);
    return true;
}

QVariant InstallQueue::row(const QString &key) const
{
    const auto found = m_shownAt.constFind(key);
    return found == m_shownAt.cend() ? QVariant() : QVariant(m_shown.at(*found));
}

QVariant InstallQueue::match(const QString &instanceId, const QString &projectId, const QString &kind, const QString &world) const
{
    const QString wanted = instanceId + QChar(0) + projectId + QChar(0) + kind + QChar(0) + world;
    for (const QString &key : m_matches.value(wanted)) {
        const QVariantMap &row = m_shown.at(m_shownAt.value(key));
        if (field(row, QStringLiteral("status")) != QLatin1String("done"))
            return row;
    }
    return {};
}

QVariantList InstallQueue::withStatus(const QStringList &statuses) const
{
    QVariantList list;
    for (const QString &key : m_order) {
        const QVariantMap &row = m_shown.at(m_shownAt.value(key));
        if (statuses.contains(field(row, QStringLiteral("status"))))
            list.append(row);
    }
    return list;
}

QVariantList InstallQueue::groups() const
{
    QVariantList list;
    list.reserve(m_groups.size());
    for (const QVariantMap &group : m_groups)
        list.append(group);
    return list;
}

QVariant InstallQueue::group(const QString &instanceId) const
{
    const auto found = m_groupAt.constFind(instanceId);
    return found == m_groupAt.cend() ? QVariant() : QVariant(m_groups.at(*found));
}

void InstallQueue::remove(const QString &key)
{
    if (!m_orderAt.contains(key))
        return;
    QList<QVariantMap> order;
    order.reserve(m_order.size());
    for (const QString &name : std::as_const(m_order)) {
        if (name != key)
            order.append(m_shown.at(m_shownAt.value(name)));
    }
    apply(order);
}

void InstallQueue::removeStatus(const QString &status)
{
    QList<QVariantMap> order;
    order.reserve(m_order.size());
    for (const QString &name : std::as_const(m_order)) {
        const QVariantMap &row = m_shown.at(m_shownAt.value(name));
        if (field(row, QStringLiteral("status")) != status)
            order.append(row);
    }
    if (order.size() != m_order.size())
        apply(order);
}

void InstallQueue::append(const QVariantList &rows)
{
    QList<QVariantMap> added;
    added.reserve(rows.size());
    for (const QVariant &row : rows)
        added.append(row.toMap());
    appendRows(std::move(added));
}

void InstallQueue::appendPlan(const QVariantMap &instance, const QJSValue &mods, const QStringList &installed,
                              const QStringList &held)
{
    const QString id = field(instance, QStringLiteral("id"));
    const QString name = field(instance, QStringLiteral("name"));
    const QString gameVersion = field(instance, QStringLiteral("gameVersion"));
    const QString loader = field(instance, QStringLiteral("loader"));
    const QSet<QString> present(installed.cbegin(), installed.cend());
    const QSet<QString> kept(held.cbegin(), held.cend());
    const QString mod = QStringLiteral("mod");
    // The plan's members are read where they lie in the script's objects:
    // no map is made of them.
    const auto member = [](const QJSValue &object, const QString &name) {
        const QJSValue value = object.property(name);
        return value.isUndefined() || value.isNull() ? QString() : value.toString();
    };
    const QString projectIdName = QStringLiteral("projectId"), titleName = QStringLiteral("title"),
                  slugName = QStringLiteral("slug"), iconName = QStringLiteral("icon"),
                  versionIdName = QStringLiteral("versionId"), versionName = QStringLiteral("version");
    const quint32 length = mods.property(QStringLiteral("length")).toUInt();
    QList<QVariantMap> added;
    added.reserve(length);
    for (quint32 i = 0; i < length; ++i) {
        const QJSValue plan = mods.property(i);
        if (!plan.isObject())
            continue;
        const QString projectId = member(plan, projectIdName);
        if (present.contains(projectId))
            continue;
        const QString key = id + u'/' + projectId + QStringLiteral("/mod/");
        if (kept.contains(key))
            continue;
        const QString title = member(plan, titleName);
        const QString icon = member(plan, iconName);
        added.append({{QStringLiteral("key"), key},
                      {QStringLiteral("instanceId"), id},
                      {QStringLiteral("instanceName"), name},
                      {QStringLiteral("gameVersion"), gameVersion},
                      {QStringLiteral("loader"), loader},
                      {QStringLiteral("projectId"), projectId},
                      {QStringLiteral("title"), title.isEmpty() ? member(plan, slugName) : title},
                      // Only a picture of the web is fetched.
                      {QStringLiteral("icon"), icon.startsWith(QLatin1String("https://")) ? icon : QString()},
                      {QStringLiteral("versionId"), member(plan, versionIdName)},
                      {QStringLiteral("version"), member(plan, versionName)},
                      {QStringLiteral("kind"), mod},
                      {QStringLiteral("world"), QString()},
                      {QStringLiteral("status"), QStringLiteral("waiting")},
                      {QStringLiteral("error"), QString()}});
    }
    appendRows(std::move(added));
}

void InstallQueue::appendRows(QList<QVariantMap> added)
{
    QSet<QString> incoming;
    incoming.reserve(added.size());
    for (const QVariantMap &row : std::as_const(added))
        incoming.insert(field(row, QStringLiteral("key")));
    QList<QVariantMap> order;
    order.reserve(m_order.size() + added.size());
    for (const QString &name : std::as_const(m_order)) {
        if (!incoming.contains(name))
            order.append(m_shown.at(m_shownAt.value(name)));
    }
    order.append(added);
    apply(order);
}

void InstallQueue::apply(const QList<QVariantMap> &queueOrder)
{
    // One row per key, the first one kept.
    QList<QVariantMap> order;
    order.reserve(queueOrder.size());
    QSet<QString> seen;
    seen.reserve(queueOrder.size());
    bool repeated = false;
    for (const QVariantMap &row : queueOrder) {
        const QString key = field(row, QStringLiteral("key"));
        if (seen.contains(key)) {
            repeated = true;
            continue;
        }
        seen.insert(key);
        order.append(row);
    }
    if (repeated)
        qWarning("InstallQueue: rows with a repeated key were left out");

    // Display order: each instance's rows together, groups by first occurrence.
    QStringList groupOrder;
    QHash<QString, QList<int>> members;
    for (int i = 0; i < order.size(); ++i) {
        const QString id = field(order.at(i), QStringLiteral("instanceId"));
        auto found = members.find(id);
        if (found == members.end()) {
            groupOrder.append(id);
            found = members.insert(id, {});
        }
        found->append(i);
    }
    QList<QVariantMap> shown;
    shown.reserve(order.size());
    for (const QString &id : std::as_const(groupOrder)) {
        for (int i : members.value(id))
            shown.append(order.at(i));
    }

    QStringList newKeys;
    newKeys.reserve(shown.size());
    for (const QVariantMap &row : std::as_const(shown))
        newKeys.append(field(row, QStringLiteral("key")));
    const QSet<QString> incoming(newKeys.cbegin(), newKeys.cend());
    QStringList keys;
    keys.reserve(m_shown.size());
    for (const QVariantMap &row : std::as_const(m_shown))
        keys.append(field(row, QStringLiteral("key")));
    const bool structural = keys.size() != newKeys.size() || QSet<QString>(keys.cbegin(), keys.cend()) != incoming;

    // Removed rows go in contiguous runs, from the end towards the start.
    for (qsizetype last = keys.size() - 1; last >= 0; --last) {
        if (incoming.contains(keys.at(last)))
            continue;
        qsizetype first = last;
        while (first > 0 && !incoming.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_shown.remove(first, last - first + 1);
        keys.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
    QHash<QString, qsizetype> at;
    at.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        at.insert(keys.at(i), i);

    // Everything before j already matches the new order. A kept row is moved
    // and overwritten, never removed and inserted, so its item survives.
    for (qsizetype j = 0; j < shown.size();) {
        if (at.contains(newKeys.at(j))) {
            qsizetype from = j;
            while (keys.at(from) != newKeys.at(j))
                ++from;
            if (from != j) {
                beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(j));
                m_shown.move(from, j);
                keys.move(from, j);
                endMoveRows();
            }
            if (m_shown.at(j) != shown.at(j)) {
                QList<int> changed;
                for (int r = 0; r < roleList().size(); ++r) {
                    if (field(m_shown.at(j), roleList().at(r)) != field(shown.at(j), roleList().at(r)))
                        changed.append(Qt::UserRole + 1 + r);
                }
                m_shown[j] = shown.at(j);
                if (!changed.isEmpty()) {
                    const QModelIndex index = this->index(int(j));
                    Q_EMIT dataChanged(index, index, changed);
                }
            }
            ++j;
            continue;
        }
        qsizetype end = j + 1;
        while (end < shown.size() && !at.contains(newKeys.at(end)))
            ++end;
        beginInsertRows(QModelIndex(), int(j), int(end - 1));
        for (qsizetype k = j; k < end; ++k) {
            m_shown.insert(k, shown.at(k));
            keys.insert(k, newKeys.at(k));
        }
        endInsertRows();
        j = end;
    }

    m_order.clear();
    m_order.reserve(order.size());
    for (const QVariantMap &row : std::as_const(order))
        m_order.append(field(row, QStringLiteral("key")));
    reindex();
    Q_EMIT countsChanged();
    bump(structural);
}

void InstallQueue::reindex()
{
    m_shownAt.clear();
    m_orderAt.clear();
    m_matches.clear();
    m_failed.clear();
    m_counts.clear();
    m_groups.clear();
    m_groupAt.clear();
    for (int i = 0; i < m_shown.size(); ++i)
        m_shownAt.insert(field(m_shown.at(i), QStringLiteral("key")), i);
    for (int i = 0; i < m_order.size(); ++i) {
        const QString &key = m_order.at(i);
        m_orderAt.insert(key, i);
        const QVariantMap &row = m_shown.at(m_shownAt.value(key));
        m_matches[matchKey(row)].append(key);
        const QString status = field(row, QStringLiteral("status"));
        m_counts[status] += 1;
        if (status == QLatin1String("error") && !field(row, QStringLiteral("error")).isEmpty())
            m_failed.insert(i, key);
        const QString id = field(row, QStringLiteral("instanceId"));
        if (!m_groupAt.contains(id)) {
            m_groupAt.insert(id, int(m_groups.size()));
            m_groups.append({{QStringLiteral("id"), id},
                             {QStringLiteral("name"), field(row, QStringLiteral("instanceName"))},
                             {QStringLiteral("gameVersion"), field(row, QStringLiteral("gameVersion"))}});
        }
    }
}

void InstallQueue::bump(bool structural)
{
    m_revision += 1;
    Q_EMIT rowsChanged();
    Q_EMIT tasksChanged();
    if (structural)
        Q_EMIT keysChanged();
}
