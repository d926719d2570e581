// Launching games: the checks and steps before a start, the game process and
// its session record, bringing a game forward, and the end of a session.

#include "games.h"
#include "cancel.h"
#include "deferred.h"
#include "dispatcher.h"
#include "library.h"
#include "messages.h"
#include "product.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr qint64 runtimeChunk = 16 * 1024;
constexpr int readyCapMs = 10000;
constexpr int focusCapMs = 2000;
constexpr int killAfterMs = 2000;
// The key under which a product launch is being prepared; no instance id holds a colon.
const QString productKey = QStringLiteral(":vyn");
// Where "join" sends the product client. The stand-in game connects nowhere.
const QString productServer = QStringLiteral("rush.vyn.invalid:25565");
const char *const productAddOns[] = {"punchy", "betterF3", "fastIpPing",           "dynamicCrosshair", "modMenu",
                                     "authMe", "okZoomer", "borderlessFullscreen", "optimizationPack"};

struct Session
{
    qint64 pid = 0;
    QString instanceId;
    QString player;
    QString label;
    QString address;
    bool vyn = false; // the product client, not an instance
    qint64 startedAt = 0; // s
    qint64 startedMs = 0;
    qint64 startTicks = 0;
    QPointer<QProcess> process; // null for a session of an earlier core
    QList<DeferredReply> focusWaiting;
};

struct Registry
{
    QMap<qint64, Session> sessions;
    QSet<QString> preparing;
    QTimer *watch = nullptr;
};

Registry &registry()
{
    static Registry games;
    return games;
}

QString sessionsPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/sessions");
}

QString playtimePath(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/playtime.json");
}

// Field 22 of /proc/<pid>/stat, the start time in clock ticks; -1 when the
// process is gone or has ended (a zombie).
qint64 startTicks(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The name in parentheses may hold spaces; the fields after it are plain.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state).
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return -1;
    return fields.at(19).toLongLong();
}

void addPlaytime(const CoreState &state, const QString &id, qint64 millis, int launches)
{
    QJsonObject all = JsonFile::read(playtimePath(state));
    QJsonObject record = all.value(id).toObject();
    record.insert(QStringLiteral("millis"), std::max<qint64>(0, record.value(QLatin1String("millis")).toInteger()) + millis);
    record.insert(QStringLiteral("launches"), std::max<qint64>(0, record.value(QLatin1String("launches")).toInteger()) + launches);
    all.insert(id, record);
    QString error;
    JsonFile::write(playtimePath(state), all, &error);
}

// The product client's play time is its own file, apart from the instances'.
void addProductPlaytime(const CoreState &state, qint64 millis, int sessions)
{
    const QString path = Product::folder(state) + QStringLiteral("/playtime.json");
    QJsonObject record = JsonFile::read(path);
    record.insert(QStringLiteral("millis"), std::max<qint64>(0, record.value(QLatin1String("millis")).toInteger()) + millis);
    record.insert(QStringLiteral("sessions"), std::max<qint64>(0, record.value(QLatin1String("sessions")).toInteger()) + sessions);
    QString error;
    QDir().mkpath(Product::folder(state));
    JsonFile::write(path, record, &error);
}

void pushGame(CoreState &state)
{
    if (state.push)
        state.push(QStringLiteral("game"), !registry().sessions.isEmpty());
}

void endSession(CoreState &state, qint64 pid)
{
    Registry &games = registry();
    const auto found = games.sessions.find(pid);
    if (found == games.sessions.end())
        return;
    const Session session = *found;
    games.sessions.erase(found);
    for (const DeferredReply &reply : session.focusWaiting)
        reply.fail(QStringLiteral("Game client is not running"));
    QFile::remove(QStringLiteral("%1/%2.json").arg(sessionsPath(state)).arg(pid));
    const qint64 played = QDateTime::currentMSecsSinceEpoch() - session.startedMs;
    if (session.vyn)
        addProductPlaytime(state, played, 0);
    else
        addPlaytime(state, session.instanceId, played, 0);
    pushGame(state);
}

