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

// The queue in display order: each instance's rows together, groups in the
// order their instance first occurs.
function displayList(page) {
    const groups = {}
    const order = []
    for (const row of Search.list(page.queue)) {
        if (!Object.prototype.hasOwnProperty.call(groups, row.instanceId)) {
            groups[row.instanceId] = []
            order.push(row.instanceId)
        }
        groups[row.instanceId].push(row)
    }
    let shown = []
    for (const id of order)
        shown = shown.concat(groups[id])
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

    const old = page.taskExpansion || {}
    const expansion = {}
    let pruned = false
    for (const key in old) {
        if (Object.prototype.hasOwnProperty.call(keys, key))
            expansion[key] = old[key]
        else
            pruned = true
    }
    if (pruned)
        page.taskExpansion = expansion

    // What the model holds, kept beside it in plain script with the record
    // each element was last written from: a pass over 500 rows reads no model
    // element, and a row whose record is the same object is not compared.
    let shadow = page.queueRowsShadow
    if (!Array.isArray(shadow) || shadow.length !== model.count) {
        shadow = []
        for (let i = 0; i < model.count; ++i)
            shadow.push({ source: null, values: element(model.get(i)) })
    }
    for (let i = shadow.length - 1; i >= 0; --i) {
        if (!Object.prototype.hasOwnProperty.call(keys, shadow[i].values.key)) {
            model.remove(i)
            shadow.splice(i, 1)
        }
    }
    for (let i = 0; i < shown.length; ++i) {
        const row = shown[i]
        if (i < shadow.length && shadow[i].source === row)
            continue
        const values = element(row)
        let found = -1
        for (let j = i; j < shadow.length; ++j) {
            if (shadow[j].values.key === values.key) {
                found = j
                break
            }
        }
        if (found < 0) {
            model.insert(i, values)
            shadow.splice(i, 0, { source: row, values: values })
            continue
        }
        if (found !== i) {
            model.move(found, i, 1)
            shadow.splice(i, 0, shadow.splice(found, 1)[0])
        }
        const current = shadow[i].values
        for (const role of roles) {
            if (current[role] !== values[role]) {
                model.setProperty(i, role, values[role])
                current[role] = values[role]
            }
        }
        shadow[i].source = row
    }
    page.queueRowsShadow = shadow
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
        return page.store.t("ui.done")
    if (row.status === "error")
        return String(row.error || "")
    if (row.status === "downloading") {
        const progress = page.store ? page.store.progress : null
        return progress && progress.detail ? String(progress.detail) : page.store.t("interface.downloadQueue")
    }
    return String(row.version || "")
}
