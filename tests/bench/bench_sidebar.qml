import QtQuick
import QtTest
import VynLauncher
import "qrc:/qt/qml/VynLauncher/qml/RecentEntries.js" as RecentEntries
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the library sidebar of the real window with 20 and
// 2,000 friends (the time to take a social answer and lay the list out, the frame
// intervals while its list scrolls, the rows alive), and the quick-launch
// entries over 10,000 instances. Run through `tools/bench sidebar`; prints
// "BENCH sidebar ..." and "BENCH recent ..." lines.
TestCase {
    id: bench
    name: "SidebarBench"
    when: windowShown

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

    function percentile(values, share) {
        if (values.length === 0)
            return 0
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(share * (sorted.length - 1))]
    }

    function friends(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ id: "f" + i, name: "Friend " + i, presence: { online: i % 2 === 0 } })
        return list
    }

    function measure(count, run) {
        fakes.reset()
        i18n.useCatalogue("en")
        const store = Quick.createWindow({ width: 1600, height: 1000 })
        frameWatch.target = store
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        const rail = store.library.sidebar
        rail.showOffline = true
        store.vyn.publish({ account: { id: "me", name: "Me" }, providers: {} })
        const refreshes = []
        for (let i = 0; i < 5; ++i) {
            rail.refresh()
            const call = Quick.lastCall("social", "status")
            const answer = { profile: { id: "me" }, revision: i + 1, friends: friends(count) }
            // The GUI work of one answer: taking it and laying the list out again.
            const begun = Date.now()
            core.reply(call.id, answer)
            rail.friendList.forceLayout()
            refreshes.push(Date.now() - begun)
            wait(50)
        }
        // The same answer to a request nobody shows: what delivering it costs
        // before the sidebar sees it.
        const delivery = []
        for (let i = 0; i < 5; ++i) {
            store.request("bench_noop", {}, function () {}, function () {})
            const call = Quick.lastCall("bench_noop")
            const answer = { profile: { id: "me" }, revision: 100 + i, friends: friends(count) }
            const begun = Date.now()
            core.reply(call.id, answer)
            delivery.push(Date.now() - begun)
        }
        wait(300)
        const list = rail.friendList
        const distance = Math.max(0, Math.min(20000, list.contentHeight - list.height))
        intervals = []
        lastFrame = 0
        recording = true
        const animation = scroller.createObject(bench, { target: list, from: 0, to: distance,
                                                         duration: Math.max(500, distance / 1500 * 1000) })
        animation.start()
        tryVerify(() => !animation.running, Quick.ms(60000))
        recording = false
        animation.destroy()
        const rows = Quick.findAll(list.contentItem, i => i.modelData !== undefined).length
        console.log("BENCH sidebar friends=" + count + " run=" + run + " refresh_p95_ms=" + percentile(refreshes, 0.95)
                    + " delivery_p95_ms=" + percentile(delivery, 0.95)
                    + " scroll_p95_ms=" + percentile(intervals, 0.95) + " rows_alive=" + rows + " frames=" + intervals.length)
        frameWatch.target = null
        store.destroy()
        wait(200)
    }

    function test_sidebar() {
        for (let run = 1; run <= 3; ++run) {
            measure(20, run)
            measure(2000, run)
        }
    }

    function test_recentEntries() {
        const instances = []
        for (let i = 0; i < 10000; ++i)
            instances.push({ id: "i" + i, name: "Instance " + i, lastPlayed: 1700000000 + (i * 7919) % 10000, createdAt: 1600000000 + i })
        const rows = [{ instanceId: "i5", address: "a.example", lastPlayed: 1700000005000 }]
        const times = []
        for (let run = 0; run < 20; ++run) {
            const begun = Date.now()
            RecentEntries.entries(instances, rows)
            times.push(Date.now() - begun)
        }
        console.log("BENCH recent instances=10000 median_ms=" + percentile(times, 0.5) + " p95_ms=" + percentile(times, 0.95))
    }
}
