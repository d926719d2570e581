pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "CatalogFilters.js" as Filters

// The source tabs and the refresh button.
RowLayout {
    id: header

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property bool searching: false
    property string source: ""
    property string assets: ""

    spacing: 12

    Row {
        spacing: 6

        Repeater {
            model: Filters.sources

            VynButton {
                required property var modelData
                readonly property string sourceId: modelData.id
                objectName: "catalog-source-" + sourceId
                height: 44
                text: modelData.text
                artwork: header.assets + "brands/" + sourceId + ".svg"
                selected: header.source === sourceId
                Accessible.role: Accessible.PageTab
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.name: modelData.text
                onClicked: header.page.source = sourceId
            }
        }
    }

    Item { Layout.fillWidth: true }

    VynButton {
        glyph: "refresh"
        text: header.store.t("interface.refreshList")
        enabled: !header.searching
        onClicked: header.page.searchNow(true)
    }
}
