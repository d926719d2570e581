pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// Catalogue content proposed for a shared pack: search, choose up to 30
// projects with a version each, have the core plan them against the pack and
// submit that plan for the members' vote. Each reset, change of target and
// deactivation is a new round of the panel's scope: what was asked before is
// detached, and the router gives back the busy flag when its answer comes.
ColumnLayout {
    id: catalog

    property Main store
    property var pack: null
    property bool active: false
    property bool retainContents: false
    property bool reviewing: false

    property string source: "all"
    property string kind: "mod"
    property string query: ""
    property var hits: []
    property var selection: []
    property var plan: null
    property string message: ""
    property string operation: ""
    property string error: ""
    property bool searched: false
    property int offset: 0
    property int total: 0
    property string searchedQuery: ""
    property alias epoch: requests.round
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: catalog.store && catalog.store.requests ? catalog.store.requests : null
    }

    readonly property int pageSize: 24
    readonly property int rowLimit: 30
    readonly property bool busy: operation !== ""
    readonly property string accountId: store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    readonly property string target: pack ? Rules.text(pack.id) + ":" + Rules.text(pack.packRevision) : ""
    readonly property string selectionTarget: pack ? Rules.text(pack.id) + ":" + Rules.text(pack.gameVersion) + ":" + Rules.text(pack.loader) : ""
    readonly property bool storeBusy: !!store && store.busy
    readonly property bool planOk: !!plan && Values.isMap(plan.report) && plan.report.ok === true
    readonly property var planChanges: plan ? Values.toList(plan.changes).filter(Values.isMap) : []
    readonly property var planIssues: plan && Values.isMap(plan.report) ? Values.toList(plan.report.issues).filter(Values.isMap) : []
    property alias planAnchor: planBody

    signal submitted(var pack)

    spacing: 16

    function reset(): void {
        requests.next()
        hits = []
        selection = []
        plan = null
        error = ""
        operation = ""
        message = ""
        searched = false
        offset = 0
        total = 0
    }

    function deactivate(): void {
        requests.next()
        operation = ""
        releaseContents()
    }

    function releaseContents(): void {
        if (!active && !retainContents)
            reset()
    }

    function work(action: var, args: var, done: var): void {
        if (reviewing || busy || storeBusy || !active || !pack || accountId === "" || !store)
            return
        operation = action
        error = ""
        store.busy = true
        requests.mc(action, args, function (value) {
            catalog.store.busy = false
            catalog.operation = ""
            done(value)
        }, function (text) {
            catalog.store.busy = false
            catalog.operation = ""
            catalog.error = String(text)
        })
    }

    function search(at: var, term: var): void {
        work("search", {
            source: source, query: term, kind: kind,
            gameVersion: Rules.text(pack ? pack.gameVersion : ""), loader: Rules.text(pack ? pack.loader : ""),
            offset: at
        }, function (value) {
            const answer = Values.isMap(value) ? value : ({})
            const list = Values.toList(answer.hits).filter(Values.isMap)
            catalog.hits = list
            catalog.offset = at
            const counted = Number(answer.total_hits) || 0
            catalog.total = counted > 0 ? counted : at + list.length
            catalog.searchedQuery = term
            catalog.searched = true
        })
    }

    function chosen(hit) {
        if (!Values.isMap(hit))
            return null
        const id = Rules.text(hit.project_id)
        for (const row of selection)
            if (row.projectId === id && row.kind === kind)
                return row
        return null
    }

    function add(hit: var): void {
        if (!Values.isMap(hit) || selection.length >= rowLimit || chosen(hit))
            return
        const wanted = kind
        work("project_versions", {
            projectId: Rules.text(hit.project_id),
            gameVersion: Rules.text(pack ? pack.gameVersion : ""), loader: Rules.text(pack ? pack.loader : ""),
            kind: wanted
        }, function (value) {
            const versions = Values.toList(value).filter(Values.isMap)
            if (versions.length === 0) {
                catalog.error = catalog.store.t("copy.minecraftLauncher.noCompatibleVersions")
                return
            }
            catalog.change(catalog.selection.concat([{
                projectId: Rules.text(hit.project_id), kind: wanted, title: Rules.text(hit.title),
                versionId: Rules.text(versions[0].id), versions: versions
            }]))
        })
    }

    // Untyped, as chosen, change and chooseVersion: a row is found by identity,
    // which a typed argument or result does not keep once compiled.
    function remove(row) {
        if (busy)
            return
        change(selection.filter(item => item !== row))
    }

    function change(rows) {
        selection = rows
        plan = null
    }

    function chooseVersion(row, versionId) {
        const copy = Object.assign({}, row, { versionId: versionId })
        change(selection.map(item => item === row ? copy : item))
    }

    function review(): void {
        work("workshop_plan", {
            packId: Rules.text(pack ? pack.id : ""),
            packRevision: pack ? Number(pack.packRevision) || 0 : 0,
            additions: selection.map(row => ({ projectId: row.projectId, versionId: row.versionId, kind: row.kind }))
        }, function (value) {
            catalog.plan = Values.isMap(value) ? value : null
        })
    }

    function submit(): var {
        if (!planOk || planChanges.length === 0)
            return
        work("workshop_propose_manifest", {
            packId: Rules.text(pack ? pack.id : ""),
            packRevision: Number(plan.packRevision) || 0,
            manifest: plan.manifest,
            message: message
        }, function (value) {
            catalog.submitted(value)
        })
    }

    function fileInfo(file: var): var {
        const id = Values.isMap(file) ? Rules.text(file.projectId) : ""
        for (const hit of hits)
            if (Rules.text(hit.project_id) === id)
                return { icon: hit.icon_url ? String(hit.icon_url) : "" }
        return { icon: "" }
    }

    function operationLabel(): var {
        const keys = {
            search: "copy.workshopCatalog.findingCompatibleProjects",
            project_versions: "copy.workshopCatalog.loadingVersions",
            workshop_plan: "copy.workshopCatalog.resolvingDependencies",
            workshop_propose_manifest: "copy.workshopCatalog.submittingForVoting"
        }
        return catalog.store.t(keys[operation] || "copy.workshopCatalog.resolvingDependencies")
    }

    function replay(value: var, mode: var): void {
        reset()
        if (mode === "catalog-empty" || !Values.isMap(value))
            return
        const versions = Values.toList(value.versions).filter(Values.isMap)
        query = "Fabric API"
        hits = Values.toList(value.hits).filter(Values.isMap)
        searched = true
        searchedQuery = query
        total = Number(value.total) || 0
        const version = versions[mode === "catalog-selected" ? 0 : 1]
        selection = [{
            projectId: Rules.text(value.projectId), title: "Fabric API", kind: "mod",
            versionId: version ? Rules.text(version.id) : "", versions: versions
        }]
        if (mode === "catalog-plan")
            plan = Values.isMap(value.plan) ? value.plan : null
        else if (mode === "catalog-issues")
            plan = Values.isMap(value.issues) ? value.issues : null
    }

    onSelectionTargetChanged: reset()
    onAccountIdChanged: reset()
    onTargetChanged: {
        requests.next()
        plan = null
        operation = ""
        error = ""
    }
    onActiveChanged: if (!active) deactivate()
    onRetainContentsChanged: releaseContents()
    // The field only writes the query; a query set from outside shows in it.
    onQueryChanged: if (searchField.text !== query) searchField.text = query

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        VynField {
            id: searchField
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            font.pixelSize: UiTheme.fontSize(16)
            placeholderText: catalog.store.t("workshop.searchCatalogues")
            Accessible.name: catalog.store.t("interface.searchProjectToPropose")
            maximumLength: 120
            enabled: !catalog.busy
            onTextEdited: catalog.query = text
            onAccepted: catalog.search(0, catalog.query)
        }
        Choice {
            Layout.preferredWidth: 180
            store: catalog.store
            label: catalog.store.t("workshop.catalogue")
            value: catalog.source
            options: [
                { value: "all", label: catalog.store.t("workshop.allCatalogues") },
                { value: "modrinth", label: "Modrinth" },
                { value: "curseforge", label: "CurseForge" }
            ]
            enabled: !catalog.busy
            onChosen: value => {
                catalog.source = value
                catalog.hits = []
                catalog.searched = false
                catalog.plan = null
                if (catalog.query !== "")
                    catalog.search(0, catalog.query)
            }
        }
        Choice {
            Layout.preferredWidth: 150
            store: catalog.store
            label: catalog.store.t("workshop.contentType")
            value: catalog.kind
            options: [
                { value: "mod", label: catalog.store.t("content.mods") },
                { value: "resourcepack", label: catalog.store.t("ui.resourcePacks") },
                { value: "shader", label: catalog.store.t("ui.shaders") }
            ]
            enabled: !catalog.busy
            onChosen: value => {
                catalog.kind = value
                catalog.hits = []
                catalog.searched = false
                catalog.offset = 0
                catalog.total = 0
            }
        }
        VynButton {
            Layout.preferredHeight: 50
            text: catalog.store.t("interface.find")
            glyph: "search"
            enabled: !catalog.busy && !catalog.storeBusy
            onClicked: catalog.search(0, catalog.query)
        }
    }

    VynText {
        Layout.fillWidth: true
        visible: catalog.searched && catalog.hits.length === 0 && !catalog.busy
        text: catalog.store.t("interface.noCompatibleProjectsFound")
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    WorkshopCatalogHits {
        Layout.fillWidth: true
        visible: catalog.hits.length > 0
        store: catalog.store
        hits: catalog.hits
        rows: catalog.hits.map(hit => catalog.chosen(hit))
        kind: catalog.kind
        busy: catalog.busy
        storeBusy: catalog.storeBusy
        roomLeft: catalog.selection.length < catalog.rowLimit
        onAddRequested: hit => catalog.add(hit)
        onRemoveRequested: row => catalog.remove(row)
        onVersionChosen: (row, versionId) => catalog.chooseVersion(row, versionId)
    }

    RowLayout {
        Layout.fillWidth: true
        visible: catalog.searched && catalog.total > catalog.pageSize
        spacing: 10

        VynButton {
            text: catalog.store.t("common.back")
            glyph: "back"
            enabled: !catalog.busy && !catalog.storeBusy && catalog.offset > 0
            onClicked: catalog.search(Math.max(0, catalog.offset - catalog.pageSize), catalog.searchedQuery)
        }
        VynText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: catalog.store.t("interface.page") + " " + (Math.floor(catalog.offset / catalog.pageSize) + 1)
        }
        VynButton {
            text: catalog.store.t("interface.next")
            trailingGlyph: "arrow"
            enabled: !catalog.busy && !catalog.storeBusy && catalog.offset + catalog.pageSize < catalog.total
                     && catalog.offset + catalog.pageSize <= 10000
            onClicked: catalog.search(catalog.offset + catalog.pageSize, catalog.searchedQuery)
        }
    }

    Flow {
        Layout.fillWidth: true
        visible: catalog.selection.length > 0
        spacing: 8

        Repeater {
            model: catalog.selection
            delegate: VynButton {
                required property var modelData
                text: Rules.text(modelData.title)
                trailingGlyph: "close"
                enabled: !catalog.busy
                onClicked: catalog.remove(modelData)
            }
        }
    }

    VynButton {
        visible: catalog.selection.length > 0
        text: catalog.store.t("interface.reviewProposal")
        glyph: "check"
        enabled: !catalog.busy && !catalog.storeBusy
        onClicked: catalog.review()
    }

    WorkshopCatalogPlan {
        id: planBody
        Layout.fillWidth: true
        visible: !!catalog.plan
        store: catalog.store
        planOk: catalog.planOk
        issues: catalog.planIssues
        changes: catalog.planChanges
        issueInfos: catalog.planIssues.map(issue => catalog.fileInfo(issue.file))
        changeInfos: catalog.planChanges.map(change => catalog.fileInfo(change.after))
        message: catalog.message
        busy: catalog.busy
        storeBusy: catalog.storeBusy
        onMessageEdited: message => catalog.message = message
        onSubmitRequested: catalog.submit()
    }

    PixelLoader {
        Layout.fillWidth: true
        visible: catalog.busy
        active: catalog.busy
        text: catalog.busy ? catalog.operationLabel() : ""
    }

    VynText {
        Layout.fillWidth: true
        visible: catalog.error !== ""
        text: catalog.error
        color: UiTheme.danger
        wrapMode: Text.Wrap
    }
}
