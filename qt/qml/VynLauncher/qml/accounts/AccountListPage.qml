pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher

// The account menu's first page: the stored accounts, the local nickname and,
// with neither, where to start.
Column {
    id: page

    required property var store
    required property var rows
    required property string accountId
    required property string pendingDelete
    required property bool working
    required property bool localShown
    required property string localEntryName
    readonly property alias accountView: accountView
    readonly property alias localRow: localRow

    signal chose(var account)
    signal removeRequested(var account)
    signal focusRequested(int index)
    signal nicknameRequested()
    signal microsoftRequested()

    spacing: 2

    ListView {
        id: accountView
        objectName: "account-list"
        width: parent.width
        height: Math.min(320, contentHeight)
        visible: count > 0
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: page.rows
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: AccountRow {
            id: row
            required property var modelData
            required property int index
            width: ListView.view.width
            store: page.store
            playerName: String(modelData.name || "")
            chosen: String(modelData.id) === page.accountId
            microsoft: modelData.offline !== true
            removable: true
            removeArmed: page.pendingDelete === String(modelData.id)
            working: page.working
            choiceName: "account-choice-" + modelData.id
            deleteText: page.store.t("ui.delete")
            onActivated: page.chose(modelData)
            onRemoveRequested: page.removeRequested(modelData)
            onUpRequested: page.focusRequested(index - 1)
            onDownRequested: page.focusRequested(index + 1)
        }
    }

    // No account yet: the first view says where to start, in words.
    AccountPage {
        objectName: "account-empty"
        spacing: 10
        visible: page.rows.length === 0 && !page.localShown

        VynText {
            width: parent.width
            text: page.store.t("accounts.noAccountYet")
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            wrapMode: Text.Wrap
        }
        VynButton {
            objectName: "account-empty-nickname"
            width: parent.width
            glyph: "user-add"
            text: page.store.t("ui.offlineSignIn")
            enabled: !page.working
            onClicked: page.nicknameRequested()
        }
        VynButton {
            objectName: "account-empty-microsoft"
            width: parent.width
            glyph: "user"
            text: page.store.t("accounts.microsoftSignIn")
            enabled: !page.working
            onClicked: page.microsoftRequested()
        }
    }

    AccountRow {
        id: localRow
        width: parent.width
        visible: page.localShown
        store: page.store
        playerName: page.localEntryName
        chosen: page.accountId === ""
        working: page.working
        choiceName: "account-choice-local"
        onActivated: page.chose({ id: "", name: page.localEntryName })
        onUpRequested: page.focusRequested(page.rows.length - 1)
    }
}
