pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The window's pages behind their loaders: each is made while its condition
// holds (the catalogue and the news from their first visit on). Fills the
// scene, so page geometry is in scene coordinates.
Item {
    id: pages

    required property var store
    required property var lookup
    required property string view
    required property string launcherMode
    required property bool windowVisible
    required property bool introFinished
    required property var vynMode
    required property real pageLeft
    required property real pageSpan
    required property real workAreaBottom

    readonly property SurfaceLoader catalogLoader: catalogLoader
    readonly property SurfaceLoader newsLoader: newsLoader
    readonly property SurfaceLoader settingsPageLoader: settingsPageLoader
    readonly property SurfaceLoader vynWorkspaceLoader: vynWorkspaceLoader
    readonly property SurfaceLoader vynDockLoader: vynDockLoader

    // A page went: its memory may go back.
    signal reclaimWanted()

    // A loader's page, untyped: the pages are known only by name.
    function surfaceOf(loader: Loader): var {
        return loader.item
    }

    // The settings page stays while it reports unfinished work; a report that
    // it has none counts only if it still holds a turn later.
    function settingsKeepAliveChanged(): void {
        const page = pages.surfaceOf(settingsPageLoader)
        if (!page)
            return
        if (page.keepAlive === true)
            pages.store.settingsKeepAlive = true
        else
            Qt.callLater(pages.releaseSettings)
    }

    function releaseSettings(): void {
        const page = pages.surfaceOf(settingsPageLoader)
        if (page && page.keepAlive !== true)
            pages.store.settingsKeepAlive = false
    }

    SurfaceLoader {
        id: catalogLoader
        readonly property bool shown: pages.view === "catalog"
        x: pages.pageLeft + (pages.pageSpan - width) / 2
        y: 88
        width: Math.min(1510, pages.width - 160)
        height: Math.min(pages.height - 180, pages.workAreaBottom - 88)
        visible: shown
        active: !!pages.store && pages.store.catalogLoaded === true && available
        store: pages.store
        componentFor: pages.lookup
        componentName: "Catalog"
        // A plain binding rather than a Binding element: whoever sets the
        // page's active (a check keeping it from searching) overrides it for good.
        onLoaded: item.active = Qt.binding(() => catalogLoader.shown)
    }

    SurfaceLoader {
        id: newsLoader
        x: pages.pageLeft + (pages.pageSpan - width) / 2
        y: 84
        width: Math.min(1500, pages.width - 180)
        height: Math.min(pages.height - 172, pages.workAreaBottom - 84)
        visible: pages.launcherMode === "minecraft" && pages.view === "news"
        active: !!pages.store && pages.store.navigation.newsLoaded === true && available
        store: pages.store
        componentFor: pages.lookup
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
        readonly property bool shown: pages.windowVisible && pages.view === "settings"
        x: pages.pageLeft + (pages.pageSpan - width) / 2
        y: 84
        width: Math.min(1510, pages.width - 180)
        // The page's panel scrolls inside, so a short page cuts nothing.
        height: Math.max(0, Math.min(pages.height - 192, pages.workAreaBottom - 84))
        visible: shown
        active: (shown || (!!pages.store && pages.store.settingsKeepAlive === true)) && available
        store: pages.store
        componentFor: pages.lookup
        componentName: "SettingsPage"
        onActiveChanged: if (!active) pages.reclaimWanted()
        // A page that starts with work pending keeps itself; a waiting theme link goes to it.
        onLoaded: {
            pages.settingsKeepAliveChanged()
            Qt.callLater(pages.store.openPendingTheme)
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
        when: settingsPageLoader.item !== null && pages.view === "settings"
        property: "section"
        value: pages.store ? pages.store.settingsSection : ""
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: settingsPageLoader.item
        ignoreUnknownSignals: true
        function onKeepAliveChanged() { pages.settingsKeepAliveChanged() }
        function onSectionChanged() {
            const section = pages.surfaceOf(settingsPageLoader).section
            if (typeof section === "string" && section !== "")
                pages.store.settingsSection = section
        }
    }

    SurfaceLoader {
        id: vynWorkspaceLoader
        x: pages.pageLeft
        y: 48
        width: pages.pageSpan
        height: Math.max(0, pages.workAreaBottom - 48)
        clip: true
        visible: active && pages.windowVisible
        active: pages.introFinished && pages.launcherMode === "vyn"
                && ["library", "vyn-updates", "vyn-profile", "vyn-mods"].indexOf(pages.view) >= 0
                && available
        store: pages.store
        componentFor: pages.lookup
        componentName: "VynWorkspace"
        onActiveChanged: if (!active) pages.reclaimWanted()
    }
    Binding {
        target: vynWorkspaceLoader.item
        when: vynWorkspaceLoader.item !== null
        property: "state"
        value: pages.vynMode
        restoreMode: Binding.RestoreNone
    }

    // The product mode's launch dock; the docks' placement is the lower dock area's.
    SurfaceLoader {
        id: vynDockLoader
        x: 109
        y: pages.height - height - 12
        z: 15
        width: pages.width - 135
        visible: active
        active: pages.introFinished && pages.launcherMode === "vyn" && available
        store: pages.store
        componentFor: pages.lookup
        componentName: "VynLaunchDock"
    }
    Binding {
        target: vynDockLoader.item
        when: vynDockLoader.item !== null
        property: "state"
        value: pages.vynMode
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: vynDockLoader.item
        ignoreUnknownSignals: true
        function onAccountRequested(anchor) {
            const menu = pages.store.ensureAccountMenu()
            if (menu)
                menu.openAt(anchor)
        }
        function onJournalRequested() {
            if (typeof pages.store.showJournal === "function")
                pages.store.showJournal()
        }
    }
}
