import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Benchmark of the instance page (run by tools/bench files, not by ctest): the
// main window in a 1920 × 1080 window opens one instance whose files are the
// rows the stand-in core gave for each home; it times the opening to the first
// frame with the band's rows settled, then scrolls the page 12,000 px down and
// back at 1,500 px/s, recording frame intervals and the most file rows alive.
// It prints one "BENCH files" line per run and asserts nothing.
TestCase {
    id: bench
    name: "FilesBench"
    when: windowShown

    property var store: null
    property var intervals: []
    property real lastFrame: 0
    property bool recording: false
    property bool skipNext: false
    property int framesSeen: 0
    property int rowsMax: 0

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
        id: rowSampler
        interval: 250
        repeat: true
        onTriggered: {
            bench.rowsMax = Math.max(bench.rowsMax, bench.liveRows())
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

    function filesOf(size) {
        const request = new XMLHttpRequest()
        request.open("GET", "file://" + screenshotDirectory + "/../bench/files-" + size + ".json", false)
        request.send()
        return JSON.parse(request.responseText)
    }

    function liveRows() {
        const list = store ? store.content.fileList : null
        if (!list)
            return 0
        let live = 0
        const slots = list.children
        for (let i = 0; i < slots.length; ++i) {
            const loader = slots[i].children.length > 0 ? slots[i].children[0] : null
            if (loader && loader.item && loader.item.objectName === "installed-file-row")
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
        const duration = Math.abs(to - from) / 1500 * 1000
        const animation = scroller.createObject(bench, { target: page, from: from, to: to, duration: duration })
        animation.start()
        tryVerify(() => !animation.running, duration + 20000)
        animation.destroy()
    }

    function measure(size, run) {
        fakes.reset()
        i18n.useCatalogue("en")
        const files = filesOf(size)
        store = Quick.createWindow({ width: 1920, height: 1080 })
        frameWatch.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [{ id: "bench", name: "Bench", gameVersion: "1.21.1", loader: "fabric" }])
        waitForRendering(store.contentItem, Quick.ms(5000))
        wait(300)

        framesSeen = 0
        const begun = Date.now()
        store.selectInstance(store.instances[0])
        store.openDetail()
        for (const call of Quick.calls("minecraft", "files"))
            core.reply(call.id, files, "")
        const list = store.content.fileList
        tryVerify(() => list.bandLast >= 0 && list.banded.length > 0 && store.pendingEntrances === 0, Quick.ms(120000))
        const framesBefore = framesSeen
        tryVerify(() => framesSeen > framesBefore, Quick.ms(10000))
        const opened = Date.now() - begun

        wait(400)
        const page = store.library.viewport
        intervals = []
        lastFrame = 0
        rowsMax = liveRows()
        recording = true
        rowSampler.start()
        const distance = Math.max(0, Math.min(12000, page.contentHeight - page.height))
        scroll(page, 0, distance)
        scroll(page, distance, 0)
        rowSampler.stop()
        recording = false
        rowsMax = Math.max(rowsMax, liveRows())
        console.log("BENCH files size=" + size + " run=" + run + " open_ms=" + opened
                    + " scroll_p95_ms=" + percentile(intervals, 0.95) + " rows_max=" + rowsMax
                    + " frames=" + intervals.length + " distance=" + distance
                    + " band_rows=" + (Math.floor(page.height / 72) + 5))
        frameWatch.target = null
        store.destroy()
        store = null
        wait(200)
    }

    function test_files() {
        for (let run = 1; run <= 3; ++run) {
            measure(50, run)
            measure(5000, run)
        }
    }
}
