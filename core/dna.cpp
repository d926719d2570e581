// Shared packs as links: a "/d/<code>" link stands for one description of an
// instance (exact catalogue versions, chosen config files, icon, settings); a
// "/c/<code>" link is a channel whose author publishes revisions. The stand-in
// keeps what was uploaded in "core/dna/links.json" (code → entry) and fetches
// nothing: every entry is read as if somebody else had made it.

#include "catalog.h"
#include "dispatcher.h"
#include "installs.h"
#include "library.h"
#include "portable.h"
#include "versions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace {

const int ConfigListLimit = 10000;
const int ShareConfigLimit = 100;

QString linkBase()
{
    return QStringLiteral("https://") + QLatin1String(VYN_LINK_HOST);
}

QString registryPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/dna/links.json");
}

QString channelPath(const CoreState &state, const QString &id)
{
    return state.home() + QStringLiteral("/core/channels/") + id + QStringLiteral(".json");
}

QString newCode()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    QString code;
    for (int i = 0; i < 12; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]));
    return code;
}

// The code of a link of this host and kind ('d' or 'c'); empty for anything else.
QString codeOf(const QString &link, char kind)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    const QString prefix = linkBase() + u'/' + QLatin1Char(kind) + u'/';
    const QString trimmed = link.trimmed();
    if (!trimmed.startsWith(prefix))
        return {};
    const QString rest = trimmed.mid(prefix.size());
    return code.match(rest).hasMatch() ? rest : QString();
}

QString normalised(const QString &text)
{
    QString plain;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            plain.append(c);
    }
    return plain;
}

QString checkedId(const CoreState &state, const Args &args, QString *error)
{
    const QString id = args.value(QLatin1String("id")).toString();
    return Library::instanceFolder(state, id, error).isEmpty() ? QString() : id;
}

// Regular files below game/config, links not followed, at most 10,000; each
// with its group (the first folder below config) and the mod it belongs to
// when that mod is identified.
QJsonArray listConfigs(CoreState &state, const QString &id)
{
    const QString root = state.instancesPath() + u'/' + id + QStringLiteral("/game/config");
    struct Mod
    {
        QString title;
        QString icon;
        QStringList names;
    };
    QList<Mod> mods;
    for (const QJsonValue &value : Catalog::identified(state, id)) {
        const QJsonObject row = value.toObject();
        if (row.value(QLatin1String("kind")).toString() != QLatin1String("mod")
            || row.value(QLatin1String("projectId")).toString().isEmpty())
            continue;
        const QString icon = row.value(QLatin1String("iconUrl")).toString();
        mods.append({row.value(QLatin1String("title")).toString(),
                     icon.startsWith(QLatin1String("https://")) ? icon : QString(),
                     {normalised(row.value(QLatin1String("projectId")).toString()),
                      normalised(row.value(QLatin1String("title")).toString())}});
    }
    QJsonArray configs;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext() && paths.size() < ConfigListLimit) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink())
            continue;
        paths.append(path.mid(root.size() + 1));
    }
    paths.sort();
    for (const QString &relative : std::as_const(paths)) {
        const QString path = QStringLiteral("config/") + relative;
        if (!Portable::configPath(path))
            continue;
        const QStringList parts = relative.split(u'/');
        const QString group = parts.size() > 1 ? parts.first() : QString();
        const QString stem = normalised(QFileInfo(parts.last()).completeBaseName());
        QJsonObject record{
            {QStringLiteral("path"), path},
            {QStringLiteral("group"), group.isEmpty() ? QStringLiteral("other") : group},
            {QStringLiteral("size"), double(QFileInfo(root + u'/' + relative).size())},
        };
        for (const Mod &mod : std::as_const(mods)) {
            const QString key = group.isEmpty() ? stem : normalised(group);
            if (!key.isEmpty()
                && (mod.names.contains(key)
                    || (group.isEmpty() && !mod.names.first().isEmpty() && key.startsWith(mod.names.first())))) {
                record.insert(QStringLiteral("modTitle"), mod.title);
                record.insert(QStringLiteral("icon"), mod.icon);
                break;
            }
        }
        configs.append(record);
    }
    return configs;
}

Outcome configs(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(listConfigs(state, id));
}

