import QtQuick
import QtTest
import QtQuick.Window
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The library state of the store: filters and groups, reloads, the selection,
// moves, patches, deletions and undo, the display helpers and the retained
// scroll position.
TestCase {
    name: "StoreLibrary"
    when: windowShown
    width: 400
    height: 400

    KitStandIn { id: kit }

    // The kit's theme with the light switch the loader pictures follow.
    QtObject {
        id: lightKit
        readonly property QtObject theme: QtObject {
            property bool light: true
            property var settings: ({})
            property var preview: ({})
            readonly property var appearance: ({})
        }
        readonly property QtObject motion: kit.motion
        readonly property var messages: kit.messages
    }

    Component {
        id: flickableComponent
        Flickable {
            width: 300
            height: 400
            contentWidth: 300
            contentHeight: 2000
        }
    }

    Component {
        id: cardComponent
        Item {
            property string instanceId
            property Item artAnchor: Item {}
        }
    }

    property var store: null
    readonly property var five: [
        { id: "a", name: "Alpha" }, { id: "b", name: "Beta" }, { id: "c", name: "Gamma" },
        { id: "d", name: "Delta" }, { id: "e", name: "Epsilon" }
    ]

    function init() {
        fakes.reset()
        i18n.messages = Object.assign({ "ui.all": "All", "ui.ungrouped": "Ungrouped",
                                        "library.selectionLimit": "At most 80",
                                        "units.hours": "h", "units.minutes": "min" }, Fixture.messages)
        core.ready = true
        store = Fixture.createStore(kit)
    }

    function cleanup() {
        fakes.setStartFlag("captureAutomatic", "")
        if (store)
            store.destroy()
        store = null
    }

    function ids(rows) {
        return Array.prototype.map.call(rows, row => row.id)
    }

    function many(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ id: "i" + i, name: "Instance " + i })
        return rows
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function test_visibleInstances_data() {
        return [
            { tag: "all", group: "all", query: "", ids: ["a", "b", "c", "d", "e"] },
            { tag: "search ignores case", group: "all", query: "AB", ids: ["a", "e"] },
            { tag: "search reads names only", group: "all", query: "mods", ids: [] },
            { tag: "ungrouped", group: "", query: "", ids: ["c", "d"] },
            { tag: "Mods", group: "group:Mods", query: "", ids: ["a", "e"] },
            { tag: "mods", group: "group:mods", query: "", ids: ["b"] },
            { tag: "group and search", group: "group:Mods", query: "beta", ids: [] },
            { tag: "vanished group", group: "group:Gone", query: "", ids: [] }
        ]
    }

    function test_visibleInstances(data) {
        store.instances = [{ id: "a", name: "My ABC Pack", group: "Mods" }, { id: "b", name: "Beta", group: "mods" },
                           { id: "c", name: "Gamma" }, { id: "d", name: "Delta", group: "" },
                           { id: "e", name: "abacus", group: "Mods" }]
        store.group = data.group
        store.query = data.query
        compare(ids(store.library.visibleRows), data.ids)
        compare(ids(store.library.rows.rows), data.ids)
    }

    function test_groups_data() {
        return [
            { tag: "first appearance, case counts",
              rows: [{ id: "a", group: "mods" }, { id: "b" }, { id: "c", group: "Mods" }, { id: "d", group: "mods" }],
              groups: [["all", "All", 4], ["", "Ungrouped", 1], ["group:mods", "mods", 2], ["group:Mods", "Mods", 1]] },
            { tag: "ungrouped always there",
              rows: [{ id: "a", group: "X" }],
              groups: [["all", "All", 1], ["", "Ungrouped", 0], ["group:X", "X", 1]] },
            { tag: "empty library", rows: [], groups: [["all", "All", 0], ["", "Ungrouped", 0]] }
        ]
    }

    function test_groups(data) {
        store.instances = data.rows
        compare(store.library.groupChoices.map(g => [g.id, g.label, g.count]), data.groups)
    }

    function test_reload_data() {
        return [
            { tag: "empty preferred takes the first", preferred: "", current: "b", rows: ["a", "b"], expected: "a" },
            { tag: "current kept", preferred: undefined, current: "b", rows: ["a", "b"], expected: "b" },
            { tag: "current vanished", preferred: undefined, current: "x", rows: ["a", "b"], expected: "a" },
            { tag: "preferred", preferred: "b", current: "a", rows: ["a", "b"], expected: "b" },
            { tag: "empty answer", preferred: undefined, current: "a", rows: [], expected: null, capture: true }
        ]
    }

    function test_reload(data) {
        if (data.capture)
            fakes.setStartFlag("captureAutomatic", "library")
        store.current = { id: data.current }
        let done = "not called"
        store.reload(data.preferred, picked => { done = picked ? picked.id : null })
        compare(store.instances.length, 0, "nothing changes before the answer")
        answer("list", data.rows.map(id => ({ id: id, name: id })))
        compare(ids(store.instances), data.rows)
        compare(store.current ? store.current.id : null, data.expected)
        compare(done, data.expected)
        compare(store.capturePending, data.capture === true)
    }

    function test_reloadFailureKeepsTheList() {
        store.instances = five
        store.current = five[1]
        let failed = ""
        store.reload(undefined, undefined, message => { failed = message })
        answer("list", null, "down")
        compare(failed, "down")
        compare(store.instances.length, 5)
        compare(store.current.id, "b")
    }

    function test_currentFollowsTheFirstUntilSet() {
        compare(store.current, null)
        store.instances = five
        compare(store.current.id, "a")
    }

    function test_pruning() {
        store.instances = [{ id: "a" }, { id: "x:y" }, { id: "b" }]
        store.librarySelection = ["a", "x:y", "b"]
        store.library.selectionAnchor = "x:y"
        store.library.fileViewContexts = { "x:y:mod": 1, "a:mod": 2, "b:shader": 3 }
        store.instances = [{ id: "a" }, { id: "x:y" }]
        compare(store.librarySelection, ["a", "x:y"])
        compare(store.library.selectionAnchor, "x:y")
        compare(Object.keys(store.library.fileViewContexts).sort(), ["a:mod", "x:y:mod"])
        store.instances = [{ id: "a" }]
        compare(store.librarySelection, ["a"])
        compare(store.library.selectionAnchor, "")
        compare(Object.keys(store.library.fileViewContexts), ["a:mod"])
    }

    function test_selection_data() {
        return [
            { tag: "range then inside it", steps: [["a", false], ["e", true], ["c", true]],
              selection: ["a", "b", "c", "d", "e"], anchor: "a" },
            { tag: "range upwards", steps: [["d", false], ["b", true]], selection: ["d", "b", "c"], anchor: "d" },
            { tag: "single toggles", steps: [["a", false], ["b", false], ["a", false]], selection: ["b"], anchor: "a" },
            { tag: "no anchor", steps: [["c", true]], selection: ["c"], anchor: "c" },
            { tag: "anchor filtered out", steps: [["a", false], "psi", ["e", true]], selection: ["a"], anchor: "a" }
        ]
    }

    function test_selection(data) {
        store.instances = five
        for (const step of data.steps) {
            if (typeof step === "string")
                store.query = step
            else
                store.library.selection.toggle(five.find(row => row.id === step[0]), step[1])
        }
        compare(store.librarySelection, data.selection)
        compare(store.library.selectionAnchor, data.anchor)
        verify(store.librarySelecting)
        compare(store.error, "")
        compare(ids(store.library.selected), five.map(r => r.id).filter(id => data.selection.indexOf(id) >= 0))
    }

    function test_selectionLimit_data() {
        return [
            { tag: "select-all 80", count: 80, act: s => s.library.selection.selectVisible(), selected: 80, error: false },
            { tag: "select-all 81", count: 81, act: s => s.library.selection.selectVisible(), selected: 1, error: true },
            { tag: "range to 80", count: 81, act: s => s.library.selection.toggle(s.instances[79], true), selected: 80, error: false },
            { tag: "range to 81", count: 81, act: s => s.library.selection.toggle(s.instances[80], true), selected: 1, error: true },
            { tag: "toggle the 81st", count: 81, preset: 80, act: s => s.library.selection.toggle(s.instances[80], false),
              selected: 80, error: true, anchor: "i80" }
        ]
    }

    function test_selectionLimit(data) {
        store.instances = many(data.count)
        if (data.preset) {
            store.librarySelection = many(data.preset).map(r => r.id)
        } else {
            store.library.selection.toggle(store.instances[0], false)
        }
        store.librarySelecting = false
        data.act(store)
        compare(store.librarySelection.length, data.selected)
        compare(store.error, data.error ? "At most 80" : "")
        compare(store.librarySelecting, !data.error)
        if (data.anchor)
            compare(store.library.selectionAnchor, data.anchor)
    }

    function test_choose() {
        store.instances = five
        store.library.selection.choose(five[2], 0)
        compare(store.current.id, "c")
        verify(!store.librarySelecting)
        store.library.selection.choose(five[1], Qt.ControlModifier)
        verify(store.librarySelecting)
        compare(store.librarySelection, ["b"])
        store.library.selection.choose(five[3], 0)
        compare(store.librarySelection, ["b", "d"])
        compare(store.current.id, "c")
        store.busy = true
        store.library.selection.choose(five[4], 0)
        compare(store.librarySelection, ["b", "d"])
    }

    function test_moves_data() {
        return [
            { tag: "third onto first", source: "c", target: "a", sent: ["c", "a", "b", "d", "e"] },
            { tag: "first onto third", source: "a", target: "c", sent: ["b", "c", "a", "d", "e"] },
            { tag: "unpinned onto pinned", pinned: ["a"], source: "b", target: "a", sent: null },
            { tag: "pinned onto unpinned", pinned: ["a"], source: "a", target: "c", sent: null },
            { tag: "onto itself", source: "b", target: "b", sent: null },
            { tag: "unknown", source: "zz", target: "b", sent: null }
        ]
    }

    function test_moves(data) {
        store.instances = five.map(row => Object.assign({ pinned: (data.pinned || []).indexOf(row.id) >= 0 }, row))
        store.library.order.moveInstance(data.source, data.target)
        const call = Quick.lastCall("minecraft", "reorder")
        if (data.sent === null) {
            compare(call, null)
            verify(!store.busy)
            return
        }
        compare(call.args.args.ids, data.sent)
        verify(store.busy)
        compare(ids(store.instances), ["a", "b", "c", "d", "e"], "no change before the answer")
        answer("reorder", data.sent.map(id => ({ id: id })))
        compare(ids(store.instances), data.sent)
        verify(!store.busy)
        compare(store.undoState, { kind: "order", ids: ["a", "b", "c", "d", "e"],
                                   name: five.find(r => r.id === data.source).name })
    }

    function test_moveRelative() {
        store.instances = [{ id: "p", pinned: true }].concat(five)
        store.query = "a"   // hides Beta, next to Alpha in the whole list
        verify(!store.library.order.canMoveRelative("a", -1), "the pinned one stays ahead")
        verify(!store.library.order.canMoveRelative("e", 1))
        verify(!store.library.order.canMoveRelative("zz", 1))
        store.moveRelative("a", -1)
        compare(Quick.lastCall("minecraft", "reorder"), null)
        store.moveRelative("a", 1)
        compare(Quick.lastCall("minecraft", "reorder").args.args.ids, ["p", "b", "a", "c", "d", "e"])
        answer("reorder", null, "disk full")
        compare(store.error, "disk full")
        verify(!store.busy)
        compare(store.undoState, null)
    }

    function test_patch() {
        store.instances = five
        store.librarySelection = ["b", "c"]
        store.library.order.rememberUndo({ kind: "order", ids: ["a"] })
        store.patchLibrary("pinned", true)
        compare(Quick.lastCall("minecraft", "library_patch").args.args, { ids: ["b", "c"], field: "pinned", value: true })
        verify(store.busy)
        answer("library_patch", { instances: five, count: 0, kind: "metadata", field: "pinned", changes: [] })
        compare(store.undoState.kind, "order", "nothing changed, the old record stays")
        verify(!store.busy)

        const rows = [five[1], five[0], five[2], five[3], five[4]]
        store.patchLibrary("group", "Mods", ["b"])
        answer("library_patch", { instances: rows, count: 1, kind: "metadata", field: "group",
                                  changes: [{ id: "b", before: null }] })
        compare(ids(store.instances), ["b", "a", "c", "d", "e"])
        compare(store.undoState, { kind: "metadata", field: "group", changes: [{ id: "b", before: null }], count: 1 })
        compare(store.librarySelection, ["b", "c"])

        store.patchLibrary("pinned", false)
        answer("library_patch", null, "refused")
        compare(store.error, "refused")
        verify(!store.busy)
        compare(store.undoState.field, "group")
    }

    function test_refusals_data() {
        return [
            { tag: "busy", busy: true, running: false, moves: false },
            { tag: "running", busy: false, running: true, moves: true }
        ]
    }

    function test_refusals(data) {
        store.instances = five
        store.librarySelection = ["a"]
        store.library.order.rememberUndo({ kind: "order", ids: ["a", "b", "c", "d", "e"] })
        store.busy = data.busy
        store.running = data.running
        core.reset()
        store.patchLibrary("pinned", true)
        store.removeInstance(five[0])
        store.undoLast()
        store.patchLibrary("pinned", true, [])
        compare(core.calls.length, 0)
        store.library.order.moveInstance("a", "b")
        compare(core.calls.length, data.moves ? 1 : 0)
        store.instanceTarget = five[0]
        verify(store.confirmInstanceDelete.actionEnabled === false)
    }

    function test_undo_data() {
        return [
            { tag: "deleted", record: { kind: "deleted", key: "k1", id: "c", name: "Gamma", place: 2 },
              action: "recovery_restore", answer: { id: "c" }, reloads: true, current: "c" },
            { tag: "group", record: { kind: "group", id: "b", name: "Beta", group: "", expected: "Mods" },
              action: "recovery_group", answer: { id: "b" }, reloads: true, current: "b" },
            { tag: "metadata", record: { kind: "metadata", field: "pinned", changes: [{ id: "a", before: null }], count: 1 },
              action: "library_undo", answer: [{ id: "d" }, { id: "a" }], reloads: false, current: "d" },
            { tag: "order", record: { kind: "order", ids: ["e", "d", "c", "b", "a"], name: "Alpha" },
              action: "reorder", answer: [{ id: "e" }, { id: "d" }], reloads: false, current: "e" }
        ]
    }

    function test_undo(data) {
        store.instances = five
        store.current = five[4]
        store.library.order.rememberUndo(data.record)
        store.undoLast()
        const call = Quick.lastCall("minecraft", data.action)
        compare(call.args.args, data.record)
        verify(store.library.undoBusy)
        verify(store.busy)
        answer(data.action, data.answer)
        verify(!store.library.undoBusy)
        verify(!store.busy)
        compare(store.undoState, null)
        if (data.reloads) {
            answer("list", five)
        } else {
            compare(Quick.lastCall("minecraft", "list"), null)
            compare(ids(store.instances), ids(data.answer))
            if (data.current === "e")
                compare(store.current.id, "e", "the current instance stays when listed")
        }
        compare(store.current.id, data.current)
    }

    function test_undoOfAnUnknownKind() {
        const record = { kind: "snapshot", id: "a" }
        store.library.order.rememberUndo(record)
        store.undoLast()
        compare(Quick.calls("minecraft").length, 0)
        compare(store.library.undoError, "Something went wrong")
        compare(store.undoState, record)
        verify(!store.library.undoBusy)
        verify(!store.busy)
    }

    function test_failedUndoKeepsTheRecord() {
        store.instances = five
        const record = { kind: "order", ids: ["b", "a", "c", "d", "e"], name: "Beta" }
        store.library.order.rememberUndo(record)
        store.undoLast()
        answer("reorder", null, "locked")
        compare(store.library.undoError, "locked")
        compare(store.undoState, record)
        verify(!store.library.undoBusy)
        verify(!store.busy)

        // Tried again; a change remembered meanwhile is not cleared by the answer.
        store.undoLast()
        compare(store.library.undoError, "")
        const newer = { kind: "group", id: "a", name: "Alpha", group: "", expected: "X" }
        store.library.order.rememberUndo(newer)
        answer("reorder", five)
        compare(store.undoState, newer)
    }

    function test_rememberGroupMove() {
        store.library.undoError = "old"
        store.rememberGroupMove({ id: "a", name: "Alpha", group: "Mods" }, "Mods")
        compare(store.undoState, null)
        compare(store.library.undoError, "old")
        store.rememberGroupMove({ id: "a", name: "Alpha" }, "Mods")
        compare(store.undoState, { kind: "group", id: "a", name: "Alpha", group: "Mods", expected: "" })
        compare(store.library.undoError, "")
    }

    function test_deleteTheOpenInstance() {
        store.destroy()
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces(["PackUpdates"]) })
        const dialog = store.ensurePackUpdates()
        dialog.instance = { id: "b" }
        dialog.open()
        let closed = 0
        dialog.closed.connect(() => closed += 1)
        // The window's own monitor: a plan it forgets is asked for again.
        const monitor = store.packUpdateMonitor
        store.instances = five
        store.current = five[1]
        store.detail = true
        store.instanceTarget = five[1]
        verify(store.confirmInstanceDelete.actionEnabled)
        compare(store.confirmInstanceDelete.message, "Beta")
        store.confirmInstanceDelete.confirmed()
        compare(Quick.lastCall("minecraft", "delete_with_undo").args.args, { id: "b" })
        const receipt = { kind: "deleted", key: "k", id: "b", name: "Beta", place: 1 }
        answer("delete_with_undo", receipt)
        compare(store.undoState, receipt)
        verify(!store.detail)
        answer("list", [five[0], five[2]])
        compare(store.current.id, "a")

        store.undoLast()
        answer("recovery_restore", five[1])
        compare(closed, 1)
        compare(monitor.revisions["b"], undefined, "forgotten once the list is there")
        answer("list", five)
        compare(store.current.id, "b")
        compare(monitor.revisions["b"], 1)
    }

    function test_deleteFailure() {
        store.instances = five
        store.removeInstance(five[0])
        answer("delete_with_undo", null, "in use")
        compare(store.error, "in use")
        verify(!store.busy)
        compare(store.undoState, null)
        compare(Quick.lastCall("minecraft", "list"), null)
    }

    function test_fileSize_data() {
        return [
            { tag: "missing", value: undefined, text: "0 B" },
            { tag: "not a number", value: "many", text: "0 B" },
            { tag: "1023", value: 1023, text: "1023 B" },
            { tag: "1024", value: 1024, text: "1.0 KB" },
            { tag: "text 2048", value: "2048", text: "2.0 KB" },
            { tag: "MiB", value: 1048576, text: "1.0 MB" },
            { tag: "largest unit", value: 5 * 1024 * 1024 * 1024 * 1024, text: "5120.0 GB" },
            { tag: "Russian", language: "ru", value: 1536, text: "1.5 КБ" },
            { tag: "Ukrainian region", language: "uk.UA", value: 10, text: "10 Б" },
            { tag: "not Russian", language: "rue", value: 1536, text: "1.5 KB" }
        ]
    }

    function test_fileSize(data) {
        if (data.language)
            i18n.configure(data.language, false)
        compare(store.fileSize(data.value), data.text)
    }

    function test_duration_data() {
        return [
            { tag: "missing", value: undefined, text: "0 h" },
            { tag: "zero", value: 0, text: "0 h" },
            { tag: "under a minute", value: 59999, text: "0 h" },
            { tag: "a minute", value: 60000, text: "1 min" },
            { tag: "hour and a half", value: 5400000, text: "1 h 30 min" },
            { tag: "two hours", value: 7200000, text: "2 h" }
        ]
    }

    function test_duration(data) {
        compare(store.duration(data.value), data.text)
    }

    function test_colors_data() {
        return [
            { tag: "gold", color: "gold", value: "#eac476" },
            { tag: "amber", color: "amber", value: "#eac476" },
            { tag: "graphite", color: "graphite", value: "#758091" },
            { tag: "custom", color: "custom", value: "#5b9fff" },
            { tag: "hex", color: "#ff0000", value: "#5b9fff" },
            { tag: "inherited name", color: "constructor", value: "#5b9fff" },
            { tag: "no record", record: null, value: "#5b9fff" }
        ]
    }

    function test_colors(data) {
        compare(store.instanceColor(data.record === null ? null : { color: data.color }), data.value)
    }

    function test_loaderIcon_data() {
        return [
            { tag: "quilt light", light: true, loader: "quilt", file: "loaders/quilt.svg" },
            { tag: "forge light", light: true, loader: "forge", file: "loaders/forge-light.svg" },
            { tag: "fabric dark", light: false, loader: "fabric", file: "loaders/fabric.svg" },
            { tag: "vanilla", light: true, loader: "vanilla", file: "minecraft.svg" },
            { tag: "unknown", light: false, loader: "../x", file: "minecraft.svg" }
        ]
    }

    function test_loaderIcon(data) {
        if (data.light) {
            store.destroy()
            store = Fixture.createStore(lightKit)
        }
        compare(store.loaderIcon({ loader: data.loader }), core.assets + data.file)
    }

    function test_icon_data() {
        const dirt = "instance-icons/dirt.png"
        return [
            { tag: "no icon", icon: undefined, asset: dirt },
            { tag: "asset", icon: "/assets/instance-icons/grass.png", asset: "instance-icons/grass.png" },
            { tag: "asset going up", icon: "/assets/../secret.png", asset: dirt },
            { tag: "asset going up inside", icon: "/assets/a/../../b.png", asset: dirt },
            { tag: "backslash", icon: "/assets/a\\..\\b.png", asset: dirt },
            { tag: "empty segment", icon: "/assets/a//b.png", asset: dirt },
            { tag: "bare prefix", icon: "/assets/", asset: dirt },
            { tag: "web", icon: "https://example.org/i.png", same: true },
            { tag: "plain web", icon: "http://example.org/i.png", asset: dirt },
            { tag: "data", icon: "data:image/png;base64,AAAA", same: true },
            { tag: "data not base64", icon: "data:image/svg+xml,<svg/>", asset: dirt },
            { tag: "file", icon: "file:///home/p/i.png", same: true },
            { tag: "file of another host", icon: "file://server/share/i.png", asset: dirt },
            { tag: "resource", icon: "qrc:/x.png", asset: dirt }
        ]
    }

    function test_icon(data) {
        compare(store.icon({ icon: data.icon }), data.same ? data.icon : core.assets + data.asset)
    }

    function test_cardArtAndBadges() {
        const grid = Qt.createQmlObject("import QtQuick; Item {}", store.contentItem)
        const a = cardComponent.createObject(grid, { instanceId: "a" })
        const b = cardComponent.createObject(grid, { instanceId: "b" })
        store.library.grid = grid
        compare(store.cardArt("b"), b.artAnchor)
        compare(store.cardArt("zz"), null)
        compare(store.packUpdateCount(five[0]), 0)
        compare(store.packChannel(five[0]), null)
        // Openers of dialogs the window does not have open nothing.
        store.showDna(five[0])
        store.showSharedPackUpdates(five[0])
        store.showAiLogs(five[0])
        store.showContentDetails({})
    }

    Component {
        id: focusCardComponent
        Item {
            property string instanceId
            width: 10
            height: 10
        }
    }

    function test_focusLibraryAnchor_data() {
        return [
            { tag: "anchor's card", anchor: "b", focused: "b" },
            { tag: "card not shown", anchor: "c", focused: "search" },
            { tag: "no anchor", anchor: "", focused: "search" }
        ]
    }

    function test_focusLibraryAnchor(data) {
        const stage = Window.contentItem
        const grid = Qt.createQmlObject("import QtQuick; Item {}", stage)
        const search = Qt.createQmlObject("import QtQuick; TextInput { objectName: 'search' }", stage)
        cardComponent.createObject(grid, { instanceId: "a" })
        focusCardComponent.createObject(grid, { instanceId: "b", objectName: "b" })
        store.library.grid = grid
        store.library.search = search
        store.library.selectionAnchor = data.anchor
        store.library.selection.focusAnchor()
        compare(stage.Window.activeFocusItem.objectName, data.focused)
        grid.destroy()
        search.destroy()
    }

    function test_railVisible_data() {
        return [
            { tag: "no rail yet", sidebar: false, width: 1280, settings: {}, visible: false },
            { tag: "rail", sidebar: true, width: 1280, settings: {}, visible: true },
            { tag: "narrow", sidebar: true, width: 1100, settings: {}, visible: false },
            { tag: "switched off", sidebar: true, width: 1280, settings: { workspaceLayouts: { minecraft: { sidebar: false } } },
              visible: false }
        ]
    }

    function test_railVisible(data) {
        store.settings = data.settings
        store.width = data.width
        store.library.sidebar = data.sidebar ? Qt.createQmlObject("import QtQml; QtObject {}", store) : null
        compare(store.libraryRailVisible, data.visible)
        if (data.visible) {
            store.detail = true
            verify(!store.libraryRailVisible)
        }
    }

    function test_viewportRetention() {
        const viewport = flickableComponent.createObject(Window.contentItem)
        store.library.viewport = viewport
        viewport.contentY = 700
        compare(store.library.retainedViewportY, 700)
        store.view = "catalog"
        verify(store.library.viewportSuspended)
        viewport.contentY = 0
        compare(store.library.retainedViewportY, 700, "a hidden library does not record its position")
        store.view = "library"
        tryCompare(viewport, "contentY", 700, Quick.ms(5000))
        verify(!store.library.viewportSuspended)

        // Shorter content meanwhile: clamped to the new end; shorter than the
        // viewport: the top.
        for (const [height, expected] of [[900, 500], [100, 0]]) {
            store.view = "news"
            viewport.contentY = 0
            viewport.contentHeight = height
            store.view = "library"
            tryCompare(store.library, "viewportSuspended", false, Quick.ms(5000))
            compare(viewport.contentY, expected)
            compare(store.library.retainedViewportY, expected)
        }
        viewport.destroy()
    }

    // Scrolling begun on the way back is not undone by the kept position.
    function test_scrollOnReturnWins() {
        const viewport = flickableComponent.createObject(Window.contentItem)
        store.library.viewport = viewport
        viewport.contentY = 700
        store.view = "catalog"
        viewport.contentY = 0
        store.view = "library"
        viewport.flick(0, -1500)
        verify(viewport.moving)
        wait(0)
        verify(viewport.contentY < 700, "the restore took over a scroll in progress")
        verify(!store.library.viewportSuspended)
        viewport.cancelFlick()
        viewport.destroy()
    }

    function test_onlyTheLatestRestoreActs() {
        const viewport = flickableComponent.createObject(Window.contentItem)
        store.library.viewport = viewport
        viewport.contentY = 300
        store.view = "catalog"
        store.view = "library"
        store.library.retainViewport()
        const generation = store.library.viewportRestoreGeneration
        store.view = "catalog"
        wait(0)
        verify(store.library.viewportSuspended, "the deferred steps of older calls did nothing")
        compare(store.library.viewportRestoreGeneration, generation + 1)
        viewport.destroy()
    }
}
