pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values

// The product mode's state: whether the mode is open to this user, the data its
// pages show, and the launch of its client. The window holds exactly one.
QtObject {
    id: mode

    property var store: null
    property bool active: false

    // Self-check captures of the product pages read a fixture instead of the
    // core; the store forwards the capture's name but not the fixture.
    readonly property bool reviewing: !!store && store.hostEnv.captureName.startsWith("vyn-")
    readonly property var reviewData: reviewing && typeof captureReviewResult === "object" && captureReviewResult !== null // qmllint disable unqualified
                                      ? captureReviewResult : ({}) // qmllint disable unqualified

    property var context: null
    property var region: ({})
    property bool regionPending: false
    property bool regionResolved: false
    // A first failed detection is tried once more before the mode is left:
    // a passing network fault must not throw the user out.
    property bool regionRetrying: false
    property bool regionRetried: false
    property int regionRetryInterval: 30000

    property var releases: []
    property bool releasesPending: false
    property string selected: "latest"
    property string error: ""

    property var stats: null
    property bool statsPending: false
    property string statsName: ""
    property real statsAt: 0
    // Every statistics request and every change of player is a new round: the
    // answer for an earlier one is detached.
    property alias statsEpoch: statsScope.round
    // Replaceable so the statistics cache can be tested without waiting.
    property var now: function () { return Date.now() }

    readonly property RequestRouter router: store && store.requests ? store.requests : null
    readonly property RequestScope requests: RequestScope {
        router: mode.router
    }
    readonly property RequestScope statsRequests: RequestScope {
        id: statsScope
        router: mode.router
        onSettled: mode.statsPending = false
    }

    readonly property var settings: store && store.settings ? store.settings : ({})
    readonly property string player: settings.name ? String(settings.name) : ""
    readonly property string country: {
        const value = settings.regionMode === "manual" ? settings.regionCountry
                                                       : (region ? region.country : "")
        return value ? String(value) : ""
    }
    readonly property bool allowed: {
        const language = settings.language
        if (language === "ru" || language === "uk")
            return true
        return language === "en" && gateCountries.indexOf(country) >= 0
    }
    readonly property var gateCountries: ["RU", "UA", "KZ", "BY", "LV", "AM", "AZ", "KG", "MD", "TJ", "TM", "UZ"]
    readonly property var release: {
        const list = releases || []
        if (selected === "latest")
            return list.length > 0 ? list[0] : null
        for (const record of list) {
            if (record && record.release === selected)
                return record
        }
        return null
    }

    onAllowedChanged: enforceRegion()
    onRegionResolvedChanged: enforceRegion()
    onRegionRetryingChanged: enforceRegion()
    onActiveChanged: {
        if (!active)
            return
        refreshContext()
        if (!releases || releases.length === 0)
            refreshReleases()
        if (!regionResolved)
            detectRegion()
        refreshStats(false)
    }
    onPlayerChanged: {
        statsRequests.next()
        statsPending = false
        stats = null
        statsName = ""
        statsAt = 0
        if (active)
            refreshStats(false)
    }

    property Timer regionRetry: Timer {
        interval: mode.regionRetryInterval
        running: mode.regionRetrying && mode.active
        onTriggered: mode.detectRegion(true)
    }

    function message(text: var): var { return text === undefined || text === null ? "" : String(text) }

    // Once the region is known (or its one retry is waiting) only the retry asks
    // again: a second start-up caller must not turn a failed first answer into a verdict.
    function detectRegion(retry: var): var {
        if (regionResolved && retry !== true)
            return
        if (reviewing) {
            region = { country: "UA" }
            regionResolved = true
            return
        }
        if (regionPending)
            return
        regionPending = true
        requests.request("launcher_region", { refresh: false }, function (value) {
            region = Values.isMap(value) ? value : ({})
            regionPending = false
            regionResolved = true
            regionRetrying = false
        }, function () {
            // Set before the region counts as resolved, so enforcement waits for the retry.
            regionRetrying = !regionRetried
            regionRetried = true
            regionPending = false
            regionResolved = true
        })
    }

    function enforceRegion(): void {
        if (!regionResolved || regionRetrying || allowed || !store)
            return
        if (store.launcherMode === "vyn" && !store.busy)
            store.switchLauncherMode()
    }

    function refreshContext(): var {
        if (reviewing) {
            context = reviewData.context !== undefined ? reviewData.context : null
            return
        }
        requests.request("context", {}, function (value) { context = value },
                         function (text) { error = message(text) })
    }

    function refreshStats(force: var): var {
        if (reviewing) {
            stats = reviewData.stats !== undefined ? reviewData.stats : null
            return
        }
        if (player === "") {
            stats = null
            return
        }
        if (statsPending && !force)
            return
        if (!force && statsName === player && now() - statsAt < 60000)
            return
        statsRequests.next()
        const name = player
        const fallback = statsName === name ? stats : null
        statsPending = true
        if (statsName !== name)
            stats = null
        statsRequests.request("stats", { name: name }, function (value) {
            statsName = name
            statsAt = now()
            stats = value
        }, function () {
            stats = fallback ? Object.assign({}, fallback, { _cached: true }) : null
        })
    }

    function refreshReleases(): var {
        if (reviewing) {
            releases = Values.toList(reviewData.releases)
            return
        }
        if (releasesPending)
            return
        releasesPending = true
        error = ""
        requests.request("releases", {}, function (value) {
            releasesPending = false
            releases = Values.toList(value)
            if (selected !== "latest" && !releases.some(record => record && record.release === selected))
                selected = "latest"
        }, function (text) {
            releasesPending = false
            error = message(text)
        })
    }

    function launch(join: var): void {
        if (!store || store.busy || store.running || store.launching || !allowed || release === null)
            return
        if (player === "") {
            store.openMinecraftAccount()
            return
        }
        store.busy = true
        store.launching = true
        store.progress = {}
        error = ""
        const failed = function (text) {
            store.busy = false
            store.launching = false
            error = message(text)
        }
        const args = { release: selected === "latest" ? null : selected, join: join === undefined ? null : join }
        store.saveSettings({}, function () {
            requests.request("launch", args, function () {
                store.busy = false
                store.launching = false
                refreshContext()
            }, failed)
        }, failed)
    }
}
