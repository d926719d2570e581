#include "server.h"

#include "folderscan.h"
#include "installs.h"
#include "jsonline.h"
#include "library.h"

#include "ai/naming.h"
#include "cancel.h"
#include "deferred.h"
#include "games.h"
#include "workshop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A record is replaced through a temporary file beside it (QSaveFile),
// named after the record and six letters or digits; a core killed mid-write
// leaves it behind. Only temporaries of the core's own records are removed:
// the named records of the home, of instances, restore points, deleted
// instances and servers, and every JSON record (and verified download) under
// the core's own folders. Content files are left alone.
const QRegularExpression &temporaryName()
{
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    return temporary;
}

void sweepTemporaries(const QString &folder, const std::function<bool(const QString &)> &ours)
{
    // Names only, unsorted: a large library has a folder per instance. The
    // suffix is tested by hand: a name filter compiles a pattern for every
    // folder listed.
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (name.size() < 8 || name.at(name.size() - 7) != u'.')
            continue;
        const QRegularExpressionMatch match = temporaryName().match(name);
        if (match.hasMatch() && ours(match.captured(1)) && !QFileInfo(dir.filePath(name)).isSymLink())
            QFile::remove(dir.filePath(name));
    }
}

std::function<bool(const QString &)> named(const QStringList &records)
{
    return [records](const QString &record) { return records.contains(record); };
}

// The home's own records, the settings among them: swept before the first
// answer, as a save of the settings may come with it.
void removeHomeTemporaries(const CoreState &state)
{
    sweepTemporaries(state.home(),
                     named({QStringLiteral("settings.json"), QStringLiteral("accounts.json"), QStringLiteral("library-order.json"),
                            QStringLiteral("library-history.json"), QStringLiteral("version-sources.json")}));
}

