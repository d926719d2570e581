import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The result views under load: a 2,000-file migration plan against 20 files
// (first frame, rows alive, a filter change), a toggle in a 30-mod pack of three
// variants, and a server report publishing 1,000 mods against 12. Run by hand:
//   tools/bench assistant-reviews
TestCase {
    id: bench
    name: "AssistantReviewsBench"
    width: 900
    height: 1000
    visible: true
    when: windowShown

    KitStandIn { id: kit }
    Component { id: migrationComponent; MigrationReview { width: 860; store: bench.store } }
    Component { id: packComponent; PackPlanReview { width: 860; store: bench.store } }
    Component { id: serverComponent; ServerImportReview { width: 860; store: bench.store } }

    // The real window over the fake core, as the views get it in the dialog.
    property var store: null

    function initTestCase() {
        store = Assistant.createStore(kit)
    }

    function cleanupTestCase() {
        Assistant.finish(store)
        store = null
    }

    readonly property int rounds: 7

    function median(list) {
        const sorted = list.slice().sort((a, b) => a - b)
        return sorted.length === 0 ? 0 : sorted[Math.floor(sorted.length / 2)]
    }

    // Milliseconds from creating the view to its first rendered frame.
    function firstFrame(component, properties) {
        const times = []
        let last = null
        for (let round = 0; round < rounds; ++round) {
            if (last)
                last.destroy()
            wait(20)
            const start = Date.now()
            last = component.createObject(bench, properties)
            waitForRendering(last, Quick.ms(5000))
            times.push(Date.now() - start)
        }
        return { ms: median(times), item: last }
    }

    function migrationPlan(count) {
        const files = []
        const statuses = ["exact", "alternative", "missing"]
        for (let i = 0; i < count; ++i)
            files.push({ key: "mod/file-" + i + ".jar", status: statuses[i % 3], title: "Project " + i,
                         version: "1." + i, enabled: true, kind: "mod", sameAuthor: i % 2 === 0 })
        return { planId: "bench-" + count, sourceName: "Bench", sourceVersion: "1.20.1", gameVersion: "1.21.1",
                 loader: "fabric", files: files }
    }

    function test_migration() {
        UiMotion.enabled = false
        const small = firstFrame(migrationComponent, { plan: migrationPlan(20) })
        small.item.destroy()
        const large = firstFrame(migrationComponent, { plan: migrationPlan(2000) })
        const list = Quick.byName(large.item, "migration-file-list")
        const rows = () => list.contentItem.children.filter(item => item.entry !== undefined && item.visible).length
        const rowHeight = list.itemAtIndex(0) ? list.itemAtIndex(0).height + list.spacing : 1
        const filters = []
        for (let round = 0; round < rounds; ++round) {
            const start = Date.now()
            large.item.filter = round % 2 === 0 ? "alternative" : "all"
            list.forceLayout()
            filters.push(Date.now() - start)
        }
        console.log("QT_BENCH assistant-reviews migration first frame ms 20 files", small.ms, "2000 files", large.ms,
                    "ratio", (large.ms / Math.max(1, small.ms)).toFixed(2))
        console.log("QT_BENCH assistant-reviews migration rows alive", rows(), "visible",
                    Math.ceil(list.height / rowHeight), "filter change ms median", median(filters),
                    "max", Math.max.apply(null, filters))
        large.item.destroy()
        UiMotion.enabled = true
    }

    function test_pack_toggle() {
        UiMotion.enabled = false
        const variants = []
        for (let v = 0; v < 3; ++v) {
            const mods = []
            for (let i = 0; i < 30; ++i)
                mods.push({ projectId: "p" + v + "-" + i, slug: "mod-" + i, title: "Mod " + i, reason: "Because " + i })
            variants.push({ name: "Variant " + v, gameVersion: "1.21.1", loader: "fabric", mods: mods })
        }
        const review = packComponent.createObject(bench, { variants: variants, selected: variants[0].mods.map(mod => mod.projectId),
                                                            plan: variants[0] })
        waitForRendering(review, Quick.ms(5000))
        const times = []
        for (let round = 0; round < 30; ++round) {
            const id = variants[0].mods[round].projectId
            const start = Date.now()
            review.selected = review.selected.filter(entry => entry !== id)
            review.forceActiveFocus()
            times.push(Date.now() - start)
        }
        console.log("QT_BENCH assistant-reviews pack toggle ms median", median(times), "max", Math.max.apply(null, times))
        review.destroy()
        UiMotion.enabled = true
    }

    function test_server_report() {
        const report = count => {
            const mods = []
            for (let i = 0; i < count; ++i)
                mods.push("published-mod-" + i)
            return { address: "play.example", loader: "forge", advertisedVersion: "1.20.1", advertisedMods: mods }
        }
        const small = firstFrame(serverComponent, { report: report(12) })
        small.item.destroy()
        const large = firstFrame(serverComponent, { report: report(1000) })
        console.log("QT_BENCH assistant-reviews server report first frame ms 12 mods", small.ms, "1000 mods", large.ms,
                    "ratio", (large.ms / Math.max(1, small.ms)).toFixed(2))
        large.item.destroy()
    }
}
