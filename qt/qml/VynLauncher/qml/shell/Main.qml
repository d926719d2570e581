import QtQuick
import QtQuick.Controls
import VynLauncher
import "StoreRequests.js" as Requests
import "StoreStartup.js" as Startup
import "StoreSettings.js" as SettingsStore
import "StoreCaches.js" as Caches

// The main window, and the application store that every page holds as `store`.
// The logic lives in the Store*.js libraries; the window keeps the state the
// pages and the self-checks address by name and forwards to them.
ApplicationWindow {
    id: win
    width: 1280
    height: 840
    minimumWidth: 960
    minimumHeight: 640
    // A window the user has closed stays closed: the formula must not show it
    // again when the settings arrive later, or the run could never end.
    visible: (settingsReady || error !== "") && !hostEnv.startHidden && !hostEnv.checking && !closedForGood
    title: "VYN Launcher"
    color: "#101318"

    // Host objects and start flags of the root context.
    readonly property StoreHost hostEnv: StoreHost {}
    property bool closedForGood: false

    // The control kit's theme and motion singletons and its message-text library,
    // reached through the module import. One the module does not have reads as
    // null and the store goes on without it.
    property var kit: ({
        theme: typeof UiTheme === "undefined" ? null : UiTheme,
        motion: typeof UiMotion === "undefined" ? null : UiMotion,
        messages: typeof Messages === "undefined" ? null : Messages
    })

    // Requests and core routing.
    property string error: ""
    property bool busy: false
    property bool running: false
    property bool launching: false
    property var progress: ({})
    property var callbacks: Object.create(null)
    property int busyFlow: 0
    property int busyClaim: 0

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
    property var clients: []
    property int clientsRevision: 0
    property var accountRows: []

    // Settings.
    property var settings: ({})
    property var settingsQueue: []
    property bool settingsSaving: false

    // Views and the library.
    property string view: "library"
    property string launcherMode: "minecraft"
    property var instances: []
    property var current: null

    // Picture caches.
    property var contentIconCache: Object.create(null)
    property var contentIconOrder: []
    property var contentIconWaiting: Object.create(null)
    property var contentIconQueue: []
    property int contentIconActive: 0
    property var friendAvatarCache: Object.create(null)
    property var friendAvatarOrder: []
    property var friendAvatarWaiting: Object.create(null)
    property var friendAvatarQueue: []
    property int friendAvatarActive: 0
    property var skinCache: Object.create(null)
    property var skinOrder: []
    property var skinCallbacks: Object.create(null)

    // Places of surfaces and services that plug into the store; empty until they exist.
    property var launcherIntro: null
    property var vynSession: null
    property var vynMode: null
    property var friendNotifications: null
    property var friendsDialog: null
    property var settingsPage: null
    property var firstRun: null

    function request(command, args, callback, onError, onRetry) { return Requests.request(win, command, args, callback, onError, onRetry) }
    function mc(action, args, callback, onError, onRetry) { return Requests.mc(win, action, args, callback, onError, onRetry) }
    function detachRequest(id) { Requests.detach(win, id) }
    function t(key) { return Requests.translate(win, key) }
    function translateProgress(payload) { return Requests.translateProgress(win, payload) }
    function releaseBusyClaim() { Requests.releaseBusyClaim(win) }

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
    function reload(preferredId, onDone, onError) { Startup.reload(win, preferredId, onDone, onError) }
    function refreshClients() { Startup.refreshClients(win) }

    function workspaceSettings(mode) { return SettingsStore.workspaceSettings(win, mode) }
    function saveSettings(patch, done, fail) { SettingsStore.save(win, patch, done, fail) }
    function saveDiscord(patch, done, fail) { SettingsStore.saveDiscord(win, patch, done, fail) }
    function saveWorkspace(mode, patch, done, fail) { SettingsStore.saveWorkspace(win, mode, patch, done, fail) }
    function pumpSettings() { SettingsStore.pump(win) }

    function loadContentIcon(url, done) { Caches.loadContentIcon(win, url, done) }
    function pumpContentIcons() { Caches.pumpContentIcons(win) }
    function loadFriendAvatar(url, done) { Caches.loadFriendAvatar(win, url, done) }
    function loadHead(name, done) { Caches.loadHead(win, name, done) }

    // Openers of surfaces that are not part of the window yet: they open nothing.
    function ensureFirstRun() { return firstRun }
    function showManualDownloads(plan, retry) {}

    onBusyChanged: Requests.busyChanged(win)
    onErrorChanged: if (error !== "" && settingsReady && hostEnv.sounds) hostEnv.sounds.play("error")
    onSettingsChanged: SettingsStore.propagate(win)
    onSettingsReadyChanged: Startup.settingsBecameReady(win)
    onLauncherModeChanged: Startup.launcherModeChanged(win)
    onClosing: (close) => { close.accepted = Startup.closeAllowed(win); closedForGood = close.accepted }
    Component.onCompleted: {
        SettingsStore.propagate(win)
        Startup.windowCreated(win)
    }

    Connections {
        target: win.hostEnv.bridge
        function onResponse(id, value, error) { Requests.reply(win, id, value, error) }
        function onEvent(name, payload) { Requests.routeEvent(win, name, payload) }
        function onReadyChanged() { Startup.readyChanged(win) }
    }

    Connections {
        target: win.hostEnv.motion
        ignoreUnknownSignals: true
        function onReadyChanged() { Startup.motionReady(win) }
    }

    Connections {
        target: win.launcherIntro
        ignoreUnknownSignals: true
        function onFinished() { Startup.introEnded(win) }
    }

    Binding {
        target: win.kit.motion
        when: win.kit.motion !== null
        property: "enabled"
        value: SettingsStore.motionAllowed(win)
    }
}
