#include "instancerows.h"

#include "bridge.h"

#include <QJSEngine>
#include <QJSValue>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QVariant plain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// The row's id when the row can be kept: a record with a text id that fits.
QString validKey(const QVariant &row)
{
    if (row.metaType() != QMetaType::fromType<QVariantMap>())
        return {};
    const QVariantMap &map = *static_cast<const QVariantMap *>(row.constData());
    const auto id = map.constFind(QStringLiteral("id"));
    if (id == map.cend() || id->metaType() != QMetaType::fromType<QString>())
        return {};
    const QString key = id->toString();
    return key.size() <= InstanceRows::MaxIdLength ? key : QString();
}

const QVariantMap &mapOf(const QVariant &row)
{
    return *static_cast<const QVariantMap *>(row.constData());
}

} // namespace

InstanceRows::InstanceRows(QObject *parent)
    : KeyedListModel(parent)
{
}

int InstanceRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InstanceRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == ModelDataRole)
        return m_rows.at(index.row());
    if (role == IdRole)
        return m_keys.at(index.row());
    return {};
}

QHash<int, QByteArray> InstanceRows::roleNames() const
{
    return {{ModelDataRole, QByteArrayLiteral("modelData")}, {IdRole, QByteArrayLiteral("instanceId")}};
}

QString InstanceRows::groupOf(const QVariantMap &row)
{
    const auto group = row.constFind(QStringLiteral("group"));
    if (group == row.cend())
        return {};
    if (group->metaType() == QMetaType::fromType<QString>())
        return group->toString();
    // As a script reads it: a number or true names a group, nothing else does.
    switch (group->metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return group->toBool() ? group->toString() : QString();
    default:
        return {};
    }
}

bool InstanceRows::passes(const QVariantMap &row, const QString &filter, const QString &needle)
{
    if (filter != QLatin1String("all")) {
        const QString group = groupOf(row);
        if (group.isEmpty() ? !filter.isEmpty()
                            : (!filter.startsWith(QLatin1String("group:")) || QStringView(filter).mid(6) != group))
            return false;
    }
    if (needle.isEmpty())
        return true;
    const QVariant name = row.value(QStringLiteral("name"));
    return name.metaType() == QMetaType::fromType<QString>() && name.toString().toLower().contains(needle);
}

QVariantList InstanceRows::groups() const
{
    if (m_groupsRevision != m_revision) {
        QHash<QString, int> at;
        m_groups.clear();
        QList<int> counts;
        m_ungrouped = 0;
        for (const QVariant &row : m_rows) {
            const QString name = groupOf(mapOf(row));
            if (name.isEmpty()) {
                ++m_ungrouped;
                continue;
            }
            const auto found = at.constFind(name);
            if (found == at.cend()) {
                at.insert(name, int(counts.size()));
                counts.append(1);
                m_groups.append(QVariantMap{{QStringLiteral("name"), name}});
            } else {
                ++counts[*found];
            }
        }
        for (qsizetype i = 0; i < m_groups.size(); ++i) {
            QVariantMap entry = m_groups.at(i).toMap();
            entry.insert(QStringLiteral("count"), counts.at(i));
            m_groups[i] = entry;
        }
        m_groupsRevision = m_revision;
    }
    return m_groups;
}

int InstanceRows::ungrouped() const
{
    groups();
    return m_ungrouped;
}

void InstanceRows::setSource(InstanceRows *source)
{
    if (source == m_source || source == this)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &InstanceRows::rowsChanged, this, &InstanceRows::follow);
    follow();
    Q_EMIT sourceChanged();
}

void InstanceRows::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    follow();
    Q_EMIT filterChanged();
}

void InstanceRows::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    follow();
    Q_EMIT queryChanged();
}

