pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher
import "StoreValues.js" as Values

// The popup in which the player picks the Minecraft account the game starts
// with, signs in, imports and deletes accounts. It opens beside the button that
// was pressed and follows it. `generation`, the round of its requests, turns
// every pending answer stale when the menu moves on; `importing` outlives a
// close so a reopened menu keeps its controls disabled until the run ends.
T.Popup {
    id: menu

    property Main store
    property string page: "accounts"
    property bool working: false
    property bool importing: false
    property string error: ""
    property string result: ""
    property var sources: []
    property alias generation: requests.round
    property string pendingDelete: ""
    property Item anchorItem: null
    property real pageOffset: 0
    readonly property bool settled: opened && !heightAnimation.running && !pageEntrance.running

    readonly property var settings: store && store.settings ? store.settings : ({})
    readonly property string accountId: settings.accountId ? String(settings.accountId) : ""
    readonly property string playerName: settings.name ? String(settings.name) : ""
    readonly property string localName: settings.localName ? String(settings.localName) : ""
    readonly property var rows: store ? Values.toList(store.startup.accountRows) : []
    readonly property bool localShown: localName !== "" || (accountId === "" && playerName !== "")
    readonly property string localEntryName: localName !== "" ? localName : playerName
    readonly property bool nicknameValid: /^[A-Za-z0-9_]{3,16}$/.test(nicknamePage.field.text)
    readonly property Item nicknameInput: nicknamePage.field
    readonly property Item accountList: accountsPage.accountView

    // Detection and sign-in: a new round or a close drops their answers.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: menu.store ? menu.store.requests : null
    }
    // An import run and a deletion, whose answers still act (the next pair,
    // the selection) once the menu moved on: no round lets them go, only the
    // menu's going away.
    readonly property RequestScope runs: RequestScope {
        router: menu.store ? menu.store.requests : null
    }

    function openAt(anchor) {
        requests.next()
        anchorItem = anchor || null
        page = "accounts"
        working = importing
        error = ""
        result = ""
        pendingDelete = ""
        if (store)
            store.startup.refreshAccounts()
        nicknamePage.field.text = localName !== "" ? localName : accountId === "" ? playerName : ""
        place(anchorItem)
        open()
        Qt.callLater(menu.focusSelection)
    }

    // Where the window's content starts: under the 40 px title bar and its
    // gap, so the menu never covers the status or the window buttons.
    readonly property int topBound: 48

    function place(anchor: var): void {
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

    function selectedIndex(): var {
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i] && String(rows[i].id) === accountId)
                return i
        }
        return -1
    }

    function focusSelection(): void {
        if (!opened || page !== "accounts")
            return
        const index = selectedIndex()
        if (index < 0 && accountId === "" && localShown)
            accountsPage.localRow.choice.forceActiveFocus()
        else if (rows.length > 0)
            focusAccount(Math.max(0, index))
    }

    function focusAccount(index: var): var {
        if (working)
            return
        if (index >= rows.length && localShown) {
            accountsPage.localRow.choice.forceActiveFocus()
            return
        }
        if (rows.length === 0)
            return
        const clamped = Math.max(0, Math.min(index, rows.length - 1))
        accountsPage.accountView.currentIndex = clamped
        accountsPage.accountView.positionViewAtIndex(clamped, ListView.Contain)
        Qt.callLater(function () {
            if (!menu.opened || menu.page !== "accounts")
                return
            const row = accountsPage.accountView.itemAtIndex(clamped)
            if (row)
                row.choice.forceActiveFocus()
        })
    }

    function choose(account: var): var {
        if (working || !store || !account)
            return
        working = true
        const expected = requests.next()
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

    function chooseNickname(): void {
        if (!working && nicknameValid)
            choose({ id: "", name: nicknamePage.field.text })
    }

    function detect(path: var): var {
        if (working || !store)
            return
        working = true
        page = "import"
        error = ""
        sources = []
        requests.next()
        requests.mc("detect_accounts", { path: path ? String(path) : "" }, function (value) {
            sources = Values.toList(value)
            working = false
        }, function (message) {
            fail(message)
        })
    }

    function importable(): var {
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
        const expected = requests.next()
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
                store.startup.refreshAccounts()
                return
            }
            const pair = pending.shift()
            runs.mc("account_import", {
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

    function microsoft(): var {
        if (working || !store)
            return
        working = true
        error = ""
        page = "microsoft"
        requests.next()
        requests.mc("microsoft_login", {}, function (value) {
            working = false
            store.startup.refreshAccounts()
            choose(value)
        }, function (message) {
            fail(message)
        })
    }

    function cancelMicrosoft(): void {
        requests.next()
        // Past the scopes: closing the sign-in leaves the menu idle, and an
        // idle closed menu is unloaded, yet a failed cancel still reaches the
        // banner.
        if (store)
            store.mc("microsoft_cancel", {})
        working = false
        page = "accounts"
    }

    function remove(account: var): var {
        if (working || !store || !account)
            return
        const id = String(account.id)
        if (pendingDelete !== id) {
            pendingDelete = id
            return
        }
        working = true
        const expected = requests.next()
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
        runs.mc("account_delete", { id: id }, function () {
            store.startup.refreshAccounts()
            if (accountId === id)
                store.saveSettings({ accountId: "", name: localName }, finish, failed)
            else
                finish()
        }, failed)
    }

    function fail(message: var): void {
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
        requests.next()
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

                    AccountListPage {
                        id: accountsPage
                        width: parent.width
                        visible: menu.page === "accounts"
                        store: menu.store
                        rows: menu.rows
                        accountId: menu.accountId
                        pendingDelete: menu.pendingDelete
                        working: menu.working
                        localShown: menu.localShown
                        localEntryName: menu.localEntryName
                        onChose: account => menu.choose(account)
                        onRemoveRequested: account => menu.remove(account)
                        onFocusRequested: index => menu.focusAccount(index)
                        onNicknameRequested: menu.page = "nickname"
                        onMicrosoftRequested: menu.microsoft()
                    }

                    AccountNicknamePage {
                        id: nicknamePage
                        visible: menu.page === "nickname"
                        store: menu.store
                        working: menu.working
                        nicknameValid: menu.nicknameValid
                        error: menu.error
                        onSubmitted: menu.chooseNickname()
                    }

                    // Microsoft: the wait for the sign-in the core runs.
                    AccountPage {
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

                    AccountImportPage {
                        visible: menu.page === "import"
                        store: menu.store
                        working: menu.working
                        sources: menu.sources
                        importable: menu.importable()
                        onDetectRequested: path => menu.detect(path)
                        onImportRequested: rows => menu.importRows(rows)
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

            AccountActions {
                width: parent.width
                store: menu.store
                page: menu.page
                working: menu.working
                onBackRequested: menu.page = "accounts"
                onNicknameRequested: menu.page = "nickname"
                onImportRequested: menu.detect("")
                onMicrosoftRequested: menu.microsoft()
                onCloseRequested: menu.close()
            }
        }
    }
}
