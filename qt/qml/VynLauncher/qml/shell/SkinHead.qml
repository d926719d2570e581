import QtQuick
import Vyn.Native
import VynLauncher

// A player's face, looked up by name through the store's skin cache. The
// default skin shows at once on every change, so a head never keeps showing
// the previous player while the next one loads.
Item {
    id: head

    property var store
    property string name: ""
    property string texture: defaultTexture()
    property int generation: 0
    property real cornerRadius: width >= 40 ? 8 : width >= 32 ? 7 : 3

    implicitWidth: 32
    implicitHeight: 32

    function defaultTexture() {
        return core.assets + "skin.png"
    }

    function refresh() {
        generation += 1
        const lookup = generation
        texture = defaultTexture()
        if (!store || name.length < 3)
            return
        store.loadHead(name, function (value) {
            if (lookup === head.generation && value)
                head.texture = String(value)
        })
    }

    onNameChanged: refresh()
    Component.onCompleted: refresh()
    Component.onDestruction: generation += 1

    SkinArt {
        anchors.fill: parent
        source: head.texture
        cornerRadius: head.cornerRadius
    }
}