// The instance's description: version, loader, the exact version of every
// identified file, and the files no catalogue has.
QJsonObject describeInstance(CoreState &state, const QString &id)
{
    const QJsonObject record = Library::record(state, id);
    QJsonArray files;
    QJsonArray missing;
    for (const QJsonValue &value : Catalog::identified(state, id)) {
        const QJsonObject row = value.toObject();
        const QString kind = row.value(QLatin1String("kind")).toString();
        if (row.value(QLatin1String("projectId")).toString().isEmpty()
            || row.value(QLatin1String("versionId")).toString().isEmpty()) {
            missing.append(QJsonObject{{QStringLiteral("title"), row.value(QLatin1String("title"))},
                                       {QStringLiteral("kind"), kind},
                                       {QStringLiteral("filename"), row.value(QLatin1String("filename"))}});
            continue;
        }
        files.append(QJsonObject{
            {QStringLiteral("kind"), kind},
            {QStringLiteral("projectId"), row.value(QLatin1String("projectId"))},
            {QStringLiteral("versionId"), row.value(QLatin1String("versionId"))},
            {QStringLiteral("title"), row.value(QLatin1String("title"))},
            {QStringLiteral("source"), row.value(QLatin1String("source"))},
            {QStringLiteral("enabled"), row.value(QLatin1String("enabled")).toBool(true)},
        });
    }
    QJsonObject manifest{
        {QStringLiteral("name"), Library::row(state, id).value(QLatin1String("name"))},
        {QStringLiteral("gameVersion"), record.value(QLatin1String("gameVersion"))},
        {QStringLiteral("versionLabel"), record.value(QLatin1String("versionLabel"))},
        {QStringLiteral("loader"), record.value(QLatin1String("loader"))},
        {QStringLiteral("loaderVersion"), record.value(QLatin1String("loaderVersion"))},
        {QStringLiteral("files"), files},
        {QStringLiteral("missing"), missing},
    };
    const QJsonObject source = record.value(QLatin1String("versionSource")).toObject();
    if (!source.isEmpty() && source.value(QLatin1String("id")).toString() != QLatin1String("mojang"))
        manifest.insert(QStringLiteral("versionSource"),
                        QJsonObject{{QStringLiteral("id"), source.value(QLatin1String("id"))},
                                    {QStringLiteral("name"), source.value(QLatin1String("name"))},
                                    {QStringLiteral("url"), source.value(QLatin1String("url"))}});
    return manifest;
}

Outcome describe(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    if (id.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(describeInstance(state, id));
}

Outcome icons(CoreState &state, const Args &args)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    QJsonObject icons;
    const QJsonArray projects = args.value(QLatin1String("projects")).toArray();
    for (qsizetype i = 0; i < projects.size() && i < 2000; ++i) {
        const QString id = projects.at(i).toString();
        if (!plain.match(id).hasMatch() || icons.contains(id))
            continue;
        QString ignored;
        const auto project = Catalog::find(state, id, &ignored);
        const QString icon = project ? project->record.value(QLatin1String("icon_url")).toString() : QString();
        if (icon.startsWith(QLatin1String("https://")))
            icons.insert(id, icon);
    }
    return Outcome::ok(icons);
}

