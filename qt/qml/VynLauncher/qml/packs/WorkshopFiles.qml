pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The open pack's files: the search over them, the background download of
// accepted revisions, and the list itself.
ColumnLayout {
    id: filesTab

    required property Main store
    required property var pack
    // The files shown, one row of `rows` each, out of `total` in the pack.
    required property var files
    required property KeyedRows rows
    required property int total
    // Details answered so far, by Rules.fileKey.
    required property var metadata
    required property bool autoDownload
    // Whether the background download may ask the core now.
    required property bool preparing
    required property real listHeight

    signal queryEdited(string query)
    signal autoDownloadToggled()
    signal imported(var instance)

    readonly property alias fileSearch: fileSearch
    readonly property alias preparation: preparation
    readonly property alias preparationCollapse: preparationCollapse

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        SearchBox {
            id: fileSearch
            objectName: "workshop-file-search"
            Layout.fillWidth: true
            placeholderText: filesTab.store.t("interface.findModOrPack")
            Accessible.name: filesTab.store.t("interface.findFileInSharedModpack")
            onTextChanged: filesTab.queryEdited(text)
        }
        VynButton {
            objectName: "workshop-preparation-toggle"
            text: filesTab.store.t("interface.autoDownload")
            glyph: "download"
            trailingGlyph: filesTab.autoDownload ? "chevron-up" : "chevron-down"
            onClicked: filesTab.autoDownloadToggled()
        }
    }
    Collapse {
        id: preparationCollapse
        Layout.fillWidth: true
        expanded: filesTab.autoDownload

        WorkshopPreparation {
            id: preparation
            Layout.fillWidth: true
            store: filesTab.store
            packId: filesTab.pack ? Rules.text(filesTab.pack.id) : ""
            revision: filesTab.pack ? Number(filesTab.pack.packRevision) || 0 : 0
            active: filesTab.preparing
            onImported: instance => filesTab.imported(instance)
        }
    }
    ListView {
        id: packFiles
        objectName: "workshop-files"
        Layout.fillWidth: true
        Layout.preferredHeight: filesTab.listHeight
        clip: true
        spacing: 1
        cacheBuffer: 240
        reuseItems: true
        model: filesTab.rows
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: fileRow
            required property var modelData
            readonly property var entry: Values.isMap(filesTab.files[modelData.index]) ? filesTab.files[modelData.index] : ({})
            // The same lookup as the workshop's info(), per row.
            readonly property var found: filesTab.metadata[Rules.fileKey(entry)]
            objectName: "workshop-file-" + Rules.text(entry.projectId)
            width: packFiles.width
            height: Math.max(76, fileColumn.implicitHeight + 24)
            Column {
                id: fileColumn
                x: 12
                y: 12
                width: parent.width - 36
                spacing: 5
                WorkshopFile {
                    width: parent.width
                    store: filesTab.store
                    file: fileRow.entry
                    metadata: Values.isMap(fileRow.found) ? fileRow.found : ({})
                }
                VynText {
                    visible: fileRow.entry.enabled !== true
                    text: filesTab.store.t("interface.disabled")
                    font.pixelSize: UiTheme.fontSize(14)
                    color: UiTheme.muted
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: UiTheme.line
            }
        }
        VynText {
            anchors.centerIn: parent
            visible: packFiles.count === 0
            width: Math.min(480, packFiles.width - 48)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: UiTheme.muted
            text: filesTab.store.t(filesTab.total > 0 ? "interface.nothingFound" : "interface.thisModpackHasNoModsOrPacksYet")
        }
    }
}
