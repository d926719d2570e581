.pragma library
.import "StoreValues.js" as Values

// From the core's readiness to the loaded library, plus what hangs on it: theme
// links waiting for the theme studio, the accounts and the close request.

function windowCreated(store) {
    if (store.hostEnv.offDesktop) {
        store.x = -10000
        store.y = -10000
    }
    const bridge = store.hostEnv.bridge
    if (bridge && bridge.ready === true)
        store.load()
}

function readyChanged(store) {
    const bridge = store.hostEnv.bridge
    if (bridge && bridge.ready === true)
        store.load()
}

function load(store) {
    store.request("context", {}, function (value) { applyContext(store, value) })
}

function applyContext(store, value) {
    const context = Values.isMap(value) ? value : {}
    store.settings = Values.isMap(context.settings) ? context.settings : {}
    store.launcherMode = store.settings.launcherMode === "vyn" ? "vyn" : "minecraft"
    store.running = !!context.running
    store.clients = Values.toList(context.clients)
    store.launcherVersion = context.launcherVersion ? String(context.launcherVersion) : "0.1.0"
    store.settingsReady = true
    store.totalMemory = Number(context.totalMemory) || 0
    store.gamePath = context.gamePath ? String(context.gamePath) : ""

    const settings = store.settings
    const locale = store.hostEnv.translations
    if (locale)
        locale.configure(settings.language ? String(settings.language) : "en", settings.lolcat === true)

    const bridge = store.hostEnv.bridge
    // A bridge without its system facts has nothing to report; the start-up goes on.
    const info = bridge && typeof bridge.systemInfo === "function" ? bridge.systemInfo() : null
    if (info && info.renderRecovered === true) {
        store.saveSettings({ renderer: "auto", hardwareAcceleration: true })
        store.error = store.t("render.recovered")
    }
    store.pumpSettings()
    if (!settings.language && locale)
        store.saveSettings({ language: locale.preferredLanguage() })
    Qt.callLater(store.beginStartup)
}

// The settings are ready: the sounds follow them and a waiting link may open.
function settingsBecameReady(store) {
    if (!store.settingsReady)
        return
    const sounds = store.hostEnv.sounds
    if (sounds)
        sounds.configure(store.settings)
    Qt.callLater(store.openPendingTheme)
}

function introSkipped(store) {
    return store.hostEnv.checking || store.hostEnv.captureName !== ""
        || store.settings.intro === false || !store.launcherIntro
}

function beginStartup(store) {
    if (store.startupStarted)
        return
    const skipped = introSkipped(store)
    const motion = store.hostEnv.motion
    if (!skipped && !(motion && motion.ready === true))
        return
    // A window on its way to the screen shows its own scene first; the intro
    // begins once that frame is up and the chrome is built, so its clock runs
    // while the thread is free to animate it.
    if (!skipped && store.visible && !store.firstFrameQueued)
        return
    store.startupStarted = true
    if (skipped)
        store.completeStartup()
    else
        store.launcherIntro.begin()
}

function motionReady(store) {
    const motion = store.hostEnv.motion
    if (motion && motion.ready === true && store.settingsReady && !store.introFinished)
        store.beginStartup()
}

function introEnded(store) {
    if (!store.introFinished)
        store.completeStartup()
}

function completeStartup(store) {
    store.introFinished = true
    Qt.callLater(store.loadStartupData)
    Qt.callLater(store.openPendingTheme)
    if (store.settings.onboardingComplete !== true && store.hostEnv.captureName === ""
            && !store.hostEnv.checking)
        Qt.callLater(store.openFirstRun)
}

function openFirstRun(store) {
    const dialog = store.ensureFirstRun()
    if (dialog)
        dialog.open()
}

function loadStartupData(store) {
    if (store.startupDataStarted)
        return
    store.startupDataStarted = true
    store.reload()
    store.refreshAccounts()
    store.request("presence_view", { mode: store.launcherMode })
    if (store.vynSession)
        store.vynSession.refresh()
    if (store.vynMode)
        store.vynMode.detectRegion()
    const memory = store.hostEnv.memory
    if (memory)
        memory.reclaimLater()
}

function launcherModeChanged(store) {
    if (store.settingsReady)
        store.request("presence_view", { mode: store.launcherMode })
}

function refreshAccounts(store) {
    store.mc("accounts", {}, function (rows) {
        store.accountRows = Values.toList(rows)
    })
}

function selectedMicrosoft(store) {
    const accountId = store.settings.accountId
    return store.accountRows.some(function (row) {
        return Values.isMap(row) && row.id === accountId && !row.offline
    })
}

function acceptThemeLink(store, code) {
    store.pendingThemeLink = code === undefined || code === null ? "" : String(code)
    Qt.callLater(store.openPendingTheme)
}

function openPendingTheme(store) {
    if (!store.settingsReady || !store.introFinished || store.settings.onboardingComplete !== true
            || store.pendingThemeLink === "")
        return
    if (store.view !== "settings") {
        store.view = "settings"
        Qt.callLater(store.openPendingTheme)
        return
    }
    if (!store.settingsPage)
        return
    const link = store.pendingThemeLink
    store.pendingThemeLink = ""
    store.settingsPage.showThemeStudio(link)
}

function closeAllowed(store) {
    const host = store.hostEnv.windowHost
    return host ? host.requestClose() === true : true
}

// Every new settings object goes on to the services that follow it.
function propagateSettings(store) {
    store.kit.theme.settings = store.settings
    const host = store.hostEnv.windowHost
    if (host)
        host.configure(store.settings)
    if (store.settingsReady) {
        const sounds = store.hostEnv.sounds
        if (sounds)
            sounds.configure(store.settings)
        if (store.pendingThemeLink !== "")
            Qt.callLater(store.openPendingTheme)
    }
}

// Motion runs unless the appearance switches it off or the system asks for less.
function motionAllowed(store) {
    const appearance = Values.isMap(store.kit.theme.appearance) ? store.kit.theme.appearance : store.settings
    const reduced = store.hostEnv.motion ? store.hostEnv.motion.reduced === true : false
    return !(Values.isMap(appearance) && appearance.motion === false) && !reduced
}
