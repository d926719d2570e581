import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the local server dialog's frames while a 256 KiB
// console is polled every 2 s against an empty console, and a review of
// 2,000 mods and 5,000 configs. Run through `tools/bench server`; prints
// "BENCH server ..." lines.
TestCase {
    id: bench
    name: "LocalServerBench"
    when: windowShown
    width: 1280
    height: 900

    property var store: null

    // Keeps frames coming so their intervals can be read.
    Rectangle {
        id: spinner
        width: 20
        height: 20
        color: "red"
        RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: true }
    }

    // The last request of `action` over the fake core; `answered` marks the
    // record a poll answered already.
    property var answered: ({})
    function last(action) {
        const call = Quick.lastCall("minecraft", action)
        if (!call)
            return null
        return {
            get answered() { return bench.answered[call.id] === true },
            set answered(value) { bench.answered[call.id] = value },
            done: value => core.reply(call.id, value)
        }
    }

    function percentile(values, p) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]
    }

    function consoleOf(bytes, round) {
        const line = "[12:00:00] [Server thread/INFO]: <Player" + round + "> chat line with some words in it\n"
        let text = ""
        while (text.length < bytes)
            text += line
        return text.slice(text.length - bytes)
    }

    // Frame intervals over a few seconds while the console is answered every 2 s.
    function frames(dialog, bytes) {
        const intervals = []
        let previous = 0
        const window = bench.store
        const record = function () {
            const now = Date.now()
            if (previous > 0)
                intervals.push(now - previous)
            previous = now
        }
        window.frameSwapped.connect(record)
        const started = Date.now()
        let round = 0
        while (Date.now() - started < 6000) {
            const poll = last("local_server_console")
            if (poll && !poll.answered) {
                poll.answered = true
                last("local_server_status").done({ running: true, ready: true })
                poll.done({ text: bytes > 0 ? consoleOf(bytes, round++) : "" })
            }
            wait(2000)
            dialog.refreshStatus()
        }
        window.frameSwapped.disconnect(record)
        return intervals
    }

    function test_figures() {
        fakes.reset()
        store = Quick.createWindow({ width: 1280, height: 900 })
        spinner.parent = store.contentItem
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const dialog = store.ensureLocalServer()
        dialog.show({ id: "alpha", name: "Alpha" })
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        last("local_server_review").done({ fingerprint: 1, mods: [], configs: [] })
        last("local_server_list").done([{ id: "s", stage: "runtime", eulaAcceptedAt: 1 }])
        last("local_server_backups").done([])
        const empty = frames(dialog, 0)
        const full = frames(dialog, 256 * 1024)
        console.log("BENCH server console frames p95 empty " + percentile(empty, 0.95) + " ms, 256 KiB "
                    + percentile(full, 0.95) + " ms (" + empty.length + " / " + full.length + " frames)")

        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        const review = { fingerprint: 2, mods: [], configs: [], worlds: ["World"] }
        for (let i = 0; i < 2000; ++i)
            review.mods.push({ filename: "mod-" + i + ".jar", title: "Mod number " + i, side: ["server", "client", "unknown"][i % 3] })
        for (let i = 0; i < 5000; ++i)
            review.configs.push({ path: "config/folder-" + (i % 50) + "/file-" + i + ".toml" })
        dialog.show({ id: "alpha", name: "Alpha" })
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        last("local_server_list").done([])
        const started = Date.now()
        last("local_server_review").done(review)
        tryVerify(() => dialog.settled, Quick.ms(10000))
        verify(waitForRendering(dialog.contentItem, Quick.ms(10000)))
        const settledMs = Date.now() - started
        const keystrokes = []
        for (const text of ["m", "mo", "mod", "mod-1", "mod-19", "number 7"]) {
            const at = Date.now()
            dialog.query = text
            verify(waitForRendering(dialog.contentItem, Quick.ms(5000)))
            keystrokes.push(Date.now() - at)
        }
        dialog.query = ""
        verify(waitForRendering(dialog.contentItem, Quick.ms(5000)))
        let rows = 0
        const count = function (item) {
            if (!item)
                return
            if (String(item).startsWith("ServerFileRow"))
                rows += 1
            for (const child of item.children || [])
                count(child)
        }
        count(dialog.contentItem)
        console.log("BENCH server review settled " + settledMs + " ms after the answer; filter keystroke max "
                    + Math.max.apply(null, keystrokes) + " ms (" + keystrokes.join(", ") + "); rows alive " + rows)
        dialog.close()
        spinner.parent = bench
        store.destroy()
        store = null
    }
}
