#include "installqueue.h"

#include "showntext.h"

#include <QJSEngine>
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
    const auto found = row.constFind(name);
    if (found == row.cend() || found->isNull())
        return {};
    // A text is shared, not converted.
    return found->metaType() == QMetaType::fromType<QString>() ? *static_cast<const QString *>(found->constData())
                                                               : found->toString();
}

// The fields' places in a row, in role order.
enum Field {
    Key,
    InstanceId,
    InstanceName,
    GameVersion,
    Loader,
    ProjectId,
    Title,
    Icon,
    VersionId,
    Version,
    Kind,
    World,
    Status,
    Error
};

// The fields that place a row: changing one of them moves it.
bool placing(const QString &name)
{
    return name == QLatin1String("key") || name == QLatin1String("instanceId") || name == QLatin1String("projectId")
        || name == QLatin1String("kind") || name == QLatin1String("world");
}

} // namespace

InstallQueue::Row InstallQueue::Row::fromMap(const QVariantMap &map)
{
    Row row;
    for (int i = 0; i < FieldCount; ++i)
        row.fields[i] = field(map, roleList().at(i));
    row.written = map;
    return row;
}

QVariantMap InstallQueue::Row::toMap() const
{
    if (!made)
        return written;
    QVariantMap map;
    for (int i = 0; i < FieldCount; ++i)
        map.insert(roleList().at(i), fields[i]);
    return map;
}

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
    return m_shown.at(index.row()).fields[column];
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
        list.append(m_shown.at(m_shownAt.value(key)).toMap());
    return list;
}

void InstallQueue::setRows(const QVariantList &rows)
{
    QList<Row> order;
    order.reserve(rows.size());
    for (const QVariant &row : rows)
        order.append(Row::fromMap(row.toMap()));
    apply(std::move(order));
}

QVariantMap InstallQueue::extraRow() const
{
    if (m_extra.metaType().id() == QMetaType::QVariantMap || m_extra.canConvert<QVariantMap>())
        return m_extra.toMap();
    return {};
}

QJSValue InstallQueue::tasks() const
{
    if (!m_tasksStale)
        return m_tasks;
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return QJSValue(QJSValue::UndefinedValue);
    m_wholeReads += 1;
    const QVariantMap extra = extraRow();
    // Handed over as a list the engine wraps, not as script objects: a record
    // becomes one only when it is read, so holding a long queue's tasks costs
    // no walk of the script heap.
    QVariantList list;
    list.reserve(m_order.size() + 1);
    for (const QString &key : m_order)
        list.append(m_shown.at(m_shownAt.value(key)).toMap());
    if (!extra.isEmpty())
        list.append(extra);
    m_tasks = engine->toScriptValue(list);
    m_tasksStale = false;
    return m_tasks;
}

void InstallQueue::setExtra(const QVariant &extra)
{
    m_extra = extra;
    QJSEngine *engine = qjsEngine(this);
    if (!m_tasksStale && engine) {
        const QVariantMap row = extraRow();
        if (row.isEmpty())
            m_tasks.setProperty(QStringLiteral("length"), int(m_order.size()));
        else
            m_tasks.setProperty(quint32(m_order.size()), engine->toScriptValue(row));
    } else {
        m_tasksStale = true;
    }
    Q_EMIT tasksChanged();
}

QVariant InstallQueue::failedRow() const
{
    if (m_failed.isEmpty())
        return {};
    return m_shown.at(m_shownAt.value(m_failed.first())).toMap();
}

QString InstallQueue::matchKey(const Row &row)
{
    return row.fields[InstanceId] + QChar(0) + row.fields[ProjectId] + QChar(0) + row.fields[Kind] + QChar(0) + row.fields[World];
}

// Whether the row's key is the one its fields make: instance/project/kind/world.
bool InstallQueue::naturalKey(const Row &row)
{
    QStringView rest = row.fields[Key];
    for (int part : {InstanceId, ProjectId, Kind, World}) {
        const QString &value = row.fields[part];
        if (!rest.startsWith(value))
            return false;
        rest = rest.sliced(value.size());
        if (part == World)
            return rest.isEmpty();
        if (!rest.startsWith(u'/'))
            return false;
        rest = rest.sliced(1);
    }
    return false;
}

