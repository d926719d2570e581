// The product-mode workspace: the launch dock's height, the editor's product
// blocks and order written apart from the Minecraft record, the home showing
// what the settings say, the reset; and the reopening process.

#include "libraryinput.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace LibraryInput {

namespace {
// How long a settings write may take to reach the file on a loaded machine.
constexpr qint64 kWriteWaitMs = 5000;

// The home items presenting the blocks, in the order of kBlockKeys.
const char *const kHomeItems[5] = {"vyn-home-release", "vyn-home-quick", "vyn-home-profile-block", "vyn-home-changelog",
                                   "vyn-sidebar"};

const QJsonArray &vynOrder()
{
    static const QJsonArray order{u"library"_s, u"vyn-updates"_s, u"vyn-mods"_s, u"vyn-profile"_s};
    return order;
}

QJsonObject savedLayouts(const QString &profile)
{
    return readProfileSettings(profile).value("workspaceLayouts"_L1).toObject();
}

QVariantMap launchProgress()
{
    return {{u"stage"_s, u"Downloading game files"_s},
            {u"detail"_s, u"netty-transport-native-unix-common-4.2.16.Final.jar"_s},
            {u"transferred"_s, 170},
            {u"total"_s, 1000}};
}

// Ready to be judged: present, shown and done loading.
QQuickItem *settledWorkspace(QQuickWindow *window)
{
    QQuickItem *workspace = findByName(window, u"vyn-workspace"_s);
    if (!workspace || !workspace->isVisible() || !workspace->property("settled").toBool())
        return nullptr;
    return workspace;
}
} // namespace

void State::stepLaunchDock()
{
    QQuickItem *dock = find(u"vyn-launch-dock"_s);
    QQuickItem *workspace = find(u"vyn-workspace"_s);
    if (!dock || !workspace)
        return;
    const qreal bottom = workspace->mapToScene(QPointF(0, workspace->height())).y();
    const qreal top = dock->mapToScene(QPointF(0, 0)).y();
    if (bottom > top - 15 || !workspace->parentItem() || !workspace->parentItem()->clip() || !dock->parentItem()
        || dock->parentItem()->z() < 15) {
        fail(u"VYN workspace overlaps the launch dock"_s);
        return;
    }
    switch (phase) {
    case 60:
        savedHeight = workspace->height();
        setStore("progress", launchProgress());
        setStore("launching", true);
        phase = 61;
        return;
    case 61:
        if (!(workspace->height() < savedHeight)) {
            fail(u"VYN launch progress did not reserve additional workspace height"_s);
            return;
        }
        invokeFunction(workspace, "scrollHomeToEnd");
        shot(u"vyn-launch-progress.png"_s);
        recordCheck(u"Expanded VYN launch progress reserves its real height; home content clips above the dock"_s);
        setStore("launching", false);
        phase = 62;
        return;
    case 62:
        if (qAbs(workspace->height() - savedHeight) > 0.5) {
            fail(u"VYN workspace did not restore after progress ended"_s);
            return;
        }
        recordCheck(u"VYN workspace restores available height when progress closes"_s);
        phase = 40;
        return;
    default:
        return;
    }
}