// Sessions of an earlier core are looked at every 250 ms.
void watchRecovered(CoreState &state)
{
    Registry &games = registry();
    if (games.watch)
        return;
    games.watch = new QTimer(qApp);
    games.watch->setInterval(250);
    QObject::connect(games.watch, &QTimer::timeout, games.watch, [&state] {
        QList<qint64> ended;
        bool watching = false;
        for (const Session &session : std::as_const(registry().sessions)) {
            if (session.process)
                continue;
            if (startTicks(session.pid) != session.startTicks)
                ended.append(session.pid);
            else
                watching = true;
        }
        for (qint64 pid : ended)
            endSession(state, pid);
        if (!watching) {
            registry().watch->deleteLater();
            registry().watch = nullptr;
        }
    });
    games.watch->start();
}

QJsonObject sessionRecord(const Session &session)
{
    QJsonObject record{
        {QStringLiteral("pid"), session.pid},
        {QStringLiteral("instanceId"), session.instanceId},
        {QStringLiteral("player"), session.player},
        {QStringLiteral("label"), session.label},
        {QStringLiteral("vyn"), session.vyn},
        {QStringLiteral("startedAt"), session.startedAt},
        {QStringLiteral("startTicks"), session.startTicks},
    };
    if (!session.address.isEmpty())
        record.insert(QStringLiteral("address"), session.address);
    return record;
}

// One launch from its checks to the game's "ready".
class Launch : public QObject
{
public:
    // An instance launch: id and folder name the instance.
    Launch(CoreState &state, DeferredReply reply, QString id, QString folder, QString address)
        : Launch(state, std::move(reply), std::move(id), std::move(folder), std::move(address), QString())
    {
    }
    // A product launch: the client goes into folder, a release given.
    static void product(CoreState &state, DeferredReply reply, const QString &release, const QString &address)
    {
        new Launch(state, std::move(reply), productKey, Product::clientFolder(state), address, release);
    }

private:
    Launch(CoreState &state, DeferredReply reply, QString id, QString folder, QString address, QString release)
        : QObject(qApp)
        , m_state(state)
        , m_reply(std::move(reply))
        , m_id(std::move(id))
        , m_folder(std::move(folder))
        , m_address(std::move(address))
        , m_release(std::move(release))
        , m_vyn(!m_release.isEmpty())
    {
        registry().preparing.insert(m_id);
        m_cancel = CancelRegistry::enroll([this] { stop(); });
        later(&Launch::check);
    }

    QString gameFolder() const { return m_vyn ? m_folder : m_folder + QStringLiteral("/game"); }

    void later(void (Launch::*step)())
    {
        QTimer::singleShot(m_state.stepDelayMs, this, [this, step] {
            if (!m_done)
                (this->*step)();
        });
    }

    void progress(const QString &stage, const QJsonObject &numbers)
    {
        QJsonObject payload = numbers;
        payload.insert(QStringLiteral("stage"), CoreMessage::coded(stage));
        if (m_state.push)
            m_state.push(QStringLiteral("progress"), payload);
    }

    void check()
    {
        qint64 files = 0;
        QDirIterator it(gameFolder(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++files;
        }
        progress(QStringLiteral("message.core.launchCheck"), {{QStringLiteral("done"), files}, {QStringLiteral("total"), files}});
        m_source.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/vyn-game-standin"));
        const QString runtime = m_vyn ? m_folder : m_state.home() + QStringLiteral("/cache/core/runtime");
        QDir().mkpath(runtime);
        m_runtime = runtime + QStringLiteral("/vyn-game-standin");
        if (!m_source.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("The game program cannot be read"));
        if (sameFile(m_source, m_runtime)) {
            progress(QStringLiteral("message.core.launchRuntime"),
                     {{QStringLiteral("transferred"), m_source.size()}, {QStringLiteral("totalBytes"), m_source.size()}});
            m_source.close();
            return later(m_vyn ? &Launch::addOns : &Launch::start);
        }
        m_part.setFileName(m_runtime + QStringLiteral(".part"));
        if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("The game runtime cannot be written"));
        later(&Launch::copy);
    }

