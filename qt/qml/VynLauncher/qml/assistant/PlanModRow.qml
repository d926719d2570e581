pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "AssistantText.js" as AssistantText

// One mod of a proposed plan as an include toggle: icon, title and reason, and
// a mark at the end that the owner supplies. The owner decides sizes, colours
// and what a click does.
AbstractButton {
    id: row

    property Main store
    property var mod: ({})
    property bool included: false
    property int minimumHeight: 74
    property int iconSize: 42
    property int titleSize: 15
    property int textSpacing: 6
    property color fill: UiTheme.surface
    property color edgeColor: UiTheme.line
    property Component mark
    readonly property int cursor: rowCursor.cursorShape

    objectName: "plan-mod-" + mod.projectId
    padding: 12
    spacing: 10
    hoverEnabled: true
    implicitHeight: Math.max(minimumHeight, rowBody.implicitHeight + 24)
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: included
    Accessible.name: AssistantText.modTitle(mod)

    HoverHandler {
        id: rowCursor
        cursorShape: row.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Rectangle {
        radius: UiTheme.radius(11)
        color: row.hovered ? UiTheme.hover : row.fill
        border.width: 1
        border.color: row.edgeColor
        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(150) }
        }
    }

    contentItem: RowLayout {
        id: rowBody
        spacing: row.spacing

        ContentImage {
            store: row.store
            source: AssistantText.iconSource(row.mod.icon)
            Layout.preferredWidth: row.iconSize
            Layout.preferredHeight: row.iconSize
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: row.textSpacing

            ReviewText {
                Layout.fillWidth: true
                text: AssistantText.modTitle(row.mod)
                font.pixelSize: row.titleSize
                font.weight: 650
            }
            ReviewText {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.mod.reason ? String(row.mod.reason) : ""
                font.pixelSize: 14
                color: UiTheme.muted
            }
        }

        Loader {
            objectName: "plan-mod-mark"
            sourceComponent: row.mark
        }
    }
}
