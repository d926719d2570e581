// Content files of an instance: mods, resource packs, shader packs and data packs,
// all inside the instance's game folder ("game" beside "instance.json").

#include "contentrecords.h"
#include "dispatcher.h"
#include "games.h"
#include "library.h"
#include "messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

namespace {

using Library::ContentKind;

const QString Disabled = QStringLiteral(".disabled");

// The metadata an install recorded that a row carries.
const QStringList &recordedFields()
{
    static const QStringList all{QStringLiteral("title"),     QStringLiteral("description"), QStringLiteral("version"),
                                 QStringLiteral("projectId"), QStringLiteral("versionId"),   QStringLiteral("source"),
                                 QStringLiteral("icon"),      QStringLiteral("iconUrl"),     QStringLiteral("authors")};
    return all;
}

// The metadata an install recorded for a file, laid over its row.
void addRecord(const QHash<QString, QJsonObject> &records, QJsonObject *row)
{
    const auto record = records.constFind(ContentRecords::key(row->value(QLatin1String("kind")).toString(),
                                                              row->value(QLatin1String("world")).toString(),
                                                              row->value(QLatin1String("filename")).toString()));
    if (record == records.constEnd())
        return;
    for (const QString &field : recordedFields()) {
        const QJsonValue value = record->value(field);
        if (value.isString() || (field == QLatin1String("authors") && value.isArray()))
            row->insert(field, value);
    }
}

// The instance's folder ("instance.json" beside "game"), or empty with an error text when there is no such instance.
QString instanceOf(const CoreState &state, const Args &args, QString *error)
{
    return Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), error);
}

// The folder of an instance whose files may change now: not while its game runs.
QString changeableInstance(const CoreState &state, const Args &args, QString *error)
{
    const QString folder = instanceOf(state, args, error);
    if (!folder.isEmpty() && Games::instanceRunning(args.value(QLatin1String("id")).toString())) {
        *error = QStringLiteral("The instance \"%1\" is running").arg(args.value(QLatin1String("id")).toString().left(200));
        return {};
    }
    return folder;
}

Outcome files(CoreState &state, const Args &args)
{
    QString error;
    const QString instance = instanceOf(state, args, &error);
    if (instance.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(Library::contentRows(instance));
}

Outcome refuse(const QString &field, const QJsonValue &value)
{
    return Outcome::fail(QStringLiteral("Refused %1 \"%2\"").arg(field, value.toVariant().toString().left(200)));
}

// Switches one file on or off, or moves it to the instance's trash. Every field
// is checked again here: the rows it names came from outside.
Outcome fileAction(CoreState &state, const Args &args)
{
    QString error;
    const QString instance = changeableInstance(state, args, &error);
    if (instance.isEmpty())
        return Outcome::fail(error);
    const ContentKind *kind = Library::contentKind(args.value(QLatin1String("kind")).toString());
    if (!kind)
        return refuse(QStringLiteral("kind"), args.value(QLatin1String("kind")));

    const QJsonValue worldValue = args.value(QLatin1String("world"));
    if (!worldValue.isUndefined() && !worldValue.isNull() && !worldValue.isString())
        return refuse(QStringLiteral("world"), worldValue);
    const QString world = worldValue.toString();
    const QString game = instance + QStringLiteral("/game");
    QString folder = game + u'/' + kind->folder;
    if (!world.isEmpty()) {
        if (kind->kind != QLatin1String("datapack") || !Library::plainName(world) || world.contains(QChar(0))
            || !QFileInfo(game + QStringLiteral("/saves/") + world).isDir())
            return refuse(QStringLiteral("world"), worldValue);
        folder = game + QStringLiteral("/saves/") + world + QStringLiteral("/datapacks");
    }

    const QString filename = args.value(QLatin1String("filename")).toString();
    const bool disabled = filename.endsWith(Disabled, Qt::CaseInsensitive);
    const QString base = disabled ? filename.chopped(Disabled.size()) : filename;
    if (!Library::plainName(filename) || filename.contains(QChar(0)) || filename.contains(QLatin1String(".."))
        || !base.endsWith(kind->suffix, Qt::CaseInsensitive) || base.size() == kind->suffix.size())
        return refuse(QStringLiteral("filename"), args.value(QLatin1String("filename")));
    const QString path = folder + u'/' + filename;
    const QFileInfo file(path);
    if (!file.isFile() || file.isSymLink())
        return Outcome::fail(QStringLiteral("There is no file %1").arg(filename.left(200)));

    const QString operation = args.value(QLatin1String("operation")).toString();
    const QString from = ContentRecords::key(kind->kind, world, filename);
    if (operation == QLatin1String("toggle")) {
        const QString other = disabled ? base : filename + Disabled;
        const QString otherPath = folder + u'/' + other;
        // Renaming onto an existing file would replace it.
        if (QFileInfo::exists(otherPath) || QFileInfo(otherPath).isSymLink())
            return Outcome::fail(QStringLiteral("%1 already exists").arg(other.left(200)));
        if (!QFile::rename(path, otherPath))
            return Outcome::fail(QStringLiteral("Cannot rename %1").arg(filename.left(200)));
        if (!ContentRecords::move(instance, from, ContentRecords::key(kind->kind, world, other), &error))
            return Outcome::fail(error);
    } else if (operation == QLatin1String("delete")) {
        const QString target = Library::trashTarget(instance, filename, &error);
        if (target.isEmpty())
            return Outcome::fail(error);
        if (!QFile::rename(path, target))
            return Outcome::fail(QStringLiteral("Cannot move %1 to the trash").arg(filename.left(200)));
        // The record went with the file: a later file of that name is not this one.
        if (!ContentRecords::move(instance, from, {}, &error))
            return Outcome::fail(error);
    } else {
        return refuse(QStringLiteral("operation"), args.value(QLatin1String("operation")));
    }
    return Outcome::ok(Library::contentRows(instance));
}

bool copyInto(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        *error = CoreMessage::unreadableFile(source);
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("Cannot import %1: %2").arg(QDir::toNativeSeparators(source), out.errorString());
        return false;
    }
    return true;
}

