pragma ComponentBehavior: Bound

import QtQml
import "StoreValues.js" as Values

// The settings object: pages queue patches, one writer sends the whole merged
// object to the core, one write at a time, and the core's answer replaces the
// copy kept here.
QtObject {
    id: writer

    required property RequestRouter requests
    // Nothing is written before the core's settings are in.
    required property bool ready
    // The mode whose workspace record a call without one reads.
    required property string launcherMode

    property var settings: ({})
    property var queue: []
    property bool saving: false

    function assign(target: var, patch: var): var {
        if (Values.isMap(patch)) {
            for (const key in patch)
                target[key] = patch[key]
        }
        return target
    }

    // The object one job writes: the confirmed settings with the job's patch, its
    // workspace record patch and its presence patch merged in.
    function merged(job: var): var {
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

    function workspaceSettings(mode: var): var {
        const layouts = settings ? settings.workspaceLayouts : null
        const record = Values.isMap(layouts) ? layouts[mode || launcherMode] : null
        return Values.isMap(record) ? record : {}
    }

    function enqueue(job: var, done: var, fail: var): void {
        if (typeof done === "function")
            job.done = done
        if (typeof fail === "function")
            job.fail = fail
        queue = queue.concat([job])
        pump()
    }

    function save(patch: var, done: var, fail: var): void {
        enqueue({ patch: Values.isMap(patch) ? patch : {} }, done, fail)
    }

    function saveDiscord(patch: var, done: var, fail: var): void {
        enqueue({ patch: {}, discord: Values.isMap(patch) ? patch : {} }, done, fail)
    }

    function saveWorkspace(mode: var, patch: var, done: var, fail: var): void {
        enqueue({ patch: {}, workspace: { mode: mode, patch: Values.isMap(patch) ? patch : {} } }, done, fail)
    }

    function configureLocale(value: var): void {
        const locale = requests.translations
        if (locale)
            locale.configure(value.language ? String(value.language) : "en", value.lolcat === true)
    }

    function pump(): void {
        if (!ready || saving || queue.length === 0)
            return
        saving = true
        const rest = queue.slice()
        const job = rest.shift()
        queue = rest

        // The next job goes out whatever the page's callback does; an exception it
        // throws still travels on and is reported in the log.
        const finish = function (callback, argument) {
            writer.saving = false
            try {
                callback(argument)
            } finally {
                writer.pump()
            }
        }
        const failed = function (message) {
            finish(job.fail || function (text) { writer.requests.error = String(text) }, message)
        }
        requests.request("save_settings", { settings: merged(job) }, function (value) {
            // Only an object can stand for the settings; anything else did not save.
            if (!Values.isMap(value)) {
                failed(writer.requests.t("message.failed"))
                return
            }
            writer.settings = value
            writer.configureLocale(value)
            finish(job.done || function () {}, value)
        }, failed)
    }
}
