pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// One of the title bar's window buttons, drawn in lines: a bar to minimise, a
// square to maximise and a cross to close.
T.AbstractButton {
    id: control

    property string kind: "minimize"
    readonly property color ink: hovered ? "white" : UiTheme.muted

    width: 48
    height: 40
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            visible: control.kind === "minimize"
            width: 12
            height: 1
            color: control.ink
        }

        Rectangle {
            anchors.centerIn: parent
            visible: control.kind === "maximize"
            width: 12
            height: 12
            color: "transparent"
            border.width: 1
            border.color: control.ink
        }

        Item {
            anchors.centerIn: parent
            visible: control.kind === "close"
            width: 14
            height: 14

            Repeater {
                model: [45, -45]

                Rectangle {
                    required property real modelData
                    anchors.centerIn: parent
                    width: 16
                    height: 1
                    rotation: modelData
                    antialiasing: true
                    color: control.ink
                }
            }
        }
    }

    background: Rectangle {
        color: !control.hovered ? "transparent" : control.kind === "close" ? "#a53349" : UiTheme.hover
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
