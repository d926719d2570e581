import QtQuick
import VynLauncher
import "../../support"

// The window store and the product mode store as the product pages read them,
// recording what the pages ask for. Requests stay pending until a test answers.
QtObject {
    id: store

    property string view: "library"
    property string settingsSection: ""
    property var settings: ({ name: "Steve" })
    property bool busy: false
    property bool running: false
    property bool launching: false
    property var progress: ({})
    property var componentFor: null
    property var sent: []
    readonly property StoreHost hostEnv: StoreHost {}
    readonly property RequestRouter requests: RecordingRouter {
        onRecorded: call => store.sent = store.sent.concat([call])
    }

    function t(key) {
        const value = i18n.messages ? i18n.messages[key] : undefined
        return value !== undefined ? value : key
    }
    function workspaceSettings(mode) {
        const layouts = settings ? settings.workspaceLayouts : null
        return layouts && layouts[mode] ? layouts[mode] : {}
    }
    function callsTo(command) { return sent.filter(call => call.command === command) }
    function openVynGameSettings() {
        settingsSection = "game"
        view = "settings"
    }
    function loadHead(name, done) {}

    property QtObject mode: QtObject {
        property var releases: []
        property bool releasesPending: false
        property bool statsPending: false
        property var stats: null
        property var context: null
        property bool allowed: true
        property string selected: "latest"
        readonly property var release: releases.length > 0 ? releases[0] : null
        property var calls: []
        function note(name) { calls = calls.concat([name]) }
        function refreshStats(force) { note("stats") }
        function refreshContext() { note("context") }
        function refreshReleases() { note("releases") }
        function launch(join) { note(join === undefined ? "launch" : "launch:" + join) }
    }
}