void InstanceRows::follow()
{
    if (!m_source)
        return;
    // Nothing filtered out: the source's lists as they are, shared.
    if (m_filter == QLatin1String("all") && m_query.isEmpty()) {
        apply(m_source->m_rows, m_source->m_keys);
        return;
    }
    const QString needle = m_query.toLower();
    QVariantList rows;
    QStringList keys;
    const QVariantList &all = m_source->m_rows;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (passes(mapOf(all.at(i)), m_filter, needle)) {
            rows.append(all.at(i));
            keys.append(m_source->m_keys.at(i));
        }
    }
    apply(std::move(rows), std::move(keys));
}

void InstanceRows::take(const QVariant &rows)
{
    const int before = m_revision;
    const QVariant list = plain(rows);
    take(list.metaType() == QMetaType::fromType<QVariantList>() ? list.toList() : QVariantList());
    // The list as it was, but a script's array with rows left out: the rows' own records instead.
    if (m_revision == before && m_recordsWritten && m_recordsRevision == m_revision
        && !(m_records.isArray() && m_records.property(QStringLiteral("length")).toInt() == m_rows.size())) {
        ++m_revision;
        dropRecords();
        Q_EMIT rowsChanged();
    }
}

void InstanceRows::take(const QVariantList &rows)
{
    QVariantList kept;
    QStringList keys;
    QSet<QString> seen;
    kept.reserve(rows.size());
    keys.reserve(rows.size());
    seen.reserve(rows.size());
    for (const QVariant &given : rows) {
        const QVariant row = plain(given);
        const QString key = validKey(row);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(row);
        keys.append(key);
    }
    apply(std::move(kept), std::move(keys));
}

QJSValue InstanceRows::scriptRows() const
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    QJSValue array = engine->newArray(quint32(m_rows.size()));
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        array.setProperty(quint32(i), engine->toScriptValue(mapOf(m_rows.at(i))));
    return array;
}

bool InstanceRows::ensureRecords() const
{
    if (m_recordsRevision == m_revision)
        return true;
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return false;
    // Holes, filled as rows are read: a start that shows one record makes one.
    m_records = engine->newArray(quint32(m_rows.size()));
    m_recordsRevision = m_revision;
    m_recordsWhole = m_rows.isEmpty();
    m_recordsWritten = false;
    return true;
}

void InstanceRows::adoptRecords(const QJSValue &records)
{
    m_records = records;
    m_recordsRevision = m_revision;
    m_recordsWhole = true;
    m_recordsWritten = true;
}

void InstanceRows::dropRecords()
{
    m_records = QJSValue();
    m_recordsRevision = -1;
    m_recordsWhole = false;
    m_recordsWritten = false;
}

QJSValue InstanceRows::records() const
{
    if (!ensureRecords())
        return {};
    if (!m_recordsWhole) {
        QJSEngine *engine = qjsEngine(this);
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_records.property(quint32(i)).isUndefined())
                m_records.setProperty(quint32(i), engine->toScriptValue(mapOf(m_rows.at(i))));
        }
        m_recordsWhole = true;
    }
    return m_records;
}

QVariant InstanceRows::recordsValue() const
{
    const QJSValue made = records();
    return made.isUndefined() ? QVariant() : QVariant::fromValue(made);
}

void InstanceRows::setRecordsValue(const QVariant &records)
{
    if (records.metaType() == QMetaType::fromType<QJSValue>()) {
        setRecords(records.value<QJSValue>());
        return;
    }
    const int before = m_revision;
    take(records);
    if (m_revision != before)
        return;
    ++m_revision;
    dropRecords();
    Q_EMIT rowsChanged();
}

void InstanceRows::setRecords(const QJSValue &records)
{
    const int before = m_revision;
    const QVariant list = records.toVariant();
    // A script's array (or its null) is read back as written; a list from C++
    // is read back as the rows' own records.
    const bool scripts = records.isArray() || records.isNull() || records.isUndefined();
    m_writing = scripts ? &records : nullptr;
    take(list.metaType() == QMetaType::fromType<QVariantList>() ? list.toList() : QVariantList());
    m_writing = nullptr;
    if (m_revision != before)
        return;
    // The same rows again: still a new list for script.
    ++m_revision;
    if (scripts)
        adoptRecords(records);
    else
        dropRecords();
    Q_EMIT rowsChanged();
}

