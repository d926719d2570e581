pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "CatalogSearch.js" as Search
import "CatalogFilters.js" as Filters
import "CatalogTarget.js" as Target
import "CatalogGrid.js" as Results
import "CatalogQueue.js" as Queue
import "CatalogInstall.js" as Install
import "CatalogRows.js" as Rows
import "CatalogProject.js" as Project

// The content catalogue: searches the offline or online catalogues through the
// core and shows the results as cards. The root holds all state, so it
// survives leaving the view; the logic lives in the Catalog*.js libraries.
Item {
    id: catalog
    objectName: "content-catalog"

    property Main store
    // The host's language and asset folder, as the page's parts need them.
    readonly property string language: store && store.hostEnv.translations ? String(store.hostEnv.translations.language) : ""
    readonly property string assets: store && store.hostEnv.bridge ? String(store.hostEnv.bridge.assets) : ""
    property bool active: false
    property bool initialized: false

    // Filters.
    // The host names the first source (the self-checks ask for the other one).
    property string source: typeof captureCatalogSource === "string" && captureCatalogSource === "curseforge" // qmllint disable unqualified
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
    // The store's texts tie the labels to the language.
    readonly property var categoryChoices: (kind, categories, categoryOptions())

    // The install target.
    property var target: store && store.current ? store.current : null
    readonly property string targetIdentity: Target.identity(target)
    property string installedTargetIdentity: ""
    property var worlds: []
    property var installed: []
    property bool checkingInstalled: false
    // Each refresh is a new round of its scope: an older refresh's answers are dropped.
    property alias targetGeneration: targetScope.round

    // Results and the search pipeline.
    property var hits: []
    property int total: 0
    property int page: 0
    property bool searching: false
    property string error: ""
    // Raised without detaching: identical searches share one request, and an
    // abandoned search's answer still fills the cache. Only the page's end
    // detaches them.
    property alias searchGeneration: searchScope.round
    property string displayedSearchKey: ""
    property real resultsScroll: 0
    property var cache: ({})
    property var cacheOrder: []
    property var pendingSearches: ({})

    // The install queue and its run.
    // The rows live in the keyed model below; `queue` reads and writes them
    // whole, in queue order. Nothing on the page binds to it, so a status
    // change costs one row.
    property alias queue: queueModel.rows
    property alias queueEpoch: queueScope.round
    property bool running: false
    property bool cancelling: false
    property string activeKey: ""
    property string adding: ""
    property var queueRun: null
    readonly property int queueErrors: queueModel.errorCount

    // The queue panel.
    property var taskExpansion: ({})
    property bool queueExpanded: true
    readonly property InstallQueue queueRows: InstallQueue {
        id: queueModel
        extra: catalog.projectInstallation
        onKeysChanged: catalog.syncQueueRows()
    }
    property Item queueList: null

    // The project dialog.
    property var project: null
    property string projectKind: "mod"
    property var projectTarget: null
    property var projectVersions: []
    property string chosenVersion: ""
    property bool loadingVersions: false
    property alias projectGeneration: projectScope.round

    // The project installation and the task view the task dock reads.
    property var projectInstallation: null
    property alias installationEpoch: installScope.round
    property bool projectCancelling: false
    readonly property alias taskRows: queueModel.tasks
    // What the task dock counts, without reading every row.
    readonly property var taskSummary: (queueModel.revision, projectInstallation, Install.taskSummary(catalog))
    readonly property bool taskRunning: running || (!!projectInstallation && projectInstallation.status === "downloading")
    readonly property bool taskCancelling: cancelling || projectCancelling
    readonly property bool taskRetryable: (queueModel.revision, projectInstallation, Install.taskRetryable(catalog))
    readonly property var activeTask: (queueModel.revision, activeKey, projectInstallation, Install.activeTask(catalog))

    // The page's own requests (categories, quick adds, plans, cancels), and one
    // scope per flow whose round is that flow's generation.
    readonly property RequestRouter router: store && store.requests ? store.requests : null
    readonly property RequestScope requests: RequestScope {
        router: catalog.router
    }
    readonly property RequestScope targetRequests: RequestScope {
        id: targetScope
        router: catalog.router
    }
    readonly property RequestScope searchRequests: RequestScope {
        id: searchScope
        router: catalog.router
    }
    readonly property RequestScope queueRequests: RequestScope {
        id: queueScope
        router: catalog.router
    }
    readonly property RequestScope projectRequests: RequestScope {
        id: projectScope
        router: catalog.router
    }
    readonly property RequestScope installRequests: RequestScope {
        id: installScope
        router: catalog.router
    }

    readonly property alias debounce: debounceTimer
    readonly property alias projectDialog: projectDialog
    readonly property alias projectTaskDialog: projectTaskDialog
    readonly property alias catalogMenu: catalogMenu
    property Item resultsGrid: null
    property SearchBox searchBox: null

    signal readyForCapture()
    signal projectReadyForCapture()

    function focusSearch(): void {
        if (!searchBox)
            return
        searchBox.forceActiveFocus()
        searchBox.selectAll()
    }

    function args(): var { return Search.args(catalog) }
    function schedule(): void { Search.schedule(catalog) }
    function filtersChanged(): void { Search.filtersChanged(catalog) }
    function resetFilters(): void { Search.resetFilters(catalog) }
    function searchFor(value) { Search.searchFor(catalog, value) }
    function remember(key, value) { Search.remember(catalog, key, value) }
    function searchNow(refresh: var): void { Search.searchNow(catalog, refresh) }
    function activate(): void {
        loadCategories()
        refreshTarget()
    }

    function loadCategories(): void { Filters.loadCategories(catalog) }
    function categoryOptions(): var { return Filters.categoryOptions(catalog) }
    function sortOptions(): var { return Filters.sortOptions(catalog) }
    function environmentOptions(): var { return Filters.environmentOptions(catalog) }

    function refreshTarget(): void { Target.refreshTarget(catalog) }
    function isInstalled(projectId, contentKind, destination) {
        return Target.isInstalled(catalog, projectId, contentKind, destination)
    }
    function instanceOptions(): var { return Target.instanceOptions(catalog) }

    function publishHits(): void { Results.publishHits(catalog) }
    function projectCategories(hit) { return Results.projectCategories(catalog, hit) }

    // The install queue.
    function compatible(version, instance, contentKind) { return Queue.compatible(version, instance, contentKind) }
    function downloadable(hit, version) { return Queue.downloadable(hit, version) }
    function queued(projectId: var): var { return Queue.queued(catalog, projectId) }
    function addQueue(hit, version, instance, contentKind, destination) {
        Queue.addQueue(catalog, hit, version, instance, contentKind, destination)
    }
    function quickQueue(hit) { Queue.quickQueue(catalog, hit) }
    function updateQueue(key, patch) { Queue.updateQueue(catalog, key, patch) }
    function enqueuePlan(plan, instance, done, fail) { Queue.enqueuePlan(catalog, plan, instance, done, fail) }
    function removeQueue(key: var): void { Queue.removeQueue(catalog, key) }
    function clearCompleted(): void { Queue.clearCompleted(catalog) }
    function downloadQueue(key: var): void { Queue.downloadQueue(catalog, key) }
    function cancel(): void { Queue.cancel(catalog) }
    function finishQueue(): void { Queue.finishQueue(catalog) }

    // The queue panel's rows.
    function queueGroups(): var { return Rows.queueGroups(catalog) }
    function syncQueueRows(): void { Rows.syncQueueRows(catalog) }
    function expandTask(key, value) { Rows.expandTask(catalog, key, value) }
    function focusQueue(): void { Rows.focusQueue(catalog) }
    function statusText(row) { return Rows.statusText(catalog, row) }

    // The project installation and the tasks.
    function installProject(): void { Install.installProject(catalog) }
    function runProjectInstallation(task) { Install.runProjectInstallation(catalog, task) }
    function showTasks(): void { Install.showTasks(catalog) }
    function retryTasks(): void { Install.retryTasks(catalog) }
    function cancelTask(): void { Install.cancelTask(catalog) }
    function openProjectTasks(): void { projectTaskDialog.open() }

    // The project dialog.
    function openProject(hit) { Project.openProject(catalog, hit) }
    function closeProject(): void { Project.closeProject(catalog) }
    function versionSummary(version: var): var { return Project.versionSummary(version) }
    function selectedDownloadable(): var { return Project.selectedDownloadable(catalog) }
    function projectInstalled(): var { return Project.projectInstalled(catalog) }
    function canInstallProject(): var { return Project.canInstallProject(catalog) }
    function openWebsite(hit) { Project.openWebsite(hit) }

    function reclaimMemory(): void {
        const memory = store ? store.hostEnv.memory : null
        if (memory)
            memory.reclaimLater()
    }
    function openCardMenu(hit, item, x, y) {
        catalogMenu.hit = hit
        catalogMenu.popup(item, x, y)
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
            reclaimMemory()
        }
    }
    Component.onCompleted: {
        initialized = true
        syncQueueRows()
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

        // A window too low for the page scrolls the whole page, so that the
        // results always keep a row of cards.
        Flickable {
            id: pageScroll
            objectName: "catalog-page-scroll"

            // The least height at which every part keeps its room: the filter
            // panel and the queue scroll inside themselves below this.
            readonly property real neededHeight: 48 + header.implicitHeight + 18 + 52 + 18
                                                 + Math.max(240, resultsColumn.neededHeight)

            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: Math.max(height, neededHeight)
            ScrollBar.vertical: ScrollBar {
                policy: pageScroll.contentHeight > pageScroll.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            ColumnLayout {
                x: 24
                y: 24
                width: pageScroll.width - 48
                height: pageScroll.contentHeight - 48
                spacing: 18

                CatalogHeader {
                    id: header
                    Layout.fillWidth: true
                    Layout.minimumHeight: implicitHeight
                    page: catalog
                    store: catalog.store
                    searching: catalog.searching
                    source: catalog.source
                    assets: catalog.assets
                }

                SearchBox {
                    id: queryBox
                    objectName: "catalog-query"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 52
                    Layout.minimumHeight: 52
                    text: catalog.query
                    maximumLength: 256
                    placeholderText: catalog.store.t("interface.findAModModpackOrAuthor")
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
                        store: catalog.store
                        kind: catalog.kind
                        checkingInstalled: catalog.checkingInstalled
                        source: catalog.source
                        openSource: catalog.openSource
                    }

                    ColumnLayout {
                        id: resultsColumn

                        // One row of cards below everything else; the queue gives
                        // way down to its heading and about a row of its list.
                        readonly property real queueLeast: queuePanel.leastHeight
                        // Too low for the whole queue above a row of cards.
                        // Read from the page's state, not from `visible`, which a
                        // hidden page turns false: the layout keeps through a visit elsewhere.
                        readonly property bool queueShown: catalog.queueRows.count > 0
                        readonly property bool queueSqueezed: queueShown
                                                              && height < neededHeight - queueLeast + queuePanel.unfoldedHeight - 0.5
                        readonly property real neededHeight: statusRow.implicitHeight
                                                             + (catalog.error !== "" ? errorNotice.implicitHeight + 12 : 0)
                                                             + (queueShown ? queueLeast + 12 : 0)
                                                             + 12 + resultsArea.leastHeight + 12 + pagerRow.implicitHeight

                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        spacing: 12

                        CatalogStatusRow {
                            id: statusRow
                            Layout.fillWidth: true
                            Layout.minimumHeight: implicitHeight
                            page: catalog
                            store: catalog.store
                            language: catalog.language
                            assets: catalog.assets
                            searching: catalog.searching
                            total: catalog.total
                            kind: catalog.kind
                        }

                        VynError {
                            id: errorNotice
                            objectName: "catalog-error"
                            Layout.fillWidth: true
                            Layout.minimumHeight: implicitHeight
                            maximumBodyHeight: 96
                            message: catalog.error
                        }

                        CatalogQueuePanel {
                            id: queuePanel
                            Layout.fillWidth: true
                            // Filling only to give way (a layout keeps other items at their size).
                            Layout.fillHeight: squeezed
                            Layout.minimumHeight: resultsColumn.queueLeast
                            Layout.maximumHeight: implicitHeight
                            squeezed: resultsColumn.queueSqueezed
                            page: catalog
                            store: catalog.store
                            activeKey: catalog.activeKey
                            expanded: catalog.queueExpanded
                            running: catalog.running
                            cancelling: catalog.cancelling
                        }

                        CatalogResults {
                            id: resultsArea
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.minimumHeight: leastHeight
                            // A squeezed queue takes all the room but the one row of cards.
                            Layout.maximumHeight: resultsColumn.queueSqueezed ? leastHeight : Number.POSITIVE_INFINITY
                            Layout.rightMargin: -16
                            page: catalog
                            store: catalog.store
                            searching: catalog.searching
                            error: catalog.error
                            displayedSearchKey: catalog.displayedSearchKey
                        }

                        CatalogPager {
                            id: pagerRow
                            Layout.fillWidth: true
                            Layout.minimumHeight: implicitHeight
                            page: catalog
                            store: catalog.store
                            searching: catalog.searching
                            total: catalog.total
                        }
                    }
                }
            }
        }
    }

    CatalogProjectDialog {
        id: projectDialog
        page: catalog
        store: catalog.store
        projectKind: catalog.projectKind
        loadingVersions: catalog.loadingVersions
        chosenVersion: catalog.chosenVersion
        error: catalog.error
    }

    VynDialog {
        id: projectTaskDialog
        objectName: "catalog-project-task"
        property bool expanded: true
        title: catalog.projectInstallation ? String(catalog.projectInstallation.title || "") : ""
        titleGlyph: "download"
        width: parent ? Math.min(640, parent.width - 48) : 640
        height: parent ? Math.min(460, parent.height - 48) : 460

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            ScrollView {
                id: taskScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: availableWidth

                DownloadTask {
                    width: taskScroll.availableWidth
                    height: implicitHeight
                    store: catalog.store
                    item: catalog.projectInstallation || ({})
                    working: catalog.taskRunning || (!!catalog.store && catalog.store.busy)
                    expansion: projectTaskDialog.expanded
                    progress: catalog.store && catalog.store.progress ? catalog.store.progress : ({})
                    onExpansionRequested: (value) => projectTaskDialog.expanded = value
                    onRetryRequested: catalog.retryTasks()
                    onRemoveRequested: {
                        if (catalog.taskRunning || (catalog.store && catalog.store.busy))
                            return
                        catalog.projectInstallation = null
                        projectTaskDialog.close()
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                VynButton {
                    text: catalog.store.t("common.close")
                    onClicked: projectTaskDialog.close()
                }
                VynButton {
                    objectName: "catalog-project-task-cancel"
                    text: catalog.store.t("interface.cancelDownload")
                    visible: !!catalog.projectInstallation && catalog.projectInstallation.status === "downloading"
                    enabled: !catalog.projectCancelling
                    onClicked: catalog.cancelTask()
                }
            }
        }
    }

    VynMenu {
        id: catalogMenu
        property var hit: null
        readonly property bool hitInstalled: (catalog.installed, catalog.kind, catalog.world,
                                              !!hit && catalog.isInstalled(String(hit.project_id)))

        VynMenuItem {
            objectName: "catalog-menu-details"
            glyph: "file"
            text: catalog.store.t("copy.minecraftLauncher.detailsAndVersions")
            onTriggered: catalog.openProject(catalogMenu.hit)
        }
        VynMenuItem {
            objectName: "catalog-menu-queue"
            glyph: "download"
            visible: catalog.kind !== "modpack"
            height: visible ? implicitHeight : 0
            text: catalogMenu.hitInstalled ? catalog.store.t("copy.minecraftLauncher.alreadyInstalled") : catalog.store.t("interface.addToQueue")
            enabled: !!catalog.target && !!catalog.store && !catalog.store.busy && !catalog.checkingInstalled
                     && !!catalogMenu.hit && !catalogMenu.hitInstalled
            onTriggered: catalog.quickQueue(catalogMenu.hit)
        }
    }
}
