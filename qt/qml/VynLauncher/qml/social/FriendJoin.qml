pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "FriendLists.js" as Lists

// The address of a friend's game that the LAN join opened, and the instance
// to launch toward it.
VynDialog {
    id: join

    required property var friends
    readonly property Main store: friends.store

    title: store ? store.t("interface.friendWorld") : ""
    width: parent ? Math.min(620, parent.width - 48) : 620
    height: 430
    busy: friends.operation !== ""

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 16

        VynText {
            text: join.store.t("ui.connectionIsReady")
            font.weight: 650
        }

        VynText {
            Layout.fillWidth: true
            text: join.store.t("interface.inMinecraftMultiplayerDirectConnection")
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            VynField {
                Layout.fillWidth: true
                readOnly: true
                text: join.friends.address
            }
            VynButton {
                glyph: "copy"
                hint: join.store.t("interface.copyConnectionAddress")
                onClicked: join.store.hostEnv.bridge.copyText(join.friends.address)
            }
        }

        Choice {
            Layout.fillWidth: true
            store: join.store
            label: join.store.t("interface.modpackToConnectWith")
            value: join.friends.joinInstance
            // Only while the dialog shows: hidden, it walks no instance.
            options: Lists.list(join.visible && join.store ? join.store.instances : []).map(function (instance) {
                return { value: String(instance.id), label: String(instance.name || "") }
            })
            onChosen: function (value) { join.friends.joinInstance = value }
        }

        VynButton {
            primary: true
            glyph: "play"
            text: join.store.t("interface.launchAndConnect")
            enabled: !join.friends.busy && join.friends.joinInstance !== ""
            onClicked: join.friends.launch()
        }

        VynText {
            Layout.fillWidth: true
            text: join.friends.error
            textFormat: Text.PlainText
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }

        Item { Layout.fillHeight: true }
    }
}
