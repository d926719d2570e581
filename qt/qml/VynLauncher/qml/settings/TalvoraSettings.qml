pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The linked-network switch of the advanced section, and a way to sign in to
// the web account while none is signed in. Proposes its one key as a patch.
ColumnLayout {
    id: talvora

    property Main store
    property bool active: false
    readonly property bool settled: true
    readonly property bool signedIn: {
        const session = store ? store.vyn : null
        return session !== null && session !== undefined && !!session.accountId
    }

    signal changed(var patch)

    spacing: 18

    VynText {
        Layout.fillWidth: true
        text: "Talvora"
        textFormat: Text.PlainText
        font.family: UiTheme.fontFamily
        font.pixelSize: 18
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    SettingToggle {
        objectName: "settings-talvora-bridge"
        Layout.fillWidth: true
        glyph: "globe"
        label: talvora.store ? talvora.store.t("settings.talvoraBridge") : ""
        description: talvora.store ? talvora.store.t("settings.talvoraBridgeHint") : ""
        value: !!(talvora.store && talvora.store.settings) && talvora.store.settings.talvoraBridge === true
        onRequested: wanted => talvora.changed({ talvoraBridge: wanted })
    }

    VynButton {
        objectName: "settings-talvora-sign-in"
        visible: !talvora.signedIn
        glyph: "user"
        text: talvora.store ? talvora.store.t("interface.signInToVyn") : ""
        onClicked: talvora.store.openVynAccount()
    }
}
