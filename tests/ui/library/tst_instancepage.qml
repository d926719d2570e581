import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The instance page in the main window: rows made only within the band, their
// entrances and the count they keep, the toolbar's two layouts, what busy and a
// running game disable, the empty states and the file menu.
TestCase {
    name: "InstancePage"
    when: windowShown

    property var store: null
    readonly property var alpha: ({ id: "a", name: "Alpha" })

    readonly property var mixed: [
        { kind: "mod", filename: "sodium.jar", title: "Sodium", projectId: "p1", version: "0.6", enabled: true, size: 2048 },
        { kind: "mod", filename: "old.jar.disabled", title: "Old", enabled: false, size: 10 },
        { kind: "mod", filename: "lithium.jar", title: "Lithium", enabled: true, size: 10 },
        { kind: "shader", filename: "glow.zip", title: "Glow", enabled: true, size: 10 }
    ]

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    function mods(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ kind: "mod", filename: "mod" + i + ".jar", title: "Mod " + i, enabled: true, size: 100 })
        return rows
    }

    function answerFiles(files) {
        for (const call of Quick.calls("minecraft", "files"))
            core.reply(call.id, files, "")
    }

    // The real window with one instance whose page has just been shown and
    // been given `files`; nothing has run since, so no row has come yet.
    function openUnsettled(files, properties) {
        store = Quick.createWindow(properties)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha])
        waitForRendering(store.contentItem, Quick.ms(1000))
        store.selectInstance(store.instances[0])
        store.openDetail()
        answerFiles(files)
        compare(store.detail, true)
    }

    // The real window with one instance whose page is open on `files`.
    function open(files, properties) {
        openUnsettled(files, properties)
        tryVerify(() => page().fileList.bandLast >= 0, Quick.ms(5000))
        wait(0)
    }

    function page() { return Quick.findItem(store.contentItem, item => item.fileList !== undefined && item.menu !== undefined) }
    function viewport() { return store.library.viewport }
    function item(name) { return Quick.byName(store.contentItem, name) }
    function rows() {
        return Quick.findAll(store.contentItem, item => item.objectName === "installed-file-row" && item.visible)
    }
    function row(filename) { return rows().find(r => r.filename === filename) || null }
    function settle() {
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        // Past the reveal window, so that rows appearing now come without entrances.
        wait(360)
    }

    function test_bandOf500Rows() {
        open(mods(500))
        settle()
        const list = page().fileList
        compare(list.height, 500 * 72 - 6)
        const band = Math.floor(viewport().height / 72) + 5
        verify(rows().length > 0)
        verify(rows().length <= band, rows().length + " rows alive")

        viewport().contentY = viewport().contentHeight - viewport().height
        tryVerify(() => row("mod499.jar") !== null, Quick.ms(5000))
        compare(store.pendingEntrances, 0)
        verify(rows().every(r => r.opacity === 1 && !r.entranceCounted))
        verify(rows().length <= band, rows().length + " rows alive at the end")
        verify(row("mod0.jar") === null)
    }

    function test_searchEntrancesOnlyForNewRows() {
        open(mixed)
        settle()
        store.query = "sodium"
        tryCompare(rows(), "length", 1, Quick.ms(5000))
        const kept = row("sodium.jar")
        settle()

        store.query = ""
        tryCompare(rows(), "length", 3, Quick.ms(5000))
        compare(row("sodium.jar"), kept)
        verify(!kept.entranceCounted)
        // The two rows that came back play theirs, and only they are counted.
        compare(store.pendingEntrances, rows().filter(r => r.entranceCounted).length)
        verify(row("old.jar.disabled").entranceCounted || store.pendingEntrances === 0)
        settle()
    }

    function test_motionOffCountsNothing() {
        motionPreferences.testSetReduced(true)
        open(mods(20))
        verify(!UiMotion.enabled)
        compare(store.pendingEntrances, 0)
        store.query = "mod1"
        tryVerify(() => rows().length > 1, Quick.ms(5000))
        compare(store.pendingEntrances, 0)
        verify(rows().every(r => r.opacity === 1))
    }

    function test_rowGoneMidEntranceGivesItsCountBack() {
        openUnsettled(mods(8))
        // The rows come now, in this same turn, so that no frame can end their
        // entrances before the page goes; a machine slow to open the page has
        // not closed its reveal window by then.
        const list = page().fileList
        list.revealUntil = Date.now() + 320
        list.updateBand()
        const counted = rows().filter(r => r.entranceCounted)
        verify(counted.length > 0, "no entrance is playing")
        compare(store.pendingEntrances, counted.length)
        // The rows go while their entrances still play.
        store.detail = false
        tryCompare(store, "pendingEntrances", 0, Quick.ms(200))
    }

    function test_toolbarLayouts_data() {
        return [
            { tag: "narrow", width: 760, wide: false },
            { tag: "wide", width: 1600, wide: true }
        ]
    }

    function test_toolbarLayouts(data) {
        open(mixed, { width: data.width })
        const toolbar = item("files-toolbar")
        compare(toolbar.wide, data.wide)
        const categories = item("files-category-tools")
        const tools = item("files-tools")
        if (data.wide) {
            compare(tools.y, categories.y)
            verify(tools.x >= categories.x + categories.width)
        } else {
            verify(tools.y >= categories.y + categories.height)
        }
    }

    function test_busyAndRunningDisable() {
        open(mixed)
        settle()
        const sodium = row("sodium.jar")
        store.busy = true
        for (const name of ["files-select-all", "files-refresh", "file-selection-sodium.jar", "file-switch-sodium.jar",
                            "file-version-sodium.jar", "file-delete-sodium.jar"])
            verify(!item(name).enabled, name)
        for (const name of ["files-import", "files-add", "file-details-open-sodium.jar"])
            verify(item(name).enabled, name)
        mouseClick(sodium, sodium.width / 2, 8)
        compare(store.selection, [])
        store.busy = false

        mouseClick(sodium, sodium.width / 2, 8)
        compare(store.selection, ["mod//sodium.jar"])
        tryCompare(item("files-selection-tools"), "visible", true, Quick.ms(5000))
        store.busy = true
        for (const name of ["files-enable", "files-disable", "files-delete"])
            verify(!item(name).enabled, name)
        store.busy = false

        // A running game keeps the files as they are; deletion stays for the dialog to refuse.
        store.running = true
        for (const name of ["files-enable", "files-disable", "file-switch-sodium.jar"])
            verify(!item(name).enabled, name)
        verify(item("files-delete").enabled)
        store.running = false
        verify(item("file-switch-sodium.jar").enabled)
    }

    function test_emptyStates_data() {
        return [
            { tag: "no files of the kind", kind: "resourcepack", query: "", glyph: "image", title: "interface.nothingHereYet", hint: true },
            { tag: "spaces only are no search", kind: "datapack", query: "  ", glyph: "file", title: "interface.nothingHereYet", hint: true },
            { tag: "nothing found", kind: "mod", query: "zzz", glyph: "mods", title: "interface.nothingFound", hint: false }
        ]
    }

    function test_emptyStates(data) {
        open(mixed)
        verify(!item("files-empty").visible)
        store.content.chooseKind(data.kind)
        store.query = data.query
        verify(item("files-empty").visible)
        compare(item("files-empty-glyph").name, data.glyph)
        compare(item("files-empty-title").text, store.t(data.title))
        compare(item("files-empty-hint").visible, data.hint)
        compare(item("files-clear-search").visible, !data.hint)
        if (!data.hint) {
            mouseClick(item("files-clear-search"))
            compare(store.query, "")
            verify(!item("files-empty").visible)
        }
    }

    function test_fileMenu() {
        open(mixed)
        settle()
        const menu = store.navigation.fileMenu
        const entry = name => {
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).objectName === name)
                    return menu.itemAt(i)
            }
            return null
        }
        const old = row("old.jar.disabled")
        mouseClick(old, old.width / 2, 8, Qt.RightButton)
        tryCompare(menu, "opened", true, Quick.ms(5000))
        compare(store.fileTarget.filename, "old.jar.disabled")
        verify(entry("file-menu-details") !== null)
        compare(entry("file-menu-switch").text, store.t("interface.enable"))
        verify(entry("file-menu-version").visible)
        verify(!entry("file-menu-version").enabled)
        entry("file-menu-switch").triggered()
        const call = Quick.lastCall("minecraft", "file_action")
        compare(call.args.args.filename, "old.jar.disabled")
        compare(call.args.args.operation, "toggle")
        core.reply(call.id, mixed, "")
        menu.close()
        tryCompare(menu, "visible", false, Quick.ms(5000))

        const sodium = row("sodium.jar")
        mouseClick(sodium, sodium.width / 2, 8, Qt.RightButton)
        tryCompare(menu, "opened", true, Quick.ms(5000))
        verify(entry("file-menu-version").enabled)
        compare(entry("file-menu-switch").text, store.t("interface.disable"))
        entry("file-menu-delete").triggered()
        tryCompare(store.surfaces.confirmDeleteLoader.item, "visible", true, Quick.ms(5000))
        compare(store.surfaces.confirmDeleteLoader.item.targets.map(f => f.filename), ["sodium.jar"])
        store.surfaces.confirmDeleteLoader.item.close()
        tryCompare(store.surfaces.confirmDeleteLoader.item, "visible", false, Quick.ms(5000))
        menu.close()
        tryCompare(menu, "visible", false, Quick.ms(5000))

        store.content.chooseKind("shader")
        tryVerify(() => row("glow.zip") !== null, Quick.ms(5000))
        const glow = row("glow.zip")
        mouseClick(glow, glow.width / 2, 8, Qt.RightButton)
        tryCompare(menu, "opened", true, Quick.ms(5000))
        verify(!entry("file-menu-version").visible)
        menu.close()
        tryCompare(menu, "visible", false, Quick.ms(5000))
    }
}
