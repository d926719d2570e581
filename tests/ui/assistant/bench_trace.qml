import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// 1,000 progress events at 20 a second into an expanded trace bound to its run,
// over the real window and the fake core: the GUI time each event takes (before
// and after the 80-step window slides) and how many step rows each event
// creates. Run by hand:
//   tools/bench assistant-trace
TestCase {
    id: bench
    name: "AssistantTraceBench"
    width: 720
    height: 1000
    visible: true
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var run: null
    property var trace: null

    Component { id: runComponent; AiRun { active: false } }
    Component {
        id: traceComponent
        AgentTrace {
            required property AiRun run
            width: 680
            steps: run.steps
            active: run.busy
            elapsed: run.elapsed
            expansion: 1
        }
    }

    // The run and its trace are made once the window they read is there.
    function initTestCase() {
        fakes.reset()
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        store.vyn.snapshot = { account: { id: "bench", name: "Web" }, providers: {} }
        run = runComponent.createObject(bench, { store: store })
        trace = traceComponent.createObject(bench, { store: store, run: run })
    }

    // The trace goes before the window it reads, or its texts lose their store.
    function cleanupTestCase() {
        trace.destroy()
        run.destroy()
        wait(0)
        store.destroy()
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
        Quick.answer("launcher_ai", undefined, {})
    }
}
