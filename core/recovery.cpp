// Deleting instances so that they can come back, restore points of instances,
// the library's change history, and undoing a group change made in the editor.
// A deleted instance waits whole under "recovery/<key>/instance" beside its
// receipt; a restore point is the instance's own files under
// "pack-update-backups/<key>", with its receipt "checkpoint.json" among them.

#include "dispatcher.h"
#include "folderscan.h"
#include "killpoint.h"
#include "library.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace {

const QString ReceiptName = QStringLiteral("recovery.json");
const QString KeptFolder = QStringLiteral("instance");
const QString PointName = QStringLiteral("checkpoint.json");
const QString HistoryName = QStringLiteral("library-history.json");
// The history document: {"version": 1, "entries": [event, ...]}, oldest first.
const QString HistoryList = QStringLiteral("entries");
constexpr qsizetype HistoryLimit = 500;

QString recoveryPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/recovery");
}

QString pointsPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/pack-update-backups");
}

// Where a restore puts the point's copy together; its receipt lies beside it.
const QString RestorePrefix = QStringLiteral("restore-");
const QString RestoringSuffix = QStringLiteral(".json");

QString restoreStaging(const CoreState &state, const QString &key)
{
    return state.home() + QStringLiteral("/staging/") + RestorePrefix + key;
}

// Keys name folders of the home: one plain component, nothing else.
bool plainKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return pattern.match(key).hasMatch() && !key.contains(QLatin1String("..")) && Library::plainName(key);
}

QJsonObject pointReceipt(const CoreState &state, const QString &id, const QString &key)
{
    const QJsonObject row = Library::row(state, id);
    return {
        {QStringLiteral("kind"), QStringLiteral("checkpoint")},
        {QStringLiteral("key"), key},
        {QStringLiteral("instanceId"), id},
        {QStringLiteral("name"), row.value(QLatin1String("name")).toString()},
        {QStringLiteral("gameVersion"), row.value(QLatin1String("gameVersion")).toString()},
        {QStringLiteral("loader"), row.value(QLatin1String("loader")).toString()},
        {QStringLiteral("savedAt"), QDateTime::currentSecsSinceEpoch()},
    };
}

QString newPointKey(const QString &id)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString tail = QString::number(QRandomGenerator::global()->bounded(0x10000), 16).rightJustified(4, u'0');
    return id + u'-' + stamp + u'-' + tail;
}

// Puts a copy of the instance together in staging as a restore point and
// moves it in whole, so a point is never listed half made: the instance's
// files are the point's own, its receipt beside them.
Outcome makePoint(CoreState &state, const QString &id, const QString &folder)
{
    const QString key = newPointKey(id);
    const QString point = pointsPath(state) + u'/' + key;
    const QString staging = state.home() + QStringLiteral("/staging/point-") + key;
    const QString refused = QStringLiteral("Cannot make a restore point of \"%1\"").arg(id);
    if (!QDir().mkpath(pointsPath(state)) || !QDir().mkpath(state.home() + QStringLiteral("/staging")))
        return Outcome::fail(refused);
    const QJsonObject receipt = pointReceipt(state, id, key);
    const auto fail = [&](const QString &message) {
        QDir(staging).removeRecursively();
        return Outcome::fail(message);
    };
    QStringList leftOut;
    if (!Library::copyTree(folder, staging, &leftOut))
        return fail(QStringLiteral("Cannot copy the instance \"%1\"").arg(id));
    QString error;
    if (!JsonFile::write(staging + u'/' + PointName, receipt, &error))
        return fail(error);
    if (!QDir().rename(staging, point))
        return fail(refused);
    QJsonObject answer = receipt;
    if (!leftOut.isEmpty())
        answer.insert(QStringLiteral("leftOut"), QJsonArray::fromStringList(leftOut));
    return Outcome::ok(answer);
}

// Turns the instance folder itself into a restore point (the state a restore
// displaces). The receipt is written into the folder first and one rename
// makes it a point: a kill before that rename leaves the instance in the
// library (the start takes the receipt out again), after it a whole point.
Outcome displaceIntoPoint(CoreState &state, const QString &id, const QString &folder)
{
    const QString key = newPointKey(id);
    const QString point = pointsPath(state) + u'/' + key;
    const QString refused = QStringLiteral("Cannot make a restore point of \"%1\"").arg(id);
    if (!QDir().mkpath(pointsPath(state)))
        return Outcome::fail(refused);
    const QJsonObject receipt = pointReceipt(state, id, key);
    QString error;
    if (!JsonFile::write(folder + u'/' + PointName, receipt, &error)) {
        QFile::remove(folder + u'/' + PointName);
        return Outcome::fail(error);
    }
    KillPoint::reached(state, "restore-receipt");
    if (!QDir().rename(folder, point)) {
        QFile::remove(folder + u'/' + PointName);
        return Outcome::fail(refused);
    }
    Library::forget(state, id);
    KillPoint::reached(state, "restore-displaced");
    return Outcome::ok(receipt);
}

