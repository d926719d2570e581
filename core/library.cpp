// The library of instances.

#include "dispatcher.h"
#include "library.h"
#include "messages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString RecordName = QStringLiteral("instance.json");

Outcome list(CoreState &state, const QJsonObject &)
{
    return Outcome::ok(Library::rows(state));
}

} // namespace

QString Library::instanceFolder(const CoreState &state, const QString &id, QString *error)
{
    // The id names a folder: it must not reach outside the library.
    const bool plain = !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
        && !id.contains(u'/') && !id.contains(u'\\') && !id.contains(QChar(0));
    if (!plain) {
        *error = CoreMessage::refusedPath(id);
        return {};
    }
    const QString folder = state.instancesPath() + u'/' + id;
    if (!QFileInfo(folder + u'/' + RecordName).isFile()) {
        *error = CoreMessage::noInstance(id);
        return {};
    }
    return folder;
}

QJsonArray Library::rows(const CoreState &state)
{
    QList<QJsonObject> records;
    const QDir folder(state.instancesPath());
    for (const QString &id : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool readable = false;
        QJsonObject record = JsonFile::read(folder.filePath(id + u'/' + RecordName), &readable);
        if (!readable || !QFileInfo(folder.filePath(id + u'/' + RecordName)).isFile())
            continue;
        record.insert(QStringLiteral("id"), id);
        if (record.value(QLatin1String("name")).toString().isEmpty())
            record.insert(QStringLiteral("name"), id);
        records.append(record);
    }
    // Oldest first; instances made in the same second by their id.
    std::sort(records.begin(), records.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const qint64 left = a.value(QLatin1String("createdAt")).toInteger();
        const qint64 right = b.value(QLatin1String("createdAt")).toInteger();
        if (left != right)
            return left < right;
        return a.value(QLatin1String("id")).toString() < b.value(QLatin1String("id")).toString();
    });
    QJsonArray rows;
    for (const QJsonObject &record : records)
        rows.append(record);
    return rows;
}

void addLibraryHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("list"), list);
}
