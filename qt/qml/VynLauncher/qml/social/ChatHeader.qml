pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The conversation's heading: back, the peer and how it is reached, keys and actions.
RowLayout {
    id: header

    required property Main store
    required property var peer
    // The history says the messages go straight to the peer's device.
    required property bool direct
    readonly property alias chatActions: chatActions

    signal back()
    signal securityToggled()
    signal actionsRequested()

    spacing: 10

    VynButton {
        glyph: "back"
        Layout.preferredWidth: 28
        Layout.preferredHeight: 38
        background: Item {}
        hint: header.store.t("interface.backToFriends")
        onClicked: header.back()
    }

    FriendAvatar {
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        store: header.store
        person: header.peer || ({})
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 3

        VynText {
            Layout.fillWidth: true
            text: header.peer && header.peer.name ? String(header.peer.name) : ""
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: 650
            elide: Text.ElideRight
        }

        VynText {
            Layout.fillWidth: true
            text: header.direct ? header.store.t("copy.chatThread.directConnection")
                  : header.peer && header.peer.presence && header.peer.presence.online === true ? header.store.t("ui.online")
                  : header.store.t("ui.offline")
            font.pixelSize: 14
            color: UiTheme.muted
            elide: Text.ElideRight
        }
    }

    VynButton {
        glyph: "lock"
        Layout.preferredWidth: 34
        Layout.preferredHeight: 38
        background: Item {}
        hint: header.store.t("interface.deviceKeys")
        onClicked: header.securityToggled()
    }

    VynButton {
        id: chatActions
        glyph: "settings"
        Layout.preferredWidth: 34
        Layout.preferredHeight: 38
        background: Item {}
        hint: header.store.t("interface.chatActions")
        onClicked: header.actionsRequested()
    }
}
