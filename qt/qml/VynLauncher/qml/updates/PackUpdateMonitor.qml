pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native

// Keeps, for every instance of the library, the number of pack updates the
// core's plan holds and the channel the instance follows, for the library's
// badges. One request is in flight at a time and none while the store is
// busy. The cached plans of every queued instance come in one answer, so a
// large library costs one request, not one per instance; the instances whose
// plan is missing or older than six hours are then reviewed afresh, silently,
// a slice of them per request with a pause between. Failures stay silent.
//
// `entries`, `revisions` and `channels` are only ever replaced, never changed
// in place, so their readers' bindings see every change.
Item {
    id: monitor

    property var store
    // The library's instances, by id: the ids asked for and the ones answers count for.
    readonly property InstanceRows instanceRows: store && store.library ? store.library.model : null
    property var entries: ({})
    property var queue: []
    property bool pending: false
    property var revisions: ({})
    property var channels: ({})
    property bool channelsPending: false
    property bool channelsQueued: false

    readonly property int staleAfter: 21600
    // Instances reviewed per request: a large library's reviews never hold
    // the core or the start for long.
    readonly property int reviewSlice: 100

    visible: false

    QtObject {
        id: internal
        // Ids waiting in the queue, for quick checks.
        property var queued: Object.create(null)
        // The entries changed since the last publication. They are published
        // once a frame at most, so that a drain of many quick answers copies
        // the map once per frame rather than once per answer.
        property var staged: null
        property bool pumping: false
        property bool pumpAgain: false
        // Instances whose cached plan asked for a review: {id, revision},
        // the revision map of the time the plan was asked for.
        property var reviews: []
    }

    function isList(value) {
        return value instanceof Array || Array.isArray(value)
    }

    function isMap(value) {
        return value !== null && typeof value === "object" && !isList(value)
    }

    function copyOf(map) {
        return Object.assign(Object.create(null), map)
    }

    function currentEntries() {
        // Reading `entries` ties a caller's binding to the published map.
        const published = entries
        return internal.staged !== null ? internal.staged : published
    }

    function editEntries(edit) {
        if (internal.staged === null) {
            internal.staged = copyOf(entries)
            publisher.start()
        }
        edit(internal.staged)
    }

    function publishEntries() {
        if (internal.staged === null)
            return
        const next = internal.staged
        internal.staged = null
        entries = next
    }

    function count(id) {
        const entry = currentEntries()[String(id)]
        return entry ? entry.count : 0
    }

    function channel(id) {
        const summary = channels[String(id)]
        return summary === undefined ? null : summary
    }

    function known(id) {
        return instanceRows !== null && instanceRows.contains(id)
    }

    function instanceById(id) {
        return instanceRows ? instanceRows.get(id) : null
    }

    function enqueue(instance) {
        if (!isMap(instance) || instance.id === undefined || instance.id === null || String(instance.id) === "")
            return false
        const id = String(instance.id)
        if (internal.queued[id] === true)
            return false
        internal.queued[id] = true
        queue.push(instance)
        return true
    }

    // Whether a batch can be asked for now.
    function idle() {
        return !pending && store && !store.busy && internal.reviews.length === 0
    }

    function refresh(instance) {
        if (enqueue(instance))
            pump()
    }

    function refreshAll() {
        refreshChannels()
        if (!store || !instanceRows)
            return
        // Nothing waits: the library's ids go as they are, with no pass over them here.
        if (queue.length === 0 && idle()) {
            if (instanceRows.count > 0)
                ask(Array.prototype.slice.call(instanceRows.ids))
            return
        }
        const ids = instanceRows.ids
        for (let i = 0; i < ids.length; ++i)
            enqueue({ id: ids[i] })
        pump()
    }

    function invalidate(id) {
        const key = String(id)
        const nextRevisions = copyOf(revisions)
        nextRevisions[key] = (Number(revisions[key]) || 0) + 1
        revisions = nextRevisions
        if (currentEntries()[key] !== undefined)
            editEntries(map => { delete map[key] })
        const instance = instanceById(key)
        if (instance)
            refresh(instance)
    }

    function storePlan(id, plan) {
        const entry = planEntry(isMap(plan) ? plan : null)
        editEntries(map => { map[id] = entry })
    }

    // What the badges keep of a plan (a record, or null for none).
    function planEntry(plan) {
        let updates = 0
        let checkedAt = 0
        if (plan !== null) {
            const rows = plan.rows
            const length = rows && rows.length !== undefined ? rows.length : 0
            // A list from the core converts an element each time it is read.
            for (let i = 0; i < length; ++i) {
                const row = rows[i]
                if (isMap(row) && row.status === "update")
                    updates += 1
            }
            checkedAt = Number(plan.checkedAt) || 0
        }
        return { count: updates, checkedAt: checkedAt }
    }

    // Answers arriving at once would otherwise nest one pump in the other for
    // every instance: the outer pump loops instead.
    function pump() {
        if (internal.pumping) {
            internal.pumpAgain = true
            return
        }
        internal.pumping = true
        try {
            do {
                internal.pumpAgain = false
                pumpOne()
            } while (internal.pumpAgain)
        } finally {
            internal.pumping = false
        }
    }

    // `asked` is the revision map of the time of asking: it is replaced, never changed.
    function answerValid(id, asked) {
        return revisions[id] === asked[id] && known(id)
    }

    function finishRequest() {
        pending = false
        pump()
    }

    function pumpOne() {
        if (pending || !store || store.busy)
            return
        if (internal.reviews.length > 0 && !reviewPause.running) {
            // A refresh meanwhile may owe an instance twice: once is enough.
            const seen = Object.create(null)
            const owed = internal.reviews.filter(review => {
                if (seen[review.id] === true || !answerValid(review.id, review.revision))
                    return false
                seen[review.id] = true
                return true
            })
            internal.reviews = owed.slice(reviewSlice)
            if (owed.length > 0) {
                reviewMany(owed.slice(0, reviewSlice))
                return
            }
        }
        if (queue.length === 0)
            return
        const batch = queue
        queue = []
        internal.queued = Object.create(null)
        ask(batch.map(instance => String(instance.id)))
    }

    function ask(asked) {
        const askedAt = revisions
        pending = true
        // The answer is asked for as a C++ value: only the model reads it.
        const request = { action: "pack_update_cached", args: { ids: asked } }
        const sent = store.requests.sendWith("minecraft", request, function (plans) {
            if (!isMap(plans)) {
                finishRequest()
                return
            }
            // A whole library's answer is read in the model, in one call: no
            // script object per plan, and no call per id.
            const rows = monitor.instanceRows
            const taken = rows !== null
                        ? rows.planEntries(plans, asked, monitor.revisions, askedAt, Date.now() / 1000, monitor.staleAfter)
                        : null
            const ids = taken !== null ? taken.ids : []
            if (ids.length > 0) {
                const counts = taken.counts
                const times = taken.times
                editEntries(entries => {
                    for (let i = 0; i < ids.length; ++i)
                        entries[ids[i]] = { count: counts[i], checkedAt: times[i] }
                })
                const owed = internal.reviews
                for (const id of taken.owed)
                    owed.push({ id: id, revision: askedAt })
            }
            finishRequest()
        }, finishRequest, null, null, true)
        // No bridge to send through: the instances wait for the next refresh.
        if (!sent)
            pending = false
    }

    // The core answers once every instance of the batch is reviewed, with a
    // map that leaves out the ids that are no longer instances.
    function reviewMany(owed) {
        pending = true
        const sent = store.mc("pack_update_review", { ids: owed.map(review => review.id), silent: true }, function (plans) {
            if (isMap(plans)) {
                for (const review of owed) {
                    if (review.id in plans && monitor.answerValid(review.id, review.revision))
                        storePlan(review.id, plans[review.id])
                }
            }
            finishReview()
        }, finishReview)
        if (!sent)
            pending = false
    }

    // The next slice of reviews waits a while, so that the start's own
    // requests and the window's frames come first.
    function finishReview() {
        if (internal.reviews.length > 0)
            reviewPause.start()
        finishRequest()
    }

    function refreshChannels() {
        if (channelsPending) {
            channelsQueued = true
            return
        }
        if (!store)
            return
        const finish = () => {
            channelsPending = false
            if (channelsQueued) {
                channelsQueued = false
                refreshChannels()
            }
        }
        channelsPending = true
        const sent = store.mc("pack_channel_summaries", {}, function (summaries) {
            const next = Object.create(null)
            if (isMap(summaries)) {
                for (const id in summaries) {
                    if (monitor.known(id))
                        next[id] = summaries[id]
                }
            }
            channels = next
            finish()
        }, finish)
        if (!sent)
            channelsPending = false
    }

    function libraryChanged() {
        const current = currentEntries()
        for (const id in current) {
            if (!known(id)) {
                editEntries(map => {
                    for (const key in map) {
                        if (!monitor.known(key))
                            delete map[key]
                    }
                })
                break
            }
        }
        if (queue.some(instance => !monitor.known(String(instance.id)))) {
            queue = queue.filter(instance => monitor.known(String(instance.id)))
            const queued = Object.create(null)
            for (const instance of queue)
                queued[String(instance.id)] = true
            internal.queued = queued
        }
        refreshAll()
    }

    Timer {
        id: reviewPause
        interval: 50
        onTriggered: monitor.pump()
    }

    Timer {
        id: publisher
        interval: 16
        onTriggered: monitor.publishEntries()
    }

    Connections {
        target: monitor.instanceRows
        function onRowsChanged() { monitor.libraryChanged() }
    }

    Connections {
        target: monitor.store
        ignoreUnknownSignals: true
        function onBusyChanged() {
            if (!monitor.store.busy)
                monitor.pump()
        }
    }

    Timer {
        interval: 60000
        repeat: true
        running: monitor.store ? monitor.store.visible === true && monitor.store.visibility !== Window.Minimized : false
        onTriggered: monitor.refreshAll()
        // Back on screen after a while away: what it shows is looked at again.
        onRunningChanged: {
            if (running && monitor.instanceRows && monitor.instanceRows.count > 0)
                monitor.refreshAll()
        }
    }
}
