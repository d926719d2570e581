pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The themed horizontal slider. The track is inset by half a handle at each
// end, so the handle's centre runs exactly along it.
T.Slider {
    id: control

    implicitWidth: 220
    implicitHeight: 38
    leftPadding: 14
    rightPadding: 14
    orientation: Qt.Horizontal
    hoverEnabled: true
    // The wheel is taken by the area below, which lets it pass at an end.
    wheelEnabled: false
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        x: control.leftPadding + 14
        y: (control.height - height) / 2
        width: Math.max(0, control.availableWidth - 28)
        height: 6
        radius: UiTheme.pixelControls ? 0 : 3
        color: UiTheme.light ? "#d9dde3" : "#2b2e34"

        Rectangle {
            x: control.mirrored ? parent.width - width : 0
            width: control.position * parent.width
            height: parent.height
            radius: 3
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: UiTheme.mix(UiTheme.accent, "#ffffff", 0.18) }
                GradientStop { position: 1; color: UiTheme.accent }
            }
        }
    }

    handle: Item {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - 28)
        y: (control.height - height) / 2
        width: 28
        height: 28

        Rectangle {
            id: ring
            readonly property bool strong: control.pressed || control.visualFocus
            anchors.centerIn: parent
            width: control.pressed ? 28 : control.hovered || control.visualFocus ? 26 : 22
            height: width
            radius: UiTheme.pixelControls ? 3 : width / 2
            color: UiTheme.surface
            border.width: strong ? 2 : 1
            border.color: strong ? UiTheme.accent : UiTheme.mix(UiTheme.line, UiTheme.text, 0.25)

            Behavior on width {
                enabled: UiMotion.enabled
                NumberAnimation { duration: UiMotion.duration(130); easing.type: Easing.OutCubic }
            }
            Behavior on border.color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.response }
            }

            Rectangle {
                anchors.centerIn: parent
                width: 6
                height: 6
                radius: 3
                color: UiTheme.accent
            }
        }
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    // A wheel notch over the slider moves it one step; one that would move it
    // past an end, or a wheel anywhere else, stays the page's.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        enabled: control.enabled
        onWheel: (wheel) => {
            const angle = wheel.angleDelta
            const notches = (angle.y === 0 ? angle.x : wheel.inverted ? -angle.y : angle.y) / 120
            const step = control.stepSize === 0 ? 0.1 : control.stepSize
            const low = Math.min(control.from, control.to)
            const high = Math.max(control.from, control.to)
            const next = Math.max(low, Math.min(high, control.value + step * notches))
            if (notches === 0 || next === control.value) {
                wheel.accepted = false
                return
            }
            control.value = next
            control.moved()
        }
    }
}
