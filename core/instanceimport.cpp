// Instances of other launchers: found in a folder ("detect_instances") and
// copied into the library ("import_instance"). Only what a scan found can be
// imported; the layout is read again at import, the game files are copied or
// unpacked into a staging folder of the core, and one rename makes the new
// instance part of the library, so a failed or cancelled import leaves nothing.
// Links, devices and fifos are never followed or created; a foreign Java path
// or JVM arguments never come along.

#include "cancel.h"
#include "deferred.h"
#include "dispatcher.h"
#include "journal.h"
#include "library.h"
#include "messages.h"
#include "ziparchive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

const qint64 LayoutFileLimit = 1 << 20;
const quint64 FreeSpaceReserve = quint64(512) << 20;
// One step copies about this much before the loop gets its turn back.
const qint64 StepBytes = 32 << 20;
const int StepFiles = 256;
const qint64 ProgressIntervalMs = 100;

enum class Layout { MultiMc, AtLauncher };

struct Candidate
{
    QString path;
    Layout layout = Layout::MultiMc;
    bool zip = false;
    // Inside an archive: the instance's folder, "" or "Top/".
    QString inner;
    QJsonObject instance;
    // What the record takes from the foreign settings, clamped.
    QJsonObject settings;
};

QHash<QString, Candidate> &remembered()
{
    static QHash<QString, Candidate> candidates;
    return candidates;
}

int clamp(double value, int low, int high)
{
    return int(std::clamp(std::round(value), double(low), double(high)));
}

// instance.cfg: key=value lines under a [General] heading.
QHash<QString, QString> readConfig(const QByteArray &bytes)
{
    QHash<QString, QString> values;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'[') || line.startsWith(u'#') || equals <= 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

QString loaderOfComponent(const QString &uid)
{
    if (uid == QLatin1String("net.fabricmc.fabric-loader"))
        return QStringLiteral("fabric");
    if (uid == QLatin1String("org.quiltmc.quilt-loader"))
        return QStringLiteral("quilt");
    if (uid == QLatin1String("net.minecraftforge"))
        return QStringLiteral("forge");
    if (uid == QLatin1String("net.neoforged"))
        return QStringLiteral("neoforge");
    return {};
}

QString loaderOfName(const QString &type)
{
    const QString name = type.toLower().remove(u' ');
    for (const char *known : {"fabric", "quilt", "forge", "neoforge"}) {
        if (name == QLatin1String(known))
            return name;
    }
    return {};
}

void takeMemory(QJsonObject *settings, const QString &megabytes)
{
    bool ok = false;
    const double value = megabytes.toDouble(&ok);
    if (ok && value > 0)
        settings->insert(QStringLiteral("memory"), clamp(value / 1024.0, 1, 256));
}

void takeWindow(QJsonObject *settings, const QString &width, const QString &height)
{
    bool wide = false;
    bool high = false;
    const double w = width.toDouble(&wide);
    const double h = height.toDouble(&high);
    if (wide && w > 0)
        settings->insert(QStringLiteral("width"), clamp(w, 640, 7680));
    if (high && h > 0)
        settings->insert(QStringLiteral("height"), clamp(h, 480, 4320));
}

