import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Benchmark of the hand-off flight (run by tools/bench handoff, not by ctest):
// the main window in a 1920 × 1080 window over the list the stand-in core gave
// for each home opens an instance from its card and goes back, recording the
// frame intervals of both flights and the most card bodies alive. It prints one
// "BENCH handoff" line per run and asserts nothing.
TestCase {
    id: bench
    name: "HandoffBench"
    when: windowShown

    property var store: null
    property var intervals: []
    property real lastFrame: 0
    property bool recording: false
    property int bodiesMax: 0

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

    function rowsOf(size) {
        const request = new XMLHttpRequest()
        request.open("GET", "file://" + screenshotDirectory + "/../bench/library-" + size + ".json", false)
        request.send()
        return JSON.parse(request.responseText)
    }

    // Bodies are counted once a flight has ended, off the recorded frames.
    function liveBodies() {
        const slots = store.library.grid.children
        let live = 0
        for (let i = 0; i < slots.length; ++i) {
            if (slots[i].artAnchor)
                live += 1
        }
        return live
    }

    function percentile(values, share) {
        if (values.length === 0)
            return 0
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(share * (sorted.length - 1))]
    }

    function fly(start) {
        lastFrame = 0
        recording = true
        start()
        tryVerify(() => store.handoff.armed || !store.handoff.active, Quick.ms(20000))
        tryVerify(() => !store.handoff.active, Quick.ms(20000))
        recording = false
        bodiesMax = Math.max(bodiesMax, liveBodies())
    }

    function measure(size, run) {
        fakes.reset()
        i18n.useCatalogue("en")
        const rows = rowsOf(size)
        store = Quick.createWindow({ width: 1920, height: 1080 })
        frameWatch.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, rows)
        const page = store.library.viewport
        tryVerify(() => page.bandLast >= 0 && store.pendingEntrances === 0, Quick.ms(120000))
        wait(500)
        intervals = []
        bodiesMax = liveBodies()
        const instance = store.library.visibleRows[1]
        const card = Quick.byName(store.library.grid, "instance-slot-" + instance.id)
        fly(() => {
            store.openInstanceFrom(card, instance)
            for (const call of Quick.calls("minecraft", "files"))
                core.reply(call.id, [], "")
        })
        wait(300)
        fly(() => store.returnToLibrary())
        console.log("BENCH handoff size=" + size + " run=" + run + " flight_p95_ms=" + percentile(intervals, 0.95)
                    + " bodies_max=" + bodiesMax + " frames=" + intervals.length)
        frameWatch.target = null
        store.destroy()
        store = null
        wait(200)
    }

    function test_handoff() {
        for (let run = 1; run <= 3; ++run) {
            measure(120, run)
            measure(10000, run)
        }
    }
}
