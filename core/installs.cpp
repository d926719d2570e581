// Catalogue installs: a project's files (and its required dependencies) copied
// from the offline catalogue's blobs into a staging folder one chunk per loop
// turn, checked, then renamed into the instance together. A modpack builds a
// whole new instance in staging, renamed into the library at the end. Nothing
// is committed before every byte is verified; a cancel or a failure leaves the
// instance as it was.

#include "installs.h"
#include "cancel.h"
#include "catalog.h"
#include "contentrecords.h"
#include "deferred.h"
#include "dispatcher.h"
#include "library.h"
#include "messages.h"
#include "testorigin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUuid>

namespace {

const qint64 ChunkSize = 256 * 1024;
const int ProgressIntervalMs = 100;
const QString RecordName = QStringLiteral("instance.json");

QString text(const QJsonObject &object, const char *name)
{
    return object.value(QLatin1String(name)).toString();
}

QString cancelledMessage()
{
    return CoreMessage::coded(QStringLiteral("message.core.cancelled"));
}

// One file to bring in: where its bytes come from and where it goes,
// relative to the instance folder.
struct Planned
{
    QString source; // the verified bytes
    QString target; // relative to the instance folder, e.g. "game/mods/x.jar"
    QString sha1;
    qint64 size = -1;
    QString detail; // the file name shown in the progress
    // What "files" reports of it afterwards; empty for modpack overrides.
    QString kind;
    QString world;
    QString filename;
    QJsonObject note;
};

struct Plan
{
    QList<Planned> files;
    QStringList warnings;
    // Older files of the same projects, relative to the instance folder, and their records.
    QStringList replaced;
    QStringList replacedKeys;
    // A CurseForge install under a test origin asks it for the version record
    // first and fetches the catalogue's bytes from it.
    QUrl origin;
    QString versionId;
};

// A catalogue file name: one plain component with the kind's suffix.
bool plainFileName(const QString &name, const QString &suffix)
{
    return Library::plainName(name) && !name.startsWith(u'.') && name.endsWith(suffix, Qt::CaseInsensitive)
        && name.size() > suffix.size();
}

// An override path of a modpack: relative, inside the game folder.
bool plainRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0)) || path.contains(u':'))
        return false;
    for (const QString &part : path.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool plainSha1(const QString &sha1)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
    return hex.match(sha1).hasMatch();
}

QString contentFolder(const Library::ContentKind &kind, const QString &world)
{
    if (!world.isEmpty())
        return QStringLiteral("game/saves/") + world + QStringLiteral("/datapacks");
    return QStringLiteral("game/") + kind.folder;
}

class Planner
{
public:
    Planner(CoreState &state, QString gameVersion, QString loader, QJsonArray held)
        : m_state(state)
        , m_gameVersion(std::move(gameVersion))
        , m_loader(std::move(loader))
        , m_held(std::move(held))
    {
        for (const QJsonValue &value : m_held)
            m_heldProjects.insert(text(value.toObject(), "projectId"));
        m_heldProjects.remove(QString());
    }

    // The files of one project version and, first, of its required dependencies.
    bool add(const QString &kind, const QString &projectId, const QString &versionId, const QString &world, const QString &base,
             Plan *plan, QString *error)
    {
        m_visited.insert(projectId);
        const auto project = Catalog::find(m_state, projectId, error, kind);
        if (!project)
            return false;
        const QJsonObject record = project->record;
        const QJsonArray versions = record.value(QLatin1String("versions")).toArray();
        QJsonObject version;
        for (const QJsonValue &value : versions) {
            if (text(value.toObject(), "id") == versionId)
                version = value.toObject();
        }
        if (version.isEmpty()) {
            *error = QStringLiteral("The version \"%1\" is not a version of \"%2\"").arg(versionId.left(64), projectId.left(64));
            return false;
        }
        if (!Catalog::fits(version, kind, m_gameVersion, m_loader)) {
            *error = QStringLiteral("The version %1 of \"%2\" does not fit Minecraft %3 with %4")
                         .arg(text(version, "version_number"), text(record, "title"), m_gameVersion, m_loader);
            return false;
        }
        for (const QJsonValue &value : version.value(QLatin1String("dependencies")).toArray()) {
            const QJsonObject dependency = value.toObject();
            if (text(dependency, "dependency_type") != QLatin1String("required"))
                continue;
            const QString id = text(dependency, "project_id");
            // Held already, or met on the way here: a cycle is cut.
            if (m_heldProjects.contains(id) || m_visited.contains(id))
                continue;
            if (!addDependency(id, text(dependency, "version_id"), base, plan, error))
                return false;
        }
        return addFiles(*project, version, kind, world, base, plan, error);
    }

