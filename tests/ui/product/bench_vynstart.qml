import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Benchmark of a start in the product mode (run by tools/bench vyn, not by
// ctest): the main window at 1920 × 1080 over the fake core, once in the
// library and once in the product mode with 30 releases, timed from creation
// to the first frame after the page has settled. Prints "BENCH vyn" lines and
// asserts nothing.
TestCase {
    id: bench
    name: "VynStartBench"
    when: windowShown

    property var store: null
    property int framesSeen: 0

    Connections {
        id: frameWatch
        target: null
        ignoreUnknownSignals: true
        function onFrameSwapped() { bench.framesSeen += 1 }
    }

    function rows(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ id: "pack-" + i, name: "Pack " + i, gameVersion: "1.21.1", loader: "fabric" })
        return list
    }

    function releases(count) {
        const channels = ["stable", "candidate", "snapshot"]
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ release: "1." + (count - i), channel: channels[i % 3], installable: true,
                        issuedAt: 1765800000 - i * 86400, changelog: "Intro line\n- **Change** number " + i })
        return list
    }

    function answerWhenAsked(command, value) {
        const call = Quick.lastCall(command)
        if (call)
            core.reply(call.id, value)
    }

    function measure(mode) {
        fakes.reset()
        i18n.useCatalogue("en")
        framesSeen = 0
        const begun = Date.now()
        store = Quick.createWindow({ width: 1920, height: 1080 })
        frameWatch.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "ru", launcherMode: mode,
                                            name: "Steve" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        tryVerify(() => Quick.lastCall("minecraft", "list") !== null, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, rows(12))
        if (mode === "vyn") {
            tryVerify(() => Quick.lastCall("releases") !== null, Quick.ms(5000))
            answerWhenAsked("releases", releases(30))
            answerWhenAsked("context", { installed: null, playTime: { millis: 0, sessions: 0 } })
            answerWhenAsked("stats", { games: 10, wins: 4, captures: 2 })
            tryVerify(() => Quick.lastCall("skin") !== null, Quick.ms(5000))
            answerWhenAsked("skin", { data: "", slim: false })
            tryVerify(() => store.vynWorkspace && store.vynWorkspace.settled, Quick.ms(60000))
        } else {
            const page = store.library.viewport
            tryVerify(() => page.bandLast >= 0 && page.banded.length === page.bandLast - page.bandFirst + 1
                            && store.pendingEntrances === 0, Quick.ms(60000))
        }
        const before = framesSeen
        tryVerify(() => framesSeen > before, Quick.ms(10000))
        const elapsed = Date.now() - begun
        frameWatch.target = null
        store.destroy()
        store = null
        wait(200)
        return elapsed
    }

    function test_start() {
        for (let run = 1; run <= 3; ++run) {
            const library = measure("minecraft")
            const product = measure("vyn")
            console.log("BENCH vyn run=" + run + " library_start_ms=" + library + " product_settled_ms=" + product
                        + " ratio=" + (library > 0 ? (product / library).toFixed(2) : "n/a") + " limit=1.30")
        }
    }
}
