pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import "StoreValues.js" as Values

// The library as the core last sent it, and what the pages derive from it: the
// rows that pass the group filter and the search text, the group choices, the
// selection and the order, and the state that must follow a new list
// (selection, anchor, file-view contexts, the entrance window). The core sorts
// and edits the records; nothing here does.
QtObject {
    id: library

    required property RequestRouter router
    required property LaunchState launch
    required property SettingsWriter settings
    // What decides whether the rail shows: the window's width, its mode and
    // view, and whether an instance page is open.
    required property real width
    required property string launcherMode
    required property string view
    required property bool detail
    // Items the pages hand in, each null while its page is not shown.
    property QtObject sidebar: null
    property Flickable viewport: null
    property Item grid: null
    property Item search: null
    // The pack-update dialog among the surfaces, and the update monitor (may be null).
    required property StoreSurfaces surfaces
    required property QtObject monitor

    // The instances as the core sent them, keyed by id: list answers go
    // straight in, as the bridge read them. `instances` is the same list for
    // script readers, made at its first read; a script write of it goes into
    // the model too.
    readonly property InstanceRows model: InstanceRows {
        id: listed
        onRowsChanged: library.listChanged()
    }
    property alias instances: listed.records
    property string group: "all"
    property string query: ""
    property real revealUntil: Date.now() + revealWindow
    property real retainedViewportY: 0
    property bool viewportSuspended: false
    // Only the newest return to the library restores its position.
    property int viewportRestoreGeneration: 0
    property var fileViewContexts: ({})
    property string activeSearchContext: "library"

    readonly property int revealWindow: 460

    // Derived in the models, once per change of the list or a filter.
    readonly property var visibleRows: rows.rows
    readonly property var groupChoices: modelGroups()
    readonly property bool railVisible: sidebar !== null && width >= 1180 && launcherMode === "minecraft"
                                        && view === "library" && !detail
                                        && settings.workspaceSettings("minecraft").sidebar !== false
    // The rows that pass the group filter and the search text, by key.
    readonly property InstanceRows rows: InstanceRows {
        source: library.model
        filter: library.group
        query: library.query
    }

    readonly property LibrarySelection selection: LibrarySelection {
        id: selector
        requests: library.router
        visibleRows: library.visibleRows
        listed: library.model
        shown: library.rows
        grid: library.grid
        search: library.search
        onChosen: instance => library.launch.selectInstance(instance)
    }
    property alias selecting: selector.selecting
    property alias selectionIds: selector.ids
    property alias selectionAnchor: selector.anchor
    readonly property alias selected: selector.selected

    readonly property LibraryOrder order: LibraryOrder {
        id: order
        requests: library.router
        listed: library.model
        selection: selector
        onListArrived: rows => library.takeList(rows)
        onRowsArrived: rows => library.acceptLibraryRows(rows)
        onRemoved: id => {
            if (library.launch.current && library.launch.current.id === id)
                library.currentRemoved()
            library.reload()
        }
        onRestored: instance => library.completeRestore(instance)
        onRegrouped: id => library.reload(id)
    }
    property alias undoState: order.undoState
    property alias undoBusy: order.undoBusy
    property alias undoError: order.undoError

    // The current instance went to the recovery bin: its page closes.
    signal currentRemoved()
    // A list answer left the library empty.
    signal emptied()

    function listChanged(): void {
        const ids = Values.toList(selector.ids)
        const contexts = Values.isMap(fileViewContexts) ? fileViewContexts : {}
        // Nothing to check against the new list: no pass over it.
        if (selector.anchor !== "" || ids.length > 0 || Object.keys(contexts).length > 0)
            pruneToList(ids, contexts)
        revealUntil = Date.now() + revealWindow
    }
    // Every change of view keeps or restores the scroll position.
    onViewChanged: retainViewport()
    onGroupChanged: revealUntil = Date.now() + revealWindow
    onQueryChanged: revealUntil = Date.now() + revealWindow

    function groupOf(instance: var): string {
        return Values.isMap(instance) && instance.group ? String(instance.group) : ""
    }

    // The filter value an instance answers to: "group:" + its group, or "" when ungrouped.
    function filterValue(instance: var): string {
        const name = groupOf(instance)
        return name === "" ? "" : "group:" + name
    }

    function reload(preferredId: var, onDone: var, onError: var): void {
        router.mc("list", {}, function (answer) {
            const preferred = typeof preferredId === "string" ? preferredId
                            : (library.launch.current ? String(library.launch.current.id) : "")
            library.takeList(answer)
            Qt.callLater(library.launch.refreshRecentServers)
            const picked = library.pickListed(preferred)
            library.launch.selectInstance(picked)
            if (!picked)
                library.emptied()
            if (typeof onDone === "function")
                onDone(picked)
        }, onError)
    }

    // A list answer into the model, untouched by script on the way. The
    // records script holds stand while the list is the same.
    function takeList(list: var): void {
        model.take(list)
    }

    function acceptLibraryRows(list: var): void {
        const id = launch.current ? String(launch.current.id) : ""
        takeList(list)
        launch.current = pickListed(id)
    }

    // The listed record of the preferred id, else the first, else null.
    function pickListed(preferred: string): var {
        const found = model.record(preferred)
        return found !== null ? found : model.first
    }

    function visibleInstances(list: var, filter: string, text: string): var {
        const needle = text.toLowerCase()
        // Filtered where it lies: the filter makes the one copy.
        return Array.prototype.filter.call(Values.isList(list) ? list : [], instance => {
            if (!Values.isMap(instance))
                return false
            if (filter !== "all" && library.filterValue(instance) !== filter)
                return false
            return needle === "" || String(instance.name || "").toLowerCase().indexOf(needle) >= 0
        })
    }

    // The group choices of the model's list.
    function modelGroups(): var {
        const choices = [
            { id: "all", label: router.t("ui.all"), count: model.count },
            { id: "", label: router.t("ui.ungrouped"), count: model.ungrouped }
        ]
        for (const entry of model.groups)
            choices.push({ id: "group:" + entry.name, label: entry.name, count: entry.count })
        return choices
    }

    function groups(list: var): var {
        const all = Values.isList(list) ? list : []
        let ungrouped = 0
        const named = []
        const counts = Object.create(null)
        for (let i = 0; i < all.length; ++i) {
            const name = groupOf(all[i])
            if (name === "") {
                ungrouped += 1
            } else if (counts[name] === undefined) {
                counts[name] = 1
                named.push(name)
            } else {
                counts[name] += 1
            }
        }
        const choices = [
            { id: "all", label: router.t("ui.all"), count: all.length },
            { id: "", label: router.t("ui.ungrouped"), count: ungrouped }
        ]
        for (const name of named)
            choices.push({ id: "group:" + name, label: name, count: counts[name] })
        return choices
    }

    // The instance id a file-view context key belongs to. Keys are the id, a
    // colon and the view; the id itself may hold colons, so the last one separates them.
    function contextInstance(key: string): string {
        const at = key.lastIndexOf(":")
        return at < 0 ? key : key.substring(0, at)
    }

    // The selection, its anchor and the file-view contexts keep only instances of the list.
    function pruneToList(ids: var, contexts: var): void {
        if (selector.anchor !== "" && !model.contains(selector.anchor))
            selector.anchor = ""
        const kept = ids.filter(id => library.model.contains(String(id)))
        if (kept.length !== ids.length)
            selector.ids = kept
        const prunedContexts = {}
        let dropped = false
        for (const key in contexts) {
            if (model.contains(contextInstance(key)))
                prunedContexts[key] = contexts[key]
            else
                dropped = true
        }
        if (dropped)
            fileViewContexts = prunedContexts
    }

    // Scroll positions count only while the library is the view on screen.
    readonly property Connections viewportWatch: Connections {
        target: library.viewport
        function onContentYChanged() { library.viewportMoved() }
    }

    function viewportMoved(): void {
        if (!viewport || !viewport.visible || view !== "library" || viewportSuspended)
            return
        retainedViewportY = viewport.contentY
    }

    function retainViewport(): void {
        viewportRestoreGeneration += 1
        const generation = viewportRestoreGeneration
        if (view !== "library") {
            viewportSuspended = true
            return
        }
        const context = activeSearchContext
        Qt.callLater(() => library.restoreViewport(generation, context))
    }

    function restoreViewport(generation: int, context: string): void {
        if (viewportRestoreGeneration !== generation || view !== "library")
            return
        const flick = viewport
        if (flick) {
            // The content height must be final before the position is clamped to it.
            layOut(grid)
            layOut(flick)
            // A scroll begun since the return wins over the position kept from before.
            if (activeSearchContext === context && !flick.moving) {
                const end = Math.max(0, flick.contentHeight - flick.height)
                flick.contentY = Math.max(0, Math.min(retainedViewportY, end))
            }
        }
        viewportSuspended = false
        if (flick)
            retainedViewportY = flick.contentY
    }

    // Views and the pages' own grids lay out on demand; anything else has nothing to force.
    // Untyped: whatever item the page handed in.
    function layOut(item: var): void {
        if (item && typeof item.forceLayout === "function")
            item.forceLayout()
    }

    // An undone deletion: the list is read again with the instance current, and
    // what was shown of its old self goes.
    function completeRestore(instance: var): void {
        if (!Values.isMap(instance))
            return
        const id = String(instance.id)
        const dialog = surfaces ? surfaces.surfaceOf(surfaces.packUpdatesLoader) : null
        if (dialog && Values.isMap(dialog.instance) && dialog.instance.id === id && typeof dialog.close === "function")
            dialog.close()
        reload(id, function () {
            const updates = library.monitor
            if (updates && typeof updates["invalidate"] === "function")
                updates["invalidate"](id)
        }, undefined)
    }
}