    bool restricted = false;
    QJsonArray manual;
    // Set: a required dependency with no fitting version is left out and named
    // in `unfit` instead of failing the plan.
    bool collectUnfit = false;
    QStringList unfit;

private:
    bool addDependency(const QString &id, const QString &wanted, const QString &base, Plan *plan, QString *error)
    {
        QString problem;
        const auto project = Catalog::find(m_state, id, &problem);
        if (!project) {
            *error = QStringLiteral("A required dependency is missing: %1").arg(problem);
            return false;
        }
        const QString kind = text(project->record, "project_type");
        if (!Library::contentKind(kind)) {
            *error = QStringLiteral("The dependency \"%1\" cannot be installed into an instance").arg(id.left(64));
            return false;
        }
        QString chosen;
        for (const QJsonValue &value : project->record.value(QLatin1String("versions")).toArray()) {
            const QJsonObject version = value.toObject();
            if ((wanted.isEmpty() || text(version, "id") == wanted) && Catalog::fits(version, kind, m_gameVersion, m_loader)) {
                chosen = text(version, "id");
                break;
            }
        }
        if (chosen.isEmpty() && collectUnfit) {
            const QString title = text(project->record, "title");
            if (!unfit.contains(title))
                unfit.append(title);
            return true;
        }
        if (chosen.isEmpty()) {
            *error = QStringLiteral("The required dependency \"%1\" has no version for Minecraft %2 with %3")
                         .arg(text(project->record, "title"), m_gameVersion, m_loader);
            return false;
        }
        return add(kind, id, chosen, {}, base, plan, error);
    }

    bool addFiles(const Catalog::Project &project, const QJsonObject &version, const QString &kind, const QString &world,
                  const QString &base, Plan *plan, QString *error)
    {
        const Library::ContentKind *content = Library::contentKind(kind);
        const QString projectId = text(project.record, "project_id");
        const bool allowed = project.record.value(QLatin1String("downloadAllowed")).toBool(true);
        const QString folder = contentFolder(*content, world);
        for (const QJsonValue &value : version.value(QLatin1String("files")).toArray()) {
            const QJsonObject file = value.toObject();
            const QString filename = text(file, "filename");
            const QString sha1 = text(file, "sha1").toLower();
            if (!plainFileName(filename, content->suffix) || !plainSha1(sha1)) {
                *error = CoreMessage::refusedPath(filename);
                return false;
            }
            Planned planned;
            planned.sha1 = sha1;
            planned.size = qint64(file.value(QLatin1String("size")).toDouble(-1));
            planned.detail = filename;
            planned.kind = kind;
            planned.world = world;
            planned.filename = filename;
            planned.target = base + folder + u'/' + filename;
            planned.note = QJsonObject{
                {QStringLiteral("projectId"), projectId},
                {QStringLiteral("versionId"), text(version, "id")},
                {QStringLiteral("version"), text(version, "version_number")},
                {QStringLiteral("title"), text(project.record, "title")},
                {QStringLiteral("source"), project.source},
                {QStringLiteral("iconUrl"), text(project.record, "icon_url")},
            };
            if (allowed) {
                planned.source = Catalog::blobsFolder(m_state) + u'/' + sha1;
            } else {
                // Restricted: only bytes the player brought in, once verified.
                planned.source = m_state.home() + QStringLiteral("/cache/core/verified/") + sha1;
                if (!QFileInfo(planned.source).isFile()) {
                    restricted = true;
                    const QString site = text(project.record, "website_url");
                    manual.append(QJsonObject{
                        {QStringLiteral("versionId"), text(version, "id")},
                        {QStringLiteral("title"), text(project.record, "title")},
                        {QStringLiteral("filename"), filename},
                        {QStringLiteral("url"), site.startsWith(QLatin1String("https://")) ? site : QString()},
                    });
                }
            }
            plan->files.append(planned);
        }
        // Older files of this project in the same place make way for the new ones.
        if (base.isEmpty()) {
            for (const QJsonValue &value : m_held) {
                const QJsonObject row = value.toObject();
                if (text(row, "projectId") != projectId || text(row, "kind") != kind || text(row, "world") != world)
                    continue;
                plan->replaced.append(folder + u'/' + text(row, "filename"));
                plan->replacedKeys.append(ContentRecords::key(kind, world, text(row, "filename")));
            }
        }
        return true;
    }

