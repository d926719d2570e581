pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// A small check box that never toggles itself: the owner keeps the selection
// and sets checked and partial; the box only asks through selectionRequested.
T.AbstractButton {
    id: control

    property bool partial: false

    signal selectionRequested(bool range)

    implicitWidth: 24
    implicitHeight: 24
    checkable: false
    hoverEnabled: true

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked

    QtObject {
        id: internal
        // Shift state of the pointer press that leads to the click; keyboard
        // activation never asks for a range.
        property bool range: false
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onPressedChanged: {
            if (pressed)
                internal.range = (point.modifiers & Qt.ShiftModifier) !== 0
        }
    }

    Keys.onPressed: event => {
        internal.range = false
        event.accepted = false
    }

    onClicked: {
        const range = internal.range
        internal.range = false
        selectionRequested(range)
    }

    background: Item {
        implicitWidth: 24
        implicitHeight: 24

        Rectangle {
            id: box
            anchors.centerIn: parent
            width: 20
            height: 20
            radius: 5
            color: control.checked || control.partial ? UiTheme.accent : UiTheme.raised
            border.width: 1
            border.color: control.visualFocus || control.checked || control.partial ? UiTheme.accent
                          : control.hovered ? UiTheme.muted : UiTheme.mix(UiTheme.line, UiTheme.text, 0.3)

            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(120) }
            }

            Glyph {
                id: mark
                anchors.centerIn: parent
                size: 16
                name: control.partial ? "minus" : "check"
                color: UiTheme.accentInk
                opacity: control.checked || control.partial ? 1 : 0
                scale: opacity > 0 ? 1 : 0.65

                Behavior on opacity {
                    enabled: UiMotion.enabled
                    NumberAnimation { duration: UiMotion.duration(90) }
                }
                Behavior on scale {
                    enabled: UiMotion.enabled
                    NumberAnimation { duration: UiMotion.duration(140); easing.type: Easing.OutCubic }
                }
            }
        }
    }

    contentItem: Item {}

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
