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
    property Main store
    property AiRun run
    property string task: ""
    property bool busy: false
    property bool packTask: false
    property bool migrationTask: false
    property bool hasReport: false
    property string capture: ""
    property var report
    property var plan
    property var variants
    property var selected
    property int planIndex: 0
    property var migrationPlan
    property var previousPlan
    property int modCount: 12
    property string operation: ""
    property string version: ""
    property int selectedCount: 0
    property string assets: ""
    readonly property AgentTrace trace: traceView
    readonly property PackPlanReview packReview: packView
    readonly property MigrationReview migration: migrationView
    readonly property AssistantTextBox refinement: refinementBox
    readonly property bool settled: traceView.settled && (!logView.visible || logView.settled)
                                    && (!packView.visible || packView.settled)
                                    && (!migrationView.visible || migrationView.settled)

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
            reviewExpanded: preview.capture === "ai-logs-evidence"
            onAction: change => preview.host.action(change)
        }

        ServerImportReview {
            Layout.fillWidth: true
            visible: preview.task === "server" && preview.hasReport
            store: preview.store
            report: preview.report
            plan: preview.plan
            variants: preview.variants
            selected: preview.selected
            selectedIndex: preview.planIndex
            busy: preview.busy
            onChosen: index => preview.host.choosePlan(preview.variants[index], index)
            onToggled: projectId => preview.host.toggle(projectId)
        }

        MigrationReview {
            id: migrationView
            Layout.fillWidth: true
            visible: retained
            store: preview.store
            plan: preview.migrationTask ? preview.migrationPlan : null
            onMigrated: instance => preview.host.finishMigration(instance)
        }

        PackPlanReview {
            id: packView
            Layout.fillWidth: true
            visible: retained
            store: preview.store
            plan: preview.packTask ? preview.plan : null
            variants: preview.variants
            previousPlan: preview.previousPlan
            selected: preview.selected
            selectedIndex: preview.planIndex
            requestedCount: preview.modCount
            busy: preview.busy
            onChosen: index => preview.host.choosePlan(preview.variants[index], index)
            onToggled: projectId => preview.host.toggle(projectId)
        }

        VynButton {
            objectName: "ai-apply-plan"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            primary: true
            glyph: "download"
            visible: !preview.migrationTask
                     && (preview.plan !== null || (preview.task === "server" && preview.hasReport))
            text: preview.store.t(preview.task === "discover" ? "assistant.queue"
                            : preview.task === "server" ? "instances.create" : "ui.createInstance")
            loading: preview.operation !== "" && preview.operation === preview.store.t("assistant.creating")
            enabled: !preview.busy && !preview.storeBusy
                     && (preview.task === "server" ? preview.version !== "" : preview.selectedCount > 0)
            onClicked: preview.host.apply()
        }

        ColumnLayout {
            objectName: "ai-refinement"
            Layout.fillWidth: true
            Layout.topMargin: 2
            spacing: 12
            visible: preview.task === "modpack" && preview.plan !== null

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
                artwork: preview.assets + "ai-gemini.svg"
                text: preview.store.t("assistant.edit")
                enabled: !preview.busy && refinementBox.text.trim() !== ""
                onClicked: preview.host.generate(refinementBox.text.trim())
            }
        }

        AssistantEmptyState {
            Layout.fillWidth: true
            host: preview.host
            store: preview.store
            task: preview.task
            busy: preview.busy
            visible: preview.plan === null && preview.migrationPlan === null
                     && !preview.hasReport && !preview.run.busy
                     && !(preview.task === "logs" && preview.run.result !== null)
        }
    }
}
