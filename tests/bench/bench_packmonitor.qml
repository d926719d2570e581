import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the pack update monitor of the real window draining a
// 10,000-instance library against a fake core that answers on the next turn.
// Run through `tools/bench packmonitor`; prints "BENCH packmonitor ..." lines:
// the GUI time per answer (median in ms, mean in µs), the most instance
// requests in flight at once, and whether a refresh of the whole library while
// the first request is in flight queued any instance twice.
TestCase {
    name: "PackMonitorBench"
    when: windowShown

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function test_figures() {
        const count = 10000
        const store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        const monitor = store.packUpdateMonitor
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ id: "i" + i, name: "Instance " + i })

        const times = []
        let inFlight = 0
        let mostInFlight = 0
        let answered = 0
        let duplicates = -1
        const answer = call => {
            const cached = call.args.action === "pack_update_cached"
            if (cached && answered === 0) {
                monitor.refreshAll()
                const seen = Object.create(null)
                duplicates = 0
                for (const instance of monitor.queue) {
                    if (seen[instance.id])
                        duplicates += 1
                    seen[instance.id] = true
                }
            }
            const started = Date.now()
            inFlight -= 1
            const checked = Math.floor(Date.now() / 1000)
            const plan = old => ({ id: "p", checkedAt: checked - (old ? 30000 : 0),
                                   rows: [{ status: "update" }, { status: "current" }] })
            if (cached) {
                // Every third plan is old, so that a silent review follows it.
                const plans = {}
                call.args.args.ids.forEach((id, i) => { plans[id] = plan(answered === 0 && i % 3 === 0) })
                core.reply(call.id, plans)
                answered += call.args.args.ids.length
            } else {
                const plans = {}
                for (const id of call.args.args.ids)
                    plans[id] = plan(false)
                core.reply(call.id, plans)
            }
            times.push(Date.now() - started)
        }
        const sent = (id, command, args) => {
            const call = { id: id, args: args }
            if (args.action === "pack_channel_summaries") {
                Qt.callLater(() => core.reply(id, {}))
            } else if (args.action === "pack_update_cached" || args.action === "pack_update_review") {
                inFlight += 1
                mostInFlight = Math.max(mostInFlight, inFlight)
                Qt.callLater(() => answer(call))
            }
        }
        core.invoked.connect(sent)
        const started = Date.now()
        store.instances = rows
        tryVerify(() => answered >= 2 * count && !monitor.pending && monitor.queue.length === 0, Quick.ms(600000))
        const total = Date.now() - started
        core.invoked.disconnect(sent)

        let sum = 0
        for (const t of times)
            sum += t
        console.info("BENCH packmonitor answers: " + times.length + " over " + count + " instances in " + total + " ms")
        console.info("BENCH packmonitor GUI ms per answer: median " + median(times) + ", mean "
                     + Math.round(sum * 1000 / times.length) + " µs")
        console.info("BENCH packmonitor instance requests in flight at most: " + mostInFlight)
        console.info("BENCH packmonitor instances queued twice by a refresh mid-drain: " + duplicates)
        console.info("BENCH packmonitor badge of the last instance: " + store.packUpdateCount(rows[count - 1]))
        store.destroy()
    }
}