bool InstallQueue::update(const QString &key, const QVariantMap &patch)
{
    const auto found = m_shownAt.constFind(key);
    if (found == m_shownAt.cend())
        return false;
    const int at = *found;
    const QVariantMap current = m_shown.at(at).toMap();
    QVariantMap written = current;
    bool moves = false;
    for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
        if (placing(it.key()) && field(written, it.key()) != (it.value().isNull() ? QString() : it.value().toString()))
            moves = true;
        written.insert(it.key(), it.value());
    }
    const Row next = Row::fromMap(written);
    if (moves) {
        QList<Row> order;
        order.reserve(m_order.size());
        for (const QString &name : std::as_const(m_order))
            order.append(name == key ? next : m_shown.at(m_shownAt.value(name)));
        apply(std::move(order));
        return true;
    }
    if (written == current)
        return true;

    QList<int> changed;
    for (int i = 0; i < FieldCount; ++i) {
        if (next.fields[i] != m_shown.at(at).fields[i])
            changed.append(Qt::UserRole + 1 + i);
    }
    const QString before = m_shown.at(at).fields[Status];
    const QString after = next.fields[Status];
    m_shown[at] = next;
    if (QJSEngine *engine = qjsEngine(this); engine && !m_tasksStale)
        m_tasks.setProperty(quint32(m_orderAt.value(key)), engine->toScriptValue(next.toMap()));
    else
        m_tasksStale = true;
    bool counts = false;
    if (before != after) {
        m_counts[before] -= 1;
        m_counts[after] += 1;
        counts = true;
    }
    const int position = m_orderAt.value(key);
    const bool failing = after == QLatin1String("error") && !next.fields[Error].isEmpty();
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
    return found == m_shownAt.cend() ? QVariant() : QVariant(m_shown.at(*found).toMap());
}

QVariant InstallQueue::match(const QString &instanceId, const QString &projectId, const QString &kind, const QString &world) const
{
    // The row keyed by these fields, and any other row of the same fields:
    // the first of them in queue order that is not done.
    const Row *found = nullptr;
    int first = int(m_order.size());
    const auto consider = [&](const QString &key) {
        const auto at = m_orderAt.constFind(key);
        if (at == m_orderAt.cend() || *at >= first)
            return;
        const Row &row = m_shown.at(m_shownAt.value(key));
        if (row.fields[InstanceId] != instanceId || row.fields[ProjectId] != projectId || row.fields[Kind] != kind
            || row.fields[World] != world || row.fields[Status] == QLatin1String("done"))
            return;
        found = &row;
        first = *at;
    };
    consider(instanceId + u'/' + projectId + u'/' + kind + u'/' + world);
    for (const QString &key : m_matches.value(instanceId + QChar(0) + projectId + QChar(0) + kind + QChar(0) + world))
        consider(key);
    return found ? found->toMap() : QVariant();
}

QVariantList InstallQueue::withStatus(const QStringList &statuses) const
{
    QVariantList list;
    for (const QString &key : m_order) {
        const Row &row = m_shown.at(m_shownAt.value(key));
        if (statuses.contains(row.fields[Status]))
            list.append(row.toMap());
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
    QList<Row> order;
    order.reserve(m_order.size());
    for (const QString &name : std::as_const(m_order)) {
        if (name != key)
            order.append(m_shown.at(m_shownAt.value(name)));
    }
    apply(std::move(order));
}

void InstallQueue::removeStatus(const QString &status)
{
    QList<Row> order;
    order.reserve(m_order.size());
    for (const QString &name : std::as_const(m_order)) {
        const Row &row = m_shown.at(m_shownAt.value(name));
        if (row.fields[Status] != status)
            order.append(row);
    }
    if (order.size() != m_order.size())
        apply(std::move(order));
}

void InstallQueue::append(const QVariantList &rows)
{
    QList<Row> added;
    added.reserve(rows.size());
    for (const QVariant &row : rows)
        added.append(Row::fromMap(row.toMap()));
    appendRows(std::move(added));
}

// A list as the bridge or a script gave it.
QVariantList InstallQueue::listOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant(QJSValue::ConvertJSObjects).toList();
    if (value.metaType() == QMetaType::fromType<QVariantList>())
        return value.toList();
    return value.canConvert<QVariantList>() && value.metaType() != QMetaType::fromType<QString>() ? value.toList() : QVariantList();
}

