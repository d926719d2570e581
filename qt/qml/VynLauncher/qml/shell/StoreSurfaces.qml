pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// Every heavy page and dialog of the window, each behind a loader that names
// its component: nothing exists at start, a surface is made on first use and
// most dialogs are unloaded again once they close while idle. A component the
// module does not have leaves its loader empty and its opener returning null,
// so a surface joins the window by its file alone.
//
// Fills the scene, so page geometry below is in scene coordinates.
Item {
    id: surfaces

    property var store
    readonly property var lookup: store ? store.componentFor : null

    readonly property SurfaceLoader accountMenuLoader: accountMenuLoader
    readonly property SurfaceLoader launchInspectorLoader: launchInspectorLoader
    readonly property SurfaceLoader modVersionPickerLoader: modVersionPickerLoader
    readonly property SurfaceLoader instanceComparisonLoader: instanceComparisonLoader
    readonly property SurfaceLoader instanceRecoveryLoader: instanceRecoveryLoader
    readonly property SurfaceLoader packUpdatesLoader: packUpdatesLoader
    readonly property SurfaceLoader dnaDialogLoader: dnaDialogLoader
    readonly property SurfaceLoader firstRunLoader: firstRunLoader
    readonly property SurfaceLoader fileDetailsLoader: fileDetailsLoader
    readonly property SurfaceLoader instanceEditorLoader: instanceEditorLoader
    readonly property SurfaceLoader importDialogLoader: importDialogLoader
    readonly property SurfaceLoader vynAccountDialogLoader: vynAccountDialogLoader
    readonly property SurfaceLoader assistantLoader: assistantLoader
    readonly property SurfaceLoader friendsDialogLoader: friendsDialogLoader
    readonly property SurfaceLoader packWorkshopLoader: packWorkshopLoader
    readonly property SurfaceLoader lanPlayLoader: lanPlayLoader
    readonly property SurfaceLoader localServerLoader: localServerLoader
    readonly property SurfaceLoader organizerLoader: organizerLoader
    readonly property SurfaceLoader commandPaletteLoader: commandPaletteLoader
    readonly property SurfaceLoader manualDownloadsLoader: manualDownloadsLoader
    readonly property SurfaceLoader catalogLoader: catalogLoader
    readonly property SurfaceLoader newsLoader: newsLoader
    readonly property SurfaceLoader settingsPageLoader: settingsPageLoader
    readonly property SurfaceLoader vynWorkspaceLoader: vynWorkspaceLoader
    readonly property SurfaceLoader vynDockLoader: vynDockLoader

    // Retirements asked for in this turn, each tested once on the next one.
    property var retiring: []
    property var assistantRetiring: []
    property int sharePort: 0

    // The window state the loaders follow.
    readonly property string view: store ? store.view : ""
    readonly property string launcherMode: store ? store.launcherMode : ""
    readonly property bool windowVisible: store ? store.visible === true : false
    readonly property bool introFinished: store ? store.introFinished === true : false
    readonly property var vynMode: store ? store.vynMode : null

    readonly property real pageLeft: 88
    readonly property real pageSpan: width - 96
    readonly property real workAreaBottom: store ? store.workAreaBottom : height

    // A loader's surface, untyped: the surfaces are known only by name, so that
    // none is compiled before it is first wanted.
    function surfaceOf(loader: Loader): var {
        return loader.item
    }

    function ensure(loader) {
        if (!loader.resolve())
            return null
        loader.active = true
        return loader.item
    }

    function reclaim() {
        const memory = store.hostEnv.memory
        if (memory)
            memory.reclaimLater()
    }

    function idle(popup) {
        return popup.busy !== true && popup.working !== true
    }

    function retireDialog(loader, popup) {
        retiring.push({ loader: loader, popup: popup })
        Qt.callLater(surfaces.retireNow)
    }

    function retireNow() {
        const due = retiring
        retiring = []
        for (const entry of due) {
            const popup = entry.popup
            if (!popup || !entry.loader || entry.loader.item !== popup || popup.visible === true || !idle(popup))
                continue
            entry.loader.active = false
            reclaim()
        }
    }

    function retireAssistant() {
        assistantRetiring.push(assistantLoader.item)
        Qt.callLater(surfaces.retireAssistantNow)
    }

    function retireAssistantNow() {
        const due = assistantRetiring
        assistantRetiring = []
        for (const item of due) {
            if (!item || assistantLoader.item !== item || item.visible === true || item.retirable !== true)
                continue
            assistantLoader.active = false
            reclaim()
        }
    }

    // The local server hands a running server over to LAN play: the one dialog
    // closes, and LAN play opens on the next turn on that port.
    function shareServer(port) {
        const number = Math.trunc(Number(port))
        if (!Number.isFinite(number))
            return
        const server = surfaceOf(localServerLoader)
        if (server)
            server.close()
        sharePort = number
        Qt.callLater(surfaces.openSharedServer)
    }

    function openSharedServer() {
        const lan = ensure(lanPlayLoader)
        if (lan)
            lan.show(sharePort)
    }

    // The settings page stays while it reports unfinished work; a report that
    // it has none counts only if it still holds a turn later.
    function settingsKeepAliveChanged() {
        const page = surfaceOf(settingsPageLoader)
        if (!page)
            return
        if (page.keepAlive === true)
            store.settingsKeepAlive = true
        else
            Qt.callLater(surfaces.releaseSettings)
    }

    function releaseSettings() {
        const page = surfaceOf(settingsPageLoader)
        if (page && page.keepAlive !== true)
            store.settingsKeepAlive = false
    }

    function reloadAfter(instance) {
        store.reload(instance && instance.id !== undefined ? String(instance.id) : undefined)
    }

    function refreshChannels() {
        const monitor = store.packUpdateMonitor
        if (monitor)
            monitor.refreshChannels()
    }

    // Dialogs: made by their openers, unloaded once closed and idle.

    SurfaceLoader {
        id: accountMenuLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "AccountMenu"
    }
    Connections {
        target: accountMenuLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(accountMenuLoader, accountMenuLoader.item) }
    }

    SurfaceLoader {
        id: launchInspectorLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "LaunchInspector"
    }
    Connections {
        target: launchInspectorLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(launchInspectorLoader, launchInspectorLoader.item) }
    }

    SurfaceLoader {
        id: modVersionPickerLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "ModVersionPicker"
    }
    Connections {
        target: modVersionPickerLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(modVersionPickerLoader, modVersionPickerLoader.item) }
        function onChanged(instanceId) {
            const current = surfaces.store.current
            if (current && String(current.id) === String(instanceId))
                surfaces.store.reloadFiles()
        }
    }

    SurfaceLoader {
        id: instanceComparisonLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceComparison"
    }
    Connections {
        target: instanceComparisonLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(instanceComparisonLoader, instanceComparisonLoader.item) }
    }

    SurfaceLoader {
        id: instanceRecoveryLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceRecovery"
    }
    Connections {
        target: instanceRecoveryLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(instanceRecoveryLoader, instanceRecoveryLoader.item) }
    }

    SurfaceLoader {
        id: packUpdatesLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "PackUpdates"
    }
    Connections {
        target: packUpdatesLoader.item
        ignoreUnknownSignals: true
        function onClosed() {
            surfaces.refreshChannels()
            surfaces.retireDialog(packUpdatesLoader, packUpdatesLoader.item)
        }
        function onApplied(instance) {
            const monitor = surfaces.store.packUpdateMonitor
            if (monitor && instance)
                monitor.invalidate(instance.id)
            surfaces.reloadAfter(instance)
        }
    }

    SurfaceLoader {
        id: dnaDialogLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "DnaDialog"
    }
    Connections {
        target: dnaDialogLoader.item
        ignoreUnknownSignals: true
        function onClosed() {
            surfaces.refreshChannels()
            surfaces.retireDialog(dnaDialogLoader, dnaDialogLoader.item)
        }
        function onImported(instance) { surfaces.reloadAfter(instance) }
    }

    // Onboarding stays loaded once made.
    SurfaceLoader {
        id: firstRunLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "FirstRun"
    }

    SurfaceLoader {
        id: fileDetailsLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "FileDetails"
    }
    Connections {
        target: fileDetailsLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(fileDetailsLoader, fileDetailsLoader.item) }
    }

    SurfaceLoader {
        id: instanceEditorLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceEditor"
    }
    Connections {
        target: instanceEditorLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(instanceEditorLoader, instanceEditorLoader.item) }
        function onSaved(instance) { surfaces.reloadAfter(instance) }
    }

    SurfaceLoader {
        id: importDialogLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceImport"
    }
    Binding {
        target: importDialogLoader.item
        when: importDialogLoader.item !== null
        property: "initialPath"
        value: surfaces.store ? surfaces.store.hostEnv.importPath : ""
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: importDialogLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(importDialogLoader, importDialogLoader.item) }
        function onImported() { surfaces.store.reload() }
    }

    SurfaceLoader {
        id: vynAccountDialogLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "VynAccountDialog"
    }
    Connections {
        target: vynAccountDialogLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireDialog(vynAccountDialogLoader, vynAccountDialogLoader.item) }
    }

    // The assistant unloads once closed and its work has ended.
    SurfaceLoader {
        id: assistantLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceAssistant"
    }
    Connections {
        target: assistantLoader.item
        ignoreUnknownSignals: true
        function onClosed() { surfaces.retireAssistant() }
        function onRetirableChanged() { surfaces.retireAssistant() }
        function onModAction(instance, change) {
            if (typeof surfaces.store.logModAction === "function")
                surfaces.store.logModAction(instance, change)
        }
    }

    // Surfaces that keep their state and polling once made.

    SurfaceLoader {
        id: friendsDialogLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "Friends"
    }

    SurfaceLoader {
        id: packWorkshopLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "PackWorkshop"
    }

    SurfaceLoader {
        id: lanPlayLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "LanPlay"
    }

    SurfaceLoader {
        id: localServerLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "LocalServer"
        onLoaded: {
            if ("sharingAvailable" in item)
                item.sharingAvailable = true
        }
    }
    Connections {
        target: localServerLoader.item
        ignoreUnknownSignals: true
        function onShareRequested(port) { surfaces.shareServer(port) }
    }

    SurfaceLoader {
        id: organizerLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "LibraryOrganizer"
    }

    SurfaceLoader {
        id: commandPaletteLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "CommandPalette"
    }

    SurfaceLoader {
        id: manualDownloadsLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "ManualDownloads"
    }

    // Pages: made while their condition holds (the catalogue and the news from
    // their first visit on).

    SurfaceLoader {
        id: catalogLoader
        readonly property bool shown: surfaces.view === "catalog"
        x: surfaces.pageLeft + (surfaces.pageSpan - width) / 2
        y: 88
        width: Math.min(1510, surfaces.width - 160)
        height: Math.min(surfaces.height - 180, surfaces.workAreaBottom - 88)
        visible: shown
        active: !!surfaces.store && surfaces.store.catalogLoaded === true && available
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "Catalog"
        // A plain binding rather than a Binding element: whoever sets the
        // page's active (a check keeping it from searching) overrides it for good.
        onLoaded: item.active = Qt.binding(() => catalogLoader.shown)
    }

    SurfaceLoader {
        id: newsLoader
        x: surfaces.pageLeft + (surfaces.pageSpan - width) / 2
        y: 84
        width: Math.min(1500, surfaces.width - 180)
        height: Math.min(surfaces.height - 172, surfaces.workAreaBottom - 84)
        visible: surfaces.launcherMode === "minecraft" && surfaces.view === "news"
        active: !!surfaces.store && surfaces.store.newsLoaded === true && available
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "MinecraftNews"
    }
    Binding {
        target: newsLoader.item
        when: newsLoader.item !== null
        property: "active"
        value: newsLoader.visible
        restoreMode: Binding.RestoreNone
    }

    SurfaceLoader {
        id: settingsPageLoader
        readonly property bool shown: surfaces.windowVisible && surfaces.view === "settings"
        x: surfaces.pageLeft + (surfaces.pageSpan - width) / 2
        y: 84
        width: Math.min(1510, surfaces.width - 180)
        // The page's panel scrolls inside, so a short page cuts nothing.
        height: Math.max(0, Math.min(surfaces.height - 192, surfaces.workAreaBottom - 84))
        visible: shown
        active: (shown || (!!surfaces.store && surfaces.store.settingsKeepAlive === true)) && available
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "SettingsPage"
        onActiveChanged: if (!active) surfaces.reclaim()
        // A page that starts with work pending keeps itself; a waiting theme link goes to it.
        onLoaded: {
            surfaces.settingsKeepAliveChanged()
            Qt.callLater(surfaces.store.openPendingTheme)
        }
    }
    Binding {
        target: settingsPageLoader.item
        when: settingsPageLoader.item !== null
        property: "active"
        value: settingsPageLoader.shown
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: settingsPageLoader.item
        when: settingsPageLoader.item !== null && surfaces.view === "settings"
        property: "section"
        value: surfaces.store ? surfaces.store.settingsSection : ""
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: settingsPageLoader.item
        ignoreUnknownSignals: true
        function onKeepAliveChanged() { surfaces.settingsKeepAliveChanged() }
        function onSectionChanged() {
            const section = surfaces.surfaceOf(settingsPageLoader).section
            if (typeof section === "string" && section !== "")
                surfaces.store.settingsSection = section
        }
    }

    SurfaceLoader {
        id: vynWorkspaceLoader
        x: surfaces.pageLeft
        y: 48
        width: surfaces.pageSpan
        height: Math.max(0, surfaces.workAreaBottom - 48)
        clip: true
        visible: active && surfaces.windowVisible
        active: surfaces.introFinished && surfaces.launcherMode === "vyn"
                && ["library", "vyn-updates", "vyn-profile", "vyn-mods"].indexOf(surfaces.view) >= 0
                && available
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "VynWorkspace"
        onActiveChanged: if (!active) surfaces.reclaim()
    }
    Binding {
        target: vynWorkspaceLoader.item
        when: vynWorkspaceLoader.item !== null
        property: "state"
        value: surfaces.vynMode
        restoreMode: Binding.RestoreNone
    }

    // The product mode's launch dock; the docks' placement is the lower dock area's.
    SurfaceLoader {
        id: vynDockLoader
        x: 109
        y: surfaces.height - height - 12
        z: 15
        width: surfaces.width - 135
        visible: active
        active: surfaces.introFinished && surfaces.launcherMode === "vyn" && available
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "VynLaunchDock"
    }
    Binding {
        target: vynDockLoader.item
        when: vynDockLoader.item !== null
        property: "state"
        value: surfaces.vynMode
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: vynDockLoader.item
        ignoreUnknownSignals: true
        function onAccountRequested(anchor) {
            const menu = surfaces.store.ensureAccountMenu()
            if (menu)
                menu.openAt(anchor)
        }
        function onJournalRequested() {
            if (typeof surfaces.store.showJournal === "function")
                surfaces.store.showJournal()
        }
    }
}
