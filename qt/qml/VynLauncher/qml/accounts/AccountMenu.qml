pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import "StoreValues.js" as Values

// The popup in which the player picks the Minecraft account the game starts
// with, signs in, imports and deletes accounts. It opens beside the button that
// was pressed and follows it. `generation` turns every pending answer stale
// when the menu moves on; `importing` outlives a close so a reopened menu
// keeps its controls disabled until the run ends.
T.Popup {
    id: menu

    property var store
    property string page: "accounts"
    property bool working: false
    property bool importing: false
    property string error: ""
    property string result: ""
    property var sources: []
    property int generation: 0
    property string pendingDelete: ""
    property Item anchorItem: null
    property real pageOffset: 0
    readonly property bool settled: opened && !heightAnimation.running && !pageEntrance.running

    readonly property var settings: store && store.settings ? store.settings : ({})
    readonly property string accountId: settings.accountId ? String(settings.accountId) : ""
    readonly property string playerName: settings.name ? String(settings.name) : ""
    readonly property string localName: settings.localName ? String(settings.localName) : ""
    readonly property var rows: store ? Values.toList(store.accountRows) : []
    readonly property bool localShown: localName !== "" || (accountId === "" && playerName !== "")
    readonly property string localEntryName: localName !== "" ? localName : playerName
    readonly property bool nicknameValid: /^[A-Za-z0-9_]{3,16}$/.test(nicknameField.text)
    readonly property Item nicknameInput: nicknameField
    readonly property Item accountList: accountView

    function openAt(anchor) {
        generation += 1
        anchorItem = anchor || null
        page = "accounts"
        working = importing
        error = ""
        result = ""
        pendingDelete = ""
        if (store)
            store.refreshAccounts()
        nicknameField.text = localName !== "" ? localName : accountId === "" ? playerName : ""
        place(anchorItem)
        open()
        Qt.callLater(menu.focusSelection)
    }

    // Where the window's content starts: under the 40 px title bar and its
    // gap, so the menu never covers the status or the window buttons.
    readonly property int topBound: 48

    function place(anchor) {
        if (!anchor || !parent)
            return
        const p = anchor.mapToItem(parent, 0, 0)
        const maxX = parent.width - width - 12
        x = Math.max(12, Math.min(p.x + anchor.width - width, maxX))
        const above = p.y - height - 10
        const below = p.y + anchor.height + 10
        const maxY = parent.height - height - 12
        y = Math.max(topBound, Math.min(above >= topBound ? above : below, maxY))
    }

    function selectedIndex() {
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i] && String(rows[i].id) === accountId)
                return i
        }
        return -1
    }

    function focusSelection() {
        if (!opened || page !== "accounts")
            return
        const index = selectedIndex()
        if (index < 0 && accountId === "" && localShown)
            localRow.choice.forceActiveFocus()
        else if (rows.length > 0)
            focusAccount(Math.max(0, index))
    }

    function focusAccount(index) {
        if (working)
            return
        if (index >= rows.length && localShown) {
            localRow.choice.forceActiveFocus()
            return
        }
        if (rows.length === 0)
            return
        const clamped = Math.max(0, Math.min(index, rows.length - 1))
        accountView.currentIndex = clamped
        accountView.positionViewAtIndex(clamped, ListView.Contain)
        Qt.callLater(function () {
            if (!menu.opened || menu.page !== "accounts")
                return
            const row = accountView.itemAtIndex(clamped)
            if (row)
                row.choice.forceActiveFocus()
        })
    }

    function choose(account) {
        if (working || !store || !account)
            return
        working = true
        generation += 1
        const expected = generation
        const id = account.id ? String(account.id) : ""
        const name = account.name ? String(account.name) : ""
        let kept = ""
        if (id === "")
            kept = name
        else if (localName !== "")
            kept = localName
        else if (accountId === "")
            kept = playerName
        store.saveSettings({ accountId: id, name: name, localName: kept }, function () {
            if (generation !== expected)
                return
            working = false
            close()
        }, function (message) {
            if (generation === expected)
                fail(message)
        })
    }

    function chooseNickname() {
        if (!working && nicknameValid)
            choose({ id: "", name: nicknameField.text })
    }

    function detect(path) {
        if (working || !store)
            return
        working = true
        page = "import"
        error = ""
        sources = []
        generation += 1
        const expected = generation
        store.mc("detect_accounts", { path: path ? String(path) : "" }, function (value) {
            if (generation !== expected)
                return
            sources = Values.toList(value)
            working = false
        }, function (message) {
            if (generation === expected)
                fail(message)
        })
    }

    function importable() {
        const found = []
        for (const source of Values.toList(sources)) {
            for (const account of (source ? Values.toList(source.accounts) : [])) {
                if (account && account.importable === true)
                    found.push({ source: source, account: account })
            }
        }
        return found
    }

    function importRows(rows) {
        if (working || importing || !store)
            return
        working = true
        importing = true
        error = ""
        generation += 1
        const expected = generation
        const prefix = store.t("copy.accountMenu.importedPrefix")
        const pending = Array.prototype.slice.call(rows || [])
        const failures = []
        let count = 0
        const next = function () {
            if (pending.length === 0) {
                importing = false
                working = false
                if (generation === expected) {
                    error = failures.join("\n")
                    result = prefix + count
                }
                store.refreshAccounts()
                return
            }
            const pair = pending.shift()
            store.mc("account_import", {
                path: String(pair.source.path || ""),
                sourceId: String(pair.source.id || ""),
                uuid: String(pair.account.uuid || "")
            }, function () {
                count += 1
                if (generation === expected)
                    result = prefix + count
                next()
            }, function (message) {
                failures.push(String(pair.account.name || "") + ": " + String(message))
                next()
            })
        }
        next()
    }

    function microsoft() {
        if (working || !store)
            return
        working = true
        error = ""
        page = "microsoft"
        generation += 1
        const expected = generation
        store.mc("microsoft_login", {}, function (value) {
            if (generation !== expected)
                return
            working = false
            store.refreshAccounts()
            choose(value)
        }, function (message) {
            if (generation === expected)
                fail(message)
        })
    }

    function cancelMicrosoft() {
        generation += 1
        if (store)
            store.mc("microsoft_cancel", {})
        working = false
        page = "accounts"
    }

    function remove(account) {
        if (working || !store || !account)
            return
        const id = String(account.id)
        if (pendingDelete !== id) {
            pendingDelete = id
            return
        }
        working = true
        generation += 1
        const expected = generation
        const finish = function () {
            if (generation !== expected)
                return
            pendingDelete = ""
            working = false
        }
        const failed = function (message) {
            if (generation === expected)
                fail(message)
        }
        store.mc("account_delete", { id: id }, function () {
            store.refreshAccounts()
            if (accountId === id)
                store.saveSettings({ accountId: "", name: localName }, finish, failed)
            else
                finish()
        }, failed)
    }

    function fail(message) {
        working = false
        error = String(message)
    }

    parent: store ? store.overlayLayer : null
    padding: 6
    width: page === "import" ? 430 : 300
    height: Math.min(610, content.implicitHeight + 12)
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onWidthChanged: if (visible) place(anchorItem)
    onHeightChanged: if (visible) place(anchorItem)
    onAboutToHide: {
        if (page === "microsoft" && working)
            cancelMicrosoft()
        generation += 1
    }
    onPageChanged: {
        if (!opened)
            return
        pageEntrance.stop()
        if (!UiMotion.enabled) {
            pageOffset = 0
            pageHost.opacity = 1
            return
        }
        pageShift.from = page === "import" ? 12 : -12
        pageEntrance.start()
    }

    Connections {
        target: menu.store
        ignoreUnknownSignals: true
        function onAfterAnimating() {
            if (menu.visible)
                menu.place(menu.anchorItem)
        }
    }

    Behavior on height {
        enabled: menu.opened && UiMotion.enabled
        NumberAnimation {
            id: heightAnimation
            objectName: "account-height-transition"
            duration: UiMotion.duration(180)
            easing.type: Easing.OutCubic
        }
    }

    ParallelAnimation {
        id: pageEntrance
        objectName: "account-page-transition"
        NumberAnimation {
            target: pageHost
            property: "opacity"
            from: 0
            to: 1
            duration: UiMotion.duration(180)
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: pageShift
            target: menu
            property: "pageOffset"
            to: 0
            duration: UiMotion.duration(180)
            easing.type: Easing.OutCubic
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: UiMotion.duration(180) }
        NumberAnimation { property: "scale"; from: 0.98; to: 1; duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: UiMotion.duration(120) }
    }

    background: PanelSurface {
        color: UiTheme.raised
        radius: UiTheme.radius(16)
    }

    contentItem: Item {
        clip: true

        Column {
            id: content
            width: parent.width
            spacing: 6

            Item {
                width: parent.width
                height: pageHost.implicitHeight
                implicitHeight: pageHost.implicitHeight

                Column {
                    id: pageHost
                    x: menu.pageOffset
                    width: parent.width
                    spacing: 0

                    // Accounts: the rows and the local nickname.
                    Column {
                        width: parent.width
                        spacing: 2
                        visible: menu.page === "accounts"

                        ListView {
                            id: accountView
                            objectName: "account-list"
                            width: parent.width
                            height: Math.min(320, contentHeight)
                            visible: count > 0
                            clip: true
                            spacing: 2
                            boundsBehavior: Flickable.StopAtBounds
                            model: menu.rows
                            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                            delegate: AccountRow {
                                id: row
                                required property var modelData
                                required property int index
                                width: ListView.view.width
                                store: menu.store
                                playerName: String(modelData.name || "")
                                chosen: String(modelData.id) === menu.accountId
                                microsoft: modelData.offline !== true
                                removable: true
                                removeArmed: menu.pendingDelete === String(modelData.id)
                                working: menu.working
                                choiceName: "account-choice-" + modelData.id
                                deleteText: menu.store.t("ui.delete")
                                onActivated: menu.choose(modelData)
                                onRemoveRequested: menu.remove(modelData)
                                onUpRequested: menu.focusAccount(index - 1)
                                onDownRequested: menu.focusAccount(index + 1)
                            }
                        }

                        // No account yet: the first view says where to start, in words.
                        Column {
                            objectName: "account-empty"
                            x: 12
                            width: parent.width - 24
                            topPadding: 8
                            bottomPadding: 8
                            spacing: 10
                            visible: menu.rows.length === 0 && !menu.localShown

                            VynText {
                                width: parent.width
                                text: menu.store.t("accounts.noAccountYet")
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(14)
                                wrapMode: Text.Wrap
                            }
                            VynButton {
                                objectName: "account-empty-nickname"
                                width: parent.width
                                glyph: "user-add"
                                text: menu.store.t("ui.offlineSignIn")
                                enabled: !menu.working
                                onClicked: menu.page = "nickname"
                            }
                            VynButton {
                                objectName: "account-empty-microsoft"
                                width: parent.width
                                glyph: "user"
                                text: menu.store.t("accounts.microsoftSignIn")
                                enabled: !menu.working
                                onClicked: menu.microsoft()
                            }
                        }

                        AccountRow {
                            id: localRow
                            width: parent.width
                            visible: menu.localShown
                            store: menu.store
                            playerName: menu.localEntryName
                            chosen: menu.accountId === ""
                            working: menu.working
                            choiceName: "account-choice-local"
                            onActivated: menu.choose({ id: "", name: menu.localEntryName })
                            onUpRequested: menu.focusAccount(menu.rows.length - 1)
                        }
                    }

                    // Nickname: an offline name, checked as it is typed.
                    Column {
                        // Padded like the other popups; the account rows span the menu.
                        x: 12
                        width: parent.width - 24
                        topPadding: 8
                        bottomPadding: 8
                        spacing: 12
                        visible: menu.page === "nickname"

                        VynText {
                            text: menu.store.t("ui.offlineSignIn")
                            font.pixelSize: UiTheme.fontSize(16)
                            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                        }
                        RowLayout {
                            width: parent.width
                            spacing: 8
                            SkinHead {
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                store: menu.store
                                name: nicknameField.text
                            }
                            VynField {
                                id: nicknameField
                                objectName: "account-nickname"
                                Layout.fillWidth: true
                                maximumLength: 16
                                placeholderText: menu.store.t("ui.playerUsername")
                                onAccepted: menu.chooseNickname()
                            }
                            VynButton {
                                primary: true
                                glyph: "check"
                                enabled: !menu.working && menu.nicknameValid
                                onClicked: menu.chooseNickname()
                            }
                        }
                        VynText {
                            objectName: "account-purchase-notice"
                            width: parent.width
                            text: menu.store.t("ui.playingRequiresAPurchasedCopyOfMinecraft")
                            // A plain notice until something on this page was refused.
                            color: menu.error !== "" ? UiTheme.danger : UiTheme.text
                            font.pixelSize: UiTheme.fontSize(14)
                            wrapMode: Text.Wrap
                        }
                        VynButton {
                            glyph: "arrow"
                            text: menu.store.t("ui.buyMinecraft")
                            onClicked: menu.store.request("open_link", { target: "minecraft-buy" })
                        }
                        VynText {
                            width: parent.width
                            text: menu.store.t("ui.vYNHubIsAnUnofficialProductNotApprovedByOrAssociatedWithMojangOrMicrosoft")
                            color: "#9ba8ba"
                            font.pixelSize: UiTheme.fontSize(14)
                            wrapMode: Text.Wrap
                        }
                    }

                    // Microsoft: the wait for the sign-in the core runs.
                    Column {
                        // Padded like the other popups; the account rows span the menu.
                        x: 12
                        width: parent.width - 24
                        topPadding: 8
                        bottomPadding: 8
                        spacing: 14
                        visible: menu.page === "microsoft"

                        VynText {
                            text: menu.store.t("accounts.microsoftSignIn")
                            font.pixelSize: UiTheme.fontSize(17)
                            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                        }
                        PixelLoader {
                            active: menu.working
                            visible: menu.working
                        }
                        VynButton {
                            glyph: "close"
                            text: menu.store.t("common.cancel")
                            onClicked: menu.cancelMicrosoft()
                        }
                    }

                    // Import: other launchers' accounts.
                    Column {
                        // Padded like the other popups; the account rows span the menu.
                        x: 12
                        width: parent.width - 24
                        topPadding: 8
                        bottomPadding: 8
                        spacing: 9
                        visible: menu.page === "import"

                        RowLayout {
                            width: parent.width
                            spacing: 8
                            VynButton {
                                glyph: "refresh"
                                hint: menu.store.t("ui.update")
                                enabled: !menu.working
                                onClicked: menu.detect("")
                            }
                            VynButton {
                                glyph: "folder"
                                text: menu.store.t("ui.folder")
                                enabled: !menu.working
                                onClicked: {
                                    const bridge = menu.store.hostEnv.bridge
                                    if (!bridge || typeof bridge.pickDirectory !== "function")
                                        return
                                    const folder = bridge.pickDirectory(menu.store.t("ui.folder"))
                                    if (folder)
                                        menu.detect(folder)
                                }
                            }
                            Item { Layout.fillWidth: true }
                            VynButton {
                                glyph: "import"
                                text: menu.store.t("ui.importAll")
                                enabled: !menu.working && menu.importable().length > 0
                                onClicked: menu.importRows(menu.importable())
                            }
                        }

                        Flickable {
                            width: parent.width
                            height: Math.min(360, contentHeight)
                            contentHeight: sourceColumn.implicitHeight
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                            Column {
                                id: sourceColumn
                                width: parent.width
                                spacing: 10

                                Repeater {
                                    model: menu.sources

                                    Column {
                                        id: source
                                        required property var modelData
                                        width: sourceColumn.width
                                        spacing: 6

                                        VynText {
                                            text: String(source.modelData.name || "")
                                            font.pixelSize: UiTheme.fontSize(16)
                                            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                                        }
                                        Repeater {
                                            model: Values.toList(source.modelData.accounts)

                                            Rectangle {
                                                id: card
                                                required property var modelData
                                                width: source.width
                                                height: 44
                                                color: UiTheme.surface
                                                radius: UiTheme.radius(8)

                                                RowLayout {
                                                    anchors.fill: parent
                                                    anchors.leftMargin: 8
                                                    anchors.rightMargin: 6
                                                    spacing: 9
                                                    SkinHead {
                                                        Layout.preferredWidth: 28
                                                        Layout.preferredHeight: 28
                                                        store: menu.store
                                                        name: String(card.modelData.name || "")
                                                    }
                                                    VynText {
                                                        Layout.fillWidth: true
                                                        text: String(card.modelData.name || "")
                                                        font.pixelSize: UiTheme.fontSize(15)
                                                        elide: Text.ElideRight
                                                    }
                                                    VynButton {
                                                        Layout.preferredHeight: 32
                                                        implicitHeight: 32
                                                        glyph: "download"
                                                        hint: card.modelData.reason ? String(card.modelData.reason) : menu.store.t("common.import")
                                                        enabled: card.modelData.importable === true && !menu.working
                                                        onClicked: menu.importRows([{ source: source.modelData, account: card.modelData }])
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        PixelLoader {
                            active: menu.working
                            visible: menu.working
                        }
                    }
                }
            }

            Flickable {
                id: errorScroll
                objectName: "account-error-scroll"
                width: parent.width
                height: Math.min(120, errorText.implicitHeight)
                visible: menu.error !== ""
                contentHeight: errorText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                VynText {
                    id: errorText
                    width: errorScroll.width
                    text: menu.error
                    color: UiTheme.danger
                    font.pixelSize: UiTheme.fontSize(14)
                    wrapMode: Text.Wrap
                }
            }

            VynText {
                width: parent.width
                visible: menu.result !== ""
                text: menu.result
                color: "#8cceb4"
                font.pixelSize: UiTheme.fontSize(14)
                wrapMode: Text.Wrap
            }

            Rectangle {
                width: parent.width
                height: 1
                color: UiTheme.line
            }

            RowLayout {
                objectName: "account-actions"
                width: parent.width
                spacing: 4

                VynButton {
                    glyph: "back"
                    hint: menu.store.t("common.back")
                    background: null
                    visible: menu.page !== "accounts"
                    // A sign-in in progress is left through its cancel.
                    enabled: !(menu.page === "microsoft" && menu.working)
                    onClicked: menu.page = "accounts"
                }
                VynButton {
                    glyph: "user-add"
                    hint: menu.store.t("ui.offlineSignIn")
                    background: null
                    enabled: !menu.working
                    onClicked: menu.page = "nickname"
                }
                VynButton {
                    glyph: "import"
                    hint: menu.store.t("ui.importFromLauncher")
                    enabled: !menu.working
                    onClicked: menu.detect("")
                }
                Item { Layout.fillWidth: true }
                VynButton {
                    glyph: "user"
                    hint: menu.store.t("accounts.microsoftSignIn")
                    background: null
                    enabled: !menu.working
                    onClicked: menu.microsoft()
                }
                VynButton {
                    glyph: "close"
                    hint: menu.store.t("common.close")
                    background: null
                    onClicked: menu.close()
                }
            }
        }
    }
}
