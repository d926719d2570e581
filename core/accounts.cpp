// The Minecraft accounts, kept in the home's "accounts.json":
//
//   {"accounts": [{"id": "…", "name": "Steve", "offline": false}, …]}
//
// A fresh home has no accounts. Rows come from a Microsoft sign-in, which this
// core only simulates and only in test mode, and from other launchers'
// folders ("detect_accounts", "account_import"). Whatever a sign-in hands
// over besides the profile stays in this process's memory: the file, replies,
// events and the log hold names and ids only.

#include "deferred.h"
#include "dispatcher.h"
#include "messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <optional>

namespace {

// Other launchers' account files are small; anything larger is not read.
constexpr qint64 MaxAccountFileBytes = 1024 * 1024;

const QRegularExpression &playerNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{3,16}$"));
    return pattern;
}

QJsonArray storedAccounts(const CoreState &state, QString *error)
{
    bool readable = false;
    const QJsonObject file = JsonFile::read(state.accountsPath(), &readable);
    const QJsonValue list = file.value(QLatin1String("accounts"));
    if (!readable || !(list.isArray() || list.isUndefined())) {
        *error = CoreMessage::unreadableFile(state.accountsPath());
        return {};
    }
    return list.toArray();
}

bool storeAccounts(const CoreState &state, const QJsonArray &accounts, QString *error)
{
    return JsonFile::write(state.accountsPath(), QJsonObject{{QStringLiteral("accounts"), accounts}}, error);
}

int indexOfAccount(const QJsonArray &accounts, const QString &id)
{
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (accounts.at(i).toObject().value(QLatin1String("id")).toString() == id)
            return int(i);
    }
    return -1;
}

QString randomHex(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

// The simulated sign-in's tokens, by account id: held for the run, never written.
QHash<QString, QString> &signInTokens()
{
    static QHash<QString, QString> tokens;
    return tokens;
}

// The one Microsoft sign-in that may run at a time.
struct SignIn
{
    std::optional<DeferredReply> reply;
    QPointer<QTimer> approval;
    QString deviceCode;
};

SignIn &signIn()
{
    static SignIn current;
    return current;
}

void endSignIn()
{
    SignIn &current = signIn();
    if (current.approval)
        current.approval->deleteLater();
    current.approval = nullptr;
    current.deviceCode.clear();
    current.reply.reset();
}

// The device code was approved: the code is exchanged for tokens (kept in
// memory), the profile is added to the list and is the answer.
void completeSignIn(CoreState &state)
{
    SignIn &current = signIn();
    if (!current.reply)
        return;
    const DeferredReply reply = *current.reply;
    endSignIn();

    QString error;
    QJsonArray accounts = storedAccounts(state, &error);
    if (!error.isEmpty()) {
        reply.fail(error);
        return;
    }
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const QString name = QStringLiteral("Player_") + randomHex(4).left(6);
    const QJsonObject row{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("offline"), false},
    };
    accounts.append(row);
    if (!storeAccounts(state, accounts, &error)) {
        reply.fail(error);
        return;
    }
    signInTokens().insert(id, randomHex(32));
    reply.ok(row);
}

Outcome microsoftLogin(CoreState &state, const Args &)
{
    if (!state.testMode)
        return Outcome::fail(QStringLiteral("Microsoft sign-in needs the internet"));
    if (signIn().reply)
        return Outcome::fail(QStringLiteral("A Microsoft sign-in is already running"));
    return Outcome::deferred([&state](const DeferredReply &reply) {
        SignIn &current = signIn();
        current.reply = reply;
        current.deviceCode = randomHex(4).toUpper();
        auto *timer = new QTimer(qApp);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [&state] { completeSignIn(state); });
        current.approval = timer;
        timer->start(state.signInApprovalMs);
    });
}

