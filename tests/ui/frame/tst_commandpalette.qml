import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The command palette over the real window and the fake core: its entries per
// mode, the filter, its height, the highlight under the arrow keys, and what
// choosing an entry does, always after the palette has closed. Then Ctrl+K in
// the window itself.
TestCase {
    id: testCase
    name: "CommandPalette"
    when: windowShown

    readonly property var labels: ({
        "navigation.library": "Library", "navigation.catalog": "Catalogue", "minecraftNews.title": "Minecraft news",
        "common.play": "Play", "navigation.updates": "Updates", "navigation.profile": "Profile",
        "interface.addOns": "Add-ons", "navigation.settings": "Settings", "palette.workspace": "Workspace and Home layout",
        "recovery.title": "Restore points", "recovery.undo": "Undo last change", "instances.create": "Create instance",
        "common.import": "Import", "interface.vynGuide": "VYN guide", "interface.nothingFound": "Nothing found",
        "ui.actions": "Quick actions"
    })
    readonly property var library: [
        { id: "a", name: "Alpha Pack" }, { id: "c", name: "creative world" }, { id: "b", name: "Beta" },
        { id: "d", name: "<b>Delta</b>" }
    ]

    Window {
        id: frame
        width: 1280
        height: 840
        visible: true

        CommandPalette {
            id: palette
            store: testCase.store
        }
    }

    property var store: null
    // What the window did and sent once a test starts watching, each with
    // whether the palette was still on screen.
    property var log: []
    property bool watching: false

    function note(what) {
        if (watching)
            log = log.concat([{ what: what, paletteVisible: palette.visible }])
    }
    function logged() { return log.map(e => e.what) }

    Connections {
        target: testCase.store
        function onViewChanged() { testCase.note("view:" + testCase.store.view) }
        function onDetailChanged() { testCase.note("detail:" + testCase.store.detail) }
        function onCurrentChanged() { testCase.note("select:" + (testCase.store.current ? testCase.store.current.id : "")) }
        function onSettingsSectionChanged() { testCase.note("section:" + testCase.store.settingsSection) }
        function onInstanceEditorChanged() { testCase.note("editor") }
        function onImportDialogChanged() { testCase.note("import") }
        function onInstanceRecoveryChanged() { testCase.note("recovery") }
    }
    // Of the core's requests, those a choice sends; the window's own (a
    // catalogue search, a reload) come and go at their own pace.
    readonly property var choiceCalls: ['open_link:{"target":"guide"}', "minecraft:recovery_group"]
    Connections {
        target: core
        function onCallsChanged() {
            const call = core.calls[core.calls.length - 1]
            const what = call ? call.command + ":" + (call.args.action !== undefined ? call.args.action : JSON.stringify(call.args)) : ""
            if (testCase.choiceCalls.indexOf(what) >= 0)
                testCase.note(what)
        }
    }

    function init() {
        fakes.reset()
        i18n.messages = labels
        watching = false
        log = []
        store = Quick.createWindow({ width: 1000, height: 700 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, library)
        tryCompare(store.instances, "length", library.length, Quick.ms(5000))
        frame.requestActivate()
        tryVerify(() => frame.active, Quick.ms(5000))
    }

    function cleanup() {
        palette.close()
        tryVerify(() => !palette.visible, Quick.ms(5000))
        watching = false
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    function ids() { return palette.entries.map(entry => entry.id) }
    // Lower-case letters and digits, typed like a user.
    function type(text, target) {
        for (const ch of text)
            fakes.keyClick(target || frame, ch.toUpperCase().charCodeAt(0))
    }
    function key(code) { fakes.keyClick(frame, code) }
    function openPalette() {
        palette.show()
        tryVerify(() => palette.opened, Quick.ms(5000))
        verify(Quick.byName(palette.contentItem, "command-search").activeFocus)
    }

    function test_entriesPerMode_data() {
        return [
            { tag: "minecraft", mode: "minecraft", undo: null,
              ids: ["library", "catalog", "news", "settings", "workspace", "recovery", "create", "import", "a", "c", "b", "d"] },
            { tag: "minecraft with an undo", mode: "minecraft", undo: { kind: "deleted" },
              ids: ["library", "catalog", "news", "settings", "workspace", "recovery", "undo", "create", "import", "a", "c", "b", "d"] },
            { tag: "product mode", mode: "vyn", undo: { kind: "deleted" },
              ids: ["library", "vyn-updates", "vyn-profile", "vyn-mods", "settings", "workspace", "guide"] },
        ]
    }

    function test_entriesPerMode(data) {
        store.launcherMode = data.mode
        store.undoState = data.undo
        openPalette()
        compare(ids(), data.ids)
        const first = palette.entries[0]
        compare(first.label, data.mode === "vyn" ? "Play" : "Library")
        const last = palette.entries[palette.entries.length - 1]
        if (data.mode === "minecraft") {
            compare(last.label, "<b>Delta</b>", "names are not translated")
            compare(last.icon, "mods")
            compare(last.instance, library[3])
        } else {
            compare(last.icon, "book")
        }
    }

    // A closed palette walks no instance; it lists them when it shows, and
    // lists a change of the library made while it was closed.
    function test_closedPaletteWalksNothing() {
        compare(palette.instanceRows, [])
        verify(ids().indexOf("a") < 0)
        store.instances = library.concat([{ id: "e", name: "Echo" }])
        compare(palette.instanceRows, [])
        openPalette()
        compare(ids().slice(-5), ["a", "c", "b", "d", "e"])
        palette.close()
        tryVerify(() => !palette.visible, Quick.ms(5000))
        compare(palette.instanceRows, [])
    }

    function test_entriesFollowTheStore() {
        openPalette()
        verify(ids().indexOf("undo") < 0)
        store.undoState = { kind: "order" }
        verify(ids().indexOf("undo") >= 0)
        store.instances = library.concat([{ id: "e", name: "Echo" }])
        compare(ids()[ids().length - 1], "e")
        store.undoState = null
        verify(ids().indexOf("undo") < 0)
    }

    // 840 px high window: three rows 390, twelve rows the cap, none one row.
    function test_height_data() {
        return [
            { tag: "three", query: "RE", count: 3, height: 390 },
            { tag: "twelve", query: "", count: 12, height: 620 },
            { tag: "none", query: "zzz", count: 0, height: 274 },
        ]
    }

    function test_height(data) {
        openPalette()
        palette.query = data.query
        compare(palette.entries.length, data.count)
        compare(palette.desiredHeight, data.height)
        tryCompare(palette, "height", data.height, Quick.ms(5000))
        compare(palette.width, 720)
        compare(palette.y, 110)
        compare(Quick.byName(palette.contentItem, "command-empty").visible, data.count === 0)
    }

    function test_typedCapitalsMatch() {
        openPalette()
        palette.query = "RE"

        compare(palette.entries.map(e => e.label), ["Restore points", "Create instance", "creative world"])
        compare(palette.highlighted, 0)
    }

    function test_arrowsClamp() {
        openPalette()
        compare(palette.highlighted, 0)
        key(Qt.Key_Up)
        compare(palette.highlighted, 0)
        for (let i = 0; i < 15; ++i)
            key(Qt.Key_Down)
        compare(palette.highlighted, 11)
        const list = Quick.byName(palette.contentItem, "command-list")
        const row = list.itemAtIndex(11)
        verify(row, "the highlighted row is alive")
        verify(row.selected)
        verify(!list.itemAtIndex(10).selected)
        verify(row.y + row.height <= list.contentY + list.height + 0.5 && row.y >= list.contentY - 0.5,
               "the highlighted row is scrolled into view")
        key(Qt.Key_Up)
        compare(palette.highlighted, 10)
        // A new query starts from its first match again.
        type("a")
        compare(palette.highlighted, 0)
    }

    function test_returnWithNothingDoesNothing() {
        openPalette()
        watching = true
        type("zzz")
        compare(palette.highlighted, -1)
        key(Qt.Key_Return)
        wait(50)
        verify(palette.opened)
        compare(logged(), [])
    }

    // `log`: what the window must show of the choice, in this order, among
    // whatever else it does in return.
    function test_choose_data() {
        return [
            { tag: "instance", query: "beta", log: ["select:b", "detail:true"], after: { detail: true } },
            { tag: "library", query: "library", view: "catalog", detail: true, log: ["view:library", "detail:false"],
              after: { view: "library", detail: false } },
            { tag: "settings", query: "settings", log: ["view:settings"], after: { view: "settings" } },
            { tag: "workspace", query: "workspace", log: ["section:workspace", "view:settings"],
              after: { view: "settings", settingsSection: "workspace" } },
            { tag: "workspace by its home", query: "Home", log: ["section:workspace", "view:settings"],
              after: { view: "settings", settingsSection: "workspace" } },
            { tag: "other view", query: "catalogue", log: ["view:catalog"], after: { view: "catalog" } },
            { tag: "create", query: "create", log: ["editor"], opened: "instanceEditor" },
            { tag: "import", query: "import", log: ["import"], opened: "importDialog" },
            { tag: "recovery", query: "restore", log: ["recovery"], opened: "instanceRecovery" },
            { tag: "undo", query: "undo", undo: { kind: "group" }, log: ["minecraft:recovery_group"] },
            { tag: "guide", mode: "vyn", query: "guide", log: ['open_link:{"target":"guide"}'], banner: true },
        ]
    }

    // Whether `wanted` shows in the log in its order.
    function loggedInOrder(wanted) {
        let at = 0
        for (const what of logged()) {
            if (at < wanted.length && what === wanted[at])
                at += 1
        }
        return at === wanted.length
    }

    function test_choose(data) {
        store.launcherMode = data.mode || "minecraft"
        store.undoState = data.undo || null
        if (data.detail) {
            store.selectInstance(library[0])
            store.openDetail()
            verify(store.detail)
        }
        store.view = data.view || "library"
        openPalette()
        watching = true
        type(data.query)
        compare(palette.entries.length, 1, ids().join())
        key(Qt.Key_Return)
        tryVerify(() => !palette.visible, Quick.ms(5000))
        tryVerify(() => loggedInOrder(data.log) && palette.pendingEntry === null, Quick.ms(5000), logged().join())
        verify(log.every(e => !e.paletteVisible), "acted before the palette closed: " + logged().join())
        for (const name in data.after || {})
            compare(store[name], data.after[name])
        if (data.opened)
            tryVerify(() => store[data.opened] && store[data.opened].visible, Quick.ms(5000), data.opened + " shows")
        if (data.banner) {
            // Sent after the palette closed, and still answered: its failure
            // is the banner's.
            Quick.answer("open_link", undefined, null, "No browser")
            compare(store.requests.error, "No browser")
        }
    }

    function test_clickChoosesAndListKeys() {
        openPalette()
        const list = Quick.byName(palette.contentItem, "command-list")
        mouseClick(list.itemAtIndex(1))
        tryVerify(() => !palette.visible, Quick.ms(5000))
        tryCompare(store, "view", "catalog", Quick.ms(5000))

        // An instance page open behind the catalogue: the library entry leaves it too.
        store.selectInstance(library[0])
        store.openDetail()
        store.view = "catalog"
        verify(store.detail)
        openPalette()
        compare(palette.query, "", "opening starts afresh")
        list.forceActiveFocus()
        key(Qt.Key_Return)
        tryVerify(() => !palette.visible, Quick.ms(5000))
        tryCompare(store, "view", "library", Quick.ms(5000))
        verify(!store.detail)
    }

    function test_largeLibraryKeepsFewRows() {
        const many = []
        for (let i = 0; i < 10000; ++i)
            many.push({ id: "i" + i, name: "Instance " + i })
        store.instances = many
        openPalette()
        compare(palette.entries.length, 10008)
        const list = Quick.byName(palette.contentItem, "command-list")
        const alive = () => list.contentItem.children.filter(i => i.height === 52).length
        verify(alive() <= 15, alive() + " rows alive")
        for (let i = 0; i < 30; ++i)
            key(Qt.Key_Down)
        verify(alive() <= 15, alive() + " rows alive")
        type("9999")
        compare(ids(), ["i9999"])
    }

    // Ctrl+K in the window: the palette is made once and kept; an entry closes
    // it and opens its surface, where the window has one; an instance opens its page.
    function test_ctrlKInTheWindow() {
        verify(i18n.useCatalogue("en"))
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        fakes.keyClick(store, Qt.Key_K, Qt.ControlModifier)
        tryVerify(() => Quick.findAll(store.overlayLayer, i => i.objectName === "command-search").length === 1, Quick.ms(5000))
        const search = Quick.byName(store.overlayLayer, "command-search")
        tryVerify(() => search.activeFocus, Quick.ms(5000))
        for (const query of ["restore", "beta", "import"]) {
            type(query, store)
            compare(search.text, query)
            fakes.keyClick(store, Qt.Key_Return)
            tryVerify(() => !search.visible, Quick.ms(5000))
            wait(0)
            compare(store.view, "library")
            compare(store.detail, query === "beta")
            store.restoreLibrary()
            // "restore" and "import" open their dialogs, which take the keys until they close.
            const opened = { restore: "instanceRecovery", import: "importDialog" }[query]
            if (opened) {
                tryVerify(() => store.surfaces[opened] && store.surfaces[opened].opened, Quick.ms(5000),
                          query + " opens its dialog")
                store.surfaces[opened].close()
                tryVerify(() => !store.surfaces[opened] || !store.surfaces[opened].visible, Quick.ms(5000))
            }
            fakes.keyClick(store, Qt.Key_K, Qt.ControlModifier)
            tryVerify(() => search.visible && search.activeFocus, Quick.ms(5000))
            compare(search.text, "")
        }
        compare(Quick.findAll(store.overlayLayer, i => i.objectName === "command-search").length, 1, "kept, not rebuilt")
        type("settings", store)
        fakes.keyClick(store, Qt.Key_Return)
        tryCompare(store, "view", "settings", Quick.ms(5000))
        // Ctrl+K stands down while the palette itself is open.
        fakes.keyClick(store, Qt.Key_K, Qt.ControlModifier)
        tryVerify(() => search.visible, Quick.ms(5000))
        fakes.keyClick(store, Qt.Key_K, Qt.ControlModifier)
        verify(search.visible)
        fakes.keyClick(store, Qt.Key_Escape)
        tryVerify(() => !search.visible, Quick.ms(5000))

        // "create" opens the instance editor on a new instance.
        fakes.keyClick(store, Qt.Key_K, Qt.ControlModifier)
        tryVerify(() => search.visible && search.activeFocus, Quick.ms(5000))
        type("create", store)
        fakes.keyClick(store, Qt.Key_Return)
        tryVerify(() => store.instanceEditor !== null && store.instanceEditor.visible, Quick.ms(5000))
    }

    function test_screenshot_data() {
        return [{ tag: "three", query: "re", count: 3 }, { tag: "twelve", query: "", count: 12 }]
    }

    function test_screenshot(data) {
        verify(i18n.useCatalogue("en"))
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        store.instances = [{ id: "a", name: "Alpha Pack" }, { id: "c", name: "creative world" },
                           { id: "b", name: "Beta Mountains" }, { id: "d", name: "<b>Delta</b>" }]
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        store.surfaces.showCommandPalette()
        const search = Quick.byName(store.overlayLayer, "command-search")
        tryVerify(() => search.activeFocus, Quick.ms(5000))
        type(data.query, store)
        tryVerify(() => Quick.byName(store.overlayLayer, "command-list").count === data.count, Quick.ms(5000))
        wait(500)
        const image = grabImage(store.contentItem)
        Quick.shoot(image, "command-palette-" + data.tag)
    }
}
