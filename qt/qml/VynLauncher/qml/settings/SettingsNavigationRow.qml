pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import Vyn.Native

// One navigation row: the group heading above it, where the row opens a group
// and no search is typed, then the section's button. The heading comes first
// among the children; the marker reads both heights.
Column {
    id: slot

    required property var modelData
    required property string icon
    required property Main store
    required property string section
    required property string search
    required property var groupHeadings
    required property string caption
    // Whether the assistant's icon may move: the page is shown in an active window.
    required property bool animated

    readonly property string rowId: modelData.id
    readonly property bool current: rowId === section
    readonly property string headingKey: groupHeadings[rowId] || ""
    readonly property real headingHeight: heading.height
    readonly property real buttonHeight: tab.height

    signal chosen()

    Item {
        id: heading
        width: parent.width
        height: visible ? 36 : 0
        visible: slot.headingKey !== "" && slot.search === ""

        VynText {
            x: 12
            y: 8
            text: slot.headingKey !== "" ? slot.store.t(slot.headingKey) : ""
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: 16
            font.weight: 600
        }
    }

    T.AbstractButton {
        id: tab
        objectName: "settings-tab-" + slot.rowId
        width: parent.width
        height: Math.max(44, label.implicitHeight + 20)
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.PageTab
        Accessible.name: label.text
        Accessible.selected: slot.current
        onClicked: slot.chosen()

        contentItem: Item {}

        background: Rectangle {
            radius: UiTheme.radius(10)
            color: tab.pressed || (tab.hovered && !slot.current) ? UiTheme.hover : "transparent"
            border.width: 1
            border.color: tab.visualFocus ? UiTheme.accent : "transparent"

            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(130) }
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 11

            Glyph {
                visible: slot.icon !== "ai"
                name: slot.icon !== "ai" ? slot.icon : "settings"
                color: slot.current ? UiTheme.accent : UiTheme.muted
            }

            FeatureIcon {
                visible: slot.icon === "ai"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                kind: "assistant"
                framed: false
                active: visible && slot.animated && UiMotion.enabled
            }

            VynText {
                id: label
                Layout.fillWidth: true
                text: slot.caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: slot.current ? UiTheme.text : UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
                font.weight: slot.current ? 650 : 500
            }
        }

        HoverHandler {
            cursorShape: tab.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
