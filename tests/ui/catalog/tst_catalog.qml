import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The catalogue page over the fake core, which releases replies in any order:
// the search pipeline and its cache, the page's lifecycle, the filters, the
// install target and the results grid.
TestCase {
    id: testCase
    name: "Catalog"
    width: 1280
    height: 840
    // The page is drawn and clicked: the test case itself is the visible root.
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        Catalog {}
    }

    property var store: null
    property var page: null

    readonly property var fabric: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var forge: ({ id: "beta", name: "Beta", gameVersion: "1.20.1", loader: "forge" })

    function init() {
        fakes.reset()
        UiMotion.enabled = true
        store = Quick.createWindow()
    }

    function cleanup() {
        if (page)
            page.destroy()
        page = null
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    // A shown page; with `target` the store has that instance current.
    function open(target, properties) {
        store.instances = [fabric, forge]
        store.current = target === undefined ? null : target
        const initial = { store: store, width: 1200, height: 800, active: true }
        const hold = properties && properties.initialized === false
        for (const key in properties || {}) {
            if (key !== "initialized")
                initial[key] = properties[key]
        }
        page = pageComponent.createObject(testCase, initial)
        verify(page)
        // As the cache self-check does: nothing scheduled runs from here on.
        if (hold) {
            page.initialized = false
            page.debounce.stop()
        }
        waitForRendering(page, Quick.ms(5000))
        return page
    }

    function calls(action) { return Quick.calls("minecraft", action) }
    function searches() { return calls("search") }
    function lastSearch() { return searches()[searches().length - 1] }
    function answer(call, value) { core.reply(call.id, value) }
    function failCall(call, text) { core.reply(call.id, null, text) }
    function grid() { return Quick.byName(page, "catalog-results") }
    function item(name) { return Quick.byName(page, name) }

    function hitsOf(prefix, count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ project_id: prefix + i, slug: prefix + "-" + i, title: prefix + " " + i, author: "Ada",
                        description: "Project " + i, downloads: 1000 + i, categories: ["magic"],
                        icon_url: "https://cdn.vyn.test/" + prefix + "/" + i + ".png", provider: "modrinth" })
        return list
    }
    function reply(prefix, count, total) {
        return { hits: hitsOf(prefix, count), total_hits: total === undefined ? count : total }
    }

    // Answers the target's reads and runs the search the refresh scheduled.
    function settle() {
        for (const call of calls("identify_files"))
            answer(call, [])
        tryCompare(page.debounce, "running", false, Quick.ms(1000))
    }

    // --- search ---------------------------------------------------------

    function test_typingSendsOneSearchAfterTheLastLetter() {
        open()
        tryVerify(() => searches().length === 1, Quick.ms(1000))
        answer(searches()[0], reply("a", 3))
        const box = item("catalog-query")
        box.forceActiveFocus()
        // Only a machine that stalled past the debounce between two letters
        // may have searched for a part of the word.
        let stalled = false
        for (const letter of "lumen") {
            const typed = Date.now()
            keyClick(letter)
            wait(120)
            if (Quick.stillBefore(typed, page.debounce.interval))
                compare(searches().length, 1)
            else
                stalled = true
        }
        compare(page.query, box.text)
        if (stalled)
            tryVerify(() => !page.debounce.running && lastSearch().args.args.query === "lumen", Quick.ms(1000))
        else
            tryVerify(() => searches().length === 2, Quick.ms(1000))
        compare(lastSearch().args.args.query, "lumen")
        compare(lastSearch().args.args.offset, 0)

        // Return runs at once and cancels the waiting debounce.
        keyClick("s")
        verify(page.debounce.running)
        const beforeReturn = searches().length
        keyClick(Qt.Key_Return)
        compare(searches().length, beforeReturn + 1)
        verify(!page.debounce.running)
        wait(400)
        compare(searches().length, beforeReturn + 1)
    }

    // Held uninitialised, as the cache audit holds it, the page schedules
    // nothing: typing, filters and a source switch send no search.
    function test_noSearchWhileNotInitialised() {
        open(undefined, { initialized: false })
        const box = item("catalog-query")
        box.forceActiveFocus()
        keyClick("x")
        compare(page.query, "x")
        page.category = "library"
        page.source = "curseforge"
        page.filtersChanged()
        verify(!page.debounce.running)
        wait(400)
        compare(searches().length, 0)
    }

    function test_searchFor() {
        open()
        settle()
        page.source = "curseforge"
        page.sort = "newest"
        page.kind = "shader"
        page.category = "fantasy"
        page.page = 3
        tryCompare(page.debounce, "running", false, Quick.ms(1000))
        const before = searches().length
        page.searchFor("owl post")
        compare(page.kind, "mod")
        compare(page.category, "all")
        compare(page.query, "owl post")
        compare(page.source, "curseforge")
        compare(page.sort, "newest")
        compare(searches().length, before)
        tryVerify(() => searches().length === before + 1, Quick.ms(1000))
        compare(lastSearch().args.args.offset, 0)
        compare(lastSearch().args.args.query, "owl post")
    }

    function test_cacheEntries() {
        open(undefined, { initialized: false })
        const key = JSON.stringify(page.args())
        // Fresh: shown without a request.
        page.remember(key, reply("fresh", 5))
        page.searchNow()
        compare(searches().length, 0)
        compare(page.hits.length, 5)
        compare(page.displayedSearchKey, key)
        // Aged: shown at once while the loader runs, then replaced.
        page.cache[key].at = Date.now() - 600001
        page.searchNow()
        compare(searches().length, 1)
        compare(page.hits[0].project_id, "fresh0")
        verify(page.searching)
        answer(searches()[0], reply("renewed", 2))
        compare(page.hits[0].project_id, "renewed0")
        verify(!page.searching)
        // The 25th stored key evicts the first.
        for (let i = 0; i < 24; ++i)
            page.remember("other-" + i, reply("o", 1))
        compare(page.cacheOrder.length, 24)
        verify(!(key in page.cache))
        page.searchNow()
        compare(searches().length, 2)
    }

    function test_refresh() {
        open(undefined, { initialized: false })
        const key = JSON.stringify(page.args())
        page.remember(key, reply("kept", 30))
        page.searchNow()
        tryVerify(() => !grid().restoring, Quick.ms(1000))
        grid().contentY = 200
        compare(page.resultsScroll, 200)
        // With an entry the cards stay until the fresh answer, which goes to the top.
        page.searchNow(true)
        compare(lastSearch().args.args.refresh, true)
        compare(page.hits.length, 30)
        // The same search in flight shares the request.
        page.searchNow(true)
        compare(searches().length, 1)
        answer(searches()[0], reply("new", 4))
        compare(page.hits[0].project_id, "new0")
        compare(page.resultsScroll, 0)
        compare(grid().contentY, 0)
        // Without an entry the grid empties first.
        page.query = "nothing cached"
        page.searchNow(true)
        compare(page.hits.length, 0)
        compare(page.total, 0)
    }

    function test_lateAnswerIsCachedNotShown() {
        open(undefined, { initialized: false })
        page.query = "first"
        const firstKey = JSON.stringify(page.args())
        page.searchNow()
        page.query = "second"
        page.searchNow()
        compare(searches().length, 2)
        answer(searches()[0], reply("first", 3))
        verify(firstKey in page.cache)
        compare(page.hits.length, 0)
        verify(page.searching)
        answer(searches()[1], reply("second", 2))
        compare(page.hits[0].project_id, "second0")
        verify(!page.searching)
    }

    function test_failureKeepsCards() {
        open(undefined, { initialized: false })
        page.searchNow()
        answer(searches()[0], reply("shown", 6))
        page.searchNow(true)
        failCall(searches()[1], "Catalogue offline")
        compare(page.error, "Catalogue offline")
        compare(page.hits.length, 6)
        verify(!page.searching)
        verify(item("catalog-error").visible)
        // Not cached: the next try asks again, and clears the text when it runs.
        page.sort = "downloads"
        page.searchNow()
        failCall(searches()[2], "Still offline")
        compare(page.error, "Still offline")
        page.searchNow()
        compare(searches().length, 4)
        compare(page.error, "")
    }

    function test_args_data() {
        return [
            { tag: "mod with target", kind: "mod", category: "all", environment: "all", query: "x",
              expected: { source: "modrinth", kind: "mod", query: "x", offset: 0, gameVersion: "1.21.1", loader: "fabric",
                          categories: [], sort: "relevance", environment: "", openSource: false } },
            { tag: "modpack drops the target", kind: "modpack", category: "all", environment: "all", query: "",
              expected: { source: "modrinth", kind: "modpack", query: "", offset: 0, gameVersion: "", loader: "",
                          categories: [], sort: "relevance", environment: "", openSource: false } },
            { tag: "untrimmed, category and side", kind: "shader", category: "realistic", environment: "client",
              query: "  glow ",
              expected: { source: "modrinth", kind: "shader", query: "  glow ", offset: 0, gameVersion: "1.21.1",
                          loader: "fabric", categories: ["realistic"], sort: "relevance", environment: "client",
                          openSource: false } }
        ]
    }

    function test_args(data) {
        open(fabric, { initialized: false })
        page.kind = data.kind
        page.category = data.category
        page.environment = data.environment
        page.query = data.query
        compare(JSON.stringify(page.args()), JSON.stringify(data.expected))
        page.searchNow()
        const sent = lastSearch().args.args
        compare(sent.query, data.query)
        compare(sent.gameVersion, data.expected.gameVersion)
        compare(sent.refresh, false)
        answer(lastSearch(), reply("k", 1))
        verify(JSON.stringify(data.expected) in page.cache)
    }

    // --- lifecycle ------------------------------------------------------

    function test_hiddenPageHoldsNoCards() {
        open(undefined, { initialized: false })
        page.query = "kept"
        page.searchNow()
        answer(searches()[0], reply("h", 12))
        tryVerify(() => grid().count === 12, Quick.ms(1000))
        const generation = page.searchGeneration
        journal.clear()
        page.active = false
        compare(grid().count, 0)
        compare(page.hits.length, 12)
        compare(page.query, "kept")
        verify(page.searchGeneration > generation)
        verify(journal.entries.indexOf("memory.reclaimLater") >= 0)
        // A search still under way is not shown after leaving, yet its answer
        // is kept for the way back.
        page.active = true
        page.searchNow(true)
        const lateKey = JSON.stringify(page.args())
        page.active = false
        answer(lastSearch(), reply("late", 2))
        compare(page.hits[0].project_id, "h0")
        compare(page.cache[lateKey].value.hits[0].project_id, "late0")
    }

    function test_focusSearch() {
        open(undefined, { initialized: false })
        page.query = "lanterns"
        page.focusSearch()
        const box = item("catalog-query")
        verify(box.activeFocus)
        compare(box.selectedText, "lanterns")
        // The hidden page gives the keys back to the view shown instead.
        page.active = false
        verify(!box.activeFocus)
    }

    // The cache self-check's sequence: remembered reply, scroll, leave, replace, return.
    function test_cacheHookSequence() {
        open(undefined, { initialized: false, active: false })
        page.query = "hook"
        const key = JSON.stringify(page.args())
        page.remember(key, { hits: hitsOf("hook", 48), total_hits: 48 })
        page.active = true
        page.searchNow()
        const theGrid = grid()
        const theBox = item("catalog-query")
        tryVerify(() => theGrid.count === 48 && !theGrid.restoring, Quick.ms(1000))
        theGrid.contentY = 700
        compare(page.resultsScroll, 700)
        page.active = false
        compare(theGrid.count, 0)
        page.remember(key, { hits: hitsOf("replaced", 48), total_hits: 48 })
        page.active = true
        page.searchNow()
        compare(item("catalog-query"), theBox)
        compare(grid(), theGrid)
        compare(theBox.text, "hook")
        compare(page.hits[0].project_id, "replaced0")
        tryVerify(() => !theGrid.restoring, Quick.ms(1000))
        fuzzyCompare(theGrid.contentY, 700, 1)
        compare(searches().length, 0)
    }

    // --- filters --------------------------------------------------------

    function test_sourceSwitch() {
        open(fabric)
        settle()
        answer(calls("categories")[0], [{ name: "magic", project_type: "mod" }])
        tryVerify(() => searches().length === 1, Quick.ms(1000))
        page.environment = "client"
        page.openSource = true
        page.page = 2
        tryCompare(page.debounce, "running", false, Quick.ms(1000))
        const before = searches().length
        mouseClick(item("catalog-source-curseforge"))
        compare(page.source, "curseforge")
        compare(page.environment, "all")
        compare(page.openSource, false)
        compare(page.sort, "downloads")
        compare(page.category, "all")
        verify(!item("catalog-environment").visible)
        verify(!item("catalog-open-source").visible)
        compare(calls("categories").length, 2)
        compare(page.categories.length, 0)
        tryVerify(() => searches().length === before + 1, Quick.ms(1000))
        wait(350)
        compare(searches().length, before + 1)
        compare(lastSearch().args.args.offset, 0)
        compare(lastSearch().args.args.source, "curseforge")
        compare(item("catalog-sort").options.map(o => o.value), ["downloads", "newest", "updated"])

        page.sort = "newest"
        mouseClick(item("catalog-source-modrinth"))
        compare(page.sort, "relevance")
        compare(page.categories.length, 1)
        compare(calls("categories").length, 2)
        verify(item("catalog-environment").visible)
    }

    function test_categoryAnswers() {
        open()
        compare(calls("categories").length, 1)
        const modrinthAsk = calls("categories")[0]
        page.source = "curseforge"
        const curseAsk = calls("categories")[1]
        compare(curseAsk.args.args.source, "curseforge")
        // A late answer fills only its own source.
        answer(modrinthAsk, [{ name: "magic", project_type: "mod" }])
        compare(page.categoryCache.modrinth.length, 1)
        compare(page.categories.length, 0)
        // An empty answer counts as not fetched.
        answer(curseAsk, [])
        page.loadCategories()
        compare(calls("categories").length, 3)
        // A failure shows only while its source is current.
        failCall(calls("categories")[2], "No categories")
        compare(page.error, "No categories")
    }

    function test_categoryLabels_data() {
        return [
            { tag: "own label, untranslated", record: { name: "quests", label: "Quests & Stories" }, label: "Quests & Stories" },
            { tag: "table", record: { name: "game_mechanics" }, label: "copy.minecraftLauncher.mechanics" },
            { tag: "unknown name", record: { name: "kitchen-sink-pack" }, label: "kitchen sink pack" },
            { tag: "empty label", record: { name: "worldgen", label: "" }, label: "copy.minecraftLauncher.worldGeneration" }
        ]
    }

    function test_categoryLabels(data) {
        open(undefined, { initialized: false })
        const record = Object.assign({ project_type: "mod" }, data.record)
        page.categories = [record, { name: "other", project_type: "shader" }]
        const options = page.categoryChoices
        compare(options.length, 2)
        compare(options[0].value, "all")
        compare(options[1].value, data.record.name)
        compare(options[1].label, data.label)
    }

    function test_kindChangeSendsNoCategories() {
        open(fabric)
        settle()
        answer(calls("categories")[0], [{ name: "magic", project_type: "mod" },
                                        { name: "realistic", project_type: "shader" }])
        page.category = "magic"
        page.world = "Home"
        const asked = calls("categories").length
        mouseClick(item("catalog-kind-shader"))
        compare(page.kind, "shader")
        compare(page.category, "all")
        compare(page.world, "")
        compare(calls("categories").length, asked)
        compare(page.categoryChoices.map(o => o.value), ["all", "realistic"])
    }

    function test_kindMarker_data() {
        return [{ tag: "motion off", motion: false }, { tag: "motion on", motion: true }]
    }

    function test_kindMarker(data) {
        UiMotion.enabled = data.motion
        open()
        const marker = item("catalog-kind-marker")
        const button = item("catalog-kind-datapack")
        page.kind = "datapack"
        verify(button.y > 0, "the kinds wrap into a second line")
        if (!data.motion) {
            compare(marker.x, button.x)
            compare(marker.y, button.y)
            compare(marker.width, button.width)
        } else {
            verify(marker.y < button.y)
            tryCompare(marker, "y", button.y, Quick.ms(2000))
            tryCompare(marker, "x", button.x, Quick.ms(2000))
        }
        page.kind = "none of them"
        tryCompare(marker, "width", 0, Quick.ms(2000))
    }

    // --- target ---------------------------------------------------------

    function test_resetOncePerIdentity() {
        open(fabric)
        compare(calls("identify_files").length, 1)
        compare(calls("worlds").length, 1)
        verify(page.checkingInstalled)
        verify(item("catalog-target-badge").visible)
        answer(calls("identify_files")[0], [{ projectId: "p1", kind: "mod" }])
        verify(!page.checkingInstalled)
        verify(page.isInstalled("p1"))
        page.page = 3
        page.world = "Home"
        // A new name alone is no new identity.
        store.current = Object.assign({}, fabric, { name: "Renamed" })
        compare(calls("identify_files").length, 1)
        compare(page.page, 3)
        // A new loader is.
        store.current = Object.assign({}, fabric, { loader: "quilt" })
        compare(calls("identify_files").length, 2)
        compare(page.page, 0)
        compare(page.world, "")
        verify(!page.isInstalled("p1"))
        // Back to the page with the same target keeps the page.
        page.page = 2
        page.active = false
        page.active = true
        compare(calls("identify_files").length, 3)
        compare(page.page, 2)
    }

    function test_targetChangeWhileHidden() {
        open(fabric)
        settle()
        page.page = 2
        page.active = false
        store.current = forge
        compare(calls("identify_files").length, 1)
        compare(page.page, 2)
        page.active = true
        compare(calls("identify_files").length, 2)
        compare(calls("identify_files")[1].args.args.id, "beta")
        compare(page.page, 0)
        tryVerify(() => searches().length === 2, Quick.ms(1000))
        compare(lastSearch().args.args.gameVersion, "1.20.1")
        compare(lastSearch().args.args.loader, "forge")
    }

    function test_twoQuickTargetChanges() {
        open(fabric)
        store.current = forge
        compare(calls("identify_files").length, 2)
        answer(calls("identify_files")[1], [{ projectId: "beta-mod", kind: "mod" }])
        answer(calls("worlds")[1], ["BetaWorld"])
        answer(calls("identify_files")[0], [{ projectId: "alpha-mod", kind: "mod" }])
        answer(calls("worlds")[0], ["AlphaWorld"])
        verify(page.isInstalled("beta-mod"))
        verify(!page.isInstalled("alpha-mod"))
        compare(page.worlds, ["BetaWorld"])
    }

    function test_identifyFailureFallsBackToStoreFiles() {
        store.files = [{ projectId: "stored", kind: "mod" }]
        open(fabric)
        failCall(calls("identify_files")[0], "Cannot read the mods")
        verify(page.isInstalled("stored"))
        compare(page.error, "Cannot read the mods")
        verify(!page.checkingInstalled)
    }

    function test_worldsAndDestinations() {
        open(fabric)
        page.world = "Gone"
        answer(calls("identify_files")[0], [{ projectId: "dp", kind: "datapack", world: "Home" },
                                            { projectId: "lib", kind: "datapack" }])
        answer(calls("worlds")[0], ["Home", "Other"])
        compare(page.world, "")
        compare(page.worlds, ["Home", "Other"])
        page.kind = "datapack"
        verify(!page.isInstalled("dp"))
        verify(page.isInstalled("lib"))
        page.world = "Home"
        verify(page.isInstalled("dp"))
        verify(!page.isInstalled("lib"))
        verify(page.isInstalled("lib", "datapack", ""))
        verify(page.isInstalled("dp", "", "Home"))
        verify(!page.isInstalled("dp", "mod", "Home"))
    }

    function test_targetChoiceSelectsInTheStore() {
        open(fabric)
        const choice = item("catalog-target")
        compare(choice.options.map(o => o.value), ["alpha", "beta"])
        compare(choice.options[1].detail, "1.20.1 — forge")
        compare(choice.value, "alpha")
        choice.chosen("beta")
        compare(store.current.id, "beta")
        compare(page.target.id, "beta")
        choice.chosen("vanished")
        compare(store.current.id, "beta")
    }

    function test_modpackHidesTheTarget() {
        open(fabric)
        page.kind = "modpack"
        verify(!item("catalog-target").visible)
        verify(!item("catalog-target-badge").visible)
        verify(page.checkingInstalled)
        page.searchNow()
        compare(lastSearch().args.args.gameVersion, "")
    }

    function test_noInstance() {
        open()
        compare(calls("identify_files").length, 0)
        compare(calls("worlds").length, 0)
        const choice = item("catalog-target")
        compare(choice.value, "")
        compare(choice.placeholder, "copy.minecraftLauncher.createAnInstance")
        const create = Quick.findItem(page, i => i.text === "instances.create" && i.visible)
        verify(create)
        compare(store.instanceEditor, null)
        mouseClick(create)
        tryVerify(() => store.instanceEditor !== null && store.instanceEditor.opened, Quick.ms(5000))
        compare(store.instanceEditor.draft.id, "")
        verify(!item("catalog-target-badge").visible)
    }

    // --- grid -----------------------------------------------------------

    function gridWidth(wanted) {
        page.width += wanted - grid().width
        waitForRendering(page, Quick.ms(5000))
        compare(grid().width, wanted)
    }

    function test_columns_data() {
        return [{ tag: "651", width: 651, cell: 651, columns: 1 }, { tag: "652", width: 652, cell: 326, columns: 2 }]
    }

    function test_columns(data) {
        open(undefined, { initialized: false })
        page.searchNow()
        answer(searches()[0], reply("c", 4))
        gridWidth(data.width)
        compare(grid().cellWidth, data.cell)
        compare(grid().cellHeight, 260)
        compare(grid().cacheBuffer, 260)
        tryVerify(() => item("catalog-project-c0") !== null, Quick.ms(1000))
        compare(item("catalog-project-c0").width, data.cell - 16)
        compare(item("catalog-project-c1").x, data.columns === 1 ? 0 : data.cell)
    }

    function test_restoreAndClamp() {
        open(undefined, { initialized: false })
        const key = JSON.stringify(page.args())
        page.remember(key, reply("r", 48))
        page.searchNow()
        tryVerify(() => !grid().restoring, Quick.ms(1000))
        grid().contentY = 700
        page.active = false
        page.active = true
        page.searchNow()
        tryVerify(() => !grid().restoring, Quick.ms(1000))
        fuzzyCompare(grid().contentY, 700, 1)
        // A shorter list of the same search holds the position at its end.
        page.active = false
        page.remember(key, reply("short", 4))
        page.active = true
        page.searchNow()
        tryVerify(() => !grid().restoring, Quick.ms(1000))
        const end = Math.max(0, grid().contentHeight - grid().height)
        verify(end < 700)
        fuzzyCompare(grid().contentY, end, 1)
    }

    function test_pager_data() {
        return [{ tag: "48", total: 48, nextOnSecond: false }, { tag: "49", total: 49, nextOnSecond: true }]
    }

    function test_pager(data) {
        open()
        settle()
        answer(searches()[0], reply("p", 24, data.total))
        const back = item("catalog-page-back")
        const next = item("catalog-page-next")
        verify(!back.enabled)
        verify(next.enabled)
        mouseClick(next)
        compare(page.page, 1)
        compare(item("catalog-page-number").text, "2")
        tryVerify(() => searches().length === 2, Quick.ms(1000))
        compare(lastSearch().args.args.offset, 24)
        verify(!back.enabled, "disabled while a search runs")
        answer(lastSearch(), reply("q", 24, data.total))
        verify(back.enabled)
        compare(next.enabled, data.nextOnSecond)
    }

    function test_emptyState() {
        open(undefined, { initialized: false })
        const empty = item("catalog-reset-filters")
        verify(!empty.visible, "nothing shown yet")
        page.query = "zzz"
        page.category = "magic"
        page.environment = "server"
        page.openSource = true
        page.kind = "shader"
        page.sort = "newest"
        page.searchNow()
        verify(!empty.visible, "while searching")
        answer(searches()[0], { hits: [] })
        verify(empty.visible)
        page.error = "Offline"
        verify(!empty.visible)
        page.error = ""
        page.initialized = true
        mouseClick(empty)
        compare(page.query, "")
        compare(page.category, "all")
        compare(page.environment, "all")
        compare(page.openSource, false)
        compare(page.kind, "shader")
        compare(page.sort, "newest")
        compare(page.source, "modrinth")
        verify(page.debounce.running)
    }

    function test_cards() {
        open(undefined, { initialized: false })
        page.categories = [{ name: "magic", project_type: "mod" }, { name: "storage", project_type: "mod" },
                           { name: "mobs", project_type: "mod" }]
        const hits = [
            { project_id: "a", title: "A", author: "Ada", categories: ["unknown", "storage", "mobs", "magic"],
              icon_url: "https://cdn.vyn.test/a.png", downloads: 1234567 },
            { project_id: "b", title: "<b>B</b>", author: "Bo", icon_url: "http://cdn.vyn.test/b.png" },
            { project_id: "c", title: "C", icon_url: "file:///etc/passwd" }
        ]
        compare(page.projectCategories(hits[0]), "copy.minecraftLauncher.storage, copy.instanceIconPicker.mobs")
        compare(page.projectCategories(hits[1]), "")
        page.searchNow()
        answer(searches()[0], { hits: hits, total_hits: 3 })
        tryVerify(() => item("catalog-project-c") !== null, Quick.ms(1000))
        const image = id => Quick.findItem(item("catalog-project-" + id), i => String(i).startsWith("ContentImage"))
        compare(image("a").source, "https://cdn.vyn.test/a.png")
        compare(image("b").source, "")
        compare(image("c").source, "")
        const title = Quick.findItem(item("catalog-project-b"), i => i.text === "<b>B</b>")
        compare(title.textFormat, Text.PlainText)
        verify(Quick.findItem(item("catalog-project-a"), i => i.text === "1,234,567"))
        verify(Quick.findItem(item("catalog-project-b"), i => i.text === "0"))
    }
}
