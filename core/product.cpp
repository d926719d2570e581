// The product mode's data: releases, installed client, play time and player
// statistics, all read from files of core/vyn/ and never rewritten here.

#include "product.h"
#include "dispatcher.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

constexpr int maxReleases = 200;
constexpr int maxChangelog = 64 * 1024;
constexpr qint64 maxFile = 16 * 1024 * 1024;

QJsonObject cleanRelease(const QJsonObject &record)
{
    QJsonObject clean{{QStringLiteral("release"), record.value(QLatin1String("release")).toString()}};
    const QJsonValue channel = record.value(QLatin1String("channel"));
    if (channel.isString())
        clean.insert(QStringLiteral("channel"), channel);
    const QJsonValue issued = record.value(QLatin1String("issuedAt"));
    if (issued.isDouble())
        clean.insert(QStringLiteral("issuedAt"), issued);
    const QJsonValue changelog = record.value(QLatin1String("changelog"));
    if (changelog.isString())
        clean.insert(QStringLiteral("changelog"), changelog.toString().left(maxChangelog));
    clean.insert(QStringLiteral("installable"), record.value(QLatin1String("installable")).toBool(false));
    return clean;
}

Outcome releases(CoreState &state, const Args &)
{
    bool ok = true;
    const QJsonArray list = Product::releases(state, &ok);
    if (!ok)
        return Outcome::fail(QStringLiteral("The release list cannot be read"));
    return Outcome::ok(list);
}

constexpr int maxParticipants = 128;
constexpr int maxRecent = 200;

// Stored statistics are outside data: every field the front end reads leaves
// here as the type it expects, numbers or null, texts or "".
QJsonValue numberOrNull(const QJsonObject &record, QLatin1String key)
{
    const QJsonValue value = record.value(key);
    return value.isDouble() ? value : QJsonValue(QJsonValue::Null);
}

QString textOf(const QJsonObject &record, QLatin1String key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? value.toString() : QString();
}

void typeNumbers(QJsonObject &record, std::initializer_list<QLatin1String> keys)
{
    for (const QLatin1String key : keys)
        record.insert(key, numberOrNull(record, key));
}

QJsonObject typedParticipant(QJsonObject participant)
{
    for (const QLatin1String key : {QLatin1String("team"), QLatin1String("name"), QLatin1String("className")})
        participant.insert(key, textOf(participant, key));
    typeNumbers(participant,
                {QLatin1String("kills"), QLatin1String("deaths"), QLatin1String("pickups"), QLatin1String("captures"),
                 QLatin1String("returns")});
    participant.insert(QLatin1String("completed"), participant.value(QLatin1String("completed")).toBool(false));
    participant.insert(QLatin1String("self"), participant.value(QLatin1String("self")).toBool(false));
    return participant;
}

QJsonObject typedMatch(QJsonObject match)
{
    match.insert(QLatin1String("won"), match.value(QLatin1String("won")).toBool(false));
    match.insert(QLatin1String("className"), textOf(match, QLatin1String("className")));
    typeNumbers(match,
                {QLatin1String("kills"), QLatin1String("deaths"), QLatin1String("pickups"), QLatin1String("captures"),
                 QLatin1String("returns"), QLatin1String("physicalDamage"), QLatin1String("magicDamage"),
                 QLatin1String("bleedDamage")});
    // "at" stays as stored: milliseconds or an ISO text, the front end reads both.
    const QJsonArray stored = match.value(QLatin1String("participants")).toArray();
    QJsonArray participants;
    for (const QJsonValue &entry : stored) {
        if (participants.size() >= maxParticipants)
            break;
        if (entry.isObject())
            participants.append(typedParticipant(entry.toObject()));
    }
    match.insert(QLatin1String("participants"), participants);
    match.insert(QLatin1String("rosterLimited"),
                 match.value(QLatin1String("rosterLimited")).toBool(false) || stored.size() > maxParticipants);
    return match;
}

QJsonObject typedStats(QJsonObject record)
{
    typeNumbers(record, {QLatin1String("games"), QLatin1String("wins"), QLatin1String("captures"), QLatin1String("kills")});
    const QJsonObject ranks = record.value(QLatin1String("ranks")).toObject();
    record.insert(QLatin1String("ranks"),
                  QJsonObject{{QStringLiteral("captures"), numberOrNull(ranks, QLatin1String("captures"))}});
    if (record.contains(QLatin1String("favoriteClass"))) {
        const QJsonObject favorite = record.value(QLatin1String("favoriteClass")).toObject();
        record.insert(QLatin1String("favoriteClass"),
                      QJsonObject{{QStringLiteral("name"), textOf(favorite, QLatin1String("name"))}});
    }
    QJsonArray recent;
    for (const QJsonValue &entry : record.value(QLatin1String("recent")).toArray()) {
        if (recent.size() >= maxRecent)
            break;
        if (entry.isObject())
            recent.append(typedMatch(entry.toObject()));
    }
    record.insert(QLatin1String("recent"), recent);
    // Only the store marks a record as cached.
    record.remove(QLatin1String("_cached"));
    return record;
}

Outcome stats(CoreState &state, const Args &args)
{
    if (!args.contains(QLatin1String("name")) && args.contains(QLatin1String("id"))) {
        return Playtime::instanceStats(state, args);
    }
    // Checked before it names a file.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{3,16}$"));
    const QString name = args.value(QLatin1String("name")).toString();
    if (!pattern.match(name).hasMatch())
        return Outcome::fail(QStringLiteral("\"%1\" is not a player name").arg(name.left(32)));
    const QString path = Product::folder(state) + QStringLiteral("/stats/") + name + QStringLiteral(".json");
    if (!QFile::exists(path))
        return Outcome::fail(QStringLiteral("No statistics for %1").arg(name));
    bool ok = true;
    const QJsonObject record = JsonFile::read(path, &ok);
    if (!ok)
        return Outcome::fail(QStringLiteral("The statistics of %1 cannot be read").arg(name));
    return Outcome::ok(typedStats(record));
}

} // namespace

namespace Product {

QString folder(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/vyn");
}

QString clientFolder(const CoreState &state)
{
    return folder(state) + QStringLiteral("/client");
}

QJsonObject contextFields(const CoreState &state)
{
    const QString base = folder(state);
    bool ok = true;
    const QJsonObject installed = JsonFile::read(base + QStringLiteral("/installed.json"), &ok);
    const QJsonObject played = JsonFile::read(base + QStringLiteral("/playtime.json"));
    const QJsonValue release = installed.value(QLatin1String("release"));
    return QJsonObject{
        {QStringLiteral("installed"), ok && release.isString() ? QJsonValue(installed) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("playTime"),
         QJsonObject{
             {QStringLiteral("millis"), std::max<qint64>(0, played.value(QLatin1String("millis")).toInteger())},
             {QStringLiteral("sessions"), std::max<qint64>(0, played.value(QLatin1String("sessions")).toInteger())},
         }},
    };
}

QJsonArray releases(const CoreState &state, bool *ok)
{
    *ok = true;
    QFile file(folder(state) + QStringLiteral("/releases.json"));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFile) {
        *ok = false;
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        *ok = false;
        return {};
    }
    QJsonArray list;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject record = value.toObject();
        const QJsonValue name = record.value(QLatin1String("release"));
        if (!name.isString() || name.toString().isEmpty())
            continue;
        list.append(cleanRelease(record));
        if (list.size() >= maxReleases)
            break;
    }
    return list;
}

} // namespace Product

void addProductHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("releases"), releases);
    dispatcher.add(QStringLiteral("stats"), stats);
}
