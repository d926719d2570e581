.pragma library
.import "CatalogSearch.js" as Search

// The queue panel's row model, kept in step with the queue by moving and
// overwriting elements, never by removing and inserting a kept key, so a row's
// item, its fold and the list's scroll survive every change of the row.

const roles = ["key", "instanceId", "instanceName", "gameVersion", "loader", "projectId", "title", "icon",
               "versionId", "version", "kind", "world", "status", "error"]

// Every role a string, so the model's role types never change.
function element(row) {
    const out = {}
    for (const role of roles) {
        const value = row ? row[role] : undefined
        out[role] = value === undefined || value === null ? "" : String(value)
    }
    return out
}

function queueGroups(page) {
    const groups = []
    const seen = {}
    for (const row of Search.list(page.queue)) {
        if (Object.prototype.hasOwnProperty.call(seen, row.instanceId))
            continue
        seen[row.instanceId] = true
        groups.push({ id: row.instanceId, name: row.instanceName, gameVersion: row.gameVersion })
    }
    return groups
}

function displayList(page) {
    const rows = Search.list(page.queue)
    const shown = []
    for (const group of queueGroups(page)) {
        for (const row of rows) {
            if (row.instanceId === group.id)
                shown.push(row)
        }
    }
    return shown
}

function syncQueueRows(page) {
    const model = page.queueRows
    if (!model)
        return
    const shown = displayList(page)
    const keys = {}
    for (const row of shown)
        keys[row.key] = true

    const expansion = {}
    const old = page.taskExpansion || {}
    for (const row of shown) {
        if (Object.prototype.hasOwnProperty.call(old, row.key))
            expansion[row.key] = old[row.key]
    }
    page.taskExpansion = expansion

    for (let i = model.count - 1; i >= 0; --i) {
        if (!Object.prototype.hasOwnProperty.call(keys, model.get(i).key))
            model.remove(i)
    }
    for (let i = 0; i < shown.length; ++i) {
        const values = element(shown[i])
        let found = -1
        for (let j = i; j < model.count; ++j) {
            if (model.get(j).key === values.key) {
                found = j
                break
            }
        }
        if (found < 0) {
            model.insert(i, values)
            continue
        }
        if (found !== i)
            model.move(found, i, 1)
        const current = model.get(i)
        for (const role of roles) {
            if (current[role] !== values[role])
                model.setProperty(i, role, values[role])
        }
    }
}

function expandTask(page, key, value) {
    const copy = {}
    const old = page.taskExpansion || {}
    for (const name in old)
        copy[name] = old[name]
    copy[key] = !!value
    page.taskExpansion = copy
}

function focusQueue(page) {
    page.queueExpanded = true
    Qt.callLater(function () {
        const list = page.queueList
        if (!list)
            return
        list.forceActiveFocus()
        list.positionViewAtBeginning()
    })
}

function statusText(page, row) {
    if (!row)
        return ""
    if (row.status === "done")
        return page.t("ui.done")
    if (row.status === "error")
        return String(row.error || "")
    if (row.status === "downloading") {
        const progress = page.store ? page.store.progress : null
        return progress && progress.detail ? String(progress.detail) : page.t("interface.downloadQueue")
    }
    return String(row.version || "")
}