// Answered at once; the sign-in in progress, if any, fails on the next turn.
Outcome microsoftCancel(CoreState &, const Args &)
{
    SignIn &current = signIn();
    if (current.reply) {
        const DeferredReply reply = *current.reply;
        endSignIn();
        QTimer::singleShot(0, qApp, [reply] { reply.fail(QStringLiteral("Sign-in cancelled")); });
    }
    return Outcome::ok();
}

// Other launchers' folders. Two layouts are understood: the official
// launcher's "launcher_accounts.json" ({"accounts": {"<key>": {"minecraftProfile":
// {"id", "name"}, "type"}}}) and a list layout's "accounts.json" ({"accounts":
// [{"type": "MSA" | "Offline", "profile": {"id", "name"}}]}). Only names, ids and
// whether the account is offline are read; tokens in those files are left alone.
struct FoundAccount
{
    QString name;
    QString uuid;
    bool offline = false;
};

struct Layout
{
    QString id;
    QString name;
    QString file;
};

const QList<Layout> &layouts()
{
    static const QList<Layout> known{
        {QStringLiteral("official"), QStringLiteral("Minecraft Launcher"), QStringLiteral("launcher_accounts.json")},
        {QStringLiteral("listed"), QStringLiteral("Instance launcher"), QStringLiteral("accounts.json")},
    };
    return known;
}

// The file's bytes when it is a regular file of at most 1 MiB that lies in the
// folder itself: a link pointing out of the folder is not followed.
std::optional<QByteArray> readInFolder(const QString &folder, const QString &name)
{
    const QFileInfo info(QDir(folder).filePath(name));
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString target = info.canonicalFilePath();
    if (root.isEmpty() || target.isEmpty() || QFileInfo(target).absolutePath() != root)
        return std::nullopt;
    if (info.size() > MaxAccountFileBytes)
        return std::nullopt;
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(MaxAccountFileBytes + 1);
    if (bytes.size() > MaxAccountFileBytes)
        return std::nullopt;
    return bytes;
}

QList<FoundAccount> parseAccounts(const QString &layout, const QByteArray &bytes)
{
    QList<FoundAccount> found;
    const QJsonValue accounts = QJsonDocument::fromJson(bytes).object().value(QLatin1String("accounts"));
    const auto add = [&found](const QJsonObject &profile, bool offline) {
        const QString uuid = profile.value(QLatin1String("id")).toString();
        const QString name = profile.value(QLatin1String("name")).toString();
        if (!uuid.isEmpty() || !name.isEmpty())
            found.append({name, uuid, offline});
    };
    if (layout == QLatin1String("official")) {
        const QJsonObject map = accounts.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const QJsonObject record = it.value().toObject();
            add(record.value(QLatin1String("minecraftProfile")).toObject(),
                record.value(QLatin1String("type")).toString().compare(QLatin1String("offline"), Qt::CaseInsensitive) == 0);
        }
    } else {
        for (const QJsonValue &entry : accounts.toArray()) {
            const QJsonObject record = entry.toObject();
            add(record.value(QLatin1String("profile")).toObject(),
                record.value(QLatin1String("type")).toString().compare(QLatin1String("offline"), Qt::CaseInsensitive) == 0);
        }
    }
    return found;
}

QList<FoundAccount> sourceAccounts(const QString &folder, const Layout &layout)
{
    const std::optional<QByteArray> bytes = readInFolder(folder, layout.file);
    return bytes ? parseAccounts(layout.id, *bytes) : QList<FoundAccount>{};
}

QJsonObject sourceRecord(const QString &folder, const Layout &layout, const QList<FoundAccount> &found, const QJsonArray &stored)
{
    QJsonArray accounts;
    for (const FoundAccount &account : found) {
        QString reason;
        if (account.uuid.isEmpty())
            reason = QStringLiteral("No player id");
        else if (!playerNamePattern().match(account.name).hasMatch())
            reason = QStringLiteral("Not a player name");
        else if (indexOfAccount(stored, account.uuid) >= 0)
            reason = QStringLiteral("Already in the list");
        accounts.append(QJsonObject{
            {QStringLiteral("name"), account.name},
            {QStringLiteral("uuid"), account.uuid},
            {QStringLiteral("importable"), reason.isEmpty()},
            {QStringLiteral("reason"), reason},
        });
    }
    return QJsonObject{
        {QStringLiteral("id"), layout.id},
        {QStringLiteral("name"), layout.name},
        {QStringLiteral("path"), QDir::toNativeSeparators(folder)},
        {QStringLiteral("accounts"), accounts},
    };
}

