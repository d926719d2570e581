import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The pack update monitor of the main window: one request at a time, the
// cached plans of the whole queue first and then one silent review of all
// the missing or old ones, answers checked against invalidation and the library, and the channel
// summaries collapsed to one more request however often they are asked for.
TestCase {
    name: "PackUpdateMonitor"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var monitor: null
    readonly property var three: [{ id: "a", name: "Alpha" }, { id: "b", name: "Beta" }, { id: "c", name: "Gamma" }]

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        core.ready = true
        store = Fixture.createStore(kit)
        monitor = store.packUpdateMonitor
        verify(monitor)
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        monitor = null
    }

    function now() {
        return Math.floor(Date.now() / 1000)
    }

    function plan(updates, checkedAt) {
        const rows = [{ status: "current" }, { status: "unknown" }]
        for (let i = 0; i < updates; ++i)
            rows.push({ status: "update" })
        return { id: "plan", rows: rows, checkedAt: checkedAt === undefined ? now() : checkedAt }
    }

    function requests(action) {
        return Quick.calls("minecraft", action)
    }

    function last(action) {
        const call = Quick.lastCall("minecraft", action)
        verify(call, "no " + action + " request")
        return call
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    // The ids of each request.
    function asked(action) {
        return requests(action).map(call => call.args.args.ids)
    }

    function plans(ids, make) {
        const map = {}
        for (const id of ids)
            map[id] = make(id)
        return map
    }

    // Only the cached plans come as a C++ value, read by the library's model;
    // the reviews and the channel summaries are read here, as script objects.
    function test_onlyCachedPlansKept() {
        store.instances = three
        compare(last("pack_update_cached").keepAnswer, true)
        compare(last("pack_channel_summaries").keepAnswer, undefined)
        answer("pack_channel_summaries", { b: { state: "behind" } })
        compare(monitor.channel("b"), { state: "behind" })
        answer("pack_update_cached", { a: plan(2), b: null, c: plan(1, now() - 7 * 3600) })
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [2, 0, 1])
        compare(last("pack_update_review").keepAnswer, undefined)
        compare(last("pack_update_review").args.args.ids, ["b", "c"])
        answer("pack_update_review", { b: plan(1), c: plan(3) })
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [2, 1, 3])
    }

    function test_age_data() {
        return [
            { tag: "5 h 59 min old", age: 5 * 3600 + 59 * 60, review: false },
            { tag: "6 h 0 min 1 s old", age: 6 * 3600 + 1, review: true },
            { tag: "no plan yet", cached: null, review: true }
        ]
    }

    function test_age(data) {
        store.instances = [three[0]]
        compare(last("pack_update_cached").args.args, { ids: ["a"] })
        verify(monitor.pending)
        const cached = data.cached === null ? null : plan(2, now() - data.age)
        answer("pack_update_cached", { a: cached })
        compare(monitor.count("a"), data.cached === null ? 0 : 2)
        compare(store.packUpdateCount(three[0]), monitor.count("a"))
        compare(requests("pack_update_review").length, data.review ? 1 : 0)
        if (!data.review) {
            verify(!monitor.pending)
            return
        }
        compare(last("pack_update_review").args.args, { ids: ["a"], silent: true })
        verify(monitor.pending)
        answer("pack_update_review", { a: plan(3) })
        compare(monitor.count("a"), 3)
        verify(!monitor.pending)
        // The map is published once the turn ends, for the bindings that read it.
        tryVerify(() => monitor.entries["a"] !== undefined && monitor.entries["a"].count === 3, Quick.ms(5000))
        verify(monitor.entries["a"].checkedAt > 0)
    }

    // The whole queue goes in one request and the reviews it calls for in one
    // more; nothing else is sent while one is in flight.
    function test_oneRequestAtATime() {
        store.instances = three
        compare(asked("pack_update_cached"), [["a", "b", "c"]])
        // "c" is left out of the answer, as the core does for a folder gone meanwhile.
        answer("pack_update_cached", { a: plan(1, now() - 7 * 3600), b: null })
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [1, 0, 0])
        compare(asked("pack_update_review"), [["a", "b"]])
        monitor.refresh(three[2])
        compare(requests("pack_update_cached").length, 1, "held while a review is in flight")
        // "b" left out of the review's answer keeps what the cached one gave.
        answer("pack_update_review", { a: plan(2), c: plan(5) })
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [2, 0, 0])
        compare(asked("pack_update_cached"), [["a", "b", "c"], ["c"]])
        answer("pack_update_cached", null, "core busy")
        compare(requests("pack_update_review").length, 1, "a failed request asks for no review")
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [2, 0, 0])
        compare(store.error, "", "failures stay silent")
        verify(!monitor.pending)
        compare(monitor.queue.length, 0)
    }

    function test_failedReviewKeepsTheCachedState() {
        store.instances = [three[0]]
        answer("pack_update_cached", { a: plan(4, now() - 7 * 3600) })
        answer("pack_update_review", null, "catalogue unreadable")
        compare(monitor.count("a"), 4)
        verify(!monitor.pending)
        compare(store.error, "")
    }

    function test_refreshOfAQueuedInstanceAddsNothing() {
        store.instances = three
        compare(monitor.queue.length, 0, "all of them in flight")
        monitor.refresh(three[1])
        monitor.refresh({ id: "b", name: "Beta again" })
        monitor.refreshAll()
        compare(monitor.queue.map(instance => instance.id), ["b", "a", "c"])
        monitor.refresh(null)
        monitor.refresh({ name: "no id" })
        compare(monitor.queue.length, 3)
        compare(requests("pack_update_cached").length, 1)
    }

    function test_invalidateInFlight() {
        store.instances = [three[0]]
        answer("pack_update_cached", { a: plan(2) })
        compare(monitor.count("a"), 2)
        monitor.refresh(three[0])
        const inFlight = last("pack_update_cached")
        const entriesBefore = monitor.entries

        monitor.invalidate("a")
        compare(monitor.count("a"), 0, "the badge goes at once")
        compare(monitor.revisions["a"], 1)
        compare(monitor.queue.map(instance => instance.id), ["a"])
        core.reply(inFlight.id, { a: plan(5) })
        compare(monitor.count("a"), 0, "the answer in flight is dropped")
        const again = last("pack_update_cached")
        verify(again.id !== inFlight.id, "asked again")
        core.reply(again.id, { a: plan(6) })
        compare(monitor.count("a"), 6)
        tryVerify(() => monitor.entries !== entriesBefore && monitor.entries["a"].count === 6, Quick.ms(5000))
        verify(entriesBefore["a"] === undefined, "a published map is never changed in place")
    }

    function test_invalidatedReviewIsDropped() {
        store.instances = three
        answer("pack_update_cached", plans(["a", "b", "c"], () => null))
        compare(asked("pack_update_review"), [["a", "b", "c"]])
        monitor.invalidate("b")
        answer("pack_update_review", plans(["a", "b", "c"], () => plan(1)))
        // b's part of the batch no longer counts: b is asked for afresh.
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [1, 0, 1])
        compare(asked("pack_update_cached"), [["a", "b", "c"], ["b"]])
        answer("pack_update_cached", { b: plan(2, now() - 7 * 3600) })
        compare(asked("pack_update_review"), [["a", "b", "c"], ["b"]])
    }

    function test_removedInstanceIsDropped() {
        store.instances = three
        answer("pack_update_cached", plans(["a", "b", "c"], () => plan(2)))
        monitor.refreshAll()
        const inFlight = last("pack_update_cached")
        compare(inFlight.args.args.ids, ["a", "b", "c"])
        store.instances = [three[1]]
        compare(monitor.count("a"), 0, "its entry goes")
        store.instances = [three[0]]
        compare(monitor.queue.map(instance => instance.id), ["a"], "b left the queue")
        core.reply(inFlight.id, plans(["a", "b", "c"], () => plan(3)))
        compare([monitor.count("a"), monitor.count("b"), monitor.count("c")], [3, 0, 0],
                "answers for instances gone from the library are dropped")
        compare(last("pack_update_cached").args.args.ids, ["a"])
    }

    function test_busyHoldsTheQueue() {
        store.busy = true
        store.instances = three
        compare(requests("pack_update_cached").length, 0)
        compare(monitor.queue.length, 3)
        monitor.refresh({ id: "d" })
        compare(requests("pack_update_cached").length, 0)
        store.busy = false
        compare(asked("pack_update_cached"), [["a", "b", "c", "d"]])
        answer("pack_update_cached", plans(["a", "b", "c", "d"], () => plan(0)))
        // "d" is not in the library: what came for it is not kept.
        compare(Object.keys(monitor.currentEntries()).sort(), ["a", "b", "c"])
    }

    function test_channelRequestsCollapse() {
        store.instances = three
        compare(requests("pack_channel_summaries").length, 1)
        verify(monitor.channelsPending)
        monitor.refreshChannels()
        monitor.refreshChannels()
        monitor.refreshChannels()
        verify(monitor.channelsQueued)
        compare(requests("pack_channel_summaries").length, 1)
        answer("pack_channel_summaries", { a: { name: "Sky", revision: 2, availableRevision: 3 },
                                           z: { name: "Not ours", revision: 1, availableRevision: 1 } })
        compare(requests("pack_channel_summaries").length, 2, "exactly one more")
        verify(!monitor.channelsQueued)
        compare(monitor.channel("a"), { name: "Sky", revision: 2, availableRevision: 3 })
        compare(store.packChannel(three[0]).availableRevision, 3)
        compare(monitor.channel("z"), null, "a summary for another id is not kept")
        compare(monitor.channel("b"), null)

        const kept = monitor.channels
        answer("pack_channel_summaries", null, "offline")
        verify(monitor.channels === kept, "a failure keeps the channels")
        verify(!monitor.channelsPending)
        compare(requests("pack_channel_summaries").length, 2)
    }

    // A core that answers on the next turn: a large library costs one request
    // per refresh (and slices of reviews for a profile without plans), and a
    // refresh while one is in flight queues each instance once.
    function test_drainWithARefresh_data() {
        return [
            { tag: "plans kept", fresh: false },
            { tag: "a fresh profile", fresh: true }
        ]
    }

    function test_drainWithARefresh(data) {
        const rows = []
        for (let i = 0; i < 2000; ++i)
            rows.push({ id: "i" + i })
        let refreshed = false
        const answerSoon = () => {
            const calls = core.calls
            const call = calls[calls.length - 1]
            const action = call ? call.args.action : ""
            if (action !== "pack_update_cached" && action !== "pack_update_review")
                return
            Qt.callLater(() => {
                if (!refreshed) {
                    refreshed = true
                    monitor.refreshAll()
                    monitor.refreshAll()
                }
                const cachedNone = data.fresh && action === "pack_update_cached"
                core.reply(call.id, plans(call.args.args.ids, () => cachedNone ? null : plan(1)))
            })
        }
        core.callsChanged.connect(answerSoon)
        const all = rows.map(row => row.id)
        // The ids reviewed since the last cached answer: each refresh's own
        // missing plans are all reviewed, in slices.
        const reviewedSinceLastCached = () => {
            const reviewed = Object.create(null)
            for (const call of core.calls) {
                if (call.args.action === "pack_update_cached")
                    for (const id in reviewed) delete reviewed[id]
                else if (call.args.action === "pack_update_review")
                    call.args.args.ids.forEach(id => { reviewed[id] = true })
            }
            return Object.keys(reviewed).length
        }
        const settled = () => !monitor.pending && monitor.queue.length === 0 && requests("pack_update_cached").length === 2
                        && (data.fresh ? reviewedSinceLastCached() === all.length : requests("pack_update_review").length === 0)
        try {
            store.instances = rows
            tryVerify(settled, Quick.ms(20000))
        } finally {
            core.callsChanged.disconnect(answerSoon)
        }
        compare(asked("pack_update_cached"), [all, all])
        const reviews = requests("pack_update_review")
        verify(reviews.every(call => call.args.args.silent === true))
        verify(reviews.every(call => call.args.args.ids.length <= monitor.reviewSlice), "a slice per request")
        if (data.fresh) {
            // An instance owed by both refreshes and still waiting is reviewed once for them.
            const asked = reviews.reduce((sum, call) => sum + call.args.args.ids.length, 0)
            verify(asked < 2 * all.length, asked + " reviews of " + all.length + " instances")
        }
        compare(monitor.count("i1999"), 1)
    }
}