    CoreState &m_state;
    QString m_gameVersion;
    QString m_loader;
    QJsonArray m_held;
    QSet<QString> m_heldProjects;
    QSet<QString> m_visited;
};

// The copying and the commit, one chunk per turn of the event loop.
class Install : public QObject
{
public:
    // `folder` is the instance folder, or for a modpack the library folder the
    // new instance is renamed into (with `record` its instance record).
    Install(CoreState &state, DeferredReply reply, Plan plan, QString folder, QJsonObject record, Installs::Rebuild rebuild = {},
            bool library = true)
        : QObject(qApp)
        , m_library(library)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_plan(std::move(plan))
        , m_folder(std::move(folder))
        , m_record(std::move(record))
        , m_rebuild(std::move(rebuild))
        , m_staging(Installs::stagingFolder(state) + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        for (const Planned &file : std::as_const(m_plan.files))
            m_totalBytes += qMax<qint64>(0, file.size);
        m_cancel = CancelRegistry::enroll([this] {
            m_cancel = 0;
            end(Outcome::fail(cancelledMessage()));
        });
        // The instances this work writes into or builds from: one that is
        // deleted or displaced meanwhile ends it as cancelled.
        QStringList instances;
        if (m_record.isEmpty())
            instances.append(QFileInfo(m_folder).fileName());
        if (!m_rebuild.baseFolder.isEmpty())
            instances.append(QFileInfo(m_rebuild.baseFolder).fileName());
        if (m_rebuild.replace)
            instances.append(text(m_record, "id"));
        instances.removeDuplicates();
        for (const QString &instance : std::as_const(instances))
            m_works.append(Library::enrollWork(instance, [this] { end(Outcome::fail(cancelledMessage())); }));
        if (!QDir().mkpath(m_staging)) {
            QTimer::singleShot(0, this, [this] {
                end(Outcome::fail(QStringLiteral("Cannot prepare the download in %1").arg(QDir::toNativeSeparators(m_staging))));
            });
            return;
        }
        if (m_plan.origin.isValid())
            askMetadata();
        else
            schedule();
    }

private:
    // The version record first: the origin may hold it, and a cancel meanwhile
    // aborts the request and commits nothing.
    void askMetadata()
    {
        const QString versionId = m_plan.versionId;
        static const QRegularExpression plainId(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
        if (!plainId.match(versionId).hasMatch()) {
            QTimer::singleShot(0, this, [this] { end(Outcome::fail(QStringLiteral("A version id is not valid"))); });
            return;
        }
        m_abort = TestOrigin::get(
            m_plan.origin, QStringLiteral("/versions/") + versionId + QStringLiteral(".json"), TestOrigin::VersionCap,
            [this, versionId](const QByteArray &body, const QString &error) {
                m_abort = {};
                if (!error.isEmpty()) {
                    end(Outcome::fail(error));
                    return;
                }
                const QJsonDocument document = QJsonDocument::fromJson(body);
                if (!document.isObject() || text(document.object(), "id") != versionId) {
                    end(Outcome::fail(
                        QStringLiteral("The catalogue's record of version \"%1\" does not match").arg(versionId.left(64))));
                    return;
                }
                fetchNext(0);
            });
    }

    // The catalogue's own bytes come from the origin into staging; they are
    // checked like any other source before anything is committed.
    void fetchNext(int from)
    {
        const QString blobs = Catalog::blobsFolder(m_state) + u'/';
        for (int i = from; i < m_plan.files.size(); ++i) {
            Planned &file = m_plan.files[i];
            if (!file.source.startsWith(blobs))
                continue;
            const QString fetched = m_staging + QStringLiteral("/fetched-") + QString::number(i);
            const qint64 cap = file.size >= 0 ? file.size : TestOrigin::BlobCap;
            m_abort = TestOrigin::get(
                m_plan.origin, QStringLiteral("/blobs/") + file.sha1, cap,
                [this, i, fetched](const QByteArray &body, const QString &error) {
                    m_abort = {};
                    if (!error.isEmpty()) {
                        end(Outcome::fail(error));
                        return;
                    }
                    QString unwritten;
                    if (!RecordFile::write(fetched, body, &unwritten)) {
                        end(Outcome::fail(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(fetched))));
                        return;
                    }
                    m_plan.files[i].source = fetched;
                    fetchNext(i + 1);
                });
            return;
        }
        schedule();
    }

