// Two instances compared: the settings of their records and their content
// files, matched by project where installs recorded one, else by file name.

#include "dispatcher.h"
#include "library.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

const QString DisabledSuffix = QStringLiteral(".disabled");

QString plainFilename(const QJsonObject &row)
{
    QString name = row.value(QLatin1String("filename")).toString();
    if (name.endsWith(DisabledSuffix))
        name.chop(DisabledSuffix.size());
    return name;
}

// Files are the same thing on both sides when they are of one kind, in one
// world, and of one project (or, without a project, under one name).
QString matchKey(const QJsonObject &row)
{
    const QString project = row.value(QLatin1String("projectId")).toString();
    const QString prefix = row.value(QLatin1String("kind")).toString() + u'/' + row.value(QLatin1String("world")).toString() + u'/';
    return project.isEmpty() ? prefix + QStringLiteral("file:") + plainFilename(row)
                             : prefix + QStringLiteral("project:") + project;
}

QJsonObject side(const QJsonObject &row)
{
    return {{QStringLiteral("filename"), row.value(QLatin1String("filename"))},
            {QStringLiteral("enabled"), row.value(QLatin1String("enabled")).toBool(true)}};
}

QString status(const QJsonObject &left, const QJsonObject &right)
{
    const QString leftVersion = left.value(QLatin1String("versionId")).toString();
    const QString rightVersion = right.value(QLatin1String("versionId")).toString();
    const bool sameVersion = !leftVersion.isEmpty() || !rightVersion.isEmpty() ? leftVersion == rightVersion
                                                                               : plainFilename(left) == plainFilename(right);
    if (!sameVersion)
        return QStringLiteral("version");
    if (left.value(QLatin1String("enabled")).toBool(true) != right.value(QLatin1String("enabled")).toBool(true))
        return QStringLiteral("disabled");
    return QStringLiteral("same");
}

QJsonArray fileRows(const QJsonArray &left, const QJsonArray &right)
{
    QHash<QString, QJsonObject> rightByKey;
    rightByKey.reserve(right.size());
    for (const QJsonValue &value : right)
        rightByKey.insert(matchKey(value.toObject()), value.toObject());

    QList<QJsonObject> rows;
    rows.reserve(left.size() + right.size());
    QSet<QString> matched;
    for (const QJsonValue &value : left) {
        const QJsonObject row = value.toObject();
        const QString key = matchKey(row);
        QJsonObject entry{{QStringLiteral("title"), row.value(QLatin1String("title"))},
                          {QStringLiteral("kind"), row.value(QLatin1String("kind"))},
                          {QStringLiteral("left"), side(row)}};
        const auto other = rightByKey.constFind(key);
        if (other == rightByKey.constEnd()) {
            entry.insert(QStringLiteral("status"), QStringLiteral("leftOnly"));
            entry.insert(QStringLiteral("right"), QJsonValue::Null);
        } else {
            matched.insert(key);
            entry.insert(QStringLiteral("status"), status(row, *other));
            entry.insert(QStringLiteral("right"), side(*other));
        }
        rows.append(entry);
    }
    for (const QJsonValue &value : right) {
        const QJsonObject row = value.toObject();
        if (matched.contains(matchKey(row)))
            continue;
        rows.append({{QStringLiteral("title"), row.value(QLatin1String("title"))},
                     {QStringLiteral("kind"), row.value(QLatin1String("kind"))},
                     {QStringLiteral("status"), QStringLiteral("rightOnly")},
                     {QStringLiteral("left"), QJsonValue::Null},
                     {QStringLiteral("right"), side(row)}});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("title")).toString().compare(b.value(QLatin1String("title")).toString(), Qt::CaseInsensitive)
            < 0;
    });
    QJsonArray out;
    for (const QJsonObject &row : rows)
        out.append(row);
    return out;
}

QString arguments(const QJsonObject &record)
{
    QStringList parts;
    for (const QJsonValue &value : record.value(QLatin1String("jvmArgs")).toArray())
        parts.append(value.toString());
    return parts.join(u' ');
}

QString windowSize(const QJsonObject &record)
{
    const QJsonValue width = record.value(QLatin1String("width"));
    const QJsonValue height = record.value(QLatin1String("height"));
    if (width.isUndefined() && height.isUndefined())
        return {};
    return QStringLiteral("%1 × %2").arg(width.toInteger()).arg(height.toInteger());
}

QJsonArray settingRows(const QJsonObject &left, const QJsonObject &right)
{
    struct Setting
    {
        const char *label;
        QString (*read)(const QJsonObject &);
    };
    static const Setting settings[] = {
        {"interface.minecraftVersion", [](const QJsonObject &r) { return r.value(QLatin1String("gameVersion")).toString(); }},
        {"library.loader", [](const QJsonObject &r) { return r.value(QLatin1String("loader")).toString(); }},
        {"interface.loaderVersion", [](const QJsonObject &r) { return r.value(QLatin1String("loaderVersion")).toString(); }},
        {"instances.memory",
         [](const QJsonObject &r) {
             const QJsonValue memory = r.value(QLatin1String("memory"));
             return memory.isDouble() ? QString::number(memory.toInteger()) : QString();
         }},
        {"library.javaOverride", [](const QJsonObject &r) { return r.value(QLatin1String("javaPath")).toString(); }},
        {"interface.jvmArguments", arguments},
        {"copy.instanceEditor.gameWindowSize", windowSize},
    };
    QJsonArray rows;
    for (const Setting &setting : settings) {
        const QString a = setting.read(left);
        const QString b = setting.read(right);
        rows.append(QJsonObject{{QStringLiteral("label"), QString::fromLatin1(setting.label)},
                                {QStringLiteral("left"), a},
                                {QStringLiteral("right"), b},
                                {QStringLiteral("same"), a == b}});
    }
    return rows;
}

Outcome compare(CoreState &state, const Args &args)
{
    QString error;
    const QString leftId = args.value(QLatin1String("left")).toString();
    const QString rightId = args.value(QLatin1String("right")).toString();
    const QString left = Library::instanceFolder(state, leftId, &error);
    if (left.isEmpty())
        return Outcome::fail(error);
    const QString right = Library::instanceFolder(state, rightId, &error);
    if (right.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(QJsonObject{
        {QStringLiteral("settings"), settingRows(Library::record(state, leftId), Library::record(state, rightId))},
        {QStringLiteral("files"), fileRows(Library::contentRows(left), Library::contentRows(right))},
    });
}

// Comparisons are answered at once here, so there is never one to stop.
Outcome compareCancel(CoreState &, const Args &)
{
    return Outcome::ok();
}

} // namespace

void addComparisonHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("library_compare"), compare);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("library_compare_cancel"), compareCancel);
}
