// The offline catalogues. No network: each catalogue is a file of the home,
// core/catalog/<source>.json = {categories, projects}, with the files' bytes in
// core/catalog/blobs/<sha1>. A catalogue is read once and kept in memory until
// its file changes or the player asks for fresh data; the requests that need
// it wait while it is read on a thread of its own, and the core answers the
// others meanwhile. Everything a search carries is matched as plain text,
// never as a pattern or a path.

#include "catalog.h"
#include "contentrecords.h"
#include "deferred.h"
#include "dispatcher.h"
#include "library.h"
#include "testorigin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// A catalogue is kept as its file's bytes and one compact record per project:
// what a search matches, filters and sorts by, taken out of the JSON once when
// the file is read. The project's JSON is parsed again from its bytes only for
// the few projects an answer shows.
struct Span
{
    quint32 at = 0;
    quint32 size = 0;
};

struct Record
{
    // The project's JSON in the file's bytes.
    qsizetype start = 0;
    qsizetype length = 0;
    // Case-folded UTF-8, for plain-text matching.
    Span title, slug, author, description;
    // As written, for the orders.
    Span published, updated;
    // Into Catalogue::tags: the categories, then the versions' game versions and loaders.
    quint32 tags = 0;
    quint32 kind = 0;
    bool openSource = false;
    bool clientUnsupported = false;
    bool serverUnsupported = false;
    double downloads = 0;
    double follows = 0;
};

// A run of name ids in Catalogue::tags.
struct Names
{
    const quint32 *first = nullptr;
    quint32 count = 0;
    bool contains(quint32 name) const { return std::find(first, first + count, name) != first + count; }
};

// Sorts a search can ask for, each kept as the projects' order once.
enum Order { ByDownloads, ByFollows, ByPublished, ByUpdated, OrderCount };

struct Sha1Entry
{
    std::array<quint8, 20> sha1;
    int project;
    int version;
};

// One catalogue file as read.
struct Catalogue
{
    QByteArray bytes;
    QJsonArray categories;
    std::vector<Record> records;
    QByteArray texts;
    std::vector<quint32> tags;
    // Game versions, loaders, categories and kinds, each once.
    QStringList names;
    QHash<QString, quint32> nameIds;
    // A project id may name one project of each kind.
    QHash<QString, QList<int>> byId;
    // Sorted by sha1; of equal ones the first listed comes first.
    std::vector<Sha1Entry> bySha1;
    std::vector<quint32> orders[OrderCount];

    static constexpr quint32 NoName = std::numeric_limits<quint32>::max();
    quint32 nameId(const QString &name) const { return nameIds.value(name, NoName); }
    const QString &kindOf(int index) const { return names.at(records.at(index).kind); }
    QByteArrayView text(Span span) const { return QByteArrayView(texts).sliced(span.at, span.size); }
    QJsonObject project(int index) const
    {
        const Record &record = records.at(index);
        return QJsonDocument::fromJson(QByteArray::fromRawData(bytes.constData() + record.start, record.length)).object();
    }
    Names categoriesOf(int index) const
    {
        const quint32 *at = tags.data() + records.at(index).tags;
        return {at + 1, *at};
    }
    // Calls visit(version index, game versions, loaders) for each version until it returns true; that index, or -1.
    template<typename Visit>
    int findVersion(int index, Visit visit) const
    {
        const quint32 *at = tags.data() + records.at(index).tags;
        at += 1 + *at;
        const quint32 count = *at++;
        for (quint32 v = 0; v < count; ++v) {
            const Names games{at + 1, *at};
            at += 1 + *at;
            const Names loaders{at + 1, *at};
            at += 1 + *at;
            if (visit(int(v), games, loaders))
                return int(v);
        }
        return -1;
    }
};

std::optional<std::array<quint8, 20>> sha1Bytes(const QString &hex)
{
    if (hex.size() != 40)
        return std::nullopt;
    std::array<quint8, 20> bytes{};
    for (int i = 0; i < 40; ++i) {
        const char16_t c = hex.at(i).unicode();
        const int digit = c >= u'0' && c <= u'9' ? c - u'0'
            : c >= u'a' && c <= u'f'             ? c - u'a' + 10
            : c >= u'A' && c <= u'F'             ? c - u'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        bytes[i / 2] = quint8(bytes[i / 2] << 4 | digit);
    }
    return bytes;
}