QJSValue InstanceRows::record(const QString &id) const
{
    return recordAt(indexOf(id));
}

QJSValue InstanceRows::recordAt(int at) const
{
    if (at < 0 || at >= m_rows.size() || !ensureRecords())
        return QJSValue(QJSValue::NullValue);
    static const QString idKey = QStringLiteral("id");
    const QString &key = m_keys.at(at);
    const QJSValue held = m_records.property(quint32(at));
    const auto holds = [&key](const QJSValue &record) {
        if (!record.isObject() || record.isArray())
            return false;
        const QJSValue id = record.property(idKey);
        return id.isString() && id.toString() == key;
    };
    if (holds(held))
        return held;
    QJSEngine *engine = qjsEngine(this);
    if (held.isUndefined() && !m_recordsWritten) {
        const QJSValue made = engine->toScriptValue(mapOf(m_rows.at(at)));
        m_records.setProperty(quint32(at), made);
        return made;
    }
    // An array from script holds its records elsewhere, or not at all.
    const int length = m_records.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < length; ++i) {
        const QJSValue other = m_records.property(quint32(i));
        if (holds(other))
            return other;
    }
    return engine->toScriptValue(mapOf(m_rows.at(at)));
}

QVariant InstanceRows::get(const QString &id) const
{
    const int at = indexOf(id);
    return at < 0 ? QVariant::fromValue(nullptr) : m_rows.at(at);
}

