pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// What the workshop shows without a web account: a call to sign in.
ColumnLayout {
    id: signedOut

    required property Main store

    signal signInRequested()

    spacing: 18

    Item { Layout.fillHeight: true }
    Glyph {
        Layout.alignment: Qt.AlignHCenter
        name: "user"
        size: 48
    }
    VynText {
        Layout.alignment: Qt.AlignHCenter
        text: signedOut.store.t("interface.signInToVyn")
        font.pixelSize: UiTheme.fontSize(24)
        font.weight: 650
    }
    VynText {
        objectName: "workshop-sign-in-hint"
        Layout.fillWidth: true
        text: signedOut.store.t("workshop.signInHint")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: UiTheme.muted
    }
    VynButton {
        Layout.alignment: Qt.AlignHCenter
        text: signedOut.store.t("interface.signInToVyn")
        glyph: "user"
        onClicked: signedOut.signInRequested()
    }
    Item { Layout.fillHeight: true }
}
