import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The library's selection bar: the count, each action and when it is allowed,
// and the group field.
TestCase {
    name: "SelectionBar"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function start(rows, width) {
        store = Quick.createWindow({ width: width || 1000, height: 800 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en",
                                            workspaceLayouts: { minecraft: { sidebar: false } } } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const list = Quick.lastCall("minecraft", "list")
        core.reply(list.id, rows)
        waitForRendering(store.contentItem, Quick.ms(10000))
    }

    function rows(pinned) {
        const list = []
        for (let i = 0; i < pinned.length; ++i)
            list.push({ id: "i" + i, name: "Instance " + i, gameVersion: "1.21.1", pinned: pinned[i] })
        return list
    }

    function bar() { return Quick.byType(store.contentItem, "LibrarySelectionBar") }
    function button(glyph) { return Quick.findItem(bar(), i => i.glyph === glyph && i.primary !== undefined) }
    function textButton(key) { return Quick.findItem(bar(), i => i.primary !== undefined && i.text === i18n.text(key)) }
    function select(ids) {
        store.librarySelecting = true
        store.librarySelection = ids
    }
    function lastPatch() { return Quick.lastCall("minecraft", "library_patch") }

    function test_shownWhileSelecting() {
        start(rows([false]))
        verify(!bar(), "no bar is made before the first selection")
        select([])
        verify(bar().visible)
        store.detail = true
        verify(!bar().visible)
        store.detail = false
        store.librarySelecting = false
        verify(!bar().visible)
        const made = bar()
        select([])
        compare(bar(), made)
    }

    function test_pinAllOrUnpinAll_data() {
        return [
            { tag: "one unpinned", pinned: [true, true, true, false], text: "library.pin", value: true },
            { tag: "all pinned", pinned: [true, true, true, true], text: "library.unpin", value: false },
        ]
    }

    function test_pinAllOrUnpinAll(data) {
        start(rows(data.pinned))
        select(["i0", "i1", "i2", "i3"])
        const pin = button("pin")
        compare(pin.text, i18n.text(data.text))
        mouseClick(pin)
        compare(lastPatch().args.args, { ids: ["i0", "i1", "i2", "i3"], field: "pinned", value: data.value })
    }

    function test_compareNeedsExactlyTwo_data() {
        return [
            { tag: "one", ids: ["i0"], enabled: false },
            { tag: "two", ids: ["i0", "i1"], enabled: true },
            { tag: "three", ids: ["i0", "i1", "i2"], enabled: false },
        ]
    }

    function test_compareNeedsExactlyTwo(data) {
        start(rows([false, false, false]))
        select(data.ids)
        compare(button("mods").enabled, data.enabled)
    }

    function test_countIncludesHiddenSelection() {
        start(rows([false, false, false]))
        store.query = "Instance 0"
        select(["i0", "i1", "i2"])
        verify(Quick.findItem(bar(), i => i.text === i18n.text("library.selectedCount").replace("{count}", "3")))
    }

    function test_groupNameTrimmedAndCapped() {
        start(rows([false, false]))
        select(["i0", "i1"])
        const field = bar().groupName
        compare(field.maximumLength, 48)
        field.text = "  Modded  "
        mouseClick(textButton("library.moveGroup"))
        compare(lastPatch().args.args, { ids: ["i0", "i1"], field: "group", value: "Modded" })
        compare(field.text, "  Modded  ")
        core.reply(lastPatch().id, { instances: rows([false, false]), count: 0 })
        field.text = ""
        mouseClick(textButton("library.moveGroup"))
        compare(lastPatch().args.args.value, "")
    }

    function test_whileTheGameRuns() {
        start(rows([false, false]))
        select(["i0", "i1"])
        store.running = true
        verify(!button("pin").enabled)
        verify(!textButton("library.moveGroup").enabled)
        verify(button("check").enabled)
        verify(button("mods").enabled)
        verify(textButton("interface.clearSelection").enabled)
        verify(button("close").enabled)
        mouseClick(textButton("interface.clearSelection"))
        compare(store.librarySelection, [])
        verify(store.librarySelecting)
        mouseClick(button("close"))
        verify(!store.librarySelecting)
    }

    function test_columns_data() {
        return [{ tag: "narrow", width: 1000, columns: 3 }, { tag: "wide", width: 1400, columns: 6 }]
    }

    function test_columns(data) {
        start(rows([false]), data.width)
        select(["i0"])
        const grid = Quick.findItem(bar(), i => i.columnSpacing !== undefined && i.columns !== undefined)
        compare(grid.columns, grid.width > 1050 ? 6 : 3)
        compare(grid.columns, data.columns)
    }
}
