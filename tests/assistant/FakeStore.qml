import QtQuick

// The part of the store the assistant uses: requests are recorded and answered
// or failed when a test says so; `t` returns the key.
QtObject {
    id: store

    property var requests: []
    property QtObject vyn: QtObject { property string accountId: "" }
    property bool visible: true
    property int visibility: Window.Windowed
    property int signInOpened: 0
    property var messages: ({})
    // Screenshots read the English catalogue; the other tests see the keys.
    property bool catalogue: false
    signal aiKeysChanged()

    function t(key) {
        if (messages[key] !== undefined)
            return messages[key]
        return catalogue ? i18n.text(key) : key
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
        requests = requests.concat([entry])
        return requests.length
    }

    function sent(command, action) {
        return requests.filter(entry => entry.command === command && (action === undefined || entry.action === action))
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
        requests = []
    }
}