// The instance as the library will show it, from a MultiMC-family folder's two files.
bool readMultiMc(const QByteArray &config, const QByteArray &pack, const QString &fallbackName, Candidate *candidate)
{
    const QJsonDocument document = QJsonDocument::fromJson(pack);
    if (!document.isObject())
        return false;
    QString gameVersion;
    QString loader = QStringLiteral("vanilla");
    QString loaderVersion;
    for (const QJsonValue &value : document.object().value(QLatin1String("components")).toArray()) {
        const QJsonObject component = value.toObject();
        const QString uid = component.value(QLatin1String("uid")).toString();
        QString version = component.value(QLatin1String("version")).toString();
        if (version.isEmpty())
            version = component.value(QLatin1String("cachedVersion")).toString();
        if (uid == QLatin1String("net.minecraft")) {
            gameVersion = version;
        } else if (const QString found = loaderOfComponent(uid); !found.isEmpty()) {
            loader = found;
            loaderVersion = version;
        }
    }
    if (gameVersion.isEmpty())
        return false;
    const QHash<QString, QString> values = readConfig(config);
    const QString name = values.value(QStringLiteral("name")).trimmed();
    candidate->layout = Layout::MultiMc;
    candidate->instance = {{QStringLiteral("name"), name.isEmpty() ? fallbackName : name},
                           {QStringLiteral("gameVersion"), gameVersion},
                           {QStringLiteral("loader"), loader},
                           {QStringLiteral("loaderVersion"), loaderVersion},
                           {QStringLiteral("icon"), QString()}};
    if (values.value(QStringLiteral("OverrideMemory")) != QLatin1String("false"))
        takeMemory(&candidate->settings, values.value(QStringLiteral("MaxMemAlloc")));
    if (values.value(QStringLiteral("OverrideWindow")) != QLatin1String("false"))
        takeWindow(&candidate->settings, values.value(QStringLiteral("MinecraftWinWidth")),
                   values.value(QStringLiteral("MinecraftWinHeight")));
    return true;
}

// An ATLauncher instance.json; the launcher's own instance records have no "launcher" part.
bool readAtLauncher(const QByteArray &bytes, const QString &fallbackName, Candidate *candidate)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject record = document.object();
    if (!record.value(QLatin1String("launcher")).isObject())
        return false;
    const QJsonObject launcher = record.value(QLatin1String("launcher")).toObject();
    const QString gameVersion = record.value(QLatin1String("id")).toString();
    if (gameVersion.isEmpty())
        return false;
    const QJsonObject loaderRecord = launcher.value(QLatin1String("loaderVersion")).toObject();
    const QString loader = loaderOfName(loaderRecord.value(QLatin1String("type")).toString());
    const QString name = launcher.value(QLatin1String("name")).toString().trimmed();
    candidate->layout = Layout::AtLauncher;
    candidate->instance = {
        {QStringLiteral("name"), name.isEmpty() ? fallbackName : name},
        {QStringLiteral("gameVersion"), gameVersion},
        {QStringLiteral("loader"), loader.isEmpty() ? QStringLiteral("vanilla") : loader},
        {QStringLiteral("loaderVersion"), loader.isEmpty() ? QString() : loaderRecord.value(QLatin1String("version")).toString()},
        {QStringLiteral("icon"), QString()}};
    const QJsonValue memory = launcher.value(QLatin1String("maximumMemory"));
    if (memory.isDouble())
        takeMemory(&candidate->settings, QString::number(memory.toDouble()));
    return true;
}

QByteArray readSmallFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > LayoutFileLimit)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool plainFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// A folder that holds an instance of one of the two layouts.
bool readFolder(const QString &folder, Candidate *candidate)
{
    const QString name = QFileInfo(folder).fileName();
    candidate->path = folder;
    candidate->zip = false;
    candidate->settings = {};
    if (plainFile(folder + QStringLiteral("/instance.cfg")) && plainFile(folder + QStringLiteral("/mmc-pack.json")))
        return readMultiMc(readSmallFile(folder + QStringLiteral("/instance.cfg")),
                           readSmallFile(folder + QStringLiteral("/mmc-pack.json")), name, candidate);
    if (plainFile(folder + QStringLiteral("/instance.json")))
        return readAtLauncher(readSmallFile(folder + QStringLiteral("/instance.json")), name, candidate);
    return false;
}

