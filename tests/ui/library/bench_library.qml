import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Benchmark of the library page (run by tools/bench library, not by ctest): the
// main window in a 1920 × 1080 window answers the list the stand-in core gave
// for each home; it times the start to the first frame with the grid filled and
// no entrance playing, then scrolls the library down and back at 1,500 px/s and
// records the frame intervals and the most card bodies alive. It prints one
// "BENCH library" line per run and asserts nothing.
TestCase {
    id: bench
    name: "LibraryBench"
    when: windowShown

    property var store: null
    property var intervals: []
    property real lastFrame: 0
    property bool recording: false
    property bool skipNext: false
    property int framesSeen: 0
    property int bodiesMax: 0

    Connections {
        id: frameWatch
        target: null
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            const now = Date.now()
            bench.framesSeen += 1
            if (bench.recording && bench.lastFrame > 0 && !bench.skipNext)
                bench.intervals.push(now - bench.lastFrame)
            bench.skipNext = false
            bench.lastFrame = now
        }
    }

    // Counting walks every slot, so the frame it lands in is left out.
    Timer {
        id: bodySampler
        interval: 250
        repeat: true
        onTriggered: {
            bench.bodiesMax = Math.max(bench.bodiesMax, bench.liveBodies())
            bench.skipNext = true
        }
    }

    Component {
        id: scroller
        NumberAnimation {
            property: "contentY"
            easing.type: Easing.Linear
        }
    }

    function rowsOf(size) {
        const request = new XMLHttpRequest()
        request.open("GET", "file://" + screenshotDirectory + "/../bench/library-" + size + ".json", false)
        request.send()
        return JSON.parse(request.responseText)
    }

    function liveBodies() {
        const grid = store ? store.library.grid : null
        if (!grid)
            return 0
        let live = 0
        const slots = grid.children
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

    function scroll(page, from, to) {
        const animation = scroller.createObject(bench, { target: page, from: from, to: to,
                                                         duration: Math.abs(to - from) / 1500 * 1000 })
        animation.start()
        tryVerify(() => !animation.running, Math.abs(to - from) / 1500 * 1000 + 20000)
        animation.destroy()
    }

    function measure(size, run) {
        fakes.reset()
        i18n.useCatalogue("en")
        const rows = rowsOf(size)
        framesSeen = 0
        const begun = Date.now()
        store = Quick.createWindow({ width: 1920, height: 1080 })
        frameWatch.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, rows)
        const page = store.library.viewport
        // Started: the cards in view are made and have settled, and a frame shows them.
        tryVerify(() => page.bandLast >= 0 && page.banded.length === page.bandLast - page.bandFirst + 1
                        && store.pendingEntrances === 0, Quick.ms(120000))
        const framesBefore = framesSeen
        tryVerify(() => framesSeen > framesBefore, Quick.ms(10000))
        const start = Date.now() - begun
        tryVerify(() => store.library.grid.children.length === rows.length + 1, Quick.ms(120000))
        const allSlots = Date.now() - begun

        wait(300)
        intervals = []
        lastFrame = 0
        bodiesMax = liveBodies()
        recording = true
        bodySampler.start()
        const distance = Math.min(12000, page.contentHeight - page.height)
        scroll(page, 0, distance)
        scroll(page, distance, 0)
        bodySampler.stop()
        recording = false
        bodiesMax = Math.max(bodiesMax, liveBodies())
        console.log("BENCH library size=" + size + " run=" + run + " start_ms=" + start
                    + " scroll_p95_ms=" + percentile(intervals, 0.95) + " bodies_max=" + bodiesMax
                    + " frames=" + intervals.length + " distance=" + distance + " all_slots_ms=" + allSlots)
        frameWatch.target = null
        store.destroy()
        store = null
        wait(200)
    }

    function test_library() {
        for (let run = 1; run <= 3; ++run) {
            measure(120, run)
            measure(10000, run)
        }
    }
}
