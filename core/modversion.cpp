// One installed mod switched to another version of its catalogue project. The
// new file's bytes come from the offline catalogue's blobs and are checked in
// staging before the swap: the old file goes to the instance's trash, the new
// one takes its place and content.json follows. A cancel before the swap
// keeps the old file untouched.

#include "cancel.h"
#include "catalog.h"
#include "contentrecords.h"
#include "deferred.h"
#include "dispatcher.h"
#include "journal.h"
#include "library.h"
#include "messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {

const QString Disabled = QStringLiteral(".disabled");

bool modName(const QString &name)
{
    const QString base = name.endsWith(Disabled, Qt::CaseInsensitive) ? name.chopped(Disabled.size()) : name;
    return Library::plainName(name) && !name.contains(QChar(0)) && !name.contains(QLatin1String("..")) && !name.contains(u'\\')
        && base.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive) && base.size() > 4;
}

QString manualPlan(const Catalog::VersionMatch &match, const QString &filename)
{
    QString url = match.project.value(QLatin1String("website_url")).toString();
    if (QUrl(url).scheme() != QLatin1String("https"))
        url.clear();
    const QJsonObject plan{
        {QStringLiteral("files"),
         QJsonArray{QJsonObject{{QStringLiteral("versionId"), match.version.value(QLatin1String("id"))},
                                {QStringLiteral("title"), match.project.value(QLatin1String("title"))},
                                {QStringLiteral("filename"), filename},
                                {QStringLiteral("url"), url}}}},
        {QStringLiteral("ready"), false},
        {QStringLiteral("error"), QString()},
    };
    return QStringLiteral("VYN_MANUAL_DOWNLOAD ") + QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}

struct Change
{
    QString instance;
    QString oldName;
    QString newName;
    QString blob;
    QString sha1;
    qint64 size = 0;
    QString recordKey;
    QJsonObject record;
    Catalog::VersionMatch match;
};

class ModChange : public QObject
{
public:
    ModChange(CoreState &state, DeferredReply reply, Change change, const QJsonValue &requestId)
        : QObject(qApp)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_change(std::move(change))
    {
        m_staging = m_state.home() + QStringLiteral("/core/staging/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_cancel = CancelRegistry::enroll([this] { fail(CoreMessage::cancelled()); }, requestId);
        // The instance deleted or displaced meanwhile ends the change too.
        m_work = Library::enrollWork(QFileInfo(m_change.instance).fileName(), [this] { fail(CoreMessage::cancelled()); });
        later(&ModChange::fetch);
    }

private:
    void later(void (ModChange::*step)())
    {
        QTimer::singleShot(m_state.transferDelayMs, this, [this, step] {
            if (!m_done)
                (this->*step)();
        });
    }

    void progress(qint64 transferred)
    {
        if (m_state.push)
            m_state.push(QStringLiteral("progress"),
                         QJsonObject{{QStringLiteral("stage"), CoreMessage::coded(QStringLiteral("message.core.changingMod"))},
                                     {QStringLiteral("transferred"), transferred},
                                     {QStringLiteral("totalBytes"), m_change.size}});
    }

    // The bytes into staging, checked against the catalogue's size and checksum.
    void fetch()
    {
        QFile in(m_change.blob);
        if (!QDir().mkpath(m_staging) || !in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("The file of this version is not available offline"));
        m_staged = m_staging + u'/' + m_change.newName;
        QFile out(m_staged);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("The new file cannot be written"));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qint64 total = 0;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() || out.write(chunk) != chunk.size())
                return fail(QStringLiteral("The new file cannot be written"));
            hash.addData(chunk);
            total += chunk.size();
        }
        out.close();
        progress(total);
        if (total != m_change.size || QString::fromLatin1(hash.result().toHex()) != m_change.sha1)
            return fail(QStringLiteral("The file of this version does not match its checksum"));
        later(&ModChange::swap);
    }

    void swap()
    {
        const QString mods = m_change.instance + QStringLiteral("/game/mods");
        const QString oldPath = mods + u'/' + m_change.oldName;
        // Keep the old file's state: a switched-off mod stays switched off.
        const bool disabled = m_change.oldName.endsWith(Disabled, Qt::CaseInsensitive);
        const QString newName = m_change.newName + (disabled ? Disabled : QString());
        const QString newPath = mods + u'/' + newName;
        if (newName != m_change.oldName && (QFileInfo::exists(newPath) || QFileInfo(newPath).isSymLink()))
            return fail(QStringLiteral("%1 already exists").arg(newName));
        QString error;
        const QString trashed = Library::trashTarget(m_change.instance, m_change.oldName, &error);
        if (trashed.isEmpty())
            return fail(error);
        if (!QFile::rename(oldPath, trashed))
            return fail(QStringLiteral("Cannot move %1 to the trash").arg(m_change.oldName));
        if (!QFile::rename(m_staged, newPath)) {
            QFile::rename(trashed, oldPath);
            return fail(QStringLiteral("Cannot put the new file in place"));
        }
        // From here on the change is made: the cancel no longer applies.
        CancelRegistry::withdraw(m_cancel);
        m_cancel = 0;
        QJsonObject record = m_change.record;
        record.insert(QStringLiteral("versionId"), m_change.match.version.value(QLatin1String("id")));
        record.insert(QStringLiteral("version"), m_change.match.version.value(QLatin1String("version_number")));
        record.insert(QStringLiteral("source"), m_change.match.source);
        const QString recordsPath = m_change.instance + QStringLiteral("/content.json");
        QJsonObject content = JsonFile::read(recordsPath);
        content.remove(m_change.recordKey);
        content.insert(ContentRecords::key(QStringLiteral("mod"), QString(), newName), record);
        JsonFile::write(recordsPath, content, &error);
        Journal::append(m_state,
                        QStringLiteral("Changed %1 to version %2")
                            .arg(record.value(QLatin1String("title")).toString(m_change.oldName),
                                 m_change.match.version.value(QLatin1String("version_number")).toString()));
        finish();
        m_reply.ok(QJsonObject{{QStringLiteral("filename"), newName},
                               {QStringLiteral("servedBy"), Catalog::servedBy(m_state, m_change.match.source)}});
    }

    void fail(const QString &error)
    {
        if (m_done)
            return;
        QDir(m_staging).removeRecursively();
        finish();
        m_reply.fail(error);
    }

    void finish()
    {
        m_done = true;
        if (m_cancel)
            CancelRegistry::withdraw(m_cancel);
        Library::withdrawWork(m_work);
        QDir(m_staging).removeRecursively();
        deleteLater();
    }

    CoreState &m_state;
    DeferredReply m_reply;
    Change m_change;
    QString m_staging;
    QString m_staged;
    int m_cancel = 0;
    int m_work = 0;
    bool m_done = false;
};