// Points of the library, newest first; receipts that cannot be read are counted.
QJsonArray listPoints(const QString &root, const QString &receiptName, const QString &idField, const QString &id, int *unreadable)
{
    QJsonArray points;
    const QDir folder(root);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        bool ok = false;
        const QString path = entry.filePath() + u'/' + receiptName;
        const QJsonObject receipt = QFileInfo(path).isFile() ? JsonFile::read(path, &ok) : QJsonObject();
        if (!ok || receipt.isEmpty()) {
            ++*unreadable;
            continue;
        }
        const QString owner = receipt.value(idField).toString();
        if (!id.isEmpty() && owner != id)
            continue;
        QJsonObject point = receipt;
        point.insert(QStringLiteral("key"), entry.fileName());
        point.insert(QStringLiteral("instanceId"), owner);
        points.append(point);
    }
    return points;
}

Outcome recoveryList(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    int unreadable = 0;
    QList<QJsonObject> all;
    for (const QJsonValue &value : listPoints(pointsPath(state), PointName, QStringLiteral("instanceId"), id, &unreadable))
        all.append(value.toObject());
    for (const QJsonValue &value : listPoints(recoveryPath(state), ReceiptName, QStringLiteral("id"), id, &unreadable)) {
        QJsonObject point = value.toObject();
        point.insert(QStringLiteral("kind"), QStringLiteral("deleted"));
        all.append(point);
    }
    std::stable_sort(all.begin(), all.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("savedAt")).toDouble() > b.value(QLatin1String("savedAt")).toDouble();
    });
    QJsonArray entries;
    for (const QJsonObject &point : all)
        entries.append(point);

    bool historyError = false;
    QJsonArray events;
    const QString historyPath = state.home() + u'/' + HistoryName;
    if (QFileInfo::exists(historyPath)) {
        bool ok = false;
        const QJsonObject history = JsonFile::read(historyPath, &ok);
        const QJsonValue list = history.value(HistoryList);
        historyError = !ok || !list.isArray();
        const QJsonArray stored = list.toArray();
        for (qsizetype i = stored.size() - 1; i >= 0; --i) {
            const QJsonObject event = stored.at(i).toObject();
            if (id.isEmpty() || event.value(QLatin1String("instanceId")).toString() == id)
                events.append(event);
        }
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("entries"), entries},
        {QStringLiteral("events"), events},
        {QStringLiteral("historyError"), historyError},
        {QStringLiteral("unreadable"), unreadable},
    });
}

Outcome recoveryCheckpoint(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    QString error;
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    const Outcome made = makePoint(state, id, folder);
    if (made.error.isEmpty())
        Library::recordHistory(state, QStringLiteral("checkpoint"), id,
                               Library::row(state, id).value(QLatin1String("name")).toString());
    return made;
}