const Zip::Entry *findEntry(const Zip::Archive &archive, const QString &name)
{
    for (const Zip::Entry &entry : archive.entries()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// An archive with an instance at its root or in its one top folder.
bool readArchive(Zip::Archive &archive, const QString &path, Candidate *candidate, QString *error)
{
    QSet<QString> tops;
    for (const Zip::Entry &entry : archive.entries())
        tops.insert(entry.name.section(u'/', 0, 0) + (entry.name.contains(u'/') ? QStringLiteral("/") : QString()));
    QStringList prefixes{QString()};
    if (tops.size() == 1 && tops.begin()->endsWith(u'/'))
        prefixes.append(*tops.begin());
    const QString fallback = QFileInfo(path).completeBaseName();
    candidate->path = path;
    candidate->zip = true;
    candidate->settings = {};
    for (const QString &prefix : prefixes) {
        candidate->inner = prefix;
        const QString name = prefix.isEmpty() ? fallback : prefix.chopped(1);
        const Zip::Entry *config = findEntry(archive, prefix + QStringLiteral("instance.cfg"));
        const Zip::Entry *pack = findEntry(archive, prefix + QStringLiteral("mmc-pack.json"));
        if (config && pack) {
            const QByteArray configBytes = archive.read(*config, LayoutFileLimit, error);
            const QByteArray packBytes = archive.read(*pack, LayoutFileLimit, error);
            return error->isEmpty() && readMultiMc(configBytes, packBytes, name, candidate);
        }
        if (const Zip::Entry *record = findEntry(archive, prefix + QStringLiteral("instance.json"))) {
            const QByteArray bytes = archive.read(*record, LayoutFileLimit, error);
            return error->isEmpty() && readAtLauncher(bytes, name, candidate);
        }
    }
    return false;
}

QString layoutName(Layout layout)
{
    return layout == Layout::MultiMc ? QStringLiteral("MultiMC / Prism") : QStringLiteral("ATLauncher");
}

QJsonObject row(const Candidate &candidate)
{
    const QString where = QDir::toNativeSeparators(candidate.zip ? candidate.path : QFileInfo(candidate.path).absolutePath());
    return {{QStringLiteral("path"), candidate.path},
            {QStringLiteral("source"),
             layoutName(candidate.layout) + (candidate.zip ? QStringLiteral(" · .zip · ") : QStringLiteral(" · ")) + where},
            {QStringLiteral("instance"), candidate.instance}};
}

// Sub-folders without following links.
QStringList folders(const QString &path)
{
    QStringList list;
    for (const QFileInfo &info : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (!info.isSymLink())
            list.append(info.absoluteFilePath());
    }
    return list;
}

void scanFolder(const QString &path, QMap<QString, Candidate> *found)
{
    const QString root = QDir(path).absolutePath();
    QStringList places{root};
    places += folders(root);
    if (QFileInfo(root + QStringLiteral("/instances")).isDir() && !QFileInfo(root + QStringLiteral("/instances")).isSymLink())
        places += folders(root + QStringLiteral("/instances"));
    for (const QString &place : places) {
        Candidate candidate;
        if (!found->contains(place) && readFolder(place, &candidate))
            found->insert(place, candidate);
    }
    for (const QFileInfo &info : QDir(root).entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (info.isSymLink())
            continue;
        Zip::Archive archive;
        QString error;
        Candidate candidate;
        // An archive that cannot be read is skipped: it is not an instance.
        if (archive.open(info.absoluteFilePath(), {}, &error) && readArchive(archive, info.absoluteFilePath(), &candidate, &error))
            found->insert(info.absoluteFilePath(), candidate);
    }
}

// The usual data folders of the launchers this one imports from.
QStringList usualFolders()
{
    QStringList list;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char *name : {"PrismLauncher", "multimc", "MultiMC", "PolyMC", "ATLauncher"}) {
            const QString folder = data + u'/' + QLatin1String(name);
            if (QFileInfo(folder).isDir())
                list.append(folder);
        }
    }
    return list;
}

Outcome detect(CoreState &state, const Args &args)
{
    const QString path = args.value(QLatin1String("path")).toString();
    QStringList roots;
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        if (!info.isDir())
            return Outcome::fail(QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(path)));
        roots.append(info.absoluteFilePath());
    } else if (!state.testMode) {
        // A test run never looks outside its home.
        roots = usualFolders();
    }
    QMap<QString, Candidate> found;
    for (const QString &root : roots)
        scanFolder(root, &found);
    QJsonArray rows;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        remembered().insert(it.key(), it.value());
        rows.append(row(it.value()));
    }
    return Outcome::ok(rows);
}

QString plainDirectoryOf(const QString &file)
{
    return file.left(file.lastIndexOf(u'/'));
}

