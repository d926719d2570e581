import QtQuick
import VynLauncher

// The store as the catalogue page sees it: requests and icons go through a
// real main window on the fake core; the instance state is plain and writable,
// and selecting an instance is recorded.
QtObject {
    id: stand

    property var shell: null
    property var current: null
    property var instances: []
    property var files: []
    property bool busy: false
    property bool running: false
    property var progress: ({})
    property string view: "catalog"
    property var reloads: []
    property var selected: []
    property int editorAsks: 0
    readonly property StoreHost hostEnv: StoreHost {}
    readonly property RequestRouter requests: shell ? shell.requests : null

    function mc(action, args, callback, onError, onRetry) { return shell.mc(action, args, callback, onError, onRetry) }
    function request(command, args, callback, onError, onRetry) { return shell.request(command, args, callback, onError, onRetry) }
    function reload(preferredId) { reloads = reloads.concat([preferredId === undefined ? null : preferredId]) }
    function detachRequest(id) { shell.detachRequest(id) }
    function t(key) { return i18n.text(key) }
    // English's two forms are all the catalogue screens here need.
    function plural(key, count) {
        const value = i18n.message(key)
        const text = value && typeof value === "object" ? (count === 1 && value.one ? value.one : value.other) : i18n.text(key)
        return String(text).replace("{count}", String(count))
    }
    function loadContentIcon(url, done) { shell.loadContentIcon(url, done) }
    function selectInstance(instance) {
        selected = selected.concat([instance.id])
        current = instance
    }
    function ensureInstanceEditor() {
        editorAsks += 1
        return null
    }
}
