pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher
import Vyn.Native

// A backdrop pattern, drawn live at the working brightness under its name.
T.AbstractButton {
    id: sample

    required property var modelData
    required property string nameKey
    required property Main store
    required property bool current
    required property real fieldOpacity
    required property bool animated

    objectName: "settings-background-" + modelData.id
    implicitHeight: 108
    padding: 0
    clip: true
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: sample.store ? sample.store.t(nameKey) : ""

    HoverHandler { cursorShape: sample.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

    background: Rectangle {
        color: UiTheme.surface
        radius: UiTheme.radius(12)
        border.color: sample.current ? UiTheme.accent : UiTheme.line
    }

    contentItem: Item {
        PixelField {
            objectName: "settings-background-field"
            anchors.fill: parent
            anchors.margins: 1
            pattern: sample.modelData.id
            light: UiTheme.light
            opacity: sample.fieldOpacity
            active: sample.animated
        }

        VynText {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.bottomMargin: 12
            text: sample.store ? sample.store.t(sample.nameKey) : ""
            textFormat: Text.PlainText
            font.pixelSize: UiTheme.fontSize(16)
        }
    }
}