// Takes the records out of the projects as they are parsed one by one.
class CatalogueBuilder
{
public:
    explicit CatalogueBuilder(Catalogue &catalogue)
        : m_catalogue(catalogue)
    {
    }

    void add(qsizetype start, qsizetype length, const QJsonObject &project)
    {
        Catalogue &c = m_catalogue;
        const QString id = project.value(QLatin1String("project_id")).toString();
        if (id.isEmpty())
            return;
        const QString kind = project.value(QLatin1String("project_type")).toString();
        QList<int> &same = c.byId[id];
        if (std::any_of(same.begin(), same.end(), [&](int index) { return c.kindOf(index) == kind; }))
            return;
        const int index = int(c.records.size());
        Record record;
        record.start = start;
        record.length = length;
        record.kind = name(kind);
        record.title = folded(project, "title");
        record.slug = folded(project, "slug");
        record.author = folded(project, "author");
        record.description = folded(project, "description");
        record.published = text(project.value(QLatin1String("published")).toString().toUtf8());
        record.updated = text(project.value(QLatin1String("updated")).toString().toUtf8());
        record.openSource = project.value(QLatin1String("open_source")).toBool();
        record.clientUnsupported = project.value(QLatin1String("client_side")).toString() == QLatin1String("unsupported");
        record.serverUnsupported = project.value(QLatin1String("server_side")).toString() == QLatin1String("unsupported");
        record.downloads = project.value(QLatin1String("downloads")).toDouble();
        record.follows = project.value(QLatin1String("follows")).toDouble();
        record.tags = quint32(c.tags.size());
        names(project.value(QLatin1String("categories")));
        const QJsonArray versions = project.value(QLatin1String("versions")).toArray();
        c.tags.push_back(quint32(versions.size()));
        for (qsizetype v = 0; v < versions.size(); ++v) {
            const QJsonObject version = versions.at(v).toObject();
            names(version.value(QLatin1String("game_versions")));
            names(version.value(QLatin1String("loaders")));
            for (const QJsonValue &f : version.value(QLatin1String("files")).toArray()) {
                if (const auto sha1 = sha1Bytes(f.toObject().value(QLatin1String("sha1")).toString()))
                    c.bySha1.push_back({*sha1, index, int(v)});
            }
        }
        c.records.push_back(record);
        same.append(index);
    }

    bool overflowed() const { return m_overflow; }

    void finish()
    {
        Catalogue &c = m_catalogue;
        c.records.shrink_to_fit();
        c.tags.shrink_to_fit();
        c.texts.squeeze();
        std::stable_sort(c.bySha1.begin(), c.bySha1.end(), [](const Sha1Entry &a, const Sha1Entry &b) { return a.sha1 < b.sha1; });
        c.bySha1.shrink_to_fit();
        // Each order once, greatest first; equal ones stay in the file's order.
        const auto sortBy = [&](Order order, auto greater) {
            std::vector<quint32> &list = c.orders[order];
            list.resize(c.records.size());
            std::iota(list.begin(), list.end(), 0u);
            std::stable_sort(list.begin(), list.end(), [&](quint32 a, quint32 b) { return greater(c.records[a], c.records[b]); });
        };
        sortBy(ByDownloads, [](const Record &a, const Record &b) { return a.downloads > b.downloads; });
        sortBy(ByFollows, [](const Record &a, const Record &b) { return a.follows > b.follows; });
        sortBy(ByPublished, [&](const Record &a, const Record &b) { return c.text(a.published) > c.text(b.published); });
        sortBy(ByUpdated, [&](const Record &a, const Record &b) { return c.text(a.updated) > c.text(b.updated); });
    }

private:
    Span text(const QByteArray &bytes)
    {
        // Texts are found by 32-bit offsets; a catalogue past that is not read.
        if (m_catalogue.texts.size() + bytes.size() > std::numeric_limits<quint32>::max()) {
            m_overflow = true;
            return {};
        }
        Span span{quint32(m_catalogue.texts.size()), quint32(bytes.size())};
        m_catalogue.texts.append(bytes);
        return span;
    }

