pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The dialog's side: the owner, the four tabs with their counts, who is online.
ColumnLayout {
    id: nav

    required property Main store
    required property var profile
    required property bool hasData
    required property string ownUsername
    required property string tab
    required property int friendCount
    required property int unread
    required property int requestCount
    required property int onlineCount

    signal navigate(string tab)

    spacing: 20

    RowLayout {
        spacing: 12
        Layout.fillWidth: true

        FriendAvatar {
            store: nav.store
            person: nav.profile || ({})
        }

        ColumnLayout {
            spacing: 5
            Layout.fillWidth: true

            VynText {
                Layout.fillWidth: true
                text: nav.profile ? String(nav.profile.name || "")
                      : nav.store && nav.store.vyn && nav.store.vyn.snapshot && nav.store.vyn.snapshot.account
                        ? String(nav.store.vyn.snapshot.account.name || "") : ""
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: 650
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 23
            }

            VynButton {
                visible: nav.hasData
                enabled: nav.hasData
                flat: true
                background: Item {}
                font.pixelSize: 14
                Layout.preferredHeight: 24
                maximumTextWidth: 115
                trailingGlyph: "edit"
                text: nav.ownUsername !== "" ? "@" + nav.ownUsername : nav.store.t("interface.chooseUsername")
                onClicked: nav.navigate("profile")
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: UiTheme.line
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 7

        Repeater {
            model: [
                { id: "friends", key: "navigation.friends", glyph: "user" },
                { id: "messages", key: "interface.chats", glyph: "message" },
                { id: "requests", key: "copy.friends.requests", glyph: "user-add" },
                { id: "profile", key: "copy.friends.privacy", glyph: "lock" }
            ]

            delegate: AbstractButton {
                id: tabButton
                required property var modelData
                readonly property bool chosen: nav.tab === modelData.id
                readonly property int counter: modelData.id === "friends" ? nav.friendCount
                                               : modelData.id === "messages" ? nav.unread
                                               : modelData.id === "requests" ? nav.requestCount : 0

                Layout.fillWidth: true
                Layout.preferredHeight: 48
                padding: 12
                hoverEnabled: true
                Accessible.name: nav.store.t(modelData.key)
                onClicked: nav.navigate(modelData.id)

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                background: Rectangle {
                    radius: UiTheme.radius(11)
                    color: tabButton.chosen ? UiTheme.raised : tabButton.hovered ? UiTheme.hover : "transparent"
                    border.color: tabButton.chosen ? UiTheme.line : "transparent"

                    Rectangle {
                        visible: tabButton.chosen
                        width: 2
                        height: parent.height - 12
                        radius: 1
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        color: UiTheme.accent
                    }
                }

                contentItem: RowLayout {
                    spacing: 11
                    Glyph {
                        name: tabButton.modelData.glyph
                        color: UiTheme.muted
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: nav.store.t(tabButton.modelData.key)
                        font.pixelSize: 15
                        color: tabButton.chosen ? UiTheme.text : UiTheme.muted
                        elide: Text.ElideRight
                    }
                    VynText {
                        visible: tabButton.counter > 0
                        text: String(tabButton.counter)
                        font.pixelSize: 14
                        font.weight: 650
                    }
                }
            }
        }
    }

    Item { Layout.fillHeight: true }

    RowLayout {
        Layout.leftMargin: 8
        spacing: 9
        Rectangle {
            implicitWidth: 7
            implicitHeight: 7
            radius: 4
            color: "#7fd6b0"
        }
        VynText {
            text: nav.onlineCount + " " + nav.store.t("interface.online")
            font.pixelSize: 14
            color: UiTheme.muted
        }
    }
}
