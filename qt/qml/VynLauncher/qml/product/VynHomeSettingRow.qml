pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// A setting of the quick launch block: what it is, its value, and where a
// press leads.
AbstractButton {
    id: settingRow
    required property string leading
    required property string label
    required property string value
    required property string trailing
    implicitHeight: 74
    padding: 13
    hoverEnabled: true
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    background: Rectangle {
        radius: 12
        color: settingRow.hovered ? UiTheme.hover : UiTheme.surface
        border.width: 1
        border.color: UiTheme.line
    }
    contentItem: RowLayout {
        spacing: 12
        Glyph { name: settingRow.leading }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            VynText {
                Layout.fillWidth: true
                text: settingRow.label
                color: UiTheme.muted
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            VynText {
                Layout.fillWidth: true
                text: settingRow.value
                font.pixelSize: 15
                font.weight: 650
                elide: Text.ElideRight
            }
        }
        Glyph { name: settingRow.trailing }
    }
}
