// The offline catalogues. No network: each catalogue is a file of the home,
// core/catalog/<source>.json = {categories, projects}, with the files' bytes in
// core/catalog/blobs/<sha1>. A catalogue is read once and kept in memory until
// its file changes or the player asks for fresh data. Everything a search
// carries is matched as plain text, never as a pattern or a path.

#include "catalog.h"
#include "contentrecords.h"
#include "deferred.h"
#include "dispatcher.h"
#include "library.h"
#include "testorigin.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

const int PageSize = 24;
const int QueryLimit = 256;
const int FieldLimit = 64;
const int CategoryLimit = 32;

const QStringList &sources()
{
    static const QStringList all{QStringLiteral("modrinth"), QStringLiteral("curseforge")};
    return all;
}

QString sourceName(const QString &source)
{
    return source == QLatin1String("curseforge") ? QStringLiteral("CurseForge") : QStringLiteral("Modrinth");
}

const QStringList &kinds()
{
    static const QStringList all{QStringLiteral("mod"), QStringLiteral("modpack"), QStringLiteral("resourcepack"),
                                 QStringLiteral("shader"), QStringLiteral("datapack")};
    return all;
}

const QStringList &sorts()
{
    static const QStringList all{QStringLiteral("relevance"), QStringLiteral("downloads"), QStringLiteral("follows"),
                                 QStringLiteral("newest"), QStringLiteral("updated")};
    return all;
}

QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

// What a search reads of a version and of a project, taken out of the JSON
// once when the file is read.
struct VersionFacts
{
    QStringList gameVersions;
    QStringList loaders;
};

struct ProjectFacts
{
    QString kind;
    // Case-folded, for plain-text matching.
    QString title;
    QString slug;
    QString author;
    QString description;
    QStringList categories;
    bool openSource = false;
    bool clientUnsupported = false;
    bool serverUnsupported = false;
    double downloads = 0;
    double follows = 0;
    QString published;
    QString updated;
    QList<VersionFacts> versions;
};

// One catalogue file as read, with its index of file hashes.
struct Catalogue
{
    QDateTime modified;
    qint64 size = -1;
    QJsonObject document;
    QJsonArray categories;
    QList<QJsonObject> projects;
    QList<ProjectFacts> facts;
    // A project id may name one project of each kind.
    QHash<QString, QList<int>> byId;
    // sha1 -> (project index, version index)
    QHash<QString, std::pair<int, int>> bySha1;
};

ProjectFacts factsOf(const QJsonObject &project)
{
    ProjectFacts facts;
    facts.kind = project.value(QLatin1String("project_type")).toString();
    facts.title = project.value(QLatin1String("title")).toString().toCaseFolded();
    facts.slug = project.value(QLatin1String("slug")).toString().toCaseFolded();
    facts.author = project.value(QLatin1String("author")).toString().toCaseFolded();
    facts.description = project.value(QLatin1String("description")).toString().toCaseFolded();
    facts.categories = strings(project.value(QLatin1String("categories")));
    facts.openSource = project.value(QLatin1String("open_source")).toBool();
    facts.clientUnsupported = project.value(QLatin1String("client_side")).toString() == QLatin1String("unsupported");
    facts.serverUnsupported = project.value(QLatin1String("server_side")).toString() == QLatin1String("unsupported");
    facts.downloads = project.value(QLatin1String("downloads")).toDouble();
    facts.follows = project.value(QLatin1String("follows")).toDouble();
    facts.published = project.value(QLatin1String("published")).toString();
    facts.updated = project.value(QLatin1String("updated")).toString();
    for (const QJsonValue &value : project.value(QLatin1String("versions")).toArray()) {
        const QJsonObject version = value.toObject();
        facts.versions.append(
            {strings(version.value(QLatin1String("game_versions"))), strings(version.value(QLatin1String("loaders")))});
    }
    return facts;
}

QString cataloguePath(const CoreState &state, const QString &source)
{
    return state.home() + QStringLiteral("/core/catalog/") + source + QStringLiteral(".json");
}

// Catalogues stay in memory per file path for the life of the process.
QHash<QString, std::shared_ptr<const Catalogue>> &loaded()
{
    static QHash<QString, std::shared_ptr<const Catalogue>> all;
    return all;
}

