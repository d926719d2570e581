.pragma library
.import "StoreValues.js" as Values

// The current instance's content files on its page: filtering, the search and
// scroll kept per instance and kind, the file selection, single and bulk file
// actions, the deletion confirmation and the import. State lives on the store
// (the main window); these functions take it first.

const revealWindow = 320

function fileKey(f) {
    if (!Values.isMap(f))
        return ""
    return String(f.kind || "") + "/" + String(f.world || "") + "/" + String(f.filename || "")
}

function currentId(store) {
    return Values.isMap(store.current) && store.current.id !== undefined ? String(store.current.id) : ""
}

function isCurrent(store, id) {
    return id !== "" && currentId(store) === id
}

function inLibrary(store, id) {
    return Values.toList(store.instances).some(function (instance) {
        return Values.isMap(instance) && String(instance.id) === id
    })
}

// A set of keys made once per change, so membership stays linear over large lists.
function keySet(keys) {
    const set = Object.create(null)
    for (const key of Values.toList(keys))
        set[key] = true
    return set
}

function openDetail(store) {
    if (!Values.isMap(store.current))
        return
    store.view = "library"
    store.detail = true
    store.reloadFiles()
}

function visibleFiles(store) {
    const kind = store.fileKind
    const query = String(store.query || "").toLowerCase()
    return Values.toList(store.files).filter(function (f) {
        if (!Values.isMap(f) || f.kind !== kind)
            return false
        if (query === "")
            return true
        const text = (String(f.title || "") + " " + String(f.filename || "") + " " + String(f.description || "")).toLowerCase()
        return text.indexOf(query) >= 0
    })
}

function contentRows(store) {
    if (!store.detail || store.view !== "library" || store.launcherMode !== "minecraft")
        return []
    return visibleFiles(store)
}

// The instance id of a context key: everything before its last ":", so an id
// holding a colon keeps its own context.
function contextInstance(key) {
    const at = key.lastIndexOf(":")
    return at < 0 ? key : key.substring(0, at)
}

function scrollOffset(store) {
    const viewport = store.libraryViewport
    return viewport ? Number(viewport.contentY) || 0 : 0
}

function restoreSearchContext(store) {
    const id = currentId(store)
    const next = store.detail && id !== "" ? id + ":" + store.fileKind : "library"
    const leaving = store.activeSearchContext
    if (next === leaving)
        return
    if (leaving === "library") {
        store.libraryQuery = store.query
        store.libraryScroll = scrollOffset(store)
    } else if (inLibrary(store, contextInstance(leaving))) {
        const contexts = {}
        const saved = Values.isMap(store.fileViewContexts) ? store.fileViewContexts : {}
        for (const key in saved)
            contexts[key] = saved[key]
        contexts[leaving] = { query: store.query, scroll: scrollOffset(store) }
        store.fileViewContexts = contexts
    }
    store.activeSearchContext = next
    let restored = { query: "", scroll: 0 }
    if (next === "library") {
        restored = { query: store.libraryQuery, scroll: store.libraryScroll }
    } else if (Values.isMap(store.fileViewContexts) && Values.isMap(store.fileViewContexts[next])) {
        restored = store.fileViewContexts[next]
    }
    store.query = String(restored.query || "")
    store.contextRestoreGeneration += 1
    const generation = store.contextRestoreGeneration
    const scroll = Number(restored.scroll) || 0
    Qt.callLater(function () {
        if (store.contextRestoreGeneration !== generation)
            return
        const viewport = store.libraryViewport
        if (!viewport)
            return
        if (typeof viewport.restoreOffset === "function") {
            viewport.restoreOffset(scroll)
            return
        }
        if (typeof viewport.forceLayout === "function")
            viewport.forceLayout()
        const end = Math.max(0, viewport.contentHeight - viewport.height)
        viewport.contentY = Math.max(0, Math.min(scroll, end))
    })
}

function revealFileRows(store) {
    const list = store.fileList
    if (list)
        list.revealUntil = Date.now() + revealWindow
}

function filesChanged(store) {
    revealFileRows(store)
}

function detailChanged(store) {
    restoreSearchContext(store)
    revealFileRows(store)
    if (!store.detail) {
        const memory = store.hostEnv ? store.hostEnv.memory : null
        if (memory)
            memory.reclaimLater()
    }
}

function fileKindChanged(store) {
    restoreSearchContext(store)
    revealFileRows(store)
}

function currentChanged(store) {
    restoreSearchContext(store)
}

function toggleSelection(store, f, range) {
    const key = fileKey(f)
    const selection = Values.toList(store.selection)
    const visible = visibleFiles(store)
    let anchorAt = -1
    let keyAt = -1
    for (let i = 0; i < visible.length; ++i) {
        const k = fileKey(visible[i])
        if (k === store.selectionAnchor)
            anchorAt = i
        if (k === key)
            keyAt = i
    }
    if (range && anchorAt >= 0 && keyAt >= 0) {
        const held = keySet(selection)
        for (let i = Math.min(anchorAt, keyAt); i <= Math.max(anchorAt, keyAt); ++i) {
            const k = fileKey(visible[i])
            if (!held[k]) {
                held[k] = true
                selection.push(k)
            }
        }
    } else {
        const at = selection.indexOf(key)
        if (at >= 0)
            selection.splice(at, 1)
        else
            selection.push(key)
    }
    store.selection = selection
    store.selectionAnchor = key
}

