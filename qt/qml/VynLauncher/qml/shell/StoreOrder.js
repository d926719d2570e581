.pragma library
.import "StoreValues.js" as Values
.import "StoreLibrary.js" as Library

// Order, pins, groups and deletions of the library, and the one level of undo.
// The core carries out every change; the list on screen changes only with its
// answer.

function pinned(instance) {
    return Values.isMap(instance) && instance.pinned === true
}

function rememberUndo(store, value) {
    store.undoState = value
    store.undoError = ""
}

function patchLibrary(store, field, value, ids) {
    if (store.busy || store.running)
        return
    const targets = ids !== undefined && ids !== null ? Values.toList(ids) : Values.toList(store.librarySelection)
    if (targets.length === 0)
        return
    store.busy = true
    store.mc("library_patch", { ids: targets, field: field, value: value }, function (answer) {
        store.busy = false
        const result = Values.isMap(answer) ? answer : {}
        store.acceptLibraryRows(result.instances)
        if (Number(result.count) > 0)
            rememberUndo(store, { kind: result.kind, field: result.field, changes: result.changes, count: result.count })
    }, function (message) {
        store.busy = false
        store.error = String(message)
    })
}

function indexOfId(rows, id) {
    for (let i = 0; i < rows.length; ++i) {
        if (Values.isMap(rows[i]) && rows[i].id === id)
            return i
    }
    return -1
}

// The instance with this id and the one `direction` places further in the
// whole list (filters do not count), or null when either is missing.
function pair(store, id, direction) {
    const rows = Values.toList(store.instances)
    const at = indexOfId(rows, id)
    const other = at + (Number(direction) < 0 ? -1 : 1)
    if (at < 0 || other < 0 || other >= rows.length)
        return null
    return { instance: rows[at], neighbour: rows[other] }
}

function canMoveRelative(store, id, direction) {
    const found = pair(store, id, direction)
    return found !== null && pinned(found.instance) === pinned(found.neighbour)
}

function moveRelative(store, id, direction) {
    if (canMoveRelative(store, id, direction))
        store.moveInstance(id, pair(store, id, direction).neighbour.id)
}

function moveInstance(store, source, target) {
    if (store.busy || source === target)
        return
    const rows = Values.toList(store.instances)
    const before = rows.map(function (row) { return String(row.id) })
    const from = indexOfId(rows, source)
    const to = indexOfId(rows, target)
    // Pinned and unpinned instances never change places.
    if (from < 0 || to < 0 || pinned(rows[from]) !== pinned(rows[to]))
        return
    const moved = rows[from]
    rows.splice(from, 1)
    rows.splice(to, 0, moved)
    store.busy = true
    store.mc("reorder", { ids: rows.map(function (row) { return String(row.id) }) }, function (answer) {
        store.instances = Values.toList(answer)
        store.busy = false
        rememberUndo(store, { kind: "order", ids: before, name: String(moved.name || "") })
    }, function (message) {
        store.busy = false
        store.error = String(message)
    })
}

function rememberGroupMove(store, instance, group) {
    if (!Values.isMap(instance))
        return
    const saved = Library.groupOf(instance)
    const previous = group ? String(group) : ""
    if (saved === previous)
        return
    rememberUndo(store, { kind: "group", id: String(instance.id), name: String(instance.name || ""),
                          group: previous, expected: saved })
}

function removeInstance(store, instance) {
    if (!Values.isMap(instance) || store.busy || store.running)
        return
    const id = String(instance.id)
    store.busy = true
    store.mc("delete_with_undo", { id: id }, function (receipt) {
        store.busy = false
        rememberUndo(store, receipt)
        if (store.current && store.current.id === id)
            store.detail = false
        store.reload()
    }, function (message) {
        store.busy = false
        store.error = String(message)
    })
}

// The undo command of each kind of record. A kind not listed here is not sent
// anywhere: nobody knows what would undo it.
const undoActions = {
    deleted: "recovery_restore",
    group: "recovery_group",
    metadata: "library_undo",
    order: "reorder"
}

function undoLast(store) {
    const record = store.undoState
    if (!Values.isMap(record) || store.undoBusy || store.busy || store.running)
        return
    const kind = String(record.kind)
    if (!Object.prototype.hasOwnProperty.call(undoActions, kind)) {
        store.undoError = store.t("message.failed")
        return
    }
    store.undoBusy = true
    store.busy = true
    store.undoError = ""
    store.mc(undoActions[kind], record, function (answer) {
        store.busy = false
        store.undoBusy = false
        if (store.undoState === record)
            store.undoState = null
        if (kind === "deleted")
            store.completeRestore(answer)
        else if (kind === "group")
            store.reload(Values.isMap(answer) ? String(answer.id) : undefined)
        else
            store.acceptLibraryRows(answer)
    }, function (message) {
        store.busy = false
        store.undoBusy = false
        store.undoError = String(message)
    })
}

function completeRestore(store, instance) {
    if (!Values.isMap(instance))
        return
    const id = String(instance.id)
    const dialog = store.packUpdates
    if (dialog && Values.isMap(dialog.instance) && dialog.instance.id === id && typeof dialog.close === "function")
        dialog.close()
    store.reload(id, function () {
        const monitor = store.packUpdateMonitor
        if (monitor && typeof monitor.invalidate === "function")
            monitor.invalidate(id)
    })
}