// The project of that id and kind, else the first of that id; -1 when none.
int indexOf(const Catalogue &catalogue, const QString &id, const QString &kind = {})
{
    const QList<int> found = catalogue.byId.value(id);
    for (int index : found) {
        if (catalogue.facts.at(index).kind == kind)
            return index;
    }
    return found.isEmpty() ? -1 : found.first();
}

std::shared_ptr<Catalogue> parseCatalogue(const QByteArray &bytes)
{
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (!document.isObject())
        return {};
    auto catalogue = std::make_shared<Catalogue>();
    const QJsonObject root = document.object();
    catalogue->document = root;
    catalogue->categories = root.value(QLatin1String("categories")).toArray();
    for (const QJsonValue &value : root.value(QLatin1String("projects")).toArray()) {
        const QJsonObject project = value.toObject();
        const QString id = project.value(QLatin1String("project_id")).toString();
        const QString kind = project.value(QLatin1String("project_type")).toString();
        if (id.isEmpty())
            continue;
        const QList<int> same = catalogue->byId.value(id);
        if (std::any_of(same.begin(), same.end(), [&](int index) { return catalogue->facts.at(index).kind == kind; }))
            continue;
        const int index = int(catalogue->projects.size());
        catalogue->projects.append(project);
        catalogue->facts.append(factsOf(project));
        catalogue->byId[id].append(index);
        const QJsonArray versions = project.value(QLatin1String("versions")).toArray();
        for (int v = 0; v < versions.size(); ++v) {
            for (const QJsonValue &f : versions.at(v).toObject().value(QLatin1String("files")).toArray()) {
                const QString sha1 = f.toObject().value(QLatin1String("sha1")).toString().toLower();
                if (!sha1.isEmpty() && !catalogue->bySha1.contains(sha1))
                    catalogue->bySha1.insert(sha1, {index, v});
            }
        }
    }
    return catalogue;
}

std::shared_ptr<const Catalogue> readCatalogue(const QString &path, const QFileInfo &info, QString *error)
{
    QFile file(path);
    auto catalogue = file.open(QIODevice::ReadOnly) ? parseCatalogue(file.readAll()) : nullptr;
    if (!catalogue) {
        *error = QStringLiteral("The catalogue file %1 cannot be read").arg(QDir::toNativeSeparators(path));
        return {};
    }
    catalogue->modified = info.lastModified();
    catalogue->size = info.size();
    return catalogue;
}

// The CurseForge catalogue as last read from the test origin.
std::shared_ptr<const Catalogue> &remote()
{
    static std::shared_ptr<const Catalogue> kept;
    return kept;
}

// The catalogue of a source; read again when its file changed or when asked to.
std::shared_ptr<const Catalogue> catalogue(const CoreState &state, const QString &source, bool refresh, QString *error)
{
    if (source == QLatin1String("curseforge") && TestOrigin::origin(state).isValid()) {
        if (!remote())
            *error = QStringLiteral("The CurseForge catalogue has not been read from its origin");
        return remote();
    }
    const QString path = cataloguePath(state, source);
    const QFileInfo info(path);
    auto &all = loaded();
    if (!info.isFile()) {
        all.remove(path);
        *error = QStringLiteral("The %1 catalogue is not available offline").arg(sourceName(source));
        return {};
    }
    const auto kept = all.value(path);
    if (kept && !refresh && kept->modified == info.lastModified() && kept->size == info.size())
        return kept;
    auto fresh = readCatalogue(path, info, error);
    if (fresh)
        all.insert(path, fresh);
    else
        all.remove(path);
    return fresh;
}

// The front end's rule for a version fitting a target.
bool fits(const VersionFacts &version, const QString &kind, const QString &gameVersion, const QString &loader)
{
    if (kind == QLatin1String("modpack"))
        return true;
    if (!gameVersion.isEmpty() && !version.gameVersions.contains(gameVersion))
        return false;
    if (kind == QLatin1String("mod") && !loader.isEmpty() && !version.loaders.contains(loader))
        return false;
    return true;
}

// The first fitting version, or -1.
int firstFitting(const ProjectFacts &project, const QString &kind, const QString &gameVersion, const QString &loader)
{
    for (int i = 0; i < project.versions.size(); ++i) {
        if (fits(project.versions.at(i), kind, gameVersion, loader))
            return i;
    }
    return -1;
}

// How well a project matches the case-folded query, lower is better; -1 when it does not.
int matchRank(const ProjectFacts &project, const QString &query)
{
    if (query.isEmpty())
        return 0;
    if (project.title.startsWith(query))
        return 0;
    if (project.title.contains(query))
        return 1;
    if (project.slug.contains(query))
        return 2;
    if (project.author.contains(query))
        return 3;
    if (project.description.contains(query))
        return 4;
    return -1;
}