    static QByteArray hash(QFile &file)
    {
        QCryptographicHash sum(QCryptographicHash::Sha256);
        file.seek(0);
        sum.addData(&file);
        file.seek(0);
        return sum.result();
    }

    static bool sameFile(QFile &source, const QString &path)
    {
        QFile copy(path);
        if (copy.size() != source.size() || !copy.open(QIODevice::ReadOnly))
            return false;
        return hash(copy) == hash(source);
    }

    // One chunk a turn, so the core answers other commands meanwhile.
    void copy()
    {
        const QByteArray chunk = m_source.read(runtimeChunk);
        if (!chunk.isEmpty() && m_part.write(chunk) != chunk.size())
            return fail(QStringLiteral("The game runtime cannot be written"));
        m_copied += chunk.size();
        progress(QStringLiteral("message.core.launchRuntime"),
                 {{QStringLiteral("transferred"), m_copied}, {QStringLiteral("totalBytes"), m_source.size()}});
        if (!m_source.atEnd())
            return later(&Launch::copy);
        m_source.close();
        m_part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_part.close();
        QFile::remove(m_runtime);
        if (!QFile::rename(m_part.fileName(), m_runtime))
            return fail(QStringLiteral("The game runtime cannot be written"));
        later(m_vyn ? &Launch::addOns : &Launch::start);
    }

