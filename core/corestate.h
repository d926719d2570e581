#pragma once

#include "args.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

// Where the core keeps its data and what it remembers of the running session.
class CoreState
{
public:
    explicit CoreState(const QString &home);

    // VYN_QT_HOME, else the same folder under the user's data folder that the front end uses.
    static QString defaultHome();
    // The user's own home: the front end's folder under the user's data folder.
    static QString userHome();

    QString home() const { return m_home; }
    QString settingsPath() const;
    QString instancesPath() const;
    QString picturesPath() const;
    QString accountsPath() const;
    QString skinsPath() const;

    // What the front end last told about itself.
    QJsonObject windowState;
    QString presenceMode;

    // Sends an event to the front end while a handler's work goes on.
    std::function<void(const QString &name, const QJsonValue &payload)> push;
    // Test mode shortens and paces long work: the wait before each progress
    // step (at most ten a second otherwise) and how long a game runs.
    bool testMode = false;
    int stepDelayMs = 100;
    int gameSeconds = 600;
    // How long the simulated Microsoft sign-in waits for the device code's approval.
    int signInApprovalMs = 1000;
    // The pause between the steps of a transfer (each chunk an install copies,
    // imports, version changes); none unless a scenario paces them.
    int transferDelayMs = 0;
    // The region a test run reports without a stored choice (a scenario may set it),
    // so that the machine's locale never decides a test.
    QString testCountry = QStringLiteral("UA");
    // The id of the request being dispatched, so long work can be cancelled by it.
    QJsonValue requestId;

private:
    QString m_home;
};

class DeferredReply;

// The answer to one command: a result, or an error text for the front end; or
// work that answers later through the reply it is handed (deferred.h).
struct Outcome
{
    QJsonValue result = QJsonValue::Null;
    QString error;
    std::function<void(const DeferredReply &reply)> later;
    // The result as compact JSON, where the handler wrote it already (a large
    // part kept as text goes out without being converted again); result still
    // holds it for a handler that reads another's outcome.
    QByteArray written;

    static Outcome ok(const QJsonValue &result = QJsonValue::Null) { return {result, {}, {}}; }
    static Outcome fail(const QString &error) { return {QJsonValue::Undefined, error, {}}; }
    static Outcome deferred(std::function<void(const DeferredReply &reply)> start)
    {
        return {QJsonValue::Undefined, {}, std::move(start)};
    }
};

using Handler = std::function<Outcome(CoreState &state, const Args &args)>;

// Every record the core keeps is written through here: the bytes go to a
// temporary beside the record, every one of them written and synced before
// it takes the record's place. Anything less (a full disk, a size limit, a
// failed sync) leaves the earlier file as it was and fails with a text for
// the user.
namespace RecordFile {
enum class Access { Kept, Private };
// Kept keeps the record's own permissions (a new one gets the default);
// Private makes it 0600. A cached record that is made again when lost may
// skip the sync, never the check of what was written. written runs once the
// bytes are in the temporary, before it takes the record's place.
bool write(const QString &path, const QByteArray &bytes, QString *error, Access access = Access::Kept, bool sync = true,
           const std::function<void()> &written = {});
} // namespace RecordFile

// JSON files of the home directory.
namespace JsonFile {
// The object stored in the file; empty when the file is missing. ok is false
// when the file exists but holds no JSON object.
QJsonObject read(const QString &path, bool *ok = nullptr);
// Writes the object in one piece: the old file stays whole until the new one is complete.
bool write(const QString &path, const QJsonObject &object, QString *error);
bool write(const QString &path, const QJsonArray &array, QString *error);
} // namespace JsonFile
