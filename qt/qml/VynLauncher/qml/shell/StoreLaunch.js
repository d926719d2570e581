.pragma library
.import "StoreValues.js" as Values

// Play and what the quick-launch block shows: launches, the current instance
// with its files and statistics, recent servers with their live status, the
// running clients, and the moves between the library and an instance page.
// State lives on the store (the main window); these functions take it first.

const recentServerInterval = 60000
const recentServerChecks = 3

function copy(map) {
    const result = {}
    if (Values.isMap(map)) {
        for (const key in map)
            result[key] = map[key]
    }
    return result
}

function sameId(a, b) {
    return Values.isMap(a) && Values.isMap(b) && String(a.id) === String(b.id)
}

// A launch holds `launching` and `busy` until its one answer or failure. A
// manual-download retry takes both again before it re-sends, and is refused
// while something else holds `busy`.
function sendLaunch(store, action, args) {
    store.progress = {}
    store.launching = true
    store.busy = true
    store.mc(action, args, function () {
        store.launching = false
        store.busy = false
    }, function (message) {
        store.launching = false
        store.busy = false
        store.error = String(message)
    }, function () {
        if (store.busy)
            return false
        store.progress = {}
        store.launching = true
        store.busy = true
        return true
    })
}

function launchInstance(store, instance) {
    if (!Values.isMap(instance) || store.busy)
        return
    store.selectInstance(instance)
    sendLaunch(store, "launch", { id: instance.id })
}

function launchRecentServer(store, instance, address) {
    if (!Values.isMap(instance) || store.busy)
        return
    store.selectInstance(instance)
    sendLaunch(store, "launch_server", { id: instance.id, address: address })
}

function serverKey(row) {
    return String(row.instanceId) + "|" + String(row.address)
}

function setServerState(store, key, state) {
    const states = copy(store.recentServerStates)
    states[key] = state
    store.recentServerStates = states
}

function recentServersDue(store) {
    const workspace = store.workspaceSettings("minecraft")
    return workspace.quickLaunch !== false && !store.recentServersLoading
        && Date.now() - store.recentServersChecked >= recentServerInterval
        && store.visible && store.view === "library" && store.launcherMode === "minecraft"
}

function refreshRecentServers(store) {
    if (!recentServersDue(store))
        return
    store.recentServersLoading = true
    store.mc("recent_servers", {}, function (value) {
        const rows = Values.toList(value).filter(Values.isMap)
        store.recentServerRows = rows
        const kept = {}
        for (const row of rows) {
            const key = serverKey(row)
            if (Object.prototype.hasOwnProperty.call(store.recentServerStates, key))
                kept[key] = store.recentServerStates[key]
        }
        store.recentServerStates = kept
        store.recentServersChecked = Date.now()
        store.recentServersLoading = false
        for (const row of rows.slice(0, recentServerChecks))
            checkServer(store, row)
    }, function () {
        store.recentServersLoading = false
        store.recentServersChecked = Date.now()
    })
}

// The old status stays on screen, marked pending, until the new one is in.
function checkServer(store, row) {
    const key = serverKey(row)
    const pending = copy(store.recentServerStates[key])
    pending.pending = true
    setServerState(store, key, pending)
    store.mc("recent_server_status", { id: row.instanceId, address: row.address }, function (status) {
        setServerState(store, key, Values.isMap(status) ? status : { online: false })
    }, function () {
        setServerState(store, key, { online: false })
    })
}

// A "game" event: the clients and the library follow, and a game that just
// stopped in the product mode refreshes its context and statistics.
function gameEvent(store, payload) {
    refreshClients(store)
    followSession(store)
    const stopped = store.running && !payload
    store.running = !!payload
    if (stopped && store.launcherMode === "vyn" && store.vynMode) {
        store.vynMode.refreshContext()
        store.vynMode.refreshStats(true)
    }
}

// Only the newest request's answer counts; failures change nothing.
function refreshClients(store) {
    store.clientsRevision += 1
    const revision = store.clientsRevision
    store.request("context", {}, function (value) {
        if (store.clientsRevision !== revision)
            return
        store.clients = Values.isMap(value) ? Values.toList(value.clients) : []
    }, function () {})
}

function selectInstance(store, instance) {
    const inspector = store.launchInspector
    if (inspector && typeof inspector.close === "function")
        inspector.close()
    const record = Values.isMap(instance) ? instance : null
    const same = record !== null && sameId(store.current, record)
    store.current = record
    if (!same) {
        // The page shows what it showed last time until the fresh answers arrive.
        const id = record ? String(record.id) : ""
        store.files = record && Object.prototype.hasOwnProperty.call(store.fileSnapshots, id)
            ? store.fileSnapshots[id] : []
        store.instanceStats = record && Object.prototype.hasOwnProperty.call(store.statsSnapshots, id)
            ? store.statsSnapshots[id] : {}
    }
    store.reloadFiles()
    if (record)
        reloadStats(store, record)
}

function reloadStats(store, record) {
    const id = String(record.id)
    store.mc("stats", { id: record.id }, function (stats) {
        const value = Values.isMap(stats) ? stats : {}
        store.statsSnapshots[id] = value
        if (store.current && String(store.current.id) === id)
            store.instanceStats = value
    })
}

// A game started or ended: the core has written the instance's last-played
// time and its launch count, so the cards and the instance page read them
// again. The rows are taken as they are (current kept, nothing reopened).
function followSession(store) {
    store.mc("list", {}, function (answer) {
        store.acceptLibraryRows(answer)
        if (Values.isMap(store.current))
            reloadStats(store, store.current)
    })
}

// Every answer refreshes its own instance's snapshot; only the instance still
// on screen takes it.
function reloadFiles(store) {
    const current = store.current
    if (!Values.isMap(current))
        return
    const id = String(current.id)
    store.mc("files", { id: current.id }, function (value) {
        const rows = Values.toList(value)
        store.fileSnapshots[id] = rows
        if (!store.current || String(store.current.id) !== id)
            return
        store.files = rows
        store.selection = []
        if (store.hostEnv.captureName !== "" && !store.captureDone)
            store.captureFilesArrived()
    })
}

function openInstanceFrom(store, card, instance) {
    const handoff = store.handoff
    if (handoff && typeof handoff.move === "function") {
        handoff.move(card ? card.artAnchor : null, instance, true)
        return
    }
    store.selectInstance(instance)
    store.openDetail()
}

function returnToLibrary(store) {
    const handoff = store.handoff
    if (handoff && typeof handoff.move === "function") {
        const banner = handoff.banner
        handoff.move(banner ? banner.artAnchor : null, store.current, false)
        return
    }
    store.restoreLibrary()
}

function restoreLibrary(store) {
    store.detail = false
}
