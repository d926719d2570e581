pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The account menu's nickname page: an offline name, checked as it is typed.
AccountPage {
    id: page

    required property var store
    required property bool working
    required property bool nicknameValid
    required property string error
    readonly property alias field: nicknameField
    // Its one request opens a link: nothing reads the answer, and a failure
    // reaches the banner unless the page is gone by then.
    readonly property RequestScope requests: RequestScope {
        router: page.store ? page.store.requests : null
    }

    signal submitted()

    spacing: 12

    VynText {
        text: page.store.t("ui.offlineSignIn")
        font.pixelSize: UiTheme.fontSize(16)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }
    RowLayout {
        width: parent.width
        spacing: 8
        SkinHead {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            store: page.store
            name: nicknameField.text
        }
        VynField {
            id: nicknameField
            objectName: "account-nickname"
            Layout.fillWidth: true
            maximumLength: 16
            placeholderText: page.store.t("ui.playerUsername")
            onAccepted: page.submitted()
        }
        VynButton {
            primary: true
            glyph: "check"
            enabled: !page.working && page.nicknameValid
            onClicked: page.submitted()
        }
    }
    VynText {
        objectName: "account-purchase-notice"
        width: parent.width
        text: page.store.t("ui.playingRequiresAPurchasedCopyOfMinecraft")
        // A plain notice until something on this page was refused.
        color: page.error !== "" ? UiTheme.danger : UiTheme.text
        font.pixelSize: UiTheme.fontSize(14)
        wrapMode: Text.Wrap
    }
    VynButton {
        glyph: "arrow"
        text: page.store.t("ui.buyMinecraft")
        onClicked: page.requests.request("open_link", { target: "minecraft-buy" }, null, null, null)
    }
    VynText {
        width: parent.width
        text: page.store.t("ui.vYNHubIsAnUnofficialProductNotApprovedByOrAssociatedWithMojangOrMicrosoft")
        color: "#9ba8ba"
        font.pixelSize: UiTheme.fontSize(14)
        wrapMode: Text.Wrap
    }
}
