// Local dedicated servers made from an instance: what the instance could give
// a server (review), the server folder put together from the chosen part of
// it (prepare), its runtime, EULA, process, settings and world backups.
//
// servers/<serverId>/ holds server.json, mods/, config/, world/,
// backups/<backupId>/, runtime/, server.properties, eula.txt and
// logs/latest.log. Every folder is put together in core/staging and renamed
// into place whole; every record is written atomically.

#include "cancel.h"
#include "catalog.h"
#include "deferred.h"
#include "dispatcher.h"
#include "installs.h"
#include "library.h"
#include "messages.h"
#include "serverprocess.h"
#include "ziparchive.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

constexpr qint64 installChunk = 16 * 1024;
constexpr int shutdownBudgetMs = 1000;
const QString programName = QStringLiteral("vyn-server-standin");
const QStringList difficulties{QStringLiteral("peaceful"), QStringLiteral("easy"), QStringLiteral("normal"),
                               QStringLiteral("hard")};
const QStringList gameModes{QStringLiteral("survival"), QStringLiteral("creative"), QStringLiteral("adventure"),
                            QStringLiteral("spectator")};

QString message(const char *key, const QJsonObject &values = {})
{
    return CoreMessage::coded(QStringLiteral("message.core.") + QLatin1String(key), values);
}

bool validId(const QString &id)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return shape.match(id).hasMatch() && id != QLatin1String(".") && id != QLatin1String("..");
}

QString serversRoot(const CoreState &state)
{
    return state.home() + QStringLiteral("/servers");
}

// The canonical path lies strictly under the canonical root.
bool inside(const QString &path, const QString &root)
{
    const QString base = QFileInfo(root).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    return !base.isEmpty() && !real.isEmpty() && real.startsWith(base + u'/');
}

// The folder of an existing server, or empty with the reason.
QString serverFolder(const CoreState &state, const QString &serverId, QString *error)
{
    if (!validId(serverId)) {
        *error = CoreMessage::refusedPath(serverId);
        return {};
    }
    const QString folder = serversRoot(state) + u'/' + serverId;
    if (!QFileInfo(folder + QStringLiteral("/server.json")).isFile() || !inside(folder, serversRoot(state))) {
        *error = message("serverMissing", {{QStringLiteral("id"), serverId}});
        return {};
    }
    return folder;
}

QJsonObject readServer(const QString &folder)
{
    QJsonObject record = JsonFile::read(folder + QStringLiteral("/server.json"));
    record.insert(QStringLiteral("id"), QFileInfo(folder).fileName());
    return record;
}

bool writeServer(const QString &folder, const QJsonObject &record, QString *error)
{
    return JsonFile::write(folder + QStringLiteral("/server.json"), record, error);
}

bool writeText(const QString &path, const QByteArray &bytes)
{
    QString ignored;
    return RecordFile::write(path, bytes, &ignored);
}

// Regular files and folders only: a link in a world or a backup is left behind.
bool copyRegular(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink())
            continue;
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !copyRegular(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

qint64 treeBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

QString stagingFor(const CoreState &state, const QString &what)
{
    return Installs::stagingFolder(state) + u'/' + what + u'-' + QUuid::createUuid().toString(QUuid::Id128);
}

// --- Review ------------------------------------------------------------------

struct Review
{
    QJsonArray mods;
    QJsonArray configs;
    QStringList worlds;
    QString fingerprint;
    QHash<QString, QString> sides; // filename -> side
    QSet<QString> configPaths;
    QString game;
};

// Side and name from a jar's own description, when it has one.
bool describedByJar(const QString &path, QString *side, QString *title)
{
    Zip::Archive archive;
    QString error;
    if (!archive.open(path, Zip::Limits{}, &error))
        return false;
    for (const Zip::Entry &entry : archive.entries()) {
        const bool fabric = entry.name == QLatin1String("fabric.mod.json");
        if (!fabric && entry.name != QLatin1String("quilt.mod.json"))
            continue;
        const QJsonObject description = QJsonDocument::fromJson(archive.read(entry, 1 << 20, &error)).object();
        if (description.isEmpty())
            continue;
        QString environment;
        QString name;
        if (fabric) {
            environment = description.value(QLatin1String("environment")).toString(QStringLiteral("*"));
            name = description.value(QLatin1String("name")).toString();
        } else {
            const QJsonObject loader = description.value(QLatin1String("quilt_loader")).toObject();
            name = loader.value(QLatin1String("metadata")).toObject().value(QLatin1String("name")).toString();
            environment = description.value(QLatin1String("minecraft"))
                              .toObject()
                              .value(QLatin1String("environment"))
                              .toString(QStringLiteral("*"));
        }
        *side = environment == QLatin1String("client") ? QStringLiteral("client") : QStringLiteral("server");
        if (!name.trimmed().isEmpty())
            *title = name.trimmed();
        return true;
    }
    return false;
}

void addStamp(QStringList *stamps, const QString &relative, const QFileInfo &file)
{
    stamps->append(QStringLiteral("%1\t%2\t%3").arg(relative).arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch()));
}

