pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// One selectable row of a new server's content: a tick box, an optional glyph,
// a label and a detail. It only asks; the owner changes `selected`.
T.AbstractButton {
    id: row

    property string label: ""
    property string detail: ""
    property string glyph: ""
    property bool selected: false
    property bool separator: true

    signal selectionRequested()

    implicitWidth: 240
    implicitHeight: Math.max(42, content.implicitHeight + 28)
    hoverEnabled: true
    opacity: enabled ? 1 : 0.65

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: detail !== "" ? label + ", " + detail : label

    onClicked: selectionRequested()

    HoverHandler {
        cursorShape: row.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Rectangle {
        color: row.hovered ? UiTheme.hover : "transparent"
        Behavior on color { enabled: UiMotion.enabled; ColorAnimation { duration: UiMotion.duration(150) } }
        Rectangle {
            visible: row.separator
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: UiTheme.line
        }
    }

    contentItem: Item {
        implicitHeight: content.implicitHeight
        RowLayout {
            id: content
            x: 10
            y: (parent.height - height) / 2
            width: row.width - 20
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                Layout.alignment: Qt.AlignVCenter
                radius: 3
                color: row.selected ? UiTheme.accent : UiTheme.raised
                border.width: 1
                border.color: row.selected ? UiTheme.accent : UiTheme.muted
                Glyph {
                    anchors.centerIn: parent
                    visible: row.selected
                    name: "check"
                    size: 16
                    color: UiTheme.accentInk
                }
            }
            Glyph {
                visible: row.glyph !== ""
                Layout.alignment: Qt.AlignVCenter
                name: row.glyph
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                VynText {
                    objectName: "server-file-label"
                    Layout.fillWidth: true
                    text: row.label
                    textFormat: Text.PlainText
                    font.pixelSize: UiTheme.fontSize(16)
                    font.weight: 650
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 24
                    wrapMode: Text.WrapAnywhere
                    color: UiTheme.text
                }
                VynText {
                    visible: row.detail !== ""
                    Layout.fillWidth: true
                    text: row.detail
                    textFormat: Text.PlainText
                    font.pixelSize: UiTheme.fontSize(14)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 21
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                }
            }
        }
    }
}
