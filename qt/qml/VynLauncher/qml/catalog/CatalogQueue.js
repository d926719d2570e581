.pragma library
.import "CatalogSearch.js" as Search
.import "CatalogGrid.js" as Results

// The install queue: rows waiting to be installed into instances, and the run
// that installs them one at a time through the core. The rows live in the
// page's keyed model (`queueRows`): a change of one row is applied by key and
// touches that row only.

function snapshot(value) {
    return value === undefined || value === null ? null : JSON.parse(JSON.stringify(value))
}

function text(value) {
    return value === undefined || value === null ? "" : String(value)
}

function compatible(version, instance, contentKind) {
    if (contentKind === "modpack")
        return true
    if (!instance || !version)
        return false
    if (Search.list(version.game_versions).indexOf(instance.gameVersion) < 0)
        return false
    if (contentKind === "mod" && Search.list(version.loaders).indexOf(instance.loader) < 0)
        return false
    return true
}

// Restricted projects are not refused here: the core answers their install with
// a manual-download plan, which the store turns into the manual-downloads
// dialog. So the project dialog's restriction note cannot show.
function downloadable(hit, version) {
    return !!version
}

function keyOf(instanceId, projectId, contentKind, destination) {
    return text(instanceId) + "/" + text(projectId) + "/" + text(contentKind) + "/" + text(destination)
}

function queued(page, projectId) {
    const target = page.target
    if (!target)
        return undefined
    return page.queueRows.match(text(target.id), text(projectId), text(page.kind), text(page.world))
}

function makeRow(key, instance, projectId, title, icon, versionId, version, contentKind, destination) {
    return {
        key: key,
        instanceId: text(instance.id),
        instanceName: text(instance.name),
        gameVersion: text(instance.gameVersion),
        loader: text(instance.loader),
        projectId: text(projectId),
        title: text(title),
        icon: text(icon).startsWith("https://") ? text(icon) : "",
        versionId: text(versionId),
        version: text(version),
        kind: text(contentKind),
        world: text(destination),
        status: "waiting",
        error: ""
    }
}

// The queue without the rows of `rows`' keys, with `rows` appended. Rows that
// a running run has taken or still holds are left alone: the run would
// otherwise mark done a row it did not install.
function appendRows(page, rows, keep) {
    page.queueRows.append(rows.filter(row => !keep(row.key)))
}

function addQueue(page, hit, version, instance, contentKind, destination) {
    if (!instance || !hit || !compatible(version, instance, contentKind) || !downloadable(hit, version))
        return
    const key = keyOf(instance.id, hit.project_id, contentKind, destination)
    const row = makeRow(key, instance, hit.project_id, hit.title, hit.icon_url, version.id, version.version_number,
                        contentKind, destination)
    appendRows(page, [row], key => heldByRun(page, key))
}

function quickQueue(page, hit) {
    const store = page.store
    if (!page.target || !hit || page.adding !== "" || page.checkingInstalled || !store || store.busy
            || page.kind === "modpack" || page.isInstalled(hit.project_id))
        return
    const row = queued(page, hit.project_id)
    if (row) {
        removeQueue(page, row.key)
        return
    }
    const instance = snapshot(page.target)
    const contentKind = page.kind
    const destination = page.world
    page.adding = text(hit.project_id)
    page.error = ""
    const resolved = function (versions) {
        page.adding = ""
        const version = Search.list(versions).find(item => compatible(item, instance, contentKind)
                                                    && downloadable(hit, item))
        if (!version) {
            page.error = page.store.t("copy.minecraftLauncher.noCompatibleVersions")
            return
        }
        addQueue(page, hit, version, instance, contentKind, destination)
    }
    if (hit.compatibleVersion && compatible(hit.compatibleVersion, instance, contentKind)) {
        resolved([hit.compatibleVersion])
        return
    }
    page.requests.mc("project_versions", { projectId: text(hit.project_id), kind: contentKind,
                                   gameVersion: text(instance.gameVersion), loader: text(instance.loader) },
             resolved,
             function (message) {
                 page.adding = ""
                 page.error = String(message)
             })
}

function updateQueue(page, key, patch) {
    page.queueRows.update(text(key), patch || {})
}