void InstallQueue::appendPlan(const QVariantMap &instance, const QVariant &mods, const QVariant &files, const QStringList &held)
{
    const QString id = field(instance, QStringLiteral("id"));
    const QString name = field(instance, QStringLiteral("name"));
    const QString gameVersion = field(instance, QStringLiteral("gameVersion"));
    const QString loader = field(instance, QStringLiteral("loader"));
    const QString mod = QStringLiteral("mod"), waiting = QStringLiteral("waiting");
    const QString kindName = QStringLiteral("kind"), projectIdName = QStringLiteral("projectId"),
                  titleName = QStringLiteral("title"), slugName = QStringLiteral("slug"), iconName = QStringLiteral("icon"),
                  versionIdName = QStringLiteral("versionId"), versionName = QStringLiteral("version");
    QSet<QString> present;
    for (const QVariant &entry : listOf(files)) {
        const QVariantMap file = entry.toMap();
        if (field(file, kindName) == mod)
            present.insert(field(file, projectIdName));
    }
    const QSet<QString> kept(held.cbegin(), held.cend());
    const QVariantList plan = listOf(mods);
    QList<Row> added;
    added.reserve(plan.size());
    for (const QVariant &entry : plan) {
        // Only the plan's records make rows: a null or a text among them does not.
        if (entry.metaType() != QMetaType::fromType<QVariantMap>())
            continue;
        const QVariantMap &member = *static_cast<const QVariantMap *>(entry.constData());
        QString projectId = field(member, projectIdName);
        if (present.contains(projectId))
            continue;
        QString key = id + u'/' + projectId + QStringLiteral("/mod/");
        if (kept.contains(key))
            continue;
        // Filled where it lies in the list: no row is built to be moved.
        Row &row = added.emplaceBack();
        row.made = true;
        std::array<QString, FieldCount> &fields = row.fields;
        fields[Key] = std::move(key);
        fields[InstanceId] = id;
        fields[InstanceName] = name;
        fields[GameVersion] = gameVersion;
        fields[Loader] = loader;
        // The catalogue's texts are kept bounded, like every text from outside.
        fields[Title] = ShownText::bound(field(member, titleName));
        if (fields[Title].isEmpty())
            fields[Title] = ShownText::bound(field(member, slugName));
        fields[Icon] = field(member, iconName);
        // Only a picture of the web is fetched.
        if (!fields[Icon].startsWith(QLatin1String("https://")))
            fields[Icon] = QString();
        fields[VersionId] = field(member, versionIdName);
        fields[Version] = ShownText::bound(field(member, versionName));
        fields[Kind] = mod;
        fields[Status] = waiting;
        fields[ProjectId] = std::move(projectId);
    }
    appendRows(std::move(added));
}

void InstallQueue::appendRows(QList<Row> added)
{
    if (m_order.isEmpty()) {
        apply(std::move(added));
        return;
    }
    QSet<QString> incoming;
    incoming.reserve(added.size());
    for (const Row &row : std::as_const(added))
        incoming.insert(row.fields[Key]);
    QList<Row> order;
    order.reserve(m_order.size() + added.size());
    for (const QString &name : std::as_const(m_order)) {
        if (!incoming.contains(name))
            order.append(m_shown.at(m_shownAt.value(name)));
    }
    order.append(std::move(added));
    apply(std::move(order));
}

