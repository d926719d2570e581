pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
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

    property var store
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
    property string operation: ""
    property string error: ""
    property string packQuery: ""
    property var tabScrolls: ({})
    property string fileQuery: ""
    property bool acceptMissing: false
    property bool proposing: false
    property bool deleting: false
    property bool autoDownload: false
    property string proposalSource: "catalog"
    property int epoch: 0
    property int requestRevision: 0
    property bool polling: false
    property int proposalLimit: 12
    property var expanded: ({})
    property var metadata: ({})
    property var metadataPending: ({})
    property var metadataQueue: []
    property int metadataActive: 0
    property bool replayReady: false

    readonly property string captureName: store ? store.hostEnv.captureName : ""
    // The capture run's fixture is the page's own root-context input, there only in such a run.
    // qmllint disable unqualified
    readonly property var fixture: typeof captureWorkshopResult !== "undefined" && Values.isMap(captureWorkshopResult)
                                   ? captureWorkshopResult : null
    // qmllint enable unqualified
    // Where the launcher's own pictures live.
    readonly property string assets: store && store.hostEnv.bridge ? String(store.hostEnv.bridge.assets) : ""
    readonly property bool reviewing: captureName.startsWith("workshop-") && !!fixture && Values.isMap(fixture.pack)
    readonly property string accountId: reviewing ? Rules.text(fixture.pack.owner)
                                        : store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    readonly property bool storeBusy: !!store && store.busy === true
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
    readonly property var candidates: {
        if (!pack || !store)
            return []
        const wanted = manifest
        return Values.toList(store.instances).filter(item => Values.isMap(item)
            && Rules.text(item.gameVersion) === Rules.text(wanted.gameVersion)
            && Rules.text(item.loader) === Rules.text(wanted.loader)
            && Rules.text(item.loaderVersion) === Rules.text(wanted.loaderVersion))
    }
    readonly property var available: {
        if (!pack)
            return []
        const taken = Object.create(null)
        for (const entry of members.concat(invites))
            if (Values.isMap(entry))
                taken[Rules.text(entry.id)] = true
        return Values.toList(friends).filter(friend => Values.isMap(friend) && !taken[Rules.text(friend.id)])
    }
    readonly property var shownPacks: Rules.filterPacks(packs, packQuery)
    readonly property var shownFiles: pack ? Rules.filterFiles(files, fileQuery) : []
    readonly property string viewState: accountId === "" ? "signedOut"
                                        : pack ? "pack"
                                        : selected && selected.role === "invited" ? "invitation" : "noPack"
    readonly property var sections: [
        { id: "files", label: "ui.contents", glyph: "folder" },
        { id: "proposals", label: "copy.packWorkshop.changes", glyph: "mods" },
        { id: "members", label: "ui.members", glyph: "user-add" },
        { id: "history", label: "copy.packWorkshop.history", glyph: "refresh" }
    ]
    readonly property var operationLabels: ({
        get: "copy.packWorkshop.openingModpack",
        create: "copy.packWorkshop.preparingSharedModpackContent",
        "import": "copy.packWorkshop.installingAgreedContent",
        accept: "copy.packWorkshop.acceptingInvitation",
        decline: "copy.packWorkshop.decliningInvitation",
        propose: "copy.packWorkshop.identifyingVersionsAndSubmittingProposal",
        vote: "copy.packWorkshop.savingVote",
        approve: "copy.packWorkshop.acceptingChanges",
        reject: "copy.packWorkshop.decliningProposal",
        invite: "copy.packWorkshop.invitingFriend",
        remove: "copy.packWorkshop.removingMember",
        role: "copy.packWorkshop.changingRole",
        leave: "copy.packWorkshop.leavingModpack",
        "delete": "copy.packWorkshop.deletingSharedModpack"
    })
    readonly property var historyLabels: ({
        create: "copy.packWorkshop.modpackCreated",
        accept: "copy.packWorkshop.invitationAccepted",
        decline: "copy.packWorkshop.invitationDeclined",
        propose: "copy.packWorkshop.contentProposed",
        vote: "copy.packWorkshop.voteChanged",
        approve: "copy.packWorkshop.changesAccepted",
        reject: "copy.packWorkshop.proposalDeclined",
        invite: "copy.packWorkshop.invitationSent",
        remove: "copy.packWorkshop.memberRemoved",
        role: "copy.packWorkshop.roleChanged",
        leave: "copy.packWorkshop.memberLeft"
    })

    objectName: "pack-workshop"
    title: dialog.store.t("ui.sharedPacks")
    titleGlyph: "user-add"
    headerSeparator: false
    // Signed out there is only the sign-in block: a dialog of its size.
    width: parent ? Math.min(viewState === "signedOut" ? 600 : 1380, parent.width - 64) : 1380
    height: Math.min(parent ? parent.height - 80 : 920, viewState === "signedOut" ? 420 : 920)
    busy: operation !== "" || filesTab.preparation.busy || proposalsTab.catalog.busy

    function badge(id) {
        if (!pack || id === "history")
            return ""
        if (id === "files")
            return String(files.length)
        if (id === "members")
            return String(members.length)
        return String(Values.toList(pack.proposals).filter(item => Values.isMap(item) && item.status === "open").length)
    }

    function roleLabel(role) {
        return dialog.store.t(role === "owner" ? "copy.packWorkshop.author"
                 : role === "viewer" ? "copy.packWorkshop.observer" : "copy.packWorkshop.member")
    }

    function historyLabel(action) {
        const key = historyLabels[action]
        return key ? dialog.store.t(key) : Rules.text(action)
    }

    function operationLabel() {
        return dialog.store.t(operationLabels[operation] || "copy.packWorkshop.openingModpack")
    }

    function historyWhen(at) {
        const when = Rules.historyTime(at)
        if (!when)
            return ""
        const locale = store ? store.hostEnv.translations : null
        const language = locale && locale.language ? locale.language : "en"
        return when.toLocaleString(Qt.locale(language), Locale.ShortFormat)
    }

    function packIcon(value) {
        if (!Values.isMap(value))
            return Rules.loaderIcon(assets, "")
        const own = Values.isMap(value.manifest) ? value.manifest
                    : pack && Rules.text(pack.id) === Rules.text(value.id) ? pack.manifest : null
        return Rules.portableIcon(own) || Rules.loaderIcon(assets, value.loader)
    }

    function show(initial) {
        if (storeBusy)
            return
        clearSelection()
        replayReady = false
        packs = []
        friends = []
        operation = ""
        metadataPending = ({})
        const first = Values.toList(store ? store.instances : [])[0]
        sourceId = initial && initial.id !== undefined ? String(initial.id)
                   : first && first.id !== undefined ? String(first.id) : ""
        open()
        if (reviewing)
            applyFixture()
        else
            refreshList()
    }

    function applyFixture() {
        metadata = Values.isMap(fixture.metadata) ? Object.assign({}, fixture.metadata) : ({})
        const record = fixture.pack
        const row = Rules.rowFrom(record)
        packs = [row]
        if (captureName !== "workshop-create") {
            pack = record
            selected = row
            tab = captureName.slice("workshop-".length)
        }
        Qt.callLater(replayDetails)
    }

    function replayDetails() {
        if (!reviewing)
            return
        const mode = captureName.slice("workshop-".length)
        if (mode.startsWith("catalog-") || mode === "local-proposal") {
            tab = "proposals"
            proposing = true
            proposalSource = mode === "local-proposal" ? "instance" : "catalog"
            if (mode === "local-proposal")
                candidate = ""
            else
                proposalCatalog.replay(fixture.catalog, mode)
            replayReady = true
        } else if (mode.startsWith("preparation-")) {
            tab = "files"
            autoDownload = true
            const states = Values.isMap(fixture.preparationStates) ? fixture.preparationStates : ({})
            filesTab.preparation.reviewValue = Values.isMap(states[mode]) ? states[mode] : null
            replayReady = true
        } else {
            replayReady = true
        }
    }

    function scrollReviewState() {
        const mode = captureName.slice("workshop-".length)
        const anchor = mode.startsWith("preparation-") ? filesTab.preparation
                       : mode === "catalog-selected" ? proposalsTab.composerBody
                       : mode === "catalog-plan" || mode === "catalog-issues" ? proposalCatalog.planAnchor : null
        if (!anchor)
            return
        const top = anchor.mapToItem(workspaceBody, 0, 0).y - 200
        mainScroll.contentItem.contentY = Math.max(0, Math.min(top, mainScroll.contentHeight - mainScroll.height))
    }

    function clearSelection() {
        ++epoch
        ++requestRevision
        polling = false
        metadataQueue = []
        metadataPending = ({})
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
        tabScrolls = ({})
        pendingScroll = -1
        proposalLimit = 12
        expanded = ({})
        error = ""
    }

    function refreshList() {
        if (reviewing || !visible || busy || accountId === "" || polling || !store)
            return
        const expectedEpoch = epoch
        const expectedRevision = ++requestRevision
        const account = accountId
        polling = true
        store.mc("workshop_list", {}, function (value) {
            if (!dialog || dialog.epoch !== expectedEpoch || dialog.requestRevision !== expectedRevision)
                return
            dialog.polling = false
            dialog.packs = Values.isMap(value) ? Values.toList(value.packs).filter(Values.isMap).map(Rules.rowFrom) : []
            dialog.error = ""
        }, function (text) {
            if (!dialog || dialog.epoch !== expectedEpoch || dialog.requestRevision !== expectedRevision)
                return
            dialog.polling = false
            dialog.error = String(text)
        })
        // Friends are the account's own: an answer for someone else is not ours.
        store.request("social", { action: "status", args: {} }, function (value) {
            if (!dialog || dialog.epoch !== expectedEpoch || dialog.accountId !== account)
                return
            if (!Values.isMap(value) || !Values.isMap(value.profile) || Rules.text(value.profile.id) !== account)
                return
            dialog.friends = Values.toList(value.friends)
        }, function () {})
    }

    function refreshPack() {
        if (reviewing || !pack || !visible || busy || polling || !store)
            return
        const expectedEpoch = epoch
        const expectedRevision = ++requestRevision
        polling = true
        store.mc("workshop_get", { packId: Rules.text(pack.id) }, function (value) {
            if (!dialog || dialog.epoch !== expectedEpoch || dialog.requestRevision !== expectedRevision)
                return
            dialog.polling = false
            dialog.error = ""
            dialog.accept(value)
        }, function (text) {
            if (!dialog || dialog.epoch !== expectedEpoch || dialog.requestRevision !== expectedRevision)
                return
            dialog.polling = false
            dialog.error = String(text)
        })
    }

    function choose(row) {
        if (busy || storeBusy || !Values.isMap(row))
            return
        clearSelection()
        selected = row
        if (row.role !== "invited")
            run("get", { packId: Rules.text(row.id) })
    }

    function run(action, args) {
        if (reviewing || busy || storeBusy || accountId === "" || !visible || !store)
            return
        if (action === "delete" && !(owner && deleting))
            return
        if (action === "create" && sourceId === "")
            return
        if (action === "import" && (!pack || (missing.length > 0 && !acceptMissing)))
            return
        const expectedEpoch = epoch
        const account = accountId
        const target = store
        ++requestRevision
        polling = false
        operation = action
        target.busy = true
        error = ""
        const sent = Object.assign({}, selected ? { packId: Rules.text(selected.id) } : {}, args || {})
        const current = function () { return !!dialog && dialog.epoch === expectedEpoch && dialog.accountId === account }
        // A continuation from the manual downloads dialog runs only for the view that asked.
        const retry = function () {
            if (!current() || dialog.reviewing || !dialog.visible || dialog.busy || target.busy === true)
                return false
            dialog.operation = action
            target.busy = true
            return true
        }
        target.mc("workshop_" + action, sent, function (value) {
            target.busy = false
            if (!current())
                return
            dialog.operation = ""
            dialog.answered(action, value)
        }, function (text) {
            target.busy = false
            if (!current())
                return
            dialog.operation = ""
            dialog.error = String(text)
        }, retry)
    }

    function answered(action, value) {
        if (action === "import") {
            const id = Values.isMap(value) && value.id !== undefined ? String(value.id) : ""
            store.reload(id)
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

    function accept(value) {
        if (!Values.isMap(value))
            return
        pack = value
        const row = Rules.rowFrom(value)
        selected = row
        packs = [row].concat(Values.toList(packs).filter(item => !Values.isMap(item) || Rules.text(item.id) !== Rules.text(row.id)))
        const wanted = Values.toList(Values.isMap(value.manifest) ? value.manifest.files : [])
        const proposals = Values.toList(value.proposals)
        for (const proposal of proposals.slice(Math.max(0, proposals.length - proposalLimit))) {
            if (!Values.isMap(proposal))
                continue
            const changes = Values.toList(proposal.changes)
            const shown = expanded[Rules.text(proposal.id)] ? changes : changes.slice(0, 8)
            for (const change of shown)
                if (Values.isMap(change) && (change.after || change.before))
                    wanted.push(change.after ? change.after : change.before)
        }
        loadMetadata(wanted)
    }

    function switchTab(value) {
        const copy = Object.assign({}, tabScrolls)
        copy[tab] = (mainScroll.contentItem as Flickable).contentY
        tabScrolls = copy
        tab = value
        pendingScroll = copy[value] === undefined ? 0 : copy[value]
        Qt.callLater(restoreTabScroll)
    }

    // The tab's rows are laid out a frame or more after the switch: the
    // position is put back once the content is tall enough to hold it.
    property real pendingScroll: -1
    function restoreTabScroll() {
        if (!dialog || pendingScroll < 0)
            return
        const room = Math.max(0, mainScroll.contentHeight - mainScroll.height)
        mainScroll.contentItem.contentY = Math.min(pendingScroll, room)
        if (room >= pendingScroll)
            pendingScroll = -1
    }

    function loadMetadata(list) {
        if (reviewing)
            return
        // Read once: a property read per file costs more than the loop itself.
        const queue = metadataQueue.slice()
        const known = metadata
        const pending = metadataPending
        const current = epoch
        for (const file of Values.toList(list)) {
            if (!Values.isMap(file))
                continue
            const key = Rules.fileKey(file)
            if (known[key] !== undefined || pending[key] !== undefined)
                continue
            pending[key] = current
            queue.push({ file: file, key: key, epoch: current })
        }
        metadataQueue = queue
        pumpMetadata()
    }

    function pumpMetadata() {
        if (!store)
            return
        // The queue is cut once per turn, not once per request: it can hold a whole pack.
        const queue = metadataQueue
        const sent = []
        let taken = 0
        while (metadataActive + sent.length < 4 && taken < queue.length) {
            const item = queue[taken++]
            if (item.epoch === epoch)
                sent.push(item)
        }
        if (taken === 0)
            return
        metadataQueue = queue.slice(taken)
        // Counted before sending, so an answer given at once cannot let a fifth in.
        metadataActive += sent.length
        for (const item of sent) {
            const finish = function (value) { if (dialog) dialog.finishMetadata(item, value) }
            store.mc("workshop_file_info", { projectId: Rules.text(item.file.projectId), versionId: Rules.text(item.file.versionId) },
                     finish, function () { finish(null) })
        }
    }

    function finishMetadata(item, value) {
        --metadataActive
        if (metadataPending[item.key] === item.epoch)
            delete metadataPending[item.key]
        if (item.epoch === epoch && value) {
            const copy = Object.assign({}, metadata)
            copy[item.key] = value
            const keys = Object.keys(copy)
            if (keys.length > 256)
                delete copy[keys[0]]
            metadata = copy
        }
        pumpMetadata()
    }

    function info(file) {
        const found = metadata[Rules.fileKey(file)]
        return Values.isMap(found) ? found : ({})
    }

    onSettledChanged: {
        if (!settled || !opened)
            return
        if (reviewing)
            scrollReviewState()
        renderSettled()
    }
    onAccountIdChanged: {
        ++epoch
        ++requestRevision
        operation = ""
        polling = false
        packs = []
        friends = []
        metadata = ({})
        metadataPending = ({})
        metadataQueue = []
        pack = null
        selected = null
        error = ""
        if (visible)
            refreshList()
    }
    onClosed: {
        ++epoch
        ++requestRevision
        polling = false
        operation = ""
        metadataPending = ({})
        metadataQueue = []
    }
    // The box only writes the query; a reset of the query empties the box too.
    onFileQueryChanged: if (fileQuery === "" && filesTab.fileSearch.text !== "") filesTab.fileSearch.clear()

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
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.bottomMargin: 28
        anchors.topMargin: 4
        spacing: 14

        WorkshopSignedOut {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: dialog.viewState === "signedOut"
            store: dialog.store
            onSignInRequested: if (dialog.store) dialog.store.openVynAccount()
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
                    onProposeRequested: {
                        dialog.tab = "proposals"
                        dialog.proposing = true
                        dialog.proposalSource = "catalog"
                    }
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
                                        dialog.store.reload(Values.isMap(instance) && instance.id !== undefined ? String(instance.id) : "")
                                    dialog.close()
                                }
                            }

                            WorkshopProposals {
                                id: proposalsTab
                                Layout.fillWidth: true
                                visible: dialog.tab === "proposals"
                                dialog: dialog
                            }

                            WorkshopMembers {
                                Layout.fillWidth: true
                                visible: dialog.tab === "members"
                                store: dialog.store
                                rows: dialog.members.map(item => {
                                    const member = Values.isMap(item) ? item : ({})
                                    return {
                                        member: member,
                                        managed: dialog.owner && Rules.text(member.id) !== dialog.accountId,
                                        role: dialog.roleLabel(member.role)
                                    }
                                })
                                invites: dialog.invites
                                available: dialog.available
                                roleOptions: [
                                    { value: "editor", label: dialog.roleLabel("editor") },
                                    { value: "viewer", label: dialog.roleLabel("viewer") }
                                ]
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
                                rows: dialog.history.slice().reverse().map(item => {
                                    const entry = Values.isMap(item) ? item : ({})
                                    return { entry: entry, label: dialog.historyLabel(entry.action), when: dialog.historyWhen(entry.at) }
                                })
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