// A registry entry made from the instance as it is now. Only config paths
// that the listing gives for this instance leave it.
bool makeEntry(CoreState &state, const QString &id, const Args &args, QJsonObject *entry, QString *error)
{
    const QJsonArray chosen = args.value(QLatin1String("configs")).toArray();
    if (chosen.size() > ShareConfigLimit) {
        *error = QStringLiteral("At most %1 config files can be shared").arg(ShareConfigLimit);
        return false;
    }
    QSet<QString> listed;
    for (const QJsonValue &value : listConfigs(state, id))
        listed.insert(value.toObject().value(QLatin1String("path")).toString());
    const QString game = state.instancesPath() + u'/' + id + QStringLiteral("/game/");
    QJsonArray configs;
    QJsonArray paths;
    QSet<QString> seen;
    for (const QJsonValue &value : chosen) {
        const QString path = value.toString();
        if (!listed.contains(path)) {
            *error = QStringLiteral("\"%1\" is not a config file of this instance").arg(path.left(120));
            return false;
        }
        if (seen.contains(path))
            continue;
        seen.insert(path);
        QFile file(game + path);
        if (file.size() > Portable::ConfigLimit || !file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("The config file %1 cannot be shared").arg(path.left(120));
            return false;
        }
        configs.append(QJsonObject{{QStringLiteral("path"), path},
                                   {QStringLiteral("data"), QString::fromLatin1(file.readAll().toBase64())}});
        paths.append(path);
    }
    const QJsonObject record = Library::record(state, id);
    const QJsonObject settings = args.value(QLatin1String("settings")).toBool(false) ? Portable::settings(record) : QJsonObject();
    const QString icon = args.value(QLatin1String("icon")).toBool(false)
        ? Portable::icon(record.value(QLatin1String("icon")).toString())
        : QString();
    QJsonObject manifest = describeInstance(state, id);
    if (!configs.isEmpty() || !settings.isEmpty() || !icon.isEmpty())
        manifest.insert(QStringLiteral("portable"), QJsonObject{{QStringLiteral("configs"), paths}});
    *entry = QJsonObject{
        {QStringLiteral("name"), manifest.value(QLatin1String("name"))},
        {QStringLiteral("manifest"), manifest},
        {QStringLiteral("configs"), configs},
        {QStringLiteral("settings"), settings},
        {QStringLiteral("icon"), icon},
    };
    return true;
}

Outcome share(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    QJsonObject entry;
    if (id.isEmpty() || !makeEntry(state, id, args, &entry, &error))
        return Outcome::fail(error);
    QJsonObject registry = JsonFile::read(registryPath(state));
    QString code = newCode();
    while (registry.contains(code))
        code = newCode();
    entry.insert(QStringLiteral("kind"), QStringLiteral("dna"));
    entry.insert(QStringLiteral("revision"), 1);
    registry.insert(code, entry);
    if (!JsonFile::write(registryPath(state), registry, &error))
        return Outcome::fail(error);
    return Outcome::ok(QJsonObject{{QStringLiteral("url"), linkBase() + QStringLiteral("/d/") + code},
                                   {QStringLiteral("manifest"), entry.value(QLatin1String("manifest"))}});
}

// The first publish makes the channel; every later one raises its revision
// and tells the instances that follow it.
Outcome publish(CoreState &state, const Args &args)
{
    QString error;
    const QString id = checkedId(state, args, &error);
    QJsonObject entry;
    if (id.isEmpty() || !makeEntry(state, id, args, &entry, &error))
        return Outcome::fail(error);
    QJsonObject channel = JsonFile::read(channelPath(state, id));
    if (!channel.isEmpty() && channel.value(QLatin1String("role")).toString() != QLatin1String("author"))
        return Outcome::fail(QStringLiteral("This instance follows somebody else's channel: it cannot publish to it"));
    QJsonObject registry = JsonFile::read(registryPath(state));
    QString code = codeOf(channel.value(QLatin1String("url")).toString(), 'c');
    int revision = 1;
    if (code.isEmpty() || !registry.contains(code)) {
        code = newCode();
        while (registry.contains(code))
            code = newCode();
    } else {
        revision = registry.value(code).toObject().value(QLatin1String("revision")).toInt() + 1;
    }
    const QString url = linkBase() + QStringLiteral("/c/") + code;
    entry.insert(QStringLiteral("kind"), QStringLiteral("channel"));
    entry.insert(QStringLiteral("revision"), revision);
    registry.insert(code, entry);
    if (!JsonFile::write(registryPath(state), registry, &error))
        return Outcome::fail(error);
    channel = QJsonObject{
        {QStringLiteral("role"), QStringLiteral("author")},
        {QStringLiteral("name"), entry.value(QLatin1String("name"))},
        {QStringLiteral("revision"), revision},
        {QStringLiteral("availableRevision"), revision},
        {QStringLiteral("url"), url},
        {QStringLiteral("manifest"), entry.value(QLatin1String("manifest"))},
    };
    if (!JsonFile::write(channelPath(state, id), channel, &error))
        return Outcome::fail(error);
    for (const QString &other : Library::ids(state)) {
        if (other == id)
            continue;
        QJsonObject follower = JsonFile::read(channelPath(state, other));
        if (follower.isEmpty() || follower.value(QLatin1String("url")).toString() != url)
            continue;
        follower.insert(QStringLiteral("availableRevision"), revision);
        JsonFile::write(channelPath(state, other), follower, &error);
    }
    return Outcome::ok(QJsonObject{{QStringLiteral("url"), url}, {QStringLiteral("revision"), revision}});
}

