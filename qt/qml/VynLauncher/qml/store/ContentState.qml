pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import "StoreValues.js" as Values
import "StoreContent.js" as Content

// The current instance's content files on its page: whether the page is open,
// filtering, the search and scroll kept per instance and kind, the file
// selection, single and bulk file actions, the deletion question and the
// import. Changing the view and opening the catalogue are the window's.
QtObject {
    id: content

    required property RequestRouter router
    required property LibraryState library
    required property LaunchState launch
    required property StoreHost host
    required property StoreSurfaces surfaces
    required property string view
    required property string launcherMode
    // The instance page's file list, null while the page is not shown.
    property Item fileList: null

    // Whether the instance page is open.
    property bool detail: false
    property string fileKind: "mod"
    // Only the newest context change restores a scroll position.
    property int contextRestoreGeneration: 0
    property string libraryQuery: ""
    property real libraryScroll: 0
    property var selection: []
    property string selectionAnchor: ""

    // A fresh list of files empties the selection.
    readonly property Connections filesWatch: Connections {
        target: content.launch
        function onFilesArrived() { content.selection = [] }
    }

    readonly property int revealWindow: 320
    readonly property var current: launch.current
    readonly property var files: launch.files
    readonly property string searchText: library.query
    // Through the script library, as the library's rows are: no copy of every record.
    readonly property KeyedRows rows: KeyedRows {
        keyMode: "file"
        rows: Values.same(content.detail && content.view === "library" && content.launcherMode === "minecraft"
                          ? content.visibleFiles() : [])
    }

    signal viewWanted(string view)
    // The window makes the catalogue; its loader has it at once.
    signal catalogWanted()

    onFilesChanged: revealFileRows()
    onSearchTextChanged: revealFileRows()
    onCurrentChanged: restoreSearchContext()
    onFileKindChanged: {
        restoreSearchContext()
        revealFileRows()
    }
    onDetailChanged: {
        restoreSearchContext()
        revealFileRows()
        const memory = host.memory
        if (!detail && memory)
            memory.reclaimLater()
    }

    // The key a file row is selected and kept under.
    function fileKey(f: var): string { return Content.fileKey(f) }

    function currentId(): string {
        return Values.isMap(current) && current.id !== undefined ? String(current.id) : ""
    }

    function isCurrent(id: string): bool {
        return id !== "" && currentId() === id
    }

    function inLibrary(id: string): bool {
        return Values.toList(library.instances).some(instance => Values.isMap(instance) && String(instance.id) === id)
    }

    function openDetail(): void {
        if (!Values.isMap(current))
            return
        viewWanted("library")
        detail = true
        launch.reloadFiles()
    }

    function visibleFiles(): var {
        const kind = fileKind
        const needle = searchText.toLowerCase()
        return Values.toList(files).filter(f => {
            if (!Values.isMap(f) || f.kind !== kind)
                return false
            if (needle === "")
                return true
            const text = (String(f.title || "") + " " + String(f.filename || "") + " " + String(f.description || "")).toLowerCase()
            return text.indexOf(needle) >= 0
        })
    }

    function scrollOffset(): real {
        const viewport = library.viewport
        return viewport ? Number(viewport.contentY) || 0 : 0
    }

    function restoreSearchContext(): void {
        const id = currentId()
        const next = detail && id !== "" ? id + ":" + fileKind : "library"
        const leaving = library.activeSearchContext
        if (next === leaving)
            return
        if (leaving === "library") {
            libraryQuery = library.query
            libraryScroll = scrollOffset()
        } else if (inLibrary(library.contextInstance(leaving))) {
            const contexts = {}
            const saved = Values.isMap(library.fileViewContexts) ? library.fileViewContexts : {}
            for (const key in saved)
                contexts[key] = saved[key]
            contexts[leaving] = { query: library.query, scroll: scrollOffset() }
            library.fileViewContexts = contexts
        }
        library.activeSearchContext = next
        let restored = { query: "", scroll: 0 }
        if (next === "library") {
            restored = { query: libraryQuery, scroll: libraryScroll }
        } else if (Values.isMap(library.fileViewContexts) && Values.isMap(library.fileViewContexts[next])) {
            restored = library.fileViewContexts[next]
        }
        library.query = String(restored.query || "")
        contextRestoreGeneration += 1
        const generation = contextRestoreGeneration
        const scroll = Number(restored.scroll) || 0
        Qt.callLater(() => content.restoreScroll(generation, scroll))
    }

    function restoreScroll(generation: int, scroll: real): void {
        if (contextRestoreGeneration !== generation)
            return
        const viewport = library.viewport
        if (!viewport)
            return
        if (restoreOffset(viewport, scroll))
            return
        library.layOut(viewport)
        const end = Math.max(0, viewport.contentHeight - viewport.height)
        viewport.contentY = Math.max(0, Math.min(scroll, end))
    }

    // The library page restores its own offset where it can; untyped, as the
    // viewport is whatever the page handed in.
    function restoreOffset(viewport: var, scroll: real): bool {
        if (typeof viewport.restoreOffset !== "function")
            return false
        viewport.restoreOffset(scroll)
        return true
    }

    function revealFileRows(): void {
        if (fileList)
            fileList["revealUntil"] = Date.now() + revealWindow
    }

    function toggleSelection(f: var, range: bool): void {
        const key = Content.fileKey(f)
        const chosen = Values.toList(selection)
        const visible = visibleFiles()
        let anchorAt = -1
        let keyAt = -1
        for (let i = 0; i < visible.length; ++i) {
            const k = Content.fileKey(visible[i])
            if (k === selectionAnchor)
                anchorAt = i
            if (k === key)
                keyAt = i
        }
        if (range && anchorAt >= 0 && keyAt >= 0) {
            const held = Content.keySet(chosen)
            for (let i = Math.min(anchorAt, keyAt); i <= Math.max(anchorAt, keyAt); ++i) {
                const k = Content.fileKey(visible[i])
                if (!held[k]) {
                    held[k] = true
                    chosen.push(k)
                }
            }
        } else {
            const at = chosen.indexOf(key)
            if (at >= 0)
                chosen.splice(at, 1)
            else
                chosen.push(key)
        }
        selection = chosen
        selectionAnchor = key
    }

    // The select-all check: "checked", "partial" or "none" over the visible rows.
    function selectAllState(): string {
        const visible = visibleFiles()
        const held = Content.keySet(selection)
        let selected = 0
        for (const f of visible) {
            if (held[Content.fileKey(f)])
                selected += 1
        }
        if (visible.length > 0 && selected === visible.length)
            return "checked"
        return selected > 0 ? "partial" : "none"
    }

    function clickSelectAll(): void {
        if (router.busy)
            return
        if (selectAllState() === "checked")
            selection = []
        else
            selection = visibleFiles().map(f => Content.fileKey(f))
    }

    function selectVisible(): void {
        selection = visibleFiles().map(f => Content.fileKey(f))
    }

    function chooseKind(kind: var): void {
        selection = []
        selectionAnchor = ""
        fileKind = String(kind)
    }

    function actionArgs(id: var, f: var, operation: string): var {
        return { id: id, kind: String(f.kind || ""), world: String(f.world || ""), filename: String(f.filename || ""),
                 operation: operation }
    }

    // Changes to a running instance's files are refused, as its deletion is.
    function fileAction(f: var, operation: string): void {
        const id = currentId()
        if (id === "" || router.busy || router.running || !Values.isMap(f))
            return
        router.busy = true
        router.mc("file_action", actionArgs(current.id, f, operation), function (value) {
            content.router.busy = false
            if (content.isCurrent(id)) {
                content.launch.files = Values.toList(value)
                content.selection = []
            }
        }, function (message) {
            content.router.busy = false
            content.router.error = String(message)
        }, undefined)
    }

    function selectedRows(): var {
        const held = Content.keySet(selection)
        return Values.toList(files).filter(f => Values.isMap(f) && held[Content.fileKey(f)] === true)
    }

    function confirmFileDeletion(file: var): void {
        if (currentId() === "" || router.busy)
            return
        const dialog = surfaces.ensure(surfaces.confirmDeleteLoader)
        if (!dialog)
            return
        const rows = Values.isMap(file) ? [file] : selectedRows()
        dialog.instanceId = currentId()
        dialog.targets = JSON.parse(JSON.stringify(rows))
        if (dialog.targets.length > 0)
            dialog.open()
    }

    function deletionAllowed(targets: var, instanceId: var): bool {
        return !router.busy && !router.running && Values.toList(targets).length > 0 && inLibrary(String(instanceId))
    }

    function bulk(operation: string, targets: var, instanceId: var): void {
        if (currentId() === "" || router.busy || router.running)
            return
        const id = instanceId !== undefined && instanceId !== null && instanceId !== "" ? String(instanceId) : currentId()
        const chosen = targets !== undefined && targets !== null ? Values.toList(targets) : selectedRows()
        const rows = chosen.filter(f => {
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
        router.busy = true
        const next = function () {
            if (rows.length > 0) {
                const f = rows.shift()
                content.router.mc("file_action", content.actionArgs(id, f, wire), function (value) {
                    if (content.isCurrent(id))
                        content.launch.files = Values.toList(value)
                    next()
                }, function (message) {
                    errors.push(String(f.title || f.filename || "") + ": " + String(message))
                    next()
                }, undefined)
                return
            }
            if (errors.length > 0)
                content.router.error = errors.join("\n")
            if (!content.isCurrent(id)) {
                content.router.busy = false
                return
            }
            content.selection = []
            content.router.mc("files", { id: content.current.id }, function (value) {
                const list = Values.toList(value)
                content.launch.fileSnapshots[id] = list
                if (content.isCurrent(id))
                    content.launch.files = list
                content.router.busy = false
            }, function (message) {
                content.router.busy = false
                content.router.error = String(message)
            }, undefined)
        }
        next()
    }

    function importFiles(): void {
        const bridge = host.bridge
        const id = currentId()
        if (!bridge || id === "" || typeof bridge.importFiles !== "function")
            return
        const request = bridge.importFiles(current.id, fileKind, router.t("interface.importFile"))
        if (!request)
            return
        router.callbacks[request] = function (value) {
            if (content.isCurrent(id)) {
                content.launch.files = Values.toList(value)
                content.selection = []
            }
        }
    }

    // Add: the catalogue opens on the kind on screen.
    function addContent(): void {
        catalogWanted()
        const catalog = surfaces.surfaceOf(surfaces.catalogLoader)
        if (!catalog)
            return
        catalog.kind = fileKind
        viewWanted("catalog")
    }
}
