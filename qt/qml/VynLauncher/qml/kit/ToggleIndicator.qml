pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// The track and knob of every on/off switch; the knob glides on a spring with
// the theme's constants and snaps while motion is off or the window inactive.
Item {
    id: indicator

    property bool checked: false
    property bool pressed: false
    property bool hovered: false
    property bool focused: false
    objectName: "toggle-indicator"
    implicitWidth: 48
    implicitHeight: 28
    opacity: enabled ? 1 : 0.45

    // The spring moves only after creation, so a switch that starts checked
    // shows its knob in place instead of sliding in.
    QtObject {
        id: internal
        property bool ready: false
    }

    Component.onCompleted: internal.ready = true

    ControlSurface {
        anchors.fill: parent
        radius: UiTheme.pixelControls ? 3 : height / 2
        emphasized: indicator.checked
        pressed: indicator.pressed
        hovered: indicator.hovered
        focused: indicator.focused
    }

    SelectionSpring {
        id: spring
        objectName: "toggle-position"
        stiffness: UiMotion.selectionStiffness
        damping: UiMotion.selectionDamping
        target: indicator.checked ? indicator.width - 4 - knob.width : 4
        enabled: internal.ready && UiMotion.enabled && !UiMotion.minimal && indicator.visible
                 && indicator.Window.window !== null && indicator.Window.window.active
    }

    Rectangle {
        id: knob
        objectName: "toggle-knob"
        x: spring.value
        y: 4
        width: indicator.pressed ? 24 : 20
        height: 20
        radius: UiTheme.pixelControls ? 2 : height / 2
        color: indicator.checked || UiTheme.light ? "#ffffff" : "#bcc2cd"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.12)

        Behavior on width {
            enabled: UiMotion.enabled
            NumberAnimation { duration: UiMotion.duration(100); easing.type: Easing.OutCubic }
        }
        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.response }
        }
    }
}
