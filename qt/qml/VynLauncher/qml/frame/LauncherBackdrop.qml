pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// The back of the scene: the base colour and, below the title bar, the animated
// pixel field of the appearance settings. The field steps back behind pages that
// want a calmer surface (an instance page, the settings).
Item {
    id: backdrop

    property var store
    readonly property string background: {
        const value = UiTheme.appearance.background
        return value === undefined || value === null ? "" : String(value)
    }
    readonly property bool calm: store.detail || store.view === "settings"
    // The animated field, which the task dock's glass refracts.
    readonly property Item field: scenePixels
    // Whether the field ticks now.
    readonly property bool animating: scenePixels.active

    // Set while the content's layer lays the base and the field under itself,
    // in the same pass (Main.qml): this item then draws nothing.
    property bool bare: false
    // Where the field lies, as fractions of the backdrop, and how strongly it
    // shows, for that pass; the field itself gives its pixels.
    readonly property rect fieldArea: width > 0 && height > 0
                                      ? Qt.rect(0, 40 / height, 1, Math.max(0, height - 40) / height)
                                      : Qt.rect(0, 0, 1, 1)
    readonly property real fieldOpacity: scenePixels.visible ? scenePixels.opacity : 0

    // The window clears to the same colour: a first frame without the chrome
    // needs no base of its own. Copies of the scene (the blurs) need it.
    Rectangle {
        objectName: "launcher-scene-base"
        anchors.fill: parent
        visible: backdrop.store.firstFrameQueued && !backdrop.bare
        color: UiTheme.base
    }

    // While the content's layer lays the field, the field stays on show and
    // paints each tick (its texture feeds that pass) but is not drawn here:
    // this frame then clips it all away.
    Item {
        id: fieldFrame
        width: backdrop.bare ? 0 : backdrop.width
        height: backdrop.bare ? 0 : backdrop.height
        clip: true

        PixelField {
            id: scenePixels
            objectName: "launcher-backdrop"
            y: 40
            width: backdrop.width
            height: Math.max(0, backdrop.height - 40)
            // With the chrome: a first frame that only shows the window comes up
            // without the field's first paint and upload.
            visible: backdrop.background !== "off" && backdrop.store.firstFrameQueued
            pattern: {
                const style = UiTheme.appearance.backgroundStyle
                return style ? String(style) : "waves"
            }
            light: UiTheme.light
            active: UiMotion.enabled && backdrop.background !== "static" && backdrop.background !== "off"
                    && backdrop.store.visible && backdrop.store.active
            opacity: UiTheme.fieldIntensity * (backdrop.calm ? 0.5 : 0.75)

            Behavior on opacity {
                NumberAnimation { duration: UiMotion.duration(180) }
            }
        }
    }
}