// Brings a restore point back under its instance's id; whatever the instance
// is now becomes a point of its own first, so a restore can be undone.
Outcome restorePoint(CoreState &state, const QString &key)
{
    const QString point = pointsPath(state) + u'/' + key;
    const QString refused = QStringLiteral("There is nothing to restore under \"%1\"").arg(key);
    bool ok = false;
    const QJsonObject receipt = QFileInfo(point + u'/' + PointName).isFile() ? JsonFile::read(point + u'/' + PointName, &ok)
                                                                             : QJsonObject();
    const QString id = receipt.value(QLatin1String("instanceId")).toString();
    if (!ok || !Library::plainName(id) || QFileInfo(point).isSymLink())
        return Outcome::fail(refused);
    const QString staging = restoreStaging(state, key);
    const QString restoring = staging + RestoringSuffix;
    QDir(staging).removeRecursively();
    QFile::remove(restoring);
    const auto unstage = [&] {
        QDir(staging).removeRecursively();
        QFile::remove(restoring);
    };
    // The point's files without its receipt are the instance. The restore's
    // own receipt says the copy is whole: from then on a start that finds the
    // instance gone finishes the restore.
    QString error;
    if (!Library::copyTree(point, staging) || !QFile::remove(staging + u'/' + PointName)
        || !JsonFile::write(restoring, QJsonObject{{QStringLiteral("instanceId"), id}}, &error)) {
        unstage();
        return Outcome::fail(error.isEmpty() ? QStringLiteral("Cannot copy the restore point \"%1\"").arg(key) : error);
    }
    KillPoint::reached(state, "restore-copied");
    const QString folder = state.instancesPath() + u'/' + id;
    QString displaced;
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        // Work still running on the current state ends before it moves.
        Library::stopWork(id);
        const Outcome made = displaceIntoPoint(state, id, folder);
        if (!made.error.isEmpty()) {
            unstage();
            return made;
        }
        displaced = pointsPath(state) + u'/' + made.result.toObject().value(QLatin1String("key")).toString();
    }
    if (!QDir().mkpath(state.instancesPath()) || !QDir().rename(staging, folder)) {
        // Put the current state back where it was.
        if (!displaced.isEmpty() && QDir().rename(displaced, folder))
            QFile::remove(folder + u'/' + PointName);
        unstage();
        return Outcome::fail(QStringLiteral("Cannot bring the instance \"%1\" back").arg(id));
    }
    QFile::remove(restoring);
    Library::forget(state, id);
    QStringList order = Library::savedOrder(state);
    if (!order.contains(id)) {
        order.append(id);
        if (!Library::writeOrder(state, order, &error))
            return Outcome::fail(error);
    }
    const QJsonObject row = Library::row(state, id);
    Library::recordHistory(state, QStringLiteral("restored"), id, row.value(QLatin1String("name")).toString());
    return Outcome::ok(row);
}

Outcome deleteWithUndo(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    QString error;
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    const QJsonObject row = Library::row(state, id);
    const int place = int(Library::ids(state).indexOf(id));

    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString kept = recoveryPath(state) + u'/' + key;
    const QJsonObject receipt{
        {QStringLiteral("kind"), QStringLiteral("deleted")},
        {QStringLiteral("key"), key},
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), row.value(QLatin1String("name")).toString()},
        {QStringLiteral("gameVersion"), row.value(QLatin1String("gameVersion")).toString()},
        {QStringLiteral("loader"), row.value(QLatin1String("loader")).toString()},
        {QStringLiteral("savedAt"), QDateTime::currentSecsSinceEpoch()},
        {QStringLiteral("place"), place},
    };
    // The receipt first: a kill before the move leaves a receipt of an
    // instance still in the library, which the next start drops; after it,
    // an instance that can come back.
    if (!QDir().mkpath(kept) || !JsonFile::write(kept + u'/' + ReceiptName, receipt, &error)) {
        QDir(kept).removeRecursively();
        return Outcome::fail(error.isEmpty() ? QStringLiteral("Cannot move the instance \"%1\" away").arg(id) : error);
    }
    KillPoint::reached(state, "delete-receipt");
    // Work still running on the instance ends before it goes.
    Library::stopWork(id);
    if (!QDir().rename(folder, kept + u'/' + KeptFolder)) {
        QDir(kept).removeRecursively();
        return Outcome::fail(QStringLiteral("Cannot move the instance \"%1\" away").arg(id));
    }
    KillPoint::reached(state, "delete-moved");
    Library::forget(state, id);
    QStringList order = Library::savedOrder(state);
    if (order.removeAll(id) > 0 && !Library::writeOrder(state, order, &error))
        return Outcome::fail(error);
    Library::recordHistory(state, QStringLiteral("deleted"), id, receipt.value(QLatin1String("name")).toString());
    return Outcome::ok(receipt);
}

