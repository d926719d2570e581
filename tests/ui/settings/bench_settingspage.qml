import QtQuick
import QtTest
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Figures of the settings page in the real window, printed, not asserted. Run
// by hand: VYN_UI_SETUP=english build/tests/tst_ui -input tests/ui/settings/bench_settingspage.qml
//   - time from opening the view to the page's first `settled` (median of 20);
//   - frames until a visited section shows again;
//   - resident memory after 50 open-and-leave cycles against the first one.
TestCase {
    id: bench
    name: "SettingsPageBench"
    when: windowShown

    property var store: null
    property int frames: 0

    Connections {
        target: bench.store
        ignoreUnknownSignals: true
        function onFrameSwapped() { bench.frames += 1 }
    }

    function initTestCase() {
        fakes.reset()
        i18n.useCatalogue("en")
        store = Quick.createWindow()
        Fixture.answerContext({ background: "static" })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.settingsSection = "launcher"
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function leave() {
        store.view = "library"
        tryVerify(() => store.settingsPage === null, Quick.ms(5000))
    }

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function test_firstSettled() {
        const times = []
        for (let i = 0; i < 20; ++i) {
            let settledAt = 0
            const start = Date.now()
            store.view = "settings"
            // The loader creates the page at once; the time is taken when it settles, not when polled.
            const page = store.settingsPage
            page.settledChanged.connect(() => { if (page.settled && settledAt === 0) settledAt = Date.now() })
            tryVerify(() => settledAt > 0, Quick.ms(5000))
            times.push(settledAt - start)
            leave()
        }
        console.log("first settled after opening: median " + median(times) + " ms (limit 300), all " + times.join(" "))
    }

    function test_visitedSectionShowsAgain() {
        const page = Fixture.openSettings(bench, store, "launcher")
        page.section = "appearance"
        tryVerify(() => page.settled, Quick.ms(5000))
        const launcher = Quick.byName(page, "settings-volume")
        frames = 0
        page.section = "launcher"
        tryVerify(() => launcher.visible && !page.restoringScroll && bench.frames > 0, Quick.ms(5000))
        const settledAfter = frames
        console.log("visited section shown again after " + settledAfter + " frames (limit 2)")
        leave()
    }

    function test_memoryOverCycles() {
        let first = 0
        for (let i = 0; i < 50; ++i) {
            store.view = "settings"
            tryVerify(() => store.settingsPage !== null && store.settingsPage.settled, Quick.ms(5000))
            leave()
            gc()
            if (i === 0)
                first = testHost.residentMemory()
        }
        wait(200)
        gc()
        const last = testHost.residentMemory()
        console.log("resident memory after 50 cycles: " + ((last - first) / 1048576).toFixed(2)
                    + " MiB over the first cycle's (limit 8)")
    }
}
