pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher
import "EditorFields.js" as Fields

// The icon picker's catalogue grid. It holds no cells while the picker is
// hidden, and its pictures decode off the interface thread at cell size.
GridView {
    id: grid

    property var picker

    objectName: "instance-icon-grid"
    clip: true
    cellWidth: 82
    cellHeight: 82
    cacheBuffer: 164
    boundsBehavior: Flickable.StopAtBounds
    model: picker.visible ? picker.rows() : []
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    delegate: AbstractButton {
        id: cell
        required property var modelData
        objectName: "instance-icon-" + modelData.id
        width: 74
        height: 74
        padding: 9
        hoverEnabled: true
        Accessible.name: grid.picker.itemName(modelData)
        onClicked: grid.picker.choose(modelData)

        background: Rectangle {
            radius: UiTheme.radius(10)
            color: cell.hovered ? UiTheme.hover : UiTheme.surface
            border.color: cell.hovered ? UiTheme.accent : UiTheme.line

            Behavior on color {
                ColorAnimation { duration: UiMotion.duration(140) }
            }
        }

        contentItem: Image {
            objectName: "instance-icon-image"
            // Through the checked path, so an entry cannot reach outside the assets.
            source: grid.picker.visible ? Fields.fileUrl(grid.picker.bridge.assetPath(Fields.assetRelative(cell.modelData.src))) : ""
            asynchronous: true
            sourceSize.width: 64
            sourceSize.height: 64
            fillMode: Image.PreserveAspectFit
            smooth: false
            mipmap: false
        }

        VynToolTip {
            requested: cell.hovered
            text: grid.picker.itemName(cell.modelData)
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
