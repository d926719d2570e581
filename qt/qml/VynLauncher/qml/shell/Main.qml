pragma ComponentBehavior: Bound

import QtQuick
// The templates alone: the styled controls are not needed before the first frame.
import QtQuick.Templates as T
import VynLauncher
import "Messages.js" as Messages

// The main window, and the application store that every page holds as `store`.
// The logic lives in the typed parts that StoreParts makes; the window keeps the
// scene and, under the names the pages and the self-checks use, aliases and forwards.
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
    // The kit's theme, motion and message texts: always shipped, so a missing one fails at load.
    property var kit: ({ theme: UiTheme, motion: UiMotion, messages: Messages })

    readonly property RequestRouter requests: parts.requests
    readonly property StartupFlow startup: parts.startup
    readonly property SettingsWriter settingsWriter: parts.settingsWriter
    readonly property NavigationState navigation: parts.navigation
    readonly property LibraryState library: parts.library
    readonly property LaunchState launch: parts.launch
    readonly property ContentState content: parts.content
    readonly property DisplayText display: parts.display
    readonly property PictureCaches pictures: parts.pictures
    property alias error: parts.error
    property alias busy: parts.busy
    property alias running: parts.running
    property alias launching: parts.launching
    property alias progress: parts.progress
    property alias callbacks: parts.callbacks
    property alias settingsReady: parts.settingsReady
    property alias introFinished: parts.introFinished
    property alias startupDataStarted: parts.startupDataStarted
    readonly property bool startupAnimating: launcherIntro !== null && launcherIntro.visible === true
    property alias pendingThemeLink: parts.pendingThemeLink
    property alias launcherVersion: parts.launcherVersion
    property alias totalMemory: parts.totalMemory
    property alias gamePath: parts.gamePath
    property alias clients: parts.clients
    property alias settings: parts.settings
    property alias settingsQueue: parts.settingsQueue
    property alias settingsSaving: parts.settingsSaving
    property alias view: parts.view
    property alias launcherMode: parts.launcherMode
    property alias catalogLoaded: parts.catalogLoaded
    property alias settingsSection: parts.settingsSection
    readonly property bool vynAvailable: parts.vynAvailable
    readonly property bool modalBackdropVisible: navigation.modalBackdropVisible
    readonly property Item backdropSource: windowScene.scene
    readonly property Item backdropField: windowScene.backdropField
    readonly property Item overlayLayer: T.Overlay.overlay
    readonly property alias lowerDockTop: windowScene.lowerDockTop
    readonly property alias workAreaBottom: windowScene.workAreaBottom
    readonly property FriendNotifications friendNotifications: services.friendNotifications
    readonly property LauncherIntro launcherIntro: services.intro

    property alias current: parts.current
    property alias detail: parts.detail
    property alias selection: parts.selection
    property alias instances: parts.instances
    property alias group: parts.group
    property alias query: parts.query
    property alias libraryRevealUntil: parts.libraryRevealUntil
    property int pendingEntrances: 0
    readonly property bool libraryRailVisible: library.railVisible
    property alias librarySelecting: parts.librarySelecting
    property alias librarySelection: parts.librarySelection
    property alias undoState: parts.undoState
    property var instanceTarget: null
    readonly property var confirmInstanceDelete: shell ? shell.confirmInstanceDelete : null
    function reload(preferredId: var, onDone: var, onError: var): void { library.reload(preferredId, onDone, onError) }
    readonly property alias libraryRows: parts.libraryRows
    function visibleInstances(): var { return library.visibleRows }
    function groups(): var { return library.groupChoices }
    function patchLibrary(field: string, value: var, ids: var): void { parts.libraryOrder.patchLibrary(field, value, ids) }
    function moveRelative(id: var, direction: real): void { parts.libraryOrder.moveRelative(id, direction) }
    function rememberGroupMove(instance: var, group: var): void { parts.libraryOrder.rememberGroupMove(instance, group) }
    function removeInstance(instance: var): void { parts.libraryOrder.removeInstance(instance) }
    function undoLast(): void { parts.libraryOrder.undoLast() }
    function completeRestore(instance: var): void { library.completeRestore(instance) }
    function icon(i: var): string { return display.icon(i) }
    function loaderIcon(i: var): string { return display.loaderIcon(i) }
    function duration(millis: var): string { return display.duration(millis) }
    function fileSize(bytes: var): string { return display.fileSize(bytes) }
    function instanceColor(i: var): string { return display.instanceColor(i) }
    function cardArt(id: string): var { return parts.librarySelector.cardArt(id) }
    function packUpdateCount(instance: var): int { return display.packUpdateCount(instance) }
    function packChannel(instance: var): var { return display.packChannel(instance) }
    function showContentDetails(file: var): void { navigation.showContentDetails(file) }
    function showPackUpdates(instance: var): void { navigation.showPackUpdates(instance) }
    function showSharedPackUpdates(instance: var): void { navigation.showSharedPackUpdates(instance) }
    function showDna(instance: var, link: var): void { navigation.showDna(instance, link) }
    function showAiLogs(instance: var): void { navigation.showAssistant(instance, "logs") }
    function showAssistant(instance: var, task: var): void { navigation.showAssistant(instance, task) }
    function showInstanceMenu(instance: var, anchor: var, x: var, y: var): void { if (libraryView) libraryView.showInstanceMenu(instance, anchor, x, y) }

    // Self-check captures.
    property bool capturePending: false
    property bool captureDone: false
    property alias captureFrames: services.captureFrames
    function capturePath(): var { return capture.capturePath() }
    readonly property CaptureDirector capture: services.capture

    // Services and items that plug in, each null until it exists; tests may hand in a session.
    property var vynSession: windowScene.session
    readonly property var vyn: vynSession
    property var vynMode: services.vynMode
    property var communityStats: null
    property var handoff: shell ? shell.handoff : null
    property var taskDock: null
    property var launchDock: null
    property var undoNotice: null
    property QtObject packUpdateMonitor: services.packUpdateMonitor
    property alias logChange: parts.logChange
    readonly property var confirmLogChange: shell ? shell.confirmLogChange : null
    readonly property LauncherUpdater updater: services.updater
    function logModAction(instance: var, change: var): void { parts.assistantActions.logModAction(instance, change) }
    function confirmLogAction(): void { parts.assistantActions.confirmLogAction() }
    function applyAssistantPlan(plan: var, source: var, discover: bool, done: var, fail: var): void { parts.assistantActions.applyAssistantPlan(plan, source, discover, done, fail) }
    function request(command: string, args: var, callback: var, onError: var, onRetry: var): int { return requests.request(command, args, callback, onError, onRetry) }
    function mc(action: string, args: var, callback: var, onError: var, onRetry: var): int { return requests.mc(action, args, callback, onError, onRetry) }
    function detachRequest(id: int): void { requests.detach(id) }
    function t(key: string): string { return requests.t(key) }
    // A core error as the request callbacks hand it on (coded messages translated).
    function messageText(text: var): var { return requests.prepare(text) }
    // Raised by the AI provider settings after a key was checked, saved or removed.
    signal aiKeysChanged()

    function load(): void { startup.load() }
    function completeStartup(): void { startup.completeStartup() }
    function loadStartupData(): void { startup.loadStartupData() }
    function replayIntro(): void { if (launcherIntro) launcherIntro.begin() }
    function selectedMicrosoft(): bool { return startup.selectedMicrosoft() }
    function acceptThemeLink(code: var): void { startup.acceptThemeLink(code) }
    function openPendingTheme(): void { startup.openPendingTheme() }
    function workspaceSettings(mode: var): var { return settingsWriter.workspaceSettings(mode) }
    function saveSettings(patch: var, done: var, fail: var): void { settingsWriter.save(patch, done, fail) }
    function saveDiscord(patch: var, done: var, fail: var): void { settingsWriter.saveDiscord(patch, done, fail) }
    function saveWorkspace(mode: var, patch: var, done: var, fail: var): void { settingsWriter.saveWorkspace(mode, patch, done, fail) }
    function loadContentIcon(url: string, done: var): void { pictures.loadContentIcon(url, done) }
    function loadFriendAvatar(url: var, done: var): void { pictures.loadFriendAvatar(url, done) }
    function loadHead(name: var, done: var): void { pictures.loadHead(name, done) }
    function navigationItems(mode: string): var { return navigation.navigationItems(mode) }
    function switchLauncherMode(): void { navigation.switchLauncherMode() }
    function openVynGameSettings(): void { navigation.openVynGameSettings() }
    function openMinecraftAccount(): void { navigation.openMinecraftAccount() }
    function openVynAccount(destination: var): void { navigation.openVynAccount(destination) }
    function editInstance(instance: var): void { navigation.editInstance(instance) }
    function overlayOpen(): bool { return navigation.overlayOpen() }
    property alias recentServerRows: parts.recentServerRows
    property alias recentServerStates: parts.recentServerStates
    property alias recentServersChecked: parts.recentServersChecked
    property alias files: parts.files
    function launchInstance(instance: var): void { launch.launchInstance(instance) }
    function launchRecentServer(instance: var, address: var): void { launch.launchRecentServer(instance, address) }
    function refreshRecentServers(): void { launch.refreshRecentServers() }
    function selectInstance(instance: var): void { launch.selectInstance(instance) }
    function reloadFiles(): void { launch.reloadFiles() }
    function openInstanceFrom(card: var, instance: var): void { launch.openInstanceFrom(card, instance) }
    function returnToLibrary(): void { launch.returnToLibrary() }
    function restoreLibrary(): void { detail = false }
    property var fileTarget: null
    function openDetail(): void { content.openDetail() }
    function bulk(operation: string, targets: var, instanceId: var): void { content.bulk(operation, targets, instanceId) }

    // Lazy pages and dialogs; each loader finds its component through `componentFor`.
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
    function ensureCatalog(): var { return navigation.ensureCatalog() }
    function showComparison(): void { surfaces.showComparison(library.selected) }
    function showRecovery(instance: var): void { surfaces.showRecovery(instance) }
    function showManualDownloads(plan: var, retry: var): void { surfaces.showManualDownloads(plan, retry) }
    function retireDialog(loader: var, popup: var): void { surfaces.retireDialog(loader, popup) }
    function retireAssistant(): void { surfaces.retireAssistant() }

    // The launcher journal: one dialog for the window's lifetime, made with the chrome.
    readonly property var gameJournal: shell ? shell.gameJournal : null
    function showJournal(): void { if (gameJournal) gameJournal.show() }
    function captureScreen(): void { capture.captureScreen() }
    property alias firstFrameQueued: parts.firstFrameQueued
    // Called by the host once the first frame is handed to the render thread.
    function buildShell(): void { startup.buildShell(windowScene.shellLoader) }

    onClosing: (close) => { close.accepted = startup.closeAllowed(); closedForGood = close.accepted }
    Component.onCompleted: {
        if (hostEnv.offDesktop)
            x = y = -10000
        startup.propagateSettings()
        startup.bridgeReady()
    }

    // Everything on screen, the blur over it and the shortcuts.
    WindowScene {
        id: windowScene
        anchors.fill: parent
        store: win
        parts: parts
        window: win
        startupAnimating: win.startupAnimating
    }

    // The chrome (LauncherShell), null until it is built. Untyped like the lazy
    // surfaces: naming their types here would build the chrome with the window.
    readonly property var shell: windowScene.shellLoader.item
    readonly property var libraryView: shell ? shell.page : null
    readonly property Item instanceBanner: libraryView ? libraryView.banner : null
    // Made last, so their bindings follow first: a part hears a change before the pages.
    StoreParts {
        id: parts
        host: win.hostEnv
        surfaces: win.surfaces
        intro: services.intro
        friendNotifications: services.friendNotifications
        capture: services.capture
        monitor: win.packUpdateMonitor
        width: win.width
        shown: win.visible
        focusItem: win.activeFocusItem
        overlayLayer: win.overlayLayer
        theme: win.kit.theme
        motion: win.kit.motion
        vynSession: win.vynSession
        vynMode: win.vynMode
        handoff: win.handoff
        launchDock: win.launchDock
        confirmLogChange: win.confirmLogChange
    }
    StoreServices {
        id: services
        store: win
        parts: parts
    }
}