    Span folded(const QJsonObject &project, const char *field)
    {
        return text(project.value(QLatin1String(field)).toString().toCaseFolded().toUtf8());
    }

    quint32 name(const QString &name)
    {
        Catalogue &c = m_catalogue;
        const auto found = c.nameIds.constFind(name);
        if (found != c.nameIds.constEnd())
            return *found;
        const quint32 id = quint32(c.names.size());
        c.names.append(name);
        c.nameIds.insert(name, id);
        return id;
    }

    void names(const QJsonValue &list)
    {
        const QJsonArray items = list.toArray();
        m_catalogue.tags.push_back(quint32(items.size()));
        for (const QJsonValue &item : items)
            m_catalogue.tags.push_back(name(item.toString()));
    }

    Catalogue &m_catalogue;
    bool m_overflow = false;
};

// The catalogue file is walked at the top level only: each project is parsed
// (and so checked) on its own and dropped once its record is taken, so no
// tree of the whole file is ever held. Every other member is checked whole.
class Scanner
{
public:
    explicit Scanner(QByteArrayView text, qsizetype at = 0)
        : m_text(text)
        , m_at(at)
    {
    }

    void space()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool take(char c)
    {
        space();
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    bool peek(char c)
    {
        space();
        return m_at < m_text.size() && m_text[m_at] == c;
    }
    bool atEnd()
    {
        space();
        return m_at >= m_text.size();
    }
    qsizetype at() const { return m_at; }

    // The key of a member, decoded; false when there is none.
    bool key(QString *key)
    {
        space();
        const qsizetype from = m_at;
        if (!peek('"') || !skipValue())
            return false;
        const QByteArrayView raw = m_text.sliced(from, m_at - from);
        if (!raw.contains('\\')) {
            *key = QString::fromUtf8(raw.sliced(1, raw.size() - 2));
            return true;
        }
        const QJsonDocument decoded = QJsonDocument::fromJson("[" + raw.toByteArray() + "]");
        if (!decoded.isArray())
            return false;
        *key = decoded.array().at(0).toString();
        return true;
    }

    // Past one value; its extent is checked by whoever parses it.
    bool skipValue()
    {
        space();
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
                    if (m_text[m_at] == '\\')
                        ++m_at;
                }
                if (m_at >= m_text.size())
                    return false;
                ++m_at;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++m_at;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return false;
                --depth;
                ++m_at;
            } else if (depth == 0) {
                const qsizetype from = m_at;
                while (m_at < m_text.size() && !QByteArrayView(",:}] \t\r\n").contains(m_text[m_at]))
                    ++m_at;
                return m_at > from;
            } else {
                ++m_at;
            }
            if (depth == 0)
                return true;
        }
        return false;
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// A value of the file checked the way the whole file used to be.
std::optional<QJsonValue> parseValue(QByteArrayView raw)
{
    const QJsonDocument document = QJsonDocument::fromJson("[" + raw.toByteArray() + "]");
    if (!document.isArray())
        return std::nullopt;
    return document.array().at(0);
}

