pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The actions on the library's selection, above the grid while selecting.
PanelSurface {
    id: bar

    property Main store
    readonly property var selectedIds: store && store.librarySelection ? store.librarySelection : []
    readonly property var selectedRows: store && store.library && store.library.selected ? store.library.selected : []
    readonly property bool allPinned: selectedRows.length > 0 && selectedRows.every(row => row.pinned === true)
    readonly property bool free: !!store && !store.busy
    readonly property alias groupName: groupField

    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: bar.width - 32
        spacing: 14

        GridLayout {
            id: actions
            Layout.fillWidth: true
            columns: width > 1050 ? 6 : 3
            columnSpacing: 12
            rowSpacing: 10

            VynText {
                Layout.fillWidth: true
                text: bar.store.t("library.selectedCount").replace("{count}", String(bar.selectedIds.length))
                font.weight: 650
                elide: Text.ElideRight
            }
            VynButton {
                glyph: "check"
                text: bar.store.t("ui.selectAll")
                enabled: bar.free
                onClicked: bar.store.library.selection.selectVisible()
            }
            VynButton {
                glyph: "pin"
                text: bar.store.t(bar.allPinned ? "library.unpin" : "library.pin")
                enabled: bar.free && !bar.store.running && bar.selectedIds.length > 0
                onClicked: bar.store.patchLibrary("pinned", !bar.allPinned)
            }
            VynButton {
                glyph: "mods"
                text: bar.store.t("library.compare")
                enabled: bar.free && bar.selectedIds.length === 2
                onClicked: bar.store.showComparison()
            }
            VynButton {
                text: bar.store.t("interface.clearSelection")
                enabled: bar.free && bar.selectedIds.length > 0
                onClicked: bar.store.librarySelection = []
            }
            VynButton {
                glyph: "close"
                hint: bar.store.t("common.close")
                enabled: bar.free
                onClicked: {
                    bar.store.librarySelecting = false
                    bar.store.librarySelection = []
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynText {
                text: bar.store.t("library.groups")
                color: UiTheme.muted
            }
            VynField {
                id: groupField
                Layout.fillWidth: true
                maximumLength: 48
                placeholderText: bar.store.t("ui.ungrouped")
                Accessible.name: bar.store.t("library.groups")
                enabled: bar.free
            }
            VynButton {
                glyph: "folder"
                text: bar.store.t("library.moveGroup")
                enabled: bar.free && !bar.store.running && bar.selectedIds.length > 0
                onClicked: bar.store.patchLibrary("group", groupField.text.trim())
            }
        }
    }
}