// The rest, every instance's folder among them.
void removeLeftoverTemporaries(const CoreState &state)
{
    static const QRegularExpression coreRecord(QStringLiteral("^(.+\\.jsonl?|[0-9a-f]{40})$"));
    const auto &temporary = temporaryName();
    const auto sweep = sweepTemporaries;
    const auto coreRecords = [](const QString &record) { return coreRecord.match(record).hasMatch(); };
    const auto eachFolder = [](const QString &parent, const auto &visit) {
        for (const QFileInfo &entry :
             QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted))
            visit(entry.filePath());
    };
    // The core's own folders, whole; the catalogue's blobs are read, never written.
    std::function<void(const QString &)> sweepTree = [&](const QString &folder) {
        sweep(folder, coreRecords);
        eachFolder(folder, [&](const QString &child) {
            if (!child.endsWith(QLatin1String("/core/catalog/blobs")))
                sweepTree(child);
        });
    };

    const QString home = state.home();
    sweep(home + QStringLiteral("/version-sources"), coreRecords);
    // A folder per instance: names are read from the folders' handles, and
    // only a name shaped like a temporary becomes a text. A large library's
    // folders are shared among a few threads: each folder is a few calls to
    // the system, and they wait on nothing of each other.
    const auto instanceRecord = named(
        {QStringLiteral("instance.json"), QStringLiteral("content.json"), QStringLiteral("checkpoint.json")});
    std::vector<QByteArray> instances;
    FolderScan::eachFolder(state.instancesPath(), true, [&](int, const char *instance) { instances.emplace_back(instance); });
    const int parent = ::open(QFile::encodeName(state.instancesPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto sweepShare = [&](size_t first, size_t step) {
        // A pattern of its own: a match compiles and keeps state of the thread's.
        const QRegularExpression pattern(temporary.pattern());
        for (size_t i = first; i < instances.size(); i += step) {
            FolderScan::eachEntry(parent, instances[i].constData(), [&](int folder, const char *name, const dirent *entry) {
                const size_t length = std::strlen(name);
                if (length < 8 || name[length - 7] != '.')
                    return;
                const mode_t type = FolderScan::typeOf(folder, entry);
                if (type == S_IFDIR || type == S_IFLNK || type == 0)
                    return;
                const QRegularExpressionMatch match = pattern.match(QFile::decodeName(name));
                if (match.hasMatch() && instanceRecord(match.captured(1)))
                    ::unlinkat(folder, name, 0);
            });
        }
    };
    if (parent >= 0) {
        constexpr size_t FoldersPerThread = 1000;
        const size_t threads = std::clamp<size_t>(instances.size() / FoldersPerThread, 1,
                                                  std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
        std::vector<std::thread> helpers;
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(sweepShare, t, threads);
        sweepShare(0, threads);
        for (std::thread &helper : helpers)
            helper.join();
        ::close(parent);
    }
    eachFolder(home + QStringLiteral("/pack-update-backups"), [&](const QString &point) {
        sweep(point, named({QStringLiteral("checkpoint.json"), QStringLiteral("instance.json"), QStringLiteral("content.json")}));
    });
    eachFolder(home + QStringLiteral("/recovery"),
               [&](const QString &kept) { sweep(kept, named({QStringLiteral("recovery.json")})); });
    eachFolder(home + QStringLiteral("/servers"), [&](const QString &server) {
        sweep(server, named({QStringLiteral("server.json"), QStringLiteral("server.properties"), QStringLiteral("eula.txt")}));
        eachFolder(server + QStringLiteral("/backups"),
                   [&](const QString &backup) { sweep(backup, named({QStringLiteral("backup.json")})); });
    });
    sweepTree(home + QStringLiteral("/core"));
    sweepTree(home + QStringLiteral("/cache/core"));
}

// The id member of a request line, wherever it stands among the line's own
// members (never one inside them), read from what there is of the line: a
// number or a text, checked as a whole line would be. Nothing when the part
// holds none.
std::optional<QJsonValue> memberId(QByteArrayView read)
{
    constexpr qsizetype IdLimit = 256;
    qsizetype at = 0;
    const auto space = [&] {
        while (at < read.size() && (read[at] == ' ' || read[at] == '\t' || read[at] == '\r'))
            ++at;
    };
    // Just past the text's closing quote; -1 when the part ends inside it.
    const auto textEnd = [&](qsizetype from) -> qsizetype {
        for (qsizetype i = from + 1; i < read.size(); ++i) {
            const qsizetype quote = read.indexOf('"', i);
            if (quote < 0)
                return -1;
            qsizetype slashes = 0;
            while (quote - slashes - 1 > from && read[quote - slashes - 1] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                return quote + 1;
            i = quote;
        }
        return -1;
    };
    space();
    if (at >= read.size() || read[at] != '{')
        return std::nullopt;
    ++at;
    int depth = 1;
    bool nameNext = true;
    while (at < read.size()) {
        const char c = read[at];
        if (c == '"') {
            const qsizetype end = textEnd(at);
            if (end < 0)
                return std::nullopt;
            const QByteArrayView text = read.sliced(at, end - at);
            at = end;
            if (depth != 1 || !nameNext)
                continue;
            nameNext = false;
            space();
            if (at >= read.size() || read[at] != ':')
                return std::nullopt;
            ++at;
            if (text != "\"id\"" && !(text.contains('\\') && JsonLine::toText(text) == QLatin1String("id")))
                continue;
            space();
            const qsizetype from = at;
            if (at < read.size() && read[at] == '"') {
                at = textEnd(at);
                if (at < 0)
                    return std::nullopt;
            } else {
                while (at < read.size() && (std::isdigit(uchar(read[at])) || QByteArrayView("-+.eE").contains(read[at])))
                    ++at;
            }
            const QByteArrayView value = read.sliced(from, at - from);
            // An id that long is no id of a sender's: it is not sent back.
            if (value.size() > IdLimit)
                return std::nullopt;
            space();
            if (at >= read.size() || (read[at] != ',' && read[at] != '}'))
                return std::nullopt;
            const QByteArray probe = "{\"id\":" + value.toByteArray() + '}';
            JsonLine::Members members;
            if (!JsonLine::readMembers(probe, &members) || members.size() != 1)
                return std::nullopt;
            return JsonLine::toJsonValue(members.at(0).value);
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return std::nullopt;
        } else if (c == ',' && depth == 1) {
            nameNext = true;
        }
        ++at;
    }
    return std::nullopt;
}

// A request's id as QJsonDocument reads it; the front end's ids are short
// runs of digits, taken where they lie.
QJsonValue requestId(QByteArrayView written)
{
    if (!written.isEmpty() && written.size() <= 18) {
        qint64 number = 0;
        for (const char c : written) {
            if (c < '0' || c > '9')
                return JsonLine::toJsonValue(written);
            number = number * 10 + (c - '0');
        }
        return QJsonValue(number);
    }
    return JsonLine::toJsonValue(written);
}

// A text member's text as it lies in the line when it is plain ASCII with
// no escapes, as command names are; a null view otherwise.
QByteArrayView plainText(QByteArrayView value)
{
    if (value.size() < 2 || value.front() != '"')
        return {};
    const QByteArrayView text = value.sliced(1, value.size() - 2);
    for (const char c : text) {
        if (c == '\\' || uchar(c) >= 0x80)
            return {};
    }
    return text.data() ? text : QByteArrayView("", 0);
}

// Requests that read or write nothing the start-up sweeps repair: the
// start's first answers, which the window waits for.
bool answeredBeforeSweeps(QByteArrayView command)
{
    return command == "context" || command == "save_settings";
}

} // namespace

CoreServer::CoreServer(const QString &home, Scenario scenario, QObject *parent)
    : QObject(parent)
    , m_state(home)
    , m_scenario(std::move(scenario))
{
    addSettingsHandlers(m_dispatcher);
    addSessionHandlers(m_dispatcher);
    addLibraryHandlers(m_dispatcher);
    addRecoveryHandlers(m_dispatcher);
    addComparisonHandlers(m_dispatcher);
    addActivityHandlers(m_dispatcher);
    addContentHandlers(m_dispatcher);
    addPictureHandlers(m_dispatcher);
    addAccountHandlers(m_dispatcher);
    addSkinHandlers(m_dispatcher);
    addLinkHandlers(m_dispatcher);
    addInstanceHandlers(m_dispatcher);
    addVersionHandlers(m_dispatcher);
    addPlaytimeHandlers(m_dispatcher);
    addRecentServerHandlers(m_dispatcher);
    addNewsHandlers(m_dispatcher);
    addCatalogHandlers(m_dispatcher);
    addPackUpdateHandlers(m_dispatcher);
    addLauncherUpdateHandlers(m_dispatcher);
    addServerInstanceHandlers(m_dispatcher);
    addGameHandlers(m_dispatcher);
    addCancelHandlers(m_dispatcher);
    addSystemHandlers(m_dispatcher);
    addWebAccountHandlers(m_dispatcher);
    addSocialHandlers(m_dispatcher);
    addChatHandlers(m_dispatcher);
    addStorageHandlers(m_dispatcher);
    addRegionHandlers(m_dispatcher);
    addPresenceHandlers(m_dispatcher);
    addInstallHandlers(m_dispatcher);
    addImportHandlers(m_dispatcher);
    addInstanceStorageHandlers(m_dispatcher);
    addJournalHandlers(m_dispatcher);
    addModVersionHandlers(m_dispatcher);
    addProductHandlers(m_dispatcher);
    addLanHandlers(m_dispatcher);
    addLocalServerHandlers(m_dispatcher);
    addManualDownloadHandlers(m_dispatcher);
    addAiHandlers(m_dispatcher);
    addDnaHandlers(m_dispatcher);
    addAiMigrationHandlers(m_dispatcher);
    addAiPackHandlers(m_dispatcher);
    addAiLogHandlers(m_dispatcher);
    addAiOrganizeHandlers(m_dispatcher);
    addAiNamingHandlers(m_dispatcher);
    addServerImportHandlers(m_dispatcher);
    addWorkshopHandlers(m_dispatcher);

    m_state.push = [this](const QString &name, const QJsonValue &payload) { m_wire.sendEvent(name, payload); };
    m_state.testMode = !qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST");
    if (!m_scenario.country().isEmpty())
        m_state.testCountry = m_scenario.country();
    for (const char *action :
         {"import_instance", "change_mod_version", "pack_update_apply", "pack_channel_apply", "local_server_install"}) {
        if (const Scenario::Rule *rule = m_scenario.find(QStringLiteral("minecraft"), QLatin1String(action))) {
            if (rule->stepDelayMs >= 0)
                m_state.transferDelayMs = rule->stepDelayMs;
        }
    }
    if (const Scenario::Rule *rule = m_scenario.find(QStringLiteral("minecraft"), QStringLiteral("launch"))) {
        if (rule->stepDelayMs >= 0)
            m_state.stepDelayMs = rule->stepDelayMs;
        if (rule->gameSeconds >= 0)
            m_state.gameSeconds = rule->gameSeconds;
    }
    // The product client's launch is paced the same way.
    if (const Scenario::Rule *rule = m_scenario.find(QStringLiteral("launch"), QString())) {
        if (rule->stepDelayMs >= 0)
            m_state.stepDelayMs = rule->stepDelayMs;
        if (rule->gameSeconds >= 0)
            m_state.gameSeconds = rule->gameSeconds;
    }
    if (const Scenario::Rule *rule = m_scenario.find(QStringLiteral("minecraft"), QStringLiteral("microsoft_login"))) {
        if (rule->stepDelayMs >= 0)
            m_state.signInApprovalMs = rule->stepDelayMs;
    }

    if (const Scenario::Rule *rule = m_scenario.find(QStringLiteral("minecraft"), QStringLiteral("workshop_preparation_set"))) {
        if (rule->stepDelayMs >= 0)
            m_state.stepDelayMs = rule->stepDelayMs;
    }

    if (const Scenario::Rule *rule = m_scenario.find(QStringLiteral("minecraft"), QStringLiteral("install"))) {
        if (rule->stepDelayMs >= 0)
            m_state.transferDelayMs = rule->stepDelayMs;
    }

    m_wire.setLineHandler([this](QByteArrayView line) { handle(line); });
    connect(&m_wire, &Wire::lineDropped, this, &CoreServer::refuseDropped);
    // Work still running when the front end goes is cancelled: nothing half done is committed.
    connect(&m_wire, &Wire::inputClosed, qApp, [] {
        CancelRegistry::stopAll();
        QCoreApplication::exit(0);
    });
}

CoreServer::~CoreServer()
{
    m_stopping = true;
    if (m_sweeper)
        m_sweeper->wait();
}

void CoreServer::start()
{
    // The sessions only: "context" tells of the games still running.
    Games::recover(m_state);
    removeHomeTemporaries(m_state);
    // In test mode a file of this name holds the sweeps back while it is there.
    const QString hold = m_state.testMode ? qEnvironmentVariable("VYN_CORE_HOLD_SWEEPS") : QString();
    m_sweeper.reset(QThread::create([this, hold] {
        while (!hold.isEmpty() && QFileInfo::exists(hold) && !m_stopping)
            QThread::msleep(5);
        // A core that ends meanwhile leaves the rest to the next start.
        if (m_stopping)
            return;
        removeLeftoverTemporaries(m_state);
        if (m_stopping)
            return;
        // What a delete or a restore killed midway left is finished or undone
        // first; then the staging of every earlier core's work goes, none of it
        // committed.
        Library::repairRecovery(m_state);
        if (!m_stopping)
            Installs::removeLeftovers(m_state);
    }));
    connect(m_sweeper.get(), &QThread::finished, this, &CoreServer::sweepsFinished);
    m_sweeper->start();
    QTimer::singleShot(m_scenario.readyDelayMs(), this, &CoreServer::becomeReady);
}

void CoreServer::becomeReady()
{
    m_ready = true;
    m_wire.sendEvent(QStringLiteral("__ready"));
    if (m_swept)
        beginScenario();
    // Requests that came before readiness waited; their turn now.
    handleWaiting(m_early);
}

void CoreServer::sweepsFinished()
{
    m_swept = true;
    Games::watchRecovered(m_state);
    if (m_ready)
        beginScenario();
    handleWaiting(m_held);
}

void CoreServer::handleWaiting(QByteArrayList &lines)
{
    const QByteArrayList waiting = std::exchange(lines, {});
    for (const QByteArray &line : waiting)
        handle(QByteArrayView(line));
}

// A test's scripted pushes and peers act on a repaired home.
void CoreServer::beginScenario()
{
    for (const Scenario::Event &event : m_scenario.events())
        QTimer::singleShot(event.afterMs, this, [this, event] { push(event); });
    scheduleSocial(m_scenario.social());
    for (const Scenario::PeerStep &step : m_scenario.workshop())
        QTimer::singleShot(step.afterMs, this, [this, step] { Workshop::actAs(m_state, step.peer, step.action, step.args); });
}

void CoreServer::scheduleSocial(const QJsonArray &steps)
{
    for (const QJsonValue &value : steps) {
        const QJsonObject step = value.toObject();
        QTimer::singleShot(step.value(QLatin1String("afterMs")).toInt(), this, [this, step] { applySocialStep(m_state, step); });
    }
}

void CoreServer::push(const Scenario::Event &event)
{
    m_wire.sendEvent(event.name, event.payload);
}

void CoreServer::handle(QByteArrayView line)
{
    if (!m_ready) {
        m_early.append(line.toByteArray());
        return;
    }
    // Checked whole where it lies in the read buffer; of the request only
    // its three members are taken, the arguments' members found in the same pass.
    JsonLine::RequestLine request;
    if (!JsonLine::readRequestLine(line, &request))
        return;
    // Without an id there is nobody to answer.
    if (request.id.isNull())
        return;
    if (!m_swept && !answeredBeforeSweeps(plainText(request.command))) {
        m_held.append(line.toByteArray());
        return;
    }
    const QJsonValue id = requestId(request.id);
    const QByteArrayView commandText = request.command, argsText = request.args;
    const JsonLine::Members &argsMembers = request.argsMembers;

    // Only test scripts have rules; without them the command is looked up
    // where it lies in the line, as it mostly is written: plain ASCII, and
    // the arguments are read in place, each member only when asked for.
    if (!m_scenario.hasRules()) {
        const Args args = Args::borrow(argsText, argsMembers);
        const QByteArrayView plain = plainText(commandText);
        m_state.requestId = id;
        const Outcome outcome = plain.data() ? m_dispatcher.dispatch(m_state, QLatin1StringView(plain), args)
                                             : m_dispatcher.dispatch(m_state, JsonLine::toText(commandText), args);
        m_state.requestId = QJsonValue();
        send(id, outcome);
        return;
    }
    const QJsonObject args = JsonLine::toJsonValue(argsText).toObject();
    const QString command = JsonLine::toText(commandText);
    const QString action = Dispatcher::isEnvelope(command) ? args.value(QLatin1String("action")).toString() : QString();
    const std::optional<Scenario::Rule> rule = m_scenario.take(command, action);
    if (!rule) {
        answer(id, command, args, {});
        return;
    }
    for (const Scenario::Event &event : rule->events)
        QTimer::singleShot(event.afterMs, this, [this, event] { push(event); });
    scheduleSocial(rule->social);
    // A peer's step names the pack of the request that set it off unless it says otherwise.
    const QJsonValue triggering = args.value(QLatin1String("args")).toObject().value(QLatin1String("packId"));
    for (Scenario::PeerStep step : rule->workshop) {
        if (!step.args.contains(QLatin1String("packId")))
            step.args.insert(QStringLiteral("packId"), triggering);
        QTimer::singleShot(step.afterMs, this, [this, step] { Workshop::actAs(m_state, step.peer, step.action, step.args); });
    }
    const auto respond = [this, id, command, args, rule] {
        answer(id, command, args, rule->error);
        if (rule->exitCode >= 0)
            QCoreApplication::exit(rule->exitCode);
    };
    if (rule->delayMs > 0)
        QTimer::singleShot(rule->delayMs, this, respond);
    else
        respond();
}

// A line over the cap is never read, but its sender learns so: by its id
// when what came of the line holds one, else by the line's place on the
// input, so that no request waits for an answer for good.
void CoreServer::refuseDropped(QByteArrayView read, qint64 number)
{
    if (const std::optional<QJsonValue> id = memberId(read))
        m_wire.fail(*id, QStringLiteral("The request is longer than the core accepts"));
    else
        m_wire.sendEvent(QStringLiteral("core_error"),
                         QStringLiteral("The request on line %1 of the input is longer than the core accepts").arg(number));
}

void CoreServer::answer(const QJsonValue &id, const QString &command, const QJsonObject &args, const QString &failure)
{
    if (!failure.isEmpty()) {
        m_wire.fail(id, failure);
        return;
    }
    m_state.requestId = id;
    const Outcome outcome = m_dispatcher.dispatch(m_state, command, args);
    m_state.requestId = QJsonValue();
    send(id, outcome);
}

void CoreServer::send(const QJsonValue &id, const Outcome &outcome)
{
    const auto reply = [this, id](const Outcome &outcome) {
        if (!outcome.error.isEmpty())
            m_wire.fail(id, outcome.error);
        else if (!outcome.written.isEmpty())
            m_wire.replyWritten(id, outcome.written);
        else
            m_wire.reply(id, outcome.result);
    };
    // Long work keeps the reply and answers from the event loop.
    if (outcome.later)
        outcome.later(DeferredReply(reply));
    else
        reply(outcome);
}
