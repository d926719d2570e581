import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Benchmark of the comparison and restore points dialogs (run by tools/bench
// recovery, not by ctest): the comparison of two 5,000-file instances as the
// stand-in core answered it (file items alive, the filter switched off), then
// restore point lists of 20 and 1,000 entries scrolled at 1,500 px/s while
// frame intervals are recorded. One "BENCH recovery" line per list and run;
// it asserts nothing.
TestCase {
    id: bench
    name: "RecoveryBench"
    when: windowShown

    property var store: null
    property var intervals: []
    property real lastFrame: 0
    property bool recording: false

    Connections {
        id: frameWatch
        target: null
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            const now = Date.now()
            if (bench.recording && bench.lastFrame > 0)
                bench.intervals.push(now - bench.lastFrame)
            bench.lastFrame = now
        }
    }

    Component {
        id: scroller
        NumberAnimation {
            property: "contentY"
            easing.type: Easing.Linear
        }
    }

    function comparison() {
        const request = new XMLHttpRequest()
        request.open("GET", "file://" + screenshotDirectory + "/../bench/compare-5000.json", false)
        request.send()
        return JSON.parse(request.responseText)
    }

    function percentile(values, share) {
        if (values.length === 0)
            return 0
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(share * (sorted.length - 1))]
    }

    function points(count) {
        const now = Date.now() / 1000
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ kind: i % 5 === 0 ? "deleted" : "checkpoint", key: "k" + i, name: "Instance " + i,
                        gameVersion: "1.21.1", loader: "fabric", savedAt: now - i * 3600 })
        return list
    }

    function measureComparison(result) {
        store.librarySelection = ["left", "right"]
        store.showComparison()
        const dialog = store.surfaces.instanceComparison
        tryVerify(() => dialog && dialog.opened, Quick.ms(10000))
        core.reply(Quick.lastCall("minecraft", "library_compare").id, result)
        tryVerify(() => !dialog.loading, Quick.ms(10000))
        wait(300)
        const list = Quick.byName(dialog.contentItem, "comparison-files")
        const alive = () => Quick.findAll(list.contentItem, item => item.objectName === "comparison-file-status").length
        const shown = alive()
        const begun = Date.now()
        dialog.differencesOnly = false
        list.forceLayout()
        const toggled = Date.now() - begun
        wait(200)
        const delegates = Math.max(shown, alive())
        dialog.close()
        tryVerify(() => !store.surfaces.instanceComparison, Quick.ms(10000))
        return { delegates: delegates, toggle: toggled }
    }

    function measurePoints(count) {
        store.showRecovery(null)
        const dialog = store.surfaces.instanceRecovery
        tryVerify(() => dialog && dialog.opened, Quick.ms(10000))
        core.reply(Quick.lastCall("minecraft", "recovery_list").id, { entries: points(count), events: [] })
        const list = Quick.byName(dialog.contentItem, "recovery-list")
        tryVerify(() => list.count === count, Quick.ms(10000))
        wait(400)
        const end = Math.max(0, list.contentHeight - list.height)
        const duration = Math.max(1000, end / 1500 * 1000)
        intervals = []
        lastFrame = 0
        recording = true
        const animation = scroller.createObject(bench, { target: list, from: 0, to: end, duration: duration })
        animation.start()
        tryVerify(() => !animation.running, duration + 20000)
        recording = false
        animation.destroy()
        const p95 = percentile(intervals, 0.95)
        dialog.close()
        tryVerify(() => !store.surfaces.instanceRecovery, Quick.ms(10000))
        return p95
    }

    function test_bench() {
        const result = comparison()
        for (let run = 0; run < 3; ++run) {
            fakes.reset()
            i18n.useCatalogue("en")
            store = Quick.createWindow({ width: 1920, height: 1080 })
            frameWatch.target = store
            Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", motion: false } })
            tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
            core.reply(Quick.lastCall("minecraft", "list").id, [
                { id: "left", name: "Left", gameVersion: "1.21.1", loader: "fabric" },
                { id: "right", name: "Right", gameVersion: "1.21.1", loader: "fabric" }
            ])
            tryVerify(() => store.visible && store.instances.length === 2, Quick.ms(10000))
            wait(300)
            const compared = measureComparison(result)
            for (const count of [20, 1000]) {
                const p95 = measurePoints(count)
                console.log("BENCH recovery points=" + count + " run=" + run + " scroll_p95_ms=" + Math.round(p95)
                            + " delegates_max=" + compared.delegates + " toggle_ms=" + compared.toggle)
            }
            store.destroy()
            store = null
        }
    }
}
