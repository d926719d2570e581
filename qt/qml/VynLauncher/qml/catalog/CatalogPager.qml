pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// Back and next through pages of 24 results.
RowLayout {
    id: pager

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property bool searching: false
    property int total: 0

    spacing: 18

    Item { Layout.fillWidth: true }

    VynButton {
        objectName: "catalog-page-back"
        glyph: "back"
        text: pager.store.t("common.back")
        enabled: pager.page.page > 0 && !pager.searching
        onClicked: {
            pager.page.page -= 1
            pager.page.schedule()
        }
    }

    VynText {
        objectName: "catalog-page-number"
        text: String(pager.page.page + 1)
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(16)
    }

    VynButton {
        objectName: "catalog-page-next"
        glyph: "arrow"
        text: pager.store.t("interface.next")
        enabled: !pager.searching && (pager.page.page + 1) * 24 < pager.total
        onClicked: {
            pager.page.page += 1
            pager.page.schedule()
        }
    }

    Item { Layout.fillWidth: true }
}