// Copies the chosen files into the instance's game folder and answers its new file list.
Outcome importFiles(CoreState &state, const Args &args)
{
    QString error;
    const QString instance = changeableInstance(state, args, &error);
    if (instance.isEmpty())
        return Outcome::fail(error);
    const QString game = instance + QStringLiteral("/game");
    const ContentKind *kind = Library::contentKind(args.value(QLatin1String("kind")).toString());
    if (!kind)
        return Outcome::fail(QStringLiteral("Unknown kind of content \"%1\"").arg(args.value(QLatin1String("kind")).toString()));

    // Everything is checked before anything is copied.
    QStringList sources;
    for (const QJsonValue &path : args.value(QLatin1String("paths")).toArray()) {
        const QFileInfo file(path.toString());
        if (!file.isFile())
            return Outcome::fail(CoreMessage::unreadableFile(path.toString()));
        if (!file.fileName().endsWith(kind->suffix, Qt::CaseInsensitive))
            return Outcome::fail(QStringLiteral("%1 is not a %2 file").arg(file.fileName(), kind->suffix));
        sources.append(file.absoluteFilePath());
    }
    if (sources.isEmpty())
        return Outcome::fail(QStringLiteral("No files to import"));

    const QString folder = game + u'/' + kind->folder;
    if (!QDir().mkpath(folder))
        return Outcome::fail(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(folder)));
    for (const QString &source : sources) {
        const QString target = folder + u'/' + QFileInfo(source).fileName();
        if (!copyInto(source, target, &error))
            return Outcome::fail(error);
        // The new copy replaces a switched-off one of the same name.
        QFile::remove(target + Disabled);
    }
    return Outcome::ok(Library::contentRows(instance));
}

} // namespace

QJsonArray Library::contentRows(const QString &instance)
{
    const QHash<QString, QJsonObject> records = ContentRecords::read(instance);
    QJsonArray rows;
    for (Library::ContentFile &file : Library::contentFiles(instance + QStringLiteral("/game"))) {
        addRecord(records, &file.row);
        rows.append(file.row);
    }
    return rows;
}

void addContentHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("files"), files);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("import_files"), importFiles);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("file_action"), fileAction);
}
