import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "qrc:/qt/qml/VynLauncher/qml/StoreNavigation.js" as Navigation
import "../StoreFixture.js" as Fixture
import "../../support"
import "../../support/QuickFixture.js" as Quick

// The command palette: its entries per mode, the filter, its height, the
// highlight under the arrow keys, and what choosing an entry does, always
// after the palette has closed. Then Ctrl+K in the real window.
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
            store: standIn
        }
    }

    // What the palette reaches of the store; every action it carries out is
    // logged with whether the palette was still on screen.
    QtObject {
        id: standIn
        property string launcherMode: "minecraft"
        property var instances: []
        property var undoState: null
        property string view: "library"
        property string settingsSection: "appearance"
        property var log: []

        function t(key) { return testCase.labels[key] !== undefined ? testCase.labels[key] : key }
        function workspaceSettings(mode) { return {} }
        function navigationItems(mode) { return Navigation.ordered(mode, workspaceSettings(mode).navigation) }
        function note(entry) { log = log.concat([{ what: entry, paletteVisible: palette.visible }]) }
        function selectInstance(instance) { note("select:" + instance.id) }
        function openDetail() { note("openDetail") }
        function restoreLibrary() { note("restoreLibrary") }
        function ensureInstanceEditor() { return { create: () => note("editor.create") } }
        function ensureImportDialog() { return { open: () => note("import.open") } }
        function showRecovery(instance) { note("recovery:" + instance) }
        function undoLast() { note("undoLast") }
        // What the palette sends goes through its scope to this router; a
        // failure left to the banner lands in the router's `error`.
        readonly property RecordingRouter requests: RecordingRouter {
            id: router
            onRecorded: call => standIn.note(call.command + ":" + JSON.stringify(call.args))
        }
    }

    property var store: null

    function init() {
        fakes.reset()
        standIn.launcherMode = "minecraft"
        standIn.instances = library
        standIn.undoState = null
        standIn.view = "library"
        standIn.settingsSection = "appearance"
        standIn.log = []
        router.sent = []
        frame.requestActivate()
        tryVerify(() => frame.active, Quick.ms(5000))
    }

    function cleanup() {
        palette.close()
        tryVerify(() => !palette.visible, Quick.ms(5000))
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
        standIn.launcherMode = data.mode
        standIn.undoState = data.undo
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
        standIn.instances = library.concat([{ id: "e", name: "Echo" }])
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
        standIn.undoState = { kind: "order" }
        verify(ids().indexOf("undo") >= 0)
        standIn.instances = library.concat([{ id: "e", name: "Echo" }])
        compare(ids()[ids().length - 1], "e")
        standIn.undoState = null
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
        type("zzz")
        compare(palette.highlighted, -1)
        key(Qt.Key_Return)
        wait(50)
        verify(palette.opened)
        compare(standIn.log, [])
    }

    function test_choose_data() {
        return [
            { tag: "instance", query: "beta", log: ["select:b", "openDetail"] },
            { tag: "library", query: "library", view: "catalog", log: ["restoreLibrary"], after: { view: "library" } },
            { tag: "settings", query: "settings", log: [], after: { view: "settings" } },
            { tag: "workspace", query: "workspace", log: [], after: { view: "settings", settingsSection: "workspace" } },
            { tag: "workspace by its home", query: "Home", log: [], after: { view: "settings", settingsSection: "workspace" } },
            { tag: "other view", query: "catalogue", log: [], after: { view: "catalog" } },
            { tag: "create", query: "create", log: ["editor.create"] },
            { tag: "import", query: "import", log: ["import.open"] },
            { tag: "recovery", query: "restore", log: ["recovery:null"] },
            { tag: "undo", query: "undo", undo: { kind: "group" }, log: ["undoLast"] },
            { tag: "guide", mode: "vyn", query: "guide", log: ['open_link:{"target":"guide"}'], banner: true },
        ]
    }

    function test_choose(data) {
        standIn.launcherMode = data.mode || "minecraft"
        standIn.undoState = data.undo || null
        standIn.view = data.view || "library"
        openPalette()
        type(data.query)
        compare(palette.entries.length, 1, ids().join())
        key(Qt.Key_Return)
        tryVerify(() => !palette.visible, Quick.ms(5000))
        tryVerify(() => standIn.log.length === data.log.length && palette.pendingEntry === null, Quick.ms(5000))
        compare(standIn.log.map(e => e.what), data.log)
        verify(standIn.log.every(e => !e.paletteVisible), "acted before the palette closed")
        for (const name in data.after || {})
            compare(standIn[name], data.after[name])
        if (data.banner) {
            // Sent after the palette closed, and still answered: its failure
            // is the banner's.
            router.sent[router.sent.length - 1].fail("No browser")
            compare(router.error, "No browser")
            router.error = ""
        }
    }

    function test_clickChoosesAndListKeys() {
        openPalette()
        const list = Quick.byName(palette.contentItem, "command-list")
        mouseClick(list.itemAtIndex(1))
        tryVerify(() => !palette.visible, Quick.ms(5000))
        tryCompare(standIn, "view", "catalog", Quick.ms(5000))

        openPalette()
        compare(palette.query, "", "opening starts afresh")
        list.forceActiveFocus()
        key(Qt.Key_Return)
        tryVerify(() => !palette.visible, Quick.ms(5000))
        tryCompare(standIn, "view", "library", Quick.ms(5000))
        compare(standIn.log.map(e => e.what), ["restoreLibrary"])
    }

    function test_largeLibraryKeepsFewRows() {
        const many = []
        for (let i = 0; i < 10000; ++i)
            many.push({ id: "i" + i, name: "Instance " + i })
        standIn.instances = many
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
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        store.instances = library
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
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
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
