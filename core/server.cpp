#include "server.h"

#include "installs.h"
#include "jsonline.h"

#include "cancel.h"
#include "deferred.h"
#include "games.h"
#include "workshop.h"
#include "ai/naming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A JSON record is replaced through a temporary file beside it, named after
// the record and six letters or digits; a core killed mid-write leaves it
// behind. Only names of that pattern, of the core's own records (settings,
// accounts, instance records), are removed; content files are left alone.
void removeLeftoverTemporaries(const CoreState &state)
{
    static const QRegularExpression suffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const auto sweep = [](const QString &folder, const QString &record) {
        const QDir dir(folder);
        for (const QFileInfo &file : dir.entryInfoList({record + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
            if (!file.isSymLink() && suffix.match(file.fileName(), record.size(), QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
                QFile::remove(file.absoluteFilePath());
        }
    };
    sweep(state.home(), QStringLiteral("settings.json"));
    sweep(state.home(), QStringLiteral("accounts.json"));
    const QDir instances(state.instancesPath());
    for (const QString &instance : instances.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sweep(instances.filePath(instance), QStringLiteral("instance.json"));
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
    for (const char *action : {"import_instance", "change_mod_version", "pack_update_apply", "pack_channel_apply", "local_server_install"}) {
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

    connect(&m_wire, &Wire::lineReceived, this, &CoreServer::handle);
    // Work still running when the front end goes is cancelled: nothing half done is committed.
    connect(&m_wire, &Wire::inputClosed, qApp, [] {
        CancelRegistry::stopAll();
        QCoreApplication::exit(0);
    });
}

void CoreServer::start()
{
    removeLeftoverTemporaries(m_state);
    Installs::removeLeftovers(m_state);
    // Work of an earlier core that did not finish; nothing of it was committed.
    QDir(m_state.home() + QStringLiteral("/core/staging")).removeRecursively();
    Games::recover(m_state);
    QTimer::singleShot(m_scenario.readyDelayMs(), this, &CoreServer::becomeReady);
}

void CoreServer::becomeReady()
{
    m_ready = true;
    m_wire.sendEvent(QStringLiteral("__ready"));
    for (const Scenario::Event &event : m_scenario.events())
        QTimer::singleShot(event.afterMs, this, [this, event] { push(event); });
    scheduleSocial(m_scenario.social());
    for (const Scenario::PeerStep &step : m_scenario.workshop())
        QTimer::singleShot(step.afterMs, this, [this, step] { Workshop::actAs(m_state, step.peer, step.action, step.args); });
    // Requests that came before readiness waited; their turn now.
    const QByteArrayList early = std::exchange(m_early, {});
    for (const QByteArray &line : early)
        handle(QByteArrayView(line));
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
    // its three members are read.
    JsonLine::Members members;
    if (!JsonLine::readMembers(line, &members))
        return;
    const JsonLine::Member *idMember = nullptr;
    QByteArrayView commandText, argsText;
    for (const JsonLine::Member &member : members) {
        if (member.is(QLatin1StringView("id")))
            idMember = &member;
        else if (member.is(QLatin1StringView("command")))
            commandText = member.value;
        else if (member.is(QLatin1StringView("args")))
            argsText = member.value;
    }
    // Without an id there is nobody to answer.
    if (!idMember)
        return;
    const QJsonValue id = JsonLine::toJsonValue(idMember->value);
    const QString command = JsonLine::toText(commandText);
    const QJsonObject args = JsonLine::toJsonValue(argsText).toObject();

    // Only test scripts have rules; without them the action is not read here.
    std::optional<Scenario::Rule> rule;
    if (m_scenario.hasRules()) {
        const QString action = Dispatcher::isEnvelope(command) ? args.value(QLatin1String("action")).toString() : QString();
        rule = m_scenario.take(command, action);
    }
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

void CoreServer::answer(const QJsonValue &id, const QString &command, const QJsonObject &args, const QString &failure)
{
    if (!failure.isEmpty()) {
        m_wire.fail(id, failure);
        return;
    }
    const auto send = [this, id](const Outcome &outcome) {
        if (outcome.error.isEmpty())
            m_wire.reply(id, outcome.result);
        else
            m_wire.fail(id, outcome.error);
    };
    m_state.requestId = id;
    const Outcome outcome = m_dispatcher.dispatch(m_state, command, args);
    m_state.requestId = QJsonValue();
    // Long work keeps the reply and answers from the event loop.
    if (outcome.later)
        outcome.later(DeferredReply(send));
    else
        send(outcome);
}
