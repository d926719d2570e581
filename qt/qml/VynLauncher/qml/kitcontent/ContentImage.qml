pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import "PictureAddress.js" as PictureAddress

// A content picture (mod, pack, project, provider or option icon). Web pictures
// come through the store's icon cache, asset paths map into the assets folder,
// and the game's logo stands in until the picture is there. Only the first
// answer for the current address is applied; later and stale ones are dropped.
Item {
    id: image

    property var store
    property string source: ""
    property string resolved: placeholder()
    property int generation: 0

    function placeholder(): var {
        // Root context: the kit reads the host's bridge itself.
        return core.assets + "minecraft.svg" // qmllint disable unqualified
    }

    function refresh(): var {
        const expected = generation + 1
        generation = expected
        const target = image
        resolved = placeholder()
        const address = source
        if (address === "")
            return
        if (!PictureAddress.isWeb(address)) {
            // An asset path that would leave the assets folder keeps the placeholder.
            const asset = PictureAddress.assetPath(address)
            if (asset !== null)
                // Root context: the kit reads the host's bridge itself.
                resolved = core.assets + asset // qmllint disable unqualified
            else if (PictureAddress.readable(address))
                resolved = address
            return
        }
        if (!store || typeof store.loadContentIcon !== "function")
            return
        store.loadContentIcon(address, function (value) {
            if (!target || target.generation !== expected)
                return
            target.resolved = value ? String(value) : target.placeholder()
        })
    }

    implicitWidth: 48
    implicitHeight: 48

    Component.onCompleted: refresh()
    Component.onDestruction: generation += 1
    onSourceChanged: refresh()

    ContentArt {
        anchors.fill: parent
        source: image.resolved
    }
}