// Null when the bytes are not a catalogue, or stop was raised meanwhile.
std::shared_ptr<Catalogue> parseCatalogue(const QByteArray &bytes, const std::atomic_bool *stop = nullptr)
{
    auto catalogue = std::make_shared<Catalogue>();
    catalogue->bytes = bytes;
    Scanner scan(bytes);
    if (!scan.take('{'))
        return {};
    // The last of a name counts, as it did for the whole document.
    std::optional<std::pair<qsizetype, qsizetype>> projects;
    std::optional<QJsonValue> categories;
    for (bool first = true; !scan.take('}'); first = false) {
        QString key;
        if ((!first && !scan.take(',')) || !scan.key(&key) || !scan.take(':'))
            return {};
        scan.space();
        const qsizetype from = scan.at();
        if (!scan.skipValue())
            return {};
        const QByteArrayView raw = QByteArrayView(bytes).sliced(from, scan.at() - from);
        if (key == QLatin1String("projects") && raw.startsWith('[')) {
            projects = std::pair{from, scan.at()};
            continue;
        }
        const std::optional<QJsonValue> value = parseValue(raw);
        if (!value)
            return {};
        if (key == QLatin1String("projects"))
            projects.reset();
        else if (key == QLatin1String("categories"))
            categories = value;
    }
    if (!scan.atEnd())
        return {};
    catalogue->categories = categories ? categories->toArray() : QJsonArray();

    CatalogueBuilder builder(*catalogue);
    if (projects) {
        Scanner items(bytes, projects->first);
        items.take('[');
        for (bool first = true; !items.take(']'); first = false) {
            if (stop && *stop)
                return {};
            if (!first && !items.take(','))
                return {};
            items.space();
            const qsizetype from = items.at();
            if (!items.skipValue())
                return {};
            const qsizetype length = items.at() - from;
            const QByteArray raw = QByteArray::fromRawData(bytes.constData() + from, length);
            if (bytes.at(from) == '{') {
                const QJsonDocument document = QJsonDocument::fromJson(raw);
                if (!document.isObject())
                    return {};
                builder.add(from, length, document.object());
            } else if (!parseValue(raw)) {
                return {};
            }
        }
    }
    if (builder.overflowed())
        return {};
    builder.finish();
    return catalogue;
}

QString cataloguePath(const CoreState &state, const QString &source)
{
    return state.home() + QStringLiteral("/core/catalog/") + source + QStringLiteral(".json");
}

bool fromOrigin(const CoreState &state, const QString &source)
{
    return source == QLatin1String("curseforge") && TestOrigin::origin(state).isValid();
}

struct Stamp
{
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QFileInfo &info)
{
    return {info.lastModified(), info.size()};
}

// A catalogue file as read, or why it could not be; either stands until the file changes.
struct Read
{
    Stamp stamp;
    std::shared_ptr<const Catalogue> data;
    QString error;
};

// Catalogues stay in memory per file path for the life of the process.
QHash<QString, Read> &loaded()
{
    static QHash<QString, Read> all;
    return all;
}

Read readCatalogue(const QString &path, const Stamp &stamp, const std::atomic_bool *stop)
{
    QFile file(path);
    Read read{stamp, file.open(QIODevice::ReadOnly) ? parseCatalogue(file.readAll(), stop) : nullptr, {}};
    if (!read.data)
        read.error = QStringLiteral("The catalogue file %1 cannot be read").arg(QDir::toNativeSeparators(path));
#if defined(__GLIBC__)
    // The projects were parsed one by one between the records kept; the
    // memory that left free between them goes back to the system.
    ::malloc_trim(0);
#endif
    return read;
}

// A catalogue being read on a thread of its own, so that the request loop
// answers meanwhile; what waits for it runs from the loop once it is kept.
struct Reading
{
    QThread *thread = nullptr;
    std::shared_ptr<Read> result;
    bool kept = false;
    QList<std::function<void()>> waiting;
};

QHash<QString, std::shared_ptr<Reading>> &reading()
{
    static QHash<QString, std::shared_ptr<Reading>> all;
    return all;
}

std::atomic_bool &quitting()
{
    static std::atomic_bool stop{false};
    return stop;
}

void keep(const QString &path, Reading &read)
{
    if (read.kept)
        return;
    read.kept = true;
    loaded().insert(path, *read.result);
    if (reading().value(path).get() == &read)
        reading().remove(path);
}

std::shared_ptr<Reading> startReading(const QString &path, const Stamp &stamp)
{
    auto read = std::make_shared<Reading>();
    read->result = std::make_shared<Read>();
    read->thread = QThread::create([path, stamp, result = read->result] { *result = readCatalogue(path, stamp, &quitting()); });
    QObject::connect(read->thread, &QThread::finished, qApp, [path, read] {
        keep(path, *read);
        std::exchange(read->thread, nullptr)->deleteLater();
        const QList<std::function<void()>> waiting = std::exchange(read->waiting, {});
        for (const auto &then : waiting)
            then();
    });
    reading().insert(path, read);
    read->thread->start();
    return read;
}

