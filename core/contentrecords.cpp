#include "contentrecords.h"

#include "corestate.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

struct Cached
{
    QDateTime modified;
    qint64 size = -1;
    QHash<QString, QJsonObject> entries;
};

QString recordsPath(const QString &instanceFolder)
{
    return instanceFolder + QStringLiteral("/content.json");
}

QHash<QString, Cached> &cache()
{
    static QHash<QString, Cached> all;
    return all;
}

} // namespace

QString ContentRecords::key(const QString &kind, const QString &world, const QString &filename)
{
    return kind + u'/' + world + u'/' + filename;
}

QHash<QString, QJsonObject> ContentRecords::read(const QString &instanceFolder)
{
    const QString path = recordsPath(instanceFolder);
    const QFileInfo info(path);
    if (!info.isFile()) {
        cache().remove(path);
        return {};
    }
    Cached &cached = cache()[path];
    if (cached.modified == info.lastModified() && cached.size == info.size())
        return cached.entries;
    cached.modified = info.lastModified();
    cached.size = info.size();
    cached.entries.clear();
    const QJsonObject content = JsonFile::read(path);
    for (auto it = content.begin(); it != content.end(); ++it) {
        // Only well-formed keys; the readers check the names again before using them as paths.
        if (it.key().count(u'/') == 2 && it.value().isObject())
            cached.entries.insert(it.key(), it.value().toObject());
    }
    return cached.entries;
}

bool ContentRecords::move(const QString &instanceFolder, const QString &from, const QString &to, QString *error)
{
    const QString path = recordsPath(instanceFolder);
    if (!QFileInfo(path).isFile())
        return true;
    QJsonObject content = JsonFile::read(path);
    if (!content.contains(from))
        return true;
    // Two writes within the clock's step could look unchanged to read().
    cache().remove(path);
    const QJsonValue entry = content.take(from);
    if (!to.isEmpty())
        content.insert(to, entry);
    return JsonFile::write(path, content, error);
}

bool ContentRecords::write(const QString &instanceFolder, const QHash<QString, QJsonObject> &set, const QStringList &drop,
                           QString *error)
{
    const QString path = recordsPath(instanceFolder);
    QJsonObject content = JsonFile::read(path);
    cache().remove(path);
    for (const QString &key : drop)
        content.remove(key);
    for (auto it = set.begin(); it != set.end(); ++it)
        content.insert(it.key(), it.value());
    return JsonFile::write(path, content, error);
}
