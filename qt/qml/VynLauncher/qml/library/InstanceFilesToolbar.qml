pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The file list's toolbar: the select-all check and the kind tabs, then the
// search and file tools, or the tools over a selection.
GridLayout {
    id: toolbar

    required property Main store
    required property string selectAllState
    readonly property alias search: search

    objectName: "files-toolbar"
    readonly property bool wide: width >= categoryTools.implicitWidth + fileTools.implicitWidth + 16
    columns: wide ? 2 : 1
    columnSpacing: 16
    rowSpacing: 10

    RowLayout {
        id: categoryTools
        objectName: "files-category-tools"
        Layout.preferredHeight: 44
        Layout.fillWidth: !toolbar.wide
        spacing: 7

        VynCheck {
            objectName: "files-select-all"
            checked: toolbar.selectAllState === "checked"
            partial: toolbar.selectAllState === "partial"
            enabled: !toolbar.store.busy
            Accessible.name: toolbar.store.t("ui.selectAll")
            onSelectionRequested: toolbar.store.content.clickSelectAll()
        }

        ContentTabs {
            objectName: "files-content-tabs"
            store: toolbar.store
            Layout.fillWidth: !toolbar.wide
            value: toolbar.store.content.fileKind
            files: toolbar.store.files
            tint: toolbar.store.instanceColor(toolbar.store.current)
            onChosen: kind => toolbar.store.content.chooseKind(kind)
        }
    }

    Item {
        id: fileTools
        objectName: "files-tools"
        Layout.fillWidth: true
        Layout.preferredHeight: 44
        implicitWidth: Math.max(normalTools.implicitWidth, selectionTools.implicitWidth)
        implicitHeight: 44

        RowLayout {
            id: normalTools
            objectName: "files-normal-tools"
            anchors.fill: parent
            visible: (toolbar.store.selection || []).length === 0
            spacing: 8

            SearchBox {
                id: search
                objectName: "files-search"
                Layout.fillWidth: true
                Layout.preferredWidth: 260
                Layout.minimumWidth: 170
                placeholderText: toolbar.store.t("interface.findInInstance")
                text: toolbar.store.query
                onTextEdited: toolbar.store.query = text
            }

            VynButton {
                objectName: "files-refresh"
                glyph: "refresh"
                padding: 6
                Layout.preferredWidth: 40
                hint: toolbar.store.t("interface.refreshList")
                enabled: !toolbar.store.busy
                onClicked: toolbar.store.reloadFiles()
            }

            VynButton {
                objectName: "files-import"
                glyph: "import"
                padding: 6
                Layout.preferredWidth: 40
                hint: toolbar.store.t("interface.importFile")
                onClicked: toolbar.store.content.importFiles()
            }

            VynButton {
                objectName: "files-add"
                glyph: "plus"
                primary: true
                text: toolbar.store.t("ui.add")
                maximumTextWidth: 160
                onClicked: toolbar.store.content.addContent()
            }
        }

        InstanceSelectionTools {
            id: selectionTools
            anchors.fill: parent
            visible: !normalTools.visible
            store: toolbar.store
        }
    }
}
