pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "PictureAddress.js" as PictureAddress
import "StoreValues.js" as Values

// The product's web account: browser sign-in, the signed-in account, the game
// profile link code, a second sign-in provider and sign-out. The session store
// owns every request and answer; the dialog decides what shows and what is
// enabled.
VynDialog {
    id: dialog
    objectName: "vyn-account-dialog"

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string assets: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""
    property string section: "account"
    readonly property var session: store ? store.vyn : null
    readonly property var snapshot: session && session.snapshot ? session.snapshot : ({})
    readonly property var account: snapshot.account ? snapshot.account : null
    readonly property bool working: !!session && session.busy !== ""
    readonly property bool loading: !!session && session.loading === true
    readonly property bool waiting: !!session && session.deadline !== 0
    readonly property bool settled: !heightMotion.running
    readonly property var offered: snapshot.providers ? snapshot.providers : ({})
    // The service answered and offers no way in: say so, or the disabled
    // buttons are all the player sees.
    readonly property bool unavailable: !!session && session.known && !loading && account === null
                                        && offered.google !== true && offered.discord !== true
    // The core's lists arrive as sequences, which Array.isArray does not take.
    readonly property var bound: account ? Values.toList(account.providers) : []
    readonly property var addable: account ? ["google", "discord"].filter(id => bound.indexOf(id) < 0 && offered[id] === true) : []
    readonly property string avatar: account ? PictureAddress.accountAvatar(account.avatar) : ""
    readonly property string linkCommand: session && session.link && session.link.code !== undefined
                                          && session.link.code !== null ? "/vyn account " + String(session.link.code) : ""

    title: store ? store.t("ui.vYNAccount") : ""
    headingSize: 23
    headerSeparator: true
    squareCloseButton: true
    width: parent ? Math.min(660, parent.width - 48) : 660
    height: Math.min(parent ? parent.height - 48 : 760, content.implicitHeight + 126)

    Behavior on height {
        enabled: dialog.opened && UiMotion.enabled
        NumberAnimation {
            id: heightMotion
            duration: 220
            easing.type: Easing.BezierSpline
            easing.bezierCurve: UiMotion.settleCurve
        }
    }

    function providerLabel(id: var): var { return id === "google" ? "Google" : "Discord" }
    function providerImage(id: var): var { return assets + (id === "google" ? "google.svg" : "icons/discord.svg") }

    function show(destination) {
        section = destination ? String(destination) : "account"
        if (session)
            session.refresh()
        open()
    }

    function copyLink(): void {
        const text = linkCommand
        if (text === "")
            return
        try {
            hostEnv.bridge.copyText(text)
        } catch (failure) {
            // The clipboard is the system's; a refusal leaves the dialog as it is.
        }
    }

    // A browser sign-in left open in the dialog is abandoned with it.
    onClosed: if (session && session.busy === "login") session.action("cancel")

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 22

            RowLayout {
                Layout.fillWidth: true

                VynButton {
                    id: sectionButton
                    objectName: "vyn-account-section"
                    glyph: "user"
                    text: dialog.store ? dialog.store.t("interface.account") : ""
                    font.pixelSize: UiTheme.fontSize(15)
                    background: Rectangle {
                        radius: 10
                        color: dialog.section === "account" ? UiTheme.selected
                             : sectionButton.hovered ? UiTheme.hover : "transparent"
                    }
                    onClicked: dialog.section = "account"
                }
                Item { Layout.fillWidth: true }
                VynButton {
                    objectName: "vyn-account-refresh"
                    Layout.preferredWidth: 38
                    Layout.preferredHeight: 38
                    glyph: "refresh"
                    hint: dialog.store ? dialog.store.t("ui.update") : ""
                    background: null
                    enabled: !dialog.loading && !dialog.working
                    onClicked: dialog.session.refresh()
                }
            }

            ColumnLayout {
                objectName: "vyn-account-signin"
                visible: dialog.section === "account" && dialog.account === null
                Layout.fillWidth: true
                spacing: 16

                VynText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: dialog.store ? dialog.store.t("interface.signInToVyn") : ""
                    font.pixelSize: UiTheme.fontSize(24)
                    font.weight: 650
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    VynButton {
                        objectName: "vyn-account-login-google"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Google"
                        artwork: dialog.providerImage("google")
                        enabled: !dialog.working && dialog.offered.google === true
                        onClicked: dialog.session.action("login", { provider: "google" })
                    }
                    VynButton {
                        objectName: "vyn-account-login-discord"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Discord"
                        glyph: "discord"
                        enabled: !dialog.working && dialog.offered.discord === true
                        onClicked: dialog.session.action("login", { provider: "discord" })
                    }
                }
                VynText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: dialog.store ? dialog.store.t("interface.chooseASignInMethodAiAccessAndYour") : ""
                    color: UiTheme.muted
                }
                VynText {
                    objectName: "vyn-account-unavailable"
                    visible: dialog.unavailable
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: dialog.store ? dialog.store.t("interface.signInUnavailable") : ""
                }
            }

            ColumnLayout {
                objectName: "vyn-account-view"
                visible: dialog.section === "account" && dialog.account !== null
                Layout.fillWidth: true
                spacing: 18

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    Item {
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        ContentImage {
                            objectName: "vyn-account-avatar"
                            anchors.fill: parent
                            visible: dialog.avatar !== ""
                            store: dialog.store
                            source: dialog.avatar
                        }
                        Glyph {
                            objectName: "vyn-account-avatar-glyph"
                            anchors.centerIn: parent
                            visible: dialog.avatar === ""
                            name: "user"
                            size: 48
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        VynText {
                            objectName: "vyn-account-name"
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: dialog.account && dialog.account.name ? String(dialog.account.name) : ""
                            font.pixelSize: UiTheme.fontSize(23)
                            font.weight: 650
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 12
                            Repeater {
                                model: dialog.bound
                                Row {
                                    required property var modelData
                                    objectName: "vyn-account-chip"
                                    spacing: 6
                                    Image {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 18
                                        height: 18
                                        sourceSize: Qt.size(36, 36)
                                        fillMode: Image.PreserveAspectFit
                                        source: dialog.providerImage(String(parent.modelData))
                                    }
                                    VynText {
                                        objectName: "vyn-account-chip-label"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: dialog.providerLabel(String(parent.modelData))
                                        color: UiTheme.muted
                                        font.pixelSize: UiTheme.fontSize(15)
                                    }
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "vyn-account-minecraft"
                    Layout.fillWidth: true
                    Layout.preferredHeight: card.implicitHeight + 32
                    color: UiTheme.surface
                    border.width: 1
                    border.color: UiTheme.line
                    radius: UiTheme.radius(12)

                    ColumnLayout {
                        id: card
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12

                        RowLayout {
                            id: minecraftRow
                            Layout.fillWidth: true
                            spacing: 12
                            readonly property var linked: dialog.account && dialog.account.minecraft ? dialog.account.minecraft : null

                            Item {
                                Layout.preferredWidth: 36
                                Layout.preferredHeight: 36
                                SkinHead {
                                    objectName: "vyn-account-head"
                                    anchors.fill: parent
                                    visible: minecraftRow.linked !== null
                                    store: dialog.store
                                    name: minecraftRow.linked && minecraftRow.linked.name ? String(minecraftRow.linked.name) : ""
                                }
                                Glyph {
                                    anchors.centerIn: parent
                                    visible: minecraftRow.linked === null
                                    name: "minecraft"
                                    size: 32
                                    width: 32
                                    height: 32
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                VynText { text: "Minecraft"; color: UiTheme.muted; font.pixelSize: UiTheme.fontSize(14) }
                                VynText {
                                    objectName: "vyn-account-minecraft-name"
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                    text: minecraftRow.linked && minecraftRow.linked.name ? String(minecraftRow.linked.name)
                                          : dialog.store ? dialog.store.t("copy.vynAccountControls.linkYourGameProfile") : ""
                                }
                            }
                            VynButton {
                                objectName: "vyn-account-link"
                                trailingGlyph: "arrow"
                                text: (dialog.store ? dialog.store.t(minecraftRow.linked ? "copy.vynAccountControls.change" : "copy.vynAccountControls.link") : "")
                                enabled: !dialog.working
                                onClicked: dialog.session.action("minecraft_code")
                            }
                        }

                        Collapse {
                            objectName: "vyn-account-code"
                            Layout.fillWidth: true
                            expanded: dialog.linkCommand !== ""

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                VynField {
                                    objectName: "vyn-account-command"
                                    Layout.fillWidth: true
                                    readOnly: true
                                    text: dialog.linkCommand
                                    Accessible.name: dialog.store ? dialog.store.t("ui.linkMinecraft") : ""
                                }
                                VynButton {
                                    objectName: "vyn-account-copy"
                                    glyph: "copy"
                                    hint: dialog.store ? dialog.store.t("common.copy") : ""
                                    onClicked: dialog.copyLink()
                                }
                            }
                            VynText {
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: dialog.store ? dialog.store.t("interface.enterTheCommandOnTheVynServerTheCode") : ""
                                color: UiTheme.muted
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: dialog.addable
                        VynButton {
                            required property string modelData
                            objectName: "vyn-account-add-" + modelData
                            text: dialog.providerLabel(modelData)
                            glyph: "plus"
                            suffixArtwork: dialog.providerImage(modelData)
                            enabled: !dialog.working
                            onClicked: dialog.session.action("login", { provider: modelData, link: true })
                        }
                    }
                    Item { Layout.fillWidth: true }
                    VynButton {
                        objectName: "vyn-account-logout"
                        text: dialog.store ? dialog.store.t("ui.signOutOfVYN") : ""
                        glyph: "back"
                        danger: true
                        background: null
                        enabled: !dialog.working
                        onClicked: dialog.session.action("logout")
                    }
                }
            }

            ColumnLayout {
                objectName: "vyn-account-waiting"
                visible: dialog.waiting
                Layout.fillWidth: true
                spacing: 12
                PixelLoader { active: parent.visible }
                VynText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: dialog.store ? dialog.store.t("interface.finishSigningInUsingYourBrowser") : ""
                }
                VynButton {
                    objectName: "vyn-account-cancel"
                    glyph: "close"
                    text: dialog.store ? dialog.store.t("common.cancel") : ""
                    onClicked: dialog.session.action("cancel")
                }
            }

            VynText {
                objectName: "vyn-account-checking"
                visible: dialog.loading
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: dialog.store ? dialog.store.t("interface.checkingVynAccount") : ""
                color: UiTheme.muted
            }

            VynText {
                objectName: "vyn-account-error"
                visible: !!dialog.session && dialog.session.error !== ""
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: dialog.session ? dialog.session.error : ""
                color: UiTheme.danger
            }
        }
    }
}