// The registry entry behind a link of that kind, or an error.
bool entryOf(const CoreState &state, const Args &args, char kind, QString *code, QJsonObject *entry, QString *error)
{
    *code = codeOf(args.value(QLatin1String("link")).toString(), kind);
    const QJsonObject found = code->isEmpty() ? QJsonObject() : JsonFile::read(registryPath(state)).value(*code).toObject();
    if (found.value(QLatin1String("kind")).toString() != QLatin1String(kind == 'c' ? "channel" : "dna")) {
        *error = kind == 'c' ? QStringLiteral("This is not a shared pack channel link, or the channel is gone")
                             : QStringLiteral("This is not a Dera ZAV link, or it is gone");
        return false;
    }
    *entry = found;
    return true;
}

// What the link's manifest shows: the entry's own manifest with its portable
// part as the entry really carries it.
QJsonObject shownManifest(const QJsonObject &entry)
{
    QJsonObject manifest = entry.value(QLatin1String("manifest")).toObject();
    manifest.remove(QStringLiteral("portable"));
    QJsonArray paths;
    for (const QJsonValue &config : entry.value(QLatin1String("configs")).toArray())
        paths.append(config.toObject().value(QLatin1String("path")).toString());
    if (!paths.isEmpty() || !entry.value(QLatin1String("settings")).toObject().isEmpty()
        || !entry.value(QLatin1String("icon")).toString().isEmpty())
        manifest.insert(QStringLiteral("portable"), QJsonObject{{QStringLiteral("configs"), paths}});
    return manifest;
}

Outcome preview(CoreState &state, const Args &args)
{
    QString code;
    QString error;
    QJsonObject entry;
    if (!entryOf(state, args, 'd', &code, &entry, &error))
        return Outcome::fail(error);
    return Outcome::ok(shownManifest(entry));
}

Outcome channelPreview(CoreState &state, const Args &args)
{
    QString code;
    QString error;
    QJsonObject entry;
    if (!entryOf(state, args, 'c', &code, &entry, &error))
        return Outcome::fail(error);
    return Outcome::ok(QJsonObject{
        {QStringLiteral("manifest"), shownManifest(entry)},
        {QStringLiteral("channel"),
         QJsonObject{{QStringLiteral("name"), entry.value(QLatin1String("name")).toString()},
                     {QStringLiteral("revision"), entry.value(QLatin1String("revision")).toInt()}}},
    });
}