Outcome changeModVersion(CoreState &state, const Args &args)
{
    QString error;
    const QString instance = Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error);
    if (instance.isEmpty())
        return Outcome::fail(error);
    const QString filename = args.value(QLatin1String("filename")).toString();
    if (!modName(filename))
        return Outcome::fail(QStringLiteral("\"%1\" is not the name of a mod file").arg(filename.left(200)));
    const QFileInfo file(instance + QStringLiteral("/game/mods/") + filename);
    if (!file.isFile() || file.isSymLink())
        return Outcome::fail(QStringLiteral("There is no mod %1").arg(filename.left(200)));
    const QString key = ContentRecords::key(QStringLiteral("mod"), QString(), filename);
    const QJsonObject record = ContentRecords::read(instance).value(key);
    const QString projectId = record.value(QLatin1String("projectId")).toString();
    if (projectId.isEmpty())
        return Outcome::fail(QStringLiteral("%1 was not installed from a catalogue").arg(filename.left(200)));
    const QJsonObject stored = Library::record(state, QFileInfo(instance).fileName());
    Catalog::VersionMatch match;
    if (!Catalog::findVersion(state, projectId, record.value(QLatin1String("source")).toString(),
                              args.value(QLatin1String("versionId")).toString(),
                              stored.value(QLatin1String("gameVersion")).toString(),
                              stored.value(QLatin1String("loader")).toString(), &match, &error))
        return Outcome::fail(error);
    const QJsonObject target = match.version.value(QLatin1String("files")).toArray().at(0).toObject();
    const QString newName = target.value(QLatin1String("filename")).toString();
    if (!modName(newName) || newName.endsWith(Disabled, Qt::CaseInsensitive))
        return Outcome::fail(QStringLiteral("The catalogue names no usable file for this version"));
    if (match.project.value(QLatin1String("downloadAllowed")) == QJsonValue(false))
        return Outcome::fail(manualPlan(match, newName));
    const QString sha1 = target.value(QLatin1String("sha1")).toString().toLower();
    Change change{
        instance, filename, newName, Catalog::blobPath(state, sha1), sha1, target.value(QLatin1String("size")).toInteger(),
        key,      record,   match};
    if (change.blob.isEmpty())
        return Outcome::fail(QStringLiteral("The catalogue names no usable file for this version"));
    const QJsonValue requestId = state.requestId;
    return Outcome::deferred(
        [&state, change, requestId](const DeferredReply &reply) { new ModChange(state, reply, change, requestId); });
}

} // namespace

void addModVersionHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("change_mod_version"), changeModVersion);
}