QJsonObject hitOf(const QJsonObject &project, const QString &source)
{
    static const QStringList fields{
        QStringLiteral("project_id"),      QStringLiteral("slug"),        QStringLiteral("title"),
        QStringLiteral("author"),          QStringLiteral("description"), QStringLiteral("icon_url"),
        QStringLiteral("downloads"),       QStringLiteral("categories"),  QStringLiteral("website_url"),
        QStringLiteral("downloadAllowed"),
    };
    QJsonObject hit;
    for (const QString &field : fields) {
        if (project.contains(field))
            hit.insert(field, project.value(field));
    }
    hit.insert(QStringLiteral("provider"), source);
    return hit;
}

// The version record as the front end reads it: everything but the pack contents.
QJsonObject versionRecord(const QJsonObject &version)
{
    QJsonObject record = version;
    record.remove(QStringLiteral("pack"));
    return record;
}

Outcome failBadText(const QString &what, const QString &value)
{
    return Outcome::fail(QStringLiteral("Unknown %1 \"%2\"").arg(what, value.left(FieldLimit)));
}

Outcome search(CoreState &state, const QJsonObject &args)
{
    const QString source = args.value(QLatin1String("source")).toString();
    // "all" searches both catalogues as one list.
    if (!sources().contains(source) && source != QLatin1String("all"))
        return failBadText(QStringLiteral("catalogue"), source);
    const QString kind = args.value(QLatin1String("kind")).toString();
    if (!kinds().contains(kind))
        return failBadText(QStringLiteral("kind of content"), kind);
    const QString sort = args.value(QLatin1String("sort")).toString(QStringLiteral("relevance"));
    if (!sorts().contains(sort))
        return failBadText(QStringLiteral("order"), sort);
    const QString environment = args.value(QLatin1String("environment")).toString();
    if (!environment.isEmpty() && environment != QLatin1String("client") && environment != QLatin1String("server"))
        return failBadText(QStringLiteral("environment"), environment);
    const QString typed = args.value(QLatin1String("query")).toString();
    if (typed.size() > QueryLimit)
        return Outcome::fail(QStringLiteral("The search text is longer than %1 characters").arg(QueryLimit));
    const double offsetValue = args.value(QLatin1String("offset")).toDouble(0);
    if (offsetValue < 0)
        return Outcome::fail(QStringLiteral("The result offset cannot be negative"));
    const QString gameVersion = args.value(QLatin1String("gameVersion")).toString();
    const QString loader = args.value(QLatin1String("loader")).toString();
    if (gameVersion.size() > FieldLimit || loader.size() > FieldLimit)
        return Outcome::fail(QStringLiteral("The game version or loader is too long"));
    const QStringList wanted = strings(args.value(QLatin1String("categories")));
    if (wanted.size() > CategoryLimit)
        return Outcome::fail(QStringLiteral("Too many categories"));
    const bool openSource = args.value(QLatin1String("openSource")).toBool();

    QString error;
    QList<std::pair<QString, std::shared_ptr<const Catalogue>>> searched;
    for (const QString &name : source == QLatin1String("all") ? sources() : QStringList{source}) {
        QString problem;
        if (auto data = catalogue(state, name, args.value(QLatin1String("refresh")).toBool(), &problem))
            searched.append({name, data});
        else if (error.isEmpty())
            error = problem;
    }
    if (searched.isEmpty())
        return Outcome::fail(error);

    const QString query = typed.trimmed().toCaseFolded();
    const bool client = environment == QLatin1String("client");
    const bool server = environment == QLatin1String("server");
    struct Match
    {
        qsizetype catalogue;
        int index;
        int rank;
        int version;
    };
    QList<Match> matches;
    for (qsizetype c = 0; c < searched.size(); ++c) {
        const auto &data = searched.at(c).second;
        for (int i = 0; i < data->facts.size(); ++i) {
            const ProjectFacts &project = data->facts.at(i);
            if (project.kind != kind)
                continue;
            if (openSource && !project.openSource)
                continue;
            if ((client && project.clientUnsupported) || (server && project.serverUnsupported))
                continue;
            if (!wanted.isEmpty()
                && !std::all_of(wanted.begin(), wanted.end(), [&](const QString &c) { return project.categories.contains(c); }))
                continue;
            const int rank = matchRank(project, query);
            if (rank < 0)
                continue;
            int version = -1;
            if (!gameVersion.isEmpty() || (!loader.isEmpty() && kind == QLatin1String("mod"))) {
                version = firstFitting(project, kind, gameVersion, loader);
                if (version < 0)
                    continue;
            }
            matches.append({c, i, rank, version});
        }
    }

    const auto factsOf = [&](const Match &match) -> const ProjectFacts & {
        return searched.at(match.catalogue).second->facts.at(match.index);
    };
    const auto by = [&](auto key) {
        std::stable_sort(matches.begin(), matches.end(),
                         [&](const Match &a, const Match &b) { return key(factsOf(a)) > key(factsOf(b)); });
    };
    if (sort == QLatin1String("relevance")) {
        std::stable_sort(matches.begin(), matches.end(), [&](const Match &a, const Match &b) {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            return factsOf(a).downloads > factsOf(b).downloads;
        });
    } else if (sort == QLatin1String("downloads")) {
        by([](const ProjectFacts &p) { return p.downloads; });
    } else if (sort == QLatin1String("follows")) {
        by([](const ProjectFacts &p) { return p.follows; });
    } else if (sort == QLatin1String("newest")) {
        by([](const ProjectFacts &p) -> const QString & { return p.published; });
    } else {
        by([](const ProjectFacts &p) -> const QString & { return p.updated; });
    }

    QJsonArray hits;
    const qsizetype offset = qsizetype(std::min<double>(offsetValue, double(matches.size())));
    for (qsizetype i = offset; i < matches.size() && hits.size() < PageSize; ++i) {
        const Match &match = matches.at(i);
        const auto &[name, data] = searched.at(match.catalogue);
        const QJsonObject &project = data->projects.at(match.index);
        QJsonObject hit = hitOf(project, name);
        if (!gameVersion.isEmpty()) {
            const int version = match.version >= 0 ? match.version
                                                   : firstFitting(data->facts.at(match.index), kind, gameVersion, loader);
            if (version >= 0) {
                hit.insert(QStringLiteral("compatibleVersion"),
                           versionRecord(project.value(QLatin1String("versions")).toArray().at(version).toObject()));
            }
        }
        hits.append(hit);
    }
    QStringList served;
    for (const auto &[name, data] : searched) {
        const QString from = Catalog::servedBy(state, name);
        if (!served.contains(from))
            served.append(from);
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("hits"), hits},
        {QStringLiteral("total_hits"), double(matches.size())},
        {QStringLiteral("offset"), double(offset)},
        {QStringLiteral("limit"), PageSize},
        {QStringLiteral("servedBy"), served.join(QStringLiteral(", "))},
    });
}

