pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "CatalogGrid.js" as Results

// The results grid, filled by the page's publishHits(), and the empty state.
Item {
    id: results

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property bool searching: false
    property string error: ""
    property string displayedSearchKey: ""
    // The height of one row of cards: the least the page leaves the grid.
    readonly property real cellHeight: grid.cellHeight
    // What the page keeps for the grid: a row, unless an error stands in for the results.
    readonly property real leastHeight: page && page.hits.length === 0 && error !== "" ? 0 : cellHeight

    GridView {
        id: grid
        objectName: "catalog-results"

        // While true, scrolling is not remembered as the page's position.
        property bool restoring: true

        anchors.fill: parent
        clip: true
        cacheBuffer: 260
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: width / Results.columns(width)
        cellHeight: 260
        model: []
        // Shown while there is more than fits, so that a cut card reads as one.
        ScrollBar.vertical: ScrollBar {
            policy: grid.contentHeight > grid.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: CatalogCard {
            page: results.page
            store: results.store
            width: grid.cellWidth - 16
        }

        onContentYChanged: Results.scrolled(results.page, grid)
        Component.onCompleted: results.page.resultsGrid = grid
    }

    ColumnLayout {
        id: emptyState
        // Mods searched for an instance without a mod loader: no filter helps,
        // so the state says why and for which instance.
        readonly property bool takesNoMods: Results.searchedWithoutLoader(results.page)
        readonly property string instanceName: results.page.target ? String(results.page.target.name || "") : ""
        anchors.centerIn: parent
        width: Math.min(440, results.width - 40)
        spacing: 16
        visible: results.displayedSearchKey !== "" && !results.searching
                 && results.page.hits.length === 0 && results.error === ""

        Glyph {
            Layout.alignment: Qt.AlignHCenter
            // A short grid (a small window) keeps the words and the button.
            visible: results.height >= 320
            name: "search"
            size: 48
            color: UiTheme.muted
        }

        VynText {
            objectName: "catalog-empty-title"
            Layout.fillWidth: true
            text: results.store.t(emptyState.takesNoMods ? "catalog.noModsTitle" : "catalog.noResults")
            font.pixelSize: 22
            font.weight: 650
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        VynText {
            objectName: "catalog-empty-body"
            Layout.fillWidth: true
            text: emptyState.takesNoMods
                  ? results.store.t("catalog.noModsVanilla").replace("{instance}", () => emptyState.instanceName)
                  : results.store.t("catalog.changeFilters")
            font.pixelSize: 16
            color: UiTheme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        // The instance's version and loader narrow every search and stay
        // through a reset; without naming them the player has no way out.
        VynText {
            objectName: "catalog-searched-for"
            readonly property string searched: results.displayedSearchKey === "" ? "" : Results.searchedTarget(results.page)
            Layout.fillWidth: true
            visible: searched !== "" && !emptyState.takesNoMods
            text: results.store.t("catalog.searchedFor").replace("{target}", () => searched)
                  .replace("{instance}", () => results.page.target ? String(results.page.target.name || "") : "")
            font.pixelSize: 15
            color: UiTheme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        VynButton {
            objectName: "catalog-reset-filters"
            Layout.alignment: Qt.AlignHCenter
            glyph: "refresh"
            visible: !emptyState.takesNoMods
            text: results.store.t("catalog.resetFilters")
            onClicked: results.page.resetFilters()
        }
    }
}
