#include "renderbench.h"

#include "bridge.h"
#include "finditem.h"
#include "jsonfile.h"
#include "selfcheckselection.h"
#include "windowcontroller.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QJSValue>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace RenderBench {

namespace {

const QString boundary = u"Fixed native launcher workload with authored instances, local sample mods, UI "
                         "transitions and continuous active-stage frame requests. Resident memory sums UI and "
                         "Rust including shared pages; per-phase displayMemory uses private resident memory "
                         "when available, and privateCommit is allocated private memory. GPU memory excluded. "
                         "Non-focusing diagnostic windows do not exercise background effects gated on "
                         "activation. No game, accounts or telemetry."_s;

double number(const QVariantMap &info, const char *key)
{
    return info.value(QLatin1StringView(key)).toDouble();
}

double mean(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    double sum = 0;
    for (const double v : values)
        sum += v;
    return sum / double(values.size());
}

double largest(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The length of a list property of the root object, -1 when it holds no list.
int listSize(QVariant value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue script = value.value<QJSValue>();
        if (!script.isArray())
            return -1;
        return script.property(u"length"_s).toInt();
    }
    return value.metaType() == QMetaType::fromType<QVariantList>() ? int(value.toList().size()) : -1;
}

} // namespace

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    const qsizetype rank = std::min<qsizetype>(qsizetype(std::ceil(double(n) * p)), n);
    return values.at(std::max<qsizetype>(0, rank - 1));
}

int slowFrames(const QList<double> &intervals, double refreshHz)
{
    const double limit = 1.5 * 1000.0 / std::max(30.0, refreshHz);
    return int(std::count_if(intervals.begin(), intervals.end(), [limit](double v) { return v > limit; }));
}

QString backendReason(const QString &requested, bool accelerated, const QString &actual, bool softwareDevice)
{
    static const QHash<QString, QString> interfaces{
        {u"d3d11"_s, u"Direct3D 11"_s},
        {u"d3d12"_s, u"Direct3D 12"_s},
        {u"vulkan"_s, u"Vulkan"_s},
        {u"opengl"_s, u"OpenGL"_s},
    };
    const auto wanted = interfaces.constFind(requested);
    if (wanted != interfaces.constEnd() && actual != *wanted)
        return u"render.unavailable"_s;
    if (!accelerated && !softwareDevice)
        return u"render.unavailable"_s;
    return {};
}

int phaseAt(double t)
{
    return t < ActiveAt ? 0 : t < TrayAt ? 1 : t < ReturnAt ? 2 : 3;
}

QString phaseName(int phase)
{
    static const char *const names[] = {"idle", "active", "tray", "returned"};
    return phase >= 0 && phase < 4 ? QString::fromLatin1(names[phase]) : QString();
}

QString phaseFileValue(int phase)
{
    static const char *const values[] = {"render.idle", "render.active", "render.tray", "render.return"};
    return phase >= 0 && phase < 4 ? QString::fromLatin1(values[phase]) : QString();
}

bool PhaseLog::advance(double t, const QVariantMap &info)
{
    const int phase = phaseAt(t);
    if (phase == m_phase)
        return false;
    close(t, info);
    m_phaseCpu = number(info, "cpuMicros");
    m_phaseStart = t;
    m_phase = phase;
    return true;
}

void PhaseLog::sample(double t, const QVariantMap &info)
{
    m_peakResident = std::max(m_peakResident, number(info, "totalMemory"));
    m_peakPrivate = std::max(m_peakPrivate, number(info, "privateMemory"));
    // The first moments after start and after hiding to the tray are settling.
    if (t <= 1500 || (m_phase == 2 && t < 24500))
        return;
    m_resident.append(number(info, "totalMemory"));
    m_display.append(number(info, "displayMemory"));
    m_uiDisplay.append(number(info, "uiDisplayMemory"));
    m_coreDisplay.append(number(info, "coreDisplayMemory"));
    m_private.append(number(info, "privateMemory"));
}

void PhaseLog::close(double t, const QVariantMap &info)
{
    if (m_phase < 0 || m_resident.isEmpty())
        return;
    const double cpus = std::max(1.0, number(info, "logicalCpus"));
    const double oneCore = (number(info, "cpuMicros") - m_phaseCpu) / std::max(1.0, (t - m_phaseStart) * 1000.0) * 100.0;
    m_phases.insert(phaseName(m_phase),
                    QJsonObject{
                        {"rss"_L1, mean(m_resident)},
                        {"peakRss"_L1, largest(m_resident)},
                        {"displayMemory"_L1, mean(m_display)},
                        {"peakDisplayMemory"_L1, largest(m_display)},
                        {"uiDisplayMemory"_L1, mean(m_uiDisplay)},
                        {"coreDisplayMemory"_L1, mean(m_coreDisplay)},
                        {"privateCommit"_L1, mean(m_private)},
                        {"cpuOneCorePct"_L1, oneCore},
                        {"cpuMachinePct"_L1, oneCore / cpus},
                        {"memoryMetric"_L1, info.value(u"memoryMetric"_s).toString()},
                    });
    for (QList<double> *list : {&m_resident, &m_display, &m_uiDisplay, &m_coreDisplay, &m_private})
        list->clear();
}

