pragma ComponentBehavior: Bound

import QtQuick
// The templates alone: the styled controls are not needed before the first frame.
import QtQuick.Templates as T
import VynLauncher
import "StoreValues.js" as Values
import "Messages.js" as Messages
import "StoreContent.js" as Content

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

    // Host objects and start flags of the root context.
    readonly property StoreHost hostEnv: StoreHost {}
    property bool closedForGood: false

    // The control kit's theme and motion singletons and its message-text library;
    // the module always ships them, so a missing one is a wiring fault that must
    // fail at load rather than read as nothing.
    property var kit: ({ theme: UiTheme, motion: UiMotion, messages: Messages })

    // Requests and core routing: the router holds them, pages reach them here.
    readonly property RequestRouter requests: RequestRouter {
        id: router
        bridge: win.hostEnv.bridge
        translations: win.hostEnv.translations
        onManualDownloadsNeeded: (plan, retry) => win.showManualDownloads(plan, retry)
        onDelivered: (name, payload) => win.deliverEvent(name, payload)
    }
    property alias error: router.error
    property alias busy: router.busy
    property alias running: router.running
    property alias launching: router.launching
    property alias progress: router.progress
    property alias callbacks: router.callbacks

    // Start-up and context.
    readonly property StartupFlow startup: StartupFlow {
        id: startupFlow
        router: win.requests
        settings: settingsWriter
        launch: launchState
        library: libraryState
        host: win.hostEnv
        surfaces: win.surfaces
        intro: win.launcherIntro
        launcherMode: win.launcherMode
        view: win.view
        shown: win.visible
        firstFrameQueued: win.firstFrameQueued
        theme: win.kit.theme
        vynSession: win.vynSession
        vynMode: win.vynMode
        onModeArrived: mode => { win.launcherMode = mode }
        onViewWanted: view => { win.view = view }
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
    property alias accountRows: startupFlow.accountRows

    // Settings.
    readonly property SettingsWriter settingsWriter: SettingsWriter {
        id: settingsWriter
        requests: router
        ready: win.settingsReady
        launcherMode: win.launcherMode
    }
    property alias settings: settingsWriter.settings
    property alias settingsQueue: settingsWriter.queue
    property alias settingsSaving: settingsWriter.saving

    // Views, navigation and the frame.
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
        fileMenu: win.fileMenu
        // Through the script library: a compiled binding hands a plain record on as null.
        fileSearch: Values.same(win.fileSearch)
    }
    property alias view: navigationState.view
    property alias launcherMode: navigationState.launcherMode
    property alias catalogLoaded: navigationState.catalogLoaded
    property alias newsLoaded: navigationState.newsLoaded
    property alias settingsSection: navigationState.settingsSection
    readonly property bool vynAvailable: vynMode !== null && vynMode.allowed === true
    readonly property alias modalBackdropVisible: navigationState.modalBackdropVisible
    readonly property Item backdropSource: windowScene.scene
    readonly property Item backdropField: windowScene.backdropField
    // The layer in which open popups, menus and dialogs live.
    readonly property Item overlayLayer: T.Overlay.overlay
    // The docks and the undo notice above them shorten the work area while shown.
    readonly property real lowerDockTop: {
        const docks = [vynDock ? vynDock.parent : null, taskDock, launchDock]
        for (const dock of docks) {
            if (dock && dock.visible)
                return dock.y - 16
        }
        return height - 12
    }
    readonly property real workAreaBottom: undoNotice && undoNotice.visible ? undoNotice.y - 12 : lowerDockTop
    readonly property FriendNotifications friendNotifications: FriendNotifications { store: win }
    // The intro covers the window above every page and dialog while it plays.
    readonly property LauncherIntro launcherIntro: LauncherIntro {
        parent: win.overlayLayer
        store: win
    }

    // The library and the instance page.
    // Follows the first instance until something makes another one current.
    property alias current: launchState.current
    property alias detail: contentState.detail
    property alias selection: contentState.selection

    // The library: the list as the core sent it, its filters and the rows they
    // leave, the selection, the order and undo.
    readonly property LibraryState library: LibraryState {
        id: libraryState
        router: win.requests
        launch: launchState
        settings: settingsWriter
        width: win.width
        launcherMode: win.launcherMode
        view: win.view
        detail: win.detail
        sidebar: win.librarySidebar
        viewport: win.libraryViewport
        grid: win.libraryGrid
        search: win.librarySearch
        surfaces: win.surfaces
        monitor: win.packUpdateMonitor
        onCurrentRemoved: win.detail = false
        // The self-check of the empty library waits for this frame.
        onEmptied: {
            if (win.hostEnv.captureName === "library") {
                win.capturePending = true
                win.update()
            }
        }
    }
    property alias instances: libraryState.instances
    property alias group: libraryState.group
    property alias query: libraryState.query
    property alias libraryRevealUntil: libraryState.revealUntil
    property int pendingEntrances: 0
    property alias retainedViewportY: libraryState.retainedViewportY
    property alias viewportSuspended: libraryState.viewportSuspended
    property alias viewportRestoreGeneration: libraryState.viewportRestoreGeneration
    property alias fileViewContexts: libraryState.fileViewContexts
    property alias activeSearchContext: libraryState.activeSearchContext
    readonly property alias libraryRailVisible: libraryState.railVisible
    readonly property alias libraryVisibleRows: libraryState.visibleRows
    readonly property alias libraryRows: libraryState.rows
    readonly property LibrarySelection librarySelector: libraryState.selection
    property alias librarySelecting: libraryState.selecting
    property alias librarySelection: libraryState.selectionIds
    property alias librarySelectionAnchor: libraryState.selectionAnchor
    readonly property alias selectedLibraryInstances: libraryState.selected
    readonly property LibraryOrder libraryOrder: libraryState.order
    property alias undoState: libraryState.undoState
    property alias undoBusy: libraryState.undoBusy
    property alias undoError: libraryState.undoError
    property var instanceTarget: null
    readonly property var confirmInstanceDelete: shell ? shell.confirmInstanceDelete : null

    function reload(preferredId, onDone, onError) { libraryState.reload(preferredId, onDone, onError) }
    function visibleInstances() { return libraryVisibleRows }
    function groups() { return libraryState.groupChoices }
    function retainLibraryViewport() { libraryState.retainViewport() }
    function toggleLibraryInstance(instance, range) { librarySelector.toggle(instance, range) }
    function chooseLibraryInstance(instance, modifiers) { librarySelector.choose(instance, modifiers) }
    function selectVisibleInstances() { librarySelector.selectVisible() }
    function focusLibraryAnchor() { librarySelector.focusAnchor() }
    function patchLibrary(field, value, ids) { libraryOrder.patchLibrary(field, value, ids) }
    function canMoveRelative(id, direction) { return libraryOrder.canMoveRelative(id, direction) }
    function moveRelative(id, direction) { libraryOrder.moveRelative(id, direction) }
    function moveInstance(source, target) { libraryOrder.moveInstance(source, target) }
    function rememberUndo(value) { libraryOrder.rememberUndo(value) }
    function rememberGroupMove(instance, group) { libraryOrder.rememberGroupMove(instance, group) }
    function removeInstance(instance) { libraryOrder.removeInstance(instance) }
    function undoLast() { libraryOrder.undoLast() }
    function completeRestore(instance) { libraryState.completeRestore(instance) }
    readonly property DisplayText display: DisplayText {
        id: displayText
        requests: router
        assets: win.hostEnv.bridge && win.hostEnv.bridge.assets ? String(win.hostEnv.bridge.assets) : ""
        light: win.kit.theme !== null && win.kit.theme.light === true
        monitor: win.packUpdateMonitor
    }
    function icon(i) { return displayText.icon(i) }
    function loaderIcon(i) { return displayText.loaderIcon(i) }
    function duration(millis) { return displayText.duration(millis) }
    function fileSize(bytes) { return displayText.fileSize(bytes) }
    function instanceColor(i) { return displayText.instanceColor(i) }
    function cardArt(id) { return librarySelector.cardArt(id) }
    function packUpdateCount(instance) { return displayText.packUpdateCount(instance) }
    function packChannel(instance) { return displayText.packChannel(instance) }
    function showContentDetails(file) { navigationState.showContentDetails(file) }
    function showPackUpdates(instance) { navigationState.showPackUpdates(instance) }
    function showSharedPackUpdates(instance) { navigationState.showSharedPackUpdates(instance) }
    function showDna(instance, link) { navigationState.showDna(instance, link) }
    function showAiLogs(instance) { navigationState.showAssistant(instance, "logs") }
    function showAssistant(instance, task) { navigationState.showAssistant(instance, task) }
    function showInstanceMenu(instance, anchor, x, y) {
        if (libraryView)
            libraryView.showInstanceMenu(instance, anchor, x, y)
    }

    Connections {
        target: win.libraryViewport
        ignoreUnknownSignals: true
        function onContentYChanged() { libraryState.viewportMoved() }
    }

    // Self-check captures.
    property bool capturePending: false
    property bool captureDone: false
    property bool capturePrepared: false
    property bool capturePositioned: false
    property int captureFrames: 0
    property int introFrames: 0
    function capturePath() { return captureDirector.capturePath() }

    // Picture caches.
    readonly property PictureCaches pictures: PictureCaches {
        id: pictureCaches
        requests: router
        assets: win.hostEnv.bridge && win.hostEnv.bridge.assets ? String(win.hostEnv.bridge.assets) : ""
    }

    // Places of surfaces and services that plug into the store; empty until they exist.
    // The web-account session; tests may hand in their own.
    property var vynSession: windowScene.session
    readonly property var vyn: vynSession
    property var vynMode: productMode
    property var communityStats: null
    property var handoff: shell ? shell.handoff : null
    property var librarySidebar: null
    property var taskDock: null
    property var launchDock: null
    property var undoNotice: null
    property var librarySearch: null
    property var libraryViewport: null
    property var libraryGrid: null
    property QtObject packUpdateMonitor: PackUpdateMonitor { store: win }
    property var fileSearch: null

    // The assistant's plans and log changes, and the launcher's own updater.
    readonly property AssistantActions assistantActions: AssistantActions {
        id: assistantActions
        router: win.requests
        launch: launchState
        library: libraryState
        surfaces: win.surfaces
        confirmLogChange: win.confirmLogChange
        onCatalogWanted: win.catalogLoaded = true
        onViewWanted: view => { win.view = view }
        onSelectionDropped: win.selection = []
    }
    property alias logChange: assistantActions.logChange
    readonly property var confirmLogChange: shell ? shell.confirmLogChange : null
    property alias updater: launcherUpdater
    readonly property bool updaterAllowed: !hostEnv.isolated && !hostEnv.benchmarking

    VynModeStore {
        id: productMode
        store: win
        active: win.introFinished && win.settingsReady && win.launcherMode === "vyn"
    }

    LauncherUpdater {
        id: launcherUpdater
        store: win
        active: win.settingsReady && win.hostEnv.bridge !== null && win.hostEnv.bridge.ready === true && win.updaterAllowed
    }

    function logModAction(instance, change) { assistantActions.logModAction(instance, change) }
    function confirmLogAction() { assistantActions.confirmLogAction() }
    function applyAssistantPlan(plan, source, discover, done, fail) { assistantActions.applyAssistantPlan(plan, source, discover, done, fail) }

    function request(command, args, callback, onError, onRetry) { return router.request(command, args, callback, onError, onRetry) }
    function mc(action, args, callback, onError, onRetry) { return router.mc(action, args, callback, onError, onRetry) }
    function detachRequest(id) { router.detach(id) }
    function t(key) { return router.t(key) }
    function plural(key, count, shown) { return router.plural(key, count, shown) }
    // A core error as the request callbacks hand it on (coded messages translated).
    function messageText(text) { return router.prepare(text) }
    // Raised by the AI provider settings after a key was checked, saved or removed.
    signal aiKeysChanged()
    function translateProgress(payload) { return router.translateProgress(payload) }
    // A pushed event reaches the friend counters, the friends dialog and the game state.
    function deliverEvent(name, payload) {
        friendNotifications.event(name, payload)
        if (friendsDialog && Values.isMap(payload))
            friendsDialog.event(name, payload)
    }

    function load() { startupFlow.load() }
    function beginStartup() { startupFlow.beginStartup() }
    function completeStartup() { startupFlow.completeStartup() }
    function loadStartupData() { startupFlow.loadStartupData() }
    function replayIntro() { if (launcherIntro) launcherIntro.begin() }
    function refreshAccounts() { startupFlow.refreshAccounts() }
    function selectedMicrosoft() { return startupFlow.selectedMicrosoft() }
    function acceptThemeLink(code) { startupFlow.acceptThemeLink(code) }
    function openPendingTheme() { startupFlow.openPendingTheme() }

    function workspaceSettings(mode) { return settingsWriter.workspaceSettings(mode) }
    function saveSettings(patch, done, fail) { settingsWriter.save(patch, done, fail) }
    function saveDiscord(patch, done, fail) { settingsWriter.saveDiscord(patch, done, fail) }
    function saveWorkspace(mode, patch, done, fail) { settingsWriter.saveWorkspace(mode, patch, done, fail) }

    function loadContentIcon(url, done) { pictureCaches.loadContentIcon(url, done) }
    function loadFriendAvatar(url, done) { pictureCaches.loadFriendAvatar(url, done) }
    function loadHead(name, done) { pictureCaches.loadHead(name, done) }

    function navigationItems(mode) { return navigationState.navigationItems(mode) }
    function switchLauncherMode() { navigationState.switchLauncherMode() }
    function openVynGameSettings() { navigationState.openVynGameSettings() }
    function openMinecraftAccount() { navigationState.openMinecraftAccount() }
    function openVynAccount(destination) { navigationState.openVynAccount(destination) }
    function editInstance(instance) { navigationState.editInstance(instance) }
    function overlayOpen() { return navigationState.overlayOpen() }
    function editingText() { return navigationState.editingText() }

    // Launching, the current instance, recent servers and running clients.
    readonly property LaunchState launch: LaunchState {
        id: launchState
        router: win.requests
        settings: settingsWriter
        instances: win.instances
        shown: win.visible
        view: win.view
        launcherMode: win.launcherMode
        launchInspector: win.launchInspector
        handoff: win.handoff
        vynMode: win.vynMode
        onRowsArrived: rows => libraryState.acceptLibraryRows(rows)
        onFilesArrived: {
            win.selection = []
            // A capture run builds its scene now, on the next turn: the answer's
            // other handlers run first, and the loaders can create then.
            if (win.hostEnv.captureName !== "" && !win.captureDone)
                Qt.callLater(captureDirector.dispatch)
        }
        onDetailWanted: win.openDetail()
        onLibraryWanted: win.restoreLibrary()
    }
    property alias recentServerRows: launchState.recentServerRows
    property alias recentServerStates: launchState.recentServerStates
    property alias recentServersChecked: launchState.recentServersChecked
    property alias recentServersLoading: launchState.recentServersLoading
    property alias files: launchState.files
    property alias fileSnapshots: launchState.fileSnapshots
    property alias instanceStats: launchState.instanceStats
    property alias statsSnapshots: launchState.statsSnapshots

    function launchInstance(instance) { launchState.launchInstance(instance) }
    function launchRecentServer(instance, address) { launchState.launchRecentServer(instance, address) }
    function refreshRecentServers() { launchState.refreshRecentServers() }
    function refreshClients() { launchState.refreshClients() }
    function selectInstance(instance) { launchState.selectInstance(instance) }
    function reloadFiles() { launchState.reloadFiles() }
    function openInstanceFrom(card, instance) { launchState.openInstanceFrom(card, instance) }
    function returnToLibrary() { launchState.returnToLibrary() }
    function restoreLibrary() { detail = false }

    // The instance page's content files: filter, search contexts, selection and actions.
    readonly property ContentState content: ContentState {
        id: contentState
        router: win.requests
        library: libraryState
        launch: launchState
        host: win.hostEnv
        surfaces: win.surfaces
        deleteLoader: confirmDeleteLoader
        fileList: win.fileList
        view: win.view
        launcherMode: win.launcherMode
        onViewWanted: view => { win.view = view }
        onCatalogWanted: win.catalogLoaded = true
    }
    property alias fileKind: contentState.fileKind
    property alias selectionAnchor: contentState.selectionAnchor
    property var fileTarget: null
    property var fileList: null
    property var fileMenu: null
    readonly property alias contentRows: contentState.rows
    // The deletion question, made the first time a deletion asks it, so that
    // nothing of it is loaded before the first frame. Always the module's own:
    // unlike the pages, it is no surface a test leaves out.
    SurfaceLoader {
        id: confirmDeleteLoader
        store: win
        componentName: "FileDeletionConfirm"
    }
    readonly property var confirmDelete: confirmDeleteLoader.item
    function openDetail() { contentState.openDetail() }
    function fileKey(f) { return Content.fileKey(f) }
    function visibleFiles() { return contentState.visibleFiles() }
    function toggleSelection(f, range) { contentState.toggleSelection(f, range) }
    function selectAllState() { return contentState.selectAllState() }
    function clickSelectAll() { contentState.clickSelectAll() }
    function chooseFileKind(kind) { contentState.chooseKind(kind) }
    function fileAction(f, operation) { contentState.fileAction(f, operation) }
    function confirmFileDeletion(file) { contentState.confirmFileDeletion(file) }
    function bulk(operation, targets, instanceId) { contentState.bulk(operation, targets, instanceId) }
    function importFiles() { contentState.importFiles() }
    function addContent() { contentState.addContent() }

    // Lazy pages and dialogs (StoreSurfaces). Each loader finds its component
    // by name through `componentFor`; every mirror is its loader's item, null
    // while nothing is loaded.
    property var componentFor: function (name) { return Qt.createComponent("VynLauncher", name) }
    property bool settingsKeepAlive: false

    readonly property StoreSurfaces surfaces: windowScene.surfaces
    readonly property SurfaceLoader manualDownloadsLoader: surfaces.manualDownloadsLoader
    readonly property SurfaceLoader newsLoader: surfaces.newsLoader

    readonly property var assistant: surfaces.assistantLoader.item
    readonly property var firstRun: surfaces.firstRunLoader.item
    readonly property var packWorkshop: surfaces.packWorkshopLoader.item
    readonly property var localServer: surfaces.localServerLoader.item
    readonly property var instanceEditor: surfaces.instanceEditorLoader.item
    readonly property var dnaDialog: surfaces.dnaDialogLoader.item
    readonly property var lanPlay: surfaces.lanPlayLoader.item
    readonly property var organizer: surfaces.organizerLoader.item
    readonly property var friendsDialog: surfaces.friendsDialogLoader.item
    readonly property var packUpdates: surfaces.packUpdatesLoader.item
    readonly property var instanceComparison: surfaces.instanceComparisonLoader.item
    readonly property var instanceRecovery: surfaces.instanceRecoveryLoader.item
    readonly property var modVersionPicker: surfaces.modVersionPickerLoader.item
    readonly property var fileDetails: surfaces.fileDetailsLoader.item
    readonly property var launchInspector: surfaces.launchInspectorLoader.item
    readonly property var importDialog: surfaces.importDialogLoader.item
    readonly property var vynAccountDialog: surfaces.vynAccountDialogLoader.item
    readonly property var catalog: surfaces.catalogLoader.item
    readonly property var accountMenu: surfaces.accountMenuLoader.item
    readonly property var minecraftNews: surfaces.newsLoader.item
    readonly property var vynDock: surfaces.vynDockLoader.item
    readonly property var vynWorkspace: surfaces.vynWorkspaceLoader.item
    readonly property var settingsPage: surfaces.settingsPageLoader.item

    function ensureAssistant() { return surfaces.ensure(surfaces.assistantLoader) }
    function ensureFirstRun() { return surfaces.ensure(surfaces.firstRunLoader) }
    function ensurePackWorkshop() { return surfaces.ensure(surfaces.packWorkshopLoader) }
    function ensureLocalServer() { return surfaces.ensure(surfaces.localServerLoader) }
    function ensureInstanceEditor() { return surfaces.ensure(surfaces.instanceEditorLoader) }
    function ensureDnaDialog() { return surfaces.ensure(surfaces.dnaDialogLoader) }
    function ensureLanPlay() { return surfaces.ensure(surfaces.lanPlayLoader) }
    function ensureOrganizer() { return surfaces.ensure(surfaces.organizerLoader) }
    function ensureFriendsDialog() { return surfaces.ensure(surfaces.friendsDialogLoader) }
    function ensurePackUpdates() { return surfaces.ensure(surfaces.packUpdatesLoader) }
    function ensureModVersionPicker() { return surfaces.ensure(surfaces.modVersionPickerLoader) }
    function ensureFileDetails() { return surfaces.ensure(surfaces.fileDetailsLoader) }
    function ensureLaunchInspector() { return surfaces.ensure(surfaces.launchInspectorLoader) }
    function ensureImportDialog() { return surfaces.ensure(surfaces.importDialogLoader) }
    function ensureVynAccountDialog() { return surfaces.ensure(surfaces.vynAccountDialogLoader) }
    function ensureAccountMenu() { return surfaces.ensure(surfaces.accountMenuLoader) }
    function ensureCatalog() {
        catalogLoaded = true
        return catalog
    }
    function showComparison() { surfaces.showComparison(selectedLibraryInstances) }
    function showRecovery(instance) { surfaces.showRecovery(instance) }
    function showManualDownloads(plan, retry) { surfaces.showManualDownloads(plan, retry) }
    function retireDialog(loader, popup) { surfaces.retireDialog(loader, popup) }
    function retireAssistant() { surfaces.retireAssistant() }

    // The launcher journal: one dialog for the window's lifetime, made with the chrome.
    readonly property var gameJournal: shell ? shell.gameJournal : null
    function showJournal() {
        if (gameJournal)
            gameJournal.show()
    }
    function captureScreen() { captureDirector.captureScreen() }
    // Whether the first frame is on its way to the screen; without a host that
    // defers the chrome, nothing waits for it.
    property bool firstFrameQueued: !hostEnv.deferShell
    // Called by the host once the first frame is handed to the render thread.
    function buildShell() {
        // A start already past its intro sends its requests first: the core
        // answers them while this thread builds the chrome.
        if (introFinished)
            loadStartupData()
        const loader = windowScene.shellLoader
        if (!loader.active && loader.resolve())
            loader.active = true
        if (!firstFrameQueued) {
            firstFrameQueued = true
            if (settingsReady)
                beginStartup()
        }
    }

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

    CaptureDirector {
        id: captureDirector
        store: win
    }
    // The chrome (LauncherShell), null until it is built.
    // Untyped like the lazy surfaces: naming their types here would build the
    // chrome and the library page with the window.
    readonly property var shell: windowScene.shellLoader.item
    readonly property var libraryView: shell ? shell.page : null
    readonly property Item instanceBanner: libraryView ? libraryView.banner : null

    // The command palette: created by the first Ctrl+K and kept for the run.
    function showCommandPalette() { surfaces.showCommandPalette() }

    Binding {
        target: win.kit.motion
        property: "enabled"
        value: startupFlow.motionAllowed
    }
}
