import QtQuick
import QtQuick.Layouts
import VynLauncher
import "CatalogSearch.js" as Search
import "CatalogFilters.js" as Filters
import "CatalogTarget.js" as Target
import "CatalogGrid.js" as Results

// The content catalogue: searches the offline or online catalogues through the
// core and shows the results as cards. The root holds all state, so it
// survives leaving the view; the logic lives in the Catalog*.js libraries.
Item {
    id: catalog
    objectName: "content-catalog"

    property var store
    property bool active: false
    property bool initialized: false

    // Filters.
    property string source: typeof captureCatalogSource === "string" && captureCatalogSource === "curseforge"
                            ? "curseforge" : "modrinth"
    property string kind: "mod"
    property string query: ""
    property string category: "all"
    // Follows the source until first assigned.
    property string sort: source === "curseforge" ? "downloads" : "relevance"
    property string environment: "all"
    property bool openSource: false
    property string world: ""
    property var categories: []
    property var categoryCache: ({})
    readonly property var categoryChoices: (i18n.revision, kind, categories, categoryOptions())

    // The install target.
    property var target: store && store.current ? store.current : null
    readonly property string targetIdentity: Target.identity(target)
    property string installedTargetIdentity: ""
    property var worlds: []
    property var installed: []
    property bool checkingInstalled: false
    property int targetGeneration: 0

    // Results and the search pipeline.
    property var hits: []
    property int total: 0
    property int page: 0
    property bool searching: false
    property string error: ""
    property int searchGeneration: 0
    property string displayedSearchKey: ""
    property real resultsScroll: 0
    property var cache: ({})
    property var cacheOrder: []
    property var pendingSearches: ({})

    // The install side's state that the filters and the target touch already.
    property var queue: []
    property int projectGeneration: 0

    readonly property alias debounce: debounceTimer
    property Item resultsGrid: null
    property Item searchBox: null

    signal readyForCapture()
    signal projectReadyForCapture()

    function t(key) {
        void i18n.revision
        return i18n.text(key)
    }

    function focusSearch() {
        if (!searchBox)
            return
        searchBox.forceActiveFocus()
        searchBox.selectAll()
    }

    function args() { return Search.args(catalog) }
    function schedule() { Search.schedule(catalog) }
    function filtersChanged() { Search.filtersChanged(catalog) }
    function resetFilters() { Search.resetFilters(catalog) }
    function searchFor(value) { Search.searchFor(catalog, value) }
    function remember(key, value) { Search.remember(catalog, key, value) }
    function searchNow(refresh) { Search.searchNow(catalog, refresh) }
    function activate() {
        loadCategories()
        refreshTarget()
    }

    function loadCategories() { Filters.loadCategories(catalog) }
    function categoryOptions() { return Filters.categoryOptions(catalog) }
    function sortOptions() { return Filters.sortOptions(catalog) }
    function environmentOptions() { return Filters.environmentOptions(catalog) }

    function refreshTarget() { Target.refreshTarget(catalog) }
    function isInstalled(projectId, contentKind, destination) {
        return Target.isInstalled(catalog, projectId, contentKind, destination)
    }
    function instanceOptions() { return Target.instanceOptions(catalog) }

    function publishHits() { Results.publishHits(catalog) }
    function projectCategories(hit) { return Results.projectCategories(catalog, hit) }

    // Drops what an open project was loading; the project dialog closes here
    // once it exists.
    function closeProject() {
        projectGeneration += 1
    }

    onSourceChanged: if (initialized) Filters.sourceChanged(catalog)
    onKindChanged: if (initialized) Filters.kindChanged(catalog)
    onCategoryChanged: if (initialized) filtersChanged()
    onSortChanged: if (initialized) filtersChanged()
    onEnvironmentChanged: if (initialized) filtersChanged()
    onOpenSourceChanged: if (initialized) filtersChanged()
    onTargetIdentityChanged: if (initialized && active) refreshTarget()
    onHitsChanged: publishHits()
    onActiveChanged: {
        publishHits()
        if (active && initialized) {
            activate()
        } else {
            Search.deactivate(catalog)
            // A hidden search box must not keep the keys from the view shown instead.
            if (searchBox && searchBox.activeFocus)
                searchBox.focus = false
            uiMemory.reclaimLater()
        }
    }
    Component.onCompleted: {
        initialized = true
        publishHits()
        if (active)
            activate()
    }

    Timer {
        id: debounceTimer
        objectName: "catalog-search-debounce"
        interval: 300
        onTriggered: catalog.searchNow(false)
    }

    Rectangle {
        anchors.fill: parent
        color: UiTheme.surface
        radius: UiTheme.radius(24)

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 18

            CatalogHeader {
                Layout.fillWidth: true
                page: catalog
            }

            SearchBox {
                id: queryBox
                objectName: "catalog-query"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                text: catalog.query
                maximumLength: 256
                placeholderText: catalog.t("interface.findAModModpackOrAuthor")
                onTextEdited: {
                    catalog.query = text
                    catalog.filtersChanged()
                }
                onAccepted: catalog.searchNow(false)
                Component.onCompleted: catalog.searchBox = queryBox
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 24

                CatalogFilterPanel {
                    Layout.preferredWidth: 290
                    Layout.fillHeight: true
                    page: catalog
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 12

                    CatalogStatusRow {
                        Layout.fillWidth: true
                        page: catalog
                    }

                    VynError {
                        objectName: "catalog-error"
                        Layout.fillWidth: true
                        maximumBodyHeight: 96
                        message: catalog.error
                    }

                    CatalogResults {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.rightMargin: -16
                        page: catalog
                    }

                    CatalogPager {
                        Layout.fillWidth: true
                        page: catalog
                    }
                }
            }
        }
    }
}
