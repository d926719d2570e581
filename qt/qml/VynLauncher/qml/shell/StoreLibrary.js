.pragma library
.import "StoreValues.js" as Values

// The library as the core last sent it, and what the pages derive from it: the
// rows that pass the group filter and the search text, the group choices, and
// the state that must follow a new list (selection, anchor, file-view contexts,
// the entrance window). The store never sorts or edits records itself.

const revealWindow = 460

// The visible rows as they are, for a binding that must not copy them.
function visibleRows(store) {
    return store.libraryVisibleRows
}

function groupOf(instance) {
    return Values.isMap(instance) && instance.group ? String(instance.group) : ""
}

// The filter value an instance answers to: "group:" + its group, or "" when ungrouped.
function filterValue(instance) {
    const group = groupOf(instance)
    return group === "" ? "" : "group:" + group
}

function findById(rows, id) {
    for (const row of rows) {
        if (Values.isMap(row) && row.id === id)
            return row
    }
    return null
}

// The pick of a list answer: the row with the preferred id, else the first.
function pick(rows, preferred) {
    return findById(rows, preferred) || (rows.length > 0 ? rows[0] : null)
}

// Making an instance current goes through the launching side when it is there,
// so its installed content and statistics are asked for again.
function choose(store, instance) {
    store.selectInstance(instance)
}

function reload(store, preferredId, onDone, onError) {
    store.mc("list", {}, function (answer) {
        const preferred = typeof preferredId === "string" ? preferredId
                        : (store.current ? String(store.current.id) : "")
        store.instances = Values.toList(answer)
        Qt.callLater(store.refreshRecentServers)
        const picked = pick(store.instances, preferred)
        store.selectInstance(picked)
        if (!picked) {
            // The self-check of the empty library waits for this frame.
            if (store.hostEnv.captureName === "library") {
                store.capturePending = true
                store.update()
            }
        }
        if (typeof onDone === "function")
            onDone(picked)
    }, onError)
}

function acceptLibraryRows(store, rows) {
    const id = store.current ? String(store.current.id) : ""
    store.instances = Values.toList(rows)
    store.current = pick(store.instances, id)
}

function visibleInstances(instances, group, query) {
    const needle = String(query || "").toLowerCase()
    // Filtered where it lies: the filter makes the one copy.
    return Array.prototype.filter.call(Values.isList(instances) ? instances : [], function (instance) {
        if (!Values.isMap(instance))
            return false
        if (group !== "all" && filterValue(instance) !== group)
            return false
        return needle === "" || String(instance.name || "").toLowerCase().indexOf(needle) >= 0
    })
}

function groups(store, instances) {
    const rows = Values.isList(instances) ? instances : []
    let ungrouped = 0
    const named = []
    const counts = Object.create(null)
    for (let i = 0; i < rows.length; ++i) {
        const group = groupOf(rows[i])
        if (group === "") {
            ungrouped += 1
        } else if (counts[group] === undefined) {
            counts[group] = 1
            named.push(group)
        } else {
            counts[group] += 1
        }
    }
    const choices = [
        { id: "all", label: store.t("ui.all"), count: rows.length },
        { id: "", label: store.t("ui.ungrouped"), count: ungrouped }
    ]
    for (const group of named)
        choices.push({ id: "group:" + group, label: group, count: counts[group] })
    return choices
}

// The instance id a file-view context key belongs to. Keys are the id, a colon
// and the view; the id itself may hold colons, so the last one separates them.
function contextInstance(key) {
    const at = key.lastIndexOf(":")
    return at < 0 ? key : key.substring(0, at)
}

function instancesChanged(store) {
    const selection = Values.toList(store.librarySelection)
    const contexts = Values.isMap(store.fileViewContexts) ? store.fileViewContexts : {}
    // Nothing to check against the new list: no pass over it.
    if (store.librarySelectionAnchor !== "" || selection.length > 0 || Object.keys(contexts).length > 0)
        pruneToList(store, selection, contexts)
    store.libraryRevealUntil = Date.now() + revealWindow
}

// The selection, its anchor and the file-view contexts keep only instances of the list.
function pruneToList(store, selection, contexts) {
    const known = Object.create(null)
    for (const instance of store.instances) {
        if (Values.isMap(instance))
            known[String(instance.id)] = true
    }
    if (store.librarySelectionAnchor !== "" && !known[store.librarySelectionAnchor])
        store.librarySelectionAnchor = ""
    const kept = selection.filter(function (id) { return known[id] === true })
    if (kept.length !== selection.length)
        store.librarySelection = kept
    const prunedContexts = {}
    let dropped = false
    for (const key in contexts) {
        if (known[contextInstance(key)])
            prunedContexts[key] = contexts[key]
        else
            dropped = true
    }
    if (dropped)
        store.fileViewContexts = prunedContexts
}

function groupChanged(store) {
    store.libraryRevealUntil = Date.now() + revealWindow
}

function queryChanged(store) {
    if (typeof store.revealFileRows === "function")
        store.revealFileRows()
    store.libraryRevealUntil = Date.now() + revealWindow
}

function railVisible(store) {
    if (!store.librarySidebar)
        return false
    return store.width >= 1180 && store.launcherMode === "minecraft" && store.view === "library"
        && !store.detail && store.workspaceSettings("minecraft").sidebar !== false
}

// Scroll positions count only while the library is the view on screen.
function viewportMoved(store) {
    const viewport = store.libraryViewport
    if (!viewport || viewport.visible !== true || store.view !== "library" || store.viewportSuspended)
        return
    store.retainedViewportY = viewport.contentY
}

function retainLibraryViewport(store) {
    store.viewportRestoreGeneration += 1
    const generation = store.viewportRestoreGeneration
    if (store.view !== "library") {
        store.viewportSuspended = true
        return
    }
    const context = store.activeSearchContext
    Qt.callLater(function () { restoreViewport(store, generation, context) })
}

function restoreViewport(store, generation, context) {
    if (store.viewportRestoreGeneration !== generation || store.view !== "library")
        return
    const viewport = store.libraryViewport
    if (viewport) {
        // The content height must be final before the position is clamped to it.
        const grid = store.libraryGrid
        if (grid && typeof grid.forceLayout === "function")
            grid.forceLayout()
        if (typeof viewport.forceLayout === "function")
            viewport.forceLayout()
        // A scroll begun since the return wins over the position kept from before.
        if (store.activeSearchContext === context && !viewport.moving) {
            const end = Math.max(0, viewport.contentHeight - viewport.height)
            viewport.contentY = Math.max(0, Math.min(store.retainedViewportY, end))
        }
    }
    store.viewportSuspended = false
    if (viewport)
        store.retainedViewportY = viewport.contentY
}

// An undone deletion: the list is read again with the instance current, and
// what was shown of its old self goes.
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
