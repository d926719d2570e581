import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The library state over a router of its own and the fake core: no window.
TestCase {
    name: "LibraryState"

    Component {
        id: objectsComponent
        QtObject {
            id: objects
            property bool detail: true
            property int emptied: 0
            property int currentRemoved: 0
            readonly property RequestRouter router: RequestRouter {
                id: router
                bridge: core
                translations: i18n
            }
            readonly property SettingsWriter writer: SettingsWriter {
                id: writer
                requests: router
                ready: true
                launcherMode: "minecraft"
            }
            readonly property LaunchState launch: LaunchState {
                id: launch
                router: router
                settings: writer
                listed: library.model
                shown: false
                view: "library"
                launcherMode: "minecraft"
                surfaces: null
                handoff: null
                vynMode: null
            }
            readonly property LibraryState library: LibraryState {
                id: library
                router: router
                launch: launch
                settings: writer
                width: 1280
                launcherMode: "minecraft"
                view: "library"
                detail: objects.detail
                sidebar: null
                viewport: null
                grid: null
                search: null
                surfaces: null
                monitor: null
                onEmptied: objects.emptied += 1
                onCurrentRemoved: objects.currentRemoved += 1
            }
        }
    }

    SignalSpy { id: resets; signalName: "modelReset" }
    SignalSpy { id: changes; signalName: "dataChanged" }
    SignalSpy { id: removals; signalName: "rowsRemoved" }

    property var objects: null
    property LibraryState library: null
    readonly property var alpha: ({ id: "a", name: "Alpha" })
    readonly property var beta: ({ id: "b", name: "Beta", group: "Modded" })

    function init() {
        fakes.reset()
        objects = objectsComponent.createObject(null)
        library = objects.library
    }

    function cleanup() {
        if (objects)
            objects.destroy()
        objects = null
        library = null
    }

    // A list answer makes the preferred instance current, else the one that
    // was, else the first; an empty list says so.
    function test_reloadPicks_data() {
        return [
            { tag: "preferred", before: "a", preferred: "b", rows: ["a", "b"], current: "b", emptied: 0 },
            { tag: "kept", before: "b", preferred: undefined, rows: ["a", "b"], current: "b", emptied: 0 },
            { tag: "gone: the first", before: "b", preferred: "x", rows: ["a"], current: "a", emptied: 0 },
            { tag: "empty", before: "a", preferred: undefined, rows: [], current: null, emptied: 1 },
        ]
    }

    function test_reloadPicks(data) {
        const byId = { a: alpha, b: beta }
        objects.launch.current = byId[data.before]
        let picked = "unset"
        library.reload(data.preferred, instance => { picked = instance ? instance.id : null })
        core.reply(Quick.lastCall("minecraft", "list").id, data.rows.map(id => byId[id]))
        compare(library.instances.map(row => row.id), data.rows)
        compare(objects.launch.current ? objects.launch.current.id : null, data.current)
        compare(picked, data.current)
        compare(objects.emptied, data.emptied)
    }

    // A deleted instance closes its page only when it was the current one, and
    // the list is read again either way.
    function test_removal_data() {
        return [
            { tag: "current", removed: alpha, closes: 1 },
            { tag: "another", removed: beta, closes: 0 },
        ]
    }

    function test_removal(data) {
        library.instances = [alpha, beta]
        objects.launch.current = alpha
        core.reset()
        library.order.removeInstance(data.removed)
        core.reply(Quick.lastCall("minecraft", "delete_with_undo").id, { kind: "deleted", id: data.removed.id })
        compare(objects.currentRemoved, data.closes)
        verify(Quick.lastCall("minecraft", "list"), "the list is read again")
        compare(library.undoState.kind, "deleted")
    }

    // The filters and the group choices follow the list; the selection keeps
    // only listed instances.
    function test_filtersAndPruning() {
        library.instances = [alpha, beta]
        compare(library.groupChoices.map(choice => [choice.id, choice.count]),
                [["all", 2], ["", 1], ["group:Modded", 1]])
        library.group = "group:Modded"
        compare(library.visibleRows.map(row => row.id), ["b"])
        library.group = "all"
        library.query = "alp"
        compare(library.visibleRows.map(row => row.id), ["a"])

        library.selectionIds = ["a", "b"]
        library.selectionAnchor = "b"
        library.fileViewContexts = { "a:mod": 1, "b:mod": 2 }
        library.instances = [alpha]
        compare(library.selectionIds, ["a"])
        compare(library.selectionAnchor, "")
        compare(Object.keys(library.fileViewContexts), ["a:mod"])
    }

    // A reload that changes one instance changes its row and nothing else, in
    // the library and in the rows the filters leave; rows from outside that
    // are no instances are left out of both.
    function test_reloadIsKeyed() {
        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, beta, { id: "c", name: "Gamma" }])
        resets.target = library.model
        changes.target = library.rows
        removals.target = library.rows
        resets.clear()
        changes.clear()
        removals.clear()

        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id,
                   [alpha, "junk", { name: "no id" }, { id: 7 }, { id: "b", name: "Beta 2", group: "Modded" },
                    { id: "a", name: "Alpha again" }, { id: "c", name: "Gamma" }])
        compare(library.instances.map(row => row.id), ["a", "b", "c"])
        compare(library.instances[0].name, "Alpha", "the first of a repeated id stands")
        compare(resets.count, 0)
        compare(changes.count, 1)
        compare(changes.signalArguments[0][0].row, 1)
        compare(removals.count, 0)
        compare(library.visibleRows[1].name, "Beta 2")
        const records = library.instances
        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, { id: "b", name: "Beta 2", group: "Modded" }, { id: "c", name: "Gamma" }])
        verify(library.instances === records, "an unchanged list leaves the records as they were")
        compare(changes.count, 1)

        library.group = "group:Modded"
        compare(library.visibleRows.map(row => row.id), ["b"])
        compare(resets.count, 0)
        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, { id: "c", name: "Gamma" }])
        compare(library.visibleRows.length, 0)
        compare(library.groupChoices.map(choice => [choice.id, choice.count]), [["all", 2], ["", 2]])
        compare(resets.count, 0)
    }

    // The records script reads are made per list: the current one, picked
    // before anything read the list, is the list's own; a changed list gives
    // new records, an unchanged one keeps them; a script write is read back
    // as written, rows the model leaves out and all.
    function test_recordsPerList() {
        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, beta])
        compare(objects.launch.current.id, "a")
        verify(objects.launch.current === library.instances[0])
        const records = library.instances
        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, { id: "b", name: "Beta 2" }])
        verify(library.instances !== records, "a changed list is new records")
        compare(library.instances.map(row => row.name), ["Alpha", "Beta 2"])
        verify(objects.launch.current === library.instances[0])
        library.selectionIds = ["b"]
        verify(library.selected[0] === library.instances[1])

        const written = [alpha, "junk", beta]
        library.instances = written
        verify(library.instances === written)
        compare(library.model.ids, ["a", "b"])
        verify(library.selected[0] === beta, "the written record of a selected id")
        verify(library.pickListed("b") === beta)
        library.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, beta])
        compare(library.instances.length, 2, "an answer of the same rows drops what the model left out")
    }

    // Ranges run over the rows the filters leave, the selected records come
    // in the list's order and are the listed ones themselves.
    function test_selectionOverTheRows() {
        const gamma = { id: "c", name: "Gamma", group: "Modded" }
        const delta = { id: "d", name: "Delta" }
        library.instances = [alpha, beta, gamma, delta]
        library.group = "group:Modded"
        library.selection.toggle(library.visibleRows[1], false)
        library.selection.toggle(library.visibleRows[0], true)
        compare(library.selectionIds, ["c", "b"])
        compare(library.selectionAnchor, "c")

        library.group = "all"
        library.selectionIds = ["d", "gone", "a"]
        compare(library.selected.map(row => row.id), ["a", "d"])
        verify(library.selected[0] === library.instances[0])

        library.selection.selectVisible()
        compare(library.selectionIds, ["a", "b", "c", "d"])
        library.query = "ta"
        library.selection.toggle(beta, false)
        library.selection.toggle(delta, true)
        compare(library.selectionIds, ["a", "c", "d", "b"])
    }
}