Outcome recoveryRestore(CoreState &state, const Args &args)
{
    const QString key = args.value(QLatin1String("key")).toString();
    const QString kind = args.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("checkpoint") && plainKey(key))
        return restorePoint(state, key);
    const QString kept = recoveryPath(state) + u'/' + key;
    if (kind != QLatin1String("deleted") || !plainKey(key) || !QFileInfo(kept + u'/' + ReceiptName).isFile()
        || !QFileInfo(kept + u'/' + KeptFolder).isDir())
        return Outcome::fail(QStringLiteral("There is nothing to restore under \"%1\"").arg(key));
    // The receipt on disk is ours; the one sent back only names it.
    const QJsonObject receipt = JsonFile::read(kept + u'/' + ReceiptName);
    QString id = receipt.value(QLatin1String("id")).toString();
    if (!Library::plainName(id))
        return Outcome::fail(QStringLiteral("There is nothing to restore under \"%1\"").arg(key));
    QString folder = state.instancesPath() + u'/' + id;
    // The id is taken again (a restore point brought the instance back since):
    // the deleted one comes back beside it, under an id of its own.
    const bool beside = QFileInfo(folder + QStringLiteral("/instance.json")).isFile() || QFileInfo(folder).isSymLink();
    if (beside) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        folder = state.instancesPath() + u'/' + id;
    }
    // A folder there that is no instance (files some work left after the
    // delete) does not keep the instance away: it goes into the instance's
    // trash once the instance is back.
    const QString stray = kept + QStringLiteral("/stray");
    const bool straying = QFileInfo::exists(folder);
    if (straying && !QDir().rename(folder, stray))
        return Outcome::fail(QStringLiteral("Cannot bring the instance \"%1\" back").arg(id));
    if (!QDir().mkpath(state.instancesPath()) || !QDir().rename(kept + u'/' + KeptFolder, folder)) {
        if (straying)
            QDir().rename(stray, folder);
        return Outcome::fail(QStringLiteral("Cannot bring the instance \"%1\" back").arg(id));
    }
    Library::forget(state, id);
    if (beside) {
        QJsonObject record = JsonFile::read(folder + QStringLiteral("/instance.json"));
        if (record.contains(QLatin1String("id"))) {
            record.insert(QStringLiteral("id"), id);
            QString unwritten;
            Library::writeRecord(state, id, record, &unwritten);
        }
    }
    QString ignored;
    const QString trash = straying ? Library::trashTarget(folder, QStringLiteral("left-after-delete"), &ignored) : QString();
    if (!straying || (!trash.isEmpty() && QDir().rename(stray, trash)))
        QDir(kept).removeRecursively();
    else
        QFile::remove(kept + u'/' + ReceiptName); // done: only the stray files stay behind

    // Back at its old place among the others.
    QStringList order = Library::ids(state);
    order.removeAll(id);
    const qsizetype place = std::clamp<qsizetype>(receipt.value(QLatin1String("place")).toInteger(), 0, order.size());
    order.insert(place, id);
    QString error;
    if (!Library::writeOrder(state, order, &error))
        return Outcome::fail(error);
    const QJsonObject restored = Library::row(state, id);
    Library::recordHistory(state, QStringLiteral("restored"), id, restored.value(QLatin1String("name")).toString());
    return Outcome::ok(restored);
}

Outcome recoveryGroup(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    QString error;
    if (args.value(QLatin1String("kind")).toString() != QLatin1String("group"))
        return Outcome::fail(QStringLiteral("This is not a group change"));
    if (Library::instanceFolder(state, id, &error).isEmpty())
        return Outcome::fail(error);
    const QJsonValue group = args.value(QLatin1String("group"));
    const QJsonValue expected = args.value(QLatin1String("expected"));
    if ((!group.isString() && !group.isUndefined()) || (!expected.isString() && !expected.isUndefined()))
        return Outcome::fail(QStringLiteral("A group must be a text"));
    QJsonObject record = Library::record(state, id);
    // Changed again since: putting the old group back would undo the wrong change.
    if (record.value(QLatin1String("group")).toString() != expected.toString())
        return Outcome::fail(QStringLiteral("The group of \"%1\" has changed since").arg(id));
    if (group.toString().isEmpty())
        record.remove(QStringLiteral("group"));
    else
        record.insert(QStringLiteral("group"), group.toString());
    if (!Library::writeRecord(state, id, record, &error))
        return Outcome::fail(error);
    return Outcome::ok(Library::row(state, id));
}

} // namespace

void Library::recordHistory(const CoreState &state, const QString &kind, const QString &instanceId, const QString &name,
                            const QString &title)
{
    const QString path = state.home() + u'/' + HistoryName;
    bool ok = true;
    QJsonObject history = QFileInfo::exists(path) ? JsonFile::read(path, &ok) : QJsonObject();
    const QJsonValue list = history.value(HistoryList);
    // An unreadable history is left exactly as it is.
    if (!ok || (!list.isUndefined() && !list.isArray()))
        return;
    QJsonArray events = list.toArray();
    QJsonObject event{{QStringLiteral("kind"), kind},
                      {QStringLiteral("instanceId"), instanceId},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("savedAt"), QDateTime::currentSecsSinceEpoch()}};
    if (!title.isEmpty())
        event.insert(QStringLiteral("title"), title);
    events.append(event);
    while (events.size() > HistoryLimit)
        events.removeFirst();
    history.insert(HistoryList, events);
    history.insert(QStringLiteral("version"), 1);
    QString error;
    JsonFile::write(path, history, &error);
}

