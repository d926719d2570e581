pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "AssistantRuns.js" as Runs
import "StoreValues.js" as Values

// The assistant's one window: a task strip, a composer and a preview. It owns
// one run store and its trace, hands each result to the review of its task and
// carries out the player's choice through the store. Its requests and runs are
// checked against generation counters, so a late answer of an earlier task,
// target or account changes nothing.
VynDialog {
    id: dialog
    objectName: "ai-assistant"

    property Main store
    property var instance: null
    property string task: "modpack"
    property string version: "auto"
    property string loader: "auto"
    property var versions: []
    property int modCount: 12
    property var variants: []
    property var plan: null
    property int planIndex: 0
    property var previousPlan: null
    property var pendingBefore: null
    property var selected: []
    property var migrationPlan: null
    property var report: null
    property string address: ""
    property string operation: ""
    property string actionError: ""
    property bool applying: false
    property bool advanced: false
    property int epoch: 0
    property alias versionEpoch: requests.round
    property bool versionsLoaded: false
    property bool versionsPending: false

    // The motion recording of the pack review's change list (capture runs).
    property alias reviewSamples: recorder.reviewSamples
    property alias reviewPhase: recorder.reviewPhase
    property alias motionReviewTimer: recorder.motionReviewTimer

    readonly property bool packTask: task === "modpack" || task === "discover"
    readonly property bool migrationTask: task === "migrate" || task === "loader"
    readonly property bool retirable: !busy && !versionsPending && runStore.pendingRequests === 0
    readonly property bool settled: !presenting && !strip.moving && (task === "logs" || versionsLoaded)
                                    && !runStore.loading && previewPanel.settled && composerPanel.settled

    readonly property alias run: runStore
    readonly property alias workspaceScroll: scroller
    readonly property AgentTrace trace: previewPanel.trace
    readonly property PackPlanReview packReview: previewPanel.packReview
    readonly property MigrationReview migration: previewPanel.migration
    readonly property AssistantTextBox refinement: previewPanel.refinement
    readonly property VynButton generateButton: composerPanel.generateButton
    readonly property AssistantTextBox prompt: composerPanel.prompt

    readonly property int selectedCount: Runs.selectedMods(plan, selected).length
    readonly property bool hasReport: Values.isMap(report)
    readonly property int advertisedCount: hasReport ? Values.toList(report.advertisedMods).length : 0
    readonly property string promptText: composerPanel.prompt ? composerPanel.prompt.text : ""
    readonly property string capture: store ? store.hostEnv.captureName : ""
    // Where the launcher's own pictures live.
    readonly property string assets: store && store.hostEnv.bridge ? String(store.hostEnv.bridge.assets) : ""

    signal modAction(var instance, var change)

    title: dialog.store.t("navigation.assistant")
    titleGlyph: "ai"
    titleBadge: dialog.store.t("common.alpha")
    inlineHeading: true
    headerSeparator: false
    busy: runStore.busy || operation !== "" || (previewPanel.migration !== null && previewPanel.migration.busy === true)
          || applying
    width: parent ? Math.min(1500, parent.width * 0.96) : 1240
    height: Math.min(parent ? parent.height * 0.86 : 760, column.implicitHeight + 26)
    initialFocusItem: packTask || task === "logs" ? composerPanel.prompt.area : null

    function text(value: var): var {
        return value === undefined || value === null ? "" : String(value)
    }

    // Whether this build has the panels of a task; the others are not opened.
    function offers(value) {
        return Runs.isOffered(value)
    }

    function show(value, initialTask) {
        if (busy)
            return
        const wanted = text(initialTask) === "" ? "modpack" : text(initialTask)
        if (!Runs.isOffered(wanted))
            return
        instance = Values.isMap(value) ? value : null
        version = "auto"
        loader = "auto"
        modCount = 12
        advanced = false
        composerPanel.prompt.text = ""
        previewPanel.refinement.text = ""
        chooseTask(wanted)
        open()
        seed()
    }

    // Capture runs only: the recorded state being captured and its motion.
    function seed(): void { recorder.seed() }
    function replayMigration(): void { recorder.replayMigration() }
    function captureMotion(): void { recorder.captureMotion() }

    // The top of an item in content coordinates, or null without the item.
    function contentTop(item: var): var {
        return item ? item.mapToItem(scroller.contentItem, 0, 0).y : null
    }

    function scrollTo(target) {
        scroller.contentY = Runs.clampScroll(target, scroller.contentHeight, scroller.height)
    }

    function scrollServerState(): void {
        scrollTo(contentTop(taskSlot) - 114)
    }

    function scrollMigration(): void {
        const top = contentTop(previewPanel.migration)
        if (top !== null)
            scrollTo(top - 178)
    }

    function scrollTraceState(): void {
        const top = contentTop(composerPanel.generateButton)
        if (top !== null)
            scrollTo(top + composerPanel.generateButton.height + 48 - scroller.height)
    }

    function scrollLogEvidence(): void {
        scrollTo(scroller.contentHeight - scroller.height)
    }

    function scrollPackResult(): void {
        const top = contentTop(previewPanel.packReview)
        if (top !== null)
            scrollTo(top - 178)
    }

    function chooseTask(value) {
        if (busy)
            return
        task = text(value)
        clearResults()
        report = null
        const own = instance
        switch (task) {
        case "modpack":
            // A loader left by another task that this one does not offer.
            if (!Runs.loaderOffered("modpack", loader, key => store.t(key)))
                loader = "auto"
            break
        case "discover":
            modCount = 6
            version = own && text(own.gameVersion) !== "" ? text(own.gameVersion) : "auto"
            loader = own && text(own.loader) !== "" ? text(own.loader) : "auto"
            break
        case "server":
            address = ""
            version = ""
            loader = "vanilla"
            break
        case "migrate":
            advanced = true
            version = own ? text(own.gameVersion) : ""
            loader = "auto"
            break
        case "loader":
            advanced = true
            version = own ? text(own.gameVersion) : ""
            loader = own && own.loader === "fabric" ? "neoforge" : "fabric"
            break
        }
        if (task !== "logs")
            ensureVersions()
    }

    function clearResults(): void {
        epoch += 1
        applying = false
        plan = null
        previousPlan = null
        pendingBefore = null
        migrationPlan = null
        variants = []
        selected = []
        actionError = ""
        runStore.result = null
        runStore.steps = []
        runStore.error = ""
    }

    // The version list. The dialog's other requests stay outside: their
    // answers clear the window's busy flag even once `epoch` moved on.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
    }

    function ensureVersions(): var {
        if (versionsLoaded || versionsPending || !store)
            return
        versionsPending = true
        requests.next()
        requests.mc("versions", {}, function (rows) {
            dialog.versionsPending = false
            dialog.versionsLoaded = true
            dialog.versions = Values.toList(rows)
            if (dialog.task === "server" && dialog.hasReport && dialog.version === "")
                dialog.chooseServerVersion()
        }, function (message) {
            dialog.versionsPending = false
            dialog.versionsLoaded = false
            dialog.actionError = String(message)
        })
    }

    // The first version of the list, in the core's order, that the server accepts.
    function chooseServerVersion(): void {
        const accepted = hasReport ? Values.toList(report.versions).map(String) : []
        for (const row of Values.toList(versions)) {
            if (Values.isMap(row) && accepted.indexOf(String(row.id)) >= 0) {
                version = String(row.id)
                return
            }
        }
        version = ""
    }

    function editAddress(value) {
        if (busy)
            return
        address = Runs.cut(text(value), Runs.addressLimit)
        report = null
        clearResults()
    }

    function inspectServer(): var {
        const host = store
        const wanted = Runs.cut(address.trim(), Runs.addressLimit)
        if (busy || !host || host.busy || wanted === "")
            return
        const checking = dialog.store.t("copy.serverImport.checkingServer")
        operation = checking
        host.busy = true
        clearResults()
        report = null
        version = ""
        loader = "vanilla"
        ensureVersions()
        const mine = epoch
        host.mc("server_inspect", { address: wanted }, function (value) {
            dialog.operation = ""
            host.busy = false
            if (mine !== dialog.epoch)
                return
            dialog.report = Values.isMap(value) ? value : null
            dialog.chooseServerVersion()
            dialog.loader = Runs.serverLoader(value)
        }, function (message) {
            dialog.operation = ""
            host.busy = false
            if (mine === dialog.epoch)
                dialog.actionError = String(message)
        })
    }

    // A change the log analysis proposes, carried out by the store.
    function action(change) {
        applying = true
        actionError = ""
        modAction(instance, change)
    }

    // The review applied a migration: work on the instance that now holds it.
    function finishMigration(value) {
        if (!Values.isMap(value) || text(value.id) === "") {
            actionError = dialog.store.t("message.failed")
            return
        }
        instance = value
        if (store && typeof store.reload === "function")
            store.reload(value.id, null, function (message) { dialog.actionError = String(message) })
    }

    function fail(message: var): void {
        applying = false
        actionError = text(message)
    }

    function generate(change) {
        if (busy)
            return
        const instruction = text(change)
        if (["logs", "discover", "migrate", "loader"].indexOf(task) >= 0 && !instance) {
            actionError = dialog.store.t("assistant.selectInstance")
            return
        }
        if (packTask && instruction === "" && promptText.trim() === "")
            return
        // "auto" is no target for a migration, as the button already knows.
        if (migrationTask && (version === "" || version === "auto"))
            return
        if (task === "server" && (!hasReport || version === ""))
            return
        actionError = ""
        const refining = instruction !== "" && Values.isMap(plan)
        pendingBefore = refining ? Runs.restricted(plan, selected) : null
        const sent = Runs.runArguments({
            task: task, instance: instance, prompt: promptText, change: instruction, plan: plan,
            selected: selected, version: version, loader: loader, modCount: modCount, report: report
        })
        if (!refining) {
            plan = null
            migrationPlan = null
            variants = []
            previousPlan = null
        }
        previewPanel.trace.expansion = -1
        runStore.execute(sent.action, sent.args)
    }

    function receive(value) {
        if (!Values.isMap(value) || Object.keys(value).length === 0 || task === "logs")
            return
        if (migrationTask) {
            migrationPlan = value
            return
        }
        previousPlan = pendingBefore
        variants = Values.toList(value.variants)
        choosePlan(variants.length > 0 ? variants[0] : null, 0)
        if (pendingBefore !== null)
            previewPanel.refinement.text = ""
    }

    function choosePlan(value, index) {
        planIndex = index === undefined || index === null ? 0 : Number(index)
        plan = Values.isMap(value) ? value : null
        selected = plan ? Values.toList(plan.mods).filter(mod => Values.isMap(mod)).map(mod => String(mod.projectId)) : []
        const wanted = plan ? Number(plan.requestedCount) : 0
        if (wanted > 0)
            modCount = Runs.clampCount(wanted)
    }

    function toggle(id: var): void {
        selected = Runs.toggled(selected, id)
    }

    function editPrompt(): void {
        if (busy)
            return
        plan = null
        variants = []
        previousPlan = null
        pendingBefore = null
        selected = []
        runStore.result = null
        actionError = ""
    }

    function editTarget(gameVersion: var, newLoader: var): void {
        if (busy)
            return
        version = text(gameVersion)
        loader = text(newLoader)
        clearResults()
    }

    function apply(): var {
        if (busy || !store || store.busy)
            return
        let handed = null
        if (task === "server") {
            if (!hasReport || version === "")
                return
            handed = {
                name: text(report.address), description: "", gameVersion: version, loader: loader,
                serverAddress: text(report.address), mods: Runs.selectedMods(plan, selected)
            }
        } else {
            if (!Values.isMap(plan) || selectedCount === 0)
                return
            handed = Runs.restricted(plan, selected)
        }
        const host = store
        const mine = epoch
        operation = dialog.store.t("assistant.creating")
        host.busy = true
        host.applyAssistantPlan(handed, instance, task === "discover", function () {
            dialog.operation = ""
            host.busy = false
            if (mine === dialog.epoch)
                dialog.close()
        }, function (message) {
            dialog.operation = ""
            host.busy = false
            if (mine === dialog.epoch)
                dialog.actionError = String(message)
        })
    }

    function emitSettled(): void {
        if (settled && opened)
            renderSettled()
    }

    onSettledChanged: {
        if (settled && opened)
            Qt.callLater(dialog.emitSettled)
    }

    AssistantCapture { id: recorder; dialog: dialog }

    AiRun {
        id: runStore
        store: dialog.store
        active: dialog.opened
        onResultChanged: dialog.receive(runStore.result)
        onAccountIdChanged: dialog.clearResults()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 26
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // How far an item at `y` in the column moves in under the close button.
        function clearance(y: var): var {
            return Math.max(0, Math.min(44, contentY + 69 - y))
        }

        ColumnLayout {
            id: column
            objectName: "ai-workspace-content"
            x: 29
            width: scroller.width - 58
            spacing: 0

            AssistantHeading {
                id: headingPanel
                store: dialog.store
                run: dialog.run
                headingComponent: dialog.headingComponent
                Layout.fillWidth: true
                host: dialog
                scroll: scroller
            }

            Item {
                id: taskSlot
                Layout.fillWidth: true
                Layout.preferredHeight: 78
                Layout.bottomMargin: 24
                z: 2

                AssistantTaskStrip {
                    id: strip
                    host: dialog
                    store: dialog.store
                    task: dialog.task
                    busy: dialog.busy
                    opened: dialog.opened
                    y: Math.max(0, scroller.contentY + 25 - taskSlot.y)
                    width: taskSlot.width - scroller.clearance(taskSlot.y + y)
                    height: taskSlot.height
                }
            }

            RowLayout {
                objectName: "ai-workspace"
                Layout.fillWidth: true
                spacing: 26

                AssistantComposer {
                    id: composerPanel
                    store: dialog.store
                    run: dialog.run
                    task: dialog.task
                    packTask: dialog.packTask
                    migrationTask: dialog.migrationTask
                    busy: dialog.busy
                    version: dialog.version
                    loader: dialog.loader
                    modCount: dialog.modCount
                    advanced: dialog.advanced
                    operation: dialog.operation
                    address: dialog.address
                    actionError: dialog.actionError
                    assets: dialog.assets
                    hasReport: dialog.hasReport
                    advertisedCount: dialog.advertisedCount
                    instance: dialog.instance
                    versions: dialog.versions
                    Layout.preferredWidth: 360
                    Layout.alignment: Qt.AlignTop
                    host: dialog
                }

                AssistantPreview {
                    id: previewPanel
                    store: dialog.store
                    run: dialog.run
                    task: dialog.task
                    busy: dialog.busy
                    packTask: dialog.packTask
                    migrationTask: dialog.migrationTask
                    hasReport: dialog.hasReport
                    capture: dialog.capture
                    report: dialog.report
                    plan: dialog.plan
                    variants: dialog.variants
                    selected: dialog.selected
                    planIndex: dialog.planIndex
                    migrationPlan: dialog.migrationPlan
                    previousPlan: dialog.previousPlan
                    modCount: dialog.modCount
                    operation: dialog.operation
                    version: dialog.version
                    selectedCount: dialog.selectedCount
                    assets: dialog.assets
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    host: dialog
                }
            }
        }
    }
}
