pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The progress view of one assistant run: the current stage with a live line
// and bar while it runs, and the stages it went through in a collapsible list.
Control {
    id: trace

    objectName: "agent-trace"

    property Main store
    property var steps: []
    property bool active: false
    property int elapsed: 0
    property int expansion: -1
    // Why the run failed, shown under its header; with `signInNeeded` the
    // way to the account comes with it, where the request was made.
    property string failure: ""
    property bool signInNeeded: false

    readonly property bool expanded: expansion < 0 ? active : expansion === 1
    readonly property var last: steps && steps.length > 0 ? steps[steps.length - 1] : ({})
    readonly property var work: (steps || []).filter(step => step && step.phase !== "done" && step.phase !== "failed")
    readonly property bool settled: stepList.settled
    readonly property bool failed: last.phase === "failed"
    readonly property bool determinate: !!last.total
    readonly property real progressValue: determinate ? Math.min(1, Number(last.completed || 0) / Number(last.total)) : 0

    // The plain step records by row: a list model would turn their nested
    // lists into sub-models.
    property var rowSteps: []
    property ListModel stepRows: ListModel { dynamicRoles: true }

    readonly property var labelKeys: ({
        done: "ui.done",
        connecting: "copy.agentTrace.sendingRequest",
        generation: "copy.agentTrace.processingRequest",
        intent: "copy.agentTrace.readingRequirements",
        catalog: "copy.agentTrace.searchingModrinthProjects",
        selection: "copy.agentTrace.selectingByFunctionality",
        compatibility: "copy.agentTrace.checkingCompatibleFiles",
        inventory: "copy.agentTrace.readingModpackContent",
        alternatives: "copy.agentTrace.findingAlternatives",
        icons: "copy.agentTrace.choosingIcons",
        failed: "copy.agentTrace.requestIncomplete"
    })
    readonly property var detailKeys: ({
        connecting: "copy.agentTrace.connectingToYourProvider",
        generation: "copy.agentTrace.waitingForTheModelResponse",
        intent: "copy.agentTrace.readingTheModpackRequirements",
        catalog: "copy.agentTrace.findingProjectsWithTheRequestedFeatures",
        selection: "copy.agentTrace.comparingProjectsWithYourRequest",
        compatibility: "copy.agentTrace.checkingMinecraftVersionLoaderAndFiles",
        inventory: "copy.agentTrace.checkingInstalledProjectsAgainstTheTargetVersion",
        alternatives: "copy.agentTrace.findingCompatibleAlternatives",
        icons: "copy.agentTrace.loadingProjectImages"
    })

    function label(phase: var): var {
        const key = Object.prototype.hasOwnProperty.call(labelKeys, phase) ? labelKeys[phase]
                                                                           : "copy.agentTrace.processingRequest"
        return trace.store.t(key)
    }

    // One pass over the message: a filled-in value is never scanned again.
    function fill(message: var, values: var): var {
        return message.replace(/\{([A-Za-z][A-Za-z0-9_]*)\}/g, (whole, name) => {
            if (!values || typeof values !== "object" || !(name in values) || values[name] === undefined)
                return whole
            return String(values[name])
        })
    }

    function detail(step: var): var {
        if (!step || typeof step !== "object")
            return ""
        const key = step.detailKey
        if (typeof key === "string" && key.startsWith("progress.")) {
            // A count among the values picks the text's plural form.
            const count = step.values && typeof step.values === "object" ? step.values.count : undefined
            const message = typeof count === "number" && !!trace.store.requests
                            ? trace.store.requests.plural(key, count) : trace.store.t(key)
            if (message !== key)
                return fill(message, step.values)
        }
        if (typeof step.detail === "string" && step.detail !== "")
            return step.detail
        const fallback = detailKeys[step.phase]
        return typeof fallback === "string" && Object.prototype.hasOwnProperty.call(detailKeys, step.phase)
               ? trace.store.t(fallback) : ""
    }

    function stepKey(step: var): string {
        return String(step.phase) + "@" + String(step.at)
    }

    function syncSteps(): void {
        if (!stepRows)
            return
        const list = work
        const records = rowSteps.slice()
        if (stepRows.count > 0 && list.length > 0 && stepRows.get(0).stepKey !== stepKey(list[0])) {
            stepRows.clear()
            records.length = 0
        }
        while (stepRows.count > list.length) {
            stepRows.remove(stepRows.count - 1)
            records.pop()
        }
        for (let i = 0; i < list.length; ++i) {
            records[i] = list[i]
            if (i >= stepRows.count)
                stepRows.append({ stepKey: stepKey(list[i]) })
            else
                stepRows.set(i, { stepKey: stepKey(list[i]) })
        }
        rowSteps = records
    }

    // The record shown by row `index`.
    function stepAt(index: var): var {
        return index >= 0 && index < rowSteps.length ? rowSteps[index] : null
    }

    function duration(index: var): var {
        const list = work
        if (index < 0 || index >= list.length)
            return 0
        const end = index + 1 < list.length ? Number(list[index + 1].at)
                                            : Number(steps[0].at) + elapsed * 1000
        return Math.max(0, Math.floor((end - Number(list[index].at)) / 1000))
    }

    onWorkChanged: syncSteps()
    Component.onCompleted: syncSteps()

    visible: steps && steps.length > 0
    topPadding: active ? 18 : 12
    bottomPadding: active ? 18 : 0
    leftPadding: active ? 20 : 0
    rightPadding: active ? 20 : 0

    background: Rectangle {
        visible: trace.active
        color: UiTheme.mix(UiTheme.base, UiTheme.raised, 0.35)
        radius: UiTheme.radius(16)
        border.color: Qt.rgba(UiTheme.accent.r, UiTheme.accent.g, UiTheme.accent.b, 0.4)
    }

    contentItem: ColumnLayout {
        spacing: 0

        AbstractButton {
            id: header
            objectName: "agent-trace-header"
            Layout.fillWidth: true
            Layout.preferredHeight: trace.active ? 58 : 30
            topPadding: trace.active ? 16 : 2
            bottomPadding: trace.active ? 16 : 2
            leftPadding: trace.active ? 16 : 0
            rightPadding: trace.active ? 16 : 0
            hoverEnabled: true
            Accessible.name: headerLabel.text
            onClicked: trace.expansion = trace.expanded ? 0 : 1
            background: Item {}

            contentItem: RowLayout {
                spacing: 10

                Item {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    PixelLoader {
                        anchors.centerIn: parent
                        visible: trace.active
                        active: trace.active
                        dotSize: 4
                        dotGap: 1
                    }
                    Glyph {
                        anchors.centerIn: parent
                        visible: !trace.active
                        name: trace.failed ? "alert" : "check"
                        color: trace.failed ? UiTheme.danger : UiTheme.muted
                        size: 20
                    }
                }
                ShimmerLabel {
                    id: headerLabel
                    Layout.fillWidth: true
                    text: trace.label(trace.last.phase)
                    animated: trace.active
                    font.pixelSize: UiTheme.fontSize(16)
                }
                VynText {
                    text: trace.elapsed + " " + trace.store.t("interface.s")
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                }
                Glyph {
                    name: "chevron-down"
                    size: 16
                    rotation: trace.expanded ? 180 : 0
                    Behavior on rotation {
                        NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                    }
                }
            }
        }

        RowLayout {
            objectName: "agent-trace-failure"
            visible: trace.failed && !trace.active && trace.failure !== ""
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 12
            VynText {
                objectName: "agent-trace-failure-text"
                Layout.fillWidth: true
                text: trace.failure
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.danger
                font.pixelSize: UiTheme.fontSize(15)
            }
            VynButton {
                objectName: "agent-trace-sign-in"
                visible: trace.signInNeeded
                glyph: "user"
                text: trace.store ? trace.store.t("interface.signInToVyn") : ""
                onClicked: if (trace.store) trace.store.openVynAccount("")
            }
        }

        ColumnLayout {
            objectName: "agent-trace-live"
            visible: trace.active
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 18
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                VynText {
                    objectName: "agent-trace-detail"
                    Layout.fillWidth: true
                    text: trace.detail(trace.last)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(15)
                }
                VynText {
                    objectName: "agent-trace-counter"
                    visible: trace.determinate
                    text: Number(trace.last.completed || 0) + " " + trace.store.t("interface.of") + " " + Number(trace.last.total || 0)
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                }
            }

            Rectangle {
                id: bar
                objectName: "agent-trace-bar"
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                radius: 2
                color: UiTheme.line
                clip: true

                readonly property bool travelling: trace.active && trace.visible && !trace.determinate
                                                   && UiMotion.enabled && !UiMotion.minimal
                                                   && trace.Window.window !== null && trace.Window.window.visible
                                                   && trace.Window.window.active

                Rectangle {
                    visible: trace.determinate
                    height: parent.height
                    radius: bar.radius
                    color: UiTheme.accent
                    width: bar.width * trace.progressValue
                    Behavior on width {
                        enabled: UiMotion.enabled
                        NumberAnimation { duration: UiMotion.duration(250); easing.type: Easing.OutCubic }
                    }
                }

                Rectangle {
                    id: segment
                    visible: !trace.determinate
                    width: bar.width * 0.32
                    height: parent.height
                    radius: bar.radius
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#357cf5" }
                        GradientStop { position: 1; color: "#6fbcff" }
                    }
                    property real travel
                    NumberAnimation on travel {
                        id: travel
                        objectName: "agent-trace-travel"
                        running: bar.travelling
                        from: -0.352
                        to: 1.344
                        duration: 1600
                        loops: Animation.Infinite
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
                    }
                    Binding on x {
                        when: bar.travelling
                        value: segment.travel * bar.width
                    }
                }
            }
        }

        Collapse {
            id: stepList
            objectName: "agent-trace-steps"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: trace.expanded ? 16 : 0
            expanded: trace.expanded

            Column {
                Layout.fillWidth: true

                Repeater {
                    model: trace.stepRows

                    delegate: Item {
                        id: row
                        objectName: "agent-trace-step"

                        required property int index
                        required property string stepKey
                        readonly property var record: { void trace.rowSteps; return trace.stepAt(index) || ({}) }
                        readonly property bool current: trace.active && index === trace.work.length - 1
                        readonly property bool failedStep: trace.failed && index === trace.work.length - 1

                        width: parent ? parent.width : 0
                        height: Math.max(49, content.implicitHeight + 22)

                        opacity: 1
                        Component.onCompleted: {
                            if (UiMotion.enabled && trace.expanded)
                                entry.start()
                        }
                        ParallelAnimation {
                            id: entry
                            NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
                            NumberAnimation { target: shift; property: "y"; from: 6; to: 0; duration: 220; easing.type: Easing.OutCubic }
                        }
                        transform: Translate { id: shift }

                        Rectangle {
                            x: 14
                            y: 34
                            width: 1
                            height: Math.max(0, row.height - 20)
                            color: UiTheme.line
                            visible: row.index < trace.work.length - 1
                        }

                        RowLayout {
                            id: content
                            y: 11
                            width: row.width
                            spacing: 12

                            Rectangle {
                                Layout.preferredWidth: 30
                                Layout.preferredHeight: 30
                                Layout.alignment: Qt.AlignTop
                                radius: UiTheme.radius(8)
                                color: UiTheme.surface
                                border.color: row.current ? UiTheme.accent : row.failedStep ? UiTheme.danger : UiTheme.line
                                PixelLoader {
                                    anchors.centerIn: parent
                                    visible: row.current
                                    active: row.current
                                    dotSize: 4
                                    dotGap: 1
                                }
                                Glyph {
                                    anchors.centerIn: parent
                                    visible: !row.current
                                    name: row.failedStep ? "alert" : "check"
                                    color: row.failedStep ? UiTheme.danger : UiTheme.muted
                                    size: 16
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                VynText {
                                    Layout.fillWidth: true
                                    text: trace.label(row.record.phase)
                                    textFormat: Text.PlainText
                                    font.pixelSize: UiTheme.fontSize(14)
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    text: trace.detail(row.record)
                                    textFormat: Text.PlainText
                                    visible: text !== ""
                                    wrapMode: Text.Wrap
                                    color: UiTheme.muted
                                    font.pixelSize: UiTheme.fontSize(14)
                                }
                            }
                            VynText {
                                objectName: "agent-trace-duration"
                                Layout.alignment: Qt.AlignTop
                                text: trace.duration(row.index) + trace.store.t("copy.agentTrace.sSuffix")
                                textFormat: Text.PlainText
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                        }
                    }
                }
            }
        }
    }
}
