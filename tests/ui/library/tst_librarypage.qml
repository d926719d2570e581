import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The library page in the main window: the cards' sizes, badges and dates,
// their entrances and the count they keep, dragging to reorder, keys, the
// grid's columns and the rail, the instance menu, the empty states and the
// band of loaded card bodies.
TestCase {
    name: "LibraryPage"
    when: windowShown

    property var store: null

    SignalSpy {
        id: entranceSpy
        signalName: "pendingEntrancesChanged"
    }

    QtObject {
        id: sidebarStandIn
    }

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        testHost.holdAnimations(false)
        entranceSpy.target = null
        entranceSpy.clear()
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        UiMotion.enabled = true
    }

    function many(count, extra) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push(Object.assign({ id: "i" + i, name: "Instance " + i, gameVersion: "1.21.1", loader: "fabric" }, extra || {}))
        return rows
    }

    function start(rows, settings, properties) {
        store = Quick.createWindow(properties)
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true, intro: false, language: "en" },
                                                        settings || {}) })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const list = Quick.lastCall("minecraft", "list")
        verify(list, "no list request")
        core.reply(list.id, rows)
        // Cards enter in a window after the list; on a loaded machine they are
        // made later, so the window stretches as the machine is slower.
        store.libraryRevealUntil = Date.now() + Quick.ms(Math.max(0, store.libraryRevealUntil - Date.now()))
        verify(store.visible)
        // A frame asked for: with nothing new to draw none would come.
        store.update()
        waitForRendering(store.contentItem, Quick.ms(10000))
        if (rows.length > 0)
            tryVerify(() => page().bandLast >= 0, Quick.ms(5000))
    }

    function page() { return store.library.viewport }
    function grid() { return store.library.grid }
    function slot(id) { return Quick.byName(grid(), "instance-slot-" + id) }
    function part(item, name) { return Quick.byName(item, name) }
    function bodies(root) { return Quick.findAll(root, item => item.objectName === "instance-card-body") }
    function ids(call) { return Array.prototype.slice.call(call.args.args.ids) }
    function menuEntry(name) {
        const menu = page().menu
        for (let i = 0; i < menu.count; ++i) {
            if (menu.itemAt(i).objectName === name)
                return menu.itemAt(i)
        }
        return null
    }
    function settle() {
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
    }

    function test_cardSizes_data() {
        return [
            { tag: "grid comfortable", layout: "grid", density: "comfortable", height: 286, spacing: 20 },
            { tag: "grid compact", layout: "grid", density: "compact", height: 258, spacing: 20 },
            { tag: "list comfortable", layout: "list", density: "comfortable", height: 94, spacing: 12 },
            { tag: "list compact", layout: "list", density: "compact", height: 78, spacing: 12 }
        ]
    }

    function test_cardSizes(data) {
        start(many(3), { libraryLayout: data.layout, libraryDensity: data.density })
        compare(slot("i0").height, data.height)
        compare(page().cardHeight, data.height)
        compare(grid().rowSpacing, data.spacing)
        if (data.layout === "list") {
            compare(grid().columns, 1)
            compare(slot("i1").y - slot("i0").y, data.height + 12)
            compare(slot("i0").width, grid().width)
        }
    }

    // The "new" badge sits beside the pin badge of a pinned card and is capped to
    // leave the corner free; a played instance has none.
    function test_newBadge() {
        const caption = "A very long caption for a fresh instance that will not fit anywhere"
        start([{ id: "p", name: "Pinned", pinned: true, createdAt: 100 },
               { id: "n", name: "Fresh", createdAt: 100 },
               { id: "o", name: "Old", createdAt: 100, lastPlayed: 1700000000 }])
        const pinned = part(slot("p"), "instance-new-badge")
        const fresh = part(slot("n"), "instance-new-badge")
        verify(pinned.visible && fresh.visible)
        verify(!part(slot("o"), "instance-new-badge").visible)
        verify(part(slot("p"), "instance-pin-badge").visible)
        verify(!part(slot("n"), "instance-pin-badge").visible)
        compare(pinned.x, 42)
        compare(fresh.x, 12)
        i18n.messages = Object.assign({}, i18n.messages, { "library.newInstance": caption })
        const width = slot("p").width
        compare(pinned.width, width - 96)
        compare(fresh.width, width - 60)

        store.settings = Object.assign({}, store.settings, { libraryLayout: "list" })
        tryCompare(slot("n"), "height", 94, Quick.ms(5000))
        verify(!part(slot("n"), "instance-new-badge").visible)
        verify(part(slot("n"), "instance-list-new-badge").visible)
        verify(!part(slot("o"), "instance-list-new-badge").visible)
    }

    function test_lastPlayed_data() {
        return [
            { tag: "en", language: "en", text: "3/5/2024" },
            { tag: "ru", language: "ru", text: "05.03.2024" },
            { tag: "uk", language: "uk", text: "05.03.2024" }
        ]
    }

    function test_lastPlayed(data) {
        verify(i18n.useCatalogue(data.language))
        const played = new Date(2024, 2, 5, 12, 0, 0).getTime() / 1000
        start([{ id: "a", name: "A", createdAt: 100, lastPlayed: played }, { id: "b", name: "B", createdAt: 100 }],
              { language: data.language })
        compare(part(slot("a"), "instance-last-played").text, data.text)
        compare(part(slot("b"), "instance-last-played").text, store.t("ui.neverLaunched"))
        verify(store.t("ui.neverLaunched") !== "ui.neverLaunched")
    }

    // The footer's date or "never launched" is whole at the default and the
    // smallest window, in the longer catalogues too: the play button gives up
    // its text first.
    function test_footerFits_data() {
        const rows = []
        for (const language of ["en", "ru"])
            for (const size of [[960, 700], [1280, 840]])
                rows.push({ tag: language + " " + size[0], language: language, width: size[0], height: size[1] })
        return rows
    }

    function test_footerFits(data) {
        verify(i18n.useCatalogue(data.language))
        const played = new Date(2026, 1, 22, 12, 0, 0).getTime() / 1000
        start([{ id: "a", name: "A", createdAt: 100, lastPlayed: played }, { id: "b", name: "B", createdAt: 100 }],
              { language: data.language }, { width: data.width, height: data.height })
        tryCompare(store, "width", data.width, Quick.ms(5000))
        for (const id of ["a", "b"]) {
            const label = part(slot(id), "instance-last-played")
            const play = part(slot(id), "instance-play-" + id)
            tryVerify(() => label.width > 0, Quick.ms(5000))
            verify(!label.truncated, id + ": " + label.text + " cut at " + label.width)
            verify(label.x + label.implicitWidth <= play.x, id + ": the label runs under the play button")
            verify(play.text !== "" || play.hint === store.t("common.play"), "an icon-only play button names itself")
        }
    }

    function test_entranceCounts() {
        store = Quick.createWindow()
        entranceSpy.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        // The cards in view enter first, those of the row beyond the view
        // after them: counted one change at a time.
        let previous = 0, taken = 0, given = 0
        const watch = () => {
            const now = store.pendingEntrances
            if (now > previous)
                taken += now - previous
            else
                given += previous - now
            previous = now
        }
        store.pendingEntrancesChanged.connect(watch)
        core.reply(Quick.lastCall("minecraft", "list").id, many(8))
        tryVerify(() => store.pendingEntrances > 0, Quick.ms(5000))
        settle()
        store.pendingEntrancesChanged.disconnect(watch)
        verify(taken > 0 && taken <= 8, taken)
        for (const body of bodies(grid()))
            compare(body.opacity, 1)
        // Every card gave back exactly what it took.
        compare(given, taken)
        compare(entranceSpy.count, 2 * taken)
    }

    function test_noEntranceWithoutMotion() {
        motionPreferences.testSetReduced(true)
        store = Quick.createWindow()
        entranceSpy.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        verify(!UiMotion.enabled)
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, many(8))
        tryVerify(() => bodies(grid()).length === 8, Quick.ms(5000))
        wait(50)
        compare(entranceSpy.count, 0)
        for (const body of bodies(grid()))
            compare(body.opacity, 1)
    }

    function test_motionOffMidEntrance() {
        start(many(8))
        tryVerify(() => store.pendingEntrances > 0, Quick.ms(5000))
        motionPreferences.testSetReduced(true)
        compare(store.pendingEntrances, 0)
        for (const body of bodies(grid()))
            compare(body.opacity, 1)
    }

    // A card scrolled away while it enters gives its count back with its slot
    // and shows at once when it comes back.
    function test_scrolledAwayMidEntrance() {
        // The entrances stand still until the first card has gone, however
        // slowly the machine makes the frames between.
        testHost.holdAnimations(true)
        start(many(80))
        tryVerify(() => store.pendingEntrances > 0, Quick.ms(5000))
        verify(slot("i0").entranceCounted)
        page().contentY = page().contentHeight - page().height
        compare(slot("i0"), null)
        // A count kept by the card gone would never come back to 0.
        testHost.holdAnimations(false)
        settle()
        page().contentY = 0
        const first = slot("i0")
        verify(first.artAnchor !== null)
        compare(first.entranceCounted, false)
        compare(part(first, "instance-card-body").opacity, 1)
        compare(store.pendingEntrances, 0)
    }

    function dragPoint(id, dx, dy) {
        const area = part(slot(id), "instance-drag-" + id)
        return area.mapToItem(store.contentItem, area.width / 2 + (dx || 0), 80 + (dy || 0))
    }

    // Presses on one card, moves in steps onto a point and releases there.
    function dragCard(fromId, to, beforeRelease) {
        const area = part(slot(fromId), "instance-drag-" + fromId)
        const from = dragPoint(fromId)
        mousePress(store.contentItem, from.x, from.y)
        const steps = 12
        for (let i = 1; i <= steps; ++i)
            mouseMove(store.contentItem, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, 10, Qt.LeftButton)
        if (beforeRelease)
            beforeRelease()
        mouseRelease(store.contentItem, to.x, to.y)
        wait(30)
    }

    function test_dragReorders_data() {
        return [
            { tag: "onto an unpinned card", from: "c", to: "b", order: ["a", "c", "b", "d"] },
            { tag: "onto the first unpinned", from: "d", to: "b", order: ["a", "d", "b", "c"] },
            { tag: "pinned onto unpinned", from: "a", to: "b", order: null },
            { tag: "unpinned onto pinned", from: "c", to: "a", order: null },
            { tag: "onto its own slot", from: "b", to: "b", order: null, wiggle: true }
        ]
    }

    function test_dragReorders(data) {
        start([{ id: "a", name: "A", pinned: true }, { id: "b", name: "B" }, { id: "c", name: "C" }, { id: "d", name: "D" }])
        settle()
        const target = data.wiggle ? dragPoint(data.to, 30, 40) : dragPoint(data.to)
        let indicatorShown = false
        dragCard(data.from, target, function () {
            verify(slot(data.from).dragging)
            const overlayBodies = bodies(store.overlayLayer)
            compare(overlayBodies.length, 1)
            tryVerify(() => Qt.colorEqual(overlayBodies[0].color, UiTheme.raised), Quick.ms(5000))
            const indicator = Quick.findItem(slot(data.to), item => item.border && item.border.width === 2 && item.visible)
            indicatorShown = indicator !== null
        })
        compare(slot(data.from).dragging, false)
        compare(bodies(store.overlayLayer).length, 0)
        compare(indicatorShown, data.order !== null)
        const call = Quick.lastCall("minecraft", "reorder")
        if (data.order === null) {
            compare(call, null)
        } else {
            verify(call)
            compare(ids(call), data.order)
        }
        tryCompare(part(slot(data.from), "instance-card-body"), "x", 0, Quick.ms(5000))
        compare(part(slot(data.from), "instance-card-body").y, 0)
    }

    function test_noDragWhile_data() {
        return [{ tag: "busy", busy: true }, { tag: "selecting", selecting: true }]
    }

    function test_noDragWhile(data) {
        start(many(3))
        settle()
        store.busy = data.busy === true
        store.librarySelecting = data.selecting === true
        dragCard("i2", dragPoint("i0"), function () {
            verify(!slot("i2").dragging)
            compare(part(slot("i2"), "instance-card-body").x, 0)
        })
        compare(Quick.lastCall("minecraft", "reorder"), null)
    }

    // A row that leaves the list while its card is dragged takes the card with it.
    function test_rowGoneMidDrag() {
        start(many(4))
        settle()
        dragCard("i1", dragPoint("i3"), function () {
            compare(bodies(store.overlayLayer).length, 1)
            store.instances = many(4).filter(row => row.id !== "i1")
            compare(slot("i1"), null)
            const left = bodies(store.overlayLayer).filter(item => item.visible)
            compare(left.length, 0)
        })
        wait(50)
        compare(bodies(store.overlayLayer).length, 0)
        compare(Quick.lastCall("minecraft", "reorder"), null)
    }

    function test_keys() {
        start([{ id: "a", name: "A" }, { id: "b", name: "B" }, { id: "c", name: "C" }])
        settle()
        store.requestActivate()
        tryCompare(store, "active", true, Quick.ms(5000))
        slot("b").forceActiveFocus()
        verify(slot("b").containsFocus)
        fakes.keyClick(store, Qt.Key_Space)
        compare(Array.prototype.slice.call(store.librarySelection), ["b"])
        verify(store.librarySelecting)
        fakes.keyClick(store, Qt.Key_Down, Qt.AltModifier)
        compare(ids(Quick.lastCall("minecraft", "reorder")), ["a", "c", "b"])
        core.reply(Quick.lastCall("minecraft", "reorder").id, [{ id: "a" }, { id: "c" }, { id: "b" }])
        // Up without Alt is left to the page.
        const calls = core.calls.length
        fakes.keyClick(store, Qt.Key_Up)
        compare(core.calls.length, calls)
        // Focus inside the body counts as the card's.
        part(slot("b"), "instance-play-b").forceActiveFocus()
        verify(slot("b").containsFocus)
        verify(!slot("b").activeFocus)
    }

    // Tabbing onto a card partly out of view scrolls it to the nearer edge, and
    // a card outside the band keeps its body while it has the focus.
    function test_focusScroll() {
        start(many(60))
        settle()
        store.requestActivate()
        tryCompare(store, "active", true, Quick.ms(5000))
        const viewport = page()
        viewport.contentY = 700
        const above = slot("i4")
        verify(above.viewportOffset < viewport.contentY)
        above.forceActiveFocus(Qt.TabFocusReason)
        compare(viewport.contentY, above.viewportOffset)

        viewport.contentY = 0
        // The last slot made below the view, as Tab reaches it.
        const below = slot("i" + viewport.windowLast)
        verify(!below.inViewport)
        below.forceActiveFocus(Qt.TabFocusReason)
        compare(viewport.contentY, below.viewportOffset + below.height - viewport.height)
        verify(below.artAnchor !== null)
        // Far from the view the focused card keeps its slot and its body.
        viewport.contentY = viewport.contentHeight - viewport.height
        wait(0)
        compare(slot(below.instanceId), below)
        verify(!below.inViewport)
        verify(below.artAnchor !== null, "the focused card lost its body")
        const id = below.instanceId
        viewport.forceActiveFocus()
        tryCompare(viewport, "heldIds", [], Quick.ms(5000))
        tryVerify(() => slot(id) === null, Quick.ms(5000))
    }

    function test_columns_data() {
        return [
            { tag: "comfortable", density: "comfortable", columns: 3, width: 354 },
            { tag: "compact", density: "compact", columns: 4, width: 261 }
        ]
    }

    function test_columns(data) {
        // 1244 − 96 for the scroll area, − 48 for the column: 1100.
        start(many(9), { libraryDensity: data.density, workspaceLayouts: { minecraft: { sidebar: false } } }, { width: 1244 })
        compare(Quick.byName(store.contentItem, "library-grid").width, 1100)
        compare(page().columns, data.columns)
        compare(slot("i0").width, data.width)
        compare(slot("i1").x - slot("i0").x, data.width + 18)
    }

    function test_railWidth_data() {
        return [
            { tag: "1179", width: 1179, rail: false, page: 1083 },
            { tag: "1180", width: 1180, rail: true, page: 784 }
        ]
    }

    function test_railWidth(data) {
        start(many(2), {}, { width: data.width })
        store.library.sidebar = sidebarStandIn
        compare(store.libraryRailVisible, data.rail)
        compare(page().width, data.page)
        const feature = Quick.byName(store.contentItem, "library-feature-workshop")
        compare(feature.visible, !data.rail)
    }

    function test_menuEnablement_data() {
        return [
            { tag: "first", id: "a", up: false, down: true, pin: "library.unpin" },
            { tag: "last pinned before unpinned", id: "b", up: true, down: false, pin: "library.unpin" },
            { tag: "first unpinned after pinned", id: "c", up: false, down: true, pin: "library.pin" },
            { tag: "last", id: "d", up: true, down: false, pin: "library.pin" }
        ]
    }

    function test_menuEnablement(data) {
        start([{ id: "a", name: "A", pinned: true }, { id: "b", name: "B", pinned: true },
               { id: "c", name: "C" }, { id: "d", name: "D" }])
        settle()
        const card = slot(data.id)
        mouseClick(part(card, "instance-actions-" + data.id))
        const menu = page().menu
        tryCompare(menu, "opened", true, Quick.ms(5000))
        compare(store.current.id, data.id)
        compare(store.instanceTarget.id, data.id)
        compare(menuEntry("instance-menu-move-up").enabled, data.up)
        compare(menuEntry("instance-menu-move-down").enabled, data.down)
        compare(menuEntry("instance-menu-pin").text, store.t(data.pin))
        verify(menuEntry("instance-menu-settings") !== null)
        compare(menu.count, 16)
        store.busy = true
        verify(!menuEntry("instance-menu-duplicate").enabled)
        verify(!menuEntry("instance-menu-delete").enabled)
        verify(menuEntry("instance-menu-folder").enabled)
        store.busy = false
        menu.close()
    }

    function test_rightClickOpensMenu() {
        start([{ id: "a", name: "A" }, { id: "b", name: "B" }])
        settle()
        const area = part(slot("b"), "instance-drag-b")
        mouseClick(area, 40, 40, Qt.RightButton)
        tryCompare(page().menu, "opened", true, Quick.ms(5000))
        compare(store.current.id, "b")
        verify(audioFeedback.testPlayed.indexOf("click") >= 0)
        page().menu.close()
    }

    function test_duplicateBecomesCurrent() {
        start([{ id: "a", name: "A" }, { id: "b", name: "B" }])
        settle()
        store.showInstanceMenu(store.instances[1], part(slot("b"), "instance-actions-b"))
        tryCompare(page().menu, "opened", true, Quick.ms(5000))
        menuEntry("instance-menu-duplicate").triggered()
        const call = Quick.lastCall("minecraft", "duplicate")
        verify(call)
        compare(call.args.args.id, "b")
        core.reply(call.id, { id: "copy", name: "B 2" })
        const list = Quick.lastCall("minecraft", "list")
        core.reply(list.id, [{ id: "a", name: "A" }, { id: "b", name: "B" }, { id: "copy", name: "B 2" }])
        compare(store.current.id, "copy")
        tryVerify(() => slot("copy") !== null, Quick.ms(5000))
    }

    function test_emptyStates_data() {
        return [
            { tag: "empty library", rows: [], query: "", text: "ui.noInstances", reset: false, create: true },
            { tag: "all filtered out", rows: [{ id: "a", name: "Alpha" }], query: "zzz", text: "interface.noInstancesFound",
              reset: true, create: false }
        ]
    }

    function test_emptyStates(data) {
        start(data.rows)
        store.query = data.query
        const empty = Quick.byName(store.contentItem, "library-empty")
        verify(empty.visible)
        verify(Quick.findItem(empty, item => item.text === store.t(data.text)) !== null)
        compare(Quick.byName(empty, "library-reset-filters").visible, data.reset)
        compare(Quick.byName(empty, "library-empty-create").visible, data.create)
        if (data.reset) {
            store.group = "group:Nothing"
            mouseClick(Quick.byName(empty, "library-reset-filters"))
            compare(store.query, "")
            compare(store.group, "all")
            verify(!empty.visible)
        }
    }

    function test_searchWritesQueryAtOnce() {
        start([{ id: "a", name: "Bravo" }, { id: "b", name: "Beta" }])
        const search = Quick.byName(store.contentItem, "library-search")
        compare(store.library.search, search)
        search.forceActiveFocus()
        store.requestActivate()
        tryCompare(store, "active", true, Quick.ms(5000))
        fakes.keyClick(store, Qt.Key_B)
        compare(store.query, "b")
        compare(store.library.rows.rows.length, 2)
        fakes.keyClick(store, Qt.Key_E)
        compare(store.query, "be")
        compare(store.library.rows.rows.length, 1)
    }

    // Slots exist only near the view: 10,000 instances have a screenful and a
    // few rows of them wherever the scroll goes, each where its index puts it,
    // while the grid's place is as high as the whole list; and the start asks
    // the core the same things as it does for ten.
    function test_slotsOnlyNearTheView() {
        const slotsOf = () => Array.prototype.filter.call(grid().children, item => item.objectName.startsWith("instance-slot-"))
        const requests = () => core.calls.map(call => call.command + "/" + (call.args.action || "")).sort()
        start(many(10))
        settle()
        const small = requests()
        store.destroy()
        store = null
        wait(0)
        fakes.reset()
        start(many(10000))
        settle()
        compare(requests(), small)

        const viewport = page()
        const rows = Math.ceil(10000 / viewport.columns)
        compare(grid().parent.height, rows * 306 - 20)
        const bound = (Math.ceil(viewport.height / viewport.pitch) + 3 + 2 * viewport.bufferRows) * viewport.columns
        for (const y of [0, 150000, viewport.contentHeight - viewport.height, 40000]) {
            viewport.contentY = Math.min(y, viewport.contentHeight - viewport.height)
            wait(0)
            const slots = slotsOf()
            verify(slots.length <= bound, slots.length + " slots, at most " + bound)
            const first = Math.floor((viewport.contentY - viewport.gridTop) / viewport.pitch) * viewport.columns
            const card = slot("i" + Math.max(0, first + viewport.columns))
            verify(card, "no slot in view at " + y)
            compare(card.y, Math.floor(card.ordinal / viewport.columns) * viewport.pitch)
        }
        // A filter leaves the slots of what passes; its clearing a screenful again.
        store.query = "Instance 9999"
        compare(slotsOf().length, 1)
        store.query = ""
        viewport.contentY = 0
        wait(0)
        verify(slotsOf().length <= bound)
        verify(slot("i0"))
    }

    // A keystroke in the filter touches only the rows that leave or come: the
    // row model holds the store's records, in the library's order, and a card
    // whose row stays is the same item, moved to its new place.
    function test_filterKeepsRecordsAndCards() {
        start(many(200))
        settle()
        const rows = store.library.rows
        compare(rows.rowCount(), 200)
        compare(rows.data(rows.index(5, 0), 257), store.instances[5])
        const first = slot("i1")
        verify(first)
        compare(first.instance, store.instances[1])

        store.query = "instance 1"
        compare(rows.rowCount(), 111)
        compare(rows.data(rows.index(1, 0), 257), store.instances[10])
        compare(slot("i1"), first)
        compare(first.ordinal, 0)
        const later = slot("i19")
        verify(later)

        store.query = "instance 19"
        compare(rows.rowCount(), 11)
        compare(rows.data(rows.index(0, 0), 257), store.instances[19])
        compare(slot("i19"), later)
        compare(later.ordinal, 0)
        verify(!slot("i1"))
    }

    // Only the cards of the band around the view have bodies, wherever the
    // scroll goes.
    function test_bodiesStayInTheBand() {
        start(many(500))
        settle()
        const viewport = page()
        let most = 0
        for (const y of [0, 3000, 3100, 20000, viewport.contentHeight - viewport.height, 900, 0]) {
            viewport.contentY = Math.min(y, viewport.contentHeight - viewport.height)
            wait(0)
            const alive = bodies(grid()).length
            most = Math.max(most, alive)
            compare(alive, viewport.bandLast - viewport.bandFirst + 1)
        }
        verify(most <= 35, most)
        verify(grid().height > 500 / viewport.columns * 286)
    }

    // The list's answer makes no card itself: the current instance's requests
    // go out first, then the cards in view get bodies, and the rows beyond the
    // view only once those are on screen.
    function test_firstCardsAfterTheRequests() {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        tryVerify(() => page() !== null, Quick.ms(5000))
        const viewport = page()
        compare(viewport.bandAhead, false)
        core.reply(Quick.lastCall("minecraft", "list").id, many(200))
        compare(bodies(grid()).length, 0)
        verify(Quick.lastCall("minecraft", "files") !== null)
        verify(Quick.lastCall("minecraft", "stats") !== null)

        tryVerify(() => viewport.bandLast >= 0, Quick.ms(5000))
        const pitch = viewport.pitch
        const rowTop = index => viewport.gridTop + Math.floor(index / viewport.columns) * pitch
        if (!viewport.bandAhead) {
            // Bodies for the rows in view alone.
            verify(rowTop(viewport.bandLast) < viewport.contentY + viewport.height, JSON.stringify([viewport.bandFirst, viewport.bandLast, viewport.gridTop, pitch, viewport.contentY, viewport.height, viewport.columns]))
            compare(bodies(grid()).length, viewport.bandLast - viewport.bandFirst + 1)
        }
        tryCompare(viewport, "bandAhead", true, Quick.ms(5000))
        verify(rowTop(viewport.bandLast) >= viewport.contentY + viewport.height,
               "the band reaches a row beyond the view")
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        compare(bodies(grid()).length, viewport.bandLast - viewport.bandFirst + 1)
    }

    // The instance menu and the instance's page are made when first used and
    // kept from then on.
    function test_menuAndInstancePageMadeOnFirstUse() {
        start(many(4))
        settle()
        const instancePage = () => Quick.byType(store.contentItem, "InstancePage")
        verify(page().menu === null)
        verify(instancePage() === null)
        verify(store.content.fileList === null)

        store.showInstanceMenu(store.instances[1], part(slot("i1"), "instance-actions-i1"))
        const menu = page().menu
        verify(menu !== null)
        tryCompare(menu, "opened", true, Quick.ms(5000))
        compare(menu.count, 16)
        menu.close()
        tryCompare(menu, "visible", false, Quick.ms(5000))
        store.showInstanceMenu(store.instances[2], part(slot("i2"), "instance-actions-i2"))
        compare(page().menu, menu)
        tryCompare(menu, "opened", true, Quick.ms(5000))
        menu.close()

        store.openDetail()
        const opened = instancePage()
        verify(opened !== null)
        verify(store.content.fileList !== null)
        tryVerify(() => opened.visible, Quick.ms(5000))
        store.detail = false
        verify(!opened.visible)
        store.openDetail()
        compare(instancePage(), opened)
    }

    // Back from an instance's page the library is where it was, though its
    // column and the toolbar's layout had the page's heights until then.
    function test_scrollKeptAcrossManagement() {
        start(many(120))
        store.selectInstance(store.instances[119])
        settle()
        const viewport = page()
        const end = viewport.contentHeight - viewport.height
        viewport.contentY = end
        store.openDetail()
        tryVerify(() => viewport.contentHeight < end, Quick.ms(5000))
        store.detail = false
        tryCompare(viewport, "contentY", end, Quick.ms(5000))
        compare(viewport.contentHeight - viewport.height, end)
    }
}