// One copy or unpacking into staging; answers once, then deletes itself.
class ImportRun : public QObject
{
public:
    ImportRun(CoreState &state, DeferredReply reply, Candidate candidate, const QJsonValue &requestId)
        : QObject(qApp)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_candidate(std::move(candidate))
    {
        m_staging = m_state.home() + QStringLiteral("/core/staging/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_game = m_staging + QStringLiteral("/game");
        m_cancel = CancelRegistry::enroll([this] { fail(CoreMessage::cancelled()); }, requestId);
        QTimer::singleShot(0, this, [this] { prepare(); });
    }

private:
    struct Item
    {
        QString source; // a file path, or the entry's name in the archive
        QString target; // relative to game/
        qint64 size = 0;
    };

    QString named(const QString &reason) const
    {
        return QStringLiteral("Cannot import %1: %2").arg(QDir::toNativeSeparators(m_candidate.path), reason);
    }

    void prepare()
    {
        if (m_done)
            return;
        // The layout is read again: the folder may have changed since the scan.
        Candidate fresh;
        QString error;
        if (m_candidate.zip) {
            m_archive = std::make_unique<Zip::Archive>();
            if (!m_archive->open(m_candidate.path, {}, &error))
                return fail(named(error));
            // Refused before anything is written.
            if (!m_archive->problem().isEmpty())
                return fail(named(m_archive->problem()));
            if (!readArchive(*m_archive, m_candidate.path, &fresh, &error))
                return fail(named(error.isEmpty() ? QStringLiteral("the instance in it can no longer be read") : error));
            listArchive(fresh);
        } else {
            if (!readFolder(m_candidate.path, &fresh))
                return fail(named(QStringLiteral("the instance there can no longer be read")));
            listFolder(fresh);
        }
        m_candidate = fresh;
        const QStorageInfo disk(m_state.home());
        const qint64 available = disk.isValid() ? disk.bytesAvailable() : -1;
        if (available >= 0 && quint64(m_totalBytes) + FreeSpaceReserve > quint64(available))
            return fail(named(QStringLiteral("there is not enough free space for it")));
        if (!QDir().mkpath(m_game))
            return fail(named(QStringLiteral("the launcher's staging folder cannot be made")));
        next();
    }

    QString gameFolderOf(const QString &base) const
    {
        if (m_candidate.layout == Layout::AtLauncher)
            return base;
        for (const char *name : {".minecraft", "minecraft"}) {
            const QString folder = base + u'/' + QLatin1String(name);
            const QFileInfo info(folder);
            if (info.isDir() && !info.isSymLink())
                return folder;
        }
        return {};
    }

    void listFolder(const Candidate &fresh)
    {
        m_candidate.layout = fresh.layout;
        const QString game = gameFolderOf(fresh.path);
        if (game.isEmpty())
            return;
        QDirIterator it(game, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // Plain files only: links, devices and fifos stay behind.
            struct stat facts{};
            if (::lstat(QFile::encodeName(info.filePath()).constData(), &facts) != 0 || !S_ISREG(facts.st_mode))
                continue;
            const QString relative = info.filePath().mid(game.size() + 1);
            if (fresh.layout == Layout::AtLauncher && relative == QLatin1String("instance.json"))
                continue;
            m_items.append({info.filePath(), relative, info.size()});
            m_totalBytes += info.size();
        }
    }

    void listArchive(const Candidate &fresh)
    {
        QStringList gamePrefixes;
        if (fresh.layout == Layout::AtLauncher) {
            gamePrefixes = {fresh.inner};
        } else {
            for (const char *name : {".minecraft/", "minecraft/"}) {
                const QString prefix = fresh.inner + QLatin1String(name);
                for (const Zip::Entry &entry : m_archive->entries()) {
                    if (entry.name.startsWith(prefix)) {
                        gamePrefixes = {prefix};
                        break;
                    }
                }
                if (!gamePrefixes.isEmpty())
                    break;
            }
        }
        if (gamePrefixes.isEmpty())
            return;
        const QString prefix = gamePrefixes.first();
        for (const Zip::Entry &entry : m_archive->entries()) {
            if (entry.directory || !entry.name.startsWith(prefix))
                continue;
            const QString relative = entry.name.mid(prefix.size());
            if (relative.isEmpty() || (fresh.layout == Layout::AtLauncher && relative == QLatin1String("instance.json")))
                continue;
            m_items.append({entry.name, relative, qint64(entry.size)});
            m_totalBytes += qint64(entry.size);
        }
    }

    void progress(bool force)
    {
        if (!force && m_lastProgress.isValid() && m_lastProgress.elapsed() < ProgressIntervalMs)
            return;
        m_lastProgress.start();
        if (!m_state.push)
            return;
        m_state.push(QStringLiteral("progress"),
                     QJsonObject{{QStringLiteral("stage"),
                                  CoreMessage::coded(QStringLiteral("message.core.importing"),
                                                     {{QStringLiteral("name"), m_candidate.instance.value(QLatin1String("name"))}})},
                                 {QStringLiteral("done"), m_index},
                                 {QStringLiteral("total"), qint64(m_items.size())},
                                 {QStringLiteral("transferred"), m_transferred},
                                 {QStringLiteral("totalBytes"), m_totalBytes}});
    }

    void next()
    {
        if (m_done)
            return;
        QTimer::singleShot(m_state.transferDelayMs, this, [this] { step(); });
    }

    bool makeParent(const QString &target)
    {
        const QString parent = plainDirectoryOf(target);
        if (m_made.contains(parent))
            return true;
        if (!QDir().mkpath(parent))
            return false;
        m_made.insert(parent);
        return true;
    }

    // A plain file only, opened without following a link that may have taken its place.
    bool copyFile(const Item &item, const QString &target, QString *error)
    {
        const int in = ::open(QFile::encodeName(item.source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (in < 0) {
            *error = QStringLiteral("%1 cannot be read").arg(item.target);
            return false;
        }
        struct stat facts{};
        if (::fstat(in, &facts) != 0 || !S_ISREG(facts.st_mode)) {
            ::close(in);
            *error = QStringLiteral("%1 is not a plain file").arg(item.target);
            return false;
        }
        const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (out < 0) {
            ::close(in);
            *error = QStringLiteral("%1 cannot be written").arg(item.target);
            return false;
        }
        bool ok = true;
        // In the kernel where it can: no trip of the bytes through the core.
        for (;;) {
            const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (moved <= 0) {
                ok = moved == 0;
                break;
            }
            m_transferred += moved;
        }
        if (ok) {
            ::close(in);
            if (::close(out) != 0) {
                *error = QStringLiteral("%1 could not be copied").arg(item.target);
                return false;
            }
            return true;
        }
        // Not on this file system: by hand, from where the kernel stopped.
        ok = true;
        static thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
            if (got == 0)
                break;
            if (got < 0) {
                ok = false;
                break;
            }
            ssize_t put = 0;
            while (put < got) {
                const ssize_t wrote = ::write(out, buffer.constData() + put, size_t(got - put));
                if (wrote <= 0) {
                    ok = false;
                    break;
                }
                put += wrote;
            }
            if (!ok)
                break;
            m_transferred += got;
        }
        ::close(in);
        if (::close(out) != 0)
            ok = false;
        if (!ok)
            *error = QStringLiteral("%1 could not be copied").arg(item.target);
        return ok;
    }

    bool unpackFile(const Item &item, const QString &target, qint64 budget, bool *finished, QString *error)
    {
        if (!m_unpacking) {
            const Zip::Entry *entry = findEntry(*m_archive, item.source);
            auto file = std::make_unique<QFile>(target);
            // A new file only: an entry never writes through something already there.
            if (!entry || !file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                *error = QStringLiteral("%1 cannot be written").arg(item.target);
                return false;
            }
            if (!m_archive->begin(*entry, std::move(file), error))
                return false;
            m_unpacking = true;
        }
        QString reason;
        const Zip::Archive::Step step = m_archive->pump(budget, &reason);
        if (step == Zip::Archive::Step::Failed) {
            m_unpacking = false;
            m_archive->abandon();
            *error = QStringLiteral("%1 (%2)").arg(reason, item.target);
            return false;
        }
        *finished = step == Zip::Archive::Step::Done;
        if (*finished) {
            m_unpacking = false;
            m_transferred += item.size;
        }
        return true;
    }

    void step()
    {
        if (m_done)
            return;
        qint64 budget = StepBytes;
        int files = 0;
        while (m_index < m_items.size() && budget > 0 && files < StepFiles) {
            const Item &item = m_items.at(m_index);
            const QString target = m_game + u'/' + item.target;
            if (Zip::nameProblem(item.target).size() || !makeParent(target))
                return fail(named(QStringLiteral("%1 cannot be placed").arg(item.target)));
            QString error;
            if (m_candidate.zip) {
                bool finished = false;
                if (!unpackFile(item, target, budget, &finished, &error))
                    return fail(named(error));
                if (!finished)
                    break;
            } else if (!copyFile(item, target, &error)) {
                return fail(named(error));
            }
            budget -= qMax<qint64>(item.size, 1);
            ++files;
            ++m_index;
        }
        progress(false);
        if (m_index < m_items.size()) {
            next();
            return;
        }
        commit();
    }

    void commit()
    {
        progress(true);
        QJsonObject record = Library::instanceDefaults();
        for (const QJsonObject &part : {m_candidate.instance, m_candidate.settings}) {
            for (auto it = part.begin(); it != part.end(); ++it)
                record.insert(it.key(), it.value());
        }
        // Never a foreign Java or its arguments: a -javaagent could ride along.
        record.insert(QStringLiteral("javaPath"), QString());
        record.insert(QStringLiteral("jvmArgs"), QJsonArray());
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        record.insert(QStringLiteral("id"), id);
        record.insert(QStringLiteral("createdAt"), QDateTime::currentSecsSinceEpoch());
        QString error;
        if (!JsonFile::write(m_staging + QStringLiteral("/instance.json"), record, &error))
            return fail(named(QStringLiteral("its record cannot be written")));
        for (const char *folder : {"mods", "resourcepacks", "shaderpacks", "saves", "config"})
            QDir().mkpath(m_game + u'/' + QLatin1String(folder));
        QDir().mkpath(m_state.instancesPath());
        if (!QDir().rename(m_staging, m_state.instancesPath() + u'/' + id))
            return fail(named(QStringLiteral("it cannot be moved into the library")));
        Library::appendToOrder(m_state, id);
        Journal::append(m_state,
                        QStringLiteral("Imported instance \"%1\" from %2")
                            .arg(record.value(QLatin1String("name")).toString(), QDir::toNativeSeparators(m_candidate.path)));
        finish();
        m_reply.ok(record);
    }

    void fail(const QString &error)
    {
        if (m_done)
            return;
        if (m_unpacking)
            m_archive->abandon();
        m_unpacking = false;
        QDir(m_staging).removeRecursively();
        finish();
        m_reply.fail(error);
    }

    void finish()
    {
        m_done = true;
        CancelRegistry::withdraw(m_cancel);
        deleteLater();
    }

    CoreState &m_state;
    DeferredReply m_reply;
    Candidate m_candidate;
    QString m_staging;
    QString m_game;
    int m_cancel = 0;
    bool m_done = false;
    QList<Item> m_items;
    qsizetype m_index = 0;
    qint64 m_totalBytes = 0;
    qint64 m_transferred = 0;
    QSet<QString> m_made;
    std::unique_ptr<Zip::Archive> m_archive;
    bool m_unpacking = false;
    QElapsedTimer m_lastProgress;
};

Outcome importInstance(CoreState &state, const Args &args)
{
    const QString path = args.value(QLatin1String("path")).toString();
    const auto it = remembered().constFind(path);
    if (path.isEmpty() || it == remembered().cend())
        return Outcome::fail(QStringLiteral("%1 is not an instance found by a scan").arg(QDir::toNativeSeparators(path)));
    const Candidate candidate = it.value();
    const QJsonValue requestId = state.requestId;
    return Outcome::deferred(
        [&state, candidate, requestId](const DeferredReply &reply) { new ImportRun(state, reply, candidate, requestId); });
}

} // namespace

void addImportHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("detect_instances"), detect);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("import_instance"), importInstance);
}
