import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import ".."

// The members of the main window that pages, the host and the self-checks
// address by name, checked on a built window: a rename or a lost member fails
// here at once instead of as a silent undefined in some binding.
TestCase {
    name: "StoreFacade"

    KitStandIn { id: kit }

    function fn(name) { return { name: name, kind: "function" } }

    // What the rest of the interface and the host rely on, with its kind.
    readonly property var facade: [
        { name: "backdropSource", kind: "object", readonly: true },
        { name: "busy", kind: "bool" },
        { name: "callbacks", kind: "object" },
        { name: "captureDone", kind: "bool" },
        { name: "capturePending", kind: "bool" },
        { name: "catalog", kind: "object", readonly: true },
        { name: "catalogLoaded", kind: "bool" },
        { name: "clients", kind: "object" },
        { name: "communityStats", kind: "object" },
        { name: "confirmLogChange", kind: "object", readonly: true },
        { name: "current", kind: "object" },
        { name: "detail", kind: "bool" },
        { name: "error", kind: "string" },
        { name: "files", kind: "object" },
        { name: "friendsDialog", kind: "object", readonly: true },
        { name: "gamePath", kind: "string" },
        { name: "group", kind: "string" },
        { name: "handoff", kind: "object" },
        { name: "instanceEditor", kind: "object", readonly: true },
        { name: "instances", kind: "object" },
        { name: "introFinished", kind: "bool" },
        { name: "launcherMode", kind: "string" },
        { name: "launcherVersion", kind: "string" },
        { name: "launching", kind: "bool" },
        { name: "libraryRailVisible", kind: "bool", readonly: true },
        { name: "libraryRevealUntil", kind: "number" },
        { name: "librarySelecting", kind: "bool" },
        { name: "librarySelection", kind: "object" },
        { name: "logChange", kind: "object" },
        { name: "manualDownloadsLoader", kind: "object", readonly: true },
        { name: "modalBackdropVisible", kind: "bool", readonly: true },
        { name: "newsLoader", kind: "object", readonly: true },
        { name: "packUpdateMonitor", kind: "object" },
        { name: "packUpdates", kind: "object", readonly: true },
        { name: "pendingEntrances", kind: "number" },
        { name: "pendingThemeLink", kind: "string" },
        { name: "progress", kind: "object" },
        { name: "query", kind: "string" },
        { name: "recentServerRows", kind: "object" },
        { name: "recentServerStates", kind: "object" },
        { name: "recentServersChecked", kind: "number" },
        { name: "running", kind: "bool" },
        { name: "selection", kind: "object" },
        { name: "settings", kind: "object" },
        { name: "settingsKeepAlive", kind: "bool" },
        { name: "settingsPage", kind: "object", readonly: true },
        { name: "settingsQueue", kind: "object" },
        { name: "settingsReady", kind: "bool" },
        { name: "settingsSaving", kind: "bool" },
        { name: "settingsSection", kind: "string" },
        { name: "startupAnimating", kind: "bool", readonly: true },
        { name: "startupDataStarted", kind: "bool" },
        { name: "taskDock", kind: "object" },
        { name: "totalMemory", kind: "number" },
        { name: "undoState", kind: "object" },
        { name: "updater", kind: "object", readonly: true },
        { name: "view", kind: "string" },
        { name: "vyn", kind: "object", readonly: true },
        { name: "vynAvailable", kind: "bool", readonly: true },
        { name: "vynDock", kind: "object", readonly: true },
        { name: "vynMode", kind: "object" },
        { name: "vynWorkspace", kind: "object", readonly: true },
        { name: "assistant", kind: "object", readonly: true },
        { name: "firstRun", kind: "object", readonly: true },
        { name: "packWorkshop", kind: "object", readonly: true },
        { name: "localServer", kind: "object", readonly: true },
        { name: "dnaDialog", kind: "object", readonly: true },
        { name: "lanPlay", kind: "object", readonly: true },
        { name: "organizer", kind: "object", readonly: true },
        { name: "instanceComparison", kind: "object", readonly: true },
        { name: "instanceRecovery", kind: "object", readonly: true },
        { name: "modVersionPicker", kind: "object", readonly: true },
        { name: "fileDetails", kind: "object", readonly: true },
        { name: "launchInspector", kind: "object", readonly: true },
        { name: "importDialog", kind: "object", readonly: true },
        { name: "vynAccountDialog", kind: "object", readonly: true },
        { name: "accountMenu", kind: "object", readonly: true },
        { name: "minecraftNews", kind: "object", readonly: true },
        { name: "captureFrames", kind: "number" },
        { name: "libraryRows", kind: "object", readonly: true },
        { name: "aiKeysChanged", kind: "signal" },
        fn("acceptThemeLink"), fn("capturePath"), fn("groups"), fn("visibleInstances"), fn("applyAssistantPlan"), fn("bulk"), fn("captureScreen"), fn("cardArt"),
        fn("completeRestore"), fn("completeStartup"), fn("confirmLogAction"), fn("detachRequest"),
        fn("duration"), fn("editInstance"), fn("ensureAccountMenu"), fn("ensureAssistant"),
        fn("ensureCatalog"), fn("ensureFileDetails"), fn("ensureFirstRun"), fn("ensureFriendsDialog"),
        fn("ensureImportDialog"), fn("ensureInstanceEditor"), fn("ensureLanPlay"),
        fn("ensureLaunchInspector"), fn("ensureLocalServer"), fn("ensureModVersionPicker"),
        fn("ensureOrganizer"), fn("ensurePackWorkshop"), fn("fileSize"), fn("icon"), fn("instanceColor"),
        fn("launchInstance"), fn("launchRecentServer"), fn("load"), fn("loadContentIcon"),
        fn("loadFriendAvatar"), fn("loadHead"), fn("loaderIcon"), fn("logModAction"), fn("mc"),
        fn("moveRelative"), fn("navigationItems"), fn("openDetail"), fn("openInstanceFrom"),
        fn("openMinecraftAccount"), fn("openPendingTheme"), fn("openVynAccount"), fn("openVynGameSettings"),
        fn("overlayOpen"), fn("packChannel"), fn("packUpdateCount"), fn("patchLibrary"),
        fn("refreshRecentServers"), fn("reload"), fn("reloadFiles"), fn("rememberGroupMove"),
        fn("removeInstance"), fn("replayIntro"), fn("request"), fn("restoreLibrary"), fn("retireAssistant"),
        fn("retireDialog"), fn("returnToLibrary"), fn("saveDiscord"), fn("saveSettings"), fn("saveWorkspace"),
        fn("selectInstance"), fn("selectedMicrosoft"), fn("showAiLogs"), fn("showAssistant"),
        fn("showComparison"), fn("showContentDetails"), fn("showDna"), fn("showInstanceMenu"),
        fn("showJournal"), fn("showManualDownloads"), fn("showPackUpdates"), fn("showRecovery"),
        fn("showSharedPackUpdates"), fn("switchLauncherMode"), fn("t"), fn("undoLast"),
        fn("workspaceSettings"),
    ]

    // Reached beyond that by the self-checks and by tests of the store's own
    // workings; each moves with its concern when that leaves the window.
    readonly property var reached: [
        { name: "startup.accountRows", kind: "object" },
        { name: "library.activeSearchContext", kind: "string" },
        { name: "requests", kind: "object", readonly: true },
        { name: "library.selection", kind: "object", readonly: true },
        { name: "library.order", kind: "object", readonly: true },
        { name: "requests.busyClaim", kind: "number" },
        { name: "requests.busyFlow", kind: "number" },
        { name: "surfaces.catalogLoader", kind: "object", readonly: true },
        { name: "surfaces.confirmDeleteLoader", kind: "object", readonly: true },
        { name: "confirmInstanceDelete", kind: "object", readonly: true },
        { name: "pictures", kind: "object", readonly: true },
        { name: "display", kind: "object", readonly: true },
        { name: "settingsWriter", kind: "object", readonly: true },
        { name: "pictures.contentIconActive", kind: "number" },
        { name: "pictures.contentIconCache", kind: "object" },
        { name: "pictures.contentIconQueue", kind: "object" },
        { name: "content.rows", kind: "object", readonly: true },
        { name: "content.fileKind", kind: "string" },
        { name: "content.fileList", kind: "object" },
        { name: "navigation.fileMenu", kind: "object" },
        { name: "navigation.fileSearch", kind: "object" },
        { name: "launch.fileSnapshots", kind: "object" },
        { name: "fileTarget", kind: "object" },
        { name: "library.fileViewContexts", kind: "object" },
        { name: "friendNotifications", kind: "object", readonly: true },
        { name: "gameJournal", kind: "object", readonly: true },
        { name: "hostEnv", kind: "object", readonly: true },
        { name: "surfaces.instanceEditorLoader", kind: "object", readonly: true },
        { name: "launch.instanceStats", kind: "object" },
        { name: "instanceTarget", kind: "object" },
        { name: "kit", kind: "object" },
        { name: "launchDock", kind: "object" },
        { name: "launcherIntro", kind: "object", readonly: true },
        { name: "library.grid", kind: "object" },
        { name: "library.rows", kind: "object", readonly: true },
        { name: "library.groupChoices", kind: "object", readonly: true },
        { name: "library.search", kind: "object" },
        { name: "library.selectionAnchor", kind: "string" },
        { name: "library.sidebar", kind: "object" },
        { name: "library.viewport", kind: "object" },
        { name: "library.visibleRows", kind: "object", readonly: true },
        { name: "lowerDockTop", kind: "number", readonly: true },
        { name: "navigation.newsLoaded", kind: "bool" },
        { name: "overlayLayer", kind: "object", readonly: true },
        { name: "launch.recentServersLoading", kind: "bool" },
        { name: "library.retainedViewportY", kind: "number" },
        { name: "library.selected", kind: "object", readonly: true },
        { name: "content.selectionAnchor", kind: "string" },
        { name: "surfaces.settingsPageLoader", kind: "object", readonly: true },
        { name: "shell", kind: "object", readonly: true },
        { name: "launch.statsSnapshots", kind: "object" },
        { name: "library.undoBusy", kind: "bool" },
        { name: "library.undoError", kind: "string" },
        { name: "undoNotice", kind: "object" },
        { name: "library.viewportRestoreGeneration", kind: "number" },
        { name: "library.viewportSuspended", kind: "bool" },
        { name: "vynSession", kind: "object" },
        { name: "surfaces.vynWorkspaceLoader", kind: "object", readonly: true },
        { name: "workAreaBottom", kind: "number", readonly: true },
        fn("startup.beginStartup"), fn("buildShell"), fn("library.order.canMoveRelative"), fn("content.chooseKind"),
        fn("library.selection.choose"), fn("content.clickSelectAll"), fn("content.confirmFileDeletion"), fn("navigation.editingText"),
        fn("ensurePackUpdates"), fn("content.fileAction"), fn("content.fileKey"), fn("library.selection.focusAnchor"),
        fn("content.importFiles"), fn("loadStartupData"), fn("library.order.moveInstance"), fn("requests.plural"), fn("launch.refreshClients"),
        fn("library.order.rememberUndo"), fn("library.retainViewport"), fn("content.selectAllState"), fn("surfaces.showCommandPalette"),
        fn("library.selection.toggle"), fn("content.toggleSelection"), fn("requests.translateProgress"), fn("content.visibleFiles"),
    ]

    // The window's writable members that stand for a part's: a write on either
    // side must show on the other, or a page and the part it drives drift apart.
    readonly property var relayed: [
        { name: "error", part: "requests.error", value: "probe" },
        { name: "busy", part: "requests.busy", value: true },
        { name: "running", part: "requests.running", value: true },
        { name: "launching", part: "requests.launching", value: true },
        { name: "progress", part: "requests.progress", value: { probe: 1 } },
        { name: "callbacks", part: "requests.callbacks", value: { probe: 1 } },
        { name: "settingsReady", part: "startup.settingsReady", value: true },
        { name: "introFinished", part: "startup.introFinished", value: true },
        { name: "startupDataStarted", part: "startup.startupDataStarted", value: true },
        { name: "pendingThemeLink", part: "startup.pendingThemeLink", value: "probe" },
        { name: "launcherVersion", part: "startup.launcherVersion", value: "9.9.9" },
        { name: "totalMemory", part: "startup.totalMemory", value: 4096 },
        { name: "gamePath", part: "startup.gamePath", value: "/probe" },
        { name: "firstFrameQueued", part: "startup.firstFrameQueued", value: false },
        { name: "settings", part: "settingsWriter.settings", value: { probe: 1 } },
        { name: "settingsQueue", part: "settingsWriter.queue", value: [] },
        { name: "settingsSaving", part: "settingsWriter.saving", value: true },
        { name: "view", part: "navigation.view", value: "news" },
        { name: "launcherMode", part: "navigation.launcherMode", value: "vyn" },
        { name: "catalogLoaded", part: "navigation.catalogLoaded", value: true },
        { name: "settingsSection", part: "navigation.settingsSection", value: "probe" },
        { name: "instances", part: "library.instances", value: [{ id: "probe", name: "Probe" }] },
        { name: "group", part: "library.group", value: "probe" },
        { name: "query", part: "library.query", value: "probe" },
        { name: "libraryRevealUntil", part: "library.revealUntil", value: 1234 },
        { name: "librarySelecting", part: "library.selecting", value: true },
        { name: "librarySelection", part: "library.selectionIds", value: ["probe"] },
        { name: "undoState", part: "library.undoState", value: { probe: 1 } },
        { name: "current", part: "launch.current", value: { id: "probe" } },
        { name: "clients", part: "launch.clients", value: [] },
        { name: "files", part: "launch.files", value: [] },
        { name: "recentServerRows", part: "launch.recentServerRows", value: [] },
        { name: "recentServerStates", part: "launch.recentServerStates", value: { probe: 1 } },
        { name: "recentServersChecked", part: "launch.recentServersChecked", value: 1234 },
        { name: "detail", part: "content.detail", value: true },
        { name: "selection", part: "content.selection", value: ["probe"] },
        { name: "captureFrames", part: "capture.captureFrames", value: 3 },
    ]

    // A dotted name walks through the store's objects: "requests.busyFlow".
    function member(store, path) {
        let owner = store
        const names = path.split(".")
        for (let i = 0; i < names.length - 1; ++i)
            owner = owner ? owner[names[i]] : undefined
        return { owner: owner, name: names[names.length - 1] }
    }

    function check(store, entry) {
        const m = member(store, entry.name)
        verify(m.owner !== undefined && m.owner !== null, entry.name + ": no owner")
        verify(m.name in m.owner, entry.name + " missing")
        const value = m.owner[m.name]
        switch (entry.kind) {
        case "function":
            compare(typeof value, "function", entry.name)
            break
        case "signal":
            compare(typeof value, "function", entry.name)
            verify(typeof value.connect === "function", entry.name + " is not a signal")
            break
        case "bool":
        case "string":
        case "number":
            compare(typeof value, entry.kind === "bool" ? "boolean" : entry.kind, entry.name)
            break
        default:
            verify(typeof value === "object" || typeof value === "undefined", entry.name + " is a " + typeof value)
        }
        if (entry.readonly) {
            let refused = false
            try {
                m.owner[m.name] = value
            } catch (e) {
                refused = true
            }
            verify(refused, entry.name + " is writable")
        } else if (entry.kind !== "function" && entry.kind !== "signal") {
            try {
                m.owner[m.name] = value
            } catch (e) {
                fail(entry.name + " refuses a write: " + e)
            }
        }
    }

    function test_members() {
        fakes.reset()
        const store = Fixture.createStore(kit)
        try {
            for (const entry of facade.concat(reached))
                check(store, entry)
        } finally {
            store.destroy()
        }
    }

    function test_relays() {
        fakes.reset()
        const store = Fixture.createStore(kit)
        try {
            for (const row of relayed) {
                const part = member(store, row.part)
                const before = store[row.name]
                store[row.name] = row.value
                verify(part.owner[part.name] === store[row.name], row.name + ": the write missed " + row.part)
                compare(JSON.stringify(store[row.name]), JSON.stringify(row.value), row.name)
                part.owner[part.name] = before
                verify(store[row.name] === part.owner[part.name], row.name + ": " + row.part + " is not shown")
            }
        } finally {
            store.destroy()
        }
    }
}