    void schedule()
    {
        QTimer::singleShot(Installs::stepPause(m_state), this, [this] {
            if (!m_done)
                step();
        });
    }

    void progress(bool force)
    {
        if (!force && m_sinceProgress.isValid() && m_sinceProgress.elapsed() < ProgressIntervalMs)
            return;
        m_sinceProgress.start();
        const Planned *file = m_index < m_plan.files.size() ? &m_plan.files.at(m_index) : nullptr;
        if (!m_state.push)
            return;
        m_state.push(QStringLiteral("progress"),
                     QJsonObject{
                         {QStringLiteral("stage"), CoreMessage::coded(QStringLiteral("message.core.installDownload"))},
                         {QStringLiteral("detail"), file ? file->detail : QString()},
                         {QStringLiteral("transferred"), double(m_transferred)},
                         {QStringLiteral("totalBytes"), double(m_totalBytes)},
                         {QStringLiteral("done"), m_index},
                         {QStringLiteral("total"), int(m_plan.files.size())},
                     });
    }

    QString stagedPath(int index) const { return m_staging + u'/' + QString::number(index); }

    void step()
    {
        if (m_index >= m_plan.files.size()) {
            commit();
            return;
        }
        const Planned &file = m_plan.files.at(m_index);
        if (!m_source.isOpen()) {
            m_source.setFileName(file.source);
            m_part.setFileName(stagedPath(m_index));
            if (!m_source.open(QIODevice::ReadOnly)) {
                end(Outcome::fail(CoreMessage::unreadableFile(file.source)));
                return;
            }
            if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                end(Outcome::fail(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(m_part.fileName()))));
                return;
            }
            m_hash.reset();
            m_copied = 0;
            progress(true);
        }
        const QByteArray chunk = m_source.read(ChunkSize);
        if (!chunk.isEmpty()) {
            if (m_part.write(chunk) != chunk.size()) {
                end(Outcome::fail(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(m_part.fileName()))));
                return;
            }
            m_hash.addData(chunk);
            m_copied += chunk.size();
            m_transferred += chunk.size();
        }
        if (!m_source.atEnd() && !chunk.isEmpty()) {
            progress(false);
            schedule();
            return;
        }
        m_source.close();
        m_part.close();
        if ((file.size >= 0 && m_copied != file.size) || QString::fromLatin1(m_hash.result().toHex()) != file.sha1) {
            end(Outcome::fail(
                QStringLiteral("The download of %1 is damaged: its size or checksum does not match").arg(file.detail)));
            return;
        }
        ++m_index;
        progress(true);
        schedule();
    }

    void commit()
    {
        QString error;
        const QString id = m_record.isEmpty() ? QFileInfo(m_folder).fileName() : text(m_record, "id");
        const bool modpack = !m_record.isEmpty();
        const QString root = modpack ? m_staging + QStringLiteral("/instance") : m_folder;
        // Only into the instance as it still is: a folder that went away is never made again.
        if ((!modpack && !QFileInfo(m_folder + u'/' + RecordName).isFile())
            || (!m_rebuild.baseFolder.isEmpty() && !QFileInfo(m_rebuild.baseFolder).isDir())) {
            end(Outcome::fail(cancelledMessage()));
            return;
        }
        if (modpack && !layOutInstance(root, &error)) {
            end(Outcome::fail(error));
            return;
        }
        // Every file into place together, or none.
        QList<std::pair<QString, QString>> moved;
        QList<std::pair<QString, QString>> trashed;
        const auto rollBack = [&] {
            for (auto it = moved.crbegin(); it != moved.crend(); ++it)
                QFile::rename(it->second, it->first);
            for (auto it = trashed.crbegin(); it != trashed.crend(); ++it)
                QFile::rename(it->second, it->first);
        };
        const QString trash = m_folder + QStringLiteral("/.trash/") + QString::number(QDateTime::currentMSecsSinceEpoch());
        if (!modpack) {
            for (const QString &old : std::as_const(m_plan.replaced)) {
                const QString from = m_folder + u'/' + old;
                if (!QFileInfo::exists(from))
                    continue;
                const QString to = trash + u'/' + old;
                if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::rename(from, to)) {
                    rollBack();
                    end(Outcome::fail(QStringLiteral("Cannot move the older %1 aside").arg(QFileInfo(old).fileName())));
                    return;
                }
                trashed.append({from, to});
            }
        }
        QHash<QString, QJsonObject> notes;
        for (int i = 0; i < m_plan.files.size(); ++i) {
            const Planned &file = m_plan.files.at(i);
            const QString target = root + u'/' + file.target;
            if (QFileInfo::exists(target) && !modpack) {
                // The same name held by another project: kept aside, not overwritten.
                const QString to = trash + u'/' + file.target;
                if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::rename(target, to)) {
                    rollBack();
                    end(Outcome::fail(QStringLiteral("Cannot move the older %1 aside").arg(file.detail)));
                    return;
                }
                trashed.append({target, to});
            }
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::rename(stagedPath(i), target)) {
                rollBack();
                end(Outcome::fail(
                    QStringLiteral("Cannot write into %1").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()))));
                return;
            }
            moved.append({stagedPath(i), target});
            if (!file.kind.isEmpty())
                notes.insert(ContentRecords::key(file.kind, file.world, file.filename), file.note);
        }
        if (!ContentRecords::write(root, notes, m_plan.replacedKeys, &error)) {
            rollBack();
            end(Outcome::fail(error));
            return;
        }
        if (modpack && m_rebuild.replace) {
            if (!swapIn(root, id, &error)) {
                end(Outcome::fail(error));
                return;
            }
        } else if (modpack) {
            if (!QDir().mkpath(m_folder) || !QDir().rename(root, m_folder + u'/' + id)) {
                end(Outcome::fail(QStringLiteral("Cannot move the new instance into the library")));
                return;
            }
            if (m_library)
                Installs::instanceAdded(m_state, id);
        }
        QJsonArray warnings;
        for (const QString &warning : std::as_const(m_plan.warnings))
            warnings.append(warning);
        end(Outcome::ok(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("warnings"), warnings},
            {QStringLiteral("servedBy"), m_plan.origin.isValid() ? Catalog::ServedByTestOrigin : Catalog::ServedOffline}}));
    }

    // The staged instance takes the place of the one of the same id; the old
    // folder goes only once the new one is in.
    bool swapIn(const QString &root, const QString &id, QString *error)
    {
        if (m_rebuild.beforeSwap) {
            *error = m_rebuild.beforeSwap();
            if (!error->isEmpty())
                return false;
        }
        const QString place = m_folder + u'/' + id;
        const QString aside = m_staging + QStringLiteral("/previous");
        if (!QDir().rename(place, aside)) {
            *error = QStringLiteral("Cannot move the instance aside");
            return false;
        }
        if (!QDir().rename(root, place)) {
            QDir().rename(aside, place);
            *error = QStringLiteral("Cannot move the updated instance into the library");
            return false;
        }
        Library::forget(m_state, id);
        return true;
    }

    // The carried-over files of the base instance, without its content files
    // and their records, which the plan's files replace.
    bool carryOver(const QString &root, QString *error)
    {
        const QString from = m_rebuild.wholeFolder ? m_rebuild.baseFolder : m_rebuild.baseFolder + QStringLiteral("/game");
        const QString to = m_rebuild.wholeFolder ? root : root + QStringLiteral("/game");
        if (QFileInfo::exists(from) && !Library::copyTree(from, to)) {
            *error = QStringLiteral("Cannot copy the files of the instance");
            return false;
        }
        for (const Library::ContentFile &file : Library::contentFiles(root + QStringLiteral("/game"))) {
            if (!QFile::remove(file.path)) {
                *error = QStringLiteral("Cannot leave out %1").arg(QFileInfo(file.path).fileName());
                return false;
            }
        }
        QFile::remove(root + QStringLiteral("/content.json"));
        return true;
    }

    bool layOutInstance(const QString &root, QString *error)
    {
        if (!m_rebuild.baseFolder.isEmpty() && !carryOver(root, error))
            return false;
        bool laidOut = true;
        for (const char *folder : {"game/mods", "game/resourcepacks", "game/shaderpacks", "game/saves", "game/config"})
            laidOut = laidOut && QDir().mkpath(root + u'/' + QLatin1String(folder));
        if (!laidOut || !JsonFile::write(root + u'/' + RecordName, m_record, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("Cannot lay out the new instance");
            return false;
        }
        return true;
    }

    void end(const Outcome &outcome)
    {
        if (m_done)
            return;
        m_done = true;
        if (m_cancel)
            CancelRegistry::withdraw(m_cancel);
        for (const int work : std::as_const(m_works))
            Library::withdrawWork(work);
        // A late answer of the origin is dropped.
        if (const auto abort = std::exchange(m_abort, {}))
            abort();
        m_source.close();
        m_part.close();
        QDir(m_staging).removeRecursively();
        m_reply.send(outcome);
        deleteLater();
    }

    bool m_library = true;
    CoreState &m_state;
    DeferredReply m_reply;
    Plan m_plan;
    QString m_folder;
    QJsonObject m_record;
    Installs::Rebuild m_rebuild;
    QString m_staging;
    int m_cancel = 0;
    QList<int> m_works;
    std::function<void()> m_abort;
    bool m_done = false;
    int m_index = 0;
    qint64 m_copied = 0;
    qint64 m_transferred = 0;
    qint64 m_totalBytes = 0;
    QFile m_source;
    QFile m_part;
    QCryptographicHash m_hash{QCryptographicHash::Sha1};
    QElapsedTimer m_sinceProgress;
};

