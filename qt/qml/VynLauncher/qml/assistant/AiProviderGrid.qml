pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher

// The providers as a grid of buttons in a panel, as many to a row as fit; a
// short last row shares the panel's width out among its own buttons.
Rectangle {
    id: panel

    required property var providers
    // Each provider's shown name and whether a key is saved for it, in the providers' order.
    required property var names
    required property var configured
    required property string current
    required property bool locked

    signal picked(string id)

    implicitHeight: grid.height + 12
    color: UiTheme.raised
    radius: UiTheme.radius(14)
    border.color: UiTheme.line

    Item {
        id: grid
        objectName: "ai-provider-grid"
        x: 6
        y: 6
        width: parent.width - 12
        readonly property int columns: Math.max(1, Math.floor((width + 5) / 145))
        readonly property int rows: Math.ceil(panel.providers.length / columns)
        height: rows * 53 + (rows - 1) * 5

        Repeater {
            model: panel.providers

            delegate: AbstractButton {
                id: providerButton
                objectName: "ai-provider-" + providerId

                required property var modelData
                readonly property string providerId: modelData.id
                required property int index
                readonly property int gridRow: Math.floor(index / grid.columns)
                readonly property int perRow: Math.min(grid.columns, panel.providers.length - gridRow * grid.columns)
                readonly property bool configured: panel.configured[index] === true

                width: (grid.width - (perRow - 1) * 5) / perRow
                height: 53
                x: (index - gridRow * grid.columns) * (width + 5)
                y: gridRow * 58
                checkable: true
                checked: panel.current === providerId
                enabled: !panel.locked
                hoverEnabled: true
                Accessible.name: panel.names[index] ?? ""
                scale: pressed ? 0.975 : 1
                Behavior on scale { NumberAnimation { duration: UiMotion.duration(100) } }
                onClicked: panel.picked(providerId)

                HoverHandler {
                    cursorShape: providerButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                }

                background: Rectangle {
                    radius: UiTheme.radius(9)
                    color: providerButton.checked ? UiTheme.surface
                           : providerButton.hovered ? UiTheme.hover : "transparent"
                    border.color: providerButton.checked ? UiTheme.mix("transparent", UiTheme.accent, 0.35) : "transparent"
                    Behavior on color { ColorAnimation { duration: UiMotion.duration(150) } }
                }

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 10
                        ProviderIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 27
                            height: 27
                            provider: providerButton.providerId
                        }
                        VynText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: panel.names[providerButton.index] ?? ""
                            textFormat: Text.PlainText
                            font.pixelSize: UiTheme.fontSize(16)
                            font.weight: Font.Medium
                        }
                        Glyph {
                            objectName: "ai-provider-configured"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: providerButton.configured
                            name: "check"
                            color: UiTheme.success
                            size: 16
                        }
                    }
                }
            }
        }
    }
}
