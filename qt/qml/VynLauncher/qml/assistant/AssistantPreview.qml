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

    property var host
    readonly property AgentTrace trace: traceView
    readonly property PackPlanReview packReview: packView
    readonly property MigrationReview migration: migrationView
    readonly property AssistantTextBox refinement: refinementBox
    readonly property bool settled: traceView.settled && (!logView.visible || logView.settled)
                                    && (!packView.visible || packView.settled)
                                    && (!migrationView.visible || migrationView.settled)

    readonly property string task: host ? host.task : ""
    readonly property bool busy: !!host && host.busy === true
    readonly property bool storeBusy: !!host && !!host.store && host.store.busy === true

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
            store: preview.host ? preview.host.store : null
            steps: preview.host ? preview.host.run.steps : []
            active: !!preview.host && preview.host.run.busy
            elapsed: preview.host ? preview.host.run.elapsed : 0
            failure: preview.host ? preview.host.run.error : ""
            signInNeeded: !!preview.host && preview.host.run.accountId === ""
        }

        LogAnalysisResult {
            id: logView
            objectName: "ai-log-result"
            Layout.fillWidth: true
            visible: retained
            store: preview.host ? preview.host.store : null
            result: preview.task === "logs" && preview.host ? preview.host.run.result : null
            busy: preview.busy
            reviewExpanded: !!preview.host && preview.host.capture === "ai-logs-evidence"
            onAction: change => preview.host.action(change)
        }

        ServerImportReview {
            Layout.fillWidth: true
            visible: preview.task === "server" && !!preview.host && preview.host.hasReport
            store: preview.host ? preview.host.store : null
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
            store: preview.host ? preview.host.store : null
            plan: preview.host && preview.host.migrationTask ? preview.host.migrationPlan : null
            onMigrated: instance => preview.host.finishMigration(instance)
        }

        PackPlanReview {
            id: packView
            Layout.fillWidth: true
            visible: retained
            store: preview.host ? preview.host.store : null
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
            text: preview.host.store.t(preview.task === "discover" ? "assistant.queue"
                            : preview.task === "server" ? "instances.create" : "ui.createInstance")
            loading: !!preview.host && preview.host.operation !== "" && preview.host.operation === preview.host.store.t("assistant.creating")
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
                text: preview.host.store.t("ui.anythingElse")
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
                placeholder: preview.host.store.t("assistant.refinePlaceholder")
                accessibleName: preview.host.store.t("ui.anythingElse")
            }

            VynButton {
                objectName: "ai-refine"
                Layout.alignment: Qt.AlignRight
                artwork: (preview.host ? preview.host.assets : "") + "ai-gemini.svg"
                text: preview.host.store.t("assistant.edit")
                enabled: !preview.busy && refinementBox.text.trim() !== ""
                onClicked: preview.host.generate(refinementBox.text.trim())
            }
        }

        AssistantEmptyState {
            Layout.fillWidth: true
            host: preview.host
            visible: !!preview.host && preview.host.plan === null && preview.host.migrationPlan === null
                     && !preview.host.hasReport && !preview.host.run.busy
                     && !(preview.task === "logs" && preview.host.run.result !== null)
        }
    }
}