// A CurseForge project's install under a test origin goes through the origin.
void fromOrigin(const CoreState &state, const QString &projectId, const QString &kind, const QString &versionId, Plan *plan)
{
    const QUrl origin = TestOrigin::origin(state);
    if (!origin.isValid())
        return;
    QString ignored;
    const auto project = Catalog::find(state, projectId, &ignored, kind);
    if (!project || project->source != QLatin1String("curseforge"))
        return;
    plan->origin = origin;
    plan->versionId = versionId;
}

Outcome manualDownload(const Planner &planner)
{
    const QJsonObject plan{
        {QStringLiteral("files"), planner.manual},
        {QStringLiteral("ready"), QJsonArray()},
        {QStringLiteral("error"), QString()},
    };
    return Outcome::fail(QStringLiteral("VYN_MANUAL_DOWNLOAD ")
                         + QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact)));
}

Outcome installContent(CoreState &state, const QString &kind, const QString &id, const QString &projectId,
                       const QString &versionId, const QString &world)
{
    QString error;
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    if (!world.isEmpty()) {
        if (kind != QLatin1String("datapack") || !Library::plainName(world) || world.startsWith(u'.'))
            return Outcome::fail(CoreMessage::refusedPath(world));
        if (!QFileInfo(folder + QStringLiteral("/game/saves/") + world + QStringLiteral("/level.dat")).isFile())
            return Outcome::fail(QStringLiteral("The instance has no world \"%1\"").arg(world.left(64)));
    }
    const QJsonObject record = Library::record(state, id);
    Planner planner(state, text(record, "gameVersion"), text(record, "loader"), Catalog::identified(state, id));
    Plan plan;
    if (!planner.add(kind, projectId, versionId, world, {}, &plan, &error))
        return Outcome::fail(error);
    if (planner.restricted)
        return manualDownload(planner);
    fromOrigin(state, projectId, kind, versionId, &plan);
    return Outcome::deferred([&state, plan, folder](const DeferredReply &reply) { new Install(state, reply, plan, folder, {}); });
}

