pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The account menu's bottom row: back, the ways to add an account, and close.
RowLayout {
    id: actions

    required property var store
    required property string page
    required property bool working

    signal backRequested()
    signal nicknameRequested()
    signal importRequested()
    signal microsoftRequested()
    signal closeRequested()

    objectName: "account-actions"
    spacing: 4

    VynButton {
        glyph: "back"
        hint: actions.store.t("common.back")
        background: null
        visible: actions.page !== "accounts"
        // A sign-in in progress is left through its cancel.
        enabled: !(actions.page === "microsoft" && actions.working)
        onClicked: actions.backRequested()
    }
    VynButton {
        glyph: "user-add"
        hint: actions.store.t("ui.offlineSignIn")
        background: null
        enabled: !actions.working
        onClicked: actions.nicknameRequested()
    }
    VynButton {
        glyph: "import"
        hint: actions.store.t("ui.importFromLauncher")
        enabled: !actions.working
        onClicked: actions.importRequested()
    }
    Item { Layout.fillWidth: true }
    VynButton {
        glyph: "user"
        hint: actions.store.t("accounts.microsoftSignIn")
        background: null
        enabled: !actions.working
        onClicked: actions.microsoftRequested()
    }
    VynButton {
        glyph: "close"
        hint: actions.store.t("common.close")
        background: null
        onClicked: actions.closeRequested()
    }
}
