pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "ServerSelection.js" as Selection
import "StoreValues.js" as Values

// Makes a dedicated server on this computer from one instance and runs it:
// the content it takes over, its runtime, the EULA, start and stop, the
// console, settings and world backups. The core does the work; the dialog
// holds what the core last said, decides what may be done and drops answers
// that come too late: a visit's by its request scope, whose round is `epoch`,
// the rest by three finer counters. It lives for the whole run; only its body
// is built while it shows.
VynDialog {
    id: dialog

    property Main store
    property var instance: null
    property var review: null
    property var servers: []
    property var server: null
    property var status: ({ running: false })
    property var backups: []
    property var mods: []
    property var configs: []
    property string world: ""
    property string query: ""
    property bool confirmUnknown: false
    property string consoleText: ""
    property string error: ""
    property string operation: ""
    property bool loading: false
    property bool accepted: false
    property bool forceConfirm: false
    property alias epoch: requests.round
    // Within a visit: the backup list of a selection, the status polls and the
    // backup list again, each raised on its own occasions.
    property int selectionEpoch: 0
    property int pollRevision: 0
    property int backupEpoch: 0
    property bool polling: false
    property bool sharingAvailable: false

    readonly property var visibleMods: Selection.filterMods(review, query)
    readonly property bool needsUnknown: Selection.needsUnknown(review, mods)
    readonly property LocalServerBody body: bodyLoader.item as LocalServerBody
    readonly property ServerOptions options: body?.optionsPanel ?? null
    readonly property bool contentReady: body !== null
    readonly property bool settled: !loading && !busy && (options === null || options.settled === true)
    readonly property int pollInterval: 2000
    readonly property alias pollTimer: pollTimer
    readonly property string capture: store ? store.hostEnv.captureName : ""

    signal shareRequested(int port)

    title: store ? store.t("interface.serverFromModpack") : ""
    titleGlyph: "server"
    headerSeparator: false
    busy: operation !== ""
    width: parent ? Math.min(960, parent.width - 48) : 960
    height: Math.min(parent ? parent.height - 96 : 820, Math.min(820, (body ? body.bodyHeight : 0) + 112))

    onSettledChanged: {
        if (settled && opened)
            renderSettled()
    }
    onClosed: detachView()

    Timer {
        id: pollTimer
        interval: dialog.pollInterval
        repeat: true
        running: dialog.visible && dialog.server !== null && !dialog.busy && !!dialog.hostWindow
                 && dialog.hostWindow.visible && dialog.hostWindow.visibility !== Window.Minimized
        onTriggered: dialog.refreshStatus()
    }

    // An operation's work goes through it too: a late answer is detached and
    // the router gives back the busy flag.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store ? dialog.store.requests : null
    }
    // The EULA's consent, whose answer sends the start the player asked for:
    // a close must not drop it, so no round moves this one on; only the
    // dialog's going away lets it go.
    readonly property RequestScope consents: RequestScope {
        router: dialog.store ? dialog.store.requests : null
    }

    function storeBusy(): bool { return !!store && store.busy === true }
    function setStoreBusy(value) { if (store) store.busy = value }
    function serverId(): var { return server ? String(server.id) : "" }

    function show(value) {
        if (busy || storeBusy() || !value)
            return
        requests.next()
        selectionEpoch += 1
        backupEpoch += 1
        pollRevision += 1
        instance = value
        review = null
        server = null
        servers = []
        mods = []
        configs = []
        backups = []
        world = ""
        query = ""
        consoleText = ""
        error = ""
        accepted = false
        confirmUnknown = false
        forceConfirm = false
        polling = false
        status = { running: false }
        loading = true
        open()

        let outstanding = 2
        const answered = function () {
            outstanding -= 1
            if (outstanding === 0)
                loading = false
        }
        const failed = function (text) {
            error = String(text)
            answered()
        }
        const id = String(value.id)
        requests.mc("local_server_review", { id: id }, function (answer) {
            review = Values.isMap(answer) ? answer : null
            mods = Selection.defaultMods(review, capture === "local-server-unknown")
            answered()
        }, failed)
        requests.mc("local_server_list", { id: id }, function (answer) {
            servers = Values.toList(answer)
            if (servers.length > 0 && capture !== "local-server-review" && capture !== "local-server-unknown")
                selectServer(servers[0])
            answered()
        }, failed)
    }

    function selectServer(value) {
        if (busy)
            return
        server = value
        selectionEpoch += 1
        backupEpoch += 1
        pollRevision += 1
        polling = false
        accepted = false
        forceConfirm = false
        consoleText = ""
        backups = []
        status = { running: false }
        if (!value)
            return
        if (capture === "local-server-options" && options)
            options.expanded = true
        const selection = selectionEpoch
        const backupsAt = backupEpoch
        const id = String(value.id)
        requests.mc("local_server_backups", { serverId: id }, function (answer) {
            if (selectionEpoch === selection && backupEpoch === backupsAt && serverId() === id)
                backups = Values.toList(answer)
        }, function (text) {
            if (selectionEpoch === selection)
                error = String(text)
        })
        refreshStatus()
    }

    function refreshStatus(): var {
        if (!visible || busy || polling || !server)
            return
        pollRevision += 1
        const revision = pollRevision
        const id = serverId()
        let outstanding = 2
        polling = true
        const counts = function () {
            return pollRevision === revision && server !== null && serverId() === id && visible
        }
        const answered = function () {
            outstanding -= 1
            if (outstanding === 0 && pollRevision === revision)
                polling = false
        }
        const failed = function (text) {
            if (counts())
                error = String(text)
            answered()
        }
        requests.mc("local_server_status", { serverId: id }, function (answer) {
            if (counts())
                status = Values.isMap(answer) ? answer : { running: false }
            answered()
        }, failed)
        requests.mc("local_server_console", { serverId: id }, function (answer) {
            if (counts())
                consoleText = answer && answer.text !== undefined && answer.text !== null ? String(answer.text) : ""
            answered()
        }, failed)
    }

    function runWork(label: var, job: var, complete: var): var {
        if (busy || storeBusy())
            return
        const expected = epoch
        pollRevision += 1
        polling = false
        operation = label
        error = ""
        setStoreBusy(true)
        let ended = false
        const done = function (answer) {
            if (ended)
                return
            ended = true
            setStoreBusy(false)
            if (epoch !== expected)
                return
            operation = ""
            if (complete)
                complete(answer)
            refreshStatus()
        }
        const fail = function (text) {
            if (ended)
                return
            ended = true
            setStoreBusy(false)
            if (epoch !== expected)
                return
            operation = ""
            error = String(text)
            refreshStatus()
        }
        job(done, fail)
    }

    function action(name, args, label, complete) {
        runWork(dialog.store.t(label), function (done, fail) { requests.mc(name, args, done, fail) }, complete)
    }

    function install(): var {
        if (!server)
            return
        action("local_server_install", { serverId: serverId() }, "copy.localServer.installingServer",
               function (answer) { server = answer })
    }

    function start(): var {
        if (!server || server.stage !== "runtime" || status.running === true || (!server.eulaAcceptedAt && !accepted))
            return
        const target = server
        const id = String(target.id)
        const agreed = accepted
        runWork(dialog.store.t("copy.localServer.startingServer"), function (done, fail) {
            if (target.eulaAcceptedAt) {
                requests.mc("local_server_start", { serverId: id }, done, fail)
                return
            }
            const expected = epoch
            consents.mc("local_server_eula", { serverId: id, accepted: agreed }, function (answer) {
                if (epoch === expected)
                    server = answer
                requests.mc("local_server_start", { serverId: id }, done, fail)
            }, fail)
        }, function (answer) { status = Values.isMap(answer) ? answer : { running: false } })
    }

    function stop(force) {
        if (!server || status.running !== true || (force && !forceConfirm))
            return
        action(force ? "local_server_force_stop" : "local_server_stop", { serverId: serverId(), confirmed: !!force },
               force ? "copy.localServer.endingProcess" : "copy.localServer.stoppingServer",
               function (answer) {
                   if (force)
                       forceConfirm = false
                   if (Values.isMap(answer) && answer.running !== undefined)
                       status = answer
               })
    }

    function saveSettings(value) {
        if (!server || status.running === true)
            return
        action("local_server_settings", { serverId: serverId(), settings: value }, "copy.localServer.savingSettings",
               function (answer) { server = answer })
    }

    function changeBackups(name, args, label) {
        if (!server || status.running === true || busy || storeBusy())
            return
        backupEpoch += 1
        const id = serverId()
        runWork(dialog.store.t(label), function (done, fail) {
            requests.mc(name, args, function () {
                requests.mc("local_server_backups", { serverId: id }, done, fail)
            }, fail)
        }, function (answer) { backups = Values.toList(answer) })
    }

    function backup(): void {
        if (!server)
            return
        changeBackups("local_server_backup", { serverId: serverId() }, "copy.localServer.copyingWorld")
    }

    function restore(id: var): void {
        if (!server)
            return
        changeBackups("local_server_restore", { serverId: serverId(), backupId: id, confirmed: true },
                      "copy.localServer.restoringWorld")
    }

    function openFolder(backupsFolder: var): void {
        if (!server)
            return
        action(backupsFolder ? "local_server_backup_folder" : "local_server_folder", { serverId: serverId() },
               backupsFolder ? "copy.localServer.openingBackups" : "ui.openFolder")
    }

    function openInstanceFolder(): void {
        if (!instance)
            return
        action("folder", { id: String(instance.id) }, "ui.openFolder")
    }

    function openEula(): void {
        requests.request("open_link", { target: "minecraft-eula" }, null, null, null)
    }

    // The content selection.
    function toggleMod(name: var): void {
        if (busy || !review || !Selection.modSelectable(review, name))
            return
        mods = Selection.toggled(mods, name)
    }
    function selectAllMods(): void {
        if (busy || !review)
            return
        mods = Selection.selectableMods(review)
    }
    function clearMods(): void {
        if (busy)
            return
        mods = []
        confirmUnknown = false
    }
    function toggleConfig(path: var): void {
        if (busy || !review || !Selection.hasConfig(review, path))
            return
        configs = Selection.toggled(configs, path)
    }
    function selectAllConfigs(): void {
        if (busy || !review)
            return
        configs = Selection.allConfigs(review)
    }
    function clearConfigs(): void {
        if (busy)
            return
        configs = []
    }
    function filterMods(): var {
        return Selection.filterMods(review, query)
    }
    function prepare(): var {
        if (!Selection.canPrepare(instance, review, needsUnknown, confirmUnknown))
            return
        action("local_server_prepare", {
            id: String(instance.id), fingerprint: review.fingerprint, mods: mods.slice(), configs: configs.slice(),
            world: world, confirmUnknown: confirmUnknown
        }, "copy.localServer.copyingServerModpack", function (answer) {
            servers = [answer].concat(servers)
            selectServer(answer)
        })
    }

    function detachView(): void {
        requests.next()
        selectionEpoch += 1
        backupEpoch += 1
        pollRevision += 1
        polling = false
        operation = ""
    }

    Loader {
        id: bodyLoader
        anchors.fill: parent
        active: dialog.visible
        sourceComponent: LocalServerBody { dialog: dialog }
        onActiveChanged: {
            if (!active && dialog.store && dialog.store.hostEnv.memory)
                dialog.store.hostEnv.memory.reclaimLater()
        }
    }
}
