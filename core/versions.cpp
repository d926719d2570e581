// Game versions and where they come from. This core does not go on the
// network: the built-in sources are manifests compiled in, and a source the
// user adds is read from the home's offline store "version-manifests", laid out
// as host/path of its address (as "pictures" serves pictures), and kept as a
// copy at save, so removing the source later does not break instances on it.

#include "versions.h"
#include "dispatcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

struct BuiltIn
{
    QString id;
    QString name;
    QString url;
    QString resource;
    bool modded;
};

const QList<BuiltIn> &builtIns()
{
    static const QList<BuiltIn> all{
        {QStringLiteral("mojang"), QStringLiteral("Mojang"), QStringLiteral(VYN_VERSION_MANIFEST_URL),
         QStringLiteral(":/manifests/mojang.json"), false},
        {QStringLiteral("betacraft"), QStringLiteral("BetaCraft"),
         QStringLiteral("https://files.betacraft.uk/launcher/v2/assets/version_list.json"),
         QStringLiteral(":/manifests/betacraft.json"), false},
        {QStringLiteral("betacraft-mods"), QStringLiteral("BetaCraft mods"),
         QStringLiteral("https://files.betacraft.uk/launcher/v2/assets/mod_list.json"),
         QStringLiteral(":/manifests/betacraft-mods.json"), true},
    };
    return all;
}

const BuiltIn *findBuiltIn(const QString &id)
{
    for (const BuiltIn &source : builtIns()) {
        if (source.id == id)
            return &source;
    }
    return nullptr;
}

const QString RepoPrefix = QStringLiteral("repo-");

QString registryPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/version-sources.json");
}

QString keptCopyPath(const CoreState &state, const QString &id)
{
    return state.home() + QStringLiteral("/version-sources/") + id + QStringLiteral(".json");
}

QJsonArray registered(const CoreState &state)
{
    return JsonFile::read(registryPath(state)).value(QLatin1String("sources")).toArray();
}

bool writeRegistry(const CoreState &state, const QJsonArray &sources, QString *error)
{
    return JsonFile::write(registryPath(state), QJsonObject{{QStringLiteral("sources"), sources}}, error);
}

// A manifest in the official format: an object with a "versions" list.
bool parseManifest(const QByteArray &bytes, QJsonArray *versions)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject() || !document.object().value(QLatin1String("versions")).isArray())
        return false;
    *versions = document.object().value(QLatin1String("versions")).toArray();
    return true;
}

QByteArray readFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// Rows for the interface; entries without a usable id are left out.
QJsonArray rows(const QJsonArray &versions, bool modded)
{
    QJsonArray out;
    for (const QJsonValue &value : versions) {
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QLatin1String("id")).toString();
        if (!Names::plain(id))
            continue;
        QJsonObject row{{QStringLiteral("id"), id}, {QStringLiteral("type"), entry.value(QLatin1String("type")).toString()}};
        if (!entry.value(QLatin1String("releaseTime")).toString().isEmpty())
            row.insert(QStringLiteral("releaseTime"), entry.value(QLatin1String("releaseTime")));
        QString label = entry.value(QLatin1String("label")).toString();
        if (modded) {
            // The mod builds are named after the beta they change.
            QString rest = id;
            if (rest.startsWith(QLatin1String("bta_")))
                rest = rest.mid(4);
            label = QStringLiteral("BTA ") + rest;
            row.insert(QStringLiteral("category"), QStringLiteral("Better Than Adventure"));
        }
        row.insert(QStringLiteral("label"), label.isEmpty() ? id : label);
        out.append(row);
    }
    return out;
}

Outcome sources(CoreState &state, const Args &)
{
    QJsonArray out;
    for (const BuiltIn &source : builtIns())
        out.append(QJsonObject{
            {QStringLiteral("id"), source.id}, {QStringLiteral("name"), source.name}, {QStringLiteral("url"), source.url}});
    for (const QJsonValue &value : registered(state)) {
        const QJsonObject record = value.toObject();
        if (record.value(QLatin1String("id")).toString().startsWith(RepoPrefix))
            out.append(record);
    }
    return Outcome::ok(out);
}

// Only the record's id counts: its url comes from imports and shared
// descriptions and is never followed.
Outcome versions(CoreState &state, const Args &args)
{
    const QJsonValue source = args.value(QLatin1String("source"));
    QString id = QStringLiteral("mojang");
    if (source.isObject())
        id = source.toObject().value(QLatin1String("id")).toString();
    else if (!source.isNull() && !source.isUndefined())
        return Outcome::fail(QStringLiteral("The version source must be a record"));
    if (!Names::plain(id))
        return Outcome::fail(QStringLiteral("Unknown version source \"%1\"").arg(id));

    bool ok = false;
    QJsonArray entries;
    if (const BuiltIn *builtIn = findBuiltIn(id)) {
        if (!parseManifest(readFile(builtIn->resource, &ok), &entries))
            return Outcome::fail(QStringLiteral("The version list of %1 is damaged").arg(builtIn->name));
        return Outcome::ok(rows(entries, builtIn->modded));
    }
    if (!id.startsWith(RepoPrefix))
        return Outcome::fail(QStringLiteral("Unknown version source \"%1\"").arg(id));
    const QByteArray bytes = readFile(keptCopyPath(state, id), &ok);
    if (!ok)
        return Outcome::fail(QStringLiteral("Unknown version source \"%1\"").arg(id));
    if (!parseManifest(bytes, &entries))
        return Outcome::fail(QStringLiteral("The version list of \"%1\" is damaged").arg(id));
    return Outcome::ok(rows(entries, false));
}

