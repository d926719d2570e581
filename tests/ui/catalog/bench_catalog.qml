import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Measurements of the catalogue's results grid, read rather than asserted: a
// reply of 48 hits and one of 1,000 hits with distinct local icons, stored
// with remember() and shown by searchNow(), each scrolled from end to end at
// 3,000 px/s. Run by tools/bench-catalog.sh, which writes the icons first; it
// prints one line "CATALOG_BENCH {json}" per reply.
TestCase {
    id: bench
    name: "CatalogBench"
    when: windowShown

    // Where tools/bench-catalog.sh writes the generated icons.
    readonly property string pictures: Qt.resolvedUrl("../../../build/bench-catalog/pictures/cdn.vyn.test/modrinth/")
    readonly property real speed: 3000
    // The core's answer to an icon request comes after this long.
    readonly property int iconLatency: 15

    property var store: null
    property var answered: ({})
    property var pending: []
    property int maxActive: 0
    property int maxQueued: 0

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function iconOf(n) { return "https://cdn.vyn.test/modrinth/gen%1.png".arg(String(n).padStart(5, "0")) }
    function fileOf(url) { return pictures + url.substring(url.lastIndexOf("/") + 1) }

    function hits(count) {
        const list = []
        for (let i = 0; i < count; ++i) {
            list.push({ project_id: "gen" + i, slug: "generated-mod-" + i, title: "Generated Mod " + i,
                        author: "Author " + (i % 37), description: "Generated project number " + i + " for measurements.",
                        downloads: (i * 7919) % 1000003, categories: ["utility"], icon_url: iconOf(i),
                        provider: "modrinth" })
        }
        return list
    }

    // The fake core answers icon requests on its own, a little later, as the core would.
    Connections {
        target: core
        function onCallsChanged() {
            for (const call of core.calls) {
                if (call.command !== "minecraft" || call.args.action !== "icon" || bench.answered[call.id])
                    continue
                bench.answered[call.id] = true
                bench.pending.push({ id: call.id, url: call.args.args.url, at: Date.now() + bench.iconLatency })
            }
            if (bench.store) {
                bench.maxActive = Math.max(bench.maxActive, bench.store.pictures.contentIconActive)
                bench.maxQueued = Math.max(bench.maxQueued, bench.store.pictures.contentIconQueue.length)
            }
        }
    }

    Timer {
        interval: 5
        repeat: true
        running: bench.store !== null
        onTriggered: {
            const now = Date.now()
            while (bench.pending.length > 0 && bench.pending[0].at <= now) {
                const next = bench.pending.shift()
                core.reply(next.id, bench.fileOf(next.url))
            }
        }
    }

    FrameAnimation {
        id: scroller
        property var grid: null
        property var times: []
        property var cards: []
        property var shownCards: []
        running: false
        onTriggered: {
            times.push(frameTime * 1000)
            let alive = 0
            let shown = 0
            for (const child of grid.contentItem.children) {
                if (!child.objectName.startsWith("catalog-project-"))
                    continue
                alive += 1
                if (child.visible)
                    shown += 1
            }
            cards.push(alive)
            shownCards.push(shown)
            bench.maxActive = Math.max(bench.maxActive, bench.store.pictures.contentIconActive)
            bench.maxQueued = Math.max(bench.maxQueued, bench.store.pictures.contentIconQueue.length)
            const end = Math.max(0, grid.contentHeight - grid.height)
            grid.contentY = Math.min(end, grid.contentY + bench.speed * frameTime)
            if (grid.contentY >= end)
                running = false
        }
    }

    function percentile(values, p) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : 0
    }

    // Cards on screen whose icon is not their own yet.
    function waitingIcons(grid) {
        let waiting = 0
        for (const card of grid.contentItem.children) {
            if (!card.objectName.startsWith("catalog-project-") || !card.visible)
                continue
            if (card.y + card.height < grid.contentY || card.y > grid.contentY + grid.height)
                continue
            const image = Quick.findItem(card, item => String(item).startsWith("ContentImage"))
            if (image.resolved !== fileOf(image.source))
                waiting += 1
        }
        return waiting
    }

    function measure(count) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: "dark", onboardingComplete: true, intro: false, motion: true } })
        store.catalogLoaded = true
        tryVerify(() => store.catalog !== null, Quick.ms(2000))
        const page = store.catalog
        page.initialized = false
        page.query = "bench " + count
        page.remember(JSON.stringify(page.args()), { hits: hits(count), total_hits: count })
        store.view = "catalog"
        page.searchNow()
        const grid = Quick.byName(page, "catalog-results")
        tryVerify(() => grid.count === count && !grid.restoring, Quick.ms(5000))
        wait(500)
        maxActive = 0
        maxQueued = 0
        scroller.grid = grid
        scroller.times = []
        scroller.cards = []
        scroller.shownCards = []
        const started = Date.now()
        scroller.running = true
        tryVerify(() => !scroller.running, Quick.ms(120000))
        const scrolled = Date.now() - started
        const stopped = Date.now()
        tryVerify(() => waitingIcons(grid) === 0, Quick.ms(10000))
        const iconsShown = Date.now() - stopped

        // The rows that the visible area and 260 px on either side can touch.
        const columns = Math.max(1, Math.floor(grid.width / 326))
        const allowed = columns * (Math.ceil((grid.height + 2 * 260) / 260) + 1)
        const figures = {
            hits: count,
            frames: scroller.times.length,
            scrollMs: scrolled,
            frameP50Ms: percentile(scroller.times.slice(1), 0.5),
            frameP95Ms: percentile(scroller.times.slice(1), 0.95),
            gridHeight: grid.height,
            cardsAliveMax: Math.max.apply(null, scroller.cards),
            cardsShownMax: Math.max.apply(null, scroller.shownCards),
            cardsAllowed: allowed,
            iconsInFlightMax: maxActive,
            iconQueueMax: maxQueued,
            iconQueueFull: maxQueued >= 128,
            iconsShownAfterStopMs: iconsShown
        }
        console.log("CATALOG_BENCH " + JSON.stringify(figures))
        return figures
    }

    function test_scroll() {
        const small = measure(48)
        store.destroy()
        store = null
        wait(200)
        const large = measure(1000)
        console.log("CATALOG_BENCH " + JSON.stringify({
            frameP95Ratio: small.frameP95Ms > 0 ? large.frameP95Ms / small.frameP95Ms : 0
        }))
    }
}
