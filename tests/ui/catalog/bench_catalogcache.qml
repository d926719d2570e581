import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The catalogue's hide-and-return sequence over a cached reply of 48 hits and
// one of 1,000: the cache filled with remember(), the grid scrolled to 700 px,
// the page hidden, the first hit renamed and the queue row updated while
// hidden, then shown again. Figures are read, not asserted: one line
// "CATALOG_CACHE_BENCH {json}" per reply and one with the ratio.
TestCase {
    id: bench
    name: "CatalogCacheBench"
    when: windowShown

    property var store: null
    property real returnedAt: -1
    property real firstFrameMs: -1

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function hits(count, first) {
        const list = []
        for (let i = 0; i < count; ++i) {
            list.push({ project_id: "fixture-" + i, title: i === 0 && first ? first : "Fixture " + i,
                        author: "Fixture", description: "Authored catalogue content", downloads: 1,
                        categories: ["library"] })
        }
        return list
    }

    Connections {
        target: bench.store
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            if (bench.returnedAt >= 0 && bench.firstFrameMs < 0)
                bench.firstFrameMs = Date.now() - bench.returnedAt
        }
    }

    function cardsAlive(grid) {
        let alive = 0
        for (const child of grid.contentItem.children) {
            if (child.objectName.startsWith("catalog-project-"))
                alive += 1
        }
        return alive
    }

    function measure(count) {
        store = Quick.createWindow()
        // The audit's own window size.
        store.width = 1920
        store.height = 1080
        Fixture.answerContext({ settings: { theme: "dark", onboardingComplete: true, intro: false, motion: true } })
        store.catalogLoaded = true
        tryVerify(() => store.catalog !== null, Quick.ms(2000))
        const page = store.catalog
        page.initialized = false
        page.query = "fixture!"
        page.queue = [{ key: "fixture-queue", instanceId: "fixture", instanceName: "Fixture", gameVersion: "1.21.1",
                        title: "Queued fixture", kind: "mod", status: "waiting", version: "1.0" }]
        page.remember(JSON.stringify(page.args()), { hits: hits(count), total_hits: count })
        store.view = "catalog"
        page.searchNow(false)
        const grid = Quick.byName(page, "catalog-results")
        tryVerify(() => grid.count === count && !grid.restoring, Quick.ms(5000))
        grid.contentY = 700
        wait(200)
        store.view = "library"
        tryVerify(() => grid.count === 0, Quick.ms(5000))
        wait(200)
        page.remember(JSON.stringify(page.args()), { hits: hits(count, "Updated while hidden"), total_hits: count })
        page.updateQueue("fixture-queue", { status: "done" })
        firstFrameMs = -1
        returnedAt = Date.now()
        store.view = "catalog"
        page.searchNow(false)
        tryVerify(() => firstFrameMs >= 0, Quick.ms(5000))
        tryVerify(() => !grid.restoring, Quick.ms(5000))
        wait(200)
        const columns = Math.max(1, Math.floor(grid.width / 326))
        const allowed = columns * (Math.ceil((grid.height + 2 * 260) / 260) + 1)
        const figures = {
            hits: count,
            firstReturnFrameMs: firstFrameMs,
            scroll: grid.contentY,
            cardsAliveAfterReturn: cardsAlive(grid),
            cardsAllowed: allowed,
            gridHeight: grid.height,
            firstTitle: page.hits[0].title,
            queueStatus: page.queue[0].status
        }
        returnedAt = -1
        console.log("CATALOG_CACHE_BENCH " + JSON.stringify(figures))
        return figures
    }

    function test_return() {
        const small = measure(48)
        store.destroy()
        store = null
        wait(200)
        const large = measure(1000)
        console.log("CATALOG_CACHE_BENCH " + JSON.stringify({
            firstReturnFrameRatio: small.firstReturnFrameMs > 0 ? large.firstReturnFrameMs / small.firstReturnFrameMs : 0
        }))
    }
}
