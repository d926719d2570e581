pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values

// Capture runs only: puts the recorded fixtures of the state being captured into
// the assistant, and records the motion of the pack review's change list. A
// normal run never reaches past the empty capture name.
QtObject {
    id: recorder

    // Untyped: a property of the assistant's own type would make the two files
    // depend on each other.
    required property var dialog

    // The motion recording of the pack review's change list.
    property var reviewSamples: []
    property real reviewStarted: 0
    property real reviewPhaseStarted: 0
    property int reviewPhase: 0

    readonly property string motionBoundary: "The run exercises the native disclosure of the pack review's change list "
        + "with interrupted transitions; pauses for synchronous still captures are excluded from the phase timing; "
        + "it measures neither pointer input nor frame pacing."

    property Timer motionReviewTimer: Timer {
        interval: 16
        repeat: true
        onTriggered: recorder.motionTick()
    }

    // The recorded fixtures of the state being captured.
    function fixture(name: var): var {
        let value = null
        // The capture run's fixtures are the dialog's own root-context input.
        // qmllint disable unqualified
        switch (name) {
        case "log": value = typeof captureLogResult === "undefined" ? null : captureLogResult; break
        case "pack": value = typeof capturePackResult === "undefined" ? null : capturePackResult; break
        case "migration": value = typeof captureMigrationResult === "undefined" ? null : captureMigrationResult; break
        case "server": value = typeof captureServerResult === "undefined" ? null : captureServerResult; break
        }
        // qmllint enable unqualified
        return Values.isMap(value) ? value : ({})
    }

    function doneSteps(): var {
        return [{ phase: "done", at: Date.now() }]
    }

    function seed(): void {
        const host = dialog
        if (host.capture === "")
            return
        const logs = fixture("log")
        if (host.task === "logs" && host.text(logs.summary) !== "") {
            host.run.result = logs
            host.run.steps = doneSteps()
        }
        replayTrace()
        replayMigration()
        replayServer()
        const pack = fixture("pack")
        if ((host.task === "modpack" || host.capture === "assistant-discover-result") && Values.isMap(pack.result)) {
            host.prompt.text = host.text(pack.prompt)
            host.editPrompt()
            host.pendingBefore = host.capture === "assistant-pack-result" ? null : (pack.before === undefined ? null : pack.before)
            host.run.result = pack.result
            host.run.steps = doneSteps()
        }
    }

    function replayTrace(): var {
        const host = dialog
        const trace = fixture("log").trace
        if ((host.capture !== "ai-logs-busy" && host.capture !== "ai-logs-error") || !Values.isMap(trace) || host.task !== "logs")
            return
        const elapsed = Number(trace.elapsed) || 0
        host.run.elapsed = elapsed
        host.run.started = Date.now() - elapsed * 1000
        const started = host.run.started
        host.run.steps = Values.toList(trace.steps).slice(0, 80).map(function (step) {
            const copy = Object.assign({}, Values.isMap(step) ? step : {})
            copy.at = started + (Number(copy.offset) || 0) * 1000
            return copy
        })
        host.run.error = host.text(trace.error)
        host.trace.expansion = trace.expanded === true ? 1 : -1
        host.run.busy = !!trace.busy
    }

    function replayMigration(): var {
        const host = dialog
        const recorded = fixture("migration")
        if (!host.capture.startsWith("assistant-migration-") || !Values.isMap(recorded.plan))
            return
        const mine = host.epoch
        const state = host.capture
        host.version = host.text(recorded.plan.gameVersion)
        host.loader = host.text(recorded.plan.loader)
        host.migrationPlan = recorded.plan
        host.run.steps = doneSteps()
        Qt.callLater(function () {
            if (mine !== host.epoch || !host.migration)
                return
            const review = host.migration
            review.confirmation = state === "assistant-migration-confirm"
            review.allowMissing = state === "assistant-migration-partial"
            let finished = null
            if (Values.isMap(recorded.finished)) {
                if (state === "assistant-migration-issues")
                    finished = recorded.finished
                else if (state === "assistant-migration-finished")
                    finished = Object.assign({}, recorded.finished, { warnings: [] })
            }
            review.finished = finished
            if (finished && Values.isMap(finished.instance))
                host.instance = Object.assign({}, Values.isMap(host.instance) ? host.instance : {}, finished.instance)
        })
    }

    function replayServer(): void {
        const host = dialog
        if (!host.capture.startsWith("assistant-server-"))
            return
        host.versions = [{ id: "1.20.1", type: "release" }]
        host.versionsLoaded = true
        if (host.capture === "assistant-server-empty")
            return
        const recorded = fixture("server")
        let shown = recorded.report
        if (host.capture === "assistant-server-issues" && Values.isMap(shown))
            shown = Object.assign({}, shown, { advertisedMods: [], modListError: "fixture decode error", truncated: true })
        host.report = Values.isMap(shown) ? shown : null
        host.address = host.hasReport ? host.text(host.report.address) : ""
        host.version = "1.20.1"
        host.loader = "forge"
        if (host.capture === "assistant-server-plan") {
            host.variants = Values.toList(recorded.variants)
            host.choosePlan(host.variants.length > 0 ? host.variants[0] : null, 0)
        }
    }

    function captureMotion(): void {
        const host = dialog
        if (host.capture !== "assistant-pack-motion" || !Values.isMap(fixture("pack").result) || !host.packReview)
            return
        host.scrollPackResult()
        reviewSamples = []
        reviewStarted = Date.now()
        reviewPhaseStarted = reviewStarted
        reviewPhase = 0
        host.packReview.changesExpanded = false
        motionReviewTimer.start()
    }

    // A screenshot into the capture folder; none, with a warning, without one.
    function motionShot(name: var): void {
        const folder = dialog.store.hostEnv.captureFolder
        if (folder === "") {
            console.warn("No capture directory for " + name)
            return
        }
        dialog.store.hostEnv.bridge.screenshot(folder + "/" + name)
    }

    function motionTick(): void {
        const review = dialog.packReview
        const now = Date.now()
        const phaseElapsed = now - reviewPhaseStarted
        reviewSamples = reviewSamples.concat([{
            elapsed: now - reviewStarted, phaseElapsed: phaseElapsed, phase: reviewPhase,
            height: review.changeHeight, reviewHeight: review.height, settled: review.settled
        }])
        switch (reviewPhase) {
        case 0:
            if (phaseElapsed >= 90) {
                motionShot("qt-assistant-motion-closing.png")
                review.changesExpanded = true
                reviewPhase = 1
                reviewPhaseStarted = Date.now()
            }
            break
        case 1:
            if (phaseElapsed >= 90) {
                motionShot("qt-assistant-motion-reversing.png")
                review.changesExpanded = false
                reviewPhase = 2
                reviewPhaseStarted = Date.now()
            }
            break
        case 2:
            if (phaseElapsed >= 300 && review.settled) {
                motionShot("qt-assistant-motion-collapsed.png")
                review.changesExpanded = true
                reviewPhase = 3
                reviewPhaseStarted = Date.now()
            }
            break
        default:
            if (phaseElapsed >= 300 && review.settled) {
                motionReviewTimer.stop()
                console.info("QT_AI_MOTION " + JSON.stringify({
                    samples: reviewSamples, expanded: review.changesExpanded, settled: review.settled,
                    boundary: motionBoundary
                }))
                motionShot("qt-assistant-pack-motion.png")
            }
            break
        }
    }
}