    // One placeholder jar per add-on, in mods/ when it is on and in
    // disabled-mods/ when it is off; then the installed release is recorded.
    void addOns()
    {
        const QJsonObject settings = JsonFile::read(m_state.settingsPath());
        const QString on = m_folder + QStringLiteral("/mods/");
        const QString off = m_folder + QStringLiteral("/disabled-mods/");
        QDir().mkpath(on);
        QDir().mkpath(off);
        // An empty zip archive: the end-of-directory record alone.
        static const QByteArray emptyJar = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        for (const char *addOn : productAddOns) {
            const QString jar = QString::fromLatin1(addOn) + QStringLiteral(".jar");
            const bool enabled = settings.value(QLatin1String(addOn)).toBool(false);
            QFile::remove((enabled ? off : on) + jar);
            QFile file((enabled ? on : off) + jar);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(emptyJar) != emptyJar.size())
                return fail(QStringLiteral("The add-ons cannot be written"));
        }
        QString error;
        if (!JsonFile::write(Product::folder(m_state) + QStringLiteral("/installed.json"),
                             QJsonObject{{QStringLiteral("release"), m_release},
                                         {QStringLiteral("installedAt"), QDateTime::currentSecsSinceEpoch()}},
                             &error))
            return fail(error);
        later(&Launch::start);
    }

    void start()
    {
        progress(QStringLiteral("message.core.launchStart"), {});
        const QJsonObject settings = JsonFile::read(m_state.settingsPath());
        if (settings.value(QLatin1String("hideDuringGame")).toBool(true) && m_state.push)
            m_state.push(QStringLiteral("__window"), QJsonObject{{QStringLiteral("action"), QStringLiteral("hide")}});
        const QString gameFolder = this->gameFolder();
        QDir().mkpath(gameFolder);
        m_game = new QProcess(qApp);
        m_game->setProgram(m_runtime);
        QStringList arguments{QStringLiteral("--seconds"), QString::number(m_state.gameSeconds)};
        if (!m_address.isEmpty())
            arguments << QStringLiteral("--server") << m_address;
        m_game->setArguments(arguments);
        m_game->setWorkingDirectory(gameFolder);
        m_game->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (m_state.testMode)
            m_game->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        connect(m_game, &QProcess::readyReadStandardOutput, this, [this] {
            while (m_game->canReadLine()) {
                if (m_game->readLine().trimmed() == "ready")
                    return ready();
            }
        });
        connect(m_game, &QProcess::finished, this, [this] { fail(QStringLiteral("The game ended before it was ready")); });
        connect(m_game, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                fail(QStringLiteral("The game could not be started"));
        });
        m_game->start();
        QTimer::singleShot(readyCapMs, this, [this] {
            if (!m_done)
                fail(QStringLiteral("The game did not get ready in time"));
        });
    }

    void ready()
    {
        QProcess *game = m_game;
        m_game = nullptr;
        disconnect(game, nullptr, this, nullptr);
        const QJsonObject settings = JsonFile::read(m_state.settingsPath());
        QJsonObject record = m_vyn ? QJsonObject() : Library::record(m_state, m_id);
        Session session;
        session.pid = game->processId();
        session.instanceId = m_vyn ? QString() : m_id;
        session.vyn = m_vyn;
        session.player = settings.value(QLatin1String("name")).toString();
        session.label = m_vyn ? m_release : record.value(QLatin1String("name")).toString(m_id);
        session.address = m_address;
        session.startedMs = QDateTime::currentMSecsSinceEpoch();
        session.startedAt = session.startedMs / 1000;
        session.startTicks = startTicks(session.pid);
        session.process = game;
        QString error;
        QDir().mkpath(sessionsPath(m_state));
        JsonFile::write(QStringLiteral("%1/%2.json").arg(sessionsPath(m_state)).arg(session.pid), sessionRecord(session), &error);
        if (m_vyn) {
            addProductPlaytime(m_state, 0, 1);
        } else {
            record.insert(QStringLiteral("lastPlayed"), session.startedAt);
            Library::writeRecord(m_state, m_id, record, &error);
            addPlaytime(m_state, m_id, 0, 1);
        }
        registry().sessions.insert(session.pid, session);
        CoreState &state = m_state;
        const qint64 pid = session.pid;
        connect(game, &QProcess::readyReadStandardOutput, game, [game, pid] {
            while (game->canReadLine()) {
                if (game->readLine().trimmed() != "focus")
                    continue;
                auto found = registry().sessions.find(pid);
                if (found != registry().sessions.end() && !found->focusWaiting.isEmpty())
                    found->focusWaiting.takeFirst().ok();
            }
        });
        connect(game, &QProcess::finished, game, [game, &state, pid] {
            endSession(state, pid);
            game->deleteLater();
        });
        pushGame(m_state);
        finish();
        m_reply.ok();
    }

    void stop() { fail(CoreMessage::cancelled(), false); }

    void fail(const QString &error, bool enrolled = true)
    {
        if (m_done)
            return;
        if (m_part.isOpen()) {
            m_part.close();
            m_part.remove();
        }
        if (m_game) {
            QProcess *game = std::exchange(m_game, nullptr);
            disconnect(game, nullptr, this, nullptr);
            connect(game, &QProcess::finished, game, &QObject::deleteLater);
            if (game->state() == QProcess::NotRunning) {
                game->deleteLater();
            } else {
                game->terminate();
                QTimer::singleShot(killAfterMs, game, &QProcess::kill);
            }
        }
        if (!enrolled)
            m_cancel = 0;
        finish();
        m_reply.fail(error);
    }

    void finish()
    {
        m_done = true;
        if (m_cancel)
            CancelRegistry::withdraw(m_cancel);
        registry().preparing.remove(m_id);
        deleteLater();
    }

    CoreState &m_state;
    DeferredReply m_reply;
    QString m_id;
    QString m_folder;
    QString m_address;
    QString m_release;
    bool m_vyn = false;
    int m_cancel = 0;
    bool m_done = false;
    QFile m_source;
    QFile m_part;
    QString m_runtime;
    qint64 m_copied = 0;
    QProcess *m_game = nullptr;
};

bool runningInstance(const QString &id)
{
    if (registry().preparing.contains(id))
        return true;
    for (const Session &session : std::as_const(registry().sessions)) {
        if (id == productKey ? session.vyn : session.instanceId == id)
            return true;
    }
    return false;
}

