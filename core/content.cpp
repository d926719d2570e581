// Content files of an instance: mods, resource packs, shader packs and data packs,
// all inside the instance's game folder ("game" beside "instance.json").

#include "dispatcher.h"
#include "library.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

namespace {

using Library::ContentKind;

const QString Disabled = QStringLiteral(".disabled");

// The game folder of an instance, or empty with an error text when there is no such instance.
QString gameFolder(const CoreState &state, const QJsonObject &args, QString *error)
{
    const QString instance = Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), error);
    return instance.isEmpty() ? QString() : instance + QStringLiteral("/game");
}

QJsonArray fileRows(const QString &game)
{
    QJsonArray rows;
    for (const Library::ContentFile &file : Library::contentFiles(game))
        rows.append(file.row);
    return rows;
}

Outcome files(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString game = gameFolder(state, args, &error);
    if (game.isEmpty())
        return Outcome::fail(error);
    return Outcome::ok(fileRows(game));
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
Outcome importFiles(CoreState &state, const QJsonObject &args)
{
    QString error;
    const QString game = gameFolder(state, args, &error);
    if (game.isEmpty())
        return Outcome::fail(error);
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
    return Outcome::ok(fileRows(game));
}

} // namespace

void addContentHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("files"), files);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("import_files"), importFiles);
}
