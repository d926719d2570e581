pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Effects
import VynLauncher

// One news picture: decoded off the interface thread at a bounded size,
// cropped to its box and drawn only through a rounded mask. While it decodes it
// counts itself once in its tracker's `paintPending`, so the page can tell when
// every picture has arrived, and it always gives that count back.
Item {
    id: artwork

    property string source: ""
    property size decodeSize: Qt.size(1280, 720)
    property real radius: 9
    property bool roundBottom: true
    property bool reveal: false
    property var tracker: null
    property bool counted: false
    readonly property bool loading: picture.status === Image.Loading
    readonly property bool animating: revealMotion.running

    function release(): void {
        if (!counted)
            return
        counted = false
        if (tracker)
            tracker.paintPending = Number(tracker.paintPending) - 1
    }

    function settle(): void {
        revealMotion.stop()
        result.opacity = 1
        result.scale = 1
    }

    clip: true

    onLoadingChanged: {
        if (loading && tracker && !counted) {
            counted = true
            tracker.paintPending = Number(tracker.paintPending) + 1
        } else if (!loading) {
            release()
        }
    }
    Component.onDestruction: release()

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled)
                artwork.settle()
        }
    }

    Image {
        id: picture
        anchors.fill: parent
        source: artwork.source
        sourceSize: artwork.decodeSize
        asynchronous: true
        cache: true
        smooth: true
        fillMode: Image.PreserveAspectCrop
        // The effect reads the item as laid out (cropped), not its whole texture.
        layer.enabled: true
        layer.smooth: true
        visible: false
        onStatusChanged: {
            if (status !== Image.Ready)
                return
            if (artwork.reveal && UiMotion.enabled)
                revealMotion.restart()
            else
                artwork.settle()
        }
    }

    Item {
        id: mask
        anchors.fill: parent
        layer.enabled: true
        visible: false

        Rectangle {
            anchors.fill: parent
            radius: UiTheme.radius(artwork.radius)
            color: "white"
        }
        Rectangle {
            visible: !artwork.roundBottom
            width: parent.width
            height: Math.min(parent.height, UiTheme.radius(artwork.radius))
            anchors.bottom: parent.bottom
            color: "white"
        }
    }

    MultiEffect {
        id: result
        anchors.fill: parent
        source: picture
        maskEnabled: true
        maskSource: mask
        autoPaddingEnabled: false
        visible: picture.status === Image.Ready
    }

    ParallelAnimation {
        id: revealMotion
        NumberAnimation {
            target: result
            property: "opacity"
            from: 0.6
            to: 1
            duration: 350
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: result
            property: "scale"
            from: 1.025
            to: 1
            duration: 350
            easing.type: Easing.OutCubic
        }
    }
}
