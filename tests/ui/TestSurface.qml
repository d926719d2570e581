import QtQml

// A small surface for the window's loaders, in place of a product page or
// dialog: it records what the window calls on it and raises, on request, the
// signals the window listens to.
QtObject {
    property var store
    property bool visible: false
    property bool busy: false
    property bool working: false
    property bool retirable: false
    property bool keepAlive: false
    property bool sharingAvailable: false
    property bool active: false
    property string section: "appearance"
    property string initialPath: ""
    property var state: null
    property var instance: null
    property var calls: []

    signal closed()
    signal shareRequested(var port)
    signal changed(string instanceId)
    signal saved(var instance)
    signal imported()

    function note(name, values) { calls = calls.concat([[name].concat(values)]) }
    function open() { visible = true; note("open", []) }
    function show() { visible = true; note("show", Array.prototype.slice.call(arguments)) }
    function openAt(anchor) { visible = true; note("openAt", [anchor]) }
    function close() {
        if (!visible)
            return
        visible = false
        closed()
    }
    function event(name, payload) { note("event", [name]) }
    function focusSearch() { note("focusSearch", []) }
    function openAccount() { note("openAccount", []) }
    function showThemeStudio(code) { note("showThemeStudio", [code]) }
}