Outcome startLaunch(CoreState &state, const QString &id, const QString &address)
{
    QString error;
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    if (runningInstance(id)) {
        // The player knows the instance by its name; the id is only the folder's.
        const QString name = Library::record(state, id).value(QLatin1String("name")).toString().trimmed();
        return Outcome::fail(QStringLiteral("The instance \"%1\" is already running").arg(name.isEmpty() ? id : name));
    }
    // The game here needs no Java, but a Java that was chosen has to be there.
    QString javaPath = Library::record(state, id).value(QLatin1String("javaPath")).toString();
    if (javaPath.isEmpty())
        javaPath = JsonFile::read(state.settingsPath()).value(QLatin1String("javaPath")).toString();
    if (!javaPath.isEmpty()) {
        const QFileInfo java(javaPath);
        if (!java.isAbsolute() || !java.isFile() || !java.isExecutable())
            return Outcome::fail(QStringLiteral("No Java at %1").arg(QDir::toNativeSeparators(javaPath)));
    }
    return Outcome::deferred(
        [&state, id, folder, address](const DeferredReply &reply) { new Launch(state, reply, id, folder, address); });
}

Outcome launch(CoreState &state, const Args &args)
{
    return startLaunch(state, args.value(QLatin1String("id")).toString(), {});
}

// Plain "launch": the product client by release name (null: the newest
// installable), or with {id} and no release an instance.
Outcome productLaunch(CoreState &state, const Args &args)
{
    const QJsonValue wanted = args.value(QLatin1String("release"));
    if (args.contains(QLatin1String("id")) && (wanted.isUndefined() || wanted.isNull()))
        return startLaunch(state, args.value(QLatin1String("id")).toString(), {});
    if (!wanted.isNull() && !wanted.isUndefined() && !wanted.isString())
        return Outcome::fail(QStringLiteral("The release to launch is not a name"));
    bool readable = true;
    const QJsonArray releases = Product::releases(state, &readable);
    if (!readable)
        return Outcome::fail(QStringLiteral("The release list cannot be read"));
    QJsonObject chosen;
    for (const QJsonValue &value : releases) {
        const QJsonObject record = value.toObject();
        if (wanted.isString() ? record.value(QLatin1String("release")).toString() == wanted.toString()
                              : record.value(QLatin1String("installable")).toBool()) {
            chosen = record;
            break;
        }
    }
    if (chosen.isEmpty())
        return Outcome::fail(wanted.isString() ? QStringLiteral("There is no release \"%1\"").arg(wanted.toString().left(64))
                                               : QStringLiteral("No release can be installed"));
    if (!chosen.value(QLatin1String("installable")).toBool())
        return Outcome::fail(
            QStringLiteral("The release \"%1\" cannot be installed").arg(chosen.value(QLatin1String("release")).toString()));
    if (runningInstance(productKey))
        return Outcome::fail(QStringLiteral("The game is already running"));
    const QString release = chosen.value(QLatin1String("release")).toString();
    const QString address = args.value(QLatin1String("join")).toBool(false) ? productServer : QString();
    return Outcome::deferred(
        [&state, release, address](const DeferredReply &reply) { Launch::product(state, reply, release, address); });
}

// host[:port]: a name of letters, digits, dots and hyphens, or an IPv6
// address in brackets; the port 1-65535.
bool validAddress(const QString &address)
{
    static const QRegularExpression shape(QStringLiteral("^(?:([A-Za-z0-9.-]+)|\\[([0-9A-Fa-f:.]+)\\])(?::([0-9]{1,5}))?$"));
    if (address.isEmpty() || address.size() > 255)
        return false;
    const QRegularExpressionMatch match = shape.match(address);
    if (!match.hasMatch())
        return false;
    if (match.capturedLength(3) > 0) {
        const int port = match.captured(3).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}

Outcome launchServer(CoreState &state, const Args &args)
{
    const QString address = args.value(QLatin1String("address")).toString().trimmed();
    if (!validAddress(address))
        return Outcome::fail(QStringLiteral("The server address \"%1\" is not valid").arg(address));
    const QString id = args.value(QLatin1String("id")).toString();
    Outcome outcome = startLaunch(state, id, address);
    if (!outcome.error.isEmpty())
        return outcome;
    // The server goes first among the recent ones: one row per instance and address.
    const QString path = state.home() + QStringLiteral("/core/recent-servers.json");
    const QJsonObject record = Library::record(state, id);
    QJsonArray rows{QJsonObject{
        {QStringLiteral("instanceId"), id},
        {QStringLiteral("address"), address},
        {QStringLiteral("name"), record.value(QLatin1String("name")).toString(id)},
        {QStringLiteral("icon"), record.value(QLatin1String("icon")).toString()},
        {QStringLiteral("lastPlayed"), QDateTime::currentMSecsSinceEpoch()},
    }};
    QFile file(path);
    QJsonArray old;
    if (file.open(QIODevice::ReadOnly))
        old = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &row : std::as_const(old)) {
        const QJsonObject object = row.toObject();
        if (object.value(QLatin1String("instanceId")).toString() == id
            && object.value(QLatin1String("address")).toString() == address)
            continue;
        if (rows.size() < 20)
            rows.append(object);
    }
    QString error;
    QDir().mkpath(QFileInfo(path).absolutePath());
    JsonFile::write(path, rows, &error);
    return outcome;
}

