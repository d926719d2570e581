pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The bottom of the thread: the notes, the text area with its send button,
// the countdown of the core's cooldown and the byte counter.
ColumnLayout {
    id: composer

    required property var thread

    readonly property alias compose: compose
    readonly property alias sendButton: sendButton
    readonly property alias composeScroll: composeScroll
    readonly property alias countdownLine: countdownLine
    readonly property alias byteCounter: byteCounter

    spacing: 0

    VynText {
        id: offlineNote
        visible: composer.thread.history !== null && composer.thread.history.connection !== "connected"
        Layout.fillWidth: true
        Layout.bottomMargin: 10
        text: composer.thread.store.t("interface.noConnectionMessagesWillRemainQueued")
        font.pixelSize: 14
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    VynText {
        id: cannotSendNote
        visible: !composer.thread.canSend
        Layout.fillWidth: true
        Layout.bottomMargin: 10
        text: composer.thread.store.t("interface.onlyFriendsCanSendMessagesHistoryIsSavedOn")
        font.pixelSize: 14
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    Rectangle {
        id: box
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(110, Math.max(56, compose.contentHeight)) + 20
        radius: UiTheme.radius(14)
        color: UiTheme.raised
        border.color: compose.activeFocus ? UiTheme.accent : UiTheme.line

        RowLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10

            ScrollView {
                id: composeScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: availableWidth
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                TextArea {
                    id: compose
                    text: composer.thread.draft
                    placeholderText: composer.thread.store.t("interface.message")
                    placeholderTextColor: UiTheme.muted
                    color: UiTheme.text
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(16)
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    selectionColor: UiTheme.accent
                    selectedTextColor: UiTheme.accentInk
                    background: null
                    padding: 4
                    enabled: composer.thread.canSend
                    Accessible.name: composer.thread.store.t("copy.chatThread.messagePrefix")
                                     + (composer.thread.peer && composer.thread.peer.name ? String(composer.thread.peer.name) : "")

                    onTextChanged: {
                        if (composer.thread.draft !== text)
                            composer.thread.draft = text
                    }

                    // Return sends, once per press; Shift+Return and a running
                    // composition of the input method keep their own meaning.
                    Keys.onPressed: function (event) {
                        if (event.key !== Qt.Key_Return || (event.modifiers & Qt.ShiftModifier)
                                || compose.inputMethodComposing || compose.preeditText !== "")
                            return
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            composer.thread.send()
                    }
                }
            }

            VynButton {
                id: sendButton
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.alignment: Qt.AlignBottom
                primary: true
                glyph: "arrow"
                hint: composer.thread.store.t("interface.sendMessage")
                enabled: composer.thread.sendable
                onClicked: composer.thread.send()
            }
        }
    }

    VynText {
        id: countdownLine
        visible: composer.thread.remaining > 0
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: composer.thread.store.t("chat.wait").replace("{seconds}", String(composer.thread.remaining))
        font.pixelSize: 14
        color: UiTheme.muted
        horizontalAlignment: Text.AlignRight
    }

    VynText {
        id: byteCounter
        visible: composer.thread.bytes > 3500
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: composer.thread.bytes + " " + composer.thread.store.t("interface.messageBytes")
        font.pixelSize: 14
        color: composer.thread.bytes > 4000 ? UiTheme.danger : UiTheme.muted
        horizontalAlignment: Text.AlignRight
    }
}
