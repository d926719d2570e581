pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "LanPlay.js" as Rules
import "StoreValues.js" as Values

// The play-together dialog: shares a world open on this PC through the core's
// relay or joins a friend's by invite code. It lives for the whole run and
// keeps the session as the core last reported it; only its body is unloaded
// while hidden.
VynDialog {
    id: dialog

    property Main store
    property string tab: "host"
    property string port: ""
    property string code: ""
    property var session: ({ active: false })
    property var found: []
    property string operation: ""
    property string error: ""
    property string statusError: ""
    property string copied: ""
    property var testResult: null
    property bool details: false
    // The actions' round: a showing, another account or a closed view detaches
    // the action in flight, and the router gives back the busy flag when its
    // answer comes.
    property alias epoch: actions.round
    // Every new round drops the status poll in flight.
    property alias revision: requests.round
    property bool polling: false
    property bool loading: false
    property bool transitioningAccount: false
    property string observedAccount: ""

    readonly property string accountId: store && store.vyn && store.vyn.accountId
                                        ? String(store.vyn.accountId) : ""
    readonly property bool replaying: !!store && store.hostEnv.captureName.startsWith("lan-")
    readonly property bool validPort: Rules.validPort(port)
    readonly property LanPlayBody body: bodyLoader.item as LanPlayBody
    readonly property bool contentReady: body !== null
    readonly property bool settled: !loading && (body === null || body.detailsSettled === true)
    readonly property int statusInterval: 2500
    readonly property alias copyTimer: copyTimer
    readonly property alias statusTimer: statusTimer

    title: store ? store.t("ui.playTogether") : ""
    headerSeparator: false
    busy: operation !== ""
    width: parent ? Math.min(760, parent.width - 48) : 760
    height: Math.min(parent ? parent.height - 96 : 744, (body ? body.bodyHeight : 0) + 112)
    initialFocusItem: session.active === true || !body ? null
                      : tab === "guest" ? body.codeControl : body.portControl

    // Seeded with the account the dialog is created under, so a first switch
    // from one account to another is a transition like any later one.
    Component.onCompleted: observedAccount = accountId

    onSettledChanged: {
        if (settled && opened)
            renderSettled()
    }
    onClosed: detachView()

    Connections {
        target: dialog.store ? dialog.store.vyn : null
        ignoreUnknownSignals: true
        function onAccountIdChanged() { dialog.accountChanged() }
    }

    Timer {
        id: copyTimer
        interval: 1800
        onTriggered: dialog.copied = ""
    }

    Timer {
        id: statusTimer
        interval: dialog.statusInterval
        repeat: true
        running: dialog.visible && !dialog.busy && !dialog.replaying && !!dialog.hostWindow
                 && dialog.hostWindow.visible && dialog.hostWindow.visibility !== Window.Minimized
        onTriggered: dialog.refresh()
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store ? dialog.store.requests : null
        onSettled: {
            dialog.polling = false
            dialog.loading = false
        }
    }

    readonly property RequestScope actions: RequestScope {
        id: actions
        router: dialog.store ? dialog.store.requests : null
    }

    function storeBusy(): bool { return !!store && store.busy === true }
    function setStoreBusy(value) { if (store) store.busy = value }

    function show(initialPort: var): void {
        if (busy || storeBusy())
            return
        actions.next()
        requests.next()
        polling = false
        loading = false
        error = ""
        statusError = ""
        copied = ""
        testResult = null
        details = false
        if (initialPort !== "" && initialPort !== 0 && initialPort !== undefined && initialPort !== null) {
            port = String(initialPort)
            tab = "host"
        }
        open()
        if (replaying)
            replay()
        else
            refresh()
    }

    function chooseTab(value) {
        if (busy || (value !== "host" && value !== "guest"))
            return
        tab = value
        error = ""
        Qt.callLater(function () {
            if (!dialog.visible || !dialog.body)
                return
            const target = value === "guest" ? dialog.body.codeControl : dialog.body.portControl
            if (target)
                target.forceActiveFocus()
        })
    }

    function refresh(): var {
        if (!visible || busy || polling || replaying || !store)
            return
        requests.next()
        polling = true
        loading = true
        requests.request("lan_session", { action: "status", args: {} }, function (answer) {
            statusError = ""
            const record = answer && typeof answer === "object" ? answer : { active: false }
            if (record.active === true && (accountId === "" || transitioningAccount))
                return
            if (record.active !== true)
                transitioningAccount = false
            session = record
        }, function (text) {
            statusError = String(text)
        })
    }

    function run(action: var): var {
        const reason = Rules.refusal({
            busy: busy, storeBusy: storeBusy(), accountId: accountId, transitioning: transitioningAccount,
            session: session, port: port, code: code
        }, action)
        if (reason !== "")
            return
        const owner = accountId
        requests.next()
        polling = false
        loading = false
        error = ""
        statusError = ""
        operation = action
        setStoreBusy(true)
        if (action !== "detect")
            testResult = null
        const args = { port: Rules.portNumber(port), invite: Rules.trimmedCode(code), accountId: owner }
        actions.request("lan_session", { action: action, args: args }, function (answer) {
            setStoreBusy(false)
            operation = ""
            if (action === "detect") {
                const list = Values.toList(answer)
                found = list
                if (list.length === 1)
                    port = String(list[0].port)
                else if (list.length === 0)
                    error = store.t("copy.lanPlay.noLanWorldsFoundEnterThePortShown")
            } else if (action === "test") {
                testResult = answer
            } else {
                session = answer && typeof answer === "object" ? answer : { active: false }
                details = false
                copied = ""
            }
        }, function (text) {
            setStoreBusy(false)
            operation = ""
            error = String(text)
        })
    }

    function copyText(value: var, key: var): void {
        if (value === undefined || value === null || String(value) === "")
            return
        try {
            store.hostEnv.bridge.copyText(String(value))
        } catch (failure) {
            details = true
            error = store.t("copy.lanPlay.couldNotCopyCopyTheCodeManually")
            return
        }
        copied = key
        copyTimer.restart()
    }

    function accountChanged(): void {
        actions.next()
        requests.next()
        polling = false
        loading = false
        operation = ""
        if (observedAccount !== "")
            transitioningAccount = true
        observedAccount = accountId
        session = { active: false }
        testResult = null
        copied = ""
        code = ""
        error = ""
        statusError = ""
        details = false
        if (visible)
            refresh()
    }

    function detachView(): void {
        actions.next()
        requests.next()
        polling = false
        loading = false
        operation = ""
        copied = ""
        copyTimer.stop()
    }

    function replay(): void {
        // The capture run's fixture is the page's own root-context input.
        const state = Rules.replayState(typeof captureLanResult === "object" ? captureLanResult : null, // qmllint disable unqualified
                                        store.hostEnv.captureName)
        session = state.session && typeof state.session === "object" ? state.session : { active: false }
        tab = state.tab !== undefined ? String(state.tab) : "host"
        port = state.port !== undefined && state.port !== null ? String(state.port) : ""
        code = state.code !== undefined && state.code !== null ? String(state.code) : ""
        details = state.details === true
        loading = false
    }

    Loader {
        id: bodyLoader
        anchors.fill: parent
        active: dialog.visible
        sourceComponent: LanPlayBody { dialog: dialog }
        onActiveChanged: {
            if (!active && dialog.store && dialog.store.hostEnv.memory)
                dialog.store.hostEnv.memory.reclaimLater()
        }
    }
}
