pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import "AssistantRuns.js" as Runs

// The strip of tasks with the sliding selection beneath the chosen one. The
// slide starts only a turn after the first placement, so opening never
// animates it, and it jumps when motion is switched off.
Rectangle {
    id: strip
    objectName: "ai-task-strip"

    // Untyped: the host's type names this file, a cycle the engine will not load.
    // What the parts read of it is typed here.
    property var host
    property Main store
    property string task: ""
    property bool busy: false
    property bool opened: false
    property bool animate: false
    readonly property var entries: Runs.stripTasks()
    readonly property int current: {
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].id === task)
                return i
        }
        return -1
    }
    // Grows as the buttons are made, so the target is looked up again.
    property int made: 0
    readonly property Item target: current >= 0 && made > current ? buttons.itemAt(current) : null
    readonly property real targetX: target ? row.x + target.x : 0
    readonly property real targetWidth: target ? target.width : 0
    readonly property bool moving: slideX.running || slideWidth.running

    color: UiTheme.raised
    radius: UiTheme.radius(14)
    border.width: 1
    border.color: UiTheme.line

    // The slide waits until the dialog has opened and laid itself out, so each
    // opening places the selection without motion.
    readonly property bool placed: opened && targetWidth > 0
    onPlacedChanged: {
        if (placed)
            Qt.callLater(strip.startAnimating)
        else
            animate = false
    }

    function startAnimating(): void {
        if (placed)
            animate = true
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (UiMotion.enabled)
                return
            if (slideX.running)
                slideX.complete()
            if (slideWidth.running)
                slideWidth.complete()
        }
    }

    Rectangle {
        id: indicator
        objectName: "ai-task-selection"
        x: strip.targetX
        y: row.y
        width: strip.targetWidth
        height: row.height
        radius: UiTheme.radius(10)
        color: UiTheme.surface
        opacity: strip.busy ? 0.45 : 1
        visible: strip.target !== null

        Behavior on x {
            enabled: strip.animate && UiMotion.enabled
            NumberAnimation {
                id: slideX
                duration: 450
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.4, 0, 0.1, 1, 1, 1]
            }
        }
        Behavior on width {
            enabled: strip.animate && UiMotion.enabled
            NumberAnimation {
                id: slideWidth
                duration: 450
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.4, 0, 0.1, 1, 1, 1]
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: indicator.radius / 2
            anchors.rightMargin: indicator.radius / 2
            height: 2
            color: UiTheme.accent
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 5
        spacing: 6

        Repeater {
            id: buttons
            model: strip.entries
            onItemAdded: strip.made += 1

            delegate: T.AbstractButton {
                id: button
                required property var modelData
                readonly property string taskId: modelData.id
                required property string glyph
                readonly property bool chosen: strip.task === taskId
                readonly property string label: strip.store ? strip.store.t(modelData.label) : ""
                // A label wraps between words: where its widest word is wider than
                // the room beside the glyph, the type gets smaller, never the word split.
                readonly property real widestWord: {
                    let widest = 0
                    for (const word of label.split(/\s+/))
                        widest = Math.max(widest, labelMetrics.advanceWidth(word))
                    return widest
                }
                readonly property real labelRoom: Math.max(0, availableWidth - 34)
                readonly property int labelSize: {
                    const size = UiTheme.fontSize(15)
                    if (widestWord <= labelRoom || widestWord <= 0)
                        return size
                    return Math.max(Math.min(size, 11), Math.floor(size * (labelRoom - 1) / widestWord))
                }

                FontMetrics {
                    id: labelMetrics
                    font.family: labelText.font.family
                    font.weight: labelText.font.weight
                    font.pixelSize: UiTheme.fontSize(15)
                }

                objectName: "ai-task-" + taskId
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                leftPadding: 11
                rightPadding: 11
                enabled: !strip.busy
                opacity: enabled ? 1 : 0.45
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: chosen

                onClicked: strip.host.chooseTask(taskId)

                HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                background: Rectangle {
                    radius: UiTheme.radius(10)
                    color: !button.chosen && button.hovered ? UiTheme.hover : "transparent"
                    Behavior on color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.duration(150) }
                    }
                }

                contentItem: RowLayout {
                    spacing: 10

                    Item { Layout.fillWidth: true }

                    Glyph {
                        name: button.glyph
                        color: button.chosen ? UiTheme.accent : UiTheme.muted
                    }

                    VynText {
                        id: labelText
                        Layout.maximumWidth: button.labelRoom
                        text: button.label
                        wrapMode: Text.Wrap
                        font.pixelSize: button.labelSize
                        font.weight: UiTheme.pixelFont ? Font.Normal : 600
                        color: button.chosen ? UiTheme.text : UiTheme.muted
                    }

                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
