pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "ProductFormat.js" as Format

// The poster of one release: the channel's picture, a shade, the heading word,
// the version label in pixel type, the channel's name in its colour and the logo.
Item {
    id: art

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    property var release: null
    property bool hovered: false
    property bool thumbnail: false
    // Where the posters and the logo are read from.
    property string assetsFolder: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""

    readonly property bool ready: poster.status === Image.Ready
    readonly property string channel: Format.channel(release)
    readonly property color tint: channel === "stable" ? "#d0b3ff" : channel === "candidate" ? "#f3d3a4" : "#71d1c9"
    readonly property string label: release && release.release !== undefined && release.release !== null
                                    ? String(release.release) : ""
    readonly property int updateSize: Math.floor(Math.max(11, Math.min(56, width * 0.045)))
    readonly property int labelSize: Math.floor(Math.max(16, Math.min(144, width * Math.min(0.12, 0.78 / Math.max(1, label.length)))))

    clip: true

    // A missing key reads as nothing here, not as the key.
    function message(key: var): var {
        const locale = hostEnv ? hostEnv.translations : null
        if (!locale)
            return ""
        void locale.revision
        const value = locale.message(key)
        return value === undefined || value === null ? "" : String(value)
    }

    Image {
        id: poster
        anchors.fill: parent
        source: art.assetsFolder + "release-" + art.channel + ".png"
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        asynchronous: true
        sourceSize.width: Math.ceil(art.width * 1.25)
        // A capture waiting on this picture would otherwise never say why.
        onStatusChanged: if (status === Image.Error) console.warn("VynReleaseArt: cannot load", source)
        scale: art.hovered ? 1.025 : 1
        Behavior on scale {
            NumberAnimation {
                duration: UiMotion.duration(550)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.2, 0.65, 0.2, 1, 1, 1]
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#33000000" }
            GradientStop { position: 0.6; color: "transparent" }
        }
    }

    Item {
        id: content
        x: art.width * 0.04
        y: art.height * 0.08 + (art.hovered ? -2 : 0)
        width: art.width * 0.92
        height: art.height * 0.84
        Behavior on y { NumberAnimation { duration: UiMotion.duration(350); easing.type: Easing.InOutQuad } }

        Column {
            visible: !art.thumbnail
            width: parent.width
            spacing: 3

            VynText {
                objectName: "release-art-update"
                text: art.message("interface.update").toUpperCase()
                color: "white"
                font.family: "Monocraft"
                font.pixelSize: art.updateSize
            }
            VynText {
                objectName: "release-art-label"
                text: art.label
                color: "#f6f8ff"
                font.family: "Monocraft"
                font.pixelSize: art.labelSize
            }
            VynText {
                objectName: "release-art-banner"
                text: art.message(Format.bannerKey(art.channel)).toUpperCase()
                color: art.tint
                font.family: "Onest"
                font.pixelSize: 14
                font.weight: 600
            }
        }

        VynText {
            objectName: "release-art-thumbnail"
            visible: art.thumbnail
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            text: art.label
            color: "white"
            font.family: "Monocraft"
            font.pixelSize: 11
        }

        Image {
            objectName: "release-art-logo"
            visible: !art.thumbnail
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: art.width * 0.25
            height: art.height * 0.25
            source: art.assetsFolder + "logo-mark.png"
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            smooth: false
            asynchronous: true
        }
    }
}
