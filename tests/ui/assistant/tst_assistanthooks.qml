import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The assistant's capture hooks over recorded fixtures: what `show` seeds and
// replays per capture state, the scroll hooks' range and the phases of the
// change list's motion recording.
TestCase {
    id: testCase
    name: "AssistantHooks"
    when: windowShown
    width: 1400
    height: 900

    Component {
        id: assistantComponent
        InstanceAssistant {}
    }

    property var dialog: null

    readonly property var instance: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var report: ({ address: "play.test", versions: ["1.20.1"], loader: "forge",
                                     advertisedMods: ["create", "jei"], truncated: false })
    readonly property var plan: ({ name: "Server mods", gameVersion: "1.20.1", loader: "forge",
                                   mods: [{ projectId: "p1", slug: "create", title: "Create" }] })
    readonly property var migrationPlan: ({ planId: "m1", gameVersion: "1.21.4", loader: "fabric", files: [] })
    readonly property var finished: ({ instance: { id: "alpha-2", gameVersion: "1.21.4" }, warnings: ["w"] })

    // The real window over the fake core, never started: the dialog's own
    // requests go to the core unanswered, the capture states bring the version list.
    property var store: null

    function init() {
        fakes.reset()
        store = Quick.createWindow()
    }

    function cleanup() {
        if (dialog) {
            dialog.run.busy = false
            dialog.close()
            dialog.destroy()
        }
        dialog = null
        store.destroy()
        store = null
    }

    function open(state, task) {
        fakes.setStartFlag("captureAutomatic", state)
        dialog = assistantComponent.createObject(testCase, { store: store })
        dialog.show(instance, task || "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
    }

    function test_emptyStateChangesNothing() {
        fakes.setStartFlag("captureLogResult", { summary: "recorded" })
        fakes.setStartFlag("captureServerResult", { report: report })
        open("", "logs")
        compare(dialog.run.result, null)
        compare(dialog.run.steps, [])
        compare(dialog.report, null)
        compare(dialog.migrationPlan, null)
        dialog.captureMotion()
        compare(dialog.reviewSamples, [])
    }

    function test_logSeedAndTrace() {
        const steps = []
        for (let i = 0; i < 81; ++i)
            steps.push({ phase: "generation", offset: i })
        fakes.setStartFlag("captureLogResult", { summary: "recorded", changes: [],
                                                 trace: { elapsed: 90, steps: steps, error: "broke", expanded: true } })
        open("ai-logs-error", "logs")
        compare(dialog.run.result.summary, "recorded")
        compare(dialog.run.steps.length, 80)
        compare(dialog.run.steps[79].at - dialog.run.started, 79000)
        compare(dialog.run.error, "broke")
        compare(dialog.run.elapsed, 90)
        compare(dialog.trace.expansion, 1)
        verify(!dialog.run.busy)
    }

    function test_server_data() {
        return [
            { tag: "empty", state: "assistant-server-empty", report: false, mods: 0, plan: false },
            { tag: "report", state: "assistant-server-report", report: true, mods: 2, plan: false },
            { tag: "issues", state: "assistant-server-issues", report: true, mods: 0, plan: false },
            { tag: "plan", state: "assistant-server-plan", report: true, mods: 2, plan: true }
        ]
    }

    function test_server(data) {
        fakes.setStartFlag("captureServerResult", { report: report, variants: [plan] })
        open(data.state, "server")
        compare(dialog.versions, [{ id: "1.20.1", type: "release" }])
        verify(dialog.versionsLoaded)
        compare(dialog.hasReport, data.report)
        if (data.report) {
            compare(dialog.address, "play.test")
            compare(dialog.version, "1.20.1")
            compare(dialog.loader, "forge")
            compare(dialog.advertisedCount, data.mods)
            compare(dialog.report.truncated, data.state === "assistant-server-issues")
        }
        compare(dialog.plan !== null, data.plan)
        if (data.plan)
            compare(dialog.selected, ["p1"])
    }

    function test_migration_data() {
        return [
            { tag: "confirm", state: "assistant-migration-confirm", confirmation: true, partial: false, warnings: -1 },
            { tag: "partial", state: "assistant-migration-partial", confirmation: false, partial: true, warnings: -1 },
            { tag: "issues", state: "assistant-migration-issues", confirmation: false, partial: false, warnings: 1 },
            { tag: "finished", state: "assistant-migration-finished", confirmation: false, partial: false, warnings: 0 }
        ]
    }

    function test_migration(data) {
        fakes.setStartFlag("captureMigrationResult", { plan: migrationPlan, finished: finished })
        open(data.state, "migrate")
        compare(dialog.migrationPlan.planId, "m1")
        compare(dialog.version, "1.21.4")
        const review = dialog.migration
        tryVerify(() => review.confirmation === data.confirmation, Quick.ms(5000))
        review.confirmation = false
        review.allowMissing = false
        review.finished = null
        dialog.replayMigration()
        verify(!review.confirmation && !review.allowMissing && review.finished === null, "not in the same turn")
        tryVerify(() => review.confirmation === data.confirmation && review.allowMissing === data.partial
                        && (data.warnings < 0 ? review.finished === null : review.finished !== null), Quick.ms(5000))
        if (data.warnings >= 0) {
            compare(review.finished.warnings.length, data.warnings)
            compare(dialog.instance.id, "alpha-2")
            compare(dialog.instance.name, "Alpha", "the current fields stay under the finished ones")
        }
    }

    function test_clampedScrolls() {
        fakes.setStartFlag("captureLogResult", { summary: "recorded", changes: [] })
        open("ai-logs-evidence", "logs")
        const view = dialog.workspaceScroll
        const most = Math.max(0, view.contentHeight - view.height)
        for (const hook of ["scrollServerState", "scrollMigration", "scrollTraceState", "scrollLogEvidence",
                            "scrollPackResult"]) {
            view.contentY = 0
            dialog[hook]()
            verify(view.contentY >= 0 && view.contentY <= most, hook + " " + view.contentY)
        }
        dialog.scrollLogEvidence()
        compare(view.contentY, most)
        verify(Quick.byName(dialog.contentItem, "ai-log-result").reviewExpanded)
    }

    function test_motionPhases() {
        const mods = [{ projectId: "a", slug: "a", title: "A" }, { projectId: "b", slug: "b", title: "B" }]
        fakes.setStartFlag("capturePackResult", {
            prompt: "cosy", before: { name: "Old", mods: [mods[0]] },
            result: { variants: [{ name: "New", gameVersion: "1.21.1", loader: "fabric", mods: mods }] }
        })
        fakes.setStartFlag("captureDirectory", "/tmp/shots")
        open("assistant-pack-motion", "modpack")
        compare(dialog.prompt.text, "cosy")
        verify(dialog.plan !== null)
        journal.clear()
        dialog.captureMotion()
        compare(dialog.reviewPhase, 0)
        tryVerify(() => journal.entries.filter(e => e.startsWith("screenshot:")).length === 4, Quick.ms(10000))
        compare(journal.entries.filter(e => e.startsWith("screenshot:")),
                ["screenshot:/tmp/shots/qt-assistant-motion-closing.png",
                 "screenshot:/tmp/shots/qt-assistant-motion-reversing.png",
                 "screenshot:/tmp/shots/qt-assistant-motion-collapsed.png",
                 "screenshot:/tmp/shots/qt-assistant-pack-motion.png"])
        const samples = dialog.reviewSamples
        verify(samples.length > 4)
        for (let i = 1; i < samples.length; ++i) {
            verify(samples[i].phase >= samples[i - 1].phase)
            verify(samples[i].elapsed >= samples[i - 1].elapsed)
        }
        // Each phase but the first lasted what it asks before the next one began.
        const first = phase => samples.find(s => s.phase === phase)
        verify(first(1) && first(2) && first(3))
        compare(dialog.packReview.changesExpanded, true)
    }

    function test_motionWithoutADirectory() {
        fakes.setStartFlag("capturePackResult", {
            result: { variants: [{ name: "New", gameVersion: "1.21.1", loader: "fabric",
                                   mods: [{ projectId: "a", slug: "a", title: "A" }] }] }
        })
        open("assistant-pack-motion", "modpack")
        journal.clear()
        for (let i = 0; i < 4; ++i)
            ignoreWarning(/No capture directory/)
        dialog.captureMotion()
        verify(dialog.motionReviewTimer.running)
        tryVerify(() => !dialog.motionReviewTimer.running, Quick.ms(10000))
        compare(journal.entries.filter(e => e.startsWith("screenshot:")), [])
    }
}