Outcome categories(CoreState &state, const QJsonObject &args)
{
    const QString source = args.value(QLatin1String("source")).toString();
    if (!sources().contains(source))
        return failBadText(QStringLiteral("catalogue"), source);
    QString error;
    const auto data = catalogue(state, source, false, &error);
    if (!data)
        return Outcome::fail(error);
    return Outcome::ok(data->categories);
}

Outcome projectVersions(CoreState &state, const QJsonObject &args)
{
    const QString id = args.value(QLatin1String("projectId")).toString();
    const QString kind = args.value(QLatin1String("kind")).toString();
    if (!kind.isEmpty() && !kinds().contains(kind))
        return failBadText(QStringLiteral("kind of content"), kind);
    const QString gameVersion = args.value(QLatin1String("gameVersion")).toString();
    const QString loader = args.value(QLatin1String("loader")).toString();
    // A project id names one project in one of the catalogues.
    const QString only = args.value(QLatin1String("source")).toString();
    QString firstError;
    bool anyRead = false;
    for (const QString &source : sources()) {
        if (!only.isEmpty() && only != source)
            continue;
        QString error;
        const auto data = catalogue(state, source, false, &error);
        if (!data) {
            if (firstError.isEmpty())
                firstError = error;
            continue;
        }
        anyRead = true;
        const int found = indexOf(*data, id, kind);
        if (found < 0)
            continue;
        const QJsonArray versions = data->projects.at(found).value(QLatin1String("versions")).toArray();
        const ProjectFacts &facts = data->facts.at(found);
        const QString projectKind = kind.isEmpty() ? facts.kind : kind;
        // The answer is a plain list, so each record says where it came from.
        const QString served = Catalog::servedBy(state, source);
        QJsonArray answer;
        for (int i = 0; i < versions.size(); ++i) {
            if (fits(facts.versions.at(i), projectKind, gameVersion, loader)) {
                QJsonObject record = versionRecord(versions.at(i).toObject());
                record.insert(QStringLiteral("servedBy"), served);
                answer.append(record);
            }
        }
        return Outcome::ok(answer);
    }
    if (!anyRead)
        return Outcome::fail(firstError);
    return Outcome::fail(QStringLiteral("There is no project \"%1\" in the offline catalogues").arg(id.left(FieldLimit)));
}

