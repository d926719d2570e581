.pragma library
.import "CatalogSearch.js" as Search
.import "CatalogQueue.js" as Queue

// The project installation (one install started from the project dialog, a
// modpack becoming a new instance) and the task view over it and the queue
// that the task dock reads.

function withStatus(record, status, error) {
    const copy = Queue.snapshot(record)
    copy.status = status
    copy.error = error
    delete copy.resultId
    return copy
}

function installProject(page) {
    if (!page.canInstallProject())
        return
    const project = page.project
    const versions = Search.list(page.projectVersions)
    const chosen = versions.find(version => version.id === page.chosenVersion)
    const modpack = page.projectKind === "modpack"
    const target = !modpack && page.projectTarget ? page.projectTarget : null
    const current = page.store.current
    page.runProjectInstallation({
        key: "project-" + (page.installationEpoch + 1),
        version: chosen ? Queue.text(chosen.version_number) : Queue.text(page.chosenVersion),
        title: Queue.text(project.title),
        icon: Queue.text(project.icon_url).startsWith("https://") ? Queue.text(project.icon_url) : "",
        kind: page.projectKind,
        selectedAtStart: current ? Queue.text(current.id) : "",
        instanceId: target ? Queue.text(target.id) : "",
        instanceName: target ? Queue.text(target.name) : Queue.text(project.title),
        dialogGeneration: page.projectGeneration,
        args: {
            id: target ? Queue.text(target.id) : "",
            kind: page.projectKind,
            projectId: Queue.text(project.project_id),
            versionId: Queue.text(page.chosenVersion),
            world: modpack ? "" : Queue.text(page.world)
        },
        status: "downloading",
        error: ""
    })
}

function runProjectInstallation(page, task) {
    const store = page.store
    if (!store || store.busy || store.running || !task)
        return
    const generation = page.installRequests.next()
    const record = Queue.snapshot(task)
    const sameOpening = () => page.projectGeneration === record.dialogGeneration
    const begin = function () {
        if (generation !== page.installationEpoch || store.busy || store.running)
            return false
        page.projectInstallation = withStatus(record, "downloading", "")
        page.projectCancelling = false
        store.busy = true
        store.progress = ({})
        if (sameOpening())
            page.error = ""
        return true
    }
    if (!begin())
        return
    page.installRequests.mc("install", record.args, function (answer) {
        const same = sameOpening()
        const resultId = answer && answer.id !== undefined ? Queue.text(answer.id) : ""
        const done = withStatus(record, "done", "")
        done.resultId = resultId
        page.projectInstallation = done
        page.projectCancelling = false
        store.busy = false
        if (same) {
            page.error = ""
            page.closeProject()
        }
        const selected = store.current
        let preferred
        if (same && selected && Queue.text(selected.id) === record.selectedAtStart)
            preferred = resultId
        else
            preferred = selected ? Queue.text(selected.id) : resultId
        if (typeof store.reload === "function")
            store.reload(preferred)
        if (page.active && page.target && Queue.text(page.target.id) === resultId)
            page.refreshTarget()
    }, function (message) {
        const cancelled = page.projectCancelling
        page.projectInstallation = cancelled ? withStatus(record, "cancelled", "")
                                             : withStatus(record, "error", String(message))
        page.projectCancelling = false
        store.busy = false
        if (sameOpening())
            page.error = cancelled ? "" : String(message)
    }, begin)
}

// The task dock's counts over the queue rows and the project installation,
// read off the queue's counters.
function taskSummary(page) {
    const rows = page.queueRows
    const record = page.projectInstallation
    const failed = rows.failedRow
    return {
        count: rows.count + (record ? 1 : 0),
        done: rows.doneCount + (record && record.status === "done" ? 1 : 0),
        failures: rows.errorCount + (record && record.status === "error" ? 1 : 0),
        failedTask: failed ? failed : record && record.status === "error" && !!record.error ? record : null
    }
}

function summarize(tasks) {
    const list = Search.list(tasks)
    return {
        count: list.length,
        done: list.filter(task => task && task.status === "done").length,
        failures: list.filter(task => task && task.status === "error").length,
        failedTask: list.find(task => task && task.status === "error" && !!task.error) || null
    }
}

function taskRetryable(page) {
    const record = page.projectInstallation
    if (record && (record.status === "error" || record.status === "cancelled"))
        return true
    return page.queueRows.waitingCount + page.queueRows.errorCount > 0
}

function activeTask(page) {
    const record = page.projectInstallation
    if (record && record.status === "downloading")
        return record
    if (page.activeKey !== "") {
        const row = page.queueRows.row(page.activeKey)
        if (row)
            return row
    }
    if (record && (record.status === "error" || record.status === "cancelled"))
        return record
    return null
}

function showTasks(page) {
    const record = page.projectInstallation
    const active = page.activeTask
    if (record && active && active.key === record.key) {
        page.openProjectTasks()
        return
    }
    page.store.view = "catalog"
    page.focusQueue()
}

function retryTasks(page) {
    const record = page.projectInstallation
    if (record && (record.status === "error" || record.status === "cancelled")) {
        page.runProjectInstallation(record)
        return
    }
    page.downloadQueue()
}

function cancelTask(page) {
    const record = page.projectInstallation
    if (record && record.status === "downloading") {
        page.projectCancelling = true
        page.requests.request("cancel", {})
        return
    }
    page.cancel()
}
