pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// An instance's icon: a plain picture or an icon scene. Web pictures come
// through the store's icon cache; nothing shows while one loads.
Item {
    id: artwork

    property var store
    property string source: ""
    property var scene: null
    property bool foreground: true
    property bool transparentBackground: false
    property real cornerRadius: Math.round(width) === Math.round(height) ? UiTheme.radius(width * 42 / 256)
                                                                         : UiTheme.radius(16)
    property string resolved: ""
    property int generation: 0

    function load(): var {
        const expected = generation + 1
        generation = expected
        const target = artwork
        resolved = ""
        const address = source
        if (!address.startsWith("https://")) {
            resolved = address
            return
        }
        // Without a store a web picture cannot be fetched; the tile stays empty.
        if (!store || typeof store.loadContentIcon !== "function")
            return
        store.loadContentIcon(address, function (value) {
            if (!target || target.generation !== expected)
                return
            target.resolved = value ? String(value) : ""
        })
    }

    Component.onCompleted: load()
    Component.onDestruction: generation += 1
    onSourceChanged: load()

    InstanceArt {
        anchors.fill: parent
        source: artwork.resolved
        scene: artwork.scene !== null && typeof artwork.scene === "object" ? artwork.scene : ({})
        foreground: artwork.foreground
        transparentBackground: artwork.transparentBackground
        cornerRadius: artwork.cornerRadius
    }
}
