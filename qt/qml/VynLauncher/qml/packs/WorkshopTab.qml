pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// A small checkable tab with a glyph, used by the proposal composer's sources.
T.Button {
    id: control

    property string glyph: ""
    property bool selected: false

    hoverEnabled: true
    implicitWidth: content.implicitWidth + 24
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8

            Glyph {
                visible: control.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: control.glyph
                size: 20
                color: control.selected ? UiTheme.text : UiTheme.muted
            }
            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font.pixelSize: UiTheme.fontSize(16)
                color: control.selected ? UiTheme.text : UiTheme.muted
            }
        }
    }

    background: Item {
        ControlSurface {
            anchors.fill: parent
            visible: control.selected
            radius: UiTheme.radius(9)
            chosen: true
            pressed: control.down
            focused: control.visualFocus
        }
        Rectangle {
            visible: control.selected
            width: 28
            height: 2
            radius: 1
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            color: UiTheme.accent
        }
        Rectangle {
            anchors.fill: parent
            visible: !control.selected
            radius: UiTheme.radius(9)
            color: control.hovered ? UiTheme.hover : "transparent"
            border.width: control.visualFocus ? 1 : 0
            border.color: UiTheme.accent

            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(120) }
            }
        }
    }
}