Outcome installModpack(CoreState &state, const QString &projectId, const QString &versionId)
{
    QString error;
    const auto project = Catalog::find(state, projectId, &error, QStringLiteral("modpack"));
    if (!project)
        return Outcome::fail(error);
    if (text(project->record, "project_type") != QLatin1String("modpack"))
        return Outcome::fail(QStringLiteral("\"%1\" is not a modpack").arg(text(project->record, "title")));
    QJsonObject version;
    for (const QJsonValue &value : project->record.value(QLatin1String("versions")).toArray()) {
        if (text(value.toObject(), "id") == versionId)
            version = value.toObject();
    }
    if (version.isEmpty())
        return Outcome::fail(
            QStringLiteral("The version \"%1\" is not a version of \"%2\"").arg(versionId.left(64), projectId.left(64)));
    const QJsonObject pack = version.value(QLatin1String("pack")).toObject();
    const QString gameVersion = text(pack, "gameVersion");
    const QString loader = text(pack, "loader");
    if (gameVersion.isEmpty() || loader.isEmpty())
        return Outcome::fail(
            QStringLiteral("The modpack version %1 names no game version or loader").arg(text(version, "version_number")));

    Planner planner(state, gameVersion, loader, {});
    Plan plan;
    for (const QJsonValue &value : pack.value(QLatin1String("mods")).toArray()) {
        const QJsonObject mod = value.toObject();
        if (!planner.add(QStringLiteral("mod"), text(mod, "project_id"), text(mod, "version_id"), {}, QStringLiteral("./"), &plan,
                         &error))
            return Outcome::fail(error);
    }
    for (const QJsonValue &value : pack.value(QLatin1String("overrides")).toArray()) {
        const QJsonObject override = value.toObject();
        const QString path = text(override, "path");
        const QString sha1 = text(override, "sha1").toLower();
        if (!plainRelativePath(path) || !plainSha1(sha1))
            return Outcome::fail(CoreMessage::refusedPath(path));
        Planned planned;
        planned.source = Catalog::blobsFolder(state) + u'/' + sha1;
        planned.target = QStringLiteral("game/") + path;
        planned.sha1 = sha1;
        planned.detail = QFileInfo(path).fileName();
        plan.files.append(planned);
    }
    if (planner.restricted)
        return manualDownload(planner);
    // The modpack's files are laid out relative to the new instance.
    for (Planned &file : plan.files) {
        if (file.target.startsWith(QLatin1String("./")))
            file.target = file.target.mid(2);
    }
    fromOrigin(state, projectId, QStringLiteral("modpack"), versionId, &plan);
    const QJsonObject record = Installs::newInstanceRecord(state, text(project->record, "title"), gameVersion, loader);
    return Outcome::deferred(
        [&state, plan, record](const DeferredReply &reply) { new Install(state, reply, plan, state.instancesPath(), record); });
}

