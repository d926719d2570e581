pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "ChatTime.js" as ChatTime

// The recent conversations, newest first, filtered by the search box and paged.
ColumnLayout {
    id: page

    required property var view

    spacing: 0

    VynText {
        Layout.bottomMargin: 12
        text: page.view.store.t("interface.chats")
        font.weight: 650
    }

    Repeater {
        model: page.view.recentRows
        delegate: AbstractButton {
            id: chat
            required property var modelData
            readonly property bool failed: typeof modelData.error === "string" && modelData.error !== ""
            readonly property int unreadCount: Math.max(0, Number(modelData.unread) || 0)

            Layout.fillWidth: true
            Layout.preferredHeight: 92
            padding: 12
            hoverEnabled: true
            Accessible.name: String(modelData.name || "")
            onClicked: page.view.peer = modelData

            HoverHandler { cursorShape: Qt.PointingHandCursor }

            background: Rectangle {
                radius: UiTheme.radius(12)
                color: chat.hovered ? UiTheme.raised : "transparent"
            }

            contentItem: RowLayout {
                spacing: 13
                FriendAvatar {
                    store: page.view.store
                    person: chat.modelData
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 7
                    RowLayout {
                        Layout.fillWidth: true
                        VynText {
                            Layout.fillWidth: true
                            text: String(chat.modelData.name || "")
                            textFormat: Text.PlainText
                            font.weight: 650
                            elide: Text.ElideRight
                        }
                        VynText {
                            text: ChatTime.time(chat.modelData.at)
                            font.pixelSize: 14
                            color: UiTheme.muted
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        VynText {
                            Layout.fillWidth: true
                            text: chat.failed ? chat.modelData.error : String(chat.modelData.preview || "")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: chat.failed ? UiTheme.danger : UiTheme.muted
                            elide: Text.ElideRight
                        }
                        VynText {
                            visible: chat.unreadCount > 0
                            text: String(chat.unreadCount)
                            font.pixelSize: 14
                            font.weight: 650
                            color: UiTheme.accent
                        }
                    }
                }
            }
        }
    }

    VynButton {
        visible: page.view.moreConversations
        enabled: !page.view.recentLoading
        text: page.view.store.t("interface.earlierMessages")
        onClicked: page.view.recent(true)
    }

    VynText {
        Layout.topMargin: 40
        visible: page.view.conversations.length === 0 && !page.view.recentLoading
        text: page.view.store.t("interface.noFriendsYet")
        color: UiTheme.muted
    }
}
