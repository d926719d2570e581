pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native

// The face of a player's skin, looked up by name. The default skin shows at
// once on every change, so a head never keeps the previous player's face.
Item {
    id: head

    property var store
    property string name: ""
    readonly property string defaultTexture: {
        const bridge = store && store.hostEnv ? store.hostEnv.bridge : null
        return (bridge && bridge.assets ? String(bridge.assets) : "") + "skin.png"
    }
    property string texture: defaultTexture
    property int generation: 0
    readonly property real cornerRadius: width >= 40 ? 8 : width >= 32 ? 7 : 3

    function refresh(): var {
        const expected = generation + 1
        generation = expected
        texture = defaultTexture
        const player = name
        if (!store || typeof store.loadHead !== "function" || player.length < 3)
            return
        const target = head
        store.loadHead(player, function (value) {
            if (!target || target.generation !== expected)
                return
            target.texture = value ? String(value) : target.defaultTexture
        })
    }

    implicitWidth: 32
    implicitHeight: 32

    Component.onCompleted: refresh()
    Component.onDestruction: generation += 1
    onNameChanged: refresh()
    onStoreChanged: refresh()

    SkinArt {
        anchors.fill: parent
        source: head.texture
        cornerRadius: head.cornerRadius
    }
}
