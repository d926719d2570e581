pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "LanPlay.js" as Rules

// The live panel of the play-together dialog, while a session is active: the
// shared or joined world, its invitation, the addresses for a second client
// and the last connection test. Every control reads the dialog and calls its
// operations.
PanelSurface {
    id: live

    required property var dialog
    required property var store
    required property var session
    required property bool hosting
    readonly property bool detailsSettled: detailsPanel.settled
    readonly property real panelHeight: liveColumn.implicitHeight + 48

    // A read-only value that selects itself on focus so it can be copied by hand.
    component ReadOnlyField: VynField {
        Layout.fillWidth: true
        readOnly: true
        font.pixelSize: UiTheme.fontSize(14)
        onActiveFocusChanged: if (activeFocus) selectAll()
    }
    component CopyButton: VynButton {
        Layout.preferredWidth: 46
        Layout.preferredHeight: 46
        glyph: live.dialog.copied === "address" ? "check" : "copy"
        onClicked: live.dialog.copyText(live.session.address, "address")
    }

    ColumnLayout {
        id: liveColumn
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            PanelSurface {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: UiTheme.radius(14)
                color: UiTheme.raised
                Glyph { anchors.centerIn: parent; name: "minecraft"; color: UiTheme.text }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 7
                LanLabel {
                    text: live.hosting ? live.store.t("copy.lanPlay.yourWorld") : live.store.t("interface.friendWorld")
                    font.pixelSize: UiTheme.fontSize(24)
                    font.weight: 650
                }
                RowLayout {
                    spacing: 12
                    Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: UiTheme.success }
                    VynText {
                        text: live.hosting ? live.store.t("ui.online") : live.store.t("ui.connectionIsReady")
                        textFormat: Text.PlainText
                        color: UiTheme.success
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                    VynText {
                        objectName: "lan-player-limit"
                        visible: live.hosting
                        text: live.store.requests.plural("lan.playerLimit", Rules.playerLimit(live.session))
                        textFormat: Text.PlainText
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }
            }
            VynButton {
                objectName: "lan-test"
                visible: live.hosting
                glyph: "refresh"
                hint: live.store.t("interface.checkConnection")
                loading: live.dialog.operation === "test"
                enabled: !live.dialog.busy
                background: Item {}
                onClicked: live.dialog.run("test")
            }
            VynButton {
                objectName: "lan-stop"
                glyph: "disconnect"
                hint: live.hosting ? live.store.t("ui.stopSharing") : live.store.t("copy.lanPlay.disconnect")
                enabled: !live.dialog.busy
                background: Item {}
                onClicked: live.dialog.run("stop")
            }
        }

        // The invitation card: one click copies the code.
        LanInviteCard {
            objectName: "lan-invite-card"
            visible: live.hosting
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.preferredHeight: 82
            store: live.store
            inviteCopied: live.dialog.copied === "invite"
            onCopyRequested: live.dialog.copyText(live.session.invite, "invite")
        }

        RowLayout {
            visible: live.hosting
            Layout.fillWidth: true
            AbstractButton {
                id: detailsToggle
                objectName: "lan-details-toggle"
                implicitHeight: 42
                implicitWidth: detailsRow.implicitWidth + 20
                checkable: true
                checked: live.dialog.details
                hoverEnabled: true
                Accessible.role: Accessible.CheckBox
                Accessible.name: live.store.t("interface.onThisPc")
                Accessible.checkable: true
                Accessible.checked: live.dialog.details
                onClicked: {
                    live.dialog.details = !live.dialog.details
                    checked = Qt.binding(function () { return live.dialog.details })
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: UiTheme.radius(9)
                    color: "transparent"
                    border.color: detailsToggle.visualFocus ? UiTheme.accent : "transparent"
                }
                contentItem: RowLayout {
                    id: detailsRow
                    spacing: 10
                    Glyph { name: "monitor" }
                    VynText {
                        text: live.store.t("interface.onThisPc")
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(15)
                        color: detailsToggle.hovered ? UiTheme.text : UiTheme.muted
                    }
                    Glyph {
                        name: "arrow"
                        rotation: live.dialog.details ? 90 : 0
                        Behavior on rotation { enabled: UiMotion.enabled; NumberAnimation { duration: UiMotion.duration(200); easing.type: Easing.OutCubic } }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            VynText {
                text: live.store.t("ui.port") + " " + String(live.session.port !== undefined && live.session.port !== null
                                                       ? live.session.port : live.dialog.port)
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
        }

        Collapse {
            id: detailsPanel
            objectName: "lan-details"
            Layout.fillWidth: true
            expanded: live.hosting && live.dialog.details
            ColumnLayout {
                width: parent.width
                spacing: 14
                LanLabel { text: live.store.t("interface.addressForASecondClient"); color: UiTheme.muted; font.pixelSize: UiTheme.fontSize(14) }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    ReadOnlyField {
                        objectName: "lan-host-address"
                        text: String(live.session.address || "")
                        Accessible.name: live.store.t("interface.hostAddress")
                    }
                    CopyButton { objectName: "lan-copy-host-address"; hint: live.store.t("interface.copyHostAddress") }
                }
                LanLabel {
                    text: live.store.t("interface.multiplayerDirectConnectionASecondClientNeedsADifferent")
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 21
                }
                LanLabel { text: live.store.t("ui.inviteCode"); color: UiTheme.muted; font.pixelSize: UiTheme.fontSize(14) }
                ReadOnlyField {
                    objectName: "lan-invite-field"
                    text: String(live.session.invite || "")
                    Accessible.name: live.store.t("ui.inviteCode")
                }
            }
        }

        ColumnLayout {
            objectName: "lan-guest-block"
            visible: live.session.role === "guest"
            Layout.fillWidth: true
            spacing: 14
            LanLabel { text: live.store.t("interface.serverAddress"); font.weight: 650 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ReadOnlyField {
                    objectName: "lan-server-address"
                    text: String(live.session.address || "")
                    Accessible.name: live.store.t("interface.serverAddress")
                }
                CopyButton { objectName: "lan-copy-server-address"; hint: live.store.t("interface.copyServerAddress") }
            }
            LanHint { text: live.store.t("interface.inMinecraftOpenMultiplayerDirectConnection") }
        }

        RowLayout {
            objectName: "lan-test-result"
            visible: !!live.dialog.testResult
            Layout.fillWidth: true
            Glyph { name: "check"; color: UiTheme.success }
            LanLabel { text: live.store.t("interface.connectionWorks"); color: UiTheme.success; font.pixelSize: UiTheme.fontSize(14) }
            VynText {
                text: (live.dialog.testResult ? String(live.dialog.testResult.elapsedMs) : "") + " " + live.store.t("interface.ms")
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
        }

        LanDivider {}

        RowLayout {
            Layout.fillWidth: true
            spacing: 9
            Glyph { Layout.alignment: Qt.AlignTop; name: live.hosting ? "monitor" : "lock" }
            LanLabel {
                Layout.alignment: Qt.AlignTop
                text: live.hosting ? live.store.t("copy.lanPlay.keepTheLauncherAndWorldOpenWhilePlaying")
                                   : live.store.t("copy.lanPlay.aCompatibleMinecraftVersionAndModsAreRequired")
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                lineHeightMode: Text.FixedHeight
                lineHeight: 21
            }
        }
    }
}
