pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "LanPlay.js" as Rules

// The setup side of the play-together dialog, while no session is active: open
// a world to friends or join one by its code. Every control reads the dialog
// and calls its operations.
ColumnLayout {
    id: setup

    required property var dialog
    required property var store
    readonly property VynField portControl: portField
    readonly property VynField codeControl: codeField

    spacing: 28

    component TabButton: VynButton {
        required property string tabId
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        selected: setup.dialog.tab === tabId
        enabled: !setup.dialog.busy
        checkable: true
        checked: selected
        Accessible.role: Accessible.PageTab
        Accessible.checkable: true
        Accessible.checked: selected
        onClicked: {
            checked = Qt.binding(function () { return selected })
            setup.dialog.chooseTab(tabId)
        }
    }
    component Step: RowLayout {
        id: step
        required property int number
        required property string title
        required property string hint
        Layout.fillWidth: true
        spacing: 14
        VynText {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignTop
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: String(step.number)
            textFormat: Text.PlainText
            color: UiTheme.accent
            font.weight: 650
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            LanLabel {
                text: step.title
                font.pixelSize: UiTheme.fontSize(17)
                font.weight: 650
                lineHeightMode: Text.FixedHeight
                lineHeight: 25.5
            }
            LanHint {
                text: step.hint
                lineHeight: 25.5
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 60
        radius: UiTheme.radius(15)
        color: UiTheme.raised
        border.color: UiTheme.line
        RowLayout {
            anchors.fill: parent
            anchors.margins: 6
            spacing: 8
            TabButton { objectName: "lan-tab-host"; tabId: "host"; text: setup.store.t("interface.openWorld"); glyph: "globe" }
            TabButton { objectName: "lan-tab-guest"; tabId: "guest"; text: setup.store.t("ui.join"); glyph: "play" }
        }
    }

    RowLayout {
        objectName: "lan-host-side"
        visible: setup.dialog.tab === "host"
        Layout.fillWidth: true
        spacing: 32

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 24
            Step { number: 1; title: setup.store.t("interface.openYourWorld"); hint: setup.store.t("interface.inMinecraftPressEscOpenToLan") }
            Step { number: 2; title: setup.store.t("interface.findThePort"); hint: setup.store.t("interface.afterOpeningToLanMinecraftShowsThePortNumber") }
            Step { number: 3; title: setup.store.t("interface.inviteFriend"); hint: setup.store.t("interface.enterThePortBelowAndOpenAccess") }
        }

        PanelSurface {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            Layout.preferredHeight: portColumn.implicitHeight + 36
            radius: UiTheme.radius(18)
            color: UiTheme.raised

            ColumnLayout {
                id: portColumn
                anchors.fill: parent
                anchors.margins: 18
                spacing: 16
                LanLabel { text: setup.store.t("interface.minecraftPort"); font.weight: 650 }
                VynField {
                    id: portField
                    objectName: "lan-port"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 52
                    text: setup.dialog.port
                    placeholderText: setup.store.t("interface.forExample51234")
                    maximumLength: 5
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
                    enabled: !setup.dialog.busy
                    Accessible.name: setup.store.t("interface.minecraftPort")
                    onTextEdited: setup.dialog.port = text
                    onAccepted: setup.dialog.run("host")
                }
                VynButton {
                    objectName: "lan-detect"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    glyph: "search"
                    text: setup.store.t("interface.findLanWorlds")
                    enabled: !setup.dialog.busy
                    onClicked: setup.dialog.run("detect")
                }
                Repeater {
                    model: setup.dialog.found
                    VynButton {
                        required property var modelData
                        objectName: "lan-world"
                        Layout.fillWidth: true
                        glyph: "minecraft"
                        text: Rules.worldText(setup.store.t("ui.port"), modelData)
                        selected: setup.dialog.port === String(modelData.port)
                        enabled: !setup.dialog.busy
                        onClicked: setup.dialog.port = String(modelData.port)
                    }
                }
                LanHint { text: setup.store.t("interface.aLocalMinecraftServerAlsoWorksEnterItsPort") }
            }
        }
    }

    ColumnLayout {
        objectName: "lan-guest-side"
        visible: setup.dialog.tab === "guest"
        Layout.fillWidth: true
        spacing: 14
        LanLabel { text: setup.store.t("ui.inviteCode"); font.weight: 650 }
        VynField {
            id: codeField
            objectName: "lan-code"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            text: setup.dialog.code
            placeholderText: setup.store.t("interface.pasteTheCodeFromYourFriendLauncher")
            maximumLength: 512
            enabled: !setup.dialog.busy
            Accessible.name: setup.store.t("interface.friendCode")
            onTextEdited: setup.dialog.code = text
            onAccepted: setup.dialog.run("join")
        }
        LanHint { text: setup.store.t("interface.theHostMustKeepTheWorldOpenAndThe") }
    }

    VynButton {
        objectName: "lan-sign-in"
        visible: setup.dialog.accountId === ""
        Layout.alignment: Qt.AlignLeft
        glyph: "user"
        text: setup.store.t("interface.signInToVyn")
        enabled: !setup.dialog.busy
        onClicked: if (setup.store) setup.store.openVynAccount()
    }

    LanDivider {}

    RowLayout {
        Layout.fillWidth: true
        spacing: 20
        Glyph { name: "lock" }
        LanLabel {
            text: setup.store.t("interface.connectionThroughTheVynRelay")
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            lineHeightMode: Text.FixedHeight
            lineHeight: 21
        }
        VynButton {
            objectName: "lan-primary"
            Layout.preferredHeight: 50
            primary: true
            readonly property bool guest: setup.dialog.tab === "guest"
            text: guest ? setup.store.t("ui.connect") : setup.store.t("ui.shareWorld")
            glyph: guest ? "play" : "globe"
            enabled: Rules.primaryEnabled({
                busy: setup.dialog.busy, transitioning: setup.dialog.transitioningAccount,
                accountId: setup.dialog.accountId, tab: setup.dialog.tab,
                port: setup.dialog.port, code: setup.dialog.code
            })
            onClicked: setup.dialog.run(guest ? "join" : "host")
        }
    }
}
