pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "AssemblyContent.js" as Assembly

// An instance's art tile: its icon or composed scene on a tinted tile and, in
// the full form, a tinted backdrop with up to three content icons cascading
// behind the tile. While the hand-off flight carries this instance the tile
// hides its own copy of the icon.
Item {
    id: art

    property Main store
    property var instance: null
    property var files: []
    property bool compact: false
    readonly property color tint: store.instanceColor(instance)
    readonly property var content: Assembly.pick(files)
    readonly property Item iconAnchor: artwork
    readonly property bool composed: !!(instance && instance.iconScene)
    readonly property bool carried: {
        const handoff = store ? store.handoff : null
        return handoff !== null && handoff !== undefined && handoff.active === true && !!instance
            && String(handoff.instanceId) === String(instance.id)
    }

    implicitWidth: 176
    implicitHeight: 128

    Rectangle {
        anchors.fill: parent
        visible: !art.compact
        radius: UiTheme.radius(22)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: UiTheme.mix(UiTheme.base, art.tint, 0.32) }
            GradientStop { position: 1; color: UiTheme.mix(UiTheme.base, art.tint, 0.04) }
        }
    }

    Repeater {
        model: art.compact ? [] : art.content

        Item {
            id: contentButton
            objectName: "assembly-content-" + index
            required property var modelData
            required property int index
            readonly property bool hovered: pointer.containsMouse
            x: art.width - 58 - 12 * index
            y: 12 + 27 * index
            width: 48
            height: 48
            enabled: !art.compact
            opacity: art.compact ? 0 : 1
            Accessible.role: Accessible.Button
            Accessible.name: String(modelData.title || "")
            Behavior on opacity {
                enabled: UiMotion.enabled
                NumberAnimation { duration: UiMotion.duration(180) }
            }

            Rectangle {
                anchors.fill: parent
                radius: UiTheme.radius(12)
                color: contentButton.hovered ? UiTheme.mix(UiTheme.surface, art.tint, 0.18) : UiTheme.mix(UiTheme.surface, art.tint, 0.08)
                border.width: 1
                border.color: contentButton.hovered ? art.tint : UiTheme.mix(UiTheme.line, art.tint, 0.28)
                Behavior on color {
                    enabled: UiMotion.enabled
                    ColorAnimation { duration: UiMotion.duration(180) }
                }
            }

            ContentImage {
                anchors.centerIn: parent
                width: 32
                height: 32
                store: art.store
                source: Assembly.picture(contentButton.modelData)
            }

            MouseArea {
                id: pointer
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: contentButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: art.store.showContentDetails(contentButton.modelData)
            }

            VynToolTip {
                anchor: contentButton
                text: String(contentButton.modelData.title || "")
                requested: contentButton.hovered
            }
        }
    }

    Rectangle {
        id: tile
        objectName: "assembly-tile"
        x: 8
        y: 8
        width: 112
        height: 112
        radius: UiTheme.radius(22)
        color: art.compact || art.composed ? "transparent" : UiTheme.mix(UiTheme.surface, art.tint, 0.12)
        border.width: 1
        border.color: art.compact || art.composed ? "transparent" : UiTheme.mix(UiTheme.line, art.tint, 0.36)

        InstanceArtwork {
            id: artwork
            objectName: "assembly-icon"
            anchors.centerIn: parent
            width: art.composed ? 112 : 96
            height: width
            store: art.store
            source: art.store.icon(art.instance)
            scene: art.composed ? art.instance.iconScene : null
            foreground: !art.carried
            opacity: art.composed || foreground ? 1 : 0
        }
    }
}
