pragma ComponentBehavior: Bound

import QtQuick
// The templates alone: the styled controls are not needed before the first frame.
import QtQuick.Templates as T
import VynLauncher
import Vyn.Native
import "StoreNavigation.js" as Navigation
import "StoreValues.js" as Values
import "StoreStartup.js" as Startup
import "StoreLibrary.js" as Library
import "StorePlans.js" as Plans
import "Messages.js" as Messages
import "StoreContent.js" as Content

// The main window, and the application store that every page holds as `store`.
// The logic lives in the Store*.js libraries; the window keeps the state the
// pages and the self-checks address by name and forwards to them.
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
    property bool settingsReady: false
    property bool introFinished: false
    property bool startupStarted: false
    property bool startupDataStarted: false
    readonly property bool startupAnimating: launcherIntro !== null && launcherIntro.visible === true
    property string pendingThemeLink: hostEnv.themeLink
    property string launcherVersion: "0.1.0"
    property int totalMemory: 0
    property string gamePath: ""
    property alias clients: launchState.clients
    property alias clientsRevision: launchState.clientsRevision
    property var accountRows: []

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
    property string view: "library"
    property string launcherMode: "minecraft"
    property bool catalogLoaded: false
    property bool newsLoaded: false
    property string settingsSection: "appearance"
    readonly property bool vynAvailable: vynMode !== null && vynMode.allowed === true
    readonly property bool modalBackdropVisible: Navigation.modalBackdropVisible(win)
    readonly property Item backdropSource: scene
    readonly property Item backdropField: sceneBackdrop.field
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
    property var instances: []
    // Follows the first instance until something makes another one current.
    property alias current: launchState.current
    property bool detail: false
    property var selection: []

    // The library: the list as the core sent it, its filters and the rows they
    // leave, the selection, the order and undo, and the display helpers.
    property string group: "all"
    property string query: ""
    property real libraryRevealUntil: Date.now() + 460
    property int pendingEntrances: 0
    property real retainedViewportY: 0
    property bool viewportSuspended: false
    property int viewportRestoreGeneration: 0
    property var fileViewContexts: ({})
    property string activeSearchContext: "library"
    readonly property bool libraryRailVisible: Library.railVisible(win)
    // Derived once per change of the list or a filter, never per card.
    readonly property var libraryVisibleRows: Library.visibleInstances(instances, group, query)
    readonly property var libraryGroupChoices: Library.groups(win, instances)
    // Through the script library: a compiled binding reads a var property or
    // a function's result as a variant and copies every record on the way to
    // the model; a call into a script import always runs as script.
    readonly property KeyedRows libraryRows: KeyedRows { rows: Library.visibleRows(win) }
    readonly property LibrarySelection librarySelector: LibrarySelection {
        id: selector
        requests: router
        instances: win.instances
        visibleRows: win.libraryVisibleRows
        grid: win.libraryGrid
        search: win.librarySearch
        onChosen: instance => win.selectInstance(instance)
    }
    property alias librarySelecting: selector.selecting
    property alias librarySelection: selector.ids
    property alias librarySelectionAnchor: selector.anchor
    property alias selectedLibraryInstances: selector.selected
    readonly property LibraryOrder libraryOrder: LibraryOrder {
        id: order
        requests: router
        instances: win.instances
        selection: selector
        onListArrived: rows => { win.instances = rows }
        onRowsArrived: rows => win.acceptLibraryRows(rows)
        onRemoved: id => {
            if (win.current && win.current.id === id)
                win.detail = false
            win.reload()
        }
        onRestored: instance => win.completeRestore(instance)
        onRegrouped: id => win.reload(id)
    }
    property alias undoState: order.undoState
    property alias undoBusy: order.undoBusy
    property alias undoError: order.undoError
    property var instanceTarget: null
    readonly property var confirmInstanceDelete: shell ? shell.confirmInstanceDelete : null

    function reload(preferredId, onDone, onError) { Library.reload(win, preferredId, onDone, onError) }
    function acceptLibraryRows(rows) { Library.acceptLibraryRows(win, rows) }
    function visibleInstances() { return libraryVisibleRows }
    function groups() { return libraryGroupChoices }
    function retainLibraryViewport() { Library.retainLibraryViewport(win) }
    function toggleLibraryInstance(instance, range) { selector.toggle(instance, range) }
    function chooseLibraryInstance(instance, modifiers) { selector.choose(instance, modifiers) }
    function selectVisibleInstances() { selector.selectVisible() }
    function focusLibraryAnchor() { selector.focusAnchor() }
    function patchLibrary(field, value, ids) { order.patchLibrary(field, value, ids) }
    function canMoveRelative(id, direction) { return order.canMoveRelative(id, direction) }
    function moveRelative(id, direction) { order.moveRelative(id, direction) }
    function moveInstance(source, target) { order.moveInstance(source, target) }
    function rememberUndo(value) { order.rememberUndo(value) }
    function rememberGroupMove(instance, group) { order.rememberGroupMove(instance, group) }
    function removeInstance(instance) { order.removeInstance(instance) }
    function undoLast() { order.undoLast() }
    function completeRestore(instance) { Library.completeRestore(win, instance) }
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
    function cardArt(id) { return selector.cardArt(id) }
    function packUpdateCount(instance) { return displayText.packUpdateCount(instance) }
    function packChannel(instance) { return displayText.packChannel(instance) }
    function showContentDetails(file) { Navigation.showContentDetails(win, file) }
    function showPackUpdates(instance) { Navigation.showPackUpdates(win, instance) }
    function showSharedPackUpdates(instance) { Navigation.showSharedPackUpdates(win, instance) }
    function showDna(instance, link) { Navigation.showDna(win, instance, link) }
    function showAiLogs(instance) { Navigation.showAssistant(win, instance, "logs") }
    function showAssistant(instance, task) { Navigation.showAssistant(win, instance, task) }
    function showInstanceMenu(instance, anchor, x, y) {
        if (libraryView)
            libraryView.showInstanceMenu(instance, anchor, x, y)
    }

    onInstancesChanged: Library.instancesChanged(win)
    onGroupChanged: Library.groupChanged(win)
    onQueryChanged: Library.queryChanged(win)

    Connections {
        target: win.libraryViewport
        ignoreUnknownSignals: true
        function onContentYChanged() { Library.viewportMoved(win) }
    }

    // Self-check captures.
    property bool capturePending: false
    property bool captureDone: false
    property bool capturePrepared: false
    property bool capturePositioned: false
    property int captureFrames: 0
    property int introFrames: 0
    function capturePath() { return captureDirector.capturePath() }
    // The current instance's files are in: a capture run builds its scene now.
    // On the next turn: the answer's other handlers run first, and the loaders can create then.
    function captureFilesArrived() { Qt.callLater(captureDirector.dispatch) }

    // Picture caches.
    readonly property PictureCaches pictures: PictureCaches {
        id: pictureCaches
        requests: router
        assets: win.hostEnv.bridge && win.hostEnv.bridge.assets ? String(win.hostEnv.bridge.assets) : ""
    }

    // Places of surfaces and services that plug into the store; empty until they exist.
    // The web-account session; tests may hand in their own.
    property var vynSession: webSession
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
    property var logChange: null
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

    function logModAction(instance, change) { Plans.logModAction(win, instance, change) }
    function confirmLogAction() { Plans.confirmLogAction(win) }
    function applyAssistantPlan(plan, source, discover, done, fail) { Plans.applyAssistantPlan(win, plan, source, discover, done, fail) }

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

    function load() { Startup.load(win) }
    function beginStartup() { Startup.beginStartup(win) }
    function completeStartup() { Startup.completeStartup(win) }
    function loadStartupData() { Startup.loadStartupData(win) }
    function replayIntro() { if (launcherIntro) launcherIntro.begin() }
    function refreshAccounts() { Startup.refreshAccounts(win) }
    function selectedMicrosoft() { return Startup.selectedMicrosoft(win) }
    function acceptThemeLink(code) { Startup.acceptThemeLink(win, code) }
    function openPendingTheme() { Startup.openPendingTheme(win) }
    function openFirstRun() { Startup.openFirstRun(win) }

    function workspaceSettings(mode) { return settingsWriter.workspaceSettings(mode) }
    function saveSettings(patch, done, fail) { settingsWriter.save(patch, done, fail) }
    function saveDiscord(patch, done, fail) { settingsWriter.saveDiscord(patch, done, fail) }
    function saveWorkspace(mode, patch, done, fail) { settingsWriter.saveWorkspace(mode, patch, done, fail) }
    function pumpSettings() { settingsWriter.pump() }

    function loadContentIcon(url, done) { pictureCaches.loadContentIcon(url, done) }
    function loadFriendAvatar(url, done) { pictureCaches.loadFriendAvatar(url, done) }
    function loadHead(name, done) { pictureCaches.loadHead(name, done) }

    function navigationItems(mode) { return Navigation.navigationItems(win, mode) }
    function switchLauncherMode() { Navigation.switchLauncherMode(win) }
    function openVynGameSettings() { Navigation.openVynGameSettings(win) }
    function openMinecraftAccount() { Navigation.openMinecraftAccount(win) }
    function openVynAccount(destination) { Navigation.openVynAccount(win, destination) }
    function editInstance(instance) { Navigation.editInstance(win, instance) }
    function overlayOpen() { return Navigation.overlayOpen(win) }
    function editingText() { return Navigation.editingText(win) }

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
        onRowsArrived: rows => win.acceptLibraryRows(rows)
        onFilesArrived: {
            win.selection = []
            if (win.hostEnv.captureName !== "" && !win.captureDone)
                win.captureFilesArrived()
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
    function followSession() { launchState.followSession() }
    function selectInstance(instance) { launchState.selectInstance(instance) }
    function reloadFiles() { launchState.reloadFiles() }
    function openInstanceFrom(card, instance) { launchState.openInstanceFrom(card, instance) }
    function returnToLibrary() { launchState.returnToLibrary() }
    function restoreLibrary() { detail = false }

    // The instance page's content files: filter, search contexts, selection and actions.
    property string fileKind: "mod"
    property int contextRestoreGeneration: 0
    property string libraryQuery: ""
    property real libraryScroll: 0
    property string selectionAnchor: ""
    property var fileTarget: null
    property var fileList: null
    property var fileMenu: null
    readonly property KeyedRows contentRows: KeyedRows { keyMode: "file"; rows: Content.contentRows(win) }
    // The deletion question, made the first time a deletion asks it, so that
    // nothing of it is loaded before the first frame. Always the module's own:
    // unlike the pages, it is no surface a test leaves out.
    SurfaceLoader {
        id: confirmDeleteLoader
        store: win
        componentName: "FileDeletionConfirm"
    }
    readonly property var confirmDelete: confirmDeleteLoader.item
    function ensureConfirmDelete() { return surfaces.ensure(confirmDeleteLoader) }
    function openDetail() { Content.openDetail(win) }
    function fileKey(f) { return Content.fileKey(f) }
    function visibleFiles() { return Content.visibleFiles(win) }
    function restoreSearchContext() { Content.restoreSearchContext(win) }
    function revealFileRows() { Content.revealFileRows(win) }
    function toggleSelection(f, range) { Content.toggleSelection(win, f, range) }
    function selectAllState() { return Content.selectAllState(win) }
    function clickSelectAll() { Content.clickSelectAll(win) }
    function chooseFileKind(kind) { Content.chooseKind(win, kind) }
    function fileAction(f, operation) { Content.fileAction(win, f, operation) }
    function confirmFileDeletion(file) { Content.confirmFileDeletion(win, file) }
    function bulk(operation, targets, instanceId) { Content.bulk(win, operation, targets, instanceId) }
    function importFiles() { Content.importFiles(win) }
    function addContent() { Content.addContent(win) }
    onFilesChanged: Content.filesChanged(win)
    onDetailChanged: Content.detailChanged(win)
    onFileKindChanged: Content.fileKindChanged(win)
    onCurrentChanged: Content.currentChanged(win)

    // Lazy pages and dialogs (StoreSurfaces). Each loader finds its component
    // by name through `componentFor`; every mirror is its loader's item, null
    // while nothing is loaded.
    property var componentFor: function (name) { return Qt.createComponent("VynLauncher", name) }
    property bool settingsKeepAlive: false

    readonly property SurfaceLoader assistantLoader: surfaces.assistantLoader
    readonly property SurfaceLoader firstRunLoader: surfaces.firstRunLoader
    readonly property SurfaceLoader packWorkshopLoader: surfaces.packWorkshopLoader
    readonly property SurfaceLoader localServerLoader: surfaces.localServerLoader
    readonly property SurfaceLoader instanceEditorLoader: surfaces.instanceEditorLoader
    readonly property SurfaceLoader dnaDialogLoader: surfaces.dnaDialogLoader
    readonly property SurfaceLoader lanPlayLoader: surfaces.lanPlayLoader
    readonly property SurfaceLoader organizerLoader: surfaces.organizerLoader
    readonly property SurfaceLoader friendsDialogLoader: surfaces.friendsDialogLoader
    readonly property SurfaceLoader packUpdatesLoader: surfaces.packUpdatesLoader
    readonly property SurfaceLoader instanceComparisonLoader: surfaces.instanceComparisonLoader
    readonly property SurfaceLoader instanceRecoveryLoader: surfaces.instanceRecoveryLoader
    readonly property SurfaceLoader modVersionPickerLoader: surfaces.modVersionPickerLoader
    readonly property SurfaceLoader fileDetailsLoader: surfaces.fileDetailsLoader
    readonly property SurfaceLoader launchInspectorLoader: surfaces.launchInspectorLoader
    readonly property SurfaceLoader importDialogLoader: surfaces.importDialogLoader
    readonly property SurfaceLoader vynAccountDialogLoader: surfaces.vynAccountDialogLoader
    readonly property SurfaceLoader catalogLoader: surfaces.catalogLoader
    readonly property SurfaceLoader accountMenuLoader: surfaces.accountMenuLoader
    readonly property SurfaceLoader newsLoader: surfaces.newsLoader
    readonly property SurfaceLoader vynDockLoader: surfaces.vynDockLoader
    readonly property SurfaceLoader vynWorkspaceLoader: surfaces.vynWorkspaceLoader
    readonly property SurfaceLoader settingsPageLoader: surfaces.settingsPageLoader
    readonly property SurfaceLoader commandPaletteLoader: surfaces.commandPaletteLoader
    readonly property SurfaceLoader manualDownloadsLoader: surfaces.manualDownloadsLoader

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

    function ensureAssistant() { return surfaces.ensure(assistantLoader) }
    function ensureFirstRun() { return surfaces.ensure(firstRunLoader) }
    function ensurePackWorkshop() { return surfaces.ensure(packWorkshopLoader) }
    function ensureLocalServer() { return surfaces.ensure(localServerLoader) }
    function ensureInstanceEditor() { return surfaces.ensure(instanceEditorLoader) }
    function ensureDnaDialog() { return surfaces.ensure(dnaDialogLoader) }
    function ensureLanPlay() { return surfaces.ensure(lanPlayLoader) }
    function ensureOrganizer() { return surfaces.ensure(organizerLoader) }
    function ensureFriendsDialog() { return surfaces.ensure(friendsDialogLoader) }
    function ensurePackUpdates() { return surfaces.ensure(packUpdatesLoader) }
    function ensureModVersionPicker() { return surfaces.ensure(modVersionPickerLoader) }
    function ensureFileDetails() { return surfaces.ensure(fileDetailsLoader) }
    function ensureLaunchInspector() { return surfaces.ensure(launchInspectorLoader) }
    function ensureImportDialog() { return surfaces.ensure(importDialogLoader) }
    function ensureVynAccountDialog() { return surfaces.ensure(vynAccountDialogLoader) }
    function ensureAccountMenu() { return surfaces.ensure(accountMenuLoader) }
    function ensureCatalog() {
        catalogLoaded = true
        return catalogLoader.item
    }
    function showComparison() {
        const selected = selectedLibraryInstances
        if (!selected || selected.length !== 2)
            return
        const dialog = surfaces.ensure(instanceComparisonLoader)
        if (dialog)
            dialog.show(selected)
    }
    function showRecovery(instance) {
        const dialog = surfaces.ensure(instanceRecoveryLoader)
        if (dialog)
            dialog.show(instance === undefined ? null : instance)
    }
    function showManualDownloads(plan, retry) {
        const dialog = surfaces.ensure(manualDownloadsLoader)
        if (dialog)
            dialog.show(plan, retry)
    }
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
        if (!shellLoader.active && shellLoader.resolve())
            shellLoader.active = true
        if (!firstFrameQueued) {
            firstFrameQueued = true
            if (settingsReady)
                beginStartup()
        }
    }

    onErrorChanged: if (error !== "" && settingsReady && hostEnv.sounds) hostEnv.sounds.play("error")
    onSettingsChanged: Startup.propagateSettings(win)
    onSettingsReadyChanged: Startup.settingsBecameReady(win)
    onLauncherModeChanged: Startup.launcherModeChanged(win)
    onViewChanged: Navigation.viewChanged(win)
    onClosing: (close) => { close.accepted = Startup.closeAllowed(win); closedForGood = close.accepted }
    Component.onCompleted: {
        Startup.propagateSettings(win)
        Startup.windowCreated(win)
    }

    // Everything on screen is in the scene, which the intro and the modal blur copy.
    Item {
        id: scene
        anchors.fill: parent
        // Under a modal dialog the scene is only seen blurred: the blur reads
        // this half-size layer instead of a full-size copy of its own. The
        // blur takes its source once, so the intro's blur never meets the
        // layer coming or going.
        layer.enabled: modalBlur.active && !win.startupAnimating
        layer.smooth: true
        layer.textureSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio / 2),
                                   Math.ceil(height * Screen.devicePixelRatio / 2))

        LauncherBackdrop {
            id: sceneBackdrop
            anchors.fill: parent
            store: win
            bare: sceneContent.composited
        }

        // Above the field: the pages, the dialogs and the chrome. While the
        // field or a badge drawn above them animates they are drawn once into
        // a layer that each tick only lays again, with the field under it; the
        // layer is drawn anew only when something in it changes. Not while the task dock's glass
        // refracts the field (the content then changes every tick and the
        // layer would only add a pass) nor while the scene is copied for a
        // blur or the intro plays over it.
        Item {
            id: sceneContent
            objectName: "launcher-scene-content"
            anchors.fill: parent
            layer.enabled: (sceneBackdrop.animating || sceneBadges.animating) && !(win.taskDock && win.taskDock.visible)
                           && !scene.layer.enabled && win.introFinished && !win.startupAnimating
            // Laid pixel for pixel: no filtering to pay for on each tick.
            layer.smooth: false
            // With the base and the field under it in the same pass: a tick
            // fills the window once, as the field alone would. Should the
            // pass not build, the layer is laid plainly over the field.
            property bool compositeFailed: false
            readonly property bool composited: layer.enabled && !compositeFailed
            layer.effect: compositeFailed ? null : sceneComposite

            Component {
                id: sceneComposite
                ShaderEffect {
                    objectName: "launcher-scene-composite"
                    fragmentShader: "qrc:/vyn/backdrop/shaders/scene-composite.frag.qsb"
                    blending: false
                    property Item field: sceneBackdrop.field
                    property rect fieldArea: sceneBackdrop.fieldArea
                    property real fieldOpacity: sceneBackdrop.fieldOpacity
                    property color base: UiTheme.base
                    onStatusChanged: if (status === ShaderEffect.Error) sceneContent.compositeFailed = true
                }
            }

            // The pages and dialogs, between the backdrop and the rail.
            StoreSurfaces {
                id: surfaces
                anchors.fill: parent
                store: win
            }

            VynSession {
                id: webSession
                store: win
            }

            // The chrome and the library page, by name like the lazy surfaces: built
            // with the window, or while its first frame renders when the host asks so.
            SurfaceLoader {
                id: shellLoader
                anchors.fill: parent
                store: win
                componentName: "LauncherShell"
                // Not even looked up before the first frame: the lookup compiles it.
                Component.onCompleted: {
                    if (!win.hostEnv.deferShell && resolve())
                        active = true
                }
            }
        }

        // The feature badges of the content, drawn here: their frames then
        // leave the content's layer as it was.
        FeatureIconOverlay {
            id: sceneBadges
            objectName: "launcher-badges"
            anchors.fill: parent
            source: sceneContent
        }

        WindowEdges {
            anchors.fill: parent
            window: win
        }
    }

    ModalBlur {
        id: modalBlur
        anchors.fill: parent
        store: win
        scene: win.backdropSource
    }

    WindowShortcuts {
        store: win
    }

    CaptureDirector {
        id: captureDirector
        store: win
    }
    // The chrome (LauncherShell), null until it is built.
    // Untyped like the lazy surfaces: naming their types here would build the
    // chrome and the library page with the window.
    readonly property var shell: shellLoader.item
    readonly property var libraryView: shell ? shell.page : null
    readonly property Item instanceBanner: libraryView ? libraryView.banner : null

    // The command palette: created by the first Ctrl+K and kept for the run.
    function showCommandPalette() {
        const palette = surfaces.ensure(commandPaletteLoader)
        if (palette)
            palette.show()
    }

    // Keeps frames coming while a capture waits for the screen to settle.
    Timer {
        interval: 16
        repeat: true
        running: win.hostEnv.captureName !== "" && win.capturePending && !win.captureDone
        onTriggered: win.update()
    }

    Connections {
        target: win.hostEnv.bridge
        function onReadyChanged() { Startup.readyChanged(win) }
    }

    Connections {
        target: win.hostEnv.motion
        ignoreUnknownSignals: true
        function onReadyChanged() { Startup.motionReady(win) }
    }

    Connections {
        target: win.launcherIntro
        function onFinished() { Startup.introEnded(win) }
    }

    Binding {
        target: win.kit.motion
        property: "enabled"
        value: Startup.motionAllowed(win)
    }
}