// Where other launchers keep their files; in test mode only inside the home.
QStringList knownFolders(const CoreState &state)
{
    const QString root = state.testMode ? state.home() : QDir::homePath();
    return {QDir(root).filePath(QStringLiteral(".minecraft"))};
}

Outcome detectAccounts(CoreState &state, const Args &args)
{
    QString error;
    const QJsonArray stored = storedAccounts(state, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    const QString path = args.value(QLatin1String("path")).toString();
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        return Outcome::fail(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(path)));
    const QStringList folders = path.isEmpty() ? knownFolders(state) : QStringList{path};
    QJsonArray sources;
    for (const QString &folder : folders) {
        for (const Layout &layout : layouts()) {
            const QList<FoundAccount> found = sourceAccounts(folder, layout);
            if (!found.isEmpty())
                sources.append(sourceRecord(folder, layout, found, stored));
        }
    }
    return Outcome::ok(sources);
}

Outcome accountImport(CoreState &state, const Args &args)
{
    const QString path = args.value(QLatin1String("path")).toString();
    const QString sourceId = args.value(QLatin1String("sourceId")).toString();
    const QString uuid = args.value(QLatin1String("uuid")).toString();
    const auto layout = std::find_if(layouts().begin(), layouts().end(),
                                     [&sourceId](const Layout &known) { return known.id == sourceId; });
    if (layout == layouts().end())
        return Outcome::fail(QStringLiteral("Unknown account source \"%1\"").arg(sourceId));
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return Outcome::fail(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(path)));

    const QList<FoundAccount> found = sourceAccounts(path, *layout);
    const auto account = std::find_if(
        found.begin(), found.end(), [&uuid](const FoundAccount &candidate) { return !uuid.isEmpty() && candidate.uuid == uuid; });
    if (account == found.end())
        return Outcome::fail(QStringLiteral("This folder has no account %1").arg(uuid));
    if (!playerNamePattern().match(account->name).hasMatch())
        return Outcome::fail(QStringLiteral("\"%1\" is not a player name").arg(account->name));

    QString error;
    QJsonArray stored = storedAccounts(state, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    if (indexOfAccount(stored, account->uuid) >= 0)
        return Outcome::fail(QStringLiteral("%1 is already in the list").arg(account->name));
    stored.append(QJsonObject{
        {QStringLiteral("id"), account->uuid},
        {QStringLiteral("name"), account->name},
        {QStringLiteral("offline"), account->offline},
    });
    if (!storeAccounts(state, stored, &error))
        return Outcome::fail(error);
    return Outcome::ok();
}

Outcome accountDelete(CoreState &state, const Args &args)
{
    const QString id = args.value(QLatin1String("id")).toString();
    QString error;
    QJsonArray stored = storedAccounts(state, &error);
    if (!error.isEmpty())
        return Outcome::fail(error);
    const int index = id.isEmpty() ? -1 : indexOfAccount(stored, id);
    if (index < 0)
        return Outcome::fail(QStringLiteral("Unknown account"));
    stored.removeAt(index);
    if (!storeAccounts(state, stored, &error))
        return Outcome::fail(error);
    signInTokens().remove(id);
    return Outcome::ok();
}

Outcome accounts(CoreState &state, const Args &)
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
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("microsoft_login"), microsoftLogin);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("microsoft_cancel"), microsoftCancel);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("detect_accounts"), detectAccounts);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("account_import"), accountImport);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("account_delete"), accountDelete);
}
