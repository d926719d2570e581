import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The run's progress view over the real window and the fake core: stage
// labels and details, the rows it keeps, its expansion and its counters.
TestCase {
    id: testCase
    name: "AgentTrace"
    width: 600
    height: 800
    visible: true
    when: windowShown

    KitStandIn { id: kit }

    Component { id: traceComponent; AgentTrace { width: 560 } }

    property var store: null
    property var trace: null

    function init() {
        fakes.reset()
        i18n.testSetMessages({
            "progress.found": "Found {count} of {total}",
            "progress.echo": "Value {x}"
        })
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        trace = traceComponent.createObject(testCase, { store: store })
    }

    function cleanup() {
        trace.destroy()
        store.destroy()
        trace = null
        store = null
    }

    function step(phase, at, extra) {
        const record = { phase: phase, at: at }
        for (const key in extra || {})
            record[key] = extra[key]
        return record
    }

    function rows() {
        return Quick.findAll(trace, item => item.objectName === "agent-trace-step")
    }

    function test_label_data() {
        return [
            { tag: "done", phase: "done", key: "ui.done" },
            { tag: "connecting", phase: "connecting", key: "copy.agentTrace.sendingRequest" },
            { tag: "catalog", phase: "catalog", key: "copy.agentTrace.searchingModrinthProjects" },
            { tag: "icons", phase: "icons", key: "copy.agentTrace.choosingIcons" },
            { tag: "failed", phase: "failed", key: "copy.agentTrace.requestIncomplete" },
            { tag: "unknown", phase: "surprise", key: "copy.agentTrace.processingRequest" },
            { tag: "none", phase: undefined, key: "copy.agentTrace.processingRequest" },
            { tag: "inherited name", phase: "toString", key: "copy.agentTrace.processingRequest" }
        ]
    }

    function test_label(data) {
        compare(trace.label(data.phase), data.key)
    }

    function test_detail_data() {
        return [
            { tag: "message", step: { phase: "catalog", detailKey: "progress.found", values: { count: 2, total: 9 } },
              text: "Found 2 of 9" },
            { tag: "one value of two", step: { phase: "catalog", detailKey: "progress.found", values: { count: 2 } },
              text: "Found 2 of {total}" },
            { tag: "undefined value", step: { phase: "catalog", detailKey: "progress.found", values: { count: undefined, total: 1 } },
              text: "Found {count} of 1" },
            { tag: "value is not scanned again", step: { phase: "x", detailKey: "progress.echo", values: { x: "{x}" } },
              text: "Value {x}" },
            { tag: "no message falls back to detail", step: { phase: "catalog", detailKey: "progress.unknown", detail: "ready" },
              text: "ready" },
            { tag: "no message nor detail", step: { phase: "catalog", detailKey: "progress.unknown" },
              text: "copy.agentTrace.findingProjectsWithTheRequestedFeatures" },
            { tag: "other keys are not translated", step: { phase: "intent", detailKey: "copy.agentTrace.sendingRequest" },
              text: "copy.agentTrace.readingTheModpackRequirements" },
            { tag: "unknown phase has no default", step: { phase: "surprise" }, text: "" },
            { tag: "done has no default", step: { phase: "done" }, text: "" }
        ]
    }

    function test_detail(data) {
        compare(trace.detail(data.step), data.text)
    }

    function test_rowsStayAndRebuildWhenTheOldestGoes() {
        trace.active = true
        const list = [step("connecting", 1000)]
        for (let i = 1; i < 80; ++i)
            list.push(step("p" + i, 1000 + i, { values: { items: [1, 2] } }))
        trace.steps = list
        compare(trace.stepRows.count, 80)
        compare(trace.stepAt(5).values.items.length, 2, "a row's step comes back whole")
        compare(rows().length, 80)
        const firstRow = rows()[0]

        // The last stage reported again: its row is refreshed, not re-added.
        trace.steps = list.slice(0, 79).concat([step("p79", 1079, { detail: "again" })])
        compare(trace.stepRows.count, 80)
        verify(rows()[0] === firstRow)
        compare(trace.stepAt(79).detail, "again")

        trace.steps = list.slice(1).concat([step("p80", 1080)])
        compare(trace.stepRows.count, 80)
        compare(trace.stepRows.get(0).stepKey, "p1@1001")
        verify(rows()[0] !== firstRow, "the rows are rebuilt once the oldest is dropped")
    }

    function test_doneAndFailedAreNotRows() {
        trace.steps = [step("done", 5)]
        compare(trace.stepRows.count, 0)
        verify(trace.visible)
        compare(trace.expanded, false)
        trace.steps = [step("connecting", 1), step("catalog", 2), step("failed", 3)]
        compare(trace.stepRows.count, 2)
        compare(trace.failed, true)
    }

    function test_expansionSticks() {
        trace.steps = [step("connecting", 1)]
        trace.active = true
        verify(trace.expanded)
        mouseClick(Quick.byName(trace, "agent-trace-header"))
        compare(trace.expansion, 0)
        trace.active = false
        trace.active = true
        verify(!trace.expanded, "the player's choice holds through the next run")
        trace.expansion = -1
        verify(trace.expanded)
        mouseClick(Quick.byName(trace, "agent-trace-header"))
        compare(trace.expansion, 0)
        mouseClick(Quick.byName(trace, "agent-trace-header"))
        compare(trace.expansion, 1)
    }

    function test_progressAndDurations() {
        trace.active = true
        trace.steps = [step("connecting", 0), step("catalog", 2500, { completed: 120, total: 100 })]
        compare(trace.progressValue, 1)
        compare(Quick.byName(trace, "agent-trace-counter").text, "120 interface.of 100")
        trace.elapsed = 7
        compare(trace.duration(0), 2)
        compare(trace.duration(1), 4)
        trace.steps = [step("connecting", 0), step("catalog", 2500, { completed: 1 })]
        verify(!Quick.byName(trace, "agent-trace-counter").visible)
    }
}
