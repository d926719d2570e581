// Files the catalogue may not hand out are fetched by the player. A scan looks
// for them in a folder, a supply takes one chosen file; either way only bytes
// whose size and sha1 match the catalogue enter the verified cache
// ("cache/core/verified/<sha1>"), the only place installs read them from.
// Nothing is installed here: the interrupted request runs again afterwards.

#include "catalog.h"
#include "dispatcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

struct Expected
{
    QString filename;
    QString sha1;
    qint64 size = -1;
};

bool plainId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

bool plainSha1(const QString &sha1)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{40}$"));
    return pattern.match(sha1).hasMatch();
}

QString verifiedPath(const CoreState &state, const QString &sha1)
{
    return state.home() + QStringLiteral("/cache/core/verified/") + sha1;
}

// The files of each wanted version, as the offline catalogues list them.
QHash<QString, QList<Expected>> expectedFiles(const CoreState &state, const QStringList &wanted)
{
    QHash<QString, QList<Expected>> found;
    for (const QString &source : {QStringLiteral("modrinth"), QStringLiteral("curseforge")}) {
        const QJsonObject catalogue = Catalog::document(state, source);
        for (const QJsonValue &project : catalogue.value(QLatin1String("projects")).toArray()) {
            for (const QJsonValue &value : project.toObject().value(QLatin1String("versions")).toArray()) {
                const QJsonObject version = value.toObject();
                const QString id = version.value(QLatin1String("id")).toString();
                if (!wanted.contains(id) || found.contains(id))
                    continue;
                QList<Expected> files;
                for (const QJsonValue &entry : version.value(QLatin1String("files")).toArray()) {
                    const QJsonObject file = entry.toObject();
                    Expected expected{file.value(QLatin1String("filename")).toString(),
                                      file.value(QLatin1String("sha1")).toString().toLower(),
                                      qint64(file.value(QLatin1String("size")).toDouble(-1))};
                    if (plainSha1(expected.sha1) && expected.size >= 0)
                        files.append(expected);
                }
                found.insert(id, files);
            }
        }
    }
    return found;
}

QString sha1Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// Copies checked bytes into the verified cache; the copy is hashed again so a
// file changed after its check never lands there.
bool admit(const CoreState &state, const QString &path, const Expected &expected)
{
    const QString target = verifiedPath(state, expected.sha1);
    if (QFileInfo(target).isFile())
        return true;
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qint64 total = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        hash.addData(chunk);
        total += chunk.size();
        if (out.write(chunk) != chunk.size())
            return false;
    }
    if (total != expected.size || QString::fromLatin1(hash.result().toHex()) != expected.sha1) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool insideHome(const CoreState &state, const QString &folder)
{
    const QString home = QFileInfo(state.home()).canonicalFilePath();
    const QString real = QFileInfo(folder).canonicalFilePath();
    return !home.isEmpty() && (real == home || real.startsWith(home + u'/'));
}

QString defaultFolder(const CoreState &state)
{
    if (state.testMode)
        return state.home() + QStringLiteral("/manual-downloads");
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QStringList wantedIds(const QJsonValue &value, QString *error)
{
    QStringList ids;
    for (const QJsonValue &entry : value.toArray()) {
        const QString id = entry.toString();
        if (!plainId(id)) {
            *error = QStringLiteral("A version id is not valid");
            return {};
        }
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

Outcome scan(CoreState &state, const Args &args)
{
    QString error;
    const QStringList wanted = wantedIds(args.value(QLatin1String("versions")), &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    QString folder = args.value(QLatin1String("directory")).toString();
    if (folder.isEmpty()) {
        folder = defaultFolder(state);
        if (state.testMode)
            QDir().mkpath(folder);
    } else if (!QFileInfo(folder).isDir() || (state.testMode && !insideHome(state, folder))) {
        return Outcome::fail(QStringLiteral("The folder cannot be searched: %1").arg(folder.left(200)));
    }

    // Regular files directly in the folder, by name and by size; links are
    // not followed, and nothing is read before it is a candidate.
    QHash<QString, QFileInfo> byName;
    QHash<qint64, QList<QFileInfo>> bySize;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile())
            continue;
        byName.insert(entry.fileName(), entry);
        bySize[entry.size()].append(entry);
    }

    QJsonArray ready;
    // Each candidate is hashed at most once per scan, however many expected
    // files share its size.
    QHash<QString, QString> hashed;
    const QHash<QString, QList<Expected>> expected = expectedFiles(state, wanted);
    for (const QString &id : wanted) {
        const auto files = expected.constFind(id);
        if (files == expected.constEnd() || files->isEmpty())
            continue;
        bool complete = true;
        for (const Expected &file : *files) {
            if (QFileInfo(verifiedPath(state, file.sha1)).isFile())
                continue;
            QList<QFileInfo> candidates;
            const auto named = byName.constFind(file.filename);
            if (named != byName.constEnd() && named->size() == file.size)
                candidates.append(*named);
            for (const QFileInfo &same : bySize.value(file.size)) {
                if (same.fileName() != file.filename)
                    candidates.append(same);
            }
            bool matched = false;
            for (const QFileInfo &candidate : candidates) {
                auto sha1 = hashed.find(candidate.filePath());
                if (sha1 == hashed.end())
                    sha1 = hashed.insert(candidate.filePath(), sha1Of(candidate.filePath()));
                if (*sha1 == file.sha1 && admit(state, candidate.filePath(), file)) {
                    matched = true;
                    break;
                }
            }
            complete = complete && matched;
        }
        if (complete)
            ready.append(id);
    }
    return Outcome::ok(QJsonObject{{QStringLiteral("directory"), folder}, {QStringLiteral("ready"), ready}});
}

Outcome supply(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("versionId")).toString();
    if (!plainId(id))
        return Outcome::fail(QStringLiteral("A version id is not valid"));
    const QString path = args.value(QLatin1String("path")).toString();
    const QFileInfo info(path);
    const QString mismatch = QStringLiteral("The file does not match the expected download");
    if (path.isEmpty() || !info.isFile())
        return Outcome::fail(mismatch);
    const QList<Expected> files = expectedFiles(state, {id}).value(id);
    QString sha1;
    for (const Expected &file : files) {
        if (file.size != info.size())
            continue;
        if (sha1.isEmpty())
            sha1 = sha1Of(path);
        if (sha1 == file.sha1)
            return admit(state, path, file) ? Outcome::ok() : Outcome::fail(mismatch);
    }
    return Outcome::fail(mismatch);
}

} // namespace

void addManualDownloadHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("manual_download_scan"), Catalog::withOrigin(scan));
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("manual_download_supply"), Catalog::withOrigin(supply));
}
