pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// A wide navigation row (icon and label) for side lists of sections.
T.AbstractButton {
    id: control

    property string glyph: ""
    property bool selected: false
    property bool selectionSurface: true

    implicitWidth: 220
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true

    contentItem: Row {
        spacing: 12

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            name: control.glyph
            color: control.selected ? UiTheme.accent : UiTheme.muted
        }

        VynText {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            color: control.selected ? UiTheme.text : UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(15)
            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
        }
    }

    background: Item {
        ControlSurface {
            anchors.fill: parent
            visible: control.selected && control.selectionSurface
            radius: UiTheme.radius(9)
            chosen: true
            pressed: control.down
            focused: control.visualFocus
        }

        Rectangle {
            anchors.fill: parent
            visible: !(control.selected && control.selectionSurface)
            radius: UiTheme.radius(9)
            color: control.hovered ? UiTheme.hover : "transparent"
            border.width: 1
            border.color: control.visualFocus ? UiTheme.accent : "transparent"

            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(120) }
            }
        }
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
