pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "StoreValues.js" as Values

// The store of one assistant run at a time: sends one "launcher_ai" action,
// collects the progress the core pushes for its request id, and keeps the
// player's key settings. It draws nothing; hosts bind to it.
QtObject {
    id: run

    objectName: "ai-run"

    property Main store
    property bool active: false
    property var keySettings: null
    property var result: null
    property var steps: []
    property string error: ""
    // Answers still awaited; a run or key read let go no longer counts. Each
    // scope holds one request at most: a run waits for its answer, and a key
    // read lets go of the one before.
    readonly property int pendingRequests: (requests.waiting ? 1 : 0) + (keyRequests.waiting ? 1 : 0)
    property bool busy: false
    property alias epoch: requests.round
    property alias accessEpoch: keyRequests.round
    property string requestId: ""
    property real started: 0
    property int elapsed: 0

    readonly property bool loading: keyRequests.waiting
    readonly property bool available: keySettings !== null && typeof keySettings === "object"
                                      && keySettings.access !== undefined && keySettings.access !== null
                                      && keySettings.access.available === true
    property string accessError: ""

    readonly property string accountId: store && store.vyn && store.vyn.accountId
                                        ? String(store.vyn.accountId) : ""
    readonly property bool ownReady: {
        if (accountId === "" || !keySettings || keySettings.mode === "launcher")
            return false
        const list = Values.toList(keySettings.providers)
        return list.some(entry => entry && entry.id === keySettings.selected && entry.configured === true
                         && typeof entry.model === "string" && entry.model !== "")
    }
    readonly property bool usingOwn: {
        if (!ownReady)
            return false
        if (keySettings.mode === "own")
            return true
        const usage = result && typeof result === "object" ? result.usage : undefined
        return !!usage && usage.unlimited === true && usage.provider === keySettings.selected
    }
    readonly property string provider: usingOwn ? String(keySettings.selected) : "xai"
    readonly property bool foreground: active && !!store && store.visible === true
                                       && store.visibility !== Window.Minimized

    // The run and the key read move on apart: a new run leaves the key read
    // that is on its way, and a new read leaves the run. A new account lets
    // go of both.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: run.store ? run.store.requests : null
        onSettled: run.finishRun()
    }
    readonly property RequestScope keyRequests: RequestScope {
        id: keyRequests
        router: run.store ? run.store.requests : null
    }

    function secondsSince(start: var): var {
        return Math.max(0, Math.floor((Date.now() - start) / 1000))
    }

    function freshRequestId(): string {
        const random = Math.random().toString(36)
        const point = random.indexOf(".")
        return "qt-" + Date.now().toString(36) + "-" + (point >= 0 ? random.slice(point + 1) : random)
    }

    function execute(action: var, args: var): var {
        if (busy || !store)
            return
        busy = true
        error = ""
        result = null
        steps = []
        elapsed = 0
        started = Date.now()
        requests.next()
        const owner = accountId
        requestId = freshRequestId()
        append({ phase: "connecting" })
        const sent = {}
        if (args && typeof args === "object") {
            for (const key in args)
                sent[key] = args[key]
        }
        sent.accountId = owner
        sent.requestId = requestId
        requests.request("launcher_ai", { action: String(action), args: sent }, value => {
            run.result = value
            run.append({ phase: "done" })
            run.refresh()
        }, message => {
            run.error = String(message)
            run.append({ phase: "failed" })
            run.refresh()
        })
    }

    function finishRun(): void {
        busy = false
        elapsed = secondsSince(started)
        requestId = ""
    }

    function append(step: var): void {
        const list = steps.slice()
        const record = {}
        if (step && typeof step === "object") {
            for (const key in step)
                record[key] = step[key]
        }
        record.at = Date.now()
        if (list.length > 0 && list[list.length - 1].phase === record.phase)
            record.at = list.pop().at
        list.push(record)
        steps = list.length > 80 ? list.slice(list.length - 80) : list
    }

    function refresh(): var {
        if (!active || !store)
            return
        keyRequests.next()
        keyRequests.request("ai_keys", { action: "get", args: {} }, value => {
            run.keySettings = value === undefined ? null : value
            const access = value && typeof value === "object" ? value.access : undefined
            run.accessError = access && access.error ? run.messageText(access.error) : ""
        }, message => {
            run.keySettings = null
            run.accessError = String(message)
        })
    }

    function messageText(text: var): var {
        return store ? String(store.messageText(String(text))) : String(text)
    }

    function invalidate(): void {
        requests.next()
        keyRequests.next()
        busy = false
        keySettings = null
        result = null
        steps = []
        error = ""
        requestId = ""
        accessError = ""
        refresh()
    }

    onAccountIdChanged: invalidate()
    onActiveChanged: if (active) refresh()
    // A host that is open from the start reads the key settings at once.
    Component.onCompleted: if (active) refresh()

    property Connections coreEvents: Connections {
        target: run.store ? run.store.hostEnv.bridge : null
        ignoreUnknownSignals: true
        function onEvent(name, payload) {
            if (name !== "launcher-ai-progress" || !run.busy || run.requestId === "")
                return
            if (!payload || typeof payload !== "object" || payload.requestId !== run.requestId)
                return
            run.append(payload)
        }
    }

    property Connections keyChanges: Connections {
        target: run.store ? run.store : null
        ignoreUnknownSignals: true
        function onAiKeysChanged() {
            run.keySettings = null
            run.refresh()
        }
    }

    property Timer elapsedTimer: Timer {
        interval: 1000
        repeat: true
        running: run.busy && run.foreground
        onTriggered: run.elapsed = run.secondsSince(run.started)
    }

    property Timer keyTimer: Timer {
        interval: 60000
        repeat: true
        running: run.foreground && !run.busy
        onTriggered: run.refresh()
    }
}
