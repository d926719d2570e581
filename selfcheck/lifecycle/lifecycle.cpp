#include "lifecycle.h"

#include "bridge.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "windowcontroller.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

void raiseWindowHide(QObject *bridge)
{
    if (!bridge)
        return;
    const QVariant payload = QVariantMap{{u"action"_s, u"hide"_s}};
    // Delivered directly: the controller has hidden the window when this returns.
    QMetaObject::invokeMethod(bridge, "event", Qt::DirectConnection, Q_ARG(QString, u"__window"_s), Q_ARG(QVariant, payload));
}

namespace {
// Hidden with a tray to bring it back, minimised without one.
bool outOfSight(const QWindow *window)
{
    return !window->isVisible() || window->windowState() == Qt::WindowMinimized;
}

bool rootFlag(const CheckRun &run, const char *name)
{
    return run.root && run.root->property(name).toBool();
}

QObject *bridgeOf(const SelfCheckContext &context)
{
    if (context.bridge)
        return context.bridge;
    QQmlContext *qml = context.root ? qmlContext(context.root) : nullptr;
    return qml ? qml->contextProperty(u"core"_s).value<QObject *>() : nullptr;
}
} // namespace

// Game exit --------------------------------------------------------------------

GameExitRun::GameExitRun()
{
    name = u"checkGameExit"_s;
    reportName = u"game-exit.json"_s;
    ending = Ending::D;
    reportKeys = ReportPassed | ReportError | ReportBoundary;
    deadlineMs = 20000;
    deadlineText = u"Game exit lifecycle deadline"_s;
    boundary = u"Two game processes owned by the launcher are recovered through the core's real "
               "session records; the first normal exit keeps the game-hidden window hidden and the "
               "forced exit of the last process restores it; no game code and no user process are "
               "involved."_s;
}

void GameExitRun::onCoreEvent(const QString &event, const QVariant &payload)
{
    if (event != "game"_L1)
        return;
    if (payload.toBool())
        sawGameRunning = true;
    // A stop before the hide would let the last phase pass at once.
    else if (phase >= 1)
        sawGameStopped = true;
}

void GameExitRun::addReportFields(QJsonObject &report) const
{
    report.insert(u"firstExitKeepsHidden"_s, sawGameRunning);
    report.insert(u"lastExitRestores"_s, sawGameStopped);
}

void GameExitRun::enterPhase(int next)
{
    phase = next;
    const QString path = profileFile(profile, {u"game-exit-phase.json"_s});
    writeReport(path, QJsonObject{{u"phase"_s, next}});
}

void GameExitRun::step()
{
    if (!rootFlag(*this, "settingsReady") || !window)
        return;
    const bool running = rootFlag(*this, "running");
    switch (phase) {
    case 0:
        if (!running)
            return fail(u"Owned JVM sessions were not recovered"_s);
        raiseWindowHide(bridge);
        if (!outOfSight(window))
            return fail(u"Game hide did not reach native host"_s);
        return enterPhase(1);
    case 1:
        if (!sawGameRunning)
            return;
        if (!outOfSight(window) || !running)
            return fail(u"First JVM exit restored the window with another client running"_s);
        return enterPhase(2);
    case 2:
        if (!sawGameStopped)
            return;
        if (outOfSight(window) || running)
            return fail(u"Last JVM exit did not restore the native window"_s);
        window->grabWindow().save(profileFile(profile, {u"game-exit-restored.png"_s}));
        return pass();
    default:
        return;
    }
}

void checkGameExit(const SelfCheckContext &context)
{
    auto run = std::make_shared<GameExitRun>();
    run->bridge = bridgeOf(context);
    StartOptions options;
    options.intervalMs = 50;
    options.coreEvents = true;
    start(run, context, options);
}

// Tray memory --------------------------------------------------------------------

