#include "settingsinput.h"

#include "bridge.h"
#include "checkhelpers.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDragMs = 650;
constexpr qreal kDragEnd = 0.85;
constexpr int kReleaseWaitMs = 450;
constexpr int kKeyWaitMs = 500;
} // namespace

int readUiVolume(const QString &profile)
{
    QFile file(profile + "/settings.json"_L1);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QJsonValue value = QJsonDocument::fromJson(file.readAll()).object().value("uiVolume"_L1);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 1e9)
        return 20;
    return int(number);
}

bool volumeOnTarget(int volume)
{
    return volume >= 70 && volume <= 95;
}

// Settings input ---------------------------------------------------------------------

SettingsInputRun::SettingsInputRun()
{
    name = u"checkSettingsInput"_s;
    reportName = u"settings-input.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportError | ReportBoundary;
    deadlineMs = 18000;
    deadlineText = u"Settings input deadline"_s;
    boundary = u"The run uses the window's own pointer and keyboard events in an isolated profile; "
               "it touches neither production settings nor the operating system's input."_s;
}

void SettingsInputRun::addReportFields(QJsonObject &report) const
{
    // Read now: a slider still held or writes still in flight show as they are.
    QQuickItem *slider = findByName(window, u"settings-volume"_s);
    report.insert(u"settingsReady"_s, flagOf(root, "settingsReady"));
    report.insert(u"saving"_s, flagOf(root, "settingsSaving"));
    report.insert(u"uiError"_s, root ? root->property("error").toString() : QString());
    report.insert(u"sliderPressed"_s, flagOf(slider, "pressed"));
    report.insert(u"sliderSaves"_s, slider ? slider->property("saves").toInt() : 0);
    report.insert(u"moves"_s, moves);
    report.insert(u"finalVolume"_s, volume);
    QVariantMap system;
    if (bridge) {
        const InvokeResult info = invokeFunction(bridge, "systemInfo");
        if (info.called)
            system = info.value.toMap();
    }
    report.insert(u"system"_s, QJsonObject::fromVariantMap(system));
}

void SettingsInputRun::send(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button)
{
    sendMouse(window, point, buttons, button, type, int(elapsed.elapsed() + 1000));
}

void SettingsInputRun::step()
{
    QQuickItem *slider = findByName(window, u"settings-volume"_s);
    if (!flagOf(root, "captureDone") || !slider || !slider->isVisible())
        return;
    const qreal width = slider->width();
    const qreal middle = slider->height() / 2;
    switch (phase) {
    case 0: {
        volumeBefore = readUiVolume(profile);
        const qreal x = slider->property("visualPosition").toReal() * (width - 28) + 14;
        point = slider->mapToScene(QPointF(x, middle));
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        stepClock.start();
        phase = 1;
        return;
    }
    case 1: {
        ++moves;
        const qreal fraction = std::min(kDragEnd, 0.2 + 0.04 * moves);
        point = slider->mapToScene(QPointF((width - 56) * fraction + 28, middle));
        send(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton);
        if (readUiVolume(profile) != volumeBefore)
            return fail(u"Volume persisted during drag"_s);
        // A loaded machine may stall the ticks: the pointer is also let go
        // only once it has reached the drag's end.
        if (stepClock.elapsed() >= kDragMs && fraction >= kDragEnd) {
            volume = int(std::lround(slider->property("value").toDouble()));
            send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
            stepClock.restart();
            phase = 2;
        }
        return;
    }
    case 2:
        if (stepClock.elapsed() < kReleaseWaitMs || readUiVolume(profile) != volume)
            return;
        if (!volumeOnTarget(volume))
            return fail(u"Drag target mismatch"_s);
        slider->forceActiveFocus();
        tapKey(window, Qt::Key_Left);
        stepClock.restart();
        phase = 3;
        return;
    case 3: {
        if (stepClock.elapsed() <= kKeyWaitMs)
            return;
        const int written = readUiVolume(profile);
        if (written != volume - 1)
            return fail(u"Keyboard volume did not persist"_s);
        volume = written;
        return pass();
    }
    default:
        return;
    }
}

void checkSettingsInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<SettingsInputRun>();
    run->bridge = context.bridge;
    StartOptions options;
    options.intervalMs = 30;
    start(run, context, options);
}

// NVIDIA settings --------------------------------------------------------------------

NvidiaSettingsRun::NvidiaSettingsRun()
{
    name = u"checkNvidiaSettings"_s;
    reportName = u"nvidia-settings.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportError | ReportPhase | ReportBoundary;
    deadlineMs = 20000;
    deadlineText = u"NVIDIA settings deadline"_s;
    boundary = u"The run uses the window's own pointer events and settings persistence in an "
               "isolated 1920 by 1080 profile, with no game session and no operating-system input."_s;
}

void NvidiaSettingsRun::step()
{
    QQuickItem *toggle = findByName(window, u"nvidia-minecraft-toggle"_s);
    if (!flagOf(root, "captureDone") || flagOf(root, "settingsSaving") || !toggle || !toggle->isEnabled())
        return;
    QFile file(profile + "/settings.json"_L1);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"Settings file missing"_s);
    const bool written = QJsonDocument::fromJson(file.readAll()).object().value("minecraftGpu"_L1).toString() == "nvidia"_L1;
    const bool shown = toggle->property("value").toBool();
    switch (phase) {
    case 0:
        initialValue = shown;
        if (!clickItem(window, toggle))
            return fail(u"GPU control unreachable"_s);
        phase = 1;
        return;
    case 1:
        if (shown == initialValue || written == initialValue)
            return;
        if (!clickItem(window, toggle))
            return fail(u"GPU return control unreachable"_s);
        phase = 2;
        return;
    case 2:
        if (shown == initialValue && written == initialValue)
            return pass();
        return;
    default:
        return;
    }
}

void checkNvidiaSettings(const SelfCheckContext &context)
{
    StartOptions options;
    options.intervalMs = 30;
    start(std::make_shared<NvidiaSettingsRun>(), context, options);
}
