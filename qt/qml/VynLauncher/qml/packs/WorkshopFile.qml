pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// One content file of a shared pack: its icon, title, source and version.
RowLayout {
    id: row

    property Main store
    property var file: ({})
    property var metadata: ({})

    readonly property var entry: Values.isMap(file) ? file : ({})
    readonly property var details: Values.isMap(metadata) ? metadata : ({})
    readonly property string projectId: entry.projectId === undefined || entry.projectId === null ? "" : String(entry.projectId)
    readonly property string icon: details.icon ? String(details.icon) : ""
    readonly property string version: details.version ? String(details.version) : ""
    readonly property string kind: entry.kind === "shader" || entry.kind === "resourcepack" ? entry.kind : "mod"

    spacing: 12

    Item {
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        Layout.alignment: Qt.AlignTop

        ContentImage {
            anchors.fill: parent
            visible: row.icon !== ""
            store: row.store
            source: row.icon
        }
        Glyph {
            anchors.centerIn: parent
            visible: row.icon === ""
            name: row.kind === "shader" ? "sun" : row.kind === "resourcepack" ? "image" : "mods"
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        VynText {
            Layout.fillWidth: true
            text: row.entry.title ? String(row.entry.title) : row.projectId
            font.weight: 650
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 24
        }
        VynText {
            Layout.fillWidth: true
            text: (row.projectId.startsWith("cf-") ? "CurseForge" : "Modrinth") + " — "
                  + (row.version !== "" ? row.version
                     : row.store.t(row.kind === "shader" ? "copy.packUpdateRow.shader"
                             : row.kind === "resourcepack" ? "copy.packUpdateRow.resourcePack" : "copy.packUpdateRow.mod"))
            font.pixelSize: UiTheme.fontSize(14)
            color: UiTheme.muted
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 21
        }
    }
}