QJsonObject buildReport(const Measurement &m)
{
    const QVariantMap &info = m.info;
    const double cpus = std::max(1.0, number(info, "logicalCpus"));
    // Before readiness nothing was measured, so there is no processor share either.
    const double cpuPercent = m.ready
        ? (number(info, "cpuMicros") - m.startCpuMicros) / std::max(1.0, m.measuredMs * 1000.0) / cpus * 100.0
        : 0.0;
    return {
        {"schema"_L1, 2},
        {"requested"_L1, m.hardwareAcceleration ? m.requestedRenderer : u"software"_s},
        {"available"_L1, m.reason.isEmpty()},
        {"reason"_L1, m.reason},
        {"actual"_L1, info.value(u"renderer"_s).toString()},
        {"adapter"_L1, info.value(u"adapter"_s).toString()},
        {"softwareDevice"_L1, info.value(u"softwareDevice"_s).toBool()},
        {"instanceCount"_L1, m.instanceCount},
        {"modCount"_L1, m.modCount},
        {"startupMs"_L1, m.startupMs},
        {"phases"_L1, m.phases},
        {"peakRss"_L1, m.peakRss},
        {"peakPrivate"_L1, m.peakPrivate},
        {"cpuPercent"_L1, cpuPercent},
        {"frameCount"_L1, int(m.frameIntervals.size())},
        {"frameMeanMs"_L1, mean(m.frameIntervals)},
        {"frameP95Ms"_L1, percentile(m.frameIntervals, 0.95)},
        {"frameP99Ms"_L1, percentile(m.frameIntervals, 0.99)},
        {"frameMaxMs"_L1, percentile(m.frameIntervals, 1.0)},
        {"slowFrames"_L1, slowFrames(m.frameIntervals, m.refreshHz)},
        {"refreshHz"_L1, m.refreshHz},
        {"returnMs"_L1, m.returnMs},
        {"devicePixelRatio"_L1, m.devicePixelRatio},
        {"width"_L1, m.width},
        {"height"_L1, m.height},
        {"boundary"_L1, boundary},
        {"captureWindow"_L1, m.captureWindow},
        {"capturesOutsideMeasurement"_L1, true},
    };
}

namespace {

struct State
{
    QObject *root = nullptr;
    QPointer<QQuickWindow> window;
    Bridge *bridge = nullptr;
    WindowController *controller = nullptr;
    QElapsedTimer startClock;
    QTimer *timer = nullptr;

    QElapsedTimer measureClock;
    QElapsedTimer frameClock;
    QElapsedTimer returnClock;
    QList<double> frameIntervals;
    PhaseLog log;
    double startCpu = 0;
    int activeStep = -1;
    int instanceCount = 0;
    int modCount = 0;
    bool ready = false;
    bool finished = false;
    bool awaitingReturn = false;
    double startupMs = 0;
    double returnMs = 0;

    double t() const { return measureClock.isValid() ? double(measureClock.elapsed()) : 0.0; }
};

void writePhaseFile(int phase)
{
    saveJsonObject(envValue("VYN_QT_RENDER_REPORT") + ".progress"_L1, QJsonObject{{"phase"_L1, phaseFileValue(phase)}},
                   QJsonDocument::Compact);
}

void startPhase(State &s, int phase)
{
    QQuickWindow *window = s.window;
    switch (phase) {
    case 1:
        s.frameClock.invalidate();
        if (window)
            window->update();
        break;
    case 2:
        s.root->setProperty("view", u"library"_s);
        s.root->setProperty("detail", false);
        if (s.controller->trayAvailable())
            s.controller->requestClose();
        else if (window)
            window->hide();
        break;
    case 3:
        s.awaitingReturn = true;
        s.returnClock.start();
        s.controller->showWindow();
        if (window)
            window->update();
        break;
    default:
        break;
    }
}

void activeStep(State &s, double t)
{
    const int step = int((t - ActiveAt) / StepMs);
    if (step == s.activeStep)
        return;
    s.activeStep = step;
    switch (step % 4) {
    case 0:
        s.root->setProperty("view", u"library"_s);
        s.root->setProperty("detail", false);
        if (s.window) {
            if (QQuickItem *scroll = findItemRecursive(s.window->contentItem(), u"library-scroll"_s)) {
                if (step == 0 || step == 4)
                    scroll->setProperty("contentY", step == 0 ? 0 : 300);
            }
        }
        break;
    case 1:
        s.root->setProperty("view", u"library"_s);
        s.root->setProperty("detail", true);
        QMetaObject::invokeMethod(s.root, "reloadFiles");
        break;
    case 2:
        s.root->setProperty("settingsSection", u"appearance"_s);
        s.root->setProperty("view", u"settings"_s);
        break;
    case 3:
        s.root->setProperty("settingsSection", u"launcher"_s);
        s.root->setProperty("view", u"settings"_s);
        break;
    }
}

void recordSample(State &s, const QVariantMap &info)
{
    s.log.close(s.t(), info);
}

void finish(State &s, QString reason)
{
    if (s.finished)
        return;
    s.finished = true;
    if (s.timer)
        s.timer->stop();
    const QVariantMap info = s.bridge->systemInfo();
    recordSample(s, info);

    const QCoreApplication *app = QCoreApplication::instance();
    const QString requested = app->property("requestedRenderer").toString();
    const bool accelerated = app->property("hardwareAcceleration").toBool();
    if (reason.isEmpty())
        reason = backendReason(requested, accelerated, info.value(u"renderer"_s).toString(),
                               info.value(u"softwareDevice"_s).toBool());

    Measurement m;
    m.requestedRenderer = requested;
    m.hardwareAcceleration = accelerated;
    m.reason = reason;
    m.info = info;
    m.ready = s.ready;
    m.instanceCount = s.instanceCount;
    m.modCount = s.modCount;
    m.startupMs = s.startupMs;
    m.phases = s.log.phases();
    m.peakRss = s.log.peakResident();
    m.peakPrivate = s.log.peakPrivate();
    m.startCpuMicros = s.startCpu;
    m.measuredMs = s.t();
    m.frameIntervals = s.frameIntervals;
    m.returnMs = s.returnMs;
    QQuickWindow *window = s.window;
    if (window) {
        m.refreshHz = window->screen() ? window->screen()->refreshRate() : 60.0;
        m.devicePixelRatio = window->devicePixelRatio();
        m.width = window->width();
        m.height = window->height();
        m.captureWindow = {
            {"offdesktop"_L1, envEquals("VYN_QT_CAPTURE_OFFDESKTOP", "1"_L1)},
            {"x"_L1, window->x()},
            {"y"_L1, window->y()},
            {"width"_L1, window->width()},
            {"height"_L1, window->height()},
            {"active"_L1, window->isActive()},
            {"inputTransparent"_L1, window->flags().testFlag(Qt::WindowTransparentForInput)},
            {"noFocus"_L1, window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)},
        };
    }
    const QJsonObject report = buildReport(m);