Outcome rebuildInstance(CoreState &state, const QList<Installs::Wanted> &wanted, const QJsonObject &record,
                        const Installs::Rebuild &rebuild, bool allowUnfit, QStringList *unfit)
{
    const QString gameVersion = text(record, "gameVersion");
    const QString loader = text(record, "loader");
    QJsonArray held;
    for (const Installs::Wanted &item : wanted)
        held.append(QJsonObject{{QStringLiteral("projectId"), item.projectId}});
    Planner planner(state, gameVersion, loader, held);
    planner.collectUnfit = true;
    Plan plan;
    QString error;
    for (const Installs::Wanted &item : wanted) {
        const qsizetype first = plan.files.size();
        if (!planner.add(item.kind, item.projectId, item.versionId, item.world, QStringLiteral("./"), &plan, &error))
            return Outcome::fail(error);
        // A file the player had switched off stays off; its dependencies come in as usual.
        for (qsizetype i = first; item.disabled && i < plan.files.size(); ++i) {
            Planned &file = plan.files[i];
            if (text(file.note, "projectId") != item.projectId)
                continue;
            file.target += QStringLiteral(".disabled");
            file.filename += QStringLiteral(".disabled");
        }
    }
    *unfit = planner.unfit;
    if (!unfit->isEmpty() && !allowUnfit)
        return Outcome::fail(
            QStringLiteral("Required dependencies have no fitting version: %1").arg(unfit->join(QStringLiteral(", "))));
    if (planner.restricted)
        return manualDownload(planner);
    for (Planned &file : plan.files) {
        if (file.target.startsWith(QLatin1String("./")))
            file.target = file.target.mid(2);
    }
    for (const QString &title : std::as_const(*unfit))
        plan.warnings.append(
            QStringLiteral("%1 was not added: it has no version for Minecraft %2 with %3").arg(title, gameVersion, loader));
    plan.warnings.append(rebuild.warnings);
    return Outcome::deferred([&state, plan, record, rebuild](const DeferredReply &reply) {
        new Install(state, reply, plan, state.instancesPath(), record, rebuild);
    });
}

// The files of exact catalogue versions, and their required dependencies,
// laid out relative to a new instance; a manual-download request when some
// must be fetched by hand.
Outcome planNewInstance(CoreState &state, const QString &gameVersion, const QString &loader,
                        const QList<Installs::Wanted> &entries, Plan *plan)
{
    QString error;
    Planner planner(state, gameVersion, loader, {});
    for (const Installs::Wanted &entry : entries) {
        if (!Library::contentKind(entry.kind) || entry.kind == QLatin1String("datapack"))
            return Outcome::fail(QStringLiteral("Unknown kind of content \"%1\"").arg(entry.kind.left(32)));
        if (!planner.add(entry.kind, entry.projectId, entry.versionId, {}, QStringLiteral("./"), plan, &error))
            return Outcome::fail(error);
    }
    if (planner.restricted)
        return manualDownload(planner);
    for (Planned &file : plan->files) {
        if (file.target.startsWith(QLatin1String("./")))
            file.target = file.target.mid(2);
    }
    return Outcome::ok();
}