TrayMemoryRun::TrayMemoryRun()
{
    name = u"checkTrayMemory"_s;
    reportName = u"tray-lifecycle.json"_s;
    ending = Ending::D;
    boundary = u"The owned window is hidden and restored through the window controller; without a "
               "system tray the game-hide request exercises the release of window resources and "
               "does not vouch for the shell's tray; no game and no signed-in services are "
               "involved."_s;
}

bool TrayMemoryRun::trayAvailable() const
{
    return controller && controller->property("trayAvailable").toBool();
}

QString TrayMemoryRun::hidePath() const
{
    if (minimizeFixture)
        return u"minimize"_s;
    return trayAvailable() ? u"close-to-tray"_s : u"game-hide"_s;
}

void TrayMemoryRun::writeRecord(QJsonObject record)
{
    record.insert(u"elapsedMs"_s, elapsed.elapsed());
    phases.append(record);
    const QJsonObject report{{u"phases"_s, phases}, {u"systemTrayAvailable"_s, trayAvailable()}, {u"boundary"_s, boundary}};
    writeReport(profileFile(profile, {reportName}), report);
}

void TrayMemoryRun::hide()
{
    round = scheduleStep == 1 ? u"quick"_s : u"idle"_s;
    const QString path = hidePath();
    bool passed = false;
    if (path == "minimize"_L1) {
        window->showMinimized();
        passed = window->windowState() == Qt::WindowMinimized;
    } else if (path == "close-to-tray"_L1) {
        const InvokeResult closed = invokeFunction(controller, "requestClose");
        passed = closed.called && !closed.value.toBool() && !window->isVisible();
    } else {
        raiseWindowHide(bridge);
        passed = outOfSight(window);
    }
    ++scheduleStep;
    writeRecord({{u"phase"_s, u"hidden"_s}, {u"round"_s, round}, {u"path"_s, path}, {u"passed"_s, passed}});
}

void TrayMemoryRun::restore()
{
    latencyClock.start();
    awaitingReturnFrame = true;
    invokeFunction(controller, "showWindow");
    ++scheduleStep;
    writeRecord({{u"phase"_s, u"show"_s}, {u"round"_s, round}, {u"passed"_s, window->isVisible()}});
}

void TrayMemoryRun::complete()
{
    window->grabWindow().save(profileFile(profile, {u"tray-return.png"_s}));
    scheduleStep = 6;
    finished = true;
    if (timer)
        timer->stop();
    writeRecord({{u"phase"_s, u"complete"_s}, {u"passed"_s, window->isVisible() && !awaitingReturnFrame}});
}

void TrayMemoryRun::onFrame()
{
    ++frames;
    if (finished || !awaitingReturnFrame)
        return;
    awaitingReturnFrame = false;
    writeRecord({{u"phase"_s, u"returned-frame"_s},
                 {u"round"_s, round},
                 {u"latencyMs"_s, double(latencyClock.nsecsElapsed()) / 1e6},
                 {u"view"_s, root ? root->property("view").toString() : QString()}});
}

void TrayMemoryRun::step()
{
    if (!rootFlag(*this, "settingsReady") || !window)
        return;
    const qint64 d = elapsed.elapsed();
    switch (scheduleStep) {
    case 0:
        elapsed.restart();
        scheduleStep = 1;
        return;
    case 1:
    case 3:
        if (d >= (scheduleStep == 1 ? 1000 : 5000))
            hide();
        return;
    case 2:
    case 4:
        if (d >= (scheduleStep == 2 ? 2000 : 30000))
            restore();
        return;
    case 5:
        if (d >= 35000)
            complete();
        return;
    default:
        return;
    }
}

void checkTrayMemory(const SelfCheckContext &context)
{
    auto run = std::make_shared<TrayMemoryRun>();
    run->controller = static_cast<QObject *>(context.windowController);
    run->bridge = bridgeOf(context);
    run->minimizeFixture = QFileInfo::exists(context.profileDirectory + "/minimize-fixture.json"_L1);
    StartOptions options;
    options.intervalMs = 50;
    options.resize = true;
    options.frames = true;
    start(run, context, options);
}
