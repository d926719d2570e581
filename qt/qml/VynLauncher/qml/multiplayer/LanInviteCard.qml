pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The invitation card of a hosted world: one click, Space or Return asks for
// the code to be copied.
Item {
    id: inviteCard

    required property var store
    required property bool inviteCopied

    signal copyRequested()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: inviteCard.store.t("interface.copyCode")
    Accessible.onPressAction: inviteCard.copyRequested()
    Keys.onSpacePressed: inviteCard.copyRequested()
    Keys.onReturnPressed: inviteCard.copyRequested()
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
        LanLabel {
            objectName: "lan-invite-text"
            text: inviteCard.inviteCopied ? inviteCard.store.t("copy.lanPlay.invitationCopied")
                                             : inviteCard.store.t("copy.lanPlay.copyInvitation")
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
        onClicked: inviteCard.copyRequested()
    }
}
