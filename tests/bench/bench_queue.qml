import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the catalogue's queue panel over 500 rows for 20
// instances. Run through `tools/bench queue`; prints "BENCH queue ..." lines:
// the row items alive in the list against those a 400 px list with its 260 px
// buffer can hold, whether a status change made a row item or lost one, and
// the time of one status change through updateQueue and of one row-model
// synchronisation pass (median and worst in ms).
TestCase {
    id: bench
    name: "QueueBench"
    width: 1280
    height: 1000
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        Catalog {}
    }
    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function rowItems(list) {
        return list.contentItem.children.filter(item => String(item.objectName).startsWith("catalog-task-"))
    }

    function test_figures() {
        const store = Quick.createWindow()
        store.current = { id: "i0", name: "Instance 0", gameVersion: "1.21.1", loader: "fabric" }
        const page = pageComponent.createObject(bench, { store: store, width: 1200, height: 2000 })
        const rows = []
        for (let i = 0; i < 500; ++i) {
            const instance = i % 20
            rows.push({ key: "i" + instance + "/p" + i + "/mod/", instanceId: "i" + instance, instanceName: "Instance " + instance,
                        gameVersion: "1.21.1", loader: "fabric", projectId: "p" + i, title: "Project " + i, icon: "",
                        versionId: "p" + i + "-1", version: "1.0", kind: "mod", world: "", status: "waiting", error: "" })
        }
        page.queue = rows
        const list = Quick.byName(page, "catalog-task-list")
        waitForRendering(list, Quick.ms(5000))
        wait(200)
        const before = rowItems(list)
        const alive = before.length
        const rowHeight = 68 + 8
        console.log("BENCH queue rows-alive " + alive + " rows-in-400px-plus-260px " + Math.ceil((400 + 260) / rowHeight)
                    + " list-height " + Math.round(list.height))

        // Status changes that keep every row folded, on rows in sight and out of it.
        const times = []
        const syncs = []
        for (let n = 0; n < 40; ++n) {
            const key = rows[(n * 37) % 500].key
            let started = Date.now()
            page.updateQueue(key, { status: n % 2 ? "done" : "waiting" })
            times.push(Date.now() - started)
            started = Date.now()
            page.syncQueueRows()
            syncs.push(Date.now() - started)
        }
        waitForRendering(list, Quick.ms(5000))
        const after = rowItems(list)
        const kept = before.filter(item => after.indexOf(item) >= 0).length
        console.log("BENCH queue status-change items-kept " + kept + "/" + before.length + " items-now " + after.length)
        console.log("BENCH queue update-ms median " + median(times) + " worst " + Math.max.apply(null, times))
        console.log("BENCH queue sync-ms median " + median(syncs) + " worst " + Math.max.apply(null, syncs))
        page.destroy()
        store.destroy()
    }
}