Outcome focusGame(CoreState &, const Args &args)
{
    const QJsonValue target = args.value(QLatin1String("target"));
    const double number = target.toDouble(-1);
    if (!target.isDouble() || number != std::floor(number) || number < 1 || number > 2147483647.0)
        return Outcome::fail(QStringLiteral("Game client is not running"));
    const auto found = registry().sessions.find(qint64(number));
    if (found == registry().sessions.end())
        return Outcome::fail(QStringLiteral("Game client is not running"));
    if (!found->process)
        return Outcome::fail(QStringLiteral("This game window cannot be brought forward here"));
    const qint64 pid = found->pid;
    return Outcome::deferred([pid](const DeferredReply &reply) {
        auto session = registry().sessions.find(pid);
        if (session == registry().sessions.end())
            return reply.fail(QStringLiteral("Game client is not running"));
        session->focusWaiting.append(reply);
        ::kill(pid_t(pid), SIGUSR1);
        QTimer::singleShot(focusCapMs, qApp, [reply] { reply.fail(QStringLiteral("The game did not come forward")); });
    });
}

} // namespace

namespace Games {

void recover(CoreState &state)
{
    const QDir dir(sessionsPath(state));
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QJsonObject record = JsonFile::read(file.absoluteFilePath());
        Session session;
        session.pid = record.value(QLatin1String("pid")).toInteger();
        session.startTicks = record.value(QLatin1String("startTicks")).toInteger(-2);
        if (session.pid <= 0 || file.completeBaseName() != QString::number(session.pid)
            || startTicks(session.pid) != session.startTicks) {
            QFile::remove(file.absoluteFilePath());
            continue;
        }
        session.instanceId = record.value(QLatin1String("instanceId")).toString();
        session.player = record.value(QLatin1String("player")).toString();
        session.label = record.value(QLatin1String("label")).toString();
        session.address = record.value(QLatin1String("address")).toString();
        session.vyn = record.value(QLatin1String("vyn")).toBool();
        session.startedAt = record.value(QLatin1String("startedAt")).toInteger();
        session.startedMs = session.startedAt * 1000;
        registry().sessions.insert(session.pid, session);
    }
}

void watchRecovered(CoreState &state)
{
    if (!registry().sessions.isEmpty())
        ::watchRecovered(state);
}

bool anyRunning()
{
    return !registry().sessions.isEmpty();
}

bool instanceRunning(const QString &id)
{
    return runningInstance(id);
}

QJsonArray clients()
{
    QList<Session> sessions = registry().sessions.values();
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const Session &a, const Session &b) { return a.startedMs < b.startedMs; });
    QJsonArray list;
    for (const Session &session : std::as_const(sessions)) {
        list.append(QJsonObject{{QStringLiteral("pid"), session.pid},
                                {QStringLiteral("player"), session.player},
                                {QStringLiteral("label"), session.label},
                                {QStringLiteral("vyn"), session.vyn}});
    }
    return list;
}

Outcome launchToward(CoreState &state, const QString &id, const QString &address)
{
    return launchServer(state, QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("address"), address}});
}

} // namespace Games

void addGameHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("launch"), launch);
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("launch_server"), launchServer);
    dispatcher.add(QStringLiteral("focus_game"), focusGame);
    dispatcher.add(QStringLiteral("launch"), productLaunch);
}
