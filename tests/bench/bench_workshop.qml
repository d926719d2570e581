import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the real window's pack workshop, its files tab with a pack of 5,000
// files against one of 40. Run through `tools/bench workshop`; prints
// "BENCH workshop ..." lines.
TestCase {
    id: bench
    name: "WorkshopBench"
    when: windowShown
    width: 1300
    height: 900

    QtObject {
        id: session
        property string accountId: "me"
        function refreshSocial(done) {}
    }

    // The file details asked of the core and not answered yet.
    property var pending: []
    property int peak: 0

    Connections {
        target: core
        function onRequested(id, command, action) {
            if (action !== "workshop_file_info")
                return
            bench.pending.push(id)
            bench.peak = Math.max(bench.peak, bench.pending.length)
        }
    }

    function pack(count) {
        const files = []
        for (let i = 0; i < count; ++i)
            files.push({ projectId: "mod-" + i, versionId: "v" + i, title: "Mod " + i, kind: i % 9 === 0 ? "shader" : "mod", enabled: true })
        return { id: "p" + count, name: "Pack " + count, owner: "me", role: "owner", packRevision: 1, gameVersion: "1.21.1",
                 loader: "fabric", manifest: { files: files, missing: [] }, members: [{ id: "me", role: "owner" }],
                 invites: [], proposals: [], history: [] }
    }

    function percentile(values, p) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]
    }

    function drain() {
        while (pending.length > 0)
            core.reply(pending.shift(), { version: "1.0" }, "")
    }

    function scrollSteps(list) {
        const times = []
        for (let i = 0; i < 60; ++i) {
            const started = Date.now()
            list.contentY = Math.min(list.contentHeight - list.height, list.contentY + 90)
            waitForRendering(list, Quick.ms(500))
            times.push(Date.now() - started)
        }
        list.contentY = 0
        return percentile(times, 0.95)
    }

    function test_figures() {
        const store = Quick.createWindow({ width: 1300, height: 900 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.vynSession = session
        const dialog = store.ensurePackWorkshop()
        dialog.show(null)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const list = Quick.byName(dialog.contentItem, "workshop-files")
        const search = Quick.byName(dialog.contentItem, "workshop-file-search")
        const rows = () => Quick.findAll(list.contentItem, item => String(item.objectName).startsWith("workshop-file-")).length

        const small = pack(40)
        dialog.accept(small)
        waitForRendering(list, Quick.ms(500))
        const smallScroll = scrollSteps(list)

        const large = pack(5000)
        let started = Date.now()
        dialog.accept(large)
        const accepted = Date.now() - started
        waitForRendering(list, Quick.ms(500))
        console.info("BENCH workshop accept of 5000 files with the first filter: " + accepted + " ms")
        console.info("BENCH workshop row delegates alive: " + rows())

        const keys = []
        for (const text of ["m", "mo", "mod", "mod 4", "mod 49", "mod 4"]) {
            started = Date.now()
            search.text = text
            keys.push(Date.now() - started)
        }
        search.text = ""
        console.info("BENCH workshop search keystroke reflected: median " + percentile(keys, 0.5) + " ms, worst " + Math.max(...keys) + " ms")

        const largeScroll = scrollSteps(list)
        console.info("BENCH workshop scroll p95 per step: 40 files " + smallScroll + " ms, 5000 files " + largeScroll + " ms ("
                     + (largeScroll / Math.max(1, smallScroll)).toFixed(2) + "x)")

        const before = Quick.findAll(list.contentItem, item => String(item.objectName).startsWith("workshop-file-"))
        dialog.accept(JSON.parse(JSON.stringify(large)))
        waitForRendering(list, Quick.ms(500))
        const after = Quick.findAll(list.contentItem, item => String(item.objectName).startsWith("workshop-file-"))
        console.info("BENCH workshop delegates made by an unchanged poll: " + after.filter(item => before.indexOf(item) < 0).length)
        for (let i = 0; i < 40; ++i)
            drain()
        console.info("BENCH workshop metadata requests in flight at most: " + peak)
        dialog.close()
        store.destroy()
    }
}
