pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The left column: the install target, the content kind, the category and,
// for Modrinth, the side and open-source filters.
Rectangle {
    id: panel

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property string kind: ""
    property bool checkingInstalled: false
    property string source: ""
    property bool openSource: false

    color: UiTheme.raised
    radius: UiTheme.radius(16)

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 18
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight
        ScrollBar.vertical: ScrollBar {
            id: filterBar
            policy: scroller.contentHeight > scroller.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column
            // Clear of the scroll bar while it shows.
            width: scroller.width - (filterBar.policy === ScrollBar.AlwaysOn ? filterBar.width + 6 : 0)
            spacing: 14

            CatalogTargetSection {
                Layout.fillWidth: true
                page: panel.page
                store: panel.store
                kind: panel.kind
                checkingInstalled: panel.checkingInstalled
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: UiTheme.line
            }

            VynText {
                Layout.fillWidth: true
                text: panel.store.t("catalog.contentType")
                color: UiTheme.muted
                font.pixelSize: 16
            }

            CatalogKindSelector {
                Layout.fillWidth: true
                page: panel.page
                store: panel.store
                kind: panel.kind
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: UiTheme.line
            }

            VynText {
                Layout.fillWidth: true
                text: panel.store.t("interface.category")
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }

            Choice {
                objectName: "catalog-category"
                Layout.fillWidth: true
                store: panel.store
                searchable: true
                label: panel.store.t("interface.category")
                options: panel.page.categoryChoices
                value: panel.page.category
                onChosen: (value) => { panel.page.category = value }
            }

            VynText {
                Layout.fillWidth: true
                visible: panel.source === "modrinth"
                text: panel.store.t("interface.environment")
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }

            Choice {
                objectName: "catalog-environment"
                Layout.fillWidth: true
                visible: panel.source === "modrinth"
                store: panel.store
                label: panel.store.t("interface.environment")
                options: panel.page.environmentOptions()
                value: panel.page.environment
                onChosen: (value) => { panel.page.environment = value }
            }

            VynButton {
                objectName: "catalog-open-source"
                Layout.fillWidth: true
                visible: panel.source === "modrinth"
                text: panel.store.t("interface.openSource")
                glyph: panel.openSource ? "check" : "code"
                selected: panel.openSource
                onClicked: panel.page.openSource = !panel.openSource
            }
        }
    }
}