// A new instance from the entry, through the install road.
Outcome importEntry(CoreState &state, const Args &args, const QString &code, const QJsonObject &entry, bool subscribe)
{
    const QJsonObject manifest = entry.value(QLatin1String("manifest")).toObject();
    if (!manifest.value(QLatin1String("missing")).toArray().isEmpty() && !args.value(QLatin1String("acceptMissing")).toBool(false))
        return Outcome::fail(QStringLiteral("Some files of this pack have no download source: allow going on without them"));
    const QString gameVersion = manifest.value(QLatin1String("gameVersion")).toString();
    const QString loader = manifest.value(QLatin1String("loader")).toString();
    const QString loaderVersion = manifest.value(QLatin1String("loaderVersion")).toString();
    if (!Names::plain(gameVersion) || (!loader.isEmpty() && !Names::plain(loader))
        || (!loaderVersion.isEmpty() && !Names::plain(loaderVersion)))
        return Outcome::fail(QStringLiteral("The pack names a game version or loader that cannot be used"));
    const QJsonObject source = manifest.value(QLatin1String("versionSource")).toObject();
    const QString sourceId = source.value(QLatin1String("id")).toString();
    if (!sourceId.isEmpty() && sourceId != QLatin1String("mojang")
        && !VersionSources::known(state, source.value(QLatin1String("url")).toString())) {
        return Outcome::fail(
            QStringLiteral("The pack's game version comes from \"%1\", which is not one of your version sources: add it first")
                .arg(source.value(QLatin1String("name")).toString().left(80)));
    }

    QList<Installs::Wanted> entries;
    for (const QJsonValue &value : manifest.value(QLatin1String("files")).toArray()) {
        const QJsonObject file = value.toObject();
        entries.append({file.value(QLatin1String("kind")).toString(), file.value(QLatin1String("projectId")).toString(),
                        file.value(QLatin1String("versionId")).toString()});
    }
    QJsonObject record = Installs::newInstanceRecord(state, manifest.value(QLatin1String("name")).toString().left(80),
                                                     gameVersion, loader);
    record.insert(QStringLiteral("loaderVersion"), loaderVersion);
    record.insert(QStringLiteral("versionLabel"), manifest.value(QLatin1String("versionLabel")).toString().left(80));
    if (!sourceId.isEmpty() && sourceId != QLatin1String("mojang"))
        record.insert(QStringLiteral("versionSource"), source);
    QList<Installs::ExtraFile> extras;
    if (args.value(QLatin1String("portable")).toBool(true)) {
        QList<Portable::Config> configs;
        QString error;
        if (!Portable::configs(entry.value(QLatin1String("configs")), &configs, &error))
            return Outcome::fail(error);
        for (const Portable::Config &config : std::as_const(configs))
            extras.append({QStringLiteral("game/") + config.path, config.data});
        const QJsonObject settings = Portable::settings(entry.value(QLatin1String("settings")).toObject());
        for (auto it = settings.begin(); it != settings.end(); ++it)
            record.insert(it.key(), it.value());
        const QString icon = Portable::icon(entry.value(QLatin1String("icon")).toString());
        if (!icon.isEmpty())
            record.insert(QStringLiteral("icon"), icon);
    }
    std::function<void(const QString &)> committed;
    if (subscribe) {
        CoreState *core = &state;
        const QJsonObject channel{
            {QStringLiteral("role"), QStringLiteral("subscriber")},
            {QStringLiteral("name"), entry.value(QLatin1String("name")).toString()},
            {QStringLiteral("revision"), entry.value(QLatin1String("revision")).toInt()},
            {QStringLiteral("availableRevision"), entry.value(QLatin1String("revision")).toInt()},
            {QStringLiteral("url"), linkBase() + QStringLiteral("/c/") + code},
            {QStringLiteral("manifest"), manifest},
        };
        committed = [core, channel](const QString &id) {
            QString ignored;
            JsonFile::write(channelPath(*core, id), channel, &ignored);
        };
    }
    return Installs::buildInstance(state, record, entries, extras, committed);
}

Outcome importLink(CoreState &state, const Args &args)
{
    QString code;
    QString error;
    QJsonObject entry;
    if (!entryOf(state, args, 'd', &code, &entry, &error))
        return Outcome::fail(error);
    return importEntry(state, args, code, entry, false);
}

Outcome subscribe(CoreState &state, const Args &args)
{
    QString code;
    QString error;
    QJsonObject entry;
    if (!entryOf(state, args, 'c', &code, &entry, &error))
        return Outcome::fail(error);
    return importEntry(state, args, code, entry, true);
}

} // namespace

void addDnaHandlers(Dispatcher &dispatcher)
{
    const QString minecraft = QStringLiteral("minecraft");
    dispatcher.addAction(minecraft, QStringLiteral("dna_configs"), configs);
    dispatcher.addAction(minecraft, QStringLiteral("dna_describe"), describe);
    dispatcher.addAction(minecraft, QStringLiteral("dna_icons"), icons);
    dispatcher.addAction(minecraft, QStringLiteral("dna_share"), share);
    dispatcher.addAction(minecraft, QStringLiteral("dna_preview"), preview);
    dispatcher.addAction(minecraft, QStringLiteral("dna_import"), importLink);
    dispatcher.addAction(minecraft, QStringLiteral("pack_channel_publish"), publish);
    dispatcher.addAction(minecraft, QStringLiteral("pack_channel_preview"), channelPreview);
    dispatcher.addAction(minecraft, QStringLiteral("pack_channel_subscribe"), subscribe);
}
