pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The task dock's glass: a snapshot of the backdrop under the dock, with a
// margin for the refraction to reach into, seen through the lens shader.
Item {
    id: material

    // The task dock, untyped: its own type is made with this one.
    property var dock
    property url shaderSource: "qrc:/vyn/material/shaders/task-glass.frag.qsb"
    readonly property Item backdrop: dock ? dock.backdrop : null
    readonly property bool shaderReady: lens.status === ShaderEffect.Compiled
                                        || (dock.shaderPrepared && !dock.shaderFailed)
    readonly property alias capture: capture
    readonly property alias lens: lens

    function refresh(): void { capture.scheduleUpdate() }

    function noteStatus(): void {
        if (lens.status === ShaderEffect.Error)
            dock.shaderFailed = true
        else if (lens.status === ShaderEffect.Compiled)
            dock.shaderPrepared = true
    }

    ShaderEffectSource {
        id: capture
        objectName: "task-backdrop-capture"
        // Follows the dock's geometry, which mapToItem alone would not.
        readonly property point origin: (material.dock.x, material.dock.y, material.width, material.height,
                                         material.backdrop ? material.mapToItem(material.backdrop, 0, 0) : Qt.point(0, 0))
        width: 0
        height: 0
        visible: false
        sourceItem: material.backdrop
        hideSource: false
        recursive: false
        smooth: true
        sourceRect: Qt.rect(origin.x - 32, origin.y - 32, material.width + 64, material.height + 64)
        textureSize: Qt.size(Math.ceil((material.width + 64) / 64) * 64, 320)
        live: material.dock.visible && material.Window.window !== null && material.Window.active
              && UiMotion.enabled && UiTheme.appearance.background === "animated"
    }

    ShaderEffect {
        id: lens
        objectName: "task-glass-effect"
        anchors.fill: parent
        fragmentShader: material.shaderSource

        property var backdrop: capture
        property size panelSize: Qt.size(width, height)
        property real cornerRadius: material.dock.radius
        property real bevelDepth: material.dock.lensBevel
        property real refraction: material.dock.lensBend * (material.dock.diagnosticOptics
                                                            ? (Number(material.dock.reviewResult.opticsStrength) || 1) : 1)
        property real chroma: 0.24
        property real engagement: material.dock.engaged ? 1 : 0
        property real capturePadding: 32
        property real backdropOpacity: material.backdrop ? material.backdrop.opacity : 1
        property vector3d sceneTone: Qt.vector3d(UiTheme.base.r, UiTheme.base.g, UiTheme.base.b)
        property vector3d surfaceTone: Qt.vector3d(UiTheme.surface.r, UiTheme.surface.g, UiTheme.surface.b)

        onStatusChanged: statusCheck.restart()
        Component.onCompleted: statusCheck.restart()
    }

    // A status read while the loader is still deciding would feed back into it.
    Timer {
        id: statusCheck
        interval: 0
        onTriggered: material.noteStatus()
    }

    // A still snapshot has to follow what lies under the dock.
    // Through bindings: a Connections whose target binding fails falls back
    // on its parent, which has neither signal, and warns.
    QtObject {
        readonly property var appearance: UiTheme.appearance
        readonly property real fieldIntensity: UiTheme.fieldIntensity
        onAppearanceChanged: if (!capture.live) material.refresh()
        onFieldIntensityChanged: if (!capture.live) material.refresh()
    }
    Connections {
        target: material.dock
        function onXChanged() { if (!capture.live) material.refresh() }
        function onYChanged() { if (!capture.live) material.refresh() }
        function onWidthChanged() { if (!capture.live) material.refresh() }
        function onHeightChanged() { if (!capture.live) material.refresh() }
    }
}