QString sha1Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QString gameFolder(const QString &instance)
{
    return instance + QStringLiteral("/game");
}

Outcome identifyFiles(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString instance = Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error);
    if (instance.isEmpty())
        return Outcome::fail(error);
    const QString game = gameFolder(instance);
    QList<Library::ContentFile> rows = Library::contentFiles(game);

    QList<std::pair<QString, std::shared_ptr<const Catalogue>>> catalogues;
    for (const QString &source : sources()) {
        QString ignored;
        if (auto data = catalogue(state, source, false, &ignored))
            catalogues.append({source, data});
    }
    const QHash<QString, QJsonObject> notes = ContentRecords::read(instance);
    static const QStringList noted{QStringLiteral("projectId"), QStringLiteral("versionId"), QStringLiteral("version"),
                                   QStringLiteral("title"),     QStringLiteral("source"),    QStringLiteral("iconUrl")};

    QJsonArray answer;
    for (Library::ContentFile &file : rows) {
        bool matched = false;
        if (!catalogues.isEmpty()) {
            const QString sha1 = sha1Of(file.path);
            for (const auto &[source, data] : catalogues) {
                const auto found = data->bySha1.constFind(sha1);
                if (found == data->bySha1.constEnd())
                    continue;
                const QJsonObject &project = data->projects.at(found->first);
                const QJsonObject version = project.value(QLatin1String("versions")).toArray().at(found->second).toObject();
                file.row.insert(QStringLiteral("projectId"), project.value(QLatin1String("project_id")));
                file.row.insert(QStringLiteral("versionId"), version.value(QLatin1String("id")));
                file.row.insert(QStringLiteral("version"), version.value(QLatin1String("version_number")));
                file.row.insert(QStringLiteral("title"), project.value(QLatin1String("title")));
                file.row.insert(QStringLiteral("source"), source);
                file.row.insert(QStringLiteral("iconUrl"), project.value(QLatin1String("icon_url")).toString());
                matched = true;
                break;
            }
        }
        if (!matched) {
            const QString key = ContentRecords::key(file.row.value(QLatin1String("kind")).toString(),
                                                    file.row.value(QLatin1String("world")).toString(),
                                                    file.row.value(QLatin1String("filename")).toString());
            const auto note = notes.constFind(key);
            if (note != notes.constEnd()) {
                for (const QString &field : noted) {
                    if (note->contains(field))
                        file.row.insert(field, note->value(field));
                }
            }
        }
        answer.append(file.row);
    }
    return Outcome::ok(answer);
}

Outcome worlds(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString instance = Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error);
    if (instance.isEmpty())
        return Outcome::fail(error);
    const QDir saves(gameFolder(instance) + QStringLiteral("/saves"));
    QJsonArray names;
    for (const QString &world : saves.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo(saves.filePath(world + QStringLiteral("/level.dat"))).isFile())
            names.append(world);
    }
    return Outcome::ok(names);
}

} // namespace

std::optional<Catalog::Project> Catalog::find(const CoreState &state, const QString &id, QString *error, const QString &kind)
{
    QString firstError;
    for (const QString &source : sources()) {
        QString problem;
        const auto data = catalogue(state, source, false, &problem);
        if (!data) {
            if (firstError.isEmpty())
                firstError = problem;
            continue;
        }
        const int found = indexOf(*data, id, kind);
        if (found >= 0)
            return Project{source, data->projects.at(found)};
    }
    *error = QStringLiteral("There is no project \"%1\" in the offline catalogues").arg(id.left(FieldLimit));
    return std::nullopt;
}

QList<Catalog::Project> Catalog::projects(const CoreState &state)
{
    QList<Project> all;
    for (const QString &source : sources()) {
        QString ignored;
        if (const auto data = catalogue(state, source, false, &ignored)) {
            for (const QJsonObject &project : data->projects)
                all.append({source, project});
        }
    }
    return all;
}