// The select-all check: "checked", "partial" or "none" over the visible rows.
function selectAllState(store) {
    const visible = visibleFiles(store)
    const held = keySet(store.selection)
    let selected = 0
    for (const f of visible) {
        if (held[fileKey(f)])
            selected += 1
    }
    if (visible.length > 0 && selected === visible.length)
        return "checked"
    return selected > 0 ? "partial" : "none"
}

function clickSelectAll(store) {
    if (store.busy)
        return
    if (selectAllState(store) === "checked")
        store.selection = []
    else
        store.selection = visibleFiles(store).map(fileKey)
}

function chooseKind(store, kind) {
    store.selection = []
    store.selectionAnchor = ""
    store.fileKind = String(kind)
}

function actionArgs(id, f, operation) {
    return { id: id, kind: String(f.kind || ""), world: String(f.world || ""), filename: String(f.filename || ""),
             operation: operation }
}

// Changes to a running instance's files are refused, as its deletion is.
function fileAction(store, f, operation) {
    const id = currentId(store)
    if (id === "" || store.busy || store.running || !Values.isMap(f))
        return
    store.busy = true
    store.mc("file_action", actionArgs(store.current.id, f, operation), function (value) {
        store.busy = false
        if (isCurrent(store, id)) {
            store.files = Values.toList(value)
            store.selection = []
        }
    }, function (message) {
        store.busy = false
        store.error = String(message)
    })
}

function selectedRows(store) {
    const held = keySet(store.selection)
    return Values.toList(store.files).filter(function (f) { return Values.isMap(f) && held[fileKey(f)] === true })
}

function confirmFileDeletion(store, file) {
    if (currentId(store) === "" || store.busy)
        return
    const dialog = store.ensureConfirmDelete()
    if (!dialog)
        return
    const rows = Values.isMap(file) ? [file] : selectedRows(store)
    dialog.instanceId = currentId(store)
    dialog.targets = JSON.parse(JSON.stringify(rows))
    if (dialog.targets.length > 0)
        dialog.open()
}

function deletionItems(targets) {
    return Values.toList(targets).map(function (f) { return String(f.title || "") !== "" ? String(f.title) : String(f.filename || "") })
}

function deletionAllowed(store, targets, instanceId) {
    return !store.busy && !store.running && Values.toList(targets).length > 0 && inLibrary(store, String(instanceId))
}

function bulk(store, operation, targets, instanceId) {
    if (currentId(store) === "" || store.busy || store.running)
        return
    const id = instanceId !== undefined && instanceId !== null && instanceId !== "" ? String(instanceId) : currentId(store)
    const chosen = targets !== undefined && targets !== null ? Values.toList(targets) : selectedRows(store)
    const rows = chosen.filter(function (f) {
        if (!Values.isMap(f))
            return false
        if (operation === "enable")
            return f.enabled !== true
        if (operation === "disable")
            return f.enabled !== false
        return operation === "delete"
    })
    const wire = operation === "delete" ? "delete" : "toggle"
    const errors = []
    store.busy = true
    const next = function () {
        if (rows.length > 0) {
            const f = rows.shift()
            store.mc("file_action", actionArgs(id, f, wire), function (value) {
                if (isCurrent(store, id))
                    store.files = Values.toList(value)
                next()
            }, function (message) {
                errors.push(String(f.title || f.filename || "") + ": " + String(message))
                next()
            })
            return
        }
        if (errors.length > 0)
            store.error = errors.join("\n")
        if (!isCurrent(store, id)) {
            store.busy = false
            return
        }
        store.selection = []
        store.mc("files", { id: store.current.id }, function (value) {
            const list = Values.toList(value)
            store.fileSnapshots[id] = list
            if (isCurrent(store, id))
                store.files = list
            store.busy = false
        }, function (message) {
            store.busy = false
            store.error = String(message)
        })
    }
    next()
}

function importFiles(store) {
    const bridge = store.hostEnv ? store.hostEnv.bridge : null
    const id = currentId(store)
    if (!bridge || id === "" || typeof bridge.importFiles !== "function")
        return
    const request = bridge.importFiles(store.current.id, store.fileKind, store.t("interface.importFile"))
    if (!request)
        return
    store.callbacks[request] = function (value) {
        if (isCurrent(store, id)) {
            store.files = Values.toList(value)
            store.selection = []
        }
    }
}

// Add: the catalogue opens on the kind on screen.
function addContent(store) {
    const catalog = store.ensureCatalog()
    if (!catalog)
        return
    catalog.kind = store.fileKind
    store.view = "catalog"
}
