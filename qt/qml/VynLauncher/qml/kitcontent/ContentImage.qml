import QtQuick
import Vyn.Native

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

    function placeholder() {
        return core.assets + "minecraft.svg"
    }

    // The addresses the picture item reads itself: a base64 data URL of an
    // image, or a file URL that names no host. Anything else (plain web
    // addresses, resources, shares) keeps the placeholder.
    function readable(address) {
        if (address.startsWith("data:image/")) {
            const comma = address.indexOf(",")
            return comma > 0 && address.substring(0, comma).endsWith(";base64")
        }
        if (!/^file:/i.test(address))
            return false
        // "file:/path" or "file:///path"; an authority or a second pair of
        // slashes names another machine.
        const rest = address.substring(5)
        const path = rest.startsWith("//") ? rest.substring(2) : rest
        return path.startsWith("/") && !path.startsWith("//")
    }

    function refresh() {
        const expected = generation + 1
        generation = expected
        const target = image
        resolved = placeholder()
        const address = source
        if (address === "")
            return
        if (!address.startsWith("https://")) {
            if (address.startsWith("/assets/"))
                resolved = core.assets + address.substring(8)
            else if (readable(address))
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
