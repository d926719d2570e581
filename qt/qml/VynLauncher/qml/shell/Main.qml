pragma ComponentBehavior: Bound

import QtQuick
// The templates alone: the styled controls are not needed before the first frame.
import QtQuick.Templates as T
import VynLauncher
import "StoreValues.js" as Values
import "Messages.js" as Messages

// The main window, and the application store that every page holds as `store`.
// The logic lives in the typed parts of store/; the window keeps the scene and,
// under the names the pages and the self-checks use, aliases and forwards.
T.ApplicationWindow {
    id: win
    width: 1280
    height: 840
    minimumWidth: 960
    minimumHeight: 700
    // A window the user has closed stays closed: the formula must not show it
    // again when the settings arrive later, or the run could never end.
    visible: (settingsReady || error !== "") && !hostEnv.startHidden && !hostEnv.checking && !closedForGood
    title: "VYN Launcher"
    color: UiTheme.base
    flags: Qt.Window | Qt.WindowTitleHint | Qt.WindowSystemMenuHint | Qt.WindowMinMaxButtonsHint
           | Qt.WindowCloseButtonHint
           | (hostEnv.systemFrame ? 0 : Qt.FramelessWindowHint)
           | (hostEnv.offDesktop ? Qt.Tool | Qt.WindowDoesNotAcceptFocus | Qt.WindowTransparentForInput : 0)
    palette.window: UiTheme.surface
    palette.base: UiTheme.surface
    palette.windowText: UiTheme.text
    palette.text: UiTheme.text
    palette.buttonText: UiTheme.text
    palette.button: "#15181c"
    palette.highlight: UiTheme.accent
    palette.highlightedText: "#ffffff"

    readonly property StoreHost hostEnv: StoreHost {}
    property bool closedForGood: false

    // The control kit's theme and motion singletons and its message-text library;
    // the module always ships them, so a missing one is a wiring fault that must
    // fail at load rather than read as nothing.
    property var kit: ({ theme: UiTheme, motion: UiMotion, messages: Messages })

    readonly property RequestRouter requests: RequestRouter {
        id: router
        bridge: win.hostEnv.bridge
        translations: win.hostEnv.translations
        onManualDownloadsNeeded: (plan, retry) => win.showManualDownloads(plan, retry)
        // A pushed event reaches the friend counters and the friends dialog.
        onDelivered: (name, payload) => {
            win.friendNotifications.event(name, payload)
            if (win.friendsDialog && Values.isMap(payload))
                win.friendsDialog.event(name, payload)
        }
    }
    property alias error: router.error
    property alias busy: router.busy
    property alias running: router.running
    property alias launching: router.launching
    property alias progress: router.progress
    property alias callbacks: router.callbacks

    readonly property StartupFlow startup: StartupFlow {
        id: startupFlow
        router: win.requests
        settings: settingsWriter
        launch: launchState
        library: libraryState
        navigation: navigationState
        host: win.hostEnv
        surfaces: win.surfaces
        intro: win.launcherIntro
        shown: win.visible
        theme: win.kit.theme
        motion: win.kit.motion
        vynSession: win.vynSession
        vynMode: win.vynMode
    }
    property alias settingsReady: startupFlow.settingsReady
    property alias introFinished: startupFlow.introFinished
    property alias startupDataStarted: startupFlow.startupDataStarted
    readonly property bool startupAnimating: launcherIntro !== null && launcherIntro.visible === true
    property alias pendingThemeLink: startupFlow.pendingThemeLink
    property alias launcherVersion: startupFlow.launcherVersion
    property alias totalMemory: startupFlow.totalMemory
    property alias gamePath: startupFlow.gamePath
    property alias clients: launchState.clients

    readonly property SettingsWriter settingsWriter: SettingsWriter {
        id: settingsWriter
        requests: router
        ready: win.settingsReady
        launcherMode: win.launcherMode
    }
    property alias settings: settingsWriter.settings
    property alias settingsQueue: settingsWriter.queue
    property alias settingsSaving: settingsWriter.saving

    readonly property NavigationState navigation: NavigationState {
        id: navigationState
        router: win.requests
        settings: settingsWriter
        library: libraryState
        content: contentState
        surfaces: win.surfaces
        overlayLayer: win.overlayLayer
        focusItem: win.activeFocusItem
        shown: win.visible
        vynAvailable: win.vynAvailable
        handoff: win.handoff
        launchDock: win.launchDock
    }
    property alias view: navigationState.view
    property alias launcherMode: navigationState.launcherMode
    property alias catalogLoaded: navigationState.catalogLoaded
    property alias settingsSection: navigationState.settingsSection
    readonly property bool vynAvailable: vynMode !== null && vynMode.allowed === true
    readonly property alias modalBackdropVisible: navigationState.modalBackdropVisible
    readonly property Item backdropSource: windowScene.scene
    readonly property Item backdropField: windowScene.backdropField
    // The layer in which open popups, menus and dialogs live.
    readonly property Item overlayLayer: T.Overlay.overlay
    readonly property alias lowerDockTop: windowScene.lowerDockTop
    readonly property alias workAreaBottom: windowScene.workAreaBottom
    readonly property FriendNotifications friendNotifications: FriendNotifications { store: win }
    // The intro covers the window above every page and dialog while it plays.
    readonly property LauncherIntro launcherIntro: LauncherIntro {
        parent: win.overlayLayer
        store: win
    }

    property alias current: launchState.current
    property alias detail: contentState.detail
    property alias selection: contentState.selection

    readonly property LibraryState library: LibraryState {
        id: libraryState
        router: win.requests
        launch: launchState
        settings: settingsWriter
        width: win.width
        launcherMode: win.launcherMode
        view: win.view
        detail: win.detail
        surfaces: win.surfaces
        monitor: win.packUpdateMonitor
        onCurrentRemoved: win.detail = false
        onEmptied: captureDirector.libraryEmptied()
    }
    property alias instances: libraryState.instances
    property alias group: libraryState.group
    property alias query: libraryState.query
    property alias libraryRevealUntil: libraryState.revealUntil
    property int pendingEntrances: 0
    readonly property alias libraryRailVisible: libraryState.railVisible
    property alias librarySelecting: libraryState.selecting
    property alias librarySelection: libraryState.selectionIds
    property alias undoState: libraryState.undoState
    property var instanceTarget: null
    readonly property var confirmInstanceDelete: shell ? shell.confirmInstanceDelete : null

    function reload(preferredId: var, onDone: var, onError: var): void { libraryState.reload(preferredId, onDone, onError) }
    readonly property alias libraryRows: libraryState.rows
    function visibleInstances(): var { return libraryState.visibleRows }
    function groups(): var { return libraryState.groupChoices }
    function patchLibrary(field: string, value: var, ids: var): void { libraryState.order.patchLibrary(field, value, ids) }
    function moveRelative(id: var, direction: real): void { libraryState.order.moveRelative(id, direction) }
    function rememberGroupMove(instance: var, group: var): void { libraryState.order.rememberGroupMove(instance, group) }
    function removeInstance(instance: var): void { libraryState.order.removeInstance(instance) }
    function undoLast(): void { libraryState.order.undoLast() }
    function completeRestore(instance: var): void { libraryState.completeRestore(instance) }
    readonly property DisplayText display: DisplayText {
        id: displayText
        requests: router
        assets: win.hostEnv.bridge && win.hostEnv.bridge.assets ? String(win.hostEnv.bridge.assets) : ""
        light: win.kit.theme !== null && win.kit.theme.light === true
        monitor: win.packUpdateMonitor
    }
    function icon(i: var): string { return displayText.icon(i) }
    function loaderIcon(i: var): string { return displayText.loaderIcon(i) }
    function duration(millis: var): string { return displayText.duration(millis) }
    function fileSize(bytes: var): string { return displayText.fileSize(bytes) }
    function instanceColor(i: var): string { return displayText.instanceColor(i) }
    function cardArt(id: string): var { return libraryState.selection.cardArt(id) }
    function packUpdateCount(instance: var): int { return displayText.packUpdateCount(instance) }
    function packChannel(instance: var): var { return displayText.packChannel(instance) }
    function showContentDetails(file: var): void { navigationState.showContentDetails(file) }
    function showPackUpdates(instance: var): void { navigationState.showPackUpdates(instance) }
    function showSharedPackUpdates(instance: var): void { navigationState.showSharedPackUpdates(instance) }
    function showDna(instance: var, link: var): void { navigationState.showDna(instance, link) }
    function showAiLogs(instance: var): void { navigationState.showAssistant(instance, "logs") }
    function showAssistant(instance: var, task: var): void { navigationState.showAssistant(instance, task) }
    function showInstanceMenu(instance: var, anchor: var, x: var, y: var): void { if (libraryView) libraryView.showInstanceMenu(instance, anchor, x, y) }

    // Self-check captures.
    property bool capturePending: false
    property bool captureDone: false
    property alias captureFrames: captureDirector.captureFrames
    function capturePath(): var { return captureDirector.capturePath() }
    readonly property CaptureDirector capture: CaptureDirector {
        id: captureDirector
        store: win
        launch: launchState
    }

    readonly property PictureCaches pictures: PictureCaches {
        id: pictureCaches
        requests: router
        assets: win.hostEnv.bridge && win.hostEnv.bridge.assets ? String(win.hostEnv.bridge.assets) : ""
    }

    // Services and items that plug in, each null until it exists; tests may hand in a session.
    property var vynSession: windowScene.session
    readonly property var vyn: vynSession
    property var vynMode: productMode
    property var communityStats: null
    property var handoff: shell ? shell.handoff : null
    property var taskDock: null
    property var launchDock: null
    property var undoNotice: null
    property QtObject packUpdateMonitor: PackUpdateMonitor { store: win }

    readonly property AssistantActions assistantActions: AssistantActions {
        id: assistantActions
        router: win.requests
        launch: launchState
        library: libraryState
        surfaces: win.surfaces
        navigation: navigationState
        content: contentState
        confirmLogChange: win.confirmLogChange
    }
    property alias logChange: assistantActions.logChange
    readonly property var confirmLogChange: shell ? shell.confirmLogChange : null
    property alias updater: launcherUpdater

    VynModeStore {
        id: productMode
        store: win
        active: win.introFinished && win.settingsReady && win.launcherMode === "vyn"
    }

    LauncherUpdater {
        id: launcherUpdater
        store: win
        active: win.settingsReady && win.hostEnv.bridge !== null && win.hostEnv.bridge.ready === true
                && !win.hostEnv.isolated && !win.hostEnv.benchmarking
    }

    function logModAction(instance: var, change: var): void { assistantActions.logModAction(instance, change) }
    function confirmLogAction(): void { assistantActions.confirmLogAction() }
    function applyAssistantPlan(plan: var, source: var, discover: bool, done: var, fail: var): void { assistantActions.applyAssistantPlan(plan, source, discover, done, fail) }

    function request(command: string, args: var, callback: var, onError: var, onRetry: var): int { return router.request(command, args, callback, onError, onRetry) }
    function mc(action: string, args: var, callback: var, onError: var, onRetry: var): int { return router.mc(action, args, callback, onError, onRetry) }
    function detachRequest(id: int): void { router.detach(id) }
    function t(key: string): string { return router.t(key) }
    // A core error as the request callbacks hand it on (coded messages translated).
    function messageText(text: var): var { return router.prepare(text) }
    // Raised by the AI provider settings after a key was checked, saved or removed.
    signal aiKeysChanged()

    function load(): void { startupFlow.load() }
    function completeStartup(): void { startupFlow.completeStartup() }
    function loadStartupData(): void { startupFlow.loadStartupData() }
    function replayIntro(): void { if (launcherIntro) launcherIntro.begin() }
    function selectedMicrosoft(): bool { return startupFlow.selectedMicrosoft() }
    function acceptThemeLink(code: var): void { startupFlow.acceptThemeLink(code) }
    function openPendingTheme(): void { startupFlow.openPendingTheme() }

    function workspaceSettings(mode: var): var { return settingsWriter.workspaceSettings(mode) }
    function saveSettings(patch: var, done: var, fail: var): void { settingsWriter.save(patch, done, fail) }
    function saveDiscord(patch: var, done: var, fail: var): void { settingsWriter.saveDiscord(patch, done, fail) }
    function saveWorkspace(mode: var, patch: var, done: var, fail: var): void { settingsWriter.saveWorkspace(mode, patch, done, fail) }

    function loadContentIcon(url: string, done: var): void { pictureCaches.loadContentIcon(url, done) }
    function loadFriendAvatar(url: var, done: var): void { pictureCaches.loadFriendAvatar(url, done) }
    function loadHead(name: var, done: var): void { pictureCaches.loadHead(name, done) }

    function navigationItems(mode: string): var { return navigationState.navigationItems(mode) }
    function switchLauncherMode(): void { navigationState.switchLauncherMode() }
    function openVynGameSettings(): void { navigationState.openVynGameSettings() }
    function openMinecraftAccount(): void { navigationState.openMinecraftAccount() }
    function openVynAccount(destination: var): void { navigationState.openVynAccount(destination) }
    function editInstance(instance: var): void { navigationState.editInstance(instance) }
    function overlayOpen(): bool { return navigationState.overlayOpen() }

    readonly property LaunchState launch: LaunchState {
        id: launchState
        router: win.requests
        settings: settingsWriter
        listed: libraryState.model
        shown: win.visible
        view: win.view
        launcherMode: win.launcherMode
        surfaces: win.surfaces
        handoff: win.handoff
        vynMode: win.vynMode
        onRowsArrived: rows => libraryState.acceptLibraryRows(rows)
        onDetailWanted: win.openDetail()
        onLibraryWanted: win.restoreLibrary()
    }
    property alias recentServerRows: launchState.recentServerRows
    property alias recentServerStates: launchState.recentServerStates
    property alias recentServersChecked: launchState.recentServersChecked
    property alias files: launchState.files

    function launchInstance(instance: var): void { launchState.launchInstance(instance) }
    function launchRecentServer(instance: var, address: var): void { launchState.launchRecentServer(instance, address) }
    function refreshRecentServers(): void { launchState.refreshRecentServers() }
    function selectInstance(instance: var): void { launchState.selectInstance(instance) }
    function reloadFiles(): void { launchState.reloadFiles() }
    function openInstanceFrom(card: var, instance: var): void { launchState.openInstanceFrom(card, instance) }
    function returnToLibrary(): void { launchState.returnToLibrary() }
    function restoreLibrary(): void { detail = false }

    readonly property ContentState content: ContentState {
        id: contentState
        router: win.requests
        library: libraryState
        launch: launchState
        host: win.hostEnv
        surfaces: win.surfaces
        view: win.view
        launcherMode: win.launcherMode
        onViewWanted: view => { win.view = view }
        onCatalogWanted: win.catalogLoaded = true
    }
    property var fileTarget: null
    function openDetail(): void { contentState.openDetail() }
    function bulk(operation: string, targets: var, instanceId: var): void { contentState.bulk(operation, targets, instanceId) }

    // Lazy pages and dialogs (StoreSurfaces, with every surface's mirror). Each
    // loader finds its component by name through `componentFor`.
    property var componentFor: function (name) { return Qt.createComponent("VynLauncher", name) }
    property bool settingsKeepAlive: false

    readonly property StoreSurfaces surfaces: windowScene.surfaces
    readonly property SurfaceLoader manualDownloadsLoader: surfaces.manualDownloadsLoader
    readonly property SurfaceLoader newsLoader: surfaces.newsLoader

    readonly property var instanceEditor: surfaces.instanceEditor
    readonly property var friendsDialog: surfaces.friendsDialog
    readonly property var packUpdates: surfaces.packUpdates
    readonly property var catalog: surfaces.catalog
    readonly property var vynDock: surfaces.vynDock
    readonly property var vynWorkspace: surfaces.vynWorkspace
    readonly property var settingsPage: surfaces.settingsPage
    readonly property var assistant: surfaces.assistant
    readonly property var firstRun: surfaces.firstRun
    readonly property var packWorkshop: surfaces.packWorkshop
    readonly property var localServer: surfaces.localServer
    readonly property var dnaDialog: surfaces.dnaDialog
    readonly property var lanPlay: surfaces.lanPlay
    readonly property var organizer: surfaces.organizer
    readonly property var instanceComparison: surfaces.instanceComparison
    readonly property var instanceRecovery: surfaces.instanceRecovery
    readonly property var modVersionPicker: surfaces.modVersionPicker
    readonly property var fileDetails: surfaces.fileDetails
    readonly property var launchInspector: surfaces.launchInspector
    readonly property var importDialog: surfaces.importDialog
    readonly property var vynAccountDialog: surfaces.vynAccountDialog
    readonly property var accountMenu: surfaces.accountMenu
    readonly property var minecraftNews: surfaces.minecraftNews

    function ensureAssistant(): var { return surfaces.ensure(surfaces.assistantLoader) }
    function ensureFirstRun(): var { return surfaces.ensure(surfaces.firstRunLoader) }
    function ensurePackWorkshop(): var { return surfaces.ensure(surfaces.packWorkshopLoader) }
    function ensureLocalServer(): var { return surfaces.ensure(surfaces.localServerLoader) }
    function ensureInstanceEditor(): var { return surfaces.ensure(surfaces.instanceEditorLoader) }
    function ensureDnaDialog(): var { return surfaces.ensure(surfaces.dnaDialogLoader) }
    function ensureLanPlay(): var { return surfaces.ensure(surfaces.lanPlayLoader) }
    function ensureOrganizer(): var { return surfaces.ensure(surfaces.organizerLoader) }
    function ensureFriendsDialog(): var { return surfaces.ensure(surfaces.friendsDialogLoader) }
    function ensurePackUpdates(): var { return surfaces.ensure(surfaces.packUpdatesLoader) }
    function ensureModVersionPicker(): var { return surfaces.ensure(surfaces.modVersionPickerLoader) }
    function ensureFileDetails(): var { return surfaces.ensure(surfaces.fileDetailsLoader) }
    function ensureLaunchInspector(): var { return surfaces.ensure(surfaces.launchInspectorLoader) }
    function ensureImportDialog(): var { return surfaces.ensure(surfaces.importDialogLoader) }
    function ensureVynAccountDialog(): var { return surfaces.ensure(surfaces.vynAccountDialogLoader) }
    function ensureAccountMenu(): var { return surfaces.ensure(surfaces.accountMenuLoader) }
    function ensureCatalog(): var { return navigationState.ensureCatalog() }
    function showComparison(): void { surfaces.showComparison(libraryState.selected) }
    function showRecovery(instance: var): void { surfaces.showRecovery(instance) }
    function showManualDownloads(plan: var, retry: var): void { surfaces.showManualDownloads(plan, retry) }
    function retireDialog(loader: var, popup: var): void { surfaces.retireDialog(loader, popup) }
    function retireAssistant(): void { surfaces.retireAssistant() }

    // The launcher journal: one dialog for the window's lifetime, made with the chrome.
    readonly property var gameJournal: shell ? shell.gameJournal : null
    function showJournal(): void { if (gameJournal) gameJournal.show() }
    function captureScreen(): void { captureDirector.captureScreen() }
    property alias firstFrameQueued: startupFlow.firstFrameQueued
    // Called by the host once the first frame is handed to the render thread.
    function buildShell(): void { startupFlow.buildShell(windowScene.shellLoader) }

    onErrorChanged: if (error !== "" && settingsReady && hostEnv.sounds) hostEnv.sounds.play("error")
    onSettingsChanged: startupFlow.propagateSettings()
    onClosing: (close) => { close.accepted = startupFlow.closeAllowed(); closedForGood = close.accepted }
    Component.onCompleted: {
        if (hostEnv.offDesktop) {
            x = -10000
            y = -10000
        }
        startupFlow.propagateSettings()
        startupFlow.bridgeReady()
    }

    // Everything on screen, and the blur over it.
    WindowScene {
        id: windowScene
        anchors.fill: parent
        store: win
        window: win
        startupAnimating: win.startupAnimating
        introFinished: win.introFinished
        taskDockShown: win.taskDock !== null && win.taskDock.visible === true
        deferShell: win.hostEnv.deferShell
    }

    WindowShortcuts {
        store: win
        navigation: win.navigation
        content: win.content
    }

    // The chrome (LauncherShell), null until it is built.
    // Untyped like the lazy surfaces: naming their types here would build the
    // chrome and the library page with the window.
    readonly property var shell: windowScene.shellLoader.item
    readonly property var libraryView: shell ? shell.page : null
    readonly property Item instanceBanner: libraryView ? libraryView.banner : null
}