void State::stepVynEditor()
{
    auto mode = [this]() {
        QObject *found = editor();
        return found ? found->property("mode").toString() : QString();
    };
    auto minecraftKept = [this](const QJsonObject &layouts) { return layouts.value("minecraft"_L1).toObject() == minecraftBefore; };

    switch (phase) {
    case 40:
        takeFocus();
        minecraftBefore = liveLayouts().value("minecraft"_L1).toObject();
        setStore("launcherMode", u"minecraft"_s);
        setStore("settingsSection", u"workspace"_s);
        setStore("view", u"settings"_s);
        phase = 41;
        return;
    case 41: {
        if (!pageSettled())
            return;
        QQuickItem *choice = find(u"workspace-mode"_s);
        if (!choice || store()->property("vynAvailable").toBool() != true) {
            fail(u"VYN workspace choice unavailable"_s);
            return;
        }
        scrollIntoView(choice, 190);
        choice->forceActiveFocus();
        tap(Qt::Key_Down);
        tap(Qt::Key_Down);
        tap(Qt::Key_Return);
        phase = 42;
        return;
    }
    case 42:
        if (mode() != "vyn"_L1)
            return;
        recordCheck(u"Native workspace mode choice opens independent VYN controls"_s);
        phase = 43;
        return;
    case 43:
        if (blockIndex < 5) {
            if (!scrollClickByName(window, "workspace-block-"_L1 + QLatin1StringView(kBlockKeys[blockIndex]))) {
                fail(u"VYN block control unavailable"_s);
                return;
            }
            writeWait.start();
            phase = 44;
            return;
        }
        if (!togglesSettled(window))
            return;
        if (!indicatorsMatch(window, profile, false)) {
            fail(u"Settled off indicators do not match their geometry"_s);
            return;
        }
        shot(u"workspace-vyn-configured.png"_s);
        if (!scrollClickByName(window, u"workspace-up-vyn-mods"_s)) {
            fail(u"VYN navigation action unavailable"_s);
            return;
        }
        writeWait.start();
        phase = 45;
        return;
    case 44: {
        const QLatin1StringView key(kBlockKeys[blockIndex]);
        const QJsonObject layouts = savedLayouts(profile);
        const bool written = layouts.value("vyn"_L1).toObject().value(key) == QJsonValue(false);
        // The write reaches the file through the core a moment after the click.
        if (!minecraftKept(layouts) || (!written && writeWait.elapsed() > kWriteWaitMs)) {
            fail(u"VYN block write changed Minecraft layout or did not persist"_s);
            return;
        }
        if (!written)
            return;
        recordCheck(u"Native VYN block persists independently: "_s + key);
        ++blockIndex;
        phase = 43;
        return;
    }
    case 45: {
        const QJsonObject layouts = savedLayouts(profile);
        const bool written = layouts.value("vyn"_L1).toObject().value("navigation"_L1) == vynOrder();
        if (!minecraftKept(layouts) || (!written && writeWait.elapsed() > kWriteWaitMs)) {
            fail(u"VYN navigation order did not persist independently"_s);
            return;
        }
        if (!written)
            return;
        recordCheck(u"Native VYN navigation reorder persists independently"_s);
        shot(u"workspace-vyn-order.png"_s);
        setStore("launcherMode", u"vyn"_s);
        setStore("view", u"library"_s);
        phase = 48;
        return;
    }
    case 48:
    case 50: {
        if (!settledWorkspace(window))
            return;
        const bool shown = phase == 50;
        for (const char *name : kHomeItems) {
            QQuickItem *item = find(QLatin1StringView(name));
            if (!item || item->isVisible() != shown) {
                fail(u"VYN home block presentation does not match settings: "_s + QLatin1StringView(name));
                return;
            }
        }
        shot(shown ? u"workspace-vyn-home-reset.png"_s : u"workspace-vyn-home-hidden.png"_s);
        recordCheck(shown ? u"Reset restores actual VYN home blocks and sidebar"_s
                          : u"Actual VYN home hides all configured blocks and sidebar"_s);
        QQuickItem *customize = find(u"vyn-home-customize"_s);
        if (!customize || customize->isVisible() == shown) {
            fail(u"Empty-home customization action visibility is incorrect"_s);
            return;
        }
        if (shown || variant.persistRun) {
            pass();
            return;
        }
        if (!clickItem(window, customize)) {
            fail(u"Empty-home customization action unavailable"_s);
            return;
        }
        recordCheck(u"Empty VYN home customization action returns to workspace settings"_s);
        phase = 49;
        return;
    }
    case 49:
        if (!pageSettled())
            return;
        if (mode() != "vyn"_L1 || !scrollClickByName(window, u"workspace-reset"_s)) {
            fail(u"VYN reset action unavailable after home return"_s);
            return;
        }
        phase = 46;
        return;
    case 46: {
        const QJsonObject layouts = savedLayouts(profile);
        const QJsonObject vyn = layouts.value("vyn"_L1).toObject();
        for (const char *key : kBlockKeys) {
            if (vyn.value(QLatin1StringView(key)) != QJsonValue(true)) {
                fail(u"VYN reset did not restore blocks"_s);
                return;
            }
        }
        const QJsonValue navigation = vyn.value("navigation"_L1);
        const bool emptyOrder = navigation.isUndefined() || (navigation.isArray() && navigation.toArray().isEmpty());
        if (!emptyOrder || !minecraftKept(layouts)) {
            fail(u"VYN reset changed Minecraft layout or retained custom order"_s);
            return;
        }
        recordCheck(u"Native VYN reset restores defaults without changing Minecraft layout"_s);
        scrollIntoView(find(u"workspace-mode"_s), 190);
        phase = 47;
        return;
    }
    case 47:
        if (!togglesSettled(window))
            return;
        if (!indicatorsMatch(window, profile, true)) {
            fail(u"Settled on indicators do not match their geometry"_s);
            return;
        }
        shot(u"workspace-vyn-reset.png"_s);
        setStore("view", u"library"_s);
        phase = 50;
        return;
    default:
        return;
    }
}