// The CurseForge catalogue as last read from the test origin.
std::shared_ptr<const Catalogue> &remote()
{
    static std::shared_ptr<const Catalogue> kept;
    return kept;
}

// The catalogue of a source as its file stands, read here when it is not kept:
// the request handlers read ahead off the loop (readFirst), so this waits only
// for callers elsewhere in the core.
std::shared_ptr<const Catalogue> catalogue(const CoreState &state, const QString &source, QString *error)
{
    if (fromOrigin(state, source)) {
        if (!remote())
            *error = QStringLiteral("The CurseForge catalogue has not been read from its origin");
        return remote();
    }
    const QString path = cataloguePath(state, source);
    const QFileInfo info(path);
    if (!info.isFile()) {
        loaded().remove(path);
        *error = QStringLiteral("The %1 catalogue is not available offline").arg(sourceName(source));
        return {};
    }
    if (const std::shared_ptr<Reading> read = reading().value(path)) {
        read->thread->wait();
        keep(path, *read);
    }
    const Stamp stamp = stampOf(info);
    auto kept = loaded().find(path);
    if (kept == loaded().end() || kept->stamp != stamp)
        kept = loaded().insert(path, readCatalogue(path, stamp, nullptr));
    if (!kept->data)
        *error = kept->error;
    return kept->data;
}

// The project of that id and kind, else the first of that id; -1 when none.
int indexOf(const Catalogue &catalogue, const QString &id, const QString &kind = {})
{
    const QList<int> found = catalogue.byId.value(id);
    for (int index : found) {
        if (catalogue.kindOf(index) == kind)
            return index;
    }
    return found.isEmpty() ? -1 : found.first();
}

// What a request needs read before it is answered.
struct Needs
{
    QStringList sources;
    // Read again even when the file looks unchanged.
    bool refresh = false;
};

// Whether a needed catalogue is being read, or has to be.
bool mustRead(const CoreState &state, const Needs &needs)
{
    for (const QString &source : needs.sources) {
        const QString path = cataloguePath(state, source);
        const QFileInfo info(path);
        if (fromOrigin(state, source) || !info.isFile())
            continue;
        const auto kept = loaded().constFind(path);
        if (reading().contains(path) || needs.refresh || kept == loaded().constEnd() || kept->stamp != stampOf(info))
            return true;
    }
    return false;
}

// Starts the reads the sources need, then runs then once none of them is
// being read; requests that wait for one read are answered in their order.
void whenRead(CoreState &state, const Needs &needs, const std::function<void()> &then)
{
    std::shared_ptr<Reading> first;
    for (const QString &source : needs.sources) {
        const QString path = cataloguePath(state, source);
        const QFileInfo info(path);
        if (fromOrigin(state, source) || !info.isFile())
            continue;
        std::shared_ptr<Reading> read = reading().value(path);
        if (!read) {
            const auto kept = loaded().constFind(path);
            if (!needs.refresh && kept != loaded().constEnd() && kept->stamp == stampOf(info))
                continue;
            read = startReading(path, stampOf(info));
        }
        if (!first)
            first = read;
    }
    if (!first) {
        then();
        return;
    }
    // Checked again then: the file may have changed while it was read.
    first->waiting.append([&state, sources = needs.sources, then] { whenRead(state, {sources, false}, then); });
}

