pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The dialog's main side: the open conversation, or the search box over the
// page of the chosen tab, with the loading and error lines under it.
Item {
    id: rightArea

    required property var view
    readonly property var conversation: conversationLoader.item
    readonly property alias pageBody: pageBody
    readonly property alias pageOffset: pageOffset
    readonly property VynField usernameInput: profilePage.usernameInput

    // The conversation, by name: a build without it keeps this empty.
    SurfaceLoader {
        id: conversationLoader
        anchors.fill: parent
        visible: rightArea.view.peer !== null
        store: rightArea.view.store
        componentFor: rightArea.view.store ? rightArea.view.store.componentFor : null
        componentName: "ChatThread"
        Component.onCompleted: active = resolve()
    }

    ScrollView {
        id: mainScroll
        anchors.fill: parent
        visible: rightArea.view.peer === null
        clip: true
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            id: pageBody
            width: mainScroll.availableWidth
            spacing: 22
            transform: Translate { id: pageOffset }

            SearchBox {
                Layout.fillWidth: true
                visible: rightArea.view.displayedTab !== "profile"
                placeholderText: rightArea.view.store.t(rightArea.view.tab === "messages" ? "interface.findChat" : "interface.searchByUsername")
                text: rightArea.view.query
                onTextEdited: rightArea.view.query = text
                Accessible.name: placeholderText
            }

            FriendsProfile {
                id: profilePage
                view: rightArea.view
                Layout.fillWidth: true
                visible: rightArea.view.displayedTab === "profile"
            }

            FriendsChats {
                view: rightArea.view
                Layout.fillWidth: true
                visible: rightArea.view.displayedTab === "messages"
            }

            FriendsPeople {
                view: rightArea.view
                scroller: mainScroll.contentItem
                Layout.fillWidth: true
                visible: rightArea.view.displayedTab !== "messages" && rightArea.view.displayedTab !== "profile"
            }

            PixelLoader {
                Layout.alignment: Qt.AlignHCenter
                text: rightArea.view.store.t("interface.loadingFriends")
                visible: (rightArea.view.loading && rightArea.view.data === null)
                         || (rightArea.view.recentLoading && rightArea.view.conversations.length === 0)
                active: rightArea.view.opened
            }

            VynText {
                Layout.fillWidth: true
                visible: rightArea.view.error !== ""
                text: rightArea.view.error
                textFormat: Text.PlainText
                color: UiTheme.danger
                wrapMode: Text.Wrap
            }

            VynButton {
                visible: rightArea.view.data === null && rightArea.view.error !== ""
                text: rightArea.view.store.t("interface.retry")
                onClicked: rightArea.view.load()
            }
        }
    }
}
