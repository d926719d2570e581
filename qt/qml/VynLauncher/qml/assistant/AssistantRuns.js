.pragma library
.import "StoreValues.js" as Values
.import "AssistantText.js" as AssistantText

// The assistant dialog's pure rules: its tasks, what a run sends, the plan a
// refinement carries and the one handed to the store, the target summary, the
// loader choices and the length limit of its text boxes.

const textLimit = 400
// The longest server address the field takes and the core accepts.
const addressLimit = 255
// The loaders a server report may propose; any other stays "vanilla".
const serverLoaders = ["fabric", "quilt", "forge", "neoforge"]
const countLimit = 30

// The six tasks in strip order: label key, glyph, family and the core action.
const tasks = [
    { id: "modpack", label: "assistant.create", glyph: "mods", family: "pack", action: "modpack" },
    { id: "discover", label: "ui.findMods", glyph: "search", family: "pack", action: "discover" },
    { id: "server", label: "assistant.serverImport", glyph: "globe", family: "server", action: "server_mods" },
    { id: "logs", label: "ui.analyzeLog", glyph: "code", family: "logs", action: "logs" },
    { id: "migrate", label: "ui.migrateInstance", glyph: "refresh", family: "migration", action: "migrate" },
    { id: "loader", label: "assistant.changeLoader", glyph: "layers", family: "migration", action: "migrate" }
]

// The tasks whose panels this build has; only these are offered in the strip
// and by the openers.
const offered = ["modpack", "discover", "server", "logs", "migrate", "loader"]

function task(id) {
    for (const entry of tasks) {
        if (entry.id === id)
            return entry
    }
    return null
}

function family(id) {
    const entry = task(id)
    return entry ? entry.family : ""
}

function isOffered(id) {
    return offered.indexOf(String(id)) >= 0
}

function stripTasks() {
    return tasks.filter(entry => isOffered(entry.id))
}

function text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// The longest start of `value` within the limit that keeps every surrogate
// pair whole.
function cut(value, limit) {
    const full = text(value)
    const most = limit === undefined ? textLimit : limit
    if (full.length <= most)
        return full
    let end = most
    const last = full.charCodeAt(end - 1)
    if (last >= 0xD800 && last <= 0xDBFF)
        end -= 1
    return full.substring(0, end)
}

function clampCount(value) {
    return Math.max(1, Math.min(countLimit, Math.round(Number(value) || 1)))
}

function selectedMods(plan, selected) {
    const chosen = Values.toList(selected).map(String)
    return Values.isMap(plan) ? Values.toList(plan.mods).filter(mod => Values.isMap(mod)
                                                                && chosen.indexOf(String(mod.projectId)) >= 0)
                              : []
}

// A copy of the plan holding only its selected mods, in the plan's order.
function restricted(plan, selected) {
    if (!Values.isMap(plan))
        return null
    const copy = {}
    for (const key in plan)
        copy[key] = plan[key]
    copy.mods = selectedMods(plan, selected)
    return copy
}

// What a refinement tells the model of the shown plan: its name and, of each
// selected mod, only the slug and the title.
function refinementPlan(plan, selected) {
    return {
        name: Values.isMap(plan) ? text(plan.name) : "",
        mods: selectedMods(plan, selected).map(mod => ({ slug: text(mod.slug), title: text(mod.title) }))
    }
}

// The action and arguments of a run. `state` holds task, instance, prompt,
// change, plan, selected, version, loader, modCount and report.
function runArguments(state) {
    const entry = task(state.task)
    if (!entry)
        return null
    const instance = Values.isMap(state.instance) ? state.instance : null
    const id = instance ? text(instance.id) : ""
    const change = text(state.change)
    const typed = text(state.prompt)
    switch (entry.family) {
    case "pack": {
        const refining = change !== "" && Values.isMap(state.plan)
        const args = {
            id: id,
            prompt: typed !== "" ? typed : change,
            gameVersion: refining ? text(state.plan.gameVersion) : text(state.version),
            loader: refining ? text(state.plan.loader) : text(state.loader),
            modCount: Number(state.modCount)
        }
        if (refining)
            args.refinement = { instruction: change, plan: refinementPlan(state.plan, state.selected) }
        return { action: entry.action, args: args }
    }
    case "server":
        return { action: entry.action, args: {
            address: Values.isMap(state.report) ? text(state.report.address) : "",
            gameVersion: text(state.version),
            loader: text(state.loader)
        } }
    case "logs":
        return { action: entry.action, args: { id: id, prompt: typed } }
    default:
        return { action: entry.action, args: {
            id: id,
            gameVersion: state.task === "loader" ? (instance ? text(instance.gameVersion) : "") : text(state.version),
            loader: text(state.loader)
        } }
    }
}

// The toggle's line under "Version and loader". `t` translates.
function targetSummary(version, loader, t) {
    if (version === "auto" && loader === "auto")
        return t("common.automatic")
    return (version === "auto" ? t("assistant.auto") : text(version)) + ", "
           + (loader === "auto" ? t("assistant.autoLower") : text(loader))
}

// The loader choices of a task; `icon` maps a loader id to its picture.
function loaderOptions(taskId, t, icon) {
    const ids = taskId === "server" ? ["vanilla", "fabric", "quilt", "forge", "neoforge"]
                                    : ["fabric", "quilt", "forge", "neoforge"]
    const options = ids.map(id => ({ value: id, label: AssistantText.loaderName(id), icon: icon(id) }))
    if (taskId !== "server")
        options.unshift({ value: "auto", label: t("assistant.chooseAuto"), icon: icon("auto") })
    return options
}

function loaderOffered(taskId, loader, t) {
    return loaderOptions(taskId, t, () => "").some(option => option.value === loader)
}

// The selection with `id` added at the end when absent, else without it.
function toggled(selected, id) {
    const list = Values.toList(selected).map(String)
    const key = String(id)
    return list.indexOf(key) >= 0 ? list.filter(value => value !== key) : list.concat([key])
}

// The loader a server report proposes.
function serverLoader(report) {
    const value = Values.isMap(report) ? text(report.loader) : ""
    return serverLoaders.indexOf(value) >= 0 ? value : "vanilla"
}

// A scroll position within 0..contentHeight - height (0 when the content fits).
function clampScroll(target, contentHeight, height) {
    const most = Math.max(0, Number(contentHeight) - Number(height))
    return Math.max(0, Math.min(most, Number(target) || 0))
}