// The handler, answered once the catalogues it needs are read; at once when they are kept.
Handler readFirst(std::function<Needs(const Args &args)> needsOf, Handler handler)
{
    return [needsOf, handler](CoreState &state, const Args &args) -> Outcome {
        const Needs needs = needsOf(args);
        if (!mustRead(state, needs))
            return handler(state, args);
        const QJsonValue requestId = state.requestId;
        return Outcome::deferred([&state, needs, handler, args, requestId](const DeferredReply &reply) {
            whenRead(state, needs, [&state, handler, args, requestId, reply] {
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

// Whether a version fits a target, by the names of the catalogue.
bool fits(Names games, Names loaders, const QString &kind, const QString &gameVersion, quint32 game, const QString &loader,
          quint32 loaderId)
{
    if (kind == QLatin1String("modpack"))
        return true;
    if (!gameVersion.isEmpty() && !games.contains(game))
        return false;
    if (kind == QLatin1String("mod") && !loader.isEmpty() && !loaders.contains(loaderId))
        return false;
    return true;
}

// The front end's rule for a version record fitting a target.
bool fits(const QJsonObject &version, const QString &kind, const QString &gameVersion, const QString &loader)
{
    if (kind == QLatin1String("modpack"))
        return true;
    if (!gameVersion.isEmpty() && !strings(version.value(QLatin1String("game_versions"))).contains(gameVersion))
        return false;
    if (kind == QLatin1String("mod") && !loader.isEmpty() && !strings(version.value(QLatin1String("loaders"))).contains(loader))
        return false;
    return true;
}

// The first fitting version of the project, or -1.
int firstFitting(const Catalogue &data, int index, const QString &kind, const QString &gameVersion, const QString &loader)
{
    const quint32 game = data.nameId(gameVersion);
    const quint32 loaderId = data.nameId(loader);
    return data.findVersion(
        index, [&](int, Names games, Names loaders) { return fits(games, loaders, kind, gameVersion, game, loader, loaderId); });
}

// How well a project matches the case-folded query, lower is better; -1 when it does not.
int matchRank(const Catalogue &data, const Record &project, QByteArrayView query)
{
    if (query.isEmpty())
        return 0;
    const QByteArrayView title = data.text(project.title);
    if (title.startsWith(query))
        return 0;
    if (title.contains(query))
        return 1;
    if (data.text(project.slug).contains(query))
        return 2;
    if (data.text(project.author).contains(query))
        return 3;
    if (data.text(project.description).contains(query))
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

Outcome search(CoreState &state, const Args &args)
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
        if (auto data = catalogue(state, name, &problem))
            searched.append({name, data});
        else if (error.isEmpty())
            error = problem;
    }
    if (searched.isEmpty())
        return Outcome::fail(error);

    const QByteArray query = typed.trimmed().toCaseFolded().toUtf8();
    const bool client = environment == QLatin1String("client");
    const bool server = environment == QLatin1String("server");
    const bool byVersion = !gameVersion.isEmpty() || (!loader.isEmpty() && kind == QLatin1String("mod"));
    const bool relevance = sort == QLatin1String("relevance");
    const Order order = sort == QLatin1String("follows") ? ByFollows
        : sort == QLatin1String("newest")                ? ByPublished
        : sort == QLatin1String("updated")               ? ByUpdated
                                                         : ByDownloads;
    struct Match
    {
        qsizetype catalogue;
        int index;
        int rank;
        int version;
    };
    const auto recordOf = [&](const Match &match) -> const Record & {
        return searched.at(match.catalogue).second->records.at(match.index);
    };
    // Whether a goes before b in the asked order; equal ones keep the catalogues' order.
    const auto before = [&](const Match &a, const Match &b) {
        const Record &x = recordOf(a);
        const Record &y = recordOf(b);
        switch (order) {
        case ByFollows:
            return x.follows > y.follows;
        case ByPublished:
            return searched.at(a.catalogue).second->text(x.published) > searched.at(b.catalogue).second->text(y.published);
        case ByUpdated:
            return searched.at(a.catalogue).second->text(x.updated) > searched.at(b.catalogue).second->text(y.updated);
        default:
            if (relevance && a.rank != b.rank)
                return a.rank < b.rank;
            return x.downloads > y.downloads;
        }
    };
    // Each catalogue is walked in its kept order, so its matches come sorted;
    // by relevance they are taken rank by rank.
    QList<Match> matches;
    for (qsizetype c = 0; c < searched.size(); ++c) {
        const Catalogue &data = *searched.at(c).second;
        const quint32 kindId = data.nameId(kind);
        QList<quint32> categoryIds;
        for (const QString &name : wanted)
            categoryIds.append(data.nameId(name));
        if (kindId == Catalogue::NoName || categoryIds.contains(Catalogue::NoName))
            continue;
        const quint32 game = data.nameId(gameVersion);
        const quint32 loaderId = data.nameId(loader);
        QList<Match> ranked[5];
        for (const quint32 i : data.orders[order]) {
            const Record &project = data.records[i];
            if (project.kind != kindId)
                continue;
            if (openSource && !project.openSource)
                continue;
            if ((client && project.clientUnsupported) || (server && project.serverUnsupported))
                continue;
            if (!categoryIds.isEmpty()) {
                const Names categories = data.categoriesOf(int(i));
                if (!std::all_of(categoryIds.begin(), categoryIds.end(), [&](quint32 id) { return categories.contains(id); }))
                    continue;
            }
            const int rank = matchRank(data, project, query);
            if (rank < 0)
                continue;
            int version = -1;
            if (byVersion) {
                version = data.findVersion(int(i), [&](int, Names games, Names loaders) {
                    return fits(games, loaders, kind, gameVersion, game, loader, loaderId);
                });
                if (version < 0)
                    continue;
            }
            ranked[relevance ? rank : 0].append({c, int(i), rank, version});
        }
        QList<Match> found = std::move(ranked[0]);
        for (int rank = 1; rank < 5; ++rank)
            found.append(ranked[rank]);
        if (matches.isEmpty()) {
            matches = std::move(found);
        } else {
            QList<Match> merged;
            merged.reserve(matches.size() + found.size());
            std::merge(matches.begin(), matches.end(), found.begin(), found.end(), std::back_inserter(merged), before);
            matches = std::move(merged);
        }
    }

    QJsonArray hits;
    const qsizetype offset = qsizetype(std::min<double>(offsetValue, double(matches.size())));
    for (qsizetype i = offset; i < matches.size() && hits.size() < PageSize; ++i) {
        const Match &match = matches.at(i);
        const auto &[name, data] = searched.at(match.catalogue);
        const QJsonObject project = data->project(match.index);
        QJsonObject hit = hitOf(project, name);
        if (!gameVersion.isEmpty()) {
            const int version = match.version >= 0 ? match.version : firstFitting(*data, match.index, kind, gameVersion, loader);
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

Outcome categories(CoreState &state, const Args &args)
{
    const QString source = args.value(QLatin1String("source")).toString();
    if (!sources().contains(source))
        return failBadText(QStringLiteral("catalogue"), source);
    QString error;
    const auto data = catalogue(state, source, &error);
    if (!data)
        return Outcome::fail(error);
    return Outcome::ok(data->categories);
}

Outcome projectVersions(CoreState &state, const Args &args)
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
        const auto data = catalogue(state, source, &error);
        if (!data) {
            if (firstError.isEmpty())
                firstError = error;
            continue;
        }
        anyRead = true;
        const int found = indexOf(*data, id, kind);
        if (found < 0)
            continue;
        const QJsonArray versions = data->project(found).value(QLatin1String("versions")).toArray();
        const QString projectKind = kind.isEmpty() ? data->kindOf(found) : kind;
        // The answer is a plain list, so each record says where it came from.
        const QString served = Catalog::servedBy(state, source);
        QJsonArray answer;
        for (int i = 0; i < versions.size(); ++i) {
            if (fits(versions.at(i).toObject(), projectKind, gameVersion, loader)) {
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

Outcome identifyFiles(CoreState &state, const Args &args)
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
        if (auto data = catalogue(state, source, &ignored))
            catalogues.append({source, data});
    }
    const QHash<QString, QJsonObject> notes = ContentRecords::read(instance);
    static const QStringList noted{QStringLiteral("projectId"), QStringLiteral("versionId"), QStringLiteral("version"),
                                   QStringLiteral("title"),     QStringLiteral("source"),    QStringLiteral("iconUrl")};

    QJsonArray answer;
    for (Library::ContentFile &file : rows) {
        bool matched = false;
        const auto sha1 = catalogues.isEmpty() ? std::nullopt : sha1Bytes(sha1Of(file.path));
        if (sha1) {
            for (const auto &[source, data] : catalogues) {
                const auto found = std::lower_bound(data->bySha1.begin(), data->bySha1.end(), *sha1,
                                                    [](const Sha1Entry &entry, const auto &sha1) { return entry.sha1 < sha1; });
                if (found == data->bySha1.end() || found->sha1 != *sha1)
                    continue;
                const QJsonObject project = data->project(found->project);
                const QJsonObject version = project.value(QLatin1String("versions")).toArray().at(found->version).toObject();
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

Outcome worlds(CoreState &state, const Args &args)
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
        const auto data = catalogue(state, source, &problem);
        if (!data) {
            if (firstError.isEmpty())
                firstError = problem;
            continue;
        }
        const int found = indexOf(*data, id, kind);
        if (found >= 0)
            return Project{source, data->project(found)};
    }
    *error = QStringLiteral("There is no project \"%1\" in the offline catalogues").arg(id.left(FieldLimit));
    return std::nullopt;
}

QList<Catalog::Project> Catalog::projects(const CoreState &state)
{
    QList<Project> all;
    for (const QString &source : sources()) {
        QString ignored;
        if (const auto data = catalogue(state, source, &ignored)) {
            for (int index = 0; index < int(data->records.size()); ++index)
                all.append({source, data->project(index)});
        }
    }
    return all;
}

bool Catalog::fits(const QJsonObject &version, const QString &kind, const QString &gameVersion, const QString &loader)
{
    if (kind != QLatin1String("modpack") && gameVersion.isEmpty())
        return false;
    return ::fits(version, kind, gameVersion, loader);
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
        const auto data = catalogue(state, name, &ignored);
        if (!data)
            continue;
        const QList<int> found = data->byId.value(projectId);
        if (found.isEmpty())
            continue;
        // The project of that id (of whichever kind) that holds the version.
        for (int index : found) {
            const QJsonObject project = data->project(index);
            const QJsonArray versions = project.value(QLatin1String("versions")).toArray();
            for (int i = 0; i < versions.size(); ++i) {
                if (versions.at(i).toObject().value(QLatin1String("id")).toString() != versionId)
                    continue;
                if (!fits(versions.at(i).toObject(), QStringLiteral("mod"), gameVersion, loader)) {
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
    const auto data = catalogue(state, source, &ignored);
    return data ? QJsonDocument::fromJson(data->bytes).object() : QJsonObject();
}

Handler Catalog::withOrigin(Handler handler)
{
    return [handler](CoreState &state, const Args &args) -> Outcome {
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
    const auto named = [](const QString &source) {
        return source == QLatin1String("all") ? sources() : sources().contains(source) ? QStringList{source} : QStringList();
    };
    const auto searchNeeds = [named](const Args &args) {
        return Needs{named(args.value(QLatin1String("source")).toString()), args.value(QLatin1String("refresh")).toBool()};
    };
    const auto sourceNeeds = [named](const Args &args) {
        return Needs{named(args.value(QLatin1String("source")).toString()), false};
    };
    const auto anyNeeds = [named](const Args &args) {
        const QString only = args.value(QLatin1String("source")).toString();
        return Needs{only.isEmpty() ? sources() : named(only), false};
    };
    const auto bothNeeds = [](const QJsonObject &) { return Needs{sources(), false}; };
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("search"),
                         Catalog::withOrigin(readFirst(searchNeeds, search)));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("categories"),
                         Catalog::withOrigin(readFirst(sourceNeeds, categories)));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("project_versions"),
                         Catalog::withOrigin(readFirst(anyNeeds, projectVersions)));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("identify_files"),
                         Catalog::withOrigin(readFirst(bothNeeds, identifyFiles)));
    // A read under way when the core quits is stopped and waited for.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        quitting() = true;
        for (const std::shared_ptr<Reading> &read : std::as_const(reading())) {
            if (read->thread)
                read->thread->wait();
        }
    });
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("worlds"), worlds);
}
