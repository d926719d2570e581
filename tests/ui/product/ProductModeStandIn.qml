import QtQuick

// The product mode store as the product pages read it, recording what the
// pages ask of it; the window itself is the real one over the fake core.
QtObject {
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
