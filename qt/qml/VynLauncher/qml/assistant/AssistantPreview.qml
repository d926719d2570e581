pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The right panel: the run's trace, the review of the task's result, the
// apply button, the refinement of a pack plan and, before any result, the
// task's empty state.
PanelSurface {
    id: preview
    objectName: "ai-preview"

    // Untyped: the host's type names this file, a cycle the engine will not load.
    // What the parts read of it is typed here.
    property var host
    readonly property Main store: host ? host.store : null
    readonly property AiRun run: host ? host.run : null
    readonly property AgentTrace trace: traceView
    readonly property PackPlanReview packReview: packView
    readonly property MigrationReview migration: migrationView
    readonly property AssistantTextBox refinement: refinementBox
    readonly property bool settled: traceView.settled && (!logView.visible || logView.settled)
                                    && (!packView.visible || packView.settled)
                                    && (!migrationView.visible || migrationView.settled)

    readonly property string task: host ? host.task : ""
    readonly property bool busy: !!host && host.busy === true
    readonly property bool storeBusy: !!store && store.busy === true

    color: UiTheme.surface
    radius: UiTheme.radius(16)
    implicitHeight: Math.max(480, stack.implicitHeight + 48)

    ColumnLayout {
        id: stack
        x: 24
        y: 24
        width: preview.width - 48
        spacing: 18

        AgentTrace {
            id: traceView
            Layout.fillWidth: true
            store: preview.store
            steps: preview.run ? preview.run.steps : []
            active: !!preview.run && preview.run.busy
            elapsed: preview.run ? preview.run.elapsed : 0
            failure: preview.run ? preview.run.error : ""
            signInNeeded: !!preview.run && preview.run.accountId === ""
        }

        LogAnalysisResult {
            id: logView
            objectName: "ai-log-result"
            Layout.fillWidth: true
            visible: retained
            store: preview.store
            result: preview.task === "logs" && preview.run ? preview.run.result : null
            busy: preview.busy
            reviewExpanded: !!preview.host && preview.host.capture === "ai-logs-evidence"
            onAction: change => preview.host.action(change)
        }

        ServerImportReview {
            Layout.fillWidth: true
            visible: preview.task === "server" && !!preview.host && preview.host.hasReport
            store: preview.store
            report: preview.host ? preview.host.report : null
            plan: preview.host ? preview.host.plan : null
            variants: preview.host ? preview.host.variants : []
            selected: preview.host ? preview.host.selected : []
            selectedIndex: preview.host ? preview.host.planIndex : 0
            busy: preview.busy
            onChosen: index => preview.host.choosePlan(preview.host.variants[index], index)
            onToggled: projectId => preview.host.toggle(projectId)
        }

        MigrationReview {
            id: migrationView
            Layout.fillWidth: true
            visible: retained
            store: preview.store
            plan: preview.host && preview.host.migrationTask ? preview.host.migrationPlan : null
            onMigrated: instance => preview.host.finishMigration(instance)
        }

        PackPlanReview {
            id: packView
            Layout.fillWidth: true
            visible: retained
            store: preview.store
            plan: preview.host && preview.host.packTask ? preview.host.plan : null
            variants: preview.host ? preview.host.variants : []
            previousPlan: preview.host ? preview.host.previousPlan : null
            selected: preview.host ? preview.host.selected : []
            selectedIndex: preview.host ? preview.host.planIndex : 0
            requestedCount: preview.host ? preview.host.modCount : 12
            busy: preview.busy
            onChosen: index => preview.host.choosePlan(preview.host.variants[index], index)
            onToggled: projectId => preview.host.toggle(projectId)
        }

        VynButton {
            objectName: "ai-apply-plan"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            primary: true
            glyph: "download"
            visible: !!preview.host && !preview.host.migrationTask
                     && (preview.host.plan !== null || (preview.task === "server" && preview.host.hasReport))
            text: preview.store.t(preview.task === "discover" ? "assistant.queue"
                            : preview.task === "server" ? "instances.create" : "ui.createInstance")
            loading: !!preview.host && preview.host.operation !== "" && preview.host.operation === preview.store.t("assistant.creating")
            enabled: !preview.busy && !preview.storeBusy && !!preview.host
                     && (preview.task === "server" ? preview.host.version !== "" : preview.host.selectedCount > 0)
            onClicked: preview.host.apply()
        }

        ColumnLayout {
            objectName: "ai-refinement"
            Layout.fillWidth: true
            Layout.topMargin: 2
            spacing: 12
            visible: preview.task === "modpack" && !!preview.host && preview.host.plan !== null

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                Layout.bottomMargin: 6
                color: UiTheme.line
            }

            VynText {
                Layout.fillWidth: true
                text: preview.store.t("ui.anythingElse")
                font.pixelSize: UiTheme.fontSize(18)
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
                wrapMode: Text.Wrap
            }

            AssistantTextBox {
                id: refinementBox
                objectName: "ai-refinement-text"
                Layout.fillWidth: true
                Layout.preferredHeight: 94
                fill: UiTheme.surface
                enabled: !preview.busy
                placeholder: preview.store.t("assistant.refinePlaceholder")
                accessibleName: preview.store.t("ui.anythingElse")
            }

            VynButton {
                objectName: "ai-refine"
                Layout.alignment: Qt.AlignRight
                artwork: (preview.host ? preview.host.assets : "") + "ai-gemini.svg"
                text: preview.store.t("assistant.edit")
                enabled: !preview.busy && refinementBox.text.trim() !== ""
                onClicked: preview.host.generate(refinementBox.text.trim())
            }
        }

        AssistantEmptyState {
            Layout.fillWidth: true
            host: preview.host
            visible: !!preview.host && preview.host.plan === null && preview.host.migrationPlan === null
                     && !preview.host.hasReport && !preview.run.busy
                     && !(preview.task === "logs" && preview.run.result !== null)
        }
    }
}
