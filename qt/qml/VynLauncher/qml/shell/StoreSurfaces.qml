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
    readonly property SurfaceLoader catalogLoader: pages.catalogLoader
    readonly property SurfaceLoader newsLoader: pages.newsLoader
    readonly property SurfaceLoader settingsPageLoader: pages.settingsPageLoader
    readonly property SurfaceLoader vynWorkspaceLoader: pages.vynWorkspaceLoader
    readonly property SurfaceLoader vynDockLoader: pages.vynDockLoader
    readonly property SurfaceLoader confirmDeleteLoader: confirmDeleteLoader

    // Every surface under its own name: its loader's item, null while nothing is loaded.
    readonly property var assistant: assistantLoader.item
    readonly property var firstRun: firstRunLoader.item
    readonly property var packWorkshop: packWorkshopLoader.item
    readonly property var localServer: localServerLoader.item
    readonly property var instanceEditor: instanceEditorLoader.item
    readonly property var dnaDialog: dnaDialogLoader.item
    readonly property var lanPlay: lanPlayLoader.item
    readonly property var organizer: organizerLoader.item
    readonly property var friendsDialog: friendsDialogLoader.item
    readonly property var packUpdates: packUpdatesLoader.item
    readonly property var instanceComparison: instanceComparisonLoader.item
    readonly property var instanceRecovery: instanceRecoveryLoader.item
    readonly property var modVersionPicker: modVersionPickerLoader.item
    readonly property var fileDetails: fileDetailsLoader.item
    readonly property var launchInspector: launchInspectorLoader.item
    readonly property var importDialog: importDialogLoader.item
    readonly property var vynAccountDialog: vynAccountDialogLoader.item
    readonly property var catalog: catalogLoader.item
    readonly property var accountMenu: accountMenuLoader.item
    readonly property var minecraftNews: newsLoader.item
    readonly property var vynDock: vynDockLoader.item
    readonly property var vynWorkspace: vynWorkspaceLoader.item
    readonly property var settingsPage: settingsPageLoader.item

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

    function ensure(loader: SurfaceLoader): var {
        if (!loader.resolve())
            return null
        loader.active = true
        return loader.item
    }

    function reclaim(): void {
        const memory = store.hostEnv.memory
        if (memory)
            memory.reclaimLater()
    }

    function idle(popup: var): bool {
        return popup.busy !== true && popup.working !== true
    }

    function retireDialog(loader: var, popup: var): void {
        retiring.push({ loader: loader, popup: popup })
        Qt.callLater(surfaces.retireNow)
    }

    function retireNow(): void {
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

    function retireAssistant(): void {
        assistantRetiring.push(assistantLoader.item)
        Qt.callLater(surfaces.retireAssistantNow)
    }

    function retireAssistantNow(): void {
        const due = assistantRetiring
        assistantRetiring = []
        for (const item of due) {
            if (!item || assistantLoader.item !== item || item.visible === true || item.retirable !== true)
                continue
            assistantLoader.active = false
            reclaim()
        }
    }

    // Openers of the dialogs that take what they show.
    function showComparison(selected) {
        if (!selected || selected.length !== 2)
            return
        const dialog = ensure(instanceComparisonLoader)
        if (dialog)
            dialog.show(selected)
    }

    function showRecovery(instance) {
        const dialog = ensure(instanceRecoveryLoader)
        if (dialog)
            dialog.show(instance === undefined ? null : instance)
    }

    function showManualDownloads(plan, retry) {
        const dialog = ensure(manualDownloadsLoader)
        if (dialog)
            dialog.show(plan, retry)
    }

    function showCommandPalette(): void {
        const palette = ensure(commandPaletteLoader)
        if (palette)
            palette.show()
    }

    // The local server hands a running server over to LAN play: the one dialog
    // closes, and LAN play opens on the next turn on that port.
    function shareServer(port: var): void {
        const number = Math.trunc(Number(port))
        if (!Number.isFinite(number))
            return
        const server = surfaceOf(localServerLoader)
        if (server)
            server.close()
        sharePort = number
        Qt.callLater(surfaces.openSharedServer)
    }

    function openSharedServer(): void {
        const lan = ensure(lanPlayLoader)
        if (lan)
            lan.show(sharePort)
    }

    function reloadAfter(instance) {
        store.reload(instance && instance.id !== undefined ? String(instance.id) : undefined)
    }

    function refreshChannels(): void {
        const monitor = store.packUpdateMonitor
        if (monitor)
            monitor.refreshChannels()
    }

    // Dialogs: made by their openers, unloaded once closed and idle.

    // The deletion question, made the first time a deletion asks it, so that
    // nothing of it is loaded before the first frame. Always the module's own:
    // unlike the pages, it is no surface a test leaves out.
    SurfaceLoader {
        id: confirmDeleteLoader
        store: surfaces.store
        componentName: "FileDeletionConfirm"
    }

    SurfaceLoader {
        id: accountMenuLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "AccountMenu"
        onSurfaceClosed: surfaces.retireDialog(accountMenuLoader, accountMenuLoader.item)
    }

    SurfaceLoader {
        id: launchInspectorLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "LaunchInspector"
        onSurfaceClosed: surfaces.retireDialog(launchInspectorLoader, launchInspectorLoader.item)
    }

    SurfaceLoader {
        id: modVersionPickerLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "ModVersionPicker"
        onSurfaceClosed: surfaces.retireDialog(modVersionPickerLoader, modVersionPickerLoader.item)
    }
    Connections {
        target: modVersionPickerLoader.item
        ignoreUnknownSignals: true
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
        onSurfaceClosed: surfaces.retireDialog(instanceComparisonLoader, instanceComparisonLoader.item)
    }

    SurfaceLoader {
        id: instanceRecoveryLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceRecovery"
        onSurfaceClosed: surfaces.retireDialog(instanceRecoveryLoader, instanceRecoveryLoader.item)
    }

    SurfaceLoader {
        id: packUpdatesLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "PackUpdates"
        onSurfaceClosed: {
            surfaces.refreshChannels()
            surfaces.retireDialog(packUpdatesLoader, packUpdatesLoader.item)
        }
    }
    Connections {
        target: packUpdatesLoader.item
        ignoreUnknownSignals: true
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
        onSurfaceClosed: {
            surfaces.refreshChannels()
            surfaces.retireDialog(dnaDialogLoader, dnaDialogLoader.item)
        }
    }
    Connections {
        target: dnaDialogLoader.item
        ignoreUnknownSignals: true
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
        onSurfaceClosed: surfaces.retireDialog(fileDetailsLoader, fileDetailsLoader.item)
    }

    SurfaceLoader {
        id: instanceEditorLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceEditor"
        onSurfaceClosed: surfaces.retireDialog(instanceEditorLoader, instanceEditorLoader.item)
    }
    Connections {
        target: instanceEditorLoader.item
        ignoreUnknownSignals: true
        function onSaved(instance) { surfaces.reloadAfter(instance) }
    }

    SurfaceLoader {
        id: importDialogLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceImport"
        onSurfaceClosed: surfaces.retireDialog(importDialogLoader, importDialogLoader.item)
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
        function onImported() { surfaces.store.reload() }
    }

    SurfaceLoader {
        id: vynAccountDialogLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "VynAccountDialog"
        onSurfaceClosed: surfaces.retireDialog(vynAccountDialogLoader, vynAccountDialogLoader.item)
    }

    // The assistant unloads once closed and its work has ended.
    SurfaceLoader {
        id: assistantLoader
        store: surfaces.store
        componentFor: surfaces.lookup
        componentName: "InstanceAssistant"
        onSurfaceClosed: surfaces.retireAssistant()
    }
    Connections {
        target: assistantLoader.item
        ignoreUnknownSignals: true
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

    StorePages {
        id: pages
        anchors.fill: parent
        store: surfaces.store
        lookup: surfaces.lookup
        view: surfaces.view
        launcherMode: surfaces.launcherMode
        windowVisible: surfaces.windowVisible
        introFinished: surfaces.introFinished
        vynMode: surfaces.vynMode
        pageLeft: surfaces.pageLeft
        pageSpan: surfaces.pageSpan
        workAreaBottom: surfaces.workAreaBottom
        onReclaimWanted: surfaces.reclaim()
    }
}