// Entries {kind, projectId, versionId} of one game version and loader as a new instance.
Outcome installEntries(CoreState &state, const QString &name, const QString &gameVersion, const QString &loader,
                       const QJsonArray &entries, const QString &folder, bool library)
{
    QList<Installs::Wanted> wanted;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        wanted.append({text(entry, "kind"), text(entry, "projectId"), text(entry, "versionId")});
    }
    Plan plan;
    const Outcome planned = planNewInstance(state, gameVersion, loader, wanted, &plan);
    if (!planned.error.isEmpty())
        return planned;
    const QJsonObject record = Installs::newInstanceRecord(state, name, gameVersion, loader);
    return Outcome::deferred([&state, plan, record, folder, library](const DeferredReply &reply) {
        new Install(state, reply, plan, folder, record, {}, library);
    });
}

Outcome install(CoreState &state, const Args &args)
{
    const QString kind = text(args, "kind");
    const QString projectId = text(args, "projectId");
    const QString versionId = text(args, "versionId");
    if (kind == QLatin1String("modpack")) {
        if (!text(args, "id").isEmpty() || !text(args, "world").isEmpty())
            return Outcome::fail(QStringLiteral("A modpack becomes an instance of its own: no instance or world is given"));
        return installModpack(state, projectId, versionId);
    }
    if (!Library::contentKind(kind))
        return Outcome::fail(QStringLiteral("Unknown kind of content \"%1\"").arg(kind.left(32)));
    return installContent(state, kind, text(args, "id"), projectId, versionId, text(args, "world"));
}

} // namespace

Outcome Installs::buildInstance(CoreState &state, const QJsonObject &record, const QList<Wanted> &entries,
                                const QList<ExtraFile> &extras, std::function<void(const QString &id)> committed)
{
    Plan plan;
    const Outcome planned = planNewInstance(state, text(record, "gameVersion"), text(record, "loader"), entries, &plan);
    if (!planned.error.isEmpty())
        return planned;
    // The extra files' bytes wait in a folder of their own, copied in like downloads.
    const QString extraFolder = stagingFolder(state) + QStringLiteral("/extra-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (qsizetype i = 0; i < extras.size(); ++i) {
        const ExtraFile &extra = extras.at(i);
        if (!plainRelativePath(extra.path)) {
            QDir(extraFolder).removeRecursively();
            return Outcome::fail(CoreMessage::refusedPath(extra.path));
        }
        const QString source = extraFolder + u'/' + QString::number(i);
        QDir().mkpath(extraFolder);
        QString unwritten;
        if (!RecordFile::write(source, extra.data, &unwritten)) {
            QDir(extraFolder).removeRecursively();
            return Outcome::fail(QStringLiteral("Cannot prepare %1").arg(extra.path));
        }
        Planned planned;
        planned.source = source;
        planned.target = extra.path;
        planned.sha1 = QString::fromLatin1(QCryptographicHash::hash(extra.data, QCryptographicHash::Sha1).toHex());
        planned.size = extra.data.size();
        planned.detail = QFileInfo(extra.path).fileName();
        plan.files.append(planned);
    }
    return Outcome::deferred([&state, plan, record, extraFolder, committed](const DeferredReply &reply) {
        const DeferredReply finished([reply, extraFolder, committed](const Outcome &outcome) {
            QDir(extraFolder).removeRecursively();
            if (outcome.error.isEmpty() && committed)
                committed(outcome.result.toObject().value(QLatin1String("id")).toString());
            reply.send(outcome);
        });
        new Install(state, finished, plan, state.instancesPath(), record);
    });
}

int Installs::stepPause(const CoreState &state)
{
    return state.testMode ? qMax(0, state.transferDelayMs) : 0;
}

Outcome Installs::installNew(CoreState &state, const QString &name, const QString &gameVersion, const QString &loader,
                             const QJsonArray &entries, const QString &folder, bool library)
{
    return installEntries(state, name, gameVersion, loader, entries, folder, library);
}

QString Installs::stagingFolder(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/staging");
}

void Installs::removeLeftovers(const CoreState &state)
{
    // Installs, imports and updates stage under the core's folder; copies of
    // instances (duplicates, restore points) under the home's own.
    QDir(stagingFolder(state)).removeRecursively();
    QDir(state.home() + QStringLiteral("/staging")).removeRecursively();
}

Outcome Installs::rebuild(CoreState &state, const QList<Wanted> &wanted, const QJsonObject &record, const Rebuild &rebuild,
                          bool allowUnfit, QStringList *unfit)
{
    return rebuildInstance(state, wanted, record, rebuild, allowUnfit, unfit);
}

void addInstallHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("install"), Catalog::withOrigin(install));
}
