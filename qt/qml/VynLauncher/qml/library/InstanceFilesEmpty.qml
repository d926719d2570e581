pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// What the file list shows with no rows: nothing installed yet, or nothing
// that the search finds.
Item {
    id: empty

    required property Main store
    required property bool searching

    objectName: "files-empty"
    height: 240

    Column {
        anchors.centerIn: parent
        width: Math.min(Math.max(0, parent.width - 48), 620)
        spacing: 14

        Glyph {
            objectName: "files-empty-glyph"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
            color: UiTheme.muted
            name: {
                const kind = empty.store.content.fileKind
                return kind === "mod" ? "mods" : kind === "resourcepack" ? "image" : kind === "shader" ? "sun" : "file"
            }
        }

        VynText {
            objectName: "files-empty-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: UiTheme.text
            font.pixelSize: 20
            font.weight: 650
            text: empty.store.t(empty.searching ? "interface.nothingFound" : "interface.nothingHereYet")
        }

        VynText {
            objectName: "files-empty-hint"
            width: parent.width
            visible: !empty.searching
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: 16
            text: empty.store.t("interface.addContentFromTheCatalogOrImportAFile")
        }

        VynButton {
            objectName: "files-clear-search"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: empty.searching
            glyph: "refresh"
            text: empty.store.t("common.clearSearch")
            onClicked: empty.store.query = ""
        }
    }
}
