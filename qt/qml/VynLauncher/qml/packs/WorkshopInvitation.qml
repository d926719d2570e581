pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// An invitation to a shared pack, to join or decline.
ColumnLayout {
    id: invitation

    required property Main store
    required property string packName
    required property bool busy

    signal joinRequested()
    signal declineRequested()

    spacing: 18

    Glyph {
        name: "user-add"
        size: 48
    }
    VynText {
        Layout.fillWidth: true
        text: invitation.packName
        font.pixelSize: UiTheme.fontSize(24)
        font.weight: 650
        wrapMode: Text.Wrap
    }
    VynText {
        Layout.fillWidth: true
        text: invitation.store.t("interface.youHaveBeenInvitedToASharedModpack")
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }
    RowLayout {
        spacing: 12
        VynButton {
            primary: true
            text: invitation.store.t("ui.join")
            enabled: !invitation.busy
            onClicked: invitation.joinRequested()
        }
        VynButton {
            text: invitation.store.t("ui.decline")
            enabled: !invitation.busy
            onClicked: invitation.declineRequested()
        }
    }
}