void Library::repairRecovery(const CoreState &state)
{
    const QDir recovery(recoveryPath(state));
    for (const QFileInfo &entry : recovery.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString kept = entry.filePath();
        const QString receiptPath = kept + u'/' + ReceiptName;
        const bool receipted = QFileInfo(receiptPath).isFile();
        const bool holding = QFileInfo(kept + u'/' + KeptFolder).isDir();
        if (receipted && !holding) {
            // Killed before the move: the instance never left the library.
            bool ok = false;
            const QString id = JsonFile::read(receiptPath, &ok).value(QLatin1String("id")).toString();
            if (ok && plainName(id) && QFileInfo(state.instancesPath() + u'/' + id + QStringLiteral("/instance.json")).isFile()
                && QDir(kept).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size() == 1)
                QDir(kept).removeRecursively();
        } else if (!receipted && holding) {
            // Moved away without its receipt (an older core wrote it second):
            // the instance gets one, under its own id while that is free.
            bool ok = false;
            const QJsonObject record = JsonFile::read(kept + u'/' + KeptFolder + QStringLiteral("/instance.json"), &ok);
            QString id = record.value(QLatin1String("id")).toString();
            if (!plainKey(id) || QFileInfo::exists(state.instancesPath() + u'/' + id))
                id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QString name = record.value(QLatin1String("name")).toString();
            const QJsonObject receipt{
                {QStringLiteral("kind"), QStringLiteral("deleted")},
                {QStringLiteral("key"), entry.fileName()},
                {QStringLiteral("id"), id},
                {QStringLiteral("name"), name.isEmpty() ? id : name},
                {QStringLiteral("gameVersion"), record.value(QLatin1String("gameVersion")).toString()},
                {QStringLiteral("loader"), record.value(QLatin1String("loader")).toString()},
                {QStringLiteral("savedAt"), QFileInfo(kept + u'/' + KeptFolder).lastModified().toSecsSinceEpoch()},
                {QStringLiteral("place"), qint64(ids(state).size())},
            };
            QString error;
            JsonFile::write(receiptPath, receipt, &error);
        } else if (!receipted && !holding && QDir(kept).isEmpty()) {
            QDir().rmdir(kept);
        }
    }
    // A restore killed after its copy was whole and the instance had left
    // (displaced into a point, or gone before) is finished: the copy takes
    // the instance's place. Where the instance is still there, the copy goes
    // with the rest of staging.
    const QDir staging(state.home() + QStringLiteral("/staging"));
    for (const QFileInfo &entry : staging.entryInfoList({RestorePrefix + u'*' + RestoringSuffix}, QDir::Files | QDir::Hidden)) {
        const QString copy = entry.filePath().chopped(RestoringSuffix.size());
        bool ok = false;
        const QString id = JsonFile::read(entry.filePath(), &ok).value(QLatin1String("instanceId")).toString();
        const QString folder = state.instancesPath() + u'/' + id;
        if (ok && plainName(id) && QFileInfo(copy).isDir() && !QFileInfo(copy).isSymLink() && !QFileInfo::exists(folder)
            && !QFileInfo(folder).isSymLink() && QDir().mkpath(state.instancesPath()) && QDir().rename(copy, folder)) {
            forget(state, id);
            QStringList order = savedOrder(state);
            QString error;
            if (!order.contains(id)) {
                order.append(id);
                writeOrder(state, order, &error);
            }
        }
        QFile::remove(entry.filePath());
    }
    // A restore killed before it displaced the instance left the point's
    // receipt inside the instance; an instance never holds one otherwise.
    // One look per instance, from the folder's handle: a large library has
    // a folder per instance.
    const QByteArray receiptName = u'/' + PointName.toUtf8();
    FolderScan::eachFolder(state.instancesPath(), false, [&](int instances, const char *instance) {
        const QByteArray receipt = instance + receiptName;
        struct stat info;
        if (::fstatat(instances, receipt.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(instances, receipt.constData(), 0);
    });
}

Outcome Library::checkpoint(CoreState &state, const QString &id)
{
    return recoveryCheckpoint(state, QJsonObject{{QStringLiteral("id"), id}});
}

void addRecoveryHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recovery_list"), recoveryList);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recovery_checkpoint"), recoveryCheckpoint);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("delete_with_undo"), deleteWithUndo);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recovery_restore"), recoveryRestore);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recovery_group"), recoveryGroup);
}
