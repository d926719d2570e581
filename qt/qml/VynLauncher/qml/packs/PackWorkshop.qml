pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Vyn.Native
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// Shared packs that several web accounts build together: the account's packs
// and invitations, a new pack from a local instance, and one open pack with
// its files, members and history. Every answer is checked against the view's
// generation before it changes anything.
VynDialog {
    id: dialog

    property Main store
    property var packs: []
    property var pack: null
    property var selected: null
    property var friends: []
    property string tab: "files"
    property string sourceId: ""
    property string candidate: ""
    property string invite: ""
    property string inviteRole: "editor"
    property string message: ""
    property alias operation: requests.operation
    property alias error: requests.error
    property string packQuery: ""
    property alias tabScrolls: tabScroll.tabScrolls
    property string fileQuery: ""
    property bool acceptMissing: false
    property bool proposing: false
    property bool deleting: false
    property bool autoDownload: false
    property string proposalSource: "catalog"
    property alias epoch: requests.epoch
    property alias requestRevision: requests.requestRevision
    property alias polling: requests.polling
    property int proposalLimit: 12
    property var expanded: ({})
    property alias metadata: details.metadata
    property alias metadataPending: details.metadataPending
    property alias metadataQueue: details.metadataQueue
    property alias metadataActive: details.metadataActive
    property alias replayReady: review.replayReady
    property alias pendingScroll: tabScroll.pendingScroll

    readonly property alias captureName: review.captureName
    readonly property alias fixture: review.fixture
    // Where the launcher's own pictures live.
    readonly property string assets: store ? store.pictures.assets : ""
    readonly property alias reviewing: review.reviewing
    readonly property string accountId: reviewing ? Rules.text(fixture.pack.owner)
                                        : store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    readonly property bool storeBusy: !!store && store.busy
    readonly property var manifest: pack && Values.isMap(pack.manifest) ? pack.manifest : ({})
    readonly property var files: Values.toList(manifest.files)
    readonly property var missing: Values.toList(manifest.missing)
    readonly property var members: pack ? Values.toList(pack.members) : []
    readonly property var invites: pack ? Values.toList(pack.invites) : []
    readonly property var history: pack ? Values.toList(pack.history) : []
    readonly property bool owner: !!pack && accountId !== "" && Rules.text(pack.owner) === accountId
    readonly property bool editor: !!pack && pack.role !== "viewer"
    readonly property bool composerSettled: proposalsTab.composer.settled
    readonly property WorkshopCatalog proposalCatalog: proposalsTab.catalog
    readonly property bool settled: !busy && (!reviewing || replayReady) && composerSettled && filesTab.preparationCollapse.settled
    readonly property var candidates: pack && store ? Rules.candidates(store.instances, manifest) : []
    readonly property var available: pack ? Rules.available(friends, members, invites) : []
    readonly property var shownPacks: Rules.filterPacks(packs, packQuery)
    readonly property var shownFiles: pack ? Rules.filterFiles(files, fileQuery) : []
    readonly property string viewState: accountId === "" ? "signedOut"
                                        : pack ? "pack"
                                        : selected && selected.role === "invited" ? "invitation" : "noPack"
    readonly property alias sections: labels.sections
    readonly property alias operationLabels: labels.operationLabels
    readonly property alias historyLabels: labels.historyLabels

    objectName: "pack-workshop"
    title: dialog.store.t("ui.sharedPacks")
    titleGlyph: "user-add"
    headerSeparator: false
    // Signed out there is only the sign-in block: a dialog of its size.
    width: parent ? Math.min(viewState === "signedOut" ? 600 : 1380, parent.width - 64) : 1380
    height: Math.min(parent ? parent.height - 80 : 920, viewState === "signedOut" ? 420 : 920)
    busy: operation !== "" || filesTab.preparation.busy || proposalsTab.catalog.busy

    function badge(id: var): var { return Rules.badge(id, pack, files, members) }
    function roleLabel(role: var): var { return labels.roleLabel(role) }
    function historyLabel(action: var): var { return labels.historyLabel(action) }
    function operationLabel(): var { return labels.operationLabel(operation) }
    function historyWhen(at: var): var { return labels.historyWhen(at) }
    function packIcon(value: var): var { return Rules.packIcon(assets, value, pack) }
    function refreshList(): void { requests.refreshList() }
    function refreshPack(): void { requests.refreshPack() }
    function loadMetadata(list: var): void { details.load(list) }
    function pumpMetadata(): void { details.pump() }
    function finishMetadata(item: var, value: var): void { details.finish(item, value) }
    function info(file: var): var { return details.info(file) }
    function restoreTabScroll(): void { if (dialog) tabScroll.restore() }

    function show(initial: var): void {
        if (storeBusy)
            return
        clearSelection()
        replayReady = false
        packs = []
        friends = []
        operation = ""
        sourceId = initial && initial.id !== undefined ? String(initial.id) : Rules.firstId(store ? store.instances : [])
        open()
        if (reviewing)
            applyFixture()
        else
            refreshList()
    }

    function applyFixture(): void { review.apply() }
    function replayDetails(): void { review.replay() }
    function scrollReviewState(): void { tabScroll.reveal(review.anchor(), workspaceBody) }

    function clearSelection(): void {
        requests.forget()
        details.drop()
        pack = null
        selected = null
        deleting = false
        proposing = false
        autoDownload = false
        acceptMissing = false
        fileQuery = ""
        message = ""
        invite = ""
        candidate = ""
        tab = "files"
        tabScroll.forget()
        proposalLimit = 12
        expanded = ({})
        error = ""
    }

    function choose(row: var): void {
        if (busy || storeBusy || !Values.isMap(row))
            return
        clearSelection()
        selected = row
        if (row.role !== "invited")
            run("get", { packId: Rules.text(row.id) })
    }

    function run(action: var, args: var): void {
        if ((action === "delete" && !(owner && deleting)) || (action === "create" && sourceId === "")
                || (action === "import" && (!pack || (missing.length > 0 && !acceptMissing))))
            return
        requests.run(action, args)
    }

    function answered(action: var, value: var): void {
        if (action === "import") {
            store.reload(Rules.idOf(value), null, null)
            close()
            return
        }
        if (Values.isMap(value) && Values.isMap(value.manifest)) {
            accept(value)
            if (action === "propose") {
                proposing = false
                message = ""
            } else if (action === "invite") {
                invite = ""
            }
            return
        }
        clearSelection()
        refreshList()
    }

    function accept(value: var): void {
        if (!Values.isMap(value))
            return
        pack = value
        const row = Rules.rowFrom(value)
        selected = row
        packs = [row].concat(Values.toList(packs).filter(item => !Values.isMap(item) || Rules.text(item.id) !== Rules.text(row.id)))
        loadMetadata(Rules.wantedFiles(value, proposalLimit, expanded))
    }

    // The composer open on the catalogue or on a local instance.
    function compose(source: var): void {
        tab = "proposals"
        proposing = true
        proposalSource = source
        if (source === "instance")
            candidate = ""
    }

    function switchTab(value: var): void {
        tabScroll.leave(tab)
        tab = value
        tabScroll.enter(value)
        Qt.callLater(restoreTabScroll)
    }

    onSettledChanged: {
        if (!settled || !opened)
            return
        if (reviewing)
            scrollReviewState()
        renderSettled()
    }
    onClosed: {
        requests.stop()
        details.drop()
    }
    // The box only writes the query; a reset of the query empties the box too.
    onFileQueryChanged: if (fileQuery === "" && filesTab.fileSearch.text !== "") filesTab.fileSearch.clear()

    WorkshopRequests {
        id: requests
        router: dialog.store ? dialog.store.requests : null
        accountId: dialog.accountId
        active: dialog.visible
        reviewing: dialog.reviewing
        busy: dialog.busy
        pack: dialog.pack
        selected: dialog.selected
        onListed: rows => dialog.packs = rows
        onFriendsKnown: list => dialog.friends = list
        onPackFetched: value => dialog.accept(value)
        onActionDone: (action, value) => dialog.answered(action, value)
        onAccountSwitched: {
            dialog.packs = []
            dialog.friends = []
            details.clear()
            dialog.pack = null
            dialog.selected = null
            dialog.error = ""
            if (dialog.visible)
                dialog.refreshList()
        }
    }

    WorkshopReview {
        id: review
        host: dialog.store ? dialog.store.hostEnv : null
        catalog: proposalsTab.catalog
        preparation: filesTab.preparation
        composerBody: proposalsTab.composerBody
        onFixtureShown: (shownMetadata, record, row, opened) => {
            dialog.metadata = shownMetadata
            dialog.packs = [row]
            if (opened) {
                dialog.pack = record
                dialog.selected = row
                dialog.tab = review.mode
            }
        }
        onProposalShown: source => dialog.compose(source)
        onPreparationShown: {
            dialog.tab = "files"
            dialog.autoDownload = true
        }
    }

    WorkshopMetadata {
        id: details
        router: dialog.store ? dialog.store.requests : null
        epoch: dialog.epoch
        reviewing: dialog.reviewing
    }

    WorkshopLabels {
        id: labels
        router: dialog.store ? dialog.store.requests : null
    }

    WorkshopTabScroll {
        id: tabScroll
        view: mainScroll
    }

    Timer {
        id: pollTimer
        interval: 10000
        repeat: true
        running: dialog.visible && !dialog.busy && !!dialog.pack && !!dialog.hostWindow
                 && dialog.hostWindow.visible && dialog.hostWindow.visibility !== Window.Minimized
        onTriggered: dialog.refreshPack()
    }

    KeyedRows {
        id: fileRows
        keyMode: "id"
        rows: Rules.keyedFiles(dialog.shownFiles)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        anchors.topMargin: 4
        spacing: 14

        WorkshopSignedOut {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: dialog.viewState === "signedOut"
            store: dialog.store
            onSignInRequested: if (dialog.store) dialog.store.openVynAccount(undefined)
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: dialog.viewState !== "signedOut"
            spacing: 26

            WorkshopSidebar {
                Layout.fillHeight: true
                Layout.preferredWidth: 250
                Layout.maximumWidth: 250
                Layout.minimumWidth: 220
                store: dialog.store
                packs: dialog.shownPacks
                icons: dialog.shownPacks.map(row => dialog.packIcon(row))
                selected: dialog.selected
                busy: dialog.busy
                assets: dialog.assets
                onRefreshRequested: dialog.refreshList()
                onQueryEdited: query => dialog.packQuery = query
                onPackChosen: row => dialog.choose(row)
                onCreateRequested: dialog.clearSelection()
            }

            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 1
                color: UiTheme.line
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 14

                WorkshopPackHeader {
                    Layout.fillWidth: true
                    visible: !!dialog.pack
                    store: dialog.store
                    pack: dialog.pack
                    icon: dialog.pack ? dialog.packIcon(dialog.pack) : ""
                    assets: dialog.assets
                    editor: dialog.editor
                    busy: dialog.busy
                    installable: !!dialog.pack && (dialog.missing.length === 0 || dialog.acceptMissing)
                    sections: dialog.sections
                    counts: dialog.sections.map(section => dialog.badge(section.id))
                    tab: dialog.tab
                    onProposeRequested: dialog.compose("catalog")
                    onInstallRequested: dialog.run("import", { packRevision: dialog.pack.packRevision, acceptMissing: dialog.acceptMissing })
                    onTabChosen: id => dialog.switchTab(id)
                }

                ScrollView {
                    id: mainScroll
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    contentWidth: availableWidth
                    onContentHeightChanged: dialog.restoreTabScroll()
                    Connections {
                        target: mainScroll.contentItem
                        function onMovementStarted() { dialog.pendingScroll = -1 }
                    }

                    ColumnLayout {
                        id: workspaceBody
                        width: mainScroll.availableWidth
                        spacing: 22

                        WorkshopCreate {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: Math.min(570, mainScroll.availableWidth)
                            Layout.topMargin: 52
                            visible: dialog.viewState === "noPack"
                            store: dialog.store
                            busy: dialog.busy
                            sourceId: dialog.sourceId
                            onSourceChosen: id => dialog.sourceId = id
                            onCreateRequested: dialog.run("create", { id: dialog.sourceId })
                        }

                        WorkshopInvitation {
                            Layout.fillWidth: true
                            visible: dialog.viewState === "invitation"
                            store: dialog.store
                            packName: dialog.selected ? Rules.text(dialog.selected.name) : ""
                            busy: dialog.busy
                            onJoinRequested: dialog.run("accept", {})
                            onDeclineRequested: dialog.run("decline", {})
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: !!dialog.pack
                            spacing: 20

                            SettingToggle {
                                Layout.fillWidth: true
                                visible: dialog.missing.length > 0
                                label: dialog.store.t("interface.skipFilesWithoutASource")
                                description: dialog.missing.map(item => Values.isMap(item) ? Rules.text(item.title) : "").join(", ")
                                value: dialog.acceptMissing
                                enabled: !dialog.busy
                                onRequested: wanted => dialog.acceptMissing = wanted
                            }

                            WorkshopFiles {
                                id: filesTab
                                Layout.fillWidth: true
                                visible: dialog.tab === "files" && !!dialog.pack
                                store: dialog.store
                                pack: dialog.pack
                                files: dialog.shownFiles
                                rows: fileRows
                                total: dialog.files.length
                                metadata: dialog.metadata
                                autoDownload: dialog.autoDownload
                                preparing: !dialog.reviewing && dialog.opened && dialog.tab === "files" && dialog.autoDownload
                                listHeight: Math.max(360, dialog.height - 400)
                                onQueryEdited: query => dialog.fileQuery = query
                                onAutoDownloadToggled: dialog.autoDownload = !dialog.autoDownload
                                onImported: instance => {
                                    if (dialog.store)
                                        dialog.store.reload(Rules.idOf(instance), null, null)
                                    dialog.close()
                                }
                            }

                            WorkshopProposals {
                                id: proposalsTab
                                Layout.fillWidth: true
                                visible: dialog.tab === "proposals"
                                store: dialog.store
                                details: details
                                pack: dialog.pack
                                busy: dialog.busy
                                editor: dialog.editor
                                owner: dialog.owner
                                opened: dialog.opened
                                reviewing: dialog.reviewing
                                proposing: dialog.proposing
                                tab: dialog.tab
                                source: dialog.proposalSource
                                candidate: dialog.candidate
                                message: dialog.message
                                accountId: dialog.accountId
                                limit: dialog.proposalLimit
                                expanded: dialog.expanded
                                candidates: Values.toList(dialog.candidates)
                                onProposingToggled: first => {
                                    dialog.proposing = !dialog.proposing
                                    dialog.candidate = first
                                }
                                onSourceChosen: source => dialog.proposalSource = source
                                onCandidateChosen: id => dialog.candidate = id
                                onMessageEdited: text => dialog.message = text
                                onFoldsToggled: folds => dialog.expanded = folds
                                onMoreRequested: dialog.proposalLimit += 12
                                onActionRequested: (action, args) => dialog.run(action, args)
                                onCatalogSubmitted: value => {
                                    dialog.accept(value)
                                    dialog.proposing = false
                                }
                            }

                            WorkshopMembers {
                                Layout.fillWidth: true
                                visible: dialog.tab === "members"
                                store: dialog.store
                                rows: labels.memberRows(dialog.members, dialog.owner, dialog.accountId)
                                invites: dialog.invites
                                available: dialog.available
                                roleOptions: labels.roleOptions
                                owner: dialog.owner
                                busy: dialog.busy
                                invite: dialog.invite
                                inviteRole: dialog.inviteRole
                                deleting: dialog.deleting
                                onActionRequested: (action, args) => dialog.run(action, args)
                                onInviteChosen: id => dialog.invite = id
                                onInviteRoleChosen: role => dialog.inviteRole = role
                                onDeletingToggled: dialog.deleting = !dialog.deleting
                                onDeleteCancelled: dialog.deleting = false
                            }

                            WorkshopHistory {
                                Layout.fillWidth: true
                                visible: dialog.tab === "history"
                                store: dialog.store
                                rows: labels.historyRows(dialog.history)
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: dialog.operation !== ""
            spacing: 10
            PixelLoader {
                Layout.fillWidth: true
                active: dialog.operation !== ""
                text: dialog.operation !== "" ? dialog.operationLabel() : ""
            }
        }

        VynError {
            objectName: "workshop-error"
            Layout.fillWidth: true
            maximumBodyHeight: 80
            message: dialog.error
            visible: dialog.error !== ""
        }
    }
}
