import QtQuick
import VynLauncher

// The part of the store the assistant uses: requests are recorded and answered
// or failed when a test says so; `t` returns the key. Pages that send through
// a request scope reach the same record through `requests`, a real router over
// a bridge of this store's own, which drops the answers its scopes detached.
QtObject {
    id: store

    property StoreHost hostEnv: StoreHost {}

    property var entries: []
    property QtObject vyn: QtObject { property string accountId: "" }
    property bool visible: true
    property int visibility: Window.Windowed
    property int signInOpened: 0
    property var messages: ({})
    // The router's, as the window's is, so a detached answer gives it back.
    property alias busy: router.busy
    // Screenshots read the English catalogue; the other tests see the keys.
    property bool catalogue: false
    signal aiKeysChanged()

    function t(key) {
        if (messages[key] !== undefined)
            return messages[key]
        return catalogue ? i18n.text(key) : key
    }

    // A text with its count filled in; a bare key shows the count it was asked for.
    function plural(key, count) {
        const text = t(key)
        return text === key ? key + "/" + count : text.replace(/\{count\}/g, String(count))
    }

    readonly property RequestRouter requests: RequestRouter {
        id: router
        bridge: store.bridge
        translations: store.locale
    }

    // What the router reads of a catalogue: the store's own texts, a key
    // without one showing the count it was asked for, as `plural` does.
    readonly property QtObject locale: QtObject {
        readonly property int revision: 0
        readonly property string language: "en"
        function text(key) { return store.t(key) }
        function message(key) {
            const text = store.t(key)
            return text === key ? key + "/{count}" : text
        }
    }

    readonly property QtObject bridge: QtObject {
        id: bridge
        signal response(var id, var value, var failure)
        signal event(string name, var payload)
        // Ids keep growing across `clear`, as the router keys its table by them.
        property int lastId: 0
        function invoke(command, args) {
            lastId += 1
            const id = lastId
            const minecraft = command === "minecraft" && args
            store.entries = store.entries.concat([{
                command: command, action: args ? args.action : undefined, args: minecraft ? args.args : args,
                done: value => bridge.response(id, value, ""),
                fail: message => bridge.response(id, undefined, message), settled: false
            }])
            return id
        }
    }

    function messageText(text) {
        return "translated:" + text
    }

    function openVynAccount() {
        signInOpened += 1
    }

    function request(command, args, callback, onError) {
        const entry = { command: command, action: args ? args.action : undefined, args: args,
                        done: callback, fail: onError, settled: false }
        entries = entries.concat([entry])
        return entries.length
    }

    // "minecraft" actions; `retry` replays a request the way the store's
    // manual-download dialog does, unless the request's own check refuses.
    function mc(action, args, callback, onError, onRetry) {
        const entry = { command: "minecraft", action: action, args: args, done: callback, fail: onError,
                        onRetry: onRetry, settled: false }
        entries = entries.concat([entry])
        return entries.length
    }

    function retry(entry) {
        if (typeof entry.onRetry === "function" && entry.onRetry() === false)
            return null
        mc(entry.action, entry.args, entry.done, entry.fail, entry.onRetry)
        return entries[entries.length - 1]
    }

    function loaderIcon(record) {
        return record && record.loader ? core.assets + "loaders/" + record.loader + ".svg" : ""
    }

    function sent(command, action) {
        return entries.filter(entry => entry.command === command && (action === undefined || entry.action === action))
    }

    function last(command, action) {
        const list = sent(command, action)
        return list.length > 0 ? list[list.length - 1] : null
    }

    function answer(entry, value) {
        entry.settled = true
        entry.done(value)
    }

    function failWith(entry, message) {
        entry.settled = true
        entry.fail(message)
    }

    function clear() {
        entries = []
    }
}
