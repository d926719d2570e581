pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "CatalogInstall.js" as Install

// The floating panel at the window's bottom that follows the catalogue's
// install work while the player is elsewhere. It holds no task state: what it
// shows comes from the catalogue page's task properties and the store, and its
// buttons call the page's task functions. The shell anchors its bottom edge,
// so it grows upwards and the header row keeps its place while it resizes.
PanelSurface {
    id: dock
    objectName: "task-dock"

    property var store
    property var catalog: null
    property bool expanded: true
    property Item backdrop

    // The page's task rows as they are, held by reference: the queue keeps
    // that list in step, so holding it walks and copies nothing.
    readonly property var tasks: catalog ? (catalog.taskRows || []) : []
    readonly property var currentTask: catalog ? (catalog.activeTask || null) : null
    // The page's counters when it keeps them, so a status change in a long
    // queue does not walk every row; else counted from the task rows.
    readonly property var summary: !catalog ? Install.summarize([])
                                            : catalog.taskSummary ? catalog.taskSummary : Install.summarize(catalog.taskRows)
    readonly property int taskCount: summary.count
    readonly property int completed: summary.done
    readonly property int failures: summary.failures
    readonly property var failedTask: summary.failedTask
    readonly property bool pending: !!catalog && (catalog.taskRunning === true || catalog.taskRetryable === true)
    readonly property bool running: !!catalog && catalog.taskRunning === true
    readonly property bool cancelling: running && catalog.taskCancelling === true
    readonly property bool cancelled: !running && !!currentTask && currentTask.status === "cancelled"

    // The glass material.
    property bool shaderFailed: false
    property bool shaderPrepared: false
    property real lensBend: materialPressed ? 0.62 : engaged ? 1.12 : 0.85
    property real lensBevel: materialPressed ? 12 : 20
    readonly property bool engaged: hover.hovered || focusedControl !== null
    readonly property StoreHost hostEnv: store ? store.hostEnv : null
    // Two start values the store does not forward: whether this is an isolated
    // run, and the review run's fixture.
    readonly property bool isolated: typeof isolatedLauncher !== "undefined" && isolatedLauncher === true // qmllint disable unqualified
    readonly property var reviewResult: typeof captureReviewResult === "object" && !!captureReviewResult // qmllint disable unqualified
                                        ? captureReviewResult : null // qmllint disable unqualified
    readonly property bool diagnosticOptics: isolated && !!hostEnv && hostEnv.captureName === "task-dock"
                                             && !!reviewResult && !!reviewResult.optics
    readonly property bool offDesktop: !!hostEnv && hostEnv.offDesktop
    readonly property bool glassEnabled: UiTheme.sculpted
                                         && !!backdrop && backdrop.visible
                                         && !shaderFailed
                                         && (!(hostEnv && hostEnv.bridge && hostEnv.bridge.softwareRenderer)
                                             || (diagnosticOptics && offDesktop))
                                         && !(store && store.settings && store.settings.hardwareAcceleration === false)
                                         && GraphicsInfo.api !== GraphicsInfo.Unknown
                                         && GraphicsInfo.api !== GraphicsInfo.Software
                                         && GraphicsInfo.api !== GraphicsInfo.Null
                                         && ((!!hostEnv && !!hostEnv.motion && hostEnv.motion.transparencyAllowed === true)
                                             || diagnosticOptics)
    readonly property bool opticalReady: material.status === Loader.Ready && !!material.item
                                         && (material.item as TaskDockMaterial).shaderReady
    readonly property bool resizing: resizeAnimation.running
    readonly property bool materialSettled: !resizing && (!glassEnabled
                                                          || (opticalReady && !bendAnimation.running && !bevelAnimation.running))
    readonly property Item focusedControl: {
        const window = dock.Window.window
        const focus = window ? dock.Window.activeFocusItem : null
        for (let item = focus; item; item = item.parent) {
            if (item === dock)
                return focus
        }
        return null
    }
    readonly property bool materialPressed: openButton.pressed || cancelButton.pressed
                                            || retryButton.pressed || foldButton.pressed
    readonly property alias materialLoader: material

    function openTasks(): void {
        if (catalog)
            catalog.showTasks()
    }

    implicitHeight: content.implicitHeight + 28
    color: glassEnabled ? "transparent" : UiTheme.surface
    gradient: glassEnabled ? null : plainFill

    Gradient {
        id: plainFill
        GradientStop { position: 0; color: UiTheme.mix(UiTheme.surface, UiTheme.text, UiTheme.surfaceLight) }
        GradientStop { position: 1; color: UiTheme.surface }
    }

    Behavior on lensBend {
        enabled: dock.visible && dock.glassEnabled && UiMotion.duration(180) > 0
        NumberAnimation {
            id: bendAnimation
            duration: UiMotion.duration(180)
            easing.type: UiMotion.spring ? Easing.OutBack : Easing.OutCubic
            easing.overshoot: 0.6
        }
    }
    Behavior on lensBevel {
        enabled: dock.visible && dock.glassEnabled && UiMotion.duration(180) > 0
        NumberAnimation {
            id: bevelAnimation
            duration: UiMotion.duration(180)
            easing.type: Easing.OutCubic
        }
    }

    HoverHandler { id: hover }

    // Below the content; only a shown dock with the glass on holds a capture.
    Loader {
        id: material
        anchors.fill: parent
        z: -1
        active: dock.visible && dock.glassEnabled
        // Through the loader: inside the material "dock" names its own property.
        sourceComponent: TaskDockMaterial { dock: material.parent }
    }

    Column {
        id: content
        x: 16
        y: 14
        width: Math.max(0, dock.width - 32)
        spacing: 10

        Item {
            id: progressArea
            readonly property bool open: dock.expanded && dock.running && dock.currentTask !== null
            width: parent.width
            height: open ? transfer.implicitHeight : 0
            visible: height > 0
            clip: true
            // The column would place its rows at the next polish: the dock's
            // height would lag a frame behind, and a dock that says it has
            // stopped resizing would still move.
            onHeightChanged: content.forceLayout()

            Behavior on height {
                enabled: UiMotion.duration(180) > 0
                NumberAnimation {
                    id: resizeAnimation
                    duration: UiMotion.duration(180)
                    easing.type: Easing.OutCubic
                }
            }

            TransferProgress {
                id: transfer
                width: parent.width
                // A cancel is said at once: the core's last figures stay, its stage gives way.
                value: {
                    const progress = dock.store && dock.store.progress ? dock.store.progress : ({})
                    if (!dock.cancelling)
                        return progress
                    const shown = Object.assign({}, progress)
                    shown.stage = dock.store.t("tasks.cancelling")
                    return shown
                }
                cancellable: false
            }
        }

        RowLayout {
            width: parent.width
            spacing: 12

            Glyph {
                objectName: "task-glyph"
                readonly property bool alert: dock.failures !== 0 && !dock.running
                name: alert ? "alert" : "download"
                color: alert ? UiTheme.danger : UiTheme.accent
                Layout.alignment: Qt.AlignVCenter
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3

                VynText {
                    objectName: "task-title"
                    Layout.fillWidth: true
                    text: dock.currentTask ? String(dock.currentTask.title || "") : dock.store.t("interface.downloadQueue")
                    font.weight: 600
                    elide: Text.ElideRight
                }

                VynText {
                    objectName: "task-instance"
                    Layout.fillWidth: true
                    visible: !!dock.currentTask && String(dock.currentTask.instanceName || "") !== String(dock.currentTask.title || "")
                    text: dock.currentTask ? String(dock.currentTask.instanceName || "") : ""
                    color: UiTheme.muted
                    elide: Text.ElideRight
                }
            }

            VynText {
                objectName: "task-cancelled"
                visible: dock.cancelled
                text: dock.store.t("copy.minecraftLauncher.cancelled")
                color: UiTheme.muted
            }

            VynText {
                objectName: "task-counter"
                text: dock.completed + " / " + dock.taskCount
                color: UiTheme.muted
            }

            VynText {
                objectName: "task-failures"
                visible: dock.failures > 0
                text: dock.store.t("copy.minecraftLauncher.error") + ": " + dock.failures
                color: UiTheme.danger
            }

            VynButton {
                id: openButton
                objectName: "task-open"
                glyph: "arrow"
                text: dock.store.t("common.open")
                onClicked: dock.openTasks()
            }

            VynButton {
                id: cancelButton
                objectName: "task-cancel"
                glyph: "close"
                hint: dock.store.t("interface.cancelDownload")
                visible: dock.running
                enabled: !!dock.catalog && dock.catalog.taskCancelling !== true
                onClicked: dock.catalog.cancelTask()
            }

            VynButton {
                id: retryButton
                objectName: "task-retry"
                glyph: "download"
                hint: dock.failures !== 0 || (dock.currentTask && dock.currentTask.status === "cancelled")
                      ? dock.store.t("interface.retry") : dock.store.t("interface.downloadQueue")
                visible: !!dock.catalog && !dock.running
                enabled: !!dock.catalog && dock.catalog.taskRetryable === true
                         && !!dock.store && !dock.store.busy && !dock.store.running
                onClicked: dock.catalog.retryTasks()
            }

            VynButton {
                id: foldButton
                objectName: "task-collapse"
                glyph: dock.expanded ? "chevron-up" : "chevron-down"
                hint: dock.expanded ? dock.store.t("copy.minecraftLauncher.hideDetails") : dock.store.t("copy.minecraftLauncher.showDetails")
                visible: dock.running && dock.currentTask !== null
                onClicked: dock.expanded = !dock.expanded
            }
        }

        VynText {
            id: failureLine
            objectName: "task-failure"
            width: parent.width
            visible: !!dock.catalog && !dock.running && dock.failedTask !== null
            text: dock.failedTask ? String(dock.failedTask.error || "") : ""
            color: UiTheme.danger
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight

            HoverHandler { id: failureHover }

            VynToolTip {
                anchor: failureLine
                text: failureLine.text
                requested: failureHover.hovered
            }
        }
    }
}