void InstallQueue::apply(QList<Row> order)
{
    // One row per key, the first one kept; the hash is the queue order's index.
    QHash<QString, int> orderAt;
    orderAt.reserve(order.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qsizetype before = orderAt.size();
        int &slot = orderAt[order.at(i).fields[Key]];
        if (orderAt.size() == before)
            continue;
        slot = int(kept);
        if (kept != i)
            order[kept] = std::move(order[i]);
        ++kept;
    }
    if (kept != order.size()) {
        order.resize(kept);
        qWarning("InstallQueue: rows with a repeated key were left out");
    }

    // Display order: each instance's rows together, groups by first occurrence.
    // A queue whose instances already come in runs is shown as it stands.
    QHash<QString, int> groupAt;
    bool grouped = true;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString &id = order.at(i).fields[InstanceId];
        if (i > 0 && id == order.at(i - 1).fields[InstanceId])
            continue;
        if (groupAt.contains(id)) {
            grouped = false;
            continue;
        }
        groupAt.insert(id, int(groupAt.size()));
    }
    QList<Row> shown;
    if (grouped) {
        shown = order;
    } else {
        QList<QList<int>> members(groupAt.size());
        for (int i = 0; i < order.size(); ++i)
            members[groupAt.value(order.at(i).fields[InstanceId])].append(i);
        shown.reserve(order.size());
        for (const QList<int> &group : std::as_const(members)) {
            for (int i : group)
                shown.append(order.at(i));
        }
    }

    if (m_shown.isEmpty()) {
        // A first fill keeps nothing: no difference to work out.
        if (!shown.isEmpty()) {
            beginInsertRows(QModelIndex(), 0, int(shown.size() - 1));
            m_shown = std::move(shown);
            endInsertRows();
        }
        settle(order, std::move(orderAt), grouped, !m_shown.isEmpty());
        return;
    }

    QStringList newKeys;
    newKeys.reserve(shown.size());
    for (const Row &row : std::as_const(shown))
        newKeys.append(row.fields[Key]);
    const QSet<QString> incoming(newKeys.cbegin(), newKeys.cend());
    QStringList keys;
    keys.reserve(m_shown.size());
    for (const Row &row : std::as_const(m_shown))
        keys.append(row.fields[Key]);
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
                for (int r = 0; r < FieldCount; ++r) {
                    if (m_shown.at(j).fields[r] != shown.at(j).fields[r])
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

    settle(order, std::move(orderAt), grouped, structural);
}

// The queue order and the indexes of what is now shown (`grouped`: in the
// same order as the queue).
void InstallQueue::settle(const QList<Row> &order, QHash<QString, int> orderAt, bool grouped, bool structural)
{
    m_order.clear();
    m_order.reserve(order.size());
    for (const Row &row : order)
        m_order.append(row.fields[Key]);
    m_orderAt = std::move(orderAt);
    if (grouped) {
        m_shownAt = m_orderAt;
    } else {
        m_shownAt.clear();
        m_shownAt.reserve(m_shown.size());
        for (int i = 0; i < m_shown.size(); ++i)
            m_shownAt.insert(m_shown.at(i).fields[Key], i);
    }
    reindex();
    m_tasksStale = true;
    Q_EMIT countsChanged();
    bump(structural);
}

// What is counted and looked up over the rows in queue order.
void InstallQueue::reindex()
{
    m_matches.clear();
    m_failed.clear();
    m_counts.clear();
    m_groups.clear();
    m_groupAt.clear();
    const QString *status = nullptr;
    int *counted = nullptr;
    const QString *group = nullptr;
    for (int i = 0; i < m_order.size(); ++i) {
        const QString &key = m_order.at(i);
        const Row &row = m_shown.at(m_shownAt.value(key));
        // A row is found by the key its fields make; only one keyed otherwise
        // is listed under them.
        if (!naturalKey(row))
            m_matches[matchKey(row)].append(key);
        if (!status || row.fields[Status] != *status) {
            status = &row.fields[Status];
            counted = &m_counts[*status];
        }
        *counted += 1;
        if (row.fields[Status] == QLatin1String("error") && !row.fields[Error].isEmpty())
            m_failed.insert(i, key);
        const QString &id = row.fields[InstanceId];
        if (group && id == *group)
            continue;
        group = &id;
        if (!m_groupAt.contains(id)) {
            m_groupAt.insert(id, int(m_groups.size()));
            m_groups.append({{QStringLiteral("id"), id},
                             {QStringLiteral("name"), row.fields[InstanceName]},
                             {QStringLiteral("gameVersion"), row.fields[GameVersion]}});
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
