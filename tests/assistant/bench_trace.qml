import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// 1,000 progress events at 20 a second into an expanded trace bound to its run:
// the GUI time each event takes (before and after the 80-step window slides)
// and how many step rows each event creates. Run by hand:
//   tools/bench assistant-trace
TestCase {
    id: bench
    name: "AssistantTraceBench"
    width: 720
    height: 1000
    visible: true
    when: windowShown

    FakeStore { id: store; Component.onCompleted: vyn.accountId = "bench" }
    AiRun { id: run; store: store; active: false }
    AgentTrace {
        id: trace
        width: 680
        store: store
        steps: run.steps
        active: run.busy
        elapsed: run.elapsed
        expansion: 1
    }

    function percentile(list, p) {
        const sorted = list.slice().sort((a, b) => a - b)
        return sorted.length === 0 ? 0 : sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]
    }

    function test_events() {
        run.execute("modpack", {})
        const id = run.requestId
        const before = []
        const after = []
        let created = 0
        let known = Quick.findAll(trace, item => item.objectName === "agent-trace-step")
        const rebuilt = []
        for (let i = 0; i < 1000; ++i) {
            const start = Date.now()
            core.push("launcher-ai-progress", { requestId: id, phase: "stage" + i, completed: i, total: 1000 })
            const spent = Date.now() - start
            ;(i < 79 ? before : after).push(spent)
            const rows = Quick.findAll(trace, item => item.objectName === "agent-trace-step")
            const fresh = rows.filter(row => known.indexOf(row) < 0).length
            if (fresh > 1)
                rebuilt.push(fresh)
            else
                created += fresh
            known = rows
            wait(50)
        }
        console.log("QT_BENCH assistant-trace events", 1000,
                    "p95 ms before the window slides", percentile(before, 0.95),
                    "p95 ms after", percentile(after, 0.95),
                    "max ms", Math.max.apply(null, before.concat(after)))
        console.log("QT_BENCH assistant-trace rows created one at a time", created,
                    "events that rebuilt the rows", rebuilt.length)
        store.answer(store.last("launcher_ai"), {})
    }
}
