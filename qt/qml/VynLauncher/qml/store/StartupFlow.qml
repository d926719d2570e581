pragma ComponentBehavior: Bound

import QtQml
import "StoreValues.js" as Values

// From the core's readiness to the loaded library, plus what hangs on it: the
// intro, the first-run dialog, theme links waiting for the theme studio, the
// accounts, and the services that follow each new settings object.
QtObject {
    id: flow

    required property RequestRouter router
    required property SettingsWriter settings
    required property LaunchState launch
    required property LibraryState library
    required property StoreHost host
    required property StoreSurfaces surfaces
    // The intro over the window; null in a bare engine.
    required property LauncherIntro intro
    // The mode and view (a context names the mode, a theme link wants the
    // settings page), and whether the window is on screen.
    required property NavigationState navigation
    readonly property string launcherMode: navigation.launcherMode
    required property bool shown
    // The control kit's theme and motion; services of the window, each may be null.
    required property var theme
    required property var motion
    required property var vynSession
    required property var vynMode

    property bool settingsReady: false
    property bool introFinished: false
    property bool startupStarted: false
    property bool startupDataStarted: false
    property string pendingThemeLink: host.themeLink
    property string launcherVersion: "0.1.0"
    property int totalMemory: 0
    property string gamePath: ""
    property var accountRows: []
    // Whether the window's first frame is on its way to the screen; without a
    // host that defers the chrome, nothing waits for it.
    property bool firstFrameQueued: !host.deferShell

    // Motion runs unless the appearance switches it off or the system asks for less.
    readonly property bool motionAllowed: {
        const appearance = theme && Values.isMap(theme.appearance) ? theme.appearance : settings.settings
        const reduced = host.motion ? host.motion.reduced === true : false
        return !(Values.isMap(appearance) && appearance.motion === false) && !reduced
    }

    // The kit's motion follows the appearance and the system.
    readonly property Binding motionSwitch: Binding {
        target: flow.motion
        property: "enabled"
        value: flow.motionAllowed
    }

    // The host's readiness and the intro's end move the start on.
    readonly property Connections bridgeWatch: Connections {
        target: flow.host.bridge
        function onReadyChanged() { flow.bridgeReady() }
    }
    readonly property Connections motionWatch: Connections {
        target: flow.host.motion
        ignoreUnknownSignals: true
        function onReadyChanged() { flow.motionReady() }
    }
    readonly property Connections introWatch: Connections {
        target: flow.intro
        function onFinished() { flow.introEnded() }
    }

    // The settings are ready: the sounds follow them and a waiting link may open.
    onSettingsReadyChanged: {
        if (!settingsReady)
            return
        const sounds = host.sounds
        if (sounds)
            sounds.configure(settings.settings)
        Qt.callLater(flow.openPendingTheme)
    }
    onLauncherModeChanged: {
        if (settingsReady)
            router.request("presence_view", { mode: launcherMode }, undefined, undefined, undefined)
    }

    function bridgeReady(): void {
        const bridge = host.bridge
        if (bridge && bridge.ready === true)
            load()
    }

    function load(): void {
        router.request("context", {}, value => flow.applyContext(value), undefined, undefined)
    }

    function applyContext(value: var): void {
        const context = Values.isMap(value) ? value : {}
        const values = Values.isMap(context.settings) ? context.settings : {}
        settings.settings = values
        navigation.launcherMode = values.launcherMode === "vyn" ? "vyn" : "minecraft"
        router.running = !!context.running
        launch.clients = Values.toList(context.clients)
        launcherVersion = context.launcherVersion ? String(context.launcherVersion) : "0.1.0"
        settingsReady = true
        totalMemory = Number(context.totalMemory) || 0
        gamePath = context.gamePath ? String(context.gamePath) : ""

        const locale = host.translations
        if (locale)
            locale.configure(values.language ? String(values.language) : "en", values.lolcat === true)

        const bridge = host.bridge
        // A bridge without its system facts has nothing to report; the start-up goes on.
        const info = bridge && typeof bridge.systemInfo === "function" ? bridge.systemInfo() : null
        if (info && info.renderRecovered === true) {
            settings.save({ renderer: "auto", hardwareAcceleration: true }, undefined, undefined)
            router.error = router.t("render.recovered")
        }
        settings.pump()
        if (!values.language && locale)
            settings.save({ language: locale.preferredLanguage() }, undefined, undefined)
        Qt.callLater(flow.beginStartup)
    }

    function introSkipped(): bool {
        return host.checking || host.captureName !== "" || settings.settings.intro === false || !intro
    }

    function beginStartup(): void {
        if (startupStarted)
            return
        const skipped = introSkipped()
        const motion = host.motion
        if (!skipped && !(motion && motion.ready === true))
            return
        // A window on its way to the screen shows its own scene first; the intro
        // begins once that frame is up and the chrome is built, so its clock runs
        // while the thread is free to animate it.
        if (!skipped && shown && !firstFrameQueued)
            return
        startupStarted = true
        if (skipped)
            completeStartup()
        else
            intro.begin()
    }

    // The host handed the first frame to the render thread: the chrome is built.
    function buildShell(loader: SurfaceLoader): void {
        // A start already past its intro sends its requests first: the core
        // answers them while this thread builds the chrome.
        if (introFinished)
            loadStartupData()
        if (!loader.active && loader.resolve())
            loader.active = true
        if (!firstFrameQueued) {
            firstFrameQueued = true
            if (settingsReady)
                beginStartup()
        }
    }

    function motionReady(): void {
        const motion = host.motion
        if (motion && motion.ready === true && settingsReady && !introFinished)
            beginStartup()
    }

    function introEnded(): void {
        if (!introFinished)
            completeStartup()
    }

    function completeStartup(): void {
        introFinished = true
        Qt.callLater(flow.loadStartupData)
        Qt.callLater(flow.openPendingTheme)
        if (settings.settings.onboardingComplete !== true && host.captureName === "" && !host.checking)
            Qt.callLater(flow.openFirstRun)
    }

    function openFirstRun(): void {
        const dialog = surfaces.ensure(surfaces.firstRunLoader)
        if (dialog)
            dialog.open()
    }

    function loadStartupData(): void {
        if (startupDataStarted)
            return
        startupDataStarted = true
        library.reload(undefined, undefined, undefined)
        refreshAccounts()
        router.request("presence_view", { mode: launcherMode }, undefined, undefined, undefined)
        if (vynSession)
            vynSession.refresh()
        if (vynMode)
            vynMode.detectRegion()
        const memory = host.memory
        if (memory)
            memory.reclaimLater()
    }

    function refreshAccounts(): void {
        router.mc("accounts", {}, rows => { flow.accountRows = Values.toList(rows) }, undefined, undefined)
    }

    function selectedMicrosoft(): bool {
        const accountId = settings.settings.accountId
        return Values.toList(accountRows).some(row => Values.isMap(row) && row.id === accountId && !row.offline)
    }

    function acceptThemeLink(code: var): void {
        pendingThemeLink = code === undefined || code === null ? "" : String(code)
        Qt.callLater(flow.openPendingTheme)
    }

    function openPendingTheme(): void {
        if (!settingsReady || !introFinished || settings.settings.onboardingComplete !== true
                || pendingThemeLink === "")
            return
        if (navigation.view !== "settings") {
            navigation.view = "settings"
            Qt.callLater(flow.openPendingTheme)
            return
        }
        const page = surfaces.surfaceOf(surfaces.settingsPageLoader)
        if (!page)
            return
        const link = pendingThemeLink
        pendingThemeLink = ""
        page.showThemeStudio(link)
    }

    function closeAllowed(): bool {
        const windowHost = host.windowHost
        return windowHost ? windowHost.requestClose() === true : true
    }

    // Every new settings object goes on to the services that follow it.
    function propagateSettings(): void {
        if (theme)
            theme.settings = settings.settings
        const windowHost = host.windowHost
        if (windowHost)
            windowHost.configure(settings.settings)
        if (settingsReady) {
            const sounds = host.sounds
            if (sounds)
                sounds.configure(settings.settings)
            if (pendingThemeLink !== "")
                Qt.callLater(flow.openPendingTheme)
        }
    }
}
