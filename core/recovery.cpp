// Deleting instances so that they can come back, and undoing a group change
// made in the editor. A deleted instance waits whole under "recovery/<key>".

#include "dispatcher.h"
#include "library.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

const QString ReceiptName = QStringLiteral("recovery.json");
const QString KeptFolder = QStringLiteral("instance");

QString recoveryPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/recovery");
}

Outcome deleteWithUndo(CoreState &state, const QJsonObject &args)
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
    if (!QDir().mkpath(kept) || !QDir().rename(folder, kept + u'/' + KeptFolder)) {
        QDir(kept).removeRecursively();
        return Outcome::fail(QStringLiteral("Cannot move the instance \"%1\" away").arg(id));
    }
    Library::forget(state, id);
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
    if (!JsonFile::write(kept + u'/' + ReceiptName, receipt, &error)) {
        // Without its receipt the instance could never come back: leave it where it was.
        QDir().rename(kept + u'/' + KeptFolder, folder);
        QDir(kept).removeRecursively();
        return Outcome::fail(error);
    }
    QStringList order = Library::savedOrder(state);
    if (order.removeAll(id) > 0 && !Library::writeOrder(state, order, &error))
        return Outcome::fail(error);
    return Outcome::ok(receipt);
}

Outcome recoveryRestore(CoreState &state, const QJsonObject &args)
{
    const QString key = args.value(QLatin1String("key")).toString();
    const QString kept = recoveryPath(state) + u'/' + key;
    if (args.value(QLatin1String("kind")).toString() != QLatin1String("deleted") || !Library::plainName(key)
        || !QFileInfo(kept + u'/' + ReceiptName).isFile() || !QFileInfo(kept + u'/' + KeptFolder).isDir())
        return Outcome::fail(QStringLiteral("There is nothing to restore under \"%1\"").arg(key));
    // The receipt on disk is ours; the one sent back only names it.
    const QJsonObject receipt = JsonFile::read(kept + u'/' + ReceiptName);
    const QString id = receipt.value(QLatin1String("id")).toString();
    if (!Library::plainName(id))
        return Outcome::fail(QStringLiteral("There is nothing to restore under \"%1\"").arg(key));
    const QString folder = state.instancesPath() + u'/' + id;
    if (QFileInfo::exists(folder))
        return Outcome::fail(QStringLiteral("An instance \"%1\" exists again").arg(id));
    if (!QDir().mkpath(state.instancesPath()) || !QDir().rename(kept + u'/' + KeptFolder, folder))
        return Outcome::fail(QStringLiteral("Cannot bring the instance \"%1\" back").arg(id));
    Library::forget(state, id);
    QDir(kept).removeRecursively();

    // Back at its old place among the others.
    QStringList order = Library::ids(state);
    order.removeAll(id);
    const qsizetype place = std::clamp<qsizetype>(receipt.value(QLatin1String("place")).toInteger(), 0, order.size());
    order.insert(place, id);
    QString error;
    if (!Library::writeOrder(state, order, &error))
        return Outcome::fail(error);
    return Outcome::ok(Library::row(state, id));
}

Outcome recoveryGroup(CoreState &state, const QJsonObject &args)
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

void addRecoveryHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("delete_with_undo"), deleteWithUndo);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recovery_restore"), recoveryRestore);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("recovery_group"), recoveryGroup);
}
