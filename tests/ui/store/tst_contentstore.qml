import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The instance page's store side: the file filter, the search and scroll kept
// per instance and kind, the selection, single and bulk file actions, the
// deletion confirmation and the import, against the fake core.
TestCase {
    id: testCase
    name: "ContentStore"
    width: 400
    height: 300
    when: windowShown

    KitStandIn { id: kit }

    Flickable {
        id: viewport
        width: 200
        height: 100
        contentHeight: 1000
    }

    property var store: null
    readonly property var alpha: ({ id: "a", name: "Alpha" })
    readonly property var beta: ({ id: "b", name: "Beta" })
    readonly property var colon: ({ id: "x:y", name: "Colon" })

    readonly property var rows: [
        { kind: "mod", filename: "sodium.jar", title: "Sodium", description: "Faster Frames", enabled: true },
        { kind: "mod", filename: "old.jar.disabled", title: "old", enabled: false },
        { kind: "mod", filename: "lith  ium.jar", title: "", enabled: true },
        { kind: "shader", filename: "glow.zip", title: "Glow", enabled: true },
        { kind: "datapack", world: "A", filename: "trees.zip", title: "Trees", enabled: true },
        { kind: "datapack", world: "B", filename: "trees.zip", title: "Trees", enabled: true }
    ]

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces([]) })
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        wait(0)
        store.instances = [alpha, beta, colon]
        store.library.viewport = viewport
        viewport.contentY = 0
        core.reset()
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    // Opens an instance's page with the rows as its files.
    function open(instance, files) {
        // What the page's opener does once the page is in the window.
        store.selectInstance(instance)
        store.view = "library"
        store.detail = true
        store.reloadFiles()
        answer("files", files === undefined ? rows : files)
        compare(store.detail, true)
    }

    function names(list) { return list.map(function (f) { return f.world ? f.world + "/" + f.filename : f.filename }) }

    function test_visibleFiles_data() {
        return [
            { tag: "empty query", kind: "mod", query: "", expected: ["sodium.jar", "old.jar.disabled", "lith  ium.jar"] },
            { tag: "capitals find lower case", kind: "mod", query: "OLD", expected: ["old.jar.disabled"] },
            { tag: "description", kind: "mod", query: "faster f", expected: ["sodium.jar"] },
            { tag: "spaces as typed", kind: "mod", query: "  ", expected: ["lith  ium.jar"] },
            { tag: "no description", kind: "mod", query: "undefined", expected: [] },
            { tag: "two worlds", kind: "datapack", query: "", expected: ["A/trees.zip", "B/trees.zip"] },
            { tag: "no rows of the kind", kind: "resourcepack", query: "", expected: [] }
        ]
    }

    function test_visibleFiles(data) {
        open(alpha)
        store.content.fileKind = data.kind
        store.query = data.query
        compare(names(store.content.visibleFiles()), data.expected)
        compare(store.content.rows.rowCount(), data.expected.length)
        store.detail = false
        compare(store.content.rows.rowCount(), 0)
    }

    function test_searchContexts() {
        store.query = "lib"
        viewport.contentY = 40
        open(alpha)
        compare(store.query, "")
        compare(store.library.activeSearchContext, "a:mod")
        store.query = "sod"
        store.content.chooseKind("shader")
        compare(store.query, "")
        store.query = "gl"
        store.content.chooseKind("mod")
        compare(store.query, "sod")
        // Another instance starts empty.
        store.selectInstance(beta)
        compare(store.query, "")
        store.query = "b search"
        // An id with a colon keeps its own context.
        store.selectInstance(colon)
        store.query = "colon"
        viewport.contentY = 900
        store.selectInstance(alpha)
        compare(store.query, "sod")
        store.selectInstance(colon)
        compare(store.query, "colon")
        // Back to the library: its own search, and its scroll once the deferred restore runs.
        viewport.contentY = 0
        store.detail = false
        compare(store.query, "lib")
        tryCompare(viewport, "contentY", 40, Quick.ms(5000))
        verify(store.library.fileViewContexts["x:y:mod"] !== undefined)
        compare(store.library.fileViewContexts["x:y:mod"].query, "colon")
    }

    function test_scrollClampAndDeletedInstance() {
        store.library.fileViewContexts = { "a:mod": { query: "q", scroll: 5000 } }
        open(alpha)
        compare(store.query, "q")
        tryCompare(viewport, "contentY", 900, Quick.ms(5000))
        // Leaving the page of an instance that left the library saves nothing for it.
        store.query = "changed"
        store.instances = [beta]
        store.detail = false
        verify(store.library.fileViewContexts["a:mod"] === undefined)
    }

    function test_staleAnswerUpdatesSnapshotOnly() {
        open(beta, [{ kind: "mod", filename: "b.jar", title: "B" }])
        store.selectInstance(alpha)
        const alphaCall = Quick.lastCall("minecraft", "files")
        store.selectInstance(beta)
        core.reply(alphaCall.id, rows, "")
        compare(store.launch.fileSnapshots["a"].length, rows.length)
        compare(names(store.files), ["b.jar"])
    }

    function test_toggleSelection() {
        open(alpha)
        const mods = store.content.visibleFiles()
        // No anchor yet: a range click toggles the row alone.
        store.content.toggleSelection(mods[1], true)
        compare(store.selection, ["mod//old.jar.disabled"])
        compare(store.content.selectionAnchor, "mod//old.jar.disabled")
        store.content.toggleSelection(mods[0], false)
        store.content.toggleSelection(mods[2], true)
        // The range never unselects what it covers.
        compare(store.selection.slice().sort(), ["mod//lith  ium.jar", "mod//old.jar.disabled", "mod//sodium.jar"])
        store.content.toggleSelection(mods[2], false)
        compare(store.selection.length, 2)
        // An anchor hidden by the search: the clicked row alone.
        store.selection = []
        store.content.selectionAnchor = "mod//sodium.jar"
        store.query = "old"
        store.content.toggleSelection(store.content.visibleFiles()[0], true)
        compare(store.selection, ["mod//old.jar.disabled"])
    }

    function test_selectAll() {
        open(alpha)
        compare(store.content.selectAllState(), "none")
        store.content.toggleSelection(store.content.visibleFiles()[0], false)
        compare(store.content.selectAllState(), "partial")
        store.content.clickSelectAll()
        compare(store.selection, ["mod//sodium.jar", "mod//old.jar.disabled", "mod//lith  ium.jar"])
        compare(store.content.selectAllState(), "checked")
        // A hidden selected key is dropped by selecting all that is visible.
        store.query = "sod"
        compare(store.content.selectAllState(), "checked")
        store.content.clickSelectAll()
        compare(store.selection, [])
        store.selection = ["shader//glow.zip"]
        store.content.clickSelectAll()
        compare(store.selection, ["mod//sodium.jar"])
        store.query = "nothing matches"
        compare(store.content.selectAllState(), "none")
        store.busy = true
        store.query = ""
        store.content.clickSelectAll()
        compare(store.selection, ["mod//sodium.jar"])
    }

    function test_singleAction() {
        open(alpha)
        store.selection = ["mod//sodium.jar"]
        store.content.fileAction(rows[0], "toggle")
        verify(store.busy)
        compare(Quick.lastCall("minecraft", "file_action").args.args,
                { id: "a", kind: "mod", world: "", filename: "sodium.jar", operation: "toggle" })
        // Busy refuses another.
        store.content.fileAction(rows[1], "toggle")
        compare(Quick.calls("minecraft", "file_action").length, 1)
        answer("file_action", [rows[3]])
        verify(!store.busy)
        compare(names(store.files), ["glow.zip"])
        compare(store.selection, [])

        // The answer of an instance left meanwhile does not replace the list.
        store.content.fileAction(rows[3], "toggle")
        const call = Quick.lastCall("minecraft", "file_action")
        store.selectInstance(beta)
        core.reply(call.id, rows, "")
        verify(!store.busy)
        compare(store.files, [])

        store.selectInstance(alpha)
        answer("files", rows)
        store.content.fileAction(rows[0], "toggle")
        answer("file_action", null, "Cannot rename")
        compare(store.error, "Cannot rename")
        compare(store.files.length, rows.length)
    }

    // A running game's files do not change from here.
    function test_runningRefusesChanges() {
        open(alpha)
        store.running = true
        store.selection = ["mod//sodium.jar"]
        store.content.fileAction(rows[0], "toggle")
        store.bulk("disable")
        compare(Quick.calls("minecraft", "file_action").length, 0)
        verify(!store.busy)
    }

    function test_bulk_data() {
        return [
            { tag: "second of three fails", operation: "delete", select: [0, 1, 2], fail: 1,
              sent: ["sodium.jar", "old.jar.disabled", "lith  ium.jar"], error: "old: locked" },
            { tag: "enable only the disabled", operation: "enable", select: [0, 1], fail: -1,
              sent: ["old.jar.disabled"], error: "" },
            { tag: "disable only the enabled", operation: "disable", select: [0, 1], fail: -1,
              sent: ["sodium.jar"], error: "" },
            { tag: "nothing to change", operation: "enable", select: [0], fail: -1, sent: [], error: "" }
        ]
    }

    function test_bulk(data) {
        open(alpha)
        store.selection = data.select.map(function (i) { return store.content.fileKey(rows[i]) })
        store.bulk(data.operation)
        verify(store.busy)
        const sent = []
        for (let i = 0; i < data.sent.length; ++i) {
            // One request at a time.
            compare(Quick.calls("minecraft", "file_action").length, i + 1)
            const call = Quick.lastCall("minecraft", "file_action")
            sent.push(call.args.args.filename)
            compare(call.args.args.operation, data.operation === "delete" ? "delete" : "toggle")
            core.reply(call.id, i === data.fail ? null : rows.slice(i + 1), i === data.fail ? "locked" : "")
        }
        compare(sent, data.sent)
        verify(store.busy)
        compare(store.selection, [])
        answer("files", [rows[4]])
        verify(!store.busy)
        compare(store.error, data.error)
        compare(names(store.files), ["A/trees.zip"])
        compare(store.launch.fileSnapshots["a"].length, 1)
    }

    function test_bulkInstanceSwitchedAndFailingRefresh() {
        open(alpha)
        store.selection = ["mod//sodium.jar", "mod//lith  ium.jar"]
        store.bulk("disable")
        const first = Quick.lastCall("minecraft", "file_action")
        store.selectInstance(beta)
        answer("files", [])
        core.reply(first.id, rows, "")
        const second = Quick.lastCall("minecraft", "file_action")
        compare(second.args.args.id, "a")
        const filesCalls = Quick.calls("minecraft", "files").length
        core.reply(second.id, rows, "")
        // No refresh for the instance left; the list on screen is untouched.
        compare(Quick.calls("minecraft", "files").length, filesCalls)
        verify(!store.busy)
        compare(store.files, [])

        store.selectInstance(alpha)
        answer("files", rows)
        store.selection = ["mod//sodium.jar"]
        store.bulk("delete")
        answer("file_action", null, "locked")
        answer("files", null, "No list")
        verify(!store.busy)
        compare(store.error, "No list")
    }

    function test_confirmation() {
        open(alpha)
        // Made by the first deletion that asks, not with the window.
        compare(store.surfaces.confirmDeleteLoader.item, null)
        const many = []
        for (let i = 0; i < 10; ++i)
            many.push({ kind: "mod", filename: "m" + i + ".jar", title: i === 0 ? "" : "Mod " + i, enabled: true })
        store.files = many
        store.selection = many.map(f => store.content.fileKey(f))
        store.query = "m1"
        store.content.confirmFileDeletion(null)
        const dialog = store.surfaces.confirmDeleteLoader.item
        compare(dialog.objectName, "files-confirm-delete")
        compare(dialog.parent, store.overlayLayer)
        // Hidden selected rows are included, as deep copies.
        compare(dialog.targets.length, 10)
        compare(dialog.instanceId, "a")
        compare(dialog.entries[0], "m0.jar")
        many[1].title = "changed"
        compare(dialog.targets[1].title, "Mod 1")
        verify(dialog.actionEnabled)
        store.busy = true
        verify(!dialog.actionEnabled)
        store.busy = false
        store.running = true
        verify(!dialog.actionEnabled)
        store.running = false
        store.instances = [beta]
        verify(!dialog.actionEnabled)
        store.instances = [alpha, beta]
        verify(dialog.actionEnabled)
        dialog.confirmed()
        compare(Quick.lastCall("minecraft", "file_action").args.args.filename, "m0.jar")
        answer("file_action", [])
        answer("file_action", [])
        compare(Quick.lastCall("minecraft", "file_action").args.args.filename, "m2.jar")

        // Nothing while busy; one file otherwise.
        store.busy = true
        store.content.confirmFileDeletion(rows[0])
        compare(dialog.targets.length, 10)
        store.busy = false
        store.content.confirmFileDeletion(rows[0])
        compare(dialog.targets.length, 1)
        compare(dialog.message, store.t("interface.selectedFiles") + " 1" + store.t("interface.youCanFindThemInTheInstanceTrashFolder"))
    }

    function test_import() {
        open(alpha)
        store.content.fileKind = "shader"
        const pending = Object.keys(store.callbacks).length
        store.content.importFiles()
        compare(Quick.calls("minecraft", "import_files").length, 0)
        compare(Object.keys(store.callbacks).length, pending)

        core.testImportPaths = ["/picked/glow.zip"]
        store.selection = ["shader//glow.zip"]
        store.content.importFiles()
        const call = Quick.lastCall("minecraft", "import_files")
        compare(call.args.args.kind, "shader")
        compare(call.args.args.id, "a")
        core.reply(call.id, [rows[3]], "")
        compare(names(store.files), ["glow.zip"])
        compare(store.selection, [])

        // Another instance's answer is ignored.
        store.content.importFiles()
        const late = Quick.lastCall("minecraft", "import_files")
        store.selectInstance(beta)
        answer("files", [])
        core.reply(late.id, rows, "")
        compare(store.files, [])
    }
}
