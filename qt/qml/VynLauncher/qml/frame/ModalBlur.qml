pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Effects

// While a modal dialog dims the window, a blurred copy of the scene lies under
// the dimmer; a popup that is not modal leaves the scene sharp.
Loader {
    id: backdropBlur

    property var store
    property Item scene: null

    objectName: "modal-backdrop-loader"
    z: 1
    active: store.modalBackdropVisible && store.visible

    sourceComponent: MultiEffect {
        objectName: "modal-backdrop-effect"
        source: backdropBlur.scene
        blurEnabled: true
        blur: 1
        blurMax: 6
        autoPaddingEnabled: false
    }
}
