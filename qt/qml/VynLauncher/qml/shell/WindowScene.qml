pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import Vyn.Native

// Everything the window shows: the backdrop, the pages and dialogs, the chrome
// and the badges, in one scene that the intro and the modal blur copy, the blur
// over it, and the window-wide shortcuts. The window hands in what the scene
// follows; the store is untyped here, since naming the window's type from an
// object it builds would be a cyclic dependency.
Item {
    id: root

    required property var store
    required property StoreParts parts
    required property Window window
    required property bool startupAnimating
    readonly property bool taskDockShown: store.taskDock !== null && store.taskDock.visible === true
    readonly property bool introFinished: parts.introFinished
    readonly property bool deferShell: parts.host.deferShell

    readonly property Item scene: scene
    readonly property Item backdropField: sceneBackdrop.field
    readonly property StoreSurfaces surfaces: pageSurfaces
    readonly property VynSession session: webSession
    readonly property SurfaceLoader shellLoader: shellLoader

    // The docks and the undo notice above them shorten the work area while shown.
    readonly property real lowerDockTop: {
        const vynDock = store.vynDock
        const docks = [vynDock ? vynDock.parent : null, store.taskDock, store.launchDock]
        for (const dock of docks) {
            if (dock && dock.visible)
                return dock.y - 16
        }
        return height - 12
    }
    readonly property real workAreaBottom: {
        const notice = store.undoNotice
        return notice && notice.visible ? notice.y - 12 : lowerDockTop
    }

    Item {
        id: scene
        anchors.fill: parent
        // Under a modal dialog the scene is only seen blurred: the blur reads
        // this half-size layer instead of a full-size copy of its own. The
        // blur takes its source once, so the intro's blur never meets the
        // layer coming or going.
        layer.enabled: modalBlur.active && !root.startupAnimating
        layer.smooth: true
        layer.textureSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio / 2),
                                   Math.ceil(height * Screen.devicePixelRatio / 2))

        LauncherBackdrop {
            id: sceneBackdrop
            anchors.fill: parent
            store: root.store
            bare: sceneContent.composited
        }

        // Above the field: the pages, the dialogs and the chrome. While the
        // field or a badge drawn above them animates they are drawn once into
        // a layer that each tick only lays again, with the field under it; the
        // layer is drawn anew only when something in it changes. Not while the task dock's glass
        // refracts the field (the content then changes every tick and the
        // layer would only add a pass) nor while the scene is copied for a
        // blur or the intro plays over it.
        Item {
            id: sceneContent
            objectName: "launcher-scene-content"
            anchors.fill: parent
            layer.enabled: (sceneBackdrop.animating || sceneBadges.animating) && !root.taskDockShown
                           && !scene.layer.enabled && root.introFinished && !root.startupAnimating
            // Laid pixel for pixel: no filtering to pay for on each tick.
            layer.smooth: false
            // With the base and the field under it in the same pass: a tick
            // fills the window once, as the field alone would. Should the
            // pass not build, the layer is laid plainly over the field.
            property bool compositeFailed: false
            readonly property bool composited: layer.enabled && !compositeFailed
            layer.effect: compositeFailed ? null : sceneComposite

            Component {
                id: sceneComposite
                ShaderEffect {
                    objectName: "launcher-scene-composite"
                    fragmentShader: "qrc:/vyn/backdrop/shaders/scene-composite.frag.qsb"
                    blending: false
                    property Item field: sceneBackdrop.field
                    property rect fieldArea: sceneBackdrop.fieldArea
                    property real fieldOpacity: sceneBackdrop.fieldOpacity
                    property color base: UiTheme.base
                    onStatusChanged: if (status === ShaderEffect.Error) sceneContent.compositeFailed = true
                }
            }

            // The pages and dialogs, between the backdrop and the rail.
            StoreSurfaces {
                id: pageSurfaces
                anchors.fill: parent
                store: root.store
            }

            VynSession {
                id: webSession
                store: root.store
            }

            // The chrome and the library page, by name like the lazy surfaces: built
            // with the window, or while its first frame renders when the host asks so.
            SurfaceLoader {
                id: shellLoader
                anchors.fill: parent
                store: root.store
                componentName: "LauncherShell"
                // Not even looked up before the first frame: the lookup compiles it.
                Component.onCompleted: {
                    if (!root.deferShell && resolve())
                        active = true
                }
            }
        }

        // The feature badges of the content, drawn here: their frames then
        // leave the content's layer as it was.
        FeatureIconOverlay {
            id: sceneBadges
            objectName: "launcher-badges"
            anchors.fill: parent
            source: sceneContent
        }

        WindowEdges {
            anchors.fill: parent
            window: root.window
        }
    }

    ModalBlur {
        id: modalBlur
        anchors.fill: parent
        store: root.store
        scene: scene
    }

    WindowShortcuts {
        store: root.store
        navigation: root.parts.navigation
        content: root.parts.content
    }
}