std::optional<Review> review(CoreState &state, const QString &instanceId, QString *error)
{
    const QString instance = Library::instanceFolder(state, instanceId, error);
    if (instance.isEmpty())
        return std::nullopt;
    Review result;
    result.game = instance + QStringLiteral("/game");
    QStringList stamps;

    // Identified files: the catalogue says where a project runs.
    QHash<QString, QString> projects;
    for (const QJsonValue &value : Catalog::identified(state, instanceId)) {
        const QJsonObject row = value.toObject();
        if (row.value(QLatin1String("kind")).toString() == QLatin1String("mod") && row.value(QLatin1String("projectId")).isString())
            projects.insert(row.value(QLatin1String("filename")).toString(), row.value(QLatin1String("projectId")).toString());
    }
    // A content folder that is itself a link is not looked into.
    const auto plainFolder = [](const QString &path) { return !QFileInfo(path).isSymLink(); };
    const QDir mods(result.game + QStringLiteral("/mods"));
    if (plainFolder(mods.path()))
        for (const QFileInfo &file : mods.entryInfoList({QStringLiteral("*.jar")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
            const QString filename = file.fileName();
            QString side = QStringLiteral("unknown");
            QString title = filename;
            bool known = false;
            const auto project = projects.constFind(filename);
            if (project != projects.constEnd()) {
                QString ignored;
                if (const auto found = Catalog::find(state, *project, &ignored)) {
                    known = true;
                    side = found->record.value(QLatin1String("server_side")).toString() == QLatin1String("unsupported")
                        ? QStringLiteral("client")
                        : QStringLiteral("server");
                    const QString named = found->record.value(QLatin1String("title")).toString();
                    if (!named.isEmpty())
                        title = named;
                }
            }
            if (!known)
                describedByJar(file.filePath(), &side, &title);
            result.mods.append(QJsonObject{
                {QStringLiteral("filename"), filename}, {QStringLiteral("title"), title}, {QStringLiteral("side"), side}});
            result.sides.insert(filename, side);
            addStamp(&stamps, QStringLiteral("mods/") + filename, file);
        }

    const QString configRoot = result.game + QStringLiteral("/config");
    QStringList configs;
    QDirIterator configsIt(configRoot, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
    while (plainFolder(configRoot) && configsIt.hasNext()) {
        const QString path = configsIt.next();
        const QString relative = QStringLiteral("config/") + path.mid(configRoot.size() + 1);
        configs.append(relative);
        addStamp(&stamps, relative, configsIt.fileInfo());
    }
    configs.sort();
    for (const QString &path : std::as_const(configs)) {
        result.configs.append(QJsonObject{{QStringLiteral("path"), path}});
        result.configPaths.insert(path);
    }

    const QDir saves(result.game + QStringLiteral("/saves"));
    const QFileInfoList worlds = plainFolder(saves.path())
        ? saves.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)
        : QFileInfoList();
    for (const QFileInfo &world : worlds) {
        const QFileInfo level(world.filePath() + QStringLiteral("/level.dat"));
        if (!level.isFile() || level.isSymLink())
            continue;
        result.worlds.append(world.fileName());
        QDirIterator worldIt(world.filePath(), QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
        while (worldIt.hasNext()) {
            const QString path = worldIt.next();
            addStamp(&stamps, QStringLiteral("saves/") + path.mid(saves.path().size() + 1), worldIt.fileInfo());
        }
    }
    stamps.sort();
    result.fingerprint = QString::fromLatin1(
        QCryptographicHash::hash(stamps.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
    return result;
}

Outcome reviewInstance(CoreState &state, const Args &args)
{
    QString error;
    const auto found = review(state, args.value(QLatin1String("id")).toString(), &error);
    if (!found)
        return Outcome::fail(error);
    return Outcome::ok(QJsonObject{{QStringLiteral("fingerprint"), found->fingerprint},
                                   {QStringLiteral("mods"), found->mods},
                                   {QStringLiteral("configs"), found->configs},
                                   {QStringLiteral("worlds"), QJsonArray::fromStringList(found->worlds)}});
}

// --- Server records ----------------------------------------------------------

QJsonObject defaultSettings(const QJsonObject &instance)
{
    const int memory = instance.value(QLatin1String("memory")).toInt(0);
    return {{QStringLiteral("port"), 25565},
            {QStringLiteral("memory"), memory > 0 ? memory : 4},
            {QStringLiteral("maxPlayers"), 15},
            {QStringLiteral("viewDistance"), 8},
            {QStringLiteral("difficulty"), QStringLiteral("normal")},
            {QStringLiteral("gameMode"), QStringLiteral("survival")},
            {QStringLiteral("javaPath"), instance.value(QLatin1String("javaPath")).toString()}};
}

// The settings in force: the defaults with the stored ones laid over them.
QJsonObject effectiveSettings(const QJsonObject &record)
{
    QJsonObject settings = defaultSettings(record.value(QLatin1String("instance")).toObject());
    const QJsonObject stored = record.value(QLatin1String("settings")).toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

QString oneLine(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// Only the known keys reach the server's own file; the server listens on loopback.
QByteArray properties(const QJsonObject &settings)
{
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("server-ip"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("server-port"), QString::number(settings.value(QLatin1String("port")).toInt(25565))},
        {QStringLiteral("max-players"), QString::number(settings.value(QLatin1String("maxPlayers")).toInt(15))},
        {QStringLiteral("view-distance"), QString::number(settings.value(QLatin1String("viewDistance")).toInt(8))},
        {QStringLiteral("difficulty"), oneLine(settings.value(QLatin1String("difficulty")).toString())},
        {QStringLiteral("gamemode"), oneLine(settings.value(QLatin1String("gameMode")).toString())},
        {QStringLiteral("level-name"), QStringLiteral("world")},
    };
    QByteArray text = "# Written by VYN Launcher\n";
    for (const auto &[key, value] : lines)
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return text;
}

bool wholeNumber(const QJsonValue &value, int low, int high)
{
    const double number = value.toDouble(-1e18);
    return value.isDouble() && std::floor(number) == number && number >= low && number <= high;
}

// Why the Java path cannot be used, or empty.
QString javaProblem(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo java(path);
    if (!java.isAbsolute() || !java.isFile() || !java.isExecutable())
        return message("serverJava", {{QStringLiteral("path"), QDir::toNativeSeparators(path)}});
    return {};
}

int javaMajor(const QString &gameVersion)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = shape.match(gameVersion);
    if (!match.hasMatch())
        return 8;
    const int major = match.captured(1).toInt();
    const int minor = match.captured(2).toInt();
    const int patch = match.captured(3).toInt();
    if (major > 1 || minor > 20 || (minor == 20 && patch >= 5))
        return 21;
    if (minor >= 18)
        return 17;
    if (minor == 17)
        return 16;
    return 8;
}

QSet<QString> &installing()
{
    static QSet<QString> ids;
    return ids;
}

Outcome refuseRunning(const QString &serverId)
{
    if (ServerProcess::running(serverId) || installing().contains(serverId))
        return Outcome::fail(message("serverRunning"));
    return {};
}

Outcome listServers(CoreState &state, const Args &args)
{
    const QString instanceId = args.value(QLatin1String("id")).toString();
    QString error;
    if (Library::instanceFolder(state, instanceId, &error).isEmpty())
        return Outcome::fail(error);
    QList<QJsonObject> found;
    const QDir root(serversRoot(state));
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!validId(name) || !QFileInfo(root.filePath(name + QStringLiteral("/server.json"))).isFile())
            continue;
        const QJsonObject record = readServer(root.filePath(name));
        if (record.value(QLatin1String("instanceId")).toString() == instanceId)
            found.append(record);
    }
    // Newest first, as a new server joins the front of the list.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("createdMs")).toDouble() > b.value(QLatin1String("createdMs")).toDouble();
    });
    QJsonArray list;
    for (const QJsonObject &record : std::as_const(found))
        list.append(record);
    return Outcome::ok(list);
}

QStringList texts(const QJsonValue &value, bool *ok)
{
    QStringList list;
    *ok = value.isArray() || value.isUndefined();
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            *ok = false;
        else if (!list.contains(item.toString()))
            list.append(item.toString());
    }
    return list;
}

