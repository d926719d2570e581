pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// A whole settings row (icon tile, label, description, switch) that is one
// button. It is controlled: activating it asks for the opposite of value and
// the owner feeds the new value back.
T.AbstractButton {
    id: control

    property string uiSoundCue: "switch"
    property string label: ""
    property int labelWeight: UiTheme.pixelFont ? Font.Normal : Font.Medium
    property string description: ""
    property bool value: false
    property string glyph: ""
    property real minimumRowHeight: 52
    property bool separator: false
    property real gap: 24
    property bool topAligned: false
    property bool flatIcon: false
    property real labelLineHeight: 0
    property real descriptionLineHeight: 0

    signal requested(bool value)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(minimumRowHeight, texts.implicitHeight + topPadding + bottomPadding)
    topPadding: 8
    bottomPadding: 8
    checkable: false
    hoverEnabled: true

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.name: label

    onClicked: requested(!value)

    contentItem: RowLayout {
        spacing: control.gap

        Rectangle {
            visible: control.glyph !== ""
            Layout.preferredWidth: control.flatIcon ? 32 : 42
            Layout.preferredHeight: Layout.preferredWidth
            Layout.alignment: control.topAligned ? Qt.AlignTop : Qt.AlignVCenter
            radius: UiTheme.radius(12)
            color: control.flatIcon ? "transparent" : UiTheme.raised
            border.width: 1
            border.color: control.flatIcon ? "transparent" : UiTheme.line

            Glyph {
                anchors.centerIn: parent
                name: control.glyph
                color: !control.flatIcon && control.value ? UiTheme.accent : UiTheme.muted
            }
        }

        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignVCenter
            spacing: 7

            VynText {
                Layout.fillWidth: true
                text: control.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.text
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(16)
                font.weight: control.labelWeight
                lineHeightMode: control.labelLineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
                lineHeight: control.labelLineHeight > 0 ? control.labelLineHeight : 1.4
            }

            VynText {
                Layout.fillWidth: true
                visible: control.description !== ""
                text: control.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
                lineHeightMode: control.descriptionLineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
                lineHeight: control.descriptionLineHeight > 0 ? control.descriptionLineHeight : 1.4
            }
        }

        ToggleIndicator {
            Layout.minimumWidth: 48
            Layout.preferredWidth: 48
            Layout.maximumWidth: 48
            Layout.alignment: control.topAligned ? Qt.AlignTop : Qt.AlignVCenter
            checked: control.value
            pressed: control.down
            hovered: control.hovered
            focused: control.visualFocus
            enabled: control.enabled
        }
    }

    background: Item {
        Rectangle {
            x: -8
            width: parent.width + 16
            height: parent.height
            radius: UiTheme.radius(12)
            color: control.pressed ? UiTheme.raised : control.hovered ? UiTheme.hover : "transparent"
            border.width: 1
            border.color: control.visualFocus ? UiTheme.accent : "transparent"

            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(120) }
            }
        }

        Rectangle {
            visible: control.separator
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: UiTheme.line
        }
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
