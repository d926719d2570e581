pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher
import "AssemblyContent.js" as Assembly

// A strip of up to three content icons that can be switched active or inactive
// as a whole. Rows keep their buttons while they stay among the three; a button
// made while the strip is active fades in.
Item {
    id: preview

    property Main store
    property var files: []
    property bool active: false
    readonly property var content: Assembly.pick(files)

    KeyedRows {
        id: rows
        keyMode: "file"
        rows: preview.content
    }

    Repeater {
        model: rows

        Item {
            id: button
            objectName: "assembly-preview-" + index
            required property var modelData
            required property int index
            readonly property bool hovered: pointer.containsMouse
            // The strip's own switch and the fade-in of a new button, multiplied.
            property real shown: preview.active ? 1 : 0
            property real reveal: 1
            x: 32 - 15 * index
            y: 26 * index
            width: 44
            height: 44
            enabled: preview.active
            opacity: shown * reveal
            Accessible.role: Accessible.Button
            Accessible.name: String(modelData.title || "")
            Behavior on shown {
                enabled: UiMotion.enabled
                NumberAnimation { duration: UiMotion.duration(180) }
            }

            Component.onCompleted: {
                if (preview.active && UiMotion.enabled) {
                    reveal = 0
                    fadeIn.start()
                }
            }

            NumberAnimation {
                id: fadeIn
                target: button
                property: "reveal"
                from: 0
                to: 1
                duration: 180
                easing.type: Easing.OutCubic
            }

            Rectangle {
                anchors.fill: parent
                radius: UiTheme.radius(12)
                color: button.hovered ? UiTheme.raised : Qt.rgba(0.04, 0.04, 0.06, 0.86)
                border.width: 1
                border.color: button.hovered ? UiTheme.accent : Qt.rgba(1, 1, 1, 0.22)
            }

            ContentImage {
                anchors.centerIn: parent
                width: 30
                height: 30
                store: preview.store
                source: Assembly.picture(button.modelData)
            }

            MouseArea {
                id: pointer
                anchors.fill: parent
                enabled: preview.active
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: preview.store.showContentDetails(button.modelData)
            }

            VynToolTip {
                anchor: button
                text: String(button.modelData.title || "")
                requested: button.hovered
            }
        }
    }
}
