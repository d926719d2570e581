.pragma library
.import "StoreValues.js" as Values

// The settings object: pages queue patches, one writer sends the whole merged
// object to the core, one write at a time, and the core's answer replaces the
// store's copy.

function assign(target, patch) {
    if (Values.isMap(patch)) {
        for (const key in patch)
            target[key] = patch[key]
    }
    return target
}

// The object one job writes: the confirmed settings with the job's patch, its
// workspace record patch and its presence patch merged in.
function merged(settings, job) {
    const result = assign(assign({}, settings), job.patch)
    if (job.workspace) {
        const layouts = assign({}, Values.isMap(result.workspaceLayouts) ? result.workspaceLayouts : {})
        const mode = job.workspace.mode
        layouts[mode] = assign(assign({}, Values.isMap(layouts[mode]) ? layouts[mode] : {}), job.workspace.patch)
        result.workspaceLayouts = layouts
    }
    if (job.discord)
        result.discord = assign(assign({}, Values.isMap(result.discord) ? result.discord : {}), job.discord)
    return result
}

function workspaceSettings(store, mode) {
    const layouts = store.settings ? store.settings.workspaceLayouts : null
    const record = Values.isMap(layouts) ? layouts[mode || store.launcherMode] : null
    return Values.isMap(record) ? record : {}
}

function enqueue(store, job, done, fail) {
    if (typeof done === "function")
        job.done = done
    if (typeof fail === "function")
        job.fail = fail
    store.settingsQueue = store.settingsQueue.concat([job])
    pump(store)
}

function save(store, patch, done, fail) {
    enqueue(store, { patch: Values.isMap(patch) ? patch : {} }, done, fail)
}

function saveDiscord(store, patch, done, fail) {
    enqueue(store, { patch: {}, discord: Values.isMap(patch) ? patch : {} }, done, fail)
}

function saveWorkspace(store, mode, patch, done, fail) {
    enqueue(store, { patch: {}, workspace: { mode: mode, patch: Values.isMap(patch) ? patch : {} } }, done, fail)
}

function configureLocale(store, settings) {
    const locale = store.hostEnv.translations
    if (locale)
        locale.configure(settings.language ? String(settings.language) : "en", settings.lolcat === true)
}

function pump(store) {
    if (!store.settingsReady || store.settingsSaving || store.settingsQueue.length === 0)
        return
    store.settingsSaving = true
    const queue = store.settingsQueue.slice()
    const job = queue.shift()
    store.settingsQueue = queue

    // The next job goes out whatever the page's callback does; an exception it
    // throws still travels on and is reported in the log.
    const finish = function (callback, argument) {
        store.settingsSaving = false
        try {
            callback(argument)
        } finally {
            pump(store)
        }
    }
    const failed = function (message) {
        finish(job.fail || function (text) { store.error = String(text) }, message)
    }
    store.request("save_settings", { settings: merged(store.settings, job) }, function (value) {
        // Only an object can stand for the settings; anything else did not save.
        if (!Values.isMap(value)) {
            failed(store.t("message.failed"))
            return
        }
        store.settings = value
        configureLocale(store, value)
        finish(job.done || function () {}, value)
    }, failed)
}

// Every new settings object goes on to the services that follow it.
function propagate(store) {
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
