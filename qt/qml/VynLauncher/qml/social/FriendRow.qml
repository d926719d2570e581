pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// One person of the friends dialog: a friend with presence, a request either
// way, a search hit or a blocked user. It only announces what the user asks
// for; the dialog decides what is sent.
Item {
    id: row

    property Main store
    property var person: ({})
    property string kind: "friend"
    property bool busy: false
    property bool canRequest: true
    readonly property bool online: !!(person && person.presence && person.presence.online)
    readonly property var presence: person && person.presence ? person.presence : null
    readonly property bool isFriend: kind === "friend"
    readonly property bool isSearch: kind === "search"
    readonly property string presenceText: {
        if (!online)
            return row.store.t("ui.offline")
        if (presence.activity === "minecraft") {
            for (const place of [presence.server, presence.world, presence.instance]) {
                if (typeof place === "string" && place !== "")
                    return place
            }
            return row.store.t("copy.friends.playingMinecraft")
        }
        return row.store.t("interface.inLauncher")
    }
    // The menu is made the first time it opens.
    readonly property VynMenu menu: menuLoader.item as VynMenu

    signal requested(string action, var person)

    function openMenu(item: var, x: var, y: var): void {
        menuLoader.active = true
        if (menuLoader.item)
            (menuLoader.item as VynMenu).popup(item, x, y)
    }

    implicitHeight: Math.max(92, identity.implicitHeight + 30)
    transform: Translate { id: entryOffset }

    Component.onCompleted: {
        if (UiMotion.enabled)
            entry.start()
    }

    ParallelAnimation {
        id: entry
        NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.Linear }
        NumberAnimation { target: entryOffset; property: "y"; from: 5; to: 0; duration: 180; easing.type: Easing.Linear }
    }

    Rectangle {
        anchors.fill: parent
        radius: UiTheme.radius(12)
        color: rowHover.hovered ? UiTheme.raised : "transparent"
        border.color: rowHover.hovered ? UiTheme.line : "transparent"
        Behavior on color { ColorAnimation { duration: UiMotion.duration(150) } }
    }

    HoverHandler { id: rowHover }

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: row.isFriend && !row.busy
        onTapped: function (eventPoint) { row.openMenu(row, eventPoint.position.x, eventPoint.position.y) }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 14

        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48

            FriendAvatar {
                anchors.fill: parent
                store: row.store
                person: row.person
            }

            Rectangle {
                visible: row.isFriend
                width: 12
                height: 12
                radius: 6
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: -2
                anchors.bottomMargin: -2
                color: row.online ? "#7fd6b0" : UiTheme.muted
                border.width: 3
                border.color: UiTheme.surface
            }
        }

        ColumnLayout {
            id: identity
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 2

            VynText {
                Layout.fillWidth: true
                text: row.person && typeof row.person.name === "string" ? row.person.name : ""
                textFormat: Text.PlainText
                font.weight: 650
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 23
            }

            VynText {
                Layout.fillWidth: true
                visible: !!(row.person && row.person.username)
                text: visible ? "@" + row.person.username : ""
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: 14
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 20
            }

            VynText {
                Layout.fillWidth: true
                Layout.topMargin: 3
                visible: row.isFriend
                text: row.presenceText
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: 14
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 20
            }
        }

        RowLayout {
            spacing: 4

            VynButton {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                visible: row.isFriend
                glyph: "message"
                hint: row.store.t("interface.message")
                background: Item {}
                onClicked: row.requested("message", row.person)
            }

            VynButton {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                visible: row.isFriend && row.presence !== null && !!row.presence.canJoin
                enabled: !row.busy
                glyph: "play"
                hint: row.store.t("ui.join")
                background: Item {}
                onClicked: row.requested("join", row.person)
            }

            VynButton {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                visible: row.kind === "incoming" || (row.isSearch && !!row.person.incoming)
                enabled: !row.busy
                glyph: "check"
                hint: row.store.t("ui.approve")
                background: Item {}
                onClicked: row.requested("accept", row.person)
            }

            VynButton {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                visible: row.kind === "incoming" || row.kind === "outgoing"
                enabled: !row.busy
                glyph: "close"
                hint: row.store.t(row.kind === "incoming" ? "ui.decline" : "interface.cancelRequest")
                background: Item {}
                onClicked: row.requested(row.kind === "incoming" ? "decline" : "cancel", row.person)
            }

            VynButton {
                visible: row.kind === "blocked"
                enabled: !row.busy
                text: row.store.t("interface.unblock")
                background: Item {}
                onClicked: row.requested("unblock", row.person)
            }

            VynText {
                visible: row.isSearch && (!!row.person.friend || !!row.person.outgoing)
                text: row.store.t(row.person.friend ? "interface.friends" : "interface.requestSent")
                color: UiTheme.muted
                font.pixelSize: 14
            }

            VynButton {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                visible: row.isSearch && !row.person.friend && !row.person.incoming && !row.person.outgoing
                enabled: !row.busy && row.canRequest
                glyph: "user-add"
                hint: row.store.t("interface.addFriend")
                background: Item {}
                onClicked: row.requested("request", row.person)
            }

            VynButton {
                id: actions
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                visible: row.isFriend
                enabled: !row.busy
                glyph: "settings"
                hint: row.store.t("ui.actions")
                background: Item {}
                onClicked: row.openMenu(actions, 0, actions.height)
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: UiTheme.line
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: VynMenu {
            VynMenuItem {
                text: row.store.t("copy.friends.removeFriend")
                glyph: "user"
                onTriggered: row.requested("remove", row.person)
            }
            VynMenuItem {
                text: row.store.t("copy.friends.block")
                glyph: "lock"
                danger: true
                onTriggered: row.requested("block", row.person)
            }
        }
    }
}
