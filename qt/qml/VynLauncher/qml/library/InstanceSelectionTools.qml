pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The tools over a selection of files: its size, switching the files on or
// off, deleting them and letting the selection go.
RowLayout {
    id: tools

    required property Main store

    objectName: "files-selection-tools"
    spacing: 8
    transform: Translate { id: toolsShift }

    onVisibleChanged: {
        if (visible)
            toolsEntrance.restart()
    }

    ParallelAnimation {
        id: toolsEntrance
        NumberAnimation {
            target: tools
            property: "opacity"
            from: 0
            to: 1
            duration: UiMotion.duration(140)
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: toolsShift
            property: "y"
            from: 4
            to: 0
            duration: UiMotion.duration(140)
            easing.type: Easing.OutCubic
        }
    }

    Row {
        Layout.preferredWidth: 140
        spacing: 6
        clip: true

        VynText {
            width: Math.min(implicitWidth, 140 - countLabel.implicitWidth - 6)
            text: tools.store.t("copy.home.selectedPrefix")
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: 16
            elide: Text.ElideRight
        }
        VynText {
            id: countLabel
            objectName: "files-selected-count"
            text: String((tools.store.selection || []).length)
            textFormat: Text.PlainText
            color: UiTheme.text
            font.pixelSize: 16
            font.weight: 650
        }
    }

    Item { Layout.fillWidth: true }

    // A running game keeps its files as they are.
    VynButton {
        objectName: "files-enable"
        glyph: "check"
        text: tools.store.t("interface.enable")
        enabled: !tools.store.busy && !tools.store.running
        onClicked: tools.store.bulk("enable")
    }
    VynButton {
        objectName: "files-disable"
        glyph: "close"
        text: tools.store.t("interface.disable")
        enabled: !tools.store.busy && !tools.store.running
        onClicked: tools.store.bulk("disable")
    }
    VynButton {
        objectName: "files-delete"
        glyph: "trash"
        danger: true
        text: tools.store.t("ui.delete")
        enabled: !tools.store.busy
        onClicked: tools.store.content.confirmFileDeletion(null)
    }
    VynButton {
        objectName: "files-clear-selection"
        glyph: "close"
        hint: tools.store.t("interface.clearSelection")
        enabled: !tools.store.busy
        onClicked: tools.store.selection = []
    }
}
