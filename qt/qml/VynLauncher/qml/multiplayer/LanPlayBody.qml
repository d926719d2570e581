pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VynLauncher
import "LanPlay.js" as Rules

// What the player sees of the play-together dialog: the setup side while no
// session is active, the live panel while one is. It keeps no state of its own;
// every control reads the dialog and calls its operations.
ScrollView {
    id: view

    required property var dialog
    readonly property var store: dialog.store
    readonly property var session: dialog.session || ({ active: false })
    readonly property bool live: session.active === true
    readonly property bool hosting: session.role === "host"
    readonly property real bodyHeight: column.implicitHeight + 4 + 28
    readonly property bool detailsSettled: detailsPanel.settled
    readonly property VynField portControl: portField
    readonly property VynField codeControl: codeField

    objectName: "lan-content-scroll"
    clip: true
    contentWidth: availableWidth
    leftPadding: 28
    rightPadding: 28
    bottomPadding: 28
    topPadding: 4

    component Label: VynText {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.text
        font.pixelSize: UiTheme.fontSize(15)
    }
    component Hint: Label {
        color: UiTheme.muted
        lineHeightMode: Text.FixedHeight
        lineHeight: 24
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: UiTheme.line
    }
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
        glyph: view.dialog.copied === "address" ? "check" : "copy"
        onClicked: view.dialog.copyText(view.session.address, "address")
    }
    component TabButton: VynButton {
        required property string tabId
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        selected: view.dialog.tab === tabId
        enabled: !view.dialog.busy
        checkable: true
        checked: selected
        Accessible.role: Accessible.PageTab
        Accessible.checkable: true
        Accessible.checked: selected
        onClicked: {
            checked = Qt.binding(function () { return selected })
            view.dialog.chooseTab(tabId)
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
            Label {
                text: step.title
                font.pixelSize: UiTheme.fontSize(17)
                font.weight: 650
                lineHeightMode: Text.FixedHeight
                lineHeight: 25.5
            }
            Hint {
                text: step.hint
                lineHeight: 25.5
            }
        }
    }

    ColumnLayout {
        id: column
        width: view.availableWidth
        spacing: 22

        RowLayout {
            objectName: "lan-intro"
            visible: !view.live
            Layout.fillWidth: true
            spacing: 18
            Rectangle {
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                Layout.alignment: Qt.AlignTop
                radius: UiTheme.radius(17)
                color: UiTheme.raised
                border.color: UiTheme.line
                Glyph { anchors.centerIn: parent; name: "globe"; size: 48; color: UiTheme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                Label {
                    text: view.store.t("interface.playInTheSameWorld")
                    font.pixelSize: UiTheme.fontSize(24)
                    font.weight: 650
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 29
                }
                Hint { text: view.store.t("interface.openYourWorldToLanAndSendAFriend") }
            }
        }

        ColumnLayout {
            objectName: "lan-setup"
            visible: !view.live
            Layout.fillWidth: true
            spacing: 28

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
                    TabButton { objectName: "lan-tab-host"; tabId: "host"; text: view.store.t("interface.openWorld"); glyph: "globe" }
                    TabButton { objectName: "lan-tab-guest"; tabId: "guest"; text: view.store.t("ui.join"); glyph: "play" }
                }
            }

            RowLayout {
                objectName: "lan-host-side"
                visible: view.dialog.tab === "host"
                Layout.fillWidth: true
                spacing: 32

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 24
                    Step { number: 1; title: view.store.t("interface.openYourWorld"); hint: view.store.t("interface.inMinecraftPressEscOpenToLan") }
                    Step { number: 2; title: view.store.t("interface.findThePort"); hint: view.store.t("interface.afterOpeningToLanMinecraftShowsThePortNumber") }
                    Step { number: 3; title: view.store.t("interface.inviteFriend"); hint: view.store.t("interface.enterThePortBelowAndOpenAccess") }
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
                        Label { text: view.store.t("interface.minecraftPort"); font.weight: 650 }
                        VynField {
                            id: portField
                            objectName: "lan-port"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 52
                            text: view.dialog.port
                            placeholderText: view.store.t("interface.forExample51234")
                            maximumLength: 5
                            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
                            enabled: !view.dialog.busy
                            Accessible.name: view.store.t("interface.minecraftPort")
                            onTextEdited: view.dialog.port = text
                            onAccepted: view.dialog.run("host")
                        }
                        VynButton {
                            objectName: "lan-detect"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 48
                            glyph: "search"
                            text: view.store.t("interface.findLanWorlds")
                            enabled: !view.dialog.busy
                            onClicked: view.dialog.run("detect")
                        }
                        Repeater {
                            model: view.dialog.found
                            VynButton {
                                required property var modelData
                                objectName: "lan-world"
                                Layout.fillWidth: true
                                glyph: "minecraft"
                                text: Rules.worldText(view.store.t("ui.port"), modelData)
                                selected: view.dialog.port === String(modelData.port)
                                enabled: !view.dialog.busy
                                onClicked: view.dialog.port = String(modelData.port)
                            }
                        }
                        Hint { text: view.store.t("interface.aLocalMinecraftServerAlsoWorksEnterItsPort") }
                    }
                }
            }

            ColumnLayout {
                objectName: "lan-guest-side"
                visible: view.dialog.tab === "guest"
                Layout.fillWidth: true
                spacing: 14
                Label { text: view.store.t("ui.inviteCode"); font.weight: 650 }
                VynField {
                    id: codeField
                    objectName: "lan-code"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 52
                    text: view.dialog.code
                    placeholderText: view.store.t("interface.pasteTheCodeFromYourFriendLauncher")
                    maximumLength: 512
                    enabled: !view.dialog.busy
                    Accessible.name: view.store.t("interface.friendCode")
                    onTextEdited: view.dialog.code = text
                    onAccepted: view.dialog.run("join")
                }
                Hint { text: view.store.t("interface.theHostMustKeepTheWorldOpenAndThe") }
            }

            VynButton {
                objectName: "lan-sign-in"
                visible: view.dialog.accountId === ""
                Layout.alignment: Qt.AlignLeft
                glyph: "user"
                text: view.store.t("interface.signInToVyn")
                enabled: !view.dialog.busy
                onClicked: if (view.store) view.store.openVynAccount()
            }

            Divider {}

            RowLayout {
                Layout.fillWidth: true
                spacing: 20
                Glyph { name: "lock" }
                Label {
                    text: view.store.t("interface.connectionThroughTheVynRelay")
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 21
                }
                VynButton {
                    objectName: "lan-primary"
                    Layout.preferredHeight: 50
                    primary: true
                    readonly property bool guest: view.dialog.tab === "guest"
                    text: guest ? view.store.t("ui.connect") : view.store.t("ui.shareWorld")
                    glyph: guest ? "play" : "globe"
                    enabled: Rules.primaryEnabled({
                        busy: view.dialog.busy, transitioning: view.dialog.transitioningAccount,
                        accountId: view.dialog.accountId, tab: view.dialog.tab,
                        port: view.dialog.port, code: view.dialog.code
                    })
                    onClicked: view.dialog.run(guest ? "join" : "host")
                }
            }
        }

        PanelSurface {
            objectName: "lan-live"
            visible: view.live
            Layout.fillWidth: true
            Layout.preferredHeight: liveColumn.implicitHeight + 48
            radius: UiTheme.radius(18)
            color: UiTheme.surface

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
                        Label {
                            text: view.hosting ? view.store.t("copy.lanPlay.yourWorld") : view.store.t("interface.friendWorld")
                            font.pixelSize: UiTheme.fontSize(24)
                            font.weight: 650
                        }
                        RowLayout {
                            spacing: 12
                            Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: UiTheme.success }
                            VynText {
                                text: view.hosting ? view.store.t("ui.online") : view.store.t("ui.connectionIsReady")
                                textFormat: Text.PlainText
                                color: UiTheme.success
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                            VynText {
                                objectName: "lan-player-limit"
                                visible: view.hosting
                                text: view.store.plural("lan.playerLimit", Rules.playerLimit(view.session))
                                textFormat: Text.PlainText
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                        }
                    }
                    VynButton {
                        objectName: "lan-test"
                        visible: view.hosting
                        glyph: "refresh"
                        hint: view.store.t("interface.checkConnection")
                        loading: view.dialog.operation === "test"
                        enabled: !view.dialog.busy
                        background: Item {}
                        onClicked: view.dialog.run("test")
                    }
                    VynButton {
                        objectName: "lan-stop"
                        glyph: "disconnect"
                        hint: view.hosting ? view.store.t("ui.stopSharing") : view.store.t("copy.lanPlay.disconnect")
                        enabled: !view.dialog.busy
                        background: Item {}
                        onClicked: view.dialog.run("stop")
                    }
                }

                // The invitation card: one click copies the code.
                Item {
                    id: inviteCard
                    objectName: "lan-invite-card"
                    visible: view.hosting
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.preferredHeight: 82
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: view.store.t("interface.copyCode")
                    Accessible.onPressAction: view.dialog.copyText(view.session.invite, "invite")
                    Keys.onSpacePressed: view.dialog.copyText(view.session.invite, "invite")
                    Keys.onReturnPressed: view.dialog.copyText(view.session.invite, "invite")
                    readonly property bool inviteCopied: view.dialog.copied === "invite"
                    scale: inviteArea.pressed ? 0.99 : 1
                    Behavior on scale { enabled: UiMotion.enabled; NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic } }

                    Rectangle {
                        anchors.fill: parent
                        radius: UiTheme.radius(14)
                        color: inviteArea.containsMouse ? UiTheme.hover : UiTheme.raised
                        border.color: parent.activeFocus ? UiTheme.accent : UiTheme.line
                        Behavior on color { enabled: UiMotion.enabled; ColorAnimation { duration: UiMotion.duration(180) } }
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 14
                        Rectangle {
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            radius: UiTheme.radius(11)
                            color: UiTheme.selected
                            Glyph {
                                anchors.centerIn: parent
                                name: inviteCard.inviteCopied ? "check" : "copy"
                                color: inviteCard.inviteCopied ? UiTheme.success : UiTheme.accent
                            }
                        }
                        Label {
                            objectName: "lan-invite-text"
                            text: inviteCard.inviteCopied ? view.store.t("copy.lanPlay.invitationCopied")
                                                             : view.store.t("copy.lanPlay.copyInvitation")
                            font.pixelSize: UiTheme.fontSize(17)
                            font.weight: 650
                        }
                        Glyph {
                            name: inviteCard.inviteCopied ? "check" : "arrow"
                            color: inviteCard.inviteCopied ? UiTheme.success
                                                              : inviteArea.containsMouse ? UiTheme.text : UiTheme.muted
                            transform: Translate {
                                x: inviteArea.containsMouse ? 3 : 0
                                Behavior on x { enabled: UiMotion.enabled; NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic } }
                            }
                        }
                    }
                    MouseArea {
                        id: inviteArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: view.dialog.copyText(view.session.invite, "invite")
                    }
                }

                RowLayout {
                    visible: view.hosting
                    Layout.fillWidth: true
                    AbstractButton {
                        id: detailsToggle
                        objectName: "lan-details-toggle"
                        implicitHeight: 42
                        implicitWidth: detailsRow.implicitWidth + 20
                        checkable: true
                        checked: view.dialog.details
                        hoverEnabled: true
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: view.store.t("interface.onThisPc")
                        Accessible.checkable: true
                        Accessible.checked: view.dialog.details
                        onClicked: {
                            view.dialog.details = !view.dialog.details
                            checked = Qt.binding(function () { return view.dialog.details })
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
                                text: view.store.t("interface.onThisPc")
                                textFormat: Text.PlainText
                                font.pixelSize: UiTheme.fontSize(15)
                                color: detailsToggle.hovered ? UiTheme.text : UiTheme.muted
                            }
                            Glyph {
                                name: "arrow"
                                rotation: view.dialog.details ? 90 : 0
                                Behavior on rotation { enabled: UiMotion.enabled; NumberAnimation { duration: UiMotion.duration(200); easing.type: Easing.OutCubic } }
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    VynText {
                        text: view.store.t("ui.port") + " " + String(view.session.port !== undefined && view.session.port !== null
                                                               ? view.session.port : view.dialog.port)
                        textFormat: Text.PlainText
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }

                Collapse {
                    id: detailsPanel
                    objectName: "lan-details"
                    Layout.fillWidth: true
                    expanded: view.hosting && view.dialog.details
                    ColumnLayout {
                        width: parent.width
                        spacing: 14
                        Label { text: view.store.t("interface.addressForASecondClient"); color: UiTheme.muted; font.pixelSize: UiTheme.fontSize(14) }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            ReadOnlyField {
                                objectName: "lan-host-address"
                                text: String(view.session.address || "")
                                Accessible.name: view.store.t("interface.hostAddress")
                            }
                            CopyButton { objectName: "lan-copy-host-address"; hint: view.store.t("interface.copyHostAddress") }
                        }
                        Label {
                            text: view.store.t("interface.multiplayerDirectConnectionASecondClientNeedsADifferent")
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 21
                        }
                        Label { text: view.store.t("ui.inviteCode"); color: UiTheme.muted; font.pixelSize: UiTheme.fontSize(14) }
                        ReadOnlyField {
                            objectName: "lan-invite-field"
                            text: String(view.session.invite || "")
                            Accessible.name: view.store.t("ui.inviteCode")
                        }
                    }
                }

                ColumnLayout {
                    objectName: "lan-guest-block"
                    visible: view.session.role === "guest"
                    Layout.fillWidth: true
                    spacing: 14
                    Label { text: view.store.t("interface.serverAddress"); font.weight: 650 }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        ReadOnlyField {
                            objectName: "lan-server-address"
                            text: String(view.session.address || "")
                            Accessible.name: view.store.t("interface.serverAddress")
                        }
                        CopyButton { objectName: "lan-copy-server-address"; hint: view.store.t("interface.copyServerAddress") }
                    }
                    Hint { text: view.store.t("interface.inMinecraftOpenMultiplayerDirectConnection") }
                }

                RowLayout {
                    objectName: "lan-test-result"
                    visible: !!view.dialog.testResult
                    Layout.fillWidth: true
                    Glyph { name: "check"; color: UiTheme.success }
                    Label { text: view.store.t("interface.connectionWorks"); color: UiTheme.success; font.pixelSize: UiTheme.fontSize(14) }
                    VynText {
                        text: (view.dialog.testResult ? String(view.dialog.testResult.elapsedMs) : "") + " " + view.store.t("interface.ms")
                        textFormat: Text.PlainText
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }

                Divider {}

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 9
                    Glyph { Layout.alignment: Qt.AlignTop; name: view.hosting ? "monitor" : "lock" }
                    Label {
                        Layout.alignment: Qt.AlignTop
                        text: view.hosting ? view.store.t("copy.lanPlay.keepTheLauncherAndWorldOpenWhilePlaying")
                                           : view.store.t("copy.lanPlay.aCompatibleMinecraftVersionAndModsAreRequired")
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 21
                    }
                }
            }
        }

        PixelLoader {
            objectName: "lan-progress"
            visible: view.dialog.busy && view.dialog.operation !== "test"
            active: visible
            text: view.dialog.operation === "detect" ? view.store.t("copy.lanPlay.findingLanWorlds")
                  : view.dialog.operation === "stop" ? view.store.t("copy.lanPlay.closingConnection")
                  : view.store.t("copy.lanPlay.checkingConnection")
        }

        VynError {
            objectName: "lan-error"
            Layout.fillWidth: true
            maximumBodyHeight: 80
            message: view.dialog.error !== "" ? view.dialog.error
                     : view.dialog.statusError !== "" ? view.dialog.statusError
                     : view.session.error ? String(view.session.error) : ""
        }
    }
}
