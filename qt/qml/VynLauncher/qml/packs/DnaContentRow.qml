pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "DnaFiles.js" as DnaFiles

// One file of a manifest: its icon, title, the installed version when the
// instance has it, and whether it is switched off.
Item {
    id: contentRow

    required property var modelData
    required property Main store
    required property var localFiles
    required property var catalogueIcons
    readonly property var local: localFiles[DnaFiles.fileKey(modelData)]
    readonly property string icon: DnaFiles.rowIcon(localFiles, catalogueIcons, modelData)

    height: 66

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        anchors.rightMargin: 12
        spacing: 12

        ContentImage {
            visible: contentRow.icon !== ""
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            store: contentRow.store
            source: contentRow.icon
        }
        Glyph {
            visible: contentRow.icon === ""
            Layout.preferredWidth: 36
            name: contentRow.modelData.kind === "mod" ? "mods" : contentRow.modelData.kind === "shader" ? "sun" : "image"
            color: UiTheme.muted
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            VynText {
                Layout.fillWidth: true
                text: String(contentRow.modelData.title || "")
                font.weight: UiTheme.pixelFont ? Font.Normal : 600
                elide: Text.ElideRight
            }
            VynText {
                Layout.fillWidth: true
                visible: !!contentRow.local && !!contentRow.local.version
                text: contentRow.local && contentRow.local.version ? String(contentRow.local.version) : ""
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(15)
                elide: Text.ElideRight
            }
        }
        VynText {
            visible: contentRow.modelData.enabled === false
            text: contentRow.store.t("interface.disabled")
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(15)
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        anchors.bottom: parent.bottom
        color: UiTheme.line
    }
}
