// The Minecraft accounts, kept in the home's "accounts.json":
//
//   {"accounts": [{"id": "…", "name": "Steve", "offline": false, …}, …]}
//
// No sign-in happens here, so nothing in this core adds to the file; a fresh
// home has no accounts.

#include "dispatcher.h"
#include "messages.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

namespace {

Outcome accounts(CoreState &state, const QJsonObject &)
{
    const QString path = state.accountsPath();
    bool readable = false;
    const QJsonObject file = JsonFile::read(path, &readable);
    const QJsonValue list = file.value(QLatin1String("accounts"));
    if (!readable || !(list.isArray() || list.isUndefined()))
        return Outcome::fail(CoreMessage::unreadableFile(path));

    // Only what the account list shows leaves the core: whatever else a record
    // holds (tokens of a sign-in among it) stays in the file.
    QJsonArray rows;
    QSet<QString> seen;
    for (const QJsonValue &entry : list.toArray()) {
        const QJsonObject record = entry.toObject();
        const QString id = record.value(QLatin1String("id")).toString();
        // Rows are told apart by id; one without an id, or a repeated one, cannot be chosen.
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        rows.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), record.value(QLatin1String("name")).toString()},
            {QStringLiteral("offline"), record.value(QLatin1String("offline")).toBool()},
        });
    }
    return Outcome::ok(rows);
}

} // namespace

void addAccountHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("accounts"), accounts);
}
