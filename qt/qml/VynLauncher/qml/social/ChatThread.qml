pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "ChatTime.js" as ChatTime
import "FriendLists.js" as Lists

// One conversation of the signed-in owner with one peer. The core owns the
// messages, keys and send rate; every history record applied replaces what is
// shown. `epoch`, the round of its request scope, separates visits;
// `readRevision` orders latest-page loads within one.
ColumnLayout {
    id: thread

    property Main store
    property var peer: ({})
    property string owner: ""
    property bool active: false
    property bool canSend: false
    property bool reviewing: false
    property var history: null
    property string draft: ""
    property string operation: ""
    property string error: ""
    property bool security: false
    property string confirmation: ""
    property alias epoch: requests.round
    property int readRevision: 0
    property bool loading: false
    property bool reloadPending: false
    property bool reading: false
    property string lastRead: ""
    property real cooldownUntil: 0
    property int remaining: 0
    property bool follow: true
    // The longest wait the applied record asked for: a clock set back never
    // lengthens the countdown beyond it.
    property int cooldownCap: 0
    // The clock of the page, in milliseconds since 1970; tests put their own in.
    property var now: function () { return Date.now() }

    readonly property bool busy: operation !== ""
    readonly property string identity: owner + ":" + (peer && peer.id !== undefined && peer.id !== null ? String(peer.id) : "")
    readonly property var messages: !history ? [] : Array.isArray(history.messages) ? history.messages : Lists.list(history.messages)
    readonly property var devices: history && history.trust ? Lists.list(history.trust.devices).filter(function (device) {
        return device && device.active === true
    }) : []
    readonly property var pending: devices.filter(function (device) { return thread.hasPendingKey(device) })
    readonly property bool trustedDevice: devices.some(function (device) { return !thread.hasPendingKey(device) })
    readonly property int bytes: utf8Bytes(draft)
    readonly property bool sendable: canSend && !busy && remaining === 0 && draft.trim() !== "" && bytes <= 4000

    readonly property alias messageRows: messageRows
    readonly property alias messageList: messageBlock.messageList
    readonly property alias messageMetrics: messageBlock.messageMetrics
    readonly property alias compose: composer.compose
    readonly property alias sendButton: composer.sendButton
    readonly property alias countdownTimer: countdownTimer
    readonly property alias keys: keysBlock
    readonly property alias actions: actions
    readonly property alias chatActions: header.chatActions
    readonly property alias operationErrorScroll: operationErrorScroll

    // The identity the page was last cleared for.
    property string clearedIdentity: ""

    signal back()

    spacing: 0

    function hasPendingKey(device: var): bool {
        return !!device && typeof device.pendingKey === "string" && device.pendingKey !== ""
    }

    function utf8Bytes(value: var): var {
        const text = String(value === undefined || value === null ? "" : value)
        let total = 0
        for (let i = 0; i < text.length; ++i) {
            const unit = text.charCodeAt(i)
            if (unit < 0x80) {
                total += 1
            } else if (unit < 0x800) {
                total += 2
            } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.length
                       && text.charCodeAt(i + 1) >= 0xDC00 && text.charCodeAt(i + 1) <= 0xDFFF) {
                total += 4
                ++i
            } else {
                total += 3
            }
        }
        return total
    }

    function time(at: var): var { return ChatTime.time(at) }
    function dayKey(at: var): var { return ChatTime.dayKey(at) }
    function dayLabel(at: var): var {
        const language = store && store.settings ? store.settings.language : ""
        return ChatTime.dayLabel(at, now.call(null), language, key => store.t(key))
    }

    function reset(): void {
        clearedIdentity = identity
        requests.next()
        readRevision += 1
        loading = false
        reloadPending = false
        reading = false
        security = false
        operation = ""
        draft = ""
        error = ""
        confirmation = ""
        lastRead = ""
        history = null
        messageRows.rows = []
        follow = true
        cooldownUntil = 0
        remaining = 0
        cooldownCap = 0
    }

    // Read from `peer` itself: a handler of the identity's change may run
    // before another binding over `peer` has caught up.
    function peerId(): var {
        return peer && peer.id !== undefined && peer.id !== null ? String(peer.id) : ""
    }

    function ready(): var {
        return !reviewing && active && owner !== "" && peerId() !== ""
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: thread.store && thread.store.requests ? thread.store.requests : null
    }

    function chat(name, args, done, failed) {
        requests.request("chat", { action: name, args: args }, done, failed)
    }

    function load(): var {
        if (!ready())
            return
        if (busy || loading) {
            reloadPending = true
            return
        }
        loading = true
        readRevision += 1
        const revision = readRevision
        chat("history", { peer: peerId() }, function (value) {
            if (readRevision !== revision)
                return
            loading = false
            error = ""
            apply(value, true)
            flushReload()
        }, function (message) {
            if (readRevision !== revision)
                return
            loading = false
            error = String(message)
            flushReload()
        })
    }

    // Rows a keyed list can take: no message without an id, each id once.
    function keyedMessages(list) {
        return Lists.keyed(list, function () { console.warn("ChatThread: messages without an id or with a repeated id were left out") })
    }

    function apply(value, retainOlder) {
        const record = value && typeof value === "object" ? value : {}
        const incoming = keyedMessages(record.messages)
        const first = incoming.length > 0 ? Number(incoming[0].seq) || 0 : 0
        let messagesShown = incoming
        let more = record.more === true
        let tailFrom = -1
        if (retainOlder === true && first !== 0 && messages.length > 0 && (Number(messages[0].seq) || 0) < first) {
            // The shown list is ordered by seq: the older part ends where the
            // new page begins, found without walking it.
            const shown = messages
            let low = 0
            let high = shown.length
            while (low < high) {
                const middle = (low + high) >> 1
                if ((Number(shown[middle].seq) || 0) < first)
                    low = middle + 1
                else
                    high = middle
            }
            if (messageRows.replaceFrom(low, incoming)) {
                tailFrom = low
                messagesShown = shown.slice(0, low).concat(incoming)
            } else {
                // The new page repeats an older id: that one is left out of the older part.
                const fresh = {}
                for (const message of incoming)
                    fresh[String(message.id)] = true
                messagesShown = shown.slice(0, low).filter(function (message) { return !fresh[String(message.id)] }).concat(incoming)
            }
            more = history ? history.more === true : more
        }
        if (tailFrom < 0)
            messageRows.rows = messagesShown
        history = Object.assign({}, record, { messages: messagesShown, more: more })
        const wait = Math.max(0, Number(record.retryAfterMs) || 0)
        cooldownUntil = now.call(null) + wait
        cooldownCap = Math.ceil(wait / 1000)
        remaining = Math.max(0, Math.ceil((cooldownUntil - now.call(null)) / 1000))
        const asked = epoch
        Qt.callLater(function () {
            if (epoch !== asked)
                return
            if (follow)
                messageBlock.toEnd()
            markRead()
        })
    }

    function tick(): void {
        remaining = Math.min(cooldownCap, Math.max(0, Math.ceil((cooldownUntil - now.call(null)) / 1000)))
    }

    function flushReload(): void {
        if (!reloadPending || !active || busy || loading)
            return
        reloadPending = false
        Qt.callLater(load)
    }

    function older(): var {
        if (reviewing || !active || busy || !history || history.more !== true || messages.length === 0)
            return
        const asked = epoch
        const anchor = messageBlock.anchorRow()
        operation = "older"
        readRevision += 1
        loading = false
        chat("history", { peer: peerId(), before: messages[0].seq }, function (value) {
            operation = ""
            // The page goes in front: nothing already shown is walked again.
            const page = keyedMessages(value && value.messages).filter(function (message) {
                return !messageRows.contains(String(message.id))
            })
            messageRows.prepend(page)
            history = Object.assign({}, history, { more: !!(value && value.more === true), messages: page.concat(messages) })
            Qt.callLater(function () {
                if (epoch === asked)
                    messageBlock.restoreAnchor(anchor, page.length)
            })
            flushReload()
        }, function (message) {
            operation = ""
            error = String(message)
            flushReload()
        })
    }

    function retryHistory(): void {
        if (reviewing || !active || busy || loading)
            return
        error = ""
        load()
    }

    function markRead(): var {
        if (reviewing || !active || reading || !history || !store || store.active !== true || store.visible !== true
                || !follow || messages.length === 0)
            return
        const through = String(messages[messages.length - 1].id)
        if (through === lastRead)
            return
        reading = true
        chat("read", { peer: peerId(), through: through }, function () {
            reading = false
            lastRead = through
            markRead()
        }, function (message) {
            reading = false
            error = String(message)
        })
    }

    // The one road of every conversation action.
    function action(name, args) {
        if (!ready() || busy)
            return
        if (name === "send" && (!canSend || remaining > 0 || draft.trim() === "" || bytes > 4000))
            return
        const sent = draft
        operation = name
        readRevision += 1
        loading = false
        error = ""
        const request = { peer: peerId() }
        for (const key in (args || {}))
            request[key] = args[key]
        chat(name, request, function (value) {
            operation = ""
            if (name === "export") {
                flushReload()
                return
            }
            confirmation = ""
            if (name === "send") {
                if (draft === sent)
                    draft = ""
                follow = true
                composer.compose.forceActiveFocus()
            }
            apply(value, false)
            flushReload()
        }, function (message) {
            operation = ""
            const text = String(message)
            if (text.indexOf("CHAT_RATE_LIMIT") >= 0) {
                error = thread.store.t("chat.slowDown")
                load()
                return
            }
            error = text
            flushReload()
        })
    }

    function send(): void {
        action("send", { body: draft })
    }

    function exportHistory(caption: var): void {
        if (reviewing || busy)
            return
        const path = store.hostEnv.bridge.saveChat(caption)
        if (typeof path !== "string" || path === "")
            return
        action("export", { exportPath: path })
    }

    function event(name: var, payload: var): void {
        if (!active || name !== "social-chat" || !payload || String(payload.owner) !== owner)
            return
        const about = payload.peer === undefined || payload.peer === null ? "" : String(payload.peer)
        if (about === "" || about === peerId())
            load()
    }

    // Movement ended: follow while near the end, then a read mark may be due.
    function moved(distance: var): void {
        follow = distance < 48
        markRead()
    }

    function activate(): void {
        load()
        if (canSend)
            action("refresh", {})
    }

    function deactivate(): void {
        requests.next()
        readRevision += 1
        loading = false
        reloadPending = false
        reading = false
        operation = ""
    }

    // Another owner or peer clears the page first, so that an activation of
    // the same step loads into the new generation.
    function settleIdentity(): void {
        if (identity !== clearedIdentity)
            reset()
    }

    onIdentityChanged: {
        settleIdentity()
        if (active && !reviewing)
            activate()
    }

    onActiveChanged: {
        settleIdentity()
        if (active && !reviewing)
            activate()
        else
            deactivate()
    }

    // The dialog may tell friendship a moment after activation in the same
    // step: the activation's refresh then starts while its load is in flight.
    onCanSendChanged: {
        if (canSend && active && !reviewing && loading && !busy)
            action("refresh", {})
    }

    Component.onCompleted: clearedIdentity = identity

    Connections {
        target: thread.store
        ignoreUnknownSignals: true
        function onActiveChanged() {
            if (thread.store.active === true && thread.active) {
                thread.load()
                thread.markRead()
            }
        }
    }

    Timer {
        id: countdownTimer
        interval: 1000
        repeat: true
        running: thread.active && thread.remaining > 0
        onTriggered: thread.tick()
    }

    // Written where `history` changes: whole for a first page, its tail for a
    // fresh latest page, its front for an older page.
    MessageRows {
        id: messageRows
        objectName: "chatMessageRows"
    }

    ChatHeader {
        id: header
        Layout.fillWidth: true
        Layout.bottomMargin: 16
        store: thread.store
        peer: thread.peer
        direct: !!(thread.history && thread.history.transport === "direct")
        onBack: thread.back()
        onSecurityToggled: thread.security = !thread.security
        onActionsRequested: actions.popup(header.chatActions, 0, header.chatActions.height)
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: UiTheme.line
    }

    ChatKeys {
        id: keysBlock
        thread: thread
        Layout.fillWidth: true
    }

    ChatMessages {
        id: messageBlock
        thread: thread
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 0
    }

    ChatOperationError {
        id: operationErrorScroll
        visible: thread.history !== null && thread.error !== ""
        Layout.fillWidth: true
        Layout.bottomMargin: 10
        Layout.preferredHeight: Math.min(88, operationErrorScroll.textHeight)
        error: thread.error
    }

    ChatComposer {
        id: composer
        thread: thread
        Layout.fillWidth: true
    }

    ChatActionsMenu {
        id: actions
        store: thread.store
        busy: thread.busy
        onExportRequested: caption => thread.exportHistory(caption)
        onClearRequested: thread.confirmation = "clear"
    }
}
