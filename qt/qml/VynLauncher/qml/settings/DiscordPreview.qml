pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// How the activity shows in Discord: the picture, the two lines, the timer and
// the connection's status below them.
Rectangle {
    id: preview

    required property Main store
    required property var options
    required property string artSource
    required property string detailsText
    required property string stateText
    required property string elapsedText
    required property string statusKey

    height: previewColumn.implicitHeight + 42
    radius: UiTheme.radius(16)
    color: UiTheme.light ? UiTheme.surface : "#0a0b0d"
    border.width: 1
    border.color: UiTheme.line
    Accessible.name: preview.store ? preview.store.t("interface.discordActivityPreview") : ""

    ColumnLayout {
        id: previewColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 21
        spacing: 18

        VynText {
            text: preview.store ? preview.store.t("interface.playing") : ""
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 80
                implicitHeight: 80
                color: UiTheme.raised
                radius: UiTheme.radius(14)

                ContentImage {
                    objectName: "discord-art"
                    anchors.centerIn: parent
                    width: 72
                    height: 72
                    store: preview.store
                    source: preview.artSource
                }

                Rectangle {
                    objectName: "discord-avatar-badge"
                    visible: preview.options.avatar === true
                    x: 58
                    y: 58
                    width: 25
                    height: 25
                    radius: 13
                    color: UiTheme.raised
                    border.width: 3
                    border.color: UiTheme.surface

                    Glyph {
                        anchors.centerIn: parent
                        name: "user"
                        size: 15
                        color: UiTheme.muted
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.alignment: Qt.AlignTop
                spacing: 5

                VynText {
                    Layout.fillWidth: true
                    text: "VynHub"
                    textFormat: Text.PlainText
                    font.pixelSize: UiTheme.fontSize(17)
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                }

                VynText {
                    objectName: "discord-preview-details"
                    Layout.fillWidth: true
                    text: preview.detailsText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: UiTheme.fontSize(14)
                }

                VynText {
                    objectName: "discord-preview-state"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: preview.stateText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                }

                RowLayout {
                    objectName: "discord-timer"
                    visible: !!preview.options.enabled && !!preview.options.elapsed
                    spacing: 6

                    Glyph {
                        name: "play"
                        size: UiTheme.fontSize(14)
                        color: UiTheme.success
                    }

                    VynText {
                        objectName: "discord-timer-text"
                        text: preview.elapsedText
                        textFormat: Text.PlainText
                        color: UiTheme.success
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: UiTheme.line
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: preview.statusKey === "presence.connected" ? UiTheme.success : UiTheme.muted
            }

            VynText {
                objectName: "discord-status"
                Layout.fillWidth: true
                text: preview.store ? preview.store.t(preview.statusKey) : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
        }
    }
}
