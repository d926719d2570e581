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

    // Set while the content above is layered and nothing copies the scene:
    // the window's clear colour is then the base, and a tick fills no more
    // than the field and the layer over it.
    property bool bare: false

    // The window clears to the same colour: a first frame without the chrome
    // needs no base of its own. Copies of the scene (the blurs) need it.
    Rectangle {
        objectName: "launcher-scene-base"
        anchors.fill: parent
        visible: backdrop.store.firstFrameQueued && !backdrop.bare
        color: UiTheme.base
    }

    PixelField {
        id: scenePixels
        objectName: "launcher-backdrop"
        anchors.fill: parent
        anchors.topMargin: 40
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
