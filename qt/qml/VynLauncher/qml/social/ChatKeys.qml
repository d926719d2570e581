pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The thread's security panel, the confirmation of clearing or a key reset,
// and the banner that points to keys waiting for confirmation.
ColumnLayout {
    id: keys

    required property var thread

    readonly property alias securityPanel: securityPanel
    readonly property alias securityScroll: securityScroll
    readonly property alias securityBody: securityBody
    readonly property alias confirmationPanel: confirmationPanel
    readonly property alias confirmButton: confirmButton
    readonly property alias cancelButton: cancelButton
    readonly property alias banner: banner
    readonly property alias refreshButton: refreshButton
    readonly property alias resetButton: resetButton
    readonly property alias deviceBlocks: deviceBlocks

    spacing: 0

    Collapse {
        id: securityPanel
        Layout.fillWidth: true
        expanded: keys.thread.security

        ScrollView {
            id: securityScroll
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(220, securityBody.implicitHeight)
            clip: true
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            ColumnLayout {
                id: securityBody
                width: securityScroll.availableWidth
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 12

                    VynText {
                        Layout.fillWidth: true
                        text: keys.thread.store.t("interface.yourDeviceFingerprint")
                        font.weight: 650
                        wrapMode: Text.Wrap
                    }

                    VynButton {
                        id: refreshButton
                        glyph: "refresh"
                        background: Item {}
                        hint: keys.thread.store.t("interface.refreshKeys")
                        enabled: !keys.thread.busy
                        onClicked: keys.thread.action("refresh", {})
                    }
                }

                ChatFingerprint {
                    Layout.fillWidth: true
                    visible: keys.thread.history !== null
                    fingerprint: keys.thread.history && keys.thread.history.trust
                                 && typeof keys.thread.history.trust.fingerprint === "string"
                                 ? keys.thread.history.trust.fingerprint : ""
                }

                VynText {
                    Layout.fillWidth: true
                    text: keys.thread.store.t("interface.compareFingerprintsUsingAnotherCommunicationChannel")
                    font.pixelSize: 14
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                VynText {
                    Layout.fillWidth: true
                    text: keys.thread.store.t("interface.undeliveredMessagesAreStoredEncryptedOnTheServerFor")
                    font.pixelSize: 14
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                Repeater {
                    id: deviceBlocks
                    model: keys.thread.devices

                    delegate: ColumnLayout {
                        id: device
                        required property var modelData
                        readonly property bool waiting: keys.thread.hasPendingKey(modelData)
                        readonly property alias approveButton: approveButton

                        Layout.fillWidth: true
                        spacing: 9

                        VynText {
                            Layout.fillWidth: true
                            text: (keys.thread.peer && keys.thread.peer.name ? String(keys.thread.peer.name) : "")
                                  + " — " + String(device.modelData.label === undefined || device.modelData.label === null ? "" : device.modelData.label)
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: 650
                            wrapMode: Text.Wrap
                        }

                        ChatFingerprint {
                            Layout.fillWidth: true
                            fingerprint: typeof device.modelData.pendingFingerprint === "string" && device.modelData.pendingFingerprint !== ""
                                         ? device.modelData.pendingFingerprint
                                         : typeof device.modelData.fingerprint === "string" ? device.modelData.fingerprint : ""
                        }

                        VynText {
                            visible: device.waiting
                            Layout.fillWidth: true
                            text: keys.thread.store.t("interface.newDeviceOrKeyChange")
                            font.pixelSize: 14
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }

                        // The key approved is the one of this delegate's record,
                        // whose fingerprint is shown just above.
                        VynButton {
                            id: approveButton
                            visible: device.waiting
                            text: keys.thread.store.t("interface.confirmKey")
                            glyph: "check"
                            enabled: !keys.thread.busy
                            onClicked: keys.thread.action("approve", { device: device.modelData.id, key: device.modelData.pendingKey })
                        }
                    }
                }

                VynButton {
                    id: resetButton
                    Layout.bottomMargin: 12
                    danger: true
                    background: Item {}
                    text: keys.thread.store.t("interface.resetKeysOnThisPc")
                    enabled: !keys.thread.busy
                    onClicked: keys.thread.confirmation = "reset"
                }
            }
        }
    }

    Collapse {
        id: confirmationPanel
        Layout.fillWidth: true
        expanded: keys.thread.confirmation !== ""

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10

            VynText {
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: keys.thread.store.t(keys.thread.confirmation === "reset" ? "copy.chatThread.resetChatKeysQuestion"
                                                                  : "copy.chatThread.clearChatHistoryOnThisPcQuestion")
                font.weight: 650
                wrapMode: Text.Wrap
            }

            VynText {
                Layout.fillWidth: true
                text: keys.thread.store.t(keys.thread.confirmation === "reset" ? "copy.chatThread.friendsWillNeedToConfirmTheNewKey"
                                                                  : "copy.chatThread.yourContactWillKeepTheirCopy")
                font.pixelSize: 14
                color: UiTheme.muted
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.bottomMargin: 12
                spacing: 10

                VynButton {
                    id: cancelButton
                    text: keys.thread.store.t("common.cancel")
                    onClicked: keys.thread.confirmation = ""
                }

                VynButton {
                    id: confirmButton
                    danger: true
                    text: keys.thread.store.t(keys.thread.confirmation === "reset" ? "interface.reset" : "copy.chatThread.clear")
                    enabled: !keys.thread.busy
                    onClicked: {
                        const name = keys.thread.confirmation
                        if (name === "clear" || name === "reset")
                            keys.thread.action(name, { confirm: true })
                    }
                }
            }
        }
    }

    VynButton {
        id: banner
        Layout.fillWidth: true
        Layout.topMargin: 10
        visible: keys.thread.pending.length > 0 && !keys.thread.security
        glyph: "lock"
        text: keys.thread.store.t(keys.thread.trustedDevice ? "copy.chatThread.newDeviceVerifyKey"
                                               : "copy.chatThread.sendingIsWaitingForKeyConfirmation")
        onClicked: keys.thread.security = true
    }
}