Outcome prepare(CoreState &state, const Args &args)
{
    const QString instanceId = args.value(QLatin1String("id")).toString();
    QString error;
    const auto current = review(state, instanceId, &error);
    if (!current)
        return Outcome::fail(error);
    if (args.value(QLatin1String("fingerprint")).toString() != current->fingerprint)
        return Outcome::fail(message("serverChanged"));
    bool modsOk = true;
    bool configsOk = true;
    const QStringList mods = texts(args.value(QLatin1String("mods")), &modsOk);
    const QStringList configs = texts(args.value(QLatin1String("configs")), &configsOk);
    if (!modsOk || !configsOk)
        return Outcome::fail(message("serverSelection"));
    const bool confirmUnknown = args.value(QLatin1String("confirmUnknown")).toBool(false);
    for (const QString &mod : mods) {
        const auto side = current->sides.constFind(mod);
        if (side == current->sides.constEnd())
            return Outcome::fail(message("serverNotReviewed", {{QStringLiteral("name"), mod.left(200)}}));
        if (*side == QLatin1String("client"))
            return Outcome::fail(message("serverClientMod", {{QStringLiteral("name"), mod.left(200)}}));
        if (*side == QLatin1String("unknown") && !confirmUnknown)
            return Outcome::fail(message("serverUnknownMods"));
    }
    for (const QString &path : configs) {
        if (!current->configPaths.contains(path) || !path.startsWith(QLatin1String("config/"))
            || path.split(u'/').contains(QStringLiteral("..")) || QDir::isAbsolutePath(path))
            return Outcome::fail(message("serverNotReviewed", {{QStringLiteral("name"), path.left(200)}}));
    }
    const QJsonValue worldValue = args.value(QLatin1String("world"));
    const QString world = worldValue.toString();
    if ((!worldValue.isString() && !worldValue.isUndefined()) || (!world.isEmpty() && !current->worlds.contains(world)))
        return Outcome::fail(message("serverNoWorld", {{QStringLiteral("name"), world.left(200)}}));

    const QJsonObject instance = Library::record(state, instanceId);
    // Instance ids may hold any plain name; a server id keeps to the safe letters.
    QString stem = instanceId.left(40);
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    stem.replace(unsafe, QStringLiteral("-"));
    const QString serverId = QStringLiteral("%1-%2").arg(stem, QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString staging = stagingFor(state, QStringLiteral("server"));
    const auto fail = [&staging](const QString &text) {
        QDir(staging).removeRecursively();
        return Outcome::fail(text);
    };
    for (const char *folder : {"mods", "config", "world", "backups", "runtime", "logs"}) {
        if (!QDir().mkpath(staging + u'/' + QLatin1String(folder)))
            return fail(message("serverWrite"));
    }
    const QString game = current->game;
    for (const QString &mod : mods) {
        const QString from = game + QStringLiteral("/mods/") + mod;
        if (!inside(from, game) || !QFile::copy(from, staging + QStringLiteral("/mods/") + mod))
            return fail(message("serverWrite"));
    }
    for (const QString &path : configs) {
        const QString from = game + u'/' + path;
        const QString to = staging + u'/' + path;
        if (!inside(from, game + QStringLiteral("/config")) || !QDir().mkpath(QFileInfo(to).absolutePath())
            || !QFile::copy(from, to))
            return fail(message("serverWrite"));
    }
    if (!world.isEmpty()) {
        const QString from = game + QStringLiteral("/saves/") + world;
        if (!inside(from, game + QStringLiteral("/saves")) || !copyRegular(from, staging + QStringLiteral("/world")))
            return fail(message("serverWrite"));
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject record{
        {QStringLiteral("id"), serverId},
        {QStringLiteral("instanceId"), instanceId},
        {QStringLiteral("name"), instance.value(QLatin1String("name")).toString(instanceId)},
        {QStringLiteral("gameVersion"), instance.value(QLatin1String("gameVersion")).toString()},
        {QStringLiteral("loader"), instance.value(QLatin1String("loader")).toString()},
        {QStringLiteral("stage"), QStringLiteral("files")},
        {QStringLiteral("copiedWorld"), world},
        {QStringLiteral("mods"), QJsonArray::fromStringList(mods)},
        {QStringLiteral("configs"), QJsonArray::fromStringList(configs)},
        {QStringLiteral("instance"),
         QJsonObject{{QStringLiteral("memory"), instance.value(QLatin1String("memory"))},
                     {QStringLiteral("javaPath"), instance.value(QLatin1String("javaPath")).toString()}}},
        {QStringLiteral("createdAt"), now / 1000},
        {QStringLiteral("createdMs"), double(now)},
    };
    if (!writeServer(staging, record, &error)
        || !writeText(staging + QStringLiteral("/server.properties"), properties(effectiveSettings(record)))
        || !writeText(staging + QStringLiteral("/eula.txt"), "eula=false\n"))
        return fail(message("serverWrite"));
    if (!QDir().mkpath(serversRoot(state)) || !QDir().rename(staging, serversRoot(state) + u'/' + serverId))
        return fail(message("serverWrite"));
    return Outcome::ok(record);
}

// --- Runtime -----------------------------------------------------------------

// Copies the server program into runtime/ a chunk at a time; "cancel" stops
// it with the old runtime, if any, left as it was.
class Install : public QObject
{
public:
    Install(CoreState &state, DeferredReply reply, QString serverId, QString folder)
        : QObject(qApp)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_id(std::move(serverId))
        , m_folder(std::move(folder))
        , m_staging(stagingFor(state, QStringLiteral("runtime")))
    {
        installing().insert(m_id);
        m_cancel = CancelRegistry::enroll(
            [this] {
                m_cancel = 0;
                fail(CoreMessage::cancelled());
            },
            state.requestId);
        m_source.setFileName(QCoreApplication::applicationDirPath() + u'/' + programName);
        m_part.setFileName(m_staging + u'/' + programName);
        const bool opened = m_source.open(QIODevice::ReadOnly) && QDir().mkpath(m_staging)
            && m_part.open(QIODevice::WriteOnly | QIODevice::Truncate);
        later([this, opened] { opened ? copy() : fail(message("serverWrite")); });
    }

private:
    void later(std::function<void()> step)
    {
        QTimer::singleShot(m_state.transferDelayMs, this, [this, step] {
            if (!m_done)
                step();
        });
    }

    void copy()
    {
        const QByteArray chunk = m_source.read(installChunk);
        if (!chunk.isEmpty() && m_part.write(chunk) != chunk.size())
            return fail(message("serverWrite"));
        m_copied += chunk.size();
        if (m_state.push)
            m_state.push(QStringLiteral("progress"),
                         QJsonObject{{QStringLiteral("stage"), message("serverInstall")},
                                     {QStringLiteral("transferred"), double(m_copied)},
                                     {QStringLiteral("totalBytes"), double(m_source.size())}});
        if (!m_source.atEnd())
            return later([this] { copy(); });
        m_part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_part.close();
        const QString target = m_folder + QStringLiteral("/runtime/") + programName;
        QDir().mkpath(m_folder + QStringLiteral("/runtime"));
        QFile::remove(target);
        if (!QFile::rename(m_part.fileName(), target))
            return fail(message("serverWrite"));
        QJsonObject record = readServer(m_folder);
        record.insert(QStringLiteral("stage"), QStringLiteral("runtime"));
        record.insert(QStringLiteral("runtime"),
                      QJsonObject{{QStringLiteral("javaMajor"), javaMajor(record.value(QLatin1String("gameVersion")).toString())},
                                  {QStringLiteral("installedAt"), QDateTime::currentSecsSinceEpoch()}});
        QString error;
        if (!writeServer(m_folder, record, &error))
            return fail(error);
        finish();
        m_reply.ok(record);
    }

    void fail(const QString &error)
    {
        if (m_done)
            return;
        if (m_part.isOpen())
            m_part.close();
        finish();
        m_reply.fail(error);
    }

    void finish()
    {
        m_done = true;
        if (m_cancel)
            CancelRegistry::withdraw(m_cancel);
        QDir(m_staging).removeRecursively();
        installing().remove(m_id);
        deleteLater();
    }

    CoreState &m_state;
    DeferredReply m_reply;
    QString m_id;
    QString m_folder;
    QString m_staging;
    QFile m_source;
    QFile m_part;
    qint64 m_copied = 0;
    int m_cancel = 0;
    bool m_done = false;
};

Outcome install(CoreState &state, const Args &args)
{
    const QString serverId = args.value(QLatin1String("serverId")).toString();
    QString error;
    const QString folder = serverFolder(state, serverId, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    if (Outcome refused = refuseRunning(serverId); !refused.error.isEmpty())
        return refused;
    return Outcome::deferred(
        [&state, serverId, folder](const DeferredReply &reply) { new Install(state, reply, serverId, folder); });
}

Outcome acceptEula(CoreState &state, const Args &args)
{
    const QString serverId = args.value(QLatin1String("serverId")).toString();
    QString error;
    const QString folder = serverFolder(state, serverId, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    if (args.value(QLatin1String("accepted")).toBool(false) != true)
        return Outcome::fail(message("serverEula"));
    if (Outcome refused = refuseRunning(serverId); !refused.error.isEmpty())
        return refused;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!writeText(folder + QStringLiteral("/eula.txt"),
                   "# Accepted in VYN Launcher at " + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()
                       + "\neula=true\n"))
        return Outcome::fail(message("serverWrite"));
    QJsonObject record = readServer(folder);
    record.insert(QStringLiteral("eulaAcceptedAt"), now);
    if (!writeServer(folder, record, &error))
        return Outcome::fail(error);
    return Outcome::ok(record);
}

// --- Process -----------------------------------------------------------------

Outcome start(CoreState &state, const Args &args)
{
    const QString serverId = args.value(QLatin1String("serverId")).toString();
    QString error;
    const QString folder = serverFolder(state, serverId, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    const QJsonObject record = readServer(folder);
    const QString program = folder + QStringLiteral("/runtime/") + programName;
    if (record.value(QLatin1String("stage")).toString() != QLatin1String("runtime") || !QFileInfo(program).isExecutable())
        return Outcome::fail(message("serverNoRuntime"));
    const QJsonValue accepted = record.value(QLatin1String("eulaAcceptedAt"));
    if (accepted.isUndefined() || accepted.isNull() || accepted == QJsonValue(false))
        return Outcome::fail(message("serverEula"));
    if (Outcome refused = refuseRunning(serverId); !refused.error.isEmpty())
        return refused;
    const QJsonObject settings = effectiveSettings(record);
    const QString java = settings.value(QLatin1String("javaPath")).toString();
    if (const QString problem = javaProblem(java); !problem.isEmpty())
        return Outcome::fail(problem);
    if (!writeText(folder + QStringLiteral("/server.properties"), properties(settings)))
        return Outcome::fail(message("serverWrite"));
    ServerProcess::Launch launch;
    launch.program = program;
    launch.arguments = {QStringLiteral("--java"), java.isEmpty() ? QStringLiteral("auto") : java, QStringLiteral("--version"),
                        record.value(QLatin1String("gameVersion")).toString()};
    launch.folder = folder;
    launch.testMode = state.testMode;
    if (!ServerProcess::start(serverId, launch, &error))
        return Outcome::fail(error);
    return Outcome::ok(ServerProcess::status(serverId));
}

Outcome withServer(CoreState &state, const Args &args, const std::function<Outcome(const QString &, const QString &)> &then)
{
    const QString serverId = args.value(QLatin1String("serverId")).toString();
    QString error;
    const QString folder = serverFolder(state, serverId, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    return then(serverId, folder);
}

Outcome status(CoreState &state, const Args &args)
{
    return withServer(state, args, [](const QString &id, const QString &) { return Outcome::ok(ServerProcess::status(id)); });
}

Outcome console(CoreState &state, const Args &args)
{
    return withServer(state, args, [](const QString &id, const QString &folder) {
        return Outcome::ok(QJsonObject{{QStringLiteral("text"), ServerProcess::console(id, folder)}});
    });
}

Outcome stop(CoreState &state, const Args &args)
{
    return withServer(state, args, [](const QString &id, const QString &) {
        ServerProcess::stop(id);
        return Outcome::ok(ServerProcess::status(id));
    });
}

Outcome forceStop(CoreState &state, const Args &args)
{
    if (args.value(QLatin1String("confirmed")).toBool(false) != true)
        return Outcome::fail(message("serverConfirm"));
    return withServer(state, args, [](const QString &id, const QString &) {
        ServerProcess::kill(id);
        return Outcome::ok(ServerProcess::status(id));
    });
}

// --- Settings ----------------------------------------------------------------

Outcome saveSettings(CoreState &state, const Args &args)
{
    return withServer(state, args, [&args](const QString &id, const QString &folder) {
        if (Outcome refused = refuseRunning(id); !refused.error.isEmpty())
            return refused;
        if (!args.value(QLatin1String("settings")).isObject())
            return Outcome::fail(message("serverSetting", {{QStringLiteral("key"), QStringLiteral("settings")}}));
        QJsonObject record = readServer(folder);
        QJsonObject settings = defaultSettings(record.value(QLatin1String("instance")).toObject());
        const QJsonObject given = args.value(QLatin1String("settings")).toObject();
        for (auto it = given.begin(); it != given.end(); ++it)
            settings.insert(it.key(), it.value());
        const QList<std::tuple<const char *, int, int>> ranges{
            {"port", 1, 65535}, {"memory", 1, 64}, {"maxPlayers", 1, 15}, {"viewDistance", 2, 32}};
        for (const auto &[key, low, high] : ranges) {
            if (!wholeNumber(settings.value(QLatin1String(key)), low, high))
                return Outcome::fail(message("serverSetting", {{QStringLiteral("key"), QLatin1String(key)}}));
        }
        if (!difficulties.contains(settings.value(QLatin1String("difficulty")).toString()))
            return Outcome::fail(message("serverSetting", {{QStringLiteral("key"), QStringLiteral("difficulty")}}));
        if (!gameModes.contains(settings.value(QLatin1String("gameMode")).toString()))
            return Outcome::fail(message("serverSetting", {{QStringLiteral("key"), QStringLiteral("gameMode")}}));
        if (!settings.value(QLatin1String("javaPath")).isString())
            return Outcome::fail(message("serverSetting", {{QStringLiteral("key"), QStringLiteral("javaPath")}}));
        if (const QString problem = javaProblem(settings.value(QLatin1String("javaPath")).toString()); !problem.isEmpty())
            return Outcome::fail(problem);
        record.insert(QStringLiteral("settings"), settings);
        QString error;
        if (!writeText(folder + QStringLiteral("/server.properties"), properties(settings)) || !writeServer(folder, record, &error))
            return Outcome::fail(message("serverWrite"));
        return Outcome::ok(record);
    });
}

// --- Backups -----------------------------------------------------------------

QJsonArray backupRows(const QString &folder)
{
    QList<QJsonObject> rows;
    const QDir backups(folder + QStringLiteral("/backups"));
    for (const QString &name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QJsonObject row = JsonFile::read(backups.filePath(name + QStringLiteral("/backup.json")));
        if (validId(name) && row.value(QLatin1String("id")).toString() == name)
            rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("createdMs")).toDouble() > b.value(QLatin1String("createdMs")).toDouble();
    });
    QJsonArray list;
    for (const QJsonObject &row : std::as_const(rows))
        list.append(QJsonObject{{QStringLiteral("id"), row.value(QLatin1String("id"))},
                                {QStringLiteral("createdAt"), row.value(QLatin1String("createdAt"))},
                                {QStringLiteral("bytes"), row.value(QLatin1String("bytes"))}});
    return list;
}

// A copy of the server's world as a new backup; its id, or empty with the reason.
QString backupWorld(const CoreState &state, const QString &folder, QString *error)
{
    const QString world = folder + QStringLiteral("/world");
    if (!QFileInfo(world).isDir()) {
        *error = message("serverNoWorld", {{QStringLiteral("name"), QStringLiteral("world")}});
        return {};
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString id = now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int n = 2; QFileInfo::exists(folder + QStringLiteral("/backups/") + id); ++n)
        id = now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u'-' + QString::number(n);
    const QString staging = stagingFor(state, QStringLiteral("backup"));
    const QJsonObject row{{QStringLiteral("id"), id},
                          {QStringLiteral("createdAt"), now.toSecsSinceEpoch()},
                          {QStringLiteral("createdMs"), double(now.toMSecsSinceEpoch())},
                          {QStringLiteral("bytes"), double(treeBytes(world))}};
    QString ignored;
    if (!copyRegular(world, staging + QStringLiteral("/world"))
        || !JsonFile::write(staging + QStringLiteral("/backup.json"), row, &ignored)
        || !QDir().mkpath(folder + QStringLiteral("/backups"))
        || !QDir().rename(staging, folder + QStringLiteral("/backups/") + id)) {
        QDir(staging).removeRecursively();
        *error = message("serverWrite");
        return {};
    }
    return id;
}

Outcome backups(CoreState &state, const Args &args)
{
    return withServer(state, args, [](const QString &, const QString &folder) { return Outcome::ok(backupRows(folder)); });
}

Outcome backup(CoreState &state, const Args &args)
{
    return withServer(state, args, [&state](const QString &id, const QString &folder) {
        if (Outcome refused = refuseRunning(id); !refused.error.isEmpty())
            return refused;
        QString error;
        const QString backupId = backupWorld(state, folder, &error);
        if (backupId.isEmpty())
            return Outcome::fail(error);
        return Outcome::ok(QJsonObject{{QStringLiteral("id"), backupId}});
    });
}

// The current world is kept as a backup first; then the chosen backup's copy
// takes its place in one rename.
Outcome restore(CoreState &state, const Args &args)
{
    return withServer(state, args, [&state, &args](const QString &id, const QString &folder) {
        if (args.value(QLatin1String("confirmed")).toBool(false) != true)
            return Outcome::fail(message("serverConfirm"));
        if (Outcome refused = refuseRunning(id); !refused.error.isEmpty())
            return refused;
        const QString backupId = args.value(QLatin1String("backupId")).toString();
        const QString source = folder + QStringLiteral("/backups/") + backupId + QStringLiteral("/world");
        if (!validId(backupId) || !QFileInfo(source).isDir() || !inside(source, folder + QStringLiteral("/backups")))
            return Outcome::fail(message("serverNoBackup", {{QStringLiteral("id"), backupId.left(64)}}));
        QString error;
        QString saved;
        if (QFileInfo(folder + QStringLiteral("/world")).isDir()) {
            saved = backupWorld(state, folder, &error);
            if (saved.isEmpty())
                return Outcome::fail(error);
        }
        const QString staging = stagingFor(state, QStringLiteral("restore"));
        const QString world = folder + QStringLiteral("/world");
        if (!copyRegular(source, staging + QStringLiteral("/world"))) {
            QDir(staging).removeRecursively();
            return Outcome::fail(message("serverWrite"));
        }
        if (QFileInfo::exists(world) && !QDir().rename(world, staging + QStringLiteral("/old"))) {
            QDir(staging).removeRecursively();
            return Outcome::fail(message("serverWrite"));
        }
        if (!QDir().rename(staging + QStringLiteral("/world"), world)) {
            QDir().rename(staging + QStringLiteral("/old"), world);
            QDir(staging).removeRecursively();
            return Outcome::fail(message("serverWrite"));
        }
        QDir(staging).removeRecursively();
        return Outcome::ok(QJsonObject{{QStringLiteral("restored"), backupId}, {QStringLiteral("saved"), saved}});
    });
}

// --- Folders -----------------------------------------------------------------

Outcome showFolder(const CoreState &state, const QString &folder)
{
    if (state.testMode)
        return Outcome::ok();
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {folder}))
        return Outcome::fail(message("serverFolder"));
    return Outcome::ok();
}

Outcome openFolder(CoreState &state, const Args &args)
{
    return withServer(state, args, [&state](const QString &, const QString &folder) { return showFolder(state, folder); });
}

Outcome openBackupFolder(CoreState &state, const Args &args)
{
    return withServer(state, args, [&state](const QString &, const QString &folder) {
        QDir().mkpath(folder + QStringLiteral("/backups"));
        return showFolder(state, folder + QStringLiteral("/backups"));
    });
}

} // namespace

void addLocalServerHandlers(Dispatcher &dispatcher)
{
    const QList<std::pair<const char *, Handler>> actions{
        {"local_server_review", reviewInstance},
        {"local_server_list", listServers},
        {"local_server_prepare", prepare},
        {"local_server_install", install},
        {"local_server_eula", acceptEula},
        {"local_server_start", start},
        {"local_server_status", status},
        {"local_server_console", console},
        {"local_server_stop", stop},
        {"local_server_force_stop", forceStop},
        {"local_server_settings", saveSettings},
        {"local_server_backups", backups},
        {"local_server_backup", backup},
        {"local_server_restore", restore},
        {"local_server_folder", openFolder},
        {"local_server_backup_folder", openBackupFolder},
    };
    for (const auto &[action, handler] : actions)
        dispatcher.addAction(QStringLiteral("minecraft"), QLatin1String(action), handler);
    // Servers still running when the core ends are asked to stop, then killed,
    // within the time the front end gives the core to end.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { ServerProcess::shutdownAll(shutdownBudgetMs); });
}