bool Catalog::fits(const QJsonObject &version, const QString &kind, const QString &gameVersion, const QString &loader)
{
    if (kind != QLatin1String("modpack") && gameVersion.isEmpty())
        return false;
    return ::fits({strings(version.value(QLatin1String("game_versions"))), strings(version.value(QLatin1String("loaders")))},
                  kind, gameVersion, loader);
}

QJsonArray Catalog::identified(CoreState &state, const QString &id)
{
    return identifyFiles(state, {{QStringLiteral("id"), id}}).result.toArray();
}

QString Catalog::blobsFolder(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/catalog/blobs");
}

bool Catalog::findVersion(const CoreState &state, const QString &projectId, const QString &source, const QString &versionId,
                          const QString &gameVersion, const QString &loader, VersionMatch *match, QString *error)
{
    for (const QString &name : sources()) {
        if (!source.isEmpty() && source != name)
            continue;
        QString ignored;
        const auto data = catalogue(state, name, false, &ignored);
        if (!data)
            continue;
        const QList<int> found = data->byId.value(projectId);
        if (found.isEmpty())
            continue;
        // The project of that id (of whichever kind) that holds the version.
        for (int index : found) {
            const QJsonObject &project = data->projects.at(index);
            const ProjectFacts &facts = data->facts.at(index);
            const QJsonArray versions = project.value(QLatin1String("versions")).toArray();
            for (int i = 0; i < versions.size(); ++i) {
                if (versions.at(i).toObject().value(QLatin1String("id")).toString() != versionId)
                    continue;
                if (!fits(facts.versions.at(i), QStringLiteral("mod"), gameVersion, loader)) {
                    *error = QStringLiteral("The version \"%1\" does not fit this instance's game version and loader")
                                 .arg(versionId.left(FieldLimit));
                    return false;
                }
                *match = {name, project, versions.at(i).toObject()};
                return true;
            }
        }
        *error = QStringLiteral("The version \"%1\" is not one of the project's").arg(versionId.left(FieldLimit));
        return false;
    }
    *error = QStringLiteral("There is no project \"%1\" in the offline catalogues").arg(projectId.left(FieldLimit));
    return false;
}

QString Catalog::blobPath(const CoreState &state, const QString &sha1)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
    if (!hex.match(sha1).hasMatch())
        return {};
    return blobsFolder(state) + u'/' + sha1;
}

const QString Catalog::ServedOffline = QStringLiteral("offline catalogue");
const QString Catalog::ServedByTestOrigin = QStringLiteral("local test origin");

QString Catalog::servedBy(const CoreState &state, const QString &source)
{
    return source == QLatin1String("curseforge") && TestOrigin::origin(state).isValid() ? ServedByTestOrigin : ServedOffline;
}

QJsonObject Catalog::document(const CoreState &state, const QString &source)
{
    QString ignored;
    const auto data = catalogue(state, source, false, &ignored);
    return data ? data->document : QJsonObject();
}

Handler Catalog::withOrigin(Handler handler)
{
    return [handler](CoreState &state, const QJsonObject &args) -> Outcome {
        const QUrl origin = TestOrigin::origin(state);
        if (!origin.isValid())
            return handler(state, args);
        const QJsonValue requestId = state.requestId;
        return Outcome::deferred([&state, args, handler, origin, requestId](const DeferredReply &reply) {
            TestOrigin::get(origin, QStringLiteral("/curseforge.json"), TestOrigin::DocumentCap,
                            [&state, args, handler, reply, requestId](const QByteArray &body, const QString &error) {
                                if (!error.isEmpty()) {
                                    reply.fail(error);
                                    return;
                                }
                                auto read = parseCatalogue(body);
                                if (!read) {
                                    reply.fail(QStringLiteral("The CurseForge catalogue from the test origin cannot be read"));
                                    return;
                                }
                                remote() = read;
                                state.requestId = requestId;
                                const Outcome outcome = handler(state, args);
                                state.requestId = QJsonValue();
                                if (outcome.later)
                                    outcome.later(reply);
                                else
                                    reply.send(outcome);
                            });
        });
    };
}

void addCatalogHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("search"), Catalog::withOrigin(search));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("categories"), Catalog::withOrigin(categories));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("project_versions"), Catalog::withOrigin(projectVersions));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("identify_files"), Catalog::withOrigin(identifyFiles));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("worlds"), worlds);
}