namespace {

// A stamp as script's Number() reads it, kept only when finite and positive;
// false when the value is of a kind read here no further.
bool stampOf(const QVariantMap &row, const QString &name, double *stamp)
{
    const auto found = row.constFind(name);
    *stamp = 0;
    if (found == row.cend())
        return true;
    switch (found->metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return true;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double value = found->toDouble();
        *stamp = std::isfinite(value) && value > 0 ? value : 0;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QVariant InstanceRows::newest(int count) const
{
    // The cards ask again with each change of their inputs: the order is made once per list.
    if (m_stampsRevision != m_revision) {
        m_stampsRevision = m_revision;
        m_stampsReadable = true;
        m_stamps.clear();
        // The keys made once: a map looks up a text, not a literal.
        static const QString playedKey = QStringLiteral("lastPlayed");
        static const QString createdKey = QStringLiteral("createdAt");
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const QVariantMap &row = mapOf(m_rows.at(i));
            double played = 0;
            double created = 0;
            if (!stampOf(row, playedKey, &played) || !stampOf(row, createdKey, &created)) {
                m_stampsReadable = false;
                m_stamps.clear();
                break;
            }
            // Milliseconds, as the cards compare them.
            const double stamp = (played > created ? played : created) * 1000;
            if (stamp > 0)
                m_stamps.append({stamp, int(i)});
        }
        std::sort(m_stamps.begin(), m_stamps.end(),
                  [](const Stamped &a, const Stamped &b) { return a.stamp != b.stamp ? a.stamp > b.stamp : a.at < b.at; });
    }
    if (!m_stampsReadable)
        return QVariant::fromValue(nullptr);
    const qsizetype kept = std::clamp<qsizetype>(count, 0, m_stamps.size());
    QVariantList places;
    places.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        places.append(m_stamps.at(i).at);
    return places;
}

namespace {

QVariantMap mapOfAnswer(const QVariant &answer)
{
    if (answer.metaType() == QMetaType::fromType<KeptAnswer>())
        return static_cast<const KeptAnswer *>(answer.constData())->value.toMap();
    const QVariant value = plain(answer);
    return value.metaType() == QMetaType::fromType<QVariantMap>() ? value.toMap() : QVariantMap();
}

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Two revisions as script's !== tells them apart: numbers by value.
bool sameRevision(const QVariant &a, const QVariant &b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.metaType() == b.metaType() && a == b;
}

// A plan's time as Number(...) || 0 reads it.
double checkedAtOf(const QVariant &value)
{
    double number = 0;
    if (isNumber(value)) {
        number = value.toDouble();
    } else if (value.metaType() == QMetaType::fromType<bool>()) {
        number = value.toBool() ? 1 : 0;
    } else if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString text = value.toString().trimmed();
        bool ok = text.isEmpty();
        if (!ok)
            number = text.toDouble(&ok);
        if (!ok)
            number = 0;
    }
    return std::isnan(number) ? 0 : number;
}

} // namespace

QVariant InstanceRows::planEntries(const QVariant &answer, const QStringList &ids, const QVariant &current, const QVariant &asked,
                                   double now, double staleAfter) const
{
    const QVariant given = plain(answer);
    if (given.metaType() != QMetaType::fromType<KeptAnswer>() && given.metaType() != QMetaType::fromType<QVariantMap>())
        return QVariant::fromValue(nullptr);
    const QVariantMap plans = mapOfAnswer(given);
    const QVariantMap revisions = plain(current).toMap();
    const QVariantMap askedRevisions = plain(asked).toMap();
    static const QString rowsKey = QStringLiteral("rows");
    static const QString statusKey = QStringLiteral("status");
    static const QString checkedKey = QStringLiteral("checkedAt");
    static const QString update = QStringLiteral("update");
    // Flat lists, read in script by index: no record per instance on the way.
    QStringList kept;
    QList<int> counts;
    QList<double> times;
    QStringList owed;
    for (const QString &id : ids) {
        const auto found = plans.constFind(id);
        if (found == plans.cend() || !m_index.contains(id))
            continue;
        if (!sameRevision(revisions.value(id), askedRevisions.value(id)))
            continue;
        const bool record = found->metaType() == QMetaType::fromType<QVariantMap>();
        int updates = 0;
        double checkedAt = 0;
        if (record) {
            const QVariantMap &plan = mapOf(*found);
            const auto rows = plan.constFind(rowsKey);
            if (rows != plan.cend() && rows->metaType() == QMetaType::fromType<QVariantList>()) {
                for (const QVariant &row : *static_cast<const QVariantList *>(rows->constData())) {
                    if (row.metaType() != QMetaType::fromType<QVariantMap>())
                        continue;
                    const QVariantMap &fields = mapOf(row);
                    const auto status = fields.constFind(statusKey);
                    if (status != fields.cend() && status->metaType() == QMetaType::fromType<QString>()
                        && *static_cast<const QString *>(status->constData()) == update)
                        ++updates;
                }
            }
            const auto checked = plan.constFind(checkedKey);
            checkedAt = checked == plan.cend() ? 0 : checkedAtOf(*checked);
        }
        kept.append(id);
        counts.append(updates);
        times.append(checkedAt);
        if (!record || now - checkedAt > staleAfter)
            owed.append(id);
    }
    return QVariantMap{{QStringLiteral("ids"), kept},
                       {QStringLiteral("counts"), QVariant::fromValue(counts)},
                       {QStringLiteral("times"), QVariant::fromValue(times)},
                       {QStringLiteral("owed"), owed}};
}

void InstanceRows::apply(QVariantList rows, QStringList newKeys)
{
    const qsizetype countBefore = m_rows.size();
    const auto same = [](const QVariant &before, const QVariant &after) { return before == after; };
    if (applyKeyed(rows, newKeys, same, ModelDataRole))
        changed(countBefore);
}

void InstanceRows::changed(qsizetype countBefore)
{
    ++m_revision;
    m_index.clear();
    m_index.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i), int(i));
    if (m_writing)
        adoptRecords(*m_writing);
    else
        dropRecords();
    if (countBefore != m_rows.size())
        Q_EMIT countChanged();
    Q_EMIT rowsChanged();
}