    const QString screenshot = envValue("VYN_QT_RENDER_SCREENSHOT");
    if (!screenshot.isEmpty() && window)
        window->grabWindow().save(screenshot);
    saveJsonObject(envValue("VYN_QT_RENDER_REPORT"), report, QJsonDocument::Indented);
    QCoreApplication::exit(reason.isEmpty() ? 0 : 1);
}

void onFrame(State &s)
{
    if (s.finished)
        return;
    if (!s.ready) {
        const QObject *root = s.root;
        if (root->property("settingsReady").toBool() && listSize(root->property("instances")) == 12
            && listSize(root->property("files")) == 40) {
            s.instanceCount = 12;
            s.modCount = 40;
            s.ready = true;
            s.startupMs = double(s.startClock.elapsed());
            s.measureClock.start();
            s.startCpu = number(s.bridge->systemInfo(), "cpuMicros");
        }
    }
    if (s.log.phase() == 1) {
        if (s.frameClock.isValid())
            s.frameIntervals.append(double(s.frameClock.nsecsElapsed()) / 1000000.0);
        s.frameClock.start();
        if (s.window)
            s.window->update();
    } else {
        s.frameClock.invalidate();
    }
    if (s.awaitingReturn && s.window && s.window->isVisible()) {
        s.awaitingReturn = false;
        s.returnMs = double(s.returnClock.elapsed());
    }
}

void step(State &s)
{
    if (!s.ready) {
        if (s.startClock.elapsed() > 15000)
            finish(s, u"render.timeout"_s);
        return;
    }
    const double t = s.t();
    if (s.log.advance(t, s.bridge->systemInfo())) {
        writePhaseFile(s.log.phase());
        startPhase(s, s.log.phase());
    }
    s.log.sample(t, s.bridge->systemInfo());
    if (s.log.phase() == 1)
        activeStep(s, t);
    if (t >= EndAt)
        finish(s, s.frameIntervals.size() < MinFrames ? u"render.unavailable"_s : QString());
}

} // namespace

void run(QObject *root, QQuickWindow *window, Bridge &bridge, WindowController &controller, QElapsedTimer startClock)
{
    if (!root || !window)
        return;
    auto state = std::make_shared<State>();
    state->root = root;
    state->window = window;
    state->bridge = &bridge;
    state->controller = &controller;
    state->startClock = startClock;
    // Fourteen seconds of active frames at up to 240 Hz: the frame handler never allocates.
    state->frameIntervals.reserve(4096);
    state->timer = new QTimer(window);
    state->timer->setInterval(100);

    QObject::connect(window, &QQuickWindow::closing, root, [state] { finish(*state, u"render.cancelled"_s); });
    QObject::connect(window, &QQuickWindow::frameSwapped, root, [state] { onFrame(*state); });
    QObject::connect(state->timer, &QTimer::timeout, root, [state] { step(*state); });
    state->timer->start();
    window->resize(1920, 1080);
    if (envEquals("VYN_QT_CAPTURE_OFFDESKTOP", "1"_L1))
        window->setPosition(1 - window->width(), 1 - window->height());
}

} // namespace RenderBench