Outcome saveSource(CoreState &state, const Args &args)
{
    const QString name = args.value(QLatin1String("name")).toString().trimmed();
    const QString address = args.value(QLatin1String("url")).toString().trimmed();
    if (name.isEmpty())
        return Outcome::fail(QStringLiteral("The version source needs a name"));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return Outcome::fail(
            QStringLiteral("A version source must be an HTTPS address with a host and no user name: %1").arg(address));

    // The address must not lead outside its host's folder of the offline store.
    const QString root = QDir::cleanPath(state.home() + QStringLiteral("/version-manifests/") + url.host());
    const QString path = url.path(QUrl::FullyDecoded);
    const QString local = QDir::cleanPath(root + u'/' + path);
    if (path.contains(QLatin1String("..")) || !local.startsWith(root + u'/') || !QFileInfo(local).isFile())
        return Outcome::fail(QStringLiteral("The version list at %1 cannot be reached").arg(address));
    bool ok = false;
    const QByteArray bytes = readFile(local, &ok);
    QJsonArray entries;
    if (!ok || !parseManifest(bytes, &entries))
        return Outcome::fail(QStringLiteral("The version list at %1 is not a version manifest").arg(address));

    const QString id = RepoPrefix
        + QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
    const QJsonObject record{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("url"), address}};

    QString error;
    if (!JsonFile::write(keptCopyPath(state, id), QJsonDocument::fromJson(bytes).object(), &error))
        return Outcome::fail(error);
    QJsonArray list = registered(state);
    bool replaced = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QLatin1String("id")).toString() == id) {
            list.replace(i, record);
            replaced = true;
        }
    }
    if (!replaced)
        list.append(record);
    if (!writeRegistry(state, list, &error))
        return Outcome::fail(error);
    return Outcome::ok(record);
}

Outcome removeSource(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    QJsonArray list = registered(state);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (id.startsWith(RepoPrefix) && list.at(i).toObject().value(QLatin1String("id")).toString() == id) {
            list.removeAt(i);
            QString error;
            if (!writeRegistry(state, list, &error))
                return Outcome::fail(error);
            return Outcome::ok();
        }
    }
    return Outcome::fail(QStringLiteral("\"%1\" is not a version source that can be removed").arg(id));
}

} // namespace

bool VersionSources::known(const CoreState &state, const QString &url)
{
    if (url.isEmpty())
        return false;
    for (const BuiltIn &source : builtIns()) {
        if (source.url == url)
            return true;
    }
    for (const QJsonValue &value : registered(state)) {
        if (value.toObject().value(QLatin1String("url")).toString() == url)
            return true;
    }
    return false;
}

bool Names::plain(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_+-][A-Za-z0-9._+ -]{0,79}$"));
    return pattern.match(value).hasMatch() && !value.contains(QLatin1String("..")) && !value.endsWith(u' ');
}

bool GameVersions::known(const QString &id)
{
    static const QSet<QString> ids = [] {
        QSet<QString> found;
        bool ok = false;
        QJsonArray entries;
        if (parseManifest(readFile(findBuiltIn(QStringLiteral("mojang"))->resource, &ok), &entries)) {
            for (const QJsonValue &value : entries)
                found.insert(value.toObject().value(QLatin1String("id")).toString());
        }
        found.remove(QString());
        return found;
    }();
    return ids.contains(id);
}

QStringList GameVersions::releases()
{
    static const QStringList ids = [] {
        QStringList found;
        bool ok = false;
        QJsonArray entries;
        if (parseManifest(readFile(findBuiltIn(QStringLiteral("mojang"))->resource, &ok), &entries)) {
            for (const QJsonValue &value : entries) {
                const QJsonObject entry = value.toObject();
                if (entry.value(QLatin1String("type")).toString() == QLatin1String("release"))
                    found.append(entry.value(QLatin1String("id")).toString());
            }
        }
        found.removeAll(QString());
        return found;
    }();
    return ids;
}

void addVersionHandlers(Dispatcher &dispatcher)
{
    const QString minecraft = QStringLiteral("minecraft");
    dispatcher.addAction(minecraft, QStringLiteral("version_sources"), sources);
    dispatcher.addAction(minecraft, QStringLiteral("versions"), versions);
    dispatcher.addAction(minecraft, QStringLiteral("version_source_save"), saveSource);
    dispatcher.addAction(minecraft, QStringLiteral("version_source_remove"), removeSource);
}
