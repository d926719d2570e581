import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: long lists outside the library. Run through
// `tools/bench lists`, which runs each function on its own, interleaved, and
// reads the "BENCH lists ..." lines:
//   queue    the first fill from a plan (as the bridge hands it over, and as
//            a script made it), and one status change through
//            updateQueue, at 100 / 1,000 / 5,000 / 20,000 rows (mean of a
//            batch of at least 10 changes and 25 ms, median of 5 batches)
//            and the longest frame gap after a batch
//   chat     one older page of 50 messages over 500 / 5,000 / 20,000 shown:
//            the longest frame gap from its answer on (worst and median of 6)
//   console  one console poll that appends 2 KiB to a rolling text of 64 KiB /
//            256 KiB / 4 MiB: the longest frame gap from its answer on
//   journal  one journal load that appends 2 KiB of rows to the same sizes
TestCase {
    id: bench
    name: "ListsBench"
    width: 1280
    height: 1000
    visible: true
    when: windowShown

    property int frames: 0
    property var swaps: []
    // The window whose frames are counted: this scene's, or the main
    // window's while a figure of one of its dialogs is taken.
    property var counted: null

    // Keeps frames coming so that their gaps can be read.
    Rectangle {
        id: spinner
        width: 20
        height: 20
        color: "red"
        RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: true }
    }

    Component {
        id: pageComponent
        Catalog {}
    }
    // The window over the fake core (not started) as the pages' store, with
    // an instance current: the page's requests travel the real
    // road, and its answers come back as the bridge hands them over.
    function benchWindow() {
        const component = Qt.createComponent("VynLauncher", "Main")
        const store = component.createObject(null)
        store.current = { id: "i0", name: "Instance 0", gameVersion: "1.21.1", loader: "fabric" }
        return store
    }

    // The chat thread's window (not started); its requests are answered
    // straight from the scene.
    property var chatStore: null
    function lastChat() {
        const calls = core.calls
        for (let i = calls.length - 1; i >= 0; --i) {
            if (calls[i].command === "chat")
                return { action: calls[i].args.action, done: value => core.reply(calls[i].id, value) }
        }
        return null
    }
    Component {
        id: threadComponent
        ChatThread { width: 700; height: 680; store: bench.chatStore }
    }

    QtObject {
        id: serverStore
        property StoreHost hostEnv: StoreHost {}
        property bool busy: false
        // The core's commands asked, "minecraft" ones by their action.
        property var sent: []
        property var asked: []
        property int ids: 0
        property string capturePending: ""
        // The dialogs send through the router; their answers come back as the
        // bridge's, straight from the scene.
        readonly property RequestRouter requests: RequestRouter {
            translations: null
            bridge: QtObject {
                id: serverBridge
                signal response(int id, var value, string failure)
                signal event(string name, var payload)
                function invoke(command, args) {
                    const id = ++serverStore.ids
                    const done = value => serverBridge.response(id, value, "")
                    if (command === "minecraft")
                        serverStore.sent.push({ action: args.action, done: done })
                    else
                        serverStore.asked.push({ command: command, done: done })
                    return id
                }
            }
        }
        function mc(action, args, done, fail, retry) { return requests.mc(action, args, done, fail, retry) }
        function request(command, args, done, fail, retry) { return requests.request(command, args, done, fail, retry) }
        function t(key) { return key }
        function icon() { return "" }
        function loaderIcon() { return "" }
        function update() {}
    }
    Component {
        id: journalComponent
        LogDialog { store: serverStore }
    }

    function initTestCase() {
        counted = bench.Window.window
        count(counted)
    }

    function count(window) {
        window.frameSwapped.connect(function () {
            if (bench.counted !== window)
                return
            bench.frames += 1
            bench.swaps.push(Date.now())
        })
    }

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    // The longest gap between frames from `action` on, until `settle` ms
    // have passed with frames coming.
    function gapAfter(action, settle) {
        const from = Date.now()
        action()
        const f0 = frames
        while (frames < f0 + 3 || Date.now() - from < settle)
            wait(1)
        let previous = from
        let longest = 0
        for (const at of swaps) {
            if (at < from)
                continue
            longest = Math.max(longest, at - previous)
            previous = at
        }
        swaps = []
        return longest
    }

    function report(area, size, name, value) {
        console.log("BENCH lists " + area + " " + size + " " + name + " " + value)
    }

    // The id of the last "files" request sent to the core.
    function lastFiles() {
        const calls = core.calls
        for (let i = calls.length - 1; i >= 0; --i) {
            if (calls[i].command === "minecraft" && calls[i].args.action === "files")
                return calls[i].id
        }
        return -1
    }

    // The first fill from a plan: the plan's mods to the rows shown, the
    // answer of the instance's files included. The plan comes as the bridge
    // hands a core's answer over, or (`scripted`) as a script made it.
    function scriptPlan(count) {
        const mods = []
        for (let i = 0; i < count; ++i)
            mods.push({ projectId: "p" + i, title: "Project " + i, slug: "p" + i, icon: "", versionId: "p" + i + "-1",
                        version: "1.0" })
        return { gameVersion: "1.21.1", loader: "fabric", mods: mods }
    }

    function planFill(count, scripted) {
        const store = benchWindow()
        const page = pageComponent.createObject(bench, { store: store, width: 1200, height: 2000 })
        let plan = null
        if (scripted) {
            plan = scriptPlan(count)
        } else {
            // Only the answer stays: the script's copy is not left for the collector to walk.
            core.reply(store.requests.request("assistant", {}, value => plan = value), scriptPlan(count))
        }
        gc()
        wait(50)
        const started = Date.now()
        page.enqueuePlan(plan, store.current, function () {}, function () {})
        core.reply(bench.lastFiles(), [])
        const spent = Date.now() - started
        if (page.queueRows.count !== count)
            console.warn("the plan filled " + page.queueRows.count + " rows of " + count)
        page.destroy()
        store.destroy()
        wait(50)
        return spent
    }

    function test_queue() {
        for (const count of [100, 1000, 5000, 20000]) {
            report("queue", count, "plan-fill-ms", planFill(count, false))
            report("queue", count, "plan-fill-script-ms", planFill(count, true))
            const store = benchWindow()
            const page = pageComponent.createObject(bench, { store: store, width: 1200, height: 2000 })
            let rows = []
            for (let i = 0; i < count; ++i) {
                const instance = i % 20
                rows.push({ key: "i" + instance + "/p" + i + "/mod/", instanceId: "i" + instance, instanceName: "Instance " + instance,
                            gameVersion: "1.21.1", loader: "fabric", projectId: "p" + i, title: "Project " + i, icon: "",
                            versionId: "p" + i + "-1", version: "1.0", kind: "mod", world: "", status: "waiting", error: "" })
            }
            let started = Date.now()
            page.queue = rows
            report("queue", count, "fill-ms", Date.now() - started)
            // Only the keys stay in script: the collector's walks grow with what it holds.
            const keys = rows.map(row => row.key)
            rows = null
            gc()
            wait(100)
            const means = []
            const gaps = []
            let n = 0
            for (let batch = 0; batch < 5; ++batch) {
                // At least 10 changes and 25 ms, so that a fast change is still read.
                let spent = 0
                let made = 0
                gaps.push(gapAfter(function () {
                    started = Date.now()
                    do {
                        page.updateQueue(keys[(n * 7919) % count], { status: n % 2 ? "downloading" : "waiting" })
                        ++n
                        ++made
                        spent = Date.now() - started
                    } while (made < 10 || spent < 25)
                }, 100))
                means.push(spent / made)
            }
            report("queue", count, "change-ms", median(means).toFixed(4))
            report("queue", count, "frame-gap-ms", median(gaps))
            page.destroy()
            store.destroy()
            wait(50)
        }
    }

    function messages(from, to) {
        const list = []
        for (let seq = from; seq <= to; ++seq)
            list.push({ id: "m" + seq, seq: seq, at: 1700000000 + seq * 60,
                        body: "Message number " + seq + (seq % 7 ? "" : "\nwith a second line"),
                        own: seq % 2 === 0, delivered: true })
        return list
    }

    function test_chat() {
        chatStore = benchWindow()
        chatStore.settings = { language: "en" }
        for (const count of [500, 5000, 20000]) {
            const thread = threadComponent.createObject(bench)
            thread.owner = "me"
            thread.peer = { id: "p-ana", name: "Ana" }
            thread.active = true
            const last = 100000
            let oldest = last - count + 1
            lastChat().done({ messages: messages(oldest, last), more: true, connection: "connected", trust: { devices: [] } })
            wait(200)
            const gaps = []
            for (let page = 0; page < 6; ++page) {
                tryVerify(() => !thread.busy, 300000)
                thread.older()
                const call = lastChat()
                const from = oldest - 50
                gaps.push(gapAfter(function () {
                    call.done({ messages: messages(from, oldest - 1), more: true })
                }, 150))
                oldest = from
            }
            report("chat", count, "page-worst-ms", Math.max.apply(null, gaps))
            report("chat", count, "page-median-ms", median(gaps))
            thread.destroy()
            wait(50)
        }
        chatStore.destroy()
        chatStore = null
    }

    // A rolling log of `bytes`, the lines numbered from `first`.
    function logLines(first, bytes) {
        const lines = []
        let size = 0
        for (let n = first; size < bytes; ++n) {
            const line = "[12:00:00] [Server thread/INFO]: <Player" + (n % 17) + "> line " + n + " with some words in it"
            lines.push(line)
            size += line.length + 1
        }
        return lines
    }

    // The last request of `action` to the fake core, with `done` that answers it.
    function last(action) {
        const call = Quick.lastCall("minecraft", action)
        return call ? { done: value => core.reply(call.id, value) } : null
    }

    // The local server dialog is the main window's, so its frames are counted there.
    function test_console() {
        fakes.reset()
        const store = Quick.createWindow({ width: 1280, height: 1000 })
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true)
        count(store)
        counted = store
        spinner.parent = store.contentItem
        for (const bytes of [64 * 1024, 256 * 1024, 4 * 1024 * 1024]) {
            const dialog = store.ensureLocalServer()
            dialog.show({ id: "alpha", name: "Alpha" })
            tryCompare(dialog, "opened", true)
            last("local_server_review").done({ fingerprint: 1, mods: [], configs: [] })
            last("local_server_list").done([{ id: "s", stage: "runtime", eulaAcceptedAt: 1 }])
            last("local_server_backups").done([])
            let lines = logLines(0, bytes)
            let next = lines.length
            const poll = function () {
                // The selection's own poll is the first.
                if (!dialog.polling)
                    dialog.refreshStatus()
                const answer = last("local_server_console")
                last("local_server_status").done({ running: true, ready: true })
                return answer
            }
            // The figures time the answers, not the timer: polls are asked here.
            dialog.pollTimer.interval = 100000000
            const first = poll()
            first.done({ text: lines.join("\n") + "\n" })
            tryVerify(() => !dialog.polling, 300000)
            wait(300)
            const gaps = []
            for (let round = 0; round < 6; ++round) {
                // About 2 KiB of new output; the head gives way as the core's cap does.
                const added = logLines(next, 2048)
                next += added.length
                lines = lines.slice(added.length).concat(added)
                const text = lines.join("\n") + "\n"
                const answer = poll()
                gaps.push(gapAfter(function () { answer.done({ text: text }) }, 150))
                tryVerify(() => !dialog.polling, 300000)
            }
            report("console", bytes, "poll-gap-ms", median(gaps))
            report("console", bytes, "poll-worst-ms", Math.max.apply(null, gaps))
            dialog.close()
            tryCompare(dialog, "visible", false)
            wait(50)
        }
        spinner.parent = bench
        counted = bench.Window.window
        store.destroy()
    }

    function test_journal() {
        for (const bytes of [64 * 1024, 256 * 1024, 4 * 1024 * 1024]) {
            serverStore.asked = []
            const dialog = journalComponent.createObject(bench)
            dialog.show()
            tryCompare(dialog, "opened", true)
            let lines = logLines(0, bytes)
            let next = lines.length
            serverStore.asked.pop().done(lines)
            wait(300)
            const gaps = []
            for (let round = 0; round < 6; ++round) {
                const added = logLines(next, 2048)
                next += added.length
                lines = lines.concat(added)
                tryVerify(() => !dialog.loading, 300000)
                dialog.refresh()
                const answer = serverStore.asked.pop()
                const rows = lines.slice()
                gaps.push(gapAfter(function () { answer.done(rows) }, 150))
            }
            report("journal", bytes, "load-gap-ms", median(gaps))
            report("journal", bytes, "load-worst-ms", Math.max.apply(null, gaps))
            dialog.close()
            tryCompare(dialog, "visible", false)
            dialog.destroy()
            wait(50)
        }
    }
}
