pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// A pack's picture: the launcher's own art from its assets, anything else
// through the image cache.
Item {
    id: picture

    required property Main store
    required property string source
    required property string assets
    readonly property bool local: source.startsWith(assets)

    ContentArt {
        anchors.fill: parent
        visible: picture.local
        source: picture.local ? picture.source : ""
    }
    ContentImage {
        anchors.fill: parent
        visible: !picture.local
        store: picture.store
        source: picture.local ? "" : picture.source
    }
}
