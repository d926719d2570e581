import QtQml

// A stand-in the store's plan tests hand to the window's loader.
QtObject {
    property var store
    property int epoch: 3
    property bool applying: true
    property int closed: 0
    property var failures: []
    function close() { closed += 1 }
    function fail(message) {
        applying = false
        failures = failures.concat([message])
    }
}
