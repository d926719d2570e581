// How much disk an instance's game folder takes, by kind of content.

#include "dispatcher.h"
#include "library.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const qint64 WalkLimitMs = 2000;

QString categoryOf(const QString &top)
{
    if (top == QLatin1String("mods"))
        return QStringLiteral("mods");
    if (top == QLatin1String("saves"))
        return QStringLiteral("worlds");
    if (top == QLatin1String("resourcepacks"))
        return QStringLiteral("resourcepacks");
    if (top == QLatin1String("shaderpacks"))
        return QStringLiteral("shaders");
    if (top == QLatin1String("config"))
        return QStringLiteral("config");
    return QStringLiteral("other");
}

Outcome storage(CoreState &state, const Args &args)
{
    QString error;
    const QString folder = Library::instanceFolder(state, args.value(QLatin1String("id")).toString(), &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    const QString game = folder + QStringLiteral("/game");
    const QStringList order{QStringLiteral("mods"),    QStringLiteral("worlds"), QStringLiteral("resourcepacks"),
                            QStringLiteral("shaders"), QStringLiteral("config"), QStringLiteral("other")};
    QHash<QString, qint64> bytes;
    qint64 total = 0;
    bool incomplete = false;
    QElapsedTimer clock;
    clock.start();
    // Links are counted as nothing and never followed.
    QDirIterator it(game, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (clock.elapsed() > WalkLimitMs) {
            incomplete = true;
            break;
        }
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile() || info.isSymLink())
            continue;
        const QString relative = info.filePath().mid(game.size() + 1);
        const qsizetype slash = relative.indexOf(u'/');
        const QString kind = slash < 0 ? QStringLiteral("other") : categoryOf(relative.left(slash));
        bytes[kind] += info.size();
        total += info.size();
    }
    QJsonArray categories;
    for (const QString &kind : order)
        categories.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("bytes"), double(bytes.value(kind))}});
    return Outcome::ok(QJsonObject{{QStringLiteral("total"), double(total)},
                                   {QStringLiteral("incomplete"), incomplete},
                                   {QStringLiteral("categories"), categories}});
}

} // namespace

void addInstanceStorageHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("storage"), storage);
}
