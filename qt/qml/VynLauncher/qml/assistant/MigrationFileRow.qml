pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "AssistantText.js" as AssistantText

// One file of a migration plan: its picture or kind, its name, the alternative
// it moves to and how it carries over; a click chooses or drops it.
AbstractButton {
    id: row

    required property Main store
    required property var entry
    required property bool chosen
    required property string detail
    required property string kindGlyph
    readonly property string picture: AssistantText.iconSource(entry.icon)
    readonly property string name: entry.originalTitle ? String(entry.originalTitle)
                                   : entry.title ? String(entry.title) : ""

    objectName: "migration-file-" + entry.key
    padding: 13
    implicitHeight: rowBody.implicitHeight + 26
    hoverEnabled: true
    opacity: enabled ? 1 : 0.7
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.name: name

    HoverHandler { cursorShape: row.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

    background: Rectangle {
        radius: UiTheme.radius(11)
        color: row.hovered ? UiTheme.hover : UiTheme.base
        border.width: 1
        border.color: row.chosen ? UiTheme.mix(UiTheme.line, UiTheme.accent, 0.5) : UiTheme.line
        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(120) }
        }
    }

    contentItem: RowLayout {
        id: rowBody
        spacing: 12

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignTop

            ContentImage {
                anchors.fill: parent
                visible: row.picture !== ""
                store: row.store
                source: row.picture
            }
            Rectangle {
                anchors.fill: parent
                visible: row.picture === ""
                radius: UiTheme.radius(8)
                color: UiTheme.raised

                Glyph {
                    objectName: "migration-kind-glyph"
                    anchors.centerIn: parent
                    name: row.kindGlyph
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5

            ReviewText {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: 16
                font.weight: 650
                lineHeight: 24
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                visible: row.entry.status === "alternative"

                // The sand of the dark themes reads too pale on white.
                Glyph { name: "arrow"; color: UiTheme.light ? "#805b10" : "#e4c58b" }
                ReviewText {
                    Layout.fillWidth: true
                    text: row.entry.title ? String(row.entry.title) : ""
                    color: UiTheme.light ? "#805b10" : "#e4c58b"
                    font.pixelSize: 15
                    lineHeight: 22.5
                }
            }
            ReviewText {
                objectName: "migration-file-detail"
                Layout.fillWidth: true
                text: row.detail
                color: UiTheme.muted
                font.pixelSize: 14
                lineHeight: 21
            }
        }

        Glyph {
            objectName: "migration-file-mark"
            name: row.chosen ? "check" : row.entry.status === "missing" ? "alert" : "plus"
            color: row.chosen ? UiTheme.accent : UiTheme.muted
        }
    }
}
