pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// One row of the open selector list: picture, label, detail and a check on
// the chosen value.
T.ItemDelegate {
    id: optionItem

    required property var modelData
    required property int index
    required property var store
    required property string currentValue
    readonly property bool emphasized: hovered || ListView.isCurrentItem
    readonly property bool hasDetail: !!modelData.detail

    height: hasDetail ? 76.6 : 53.2
    enabled: !modelData.disabled
    opacity: enabled ? 1 : 0.45
    hoverEnabled: true
    topPadding: 13.6
    bottomPadding: 13.6
    leftPadding: 12
    rightPadding: 36.8
    focusPolicy: Qt.NoFocus
    Accessible.name: String(modelData.label === undefined ? "" : modelData.label)

    background: Rectangle {
        radius: UiTheme.radius(8.8)
        color: optionItem.emphasized ? UiTheme.hover : "transparent"
        border.width: 1
        border.color: optionItem.activeFocus ? UiTheme.accent : "transparent"

        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(130) }
        }
    }

    contentItem: Row {
        spacing: 10

        ChoiceIcon {
            anchors.verticalCenter: parent.verticalCenter
            store: optionItem.store
            icon: optionItem.modelData.icon ? String(optionItem.modelData.icon) : ""
            visible: icon !== ""
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (optionItem.modelData.icon ? 42 : 0)
            spacing: 3.2

            VynText {
                width: parent.width
                text: String(optionItem.modelData.label === undefined ? "" : optionItem.modelData.label)
                textFormat: Text.PlainText
                color: UiTheme.text
                elide: Text.ElideRight
                font.family: UiTheme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Normal
                lineHeightMode: Text.FixedHeight
                lineHeight: 24
            }

            VynText {
                width: parent.width
                visible: optionItem.hasDetail
                text: optionItem.hasDetail ? String(optionItem.modelData.detail) : ""
                textFormat: Text.PlainText
                color: UiTheme.muted
                elide: Text.ElideRight
                font.family: UiTheme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Normal
                lineHeightMode: Text.FixedHeight
                lineHeight: 21
            }
        }
    }

    Glyph {
        x: optionItem.width - 11.2 - width
        y: 16
        name: "check"
        visible: optionItem.modelData.value === optionItem.currentValue
        color: UiTheme.light ? UiTheme.accent : UiTheme.mix(UiTheme.text, UiTheme.accent, 0.25)
    }

    HoverHandler {
        cursorShape: optionItem.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