function enqueuePlan(page, plan, instance, done, fail) {
    const succeed = typeof done === "function" ? done : function () {}
    const refuse = typeof fail === "function" ? fail : function () {}
    if (!instance || !plan || text(plan.gameVersion) !== text(instance.gameVersion)
            || text(plan.loader) !== text(instance.loader)) {
        refuse(page.store.t("copy.minecraftLauncher.thisResultBelongsToAnotherInstance"))
        return
    }
    const target = snapshot(instance)
    // The queue makes the rows from the plan and the files as the bridge hands
    // them over: script touches no mod and no file, whatever their number.
    const mods = plan.mods
    page.requests.mc("files", { id: text(target.id) }, function (files) {
        page.queueRows.appendPlan(target, mods, files, heldKeys(page))
        succeed()
    }, function (message) {
        refuse(String(message))
    })
}

function removeQueue(page, key) {
    if (page.running)
        return
    page.queueRows.remove(text(key))
}

function clearCompleted(page) {
    if (page.running)
        return
    page.queueRows.removeStatus("done")
}

// The keys of the run in progress: the row it installs and what it has left.
function heldKeys(page) {
    const run = page.queueRun
    if (!page.running)
        return []
    return [text(page.activeKey)].concat(run ? run.pending.map(row => text(row.key)) : [])
}

// The run in progress: what it has left to install.
function heldByRun(page, key) {
    if (!page.running)
        return false
    if (key === page.activeKey)
        return true
    const run = page.queueRun
    return !!run && run.pending.some(row => row.key === key)
}

function downloadQueue(page, key) {
    const store = page.store
    if (page.running || !store || store.busy || store.running)
        return
    const wanted = text(key)
    const candidates = wanted === "" ? page.queueRows.withStatus(["waiting", "error"])
                                     : [page.queueRows.row(wanted)].filter(row => !!row && (row.status === "waiting"
                                                                                           || row.status === "error"))
    const pending = candidates.map(row => snapshot(row))
    if (pending.length === 0)
        return
    const run = { generation: page.queueRequests.next(), pending: pending }
    page.queueRun = run
    page.running = true
    page.cancelling = false
    store.busy = true
    store.progress = ({})
    page.error = ""
    next(page, run)
}

function next(page, run) {
    if (page.cancelling || run.pending.length === 0) {
        finishQueue(page)
        return
    }
    const row = run.pending.shift()
    const store = page.store
    page.activeKey = row.key
    store.progress = ({})
    updateQueue(page, row.key, { status: "downloading", error: "" })
    page.queueRequests.mc("install", { id: row.instanceId, kind: row.kind, projectId: row.projectId,
                          versionId: row.versionId, world: row.world },
             function (answer) {
                 const warnings = Search.list(answer ? answer.warnings : undefined)
                 updateQueue(page, row.key, { status: "done", error: warnings.map(text).join("\n") })
                 next(page, run)
             },
             function (message) {
                 if (page.cancelling) {
                     // Only the core's own cancellation message is dropped; a real
                     // failure that crossed the cancel keeps its text.
                     const cancelled = String(message) === page.store.t("message.core.cancelled")
                     updateQueue(page, row.key, { status: "waiting", error: cancelled ? "" : String(message) })
                 } else {
                     updateQueue(page, row.key, { status: "error", error: String(message) })
                 }
                 next(page, run)
             },
             function () { return retry(page, run, row.key) })
}

function retry(page, run, key) {
    const store = page.store
    if (run.generation !== page.queueEpoch || page.running || !store || store.busy || store.running)
        return false
    const row = page.queueRows.row(text(key))
    if (!row || row.status !== "error")
        return false
    run.pending = []
    page.running = true
    page.cancelling = false
    page.activeKey = key
    store.busy = true
    store.progress = ({})
    updateQueue(page, key, { status: "downloading", error: "" })
    return true
}

function cancel(page) {
    if (!page.running)
        return
    page.cancelling = true
    page.requests.request("cancel", {})
}

function finishQueue(page) {
    const store = page.store
    page.running = false
    page.cancelling = false
    store.busy = false
    page.activeKey = ""
    if (typeof store.reload === "function")
        store.reload()
    if (page.active)
        page.refreshTarget()
}
