pragma ComponentBehavior: Bound

import QtQml
import Vyn.Native
import "StoreValues.js" as Values

// Play and what the quick-launch block shows: launches, the current instance
// with its files and statistics, recent servers with their live status, the
// running clients, and the moves between the library and an instance page.
// What the window must do itself (take the library's rows, open the page)
// leaves as signals.
QtObject {
    id: launch

    required property RequestRouter router
    required property SettingsWriter settings
    // The library's instances, keyed by id.
    required property InstanceRows listed
    // Whether the window is on screen, its view and its mode: the recent
    // servers are asked for only while the library shows them.
    required property bool shown
    required property string view
    required property string launcherMode
    // The lazy surfaces (the launch inspector among them), and services of the
    // window; each may be null.
    required property StoreSurfaces surfaces
    required property var handoff
    required property var vynMode

    // Follows the first instance until something makes another one current.
    property var current: listed ? listed.first : null
    property var files: []
    property var instanceStats: ({})
    // Per instance id, what its page showed last; changed in place.
    property var fileSnapshots: ({})
    property var statsSnapshots: ({})

    property var recentServerRows: []
    property var recentServerStates: ({})
    property real recentServersChecked: 0
    property bool recentServersLoading: false

    property var clients: []
    // Only the newest "context" answer counts; each refresh is a new round.
    readonly property RequestScope clientRequests: RequestScope {
        id: clientScope
        router: launch.router
    }
    property alias clientsRevision: clientScope.round

    // The core sent the library's rows after a game started or stopped.
    signal rowsArrived(var rows)
    // The current instance's files are in and on show.
    signal filesArrived()
    // Without a hand-off the window opens the instance page or the library itself.
    signal detailWanted()
    signal libraryWanted()

    readonly property int recentServerInterval: 60000
    readonly property int recentServerChecks: 3

    function copy(map: var): var {
        const result = {}
        if (Values.isMap(map)) {
            for (const key in map)
                result[key] = map[key]
        }
        return result
    }

    function sameId(a: var, b: var): bool {
        return Values.isMap(a) && Values.isMap(b) && String(a.id) === String(b.id)
    }

    // A launch holds `launching` and `busy` until its one answer or failure. A
    // manual-download retry takes both again before it re-sends, and is refused
    // while something else holds `busy`.
    function sendLaunch(action: string, args: var): void {
        router.progress = {}
        router.launching = true
        router.busy = true
        router.mc(action, args, function () {
            launch.router.launching = false
            launch.router.busy = false
        }, function (message) {
            launch.router.launching = false
            launch.router.busy = false
            launch.router.error = String(message)
        }, function () {
            if (launch.router.busy)
                return false
            launch.router.progress = {}
            launch.router.launching = true
            launch.router.busy = true
            return true
        })
    }

    function launchInstance(instance: var): void {
        if (!Values.isMap(instance) || router.busy)
            return
        selectInstance(instance)
        sendLaunch("launch", { id: instance.id })
    }

    function launchRecentServer(instance: var, address: var): void {
        if (!Values.isMap(instance) || router.busy)
            return
        selectInstance(instance)
        sendLaunch("launch_server", { id: instance.id, address: address })
    }

    function serverKey(row: var): string {
        return String(row.instanceId) + "|" + String(row.address)
    }

    function setServerState(key: string, state: var): void {
        const states = copy(recentServerStates)
        states[key] = state
        recentServerStates = states
    }

    function recentServersDue(): bool {
        const workspace = settings.workspaceSettings("minecraft")
        return workspace.quickLaunch !== false && !recentServersLoading
            && Date.now() - recentServersChecked >= recentServerInterval
            && shown && view === "library" && launcherMode === "minecraft"
    }

    function refreshRecentServers(): void {
        if (!recentServersDue())
            return
        recentServersLoading = true
        router.mc("recent_servers", {}, function (value) {
            const rows = Values.toList(value).filter(Values.isMap)
            launch.recentServerRows = rows
            const kept = {}
            for (const row of rows) {
                const key = launch.serverKey(row)
                if (Object.prototype.hasOwnProperty.call(launch.recentServerStates, key))
                    kept[key] = launch.recentServerStates[key]
            }
            launch.recentServerStates = kept
            launch.recentServersChecked = Date.now()
            launch.recentServersLoading = false
            for (const row of rows.slice(0, launch.recentServerChecks))
                launch.checkServer(row)
        }, function () {
            launch.recentServersLoading = false
            launch.recentServersChecked = Date.now()
        })
    }

    // The old status stays on screen, marked pending, until the new one is in.
    function checkServer(row: var): void {
        const key = serverKey(row)
        const pending = copy(recentServerStates[key])
        pending.pending = true
        setServerState(key, pending)
        router.mc("recent_server_status", { id: row.instanceId, address: row.address }, function (status) {
            launch.setServerState(key, Values.isMap(status) ? status : { online: false })
        }, function () {
            launch.setServerState(key, { online: false })
        })
    }

    // A "game" event: the clients and the library follow, and a game that just
    // stopped in the product mode refreshes its context and statistics.
    function gameEvent(payload: var): void {
        refreshClients()
        followSession()
        const stopped = router.running && !payload
        router.running = !!payload
        if (stopped && launcherMode === "vyn" && vynMode) {
            vynMode.refreshContext()
            vynMode.refreshStats(true)
        }
    }

    // Failures change nothing.
    function refreshClients(): void {
        const revision = clientRequests.next()
        clientRequests.request("context", {}, function (value) {
            if (launch.clientsRevision !== revision)
                return
            launch.clients = Values.isMap(value) ? Values.toList(value.clients) : []
        }, function () {})
    }

    function selectInstance(instance: var): void {
        const inspector = surfaces ? surfaces.surfaceOf(surfaces.launchInspectorLoader) : null
        if (inspector && typeof inspector.close === "function")
            inspector.close()
        const record = Values.isMap(instance) ? instance : null
        const same = record !== null && sameId(current, record)
        current = record
        if (!same) {
            // The page shows what it showed last time until the fresh answers arrive.
            const id = record ? String(record.id) : ""
            files = record && Object.prototype.hasOwnProperty.call(fileSnapshots, id) ? fileSnapshots[id] : []
            instanceStats = record && Object.prototype.hasOwnProperty.call(statsSnapshots, id)
                ? statsSnapshots[id] : {}
        }
        reloadFiles()
        if (record)
            reloadStats(record)
    }

    function reloadStats(record: var): void {
        const id = String(record.id)
        router.mc("stats", { id: record.id }, function (stats) {
            const value = Values.isMap(stats) ? stats : {}
            launch.statsSnapshots[id] = value
            if (launch.current && String(launch.current.id) === id)
                launch.instanceStats = value
        })
    }

    // A game started or ended: the core has written the instance's last-played
    // time and its launch count, so the cards and the instance page read them
    // again. The rows are taken as they are (current kept, nothing reopened).
    function followSession(): void {
        router.mc("list", {}, function (answer) {
            launch.rowsArrived(answer)
            if (Values.isMap(launch.current))
                launch.reloadStats(launch.current)
        })
    }

    // Every answer refreshes its own instance's snapshot; only the instance still
    // on screen takes it.
    function reloadFiles(): void {
        if (!Values.isMap(current))
            return
        const id = String(current.id)
        router.mc("files", { id: current.id }, function (value) {
            const rows = Values.toList(value)
            launch.fileSnapshots[id] = rows
            if (!launch.current || String(launch.current.id) !== id)
                return
            launch.files = rows
            launch.filesArrived()
        })
    }

    function openInstanceFrom(card: var, instance: var): void {
        if (handoff && typeof handoff.move === "function") {
            handoff.move(card ? card.artAnchor : null, instance, true)
            return
        }
        selectInstance(instance)
        detailWanted()
    }

    function returnToLibrary(): void {
        if (handoff && typeof handoff.move === "function") {
            const banner = handoff.banner
            handoff.move(banner ? banner.artAnchor : null, current, false)
            return
        }
        libraryWanted()
    }

    readonly property Connections gameEvents: Connections {
        target: launch.router
        function onDelivered(name: string, payload: var) {
            if (name === "game")
                launch.gameEvent(payload)
        }
    }
}