void State::stepVynReopen()
{
    if (phase == 51) {
        const Receipt receipt = readReceipt(profileFile(profile, {u"library-input.json"_s}));
        if (!receipt.opened) {
            fail(u"Previous VYN workspace receipt unavailable"_s);
            return;
        }
        const QJsonObject file = savedLayouts(profile);
        const QJsonObject vyn = file.value("vyn"_L1).toObject();
        minecraftBefore = receipt.minecraftBefore;
        const bool reloaded = receipt.vynPersistence && receipt.processId != QCoreApplication::applicationPid()
            && store()->property("launcherMode").toString() == "vyn"_L1 && vyn.value("navigation"_L1) == vynOrder()
            && liveLayouts() == file && file.value("minecraft"_L1).toObject() == minecraftBefore;
        if (!reloaded) {
            fail(u"Fresh process did not reload independent VYN workspace settings"_s);
            return;
        }
        for (const char *key : kBlockKeys) {
            if (vyn.value(QLatin1StringView(key)) != QJsonValue(false)) {
                fail(u"Fresh VYN block differs: "_s + QLatin1StringView(key));
                return;
            }
        }
        QQuickItem *workspace = find(u"vyn-workspace"_s);
        if (!workspace || !workspace->property("settled").toBool())
            return; // the whole phase again on the next tick
        for (const char *name : kHomeItems) {
            QQuickItem *item = find(QLatin1StringView(name));
            if (!item || item->isVisible()) {
                fail(u"Reopened VYN home ignores saved block visibility: "_s + QLatin1StringView(name));
                return;
            }
        }
        QQuickItem *customize = find(u"vyn-home-customize"_s);
        if (!customize || !customize->isVisible()) {
            fail(u"Reopened empty VYN home lost customization action"_s);
            return;
        }
        recordCheck(u"Separate Qt/core process reloads VYN order and five hidden blocks while "
                    "preserving custom Minecraft layout"_s);
        shot(u"workspace-vyn-reopened-home.png"_s);
        setStore("settingsSection", u"workspace"_s);
        setStore("view", u"settings"_s);
        phase = 52;
        return;
    }
    if (!pageSettled() || !togglesSettled(window))
        return;
    QObject *found = editor();
    if (!found || found->property("mode").toString() != "vyn"_L1 || !indicatorsMatch(window, profile, false)) {
        fail(u"Reopened VYN controls do not reflect the persisted layout"_s);
        return;
    }
    recordCheck(u"Reopened VYN workspace controls show all five persisted off endpoints"_s);
    shot(u"workspace-vyn-reopened-settings.png"_s);
    pass();
}

} // namespace LibraryInput
