import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The product mode's store in the real window over the fake core: the gate and
// its enforcement, the retried region detection, the statistics cache and its
// stale answers, the releases and the launch.
TestCase {
    name: "VynMode"
    when: windowShown

    property var store: null
    property var mode: null
    property real clock: 1000000

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        clock = 1000000
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        mode = null
    }

    function start(settings, properties) {
        store = Quick.createWindow(Object.assign({ componentFor: Fixture.surfaces(["VynLaunchDock", "VynWorkspace"]) },
                                                 properties || {}))
        mode = store.vynMode
        mode.now = () => clock
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true, intro: false, language: "en",
                                                          name: "Steve" }, settings || {}) })
        tryCompare(store, "introFinished", true, Quick.ms(5000))
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function pending(command) {
        const call = Quick.lastCall(command)
        verify(call, "no " + command + " request")
        return call
    }
    function answer(command, value) { Quick.answer(command, undefined, value) }
    function refuse(command, text) { core.reply(pending(command).id, null, text || "broken") }
    function count(command) { return Quick.calls(command).length }
    function region(country) { answer("launcher_region", { country: country }) }

    function test_gate_data() {
        const rows = []
        for (const language of ["ru", "uk"])
            rows.push({ tag: language + " without a country", settings: { language: language }, detected: "", allowed: true })
        for (const code of ["RU", "UA", "KZ", "BY", "LV", "AM", "AZ", "KG", "MD", "TJ", "TM", "UZ"])
            rows.push({ tag: "en " + code, settings: {}, detected: code, allowed: true })
        return rows.concat([
            { tag: "en lower-case ua", settings: {}, detected: "ua", allowed: false },
            { tag: "en DE", settings: {}, detected: "DE", allowed: false },
            { tag: "en manual BY over DE", settings: { regionMode: "manual", regionCountry: "BY" }, detected: "DE", allowed: true },
            { tag: "en manual empty over UA", settings: { regionMode: "manual", regionCountry: "" }, detected: "UA", allowed: false },
            { tag: "de UA", settings: { language: "de" }, detected: "UA", allowed: false },
        ])
    }

    function test_gate(data) {
        start(data.settings)
        region(data.detected)
        compare(mode.allowed, data.allowed)
        compare(store.vynAvailable, data.allowed)
    }

    function test_russianIsOpenBeforeTheRegion() {
        start({ language: "ru" })
        verify(!mode.regionResolved)
        verify(mode.allowed)
    }

    function test_enforcement_data() {
        return [
            { tag: "resolved, closed, vyn, idle", resolve: true, country: "DE", launcherMode: "vyn", busy: false, left: true },
            { tag: "resolved, closed, vyn, busy", resolve: true, country: "DE", launcherMode: "vyn", busy: true, left: false },
            { tag: "resolved, open, vyn, idle", resolve: true, country: "UA", launcherMode: "vyn", busy: false, left: false },
            { tag: "unresolved, closed, vyn, idle", resolve: false, country: "", launcherMode: "vyn", busy: false, left: false },
            { tag: "resolved, closed, minecraft", resolve: true, country: "DE", launcherMode: "minecraft", busy: false, left: false },
        ]
    }

    function test_enforcement(data) {
        start({ launcherMode: data.launcherMode })
        compare(store.launcherMode, data.launcherMode)
        store.busy = data.busy
        if (data.resolve)
            region(data.country)
        compare(store.launcherMode, data.left ? "minecraft" : data.launcherMode)
        if (data.left)
            compare(pending("save_settings").args.settings.launcherMode, "minecraft")
    }

    function test_languageChangeLeavesAtOnce() {
        start({ language: "ru", launcherMode: "vyn" })
        region("US")
        compare(store.launcherMode, "vyn")
        store.saveSettings({ language: "en" })
        answer("save_settings", Object.assign({}, store.settings, { language: "en" }))
        verify(!mode.allowed)
        compare(store.launcherMode, "minecraft")
    }

    function test_failedDetectionRetriesOnce_data() {
        return [
            { tag: "retry finds DE", retry: "DE", stays: false },
            { tag: "retry fails too", retry: null, stays: false },
            { tag: "retry finds UA", retry: "UA", stays: true },
        ]
    }

    function test_failedDetectionRetriesOnce(data) {
        start({ launcherMode: "vyn" }, {})
        mode.regionRetryInterval = 40
        refuse("launcher_region")
        verify(mode.regionResolved)
        verify(!mode.allowed)
        compare(store.launcherMode, "vyn")
        compare(count("launcher_region"), 1)
        tryCompare(mode, "regionPending", true, Quick.ms(5000))
        compare(count("launcher_region"), 2)
        if (data.retry === null)
            refuse("launcher_region")
        else
            region(data.retry)
        compare(store.launcherMode, data.stays ? "vyn" : "minecraft")
        wait(120)
        compare(count("launcher_region"), 2)
    }

    function statsStart() {
        start({ language: "ru", launcherMode: "vyn" })
        compare(count("stats"), 1)
        compare(pending("stats").args.name, "Steve")
    }

    function test_statisticsCache() {
        statsStart()
        answer("stats", { wins: 1 })
        compare(mode.statsAt, clock)
        clock += 59999
        mode.refreshStats(false)
        compare(count("stats"), 1)
        compare(mode.stats.wins, 1)
        clock += 1
        mode.refreshStats(false)
        compare(count("stats"), 2)
        verify(mode.statsPending)
        mode.refreshStats(false)
        compare(count("stats"), 2)
    }

    function test_onlyTheLastForcedAnswerCounts_data() {
        return [{ tag: "answer", error: "" }, { tag: "error", error: "late" }]
    }

    function test_onlyTheLastForcedAnswerCounts(data) {
        statsStart()
        answer("stats", { wins: 1 })
        mode.refreshStats(true)
        const first = pending("stats")
        mode.refreshStats(true)
        const second = pending("stats")
        verify(second.id !== first.id)
        core.reply(first.id, data.error ? null : { wins: 5 }, data.error)
        compare(mode.stats.wins, 1)
        verify(mode.statsPending)
        core.reply(second.id, { wins: 9 })
        compare(mode.stats.wins, 9)
        verify(!mode.statsPending)
    }

    function test_playerChangeDropsTheLateAnswer() {
        statsStart()
        const first = pending("stats")
        store.saveSettings({ name: "Alex" })
        answer("save_settings", Object.assign({}, store.settings, { name: "Alex" }))
        compare(mode.player, "Alex")
        const second = pending("stats")
        compare(second.args.name, "Alex")
        core.reply(first.id, { wins: 5 })
        compare(mode.stats, null)
        verify(mode.statsPending)
        core.reply(second.id, { wins: 2 })
        compare(mode.statsName, "Alex")
        compare(mode.stats.wins, 2)
    }

    function test_failureKeepsACachedCopyOfTheSamePlayer() {
        statsStart()
        refuse("stats")
        compare(mode.stats, null)
        mode.refreshStats(false)
        answer("stats", { wins: 3 })
        const held = mode.stats
        mode.refreshStats(true)
        refuse("stats")
        compare(mode.stats.wins, 3)
        compare(mode.stats._cached, true)
        verify(held._cached === undefined)
        compare(store.error, "")
    }

    function releases(list) {
        answer("releases", list)
        compare(mode.releases.length, list.length)
    }

    function test_releasesAreSingleFlightAndKeepTheChoice() {
        start({ language: "ru", launcherMode: "vyn" })
        compare(count("releases"), 1)
        mode.refreshReleases()
        compare(count("releases"), 1)
        releases([{ release: "1.2" }, { release: "1.1" }])
        compare(mode.release.release, "1.2")
        mode.selected = "1.1"
        compare(mode.release.release, "1.1")
        mode.refreshReleases()
        refuse("releases", "offline")
        compare(mode.error, "offline")
        compare(mode.releases.length, 2)
        mode.refreshReleases()
        compare(mode.error, "")
        releases([{ release: "1.3" }])
        compare(mode.selected, "latest")
    }

    function launchReady(settings) {
        start(Object.assign({ language: "ru", launcherMode: "vyn" }, settings || {}))
        releases([{ release: "2.0", installable: true }, { release: "1.9", installable: true }])
    }

    function test_launchSavesThenLaunches_data() {
        return [
            { tag: "latest from the dock", selected: "latest", join: undefined, release: null, expectedJoin: null },
            { tag: "chosen, joining", selected: "1.9", join: true, release: "1.9", expectedJoin: true },
        ]
    }

    function test_launchSavesThenLaunches(data) {
        launchReady()
        mode.selected = data.selected
        const saves = count("save_settings")
        if (data.join === undefined)
            mode.launch()
        else
            mode.launch(data.join)
        verify(store.busy && store.launching)
        compare(count("save_settings"), saves + 1)
        compare(count("launch"), 0)
        answer("save_settings", Object.assign({}, store.settings))
        const call = pending("launch")
        compare(call.args.release, data.release)
        compare(call.args.join, data.expectedJoin)
        const contexts = count("context")
        core.reply(call.id, null)
        verify(!store.busy && !store.launching)
        compare(count("context"), contexts + 1)
    }

    function test_emptyNameOpensTheAccount() {
        launchReady({ name: "" })
        tryVerify(() => store.vynDock !== null, Quick.ms(5000))
        mode.launch()
        compare(store.vynDock.calls.map(c => c[0]).indexOf("openAccount") >= 0, true)
        verify(!store.busy)
        compare(count("launch"), 0)
    }

    function test_launchRefusals_data() {
        return [
            { tag: "busy", prepare: s => { s.busy = true } },
            { tag: "running", prepare: s => { s.running = true } },
            { tag: "launching", prepare: s => { s.launching = true } },
            { tag: "no release", prepare: s => { s.vynMode.selected = "none" } },
        ]
    }

    function test_launchRefusals(data) {
        launchReady()
        data.prepare(store)
        const saves = count("save_settings")
        mode.launch()
        compare(count("save_settings"), saves)
        compare(count("launch"), 0)
    }

    function test_launchFailures_data() {
        return [{ tag: "save", step: "save_settings" }, { tag: "launch", step: "launch" }]
    }

    function test_launchFailures(data) {
        launchReady()
        mode.launch()
        if (data.step === "launch")
            answer("save_settings", Object.assign({}, store.settings))
        refuse(data.step, "no disk")
        verify(!store.busy && !store.launching)
        compare(mode.error, "no disk")
        compare(count("launch"), data.step === "launch" ? 1 : 0)
    }

    function test_backgroundFailureLeavesTheLaunchBusy() {
        launchReady()
        mode.launch()
        wait(0)
        store.request("presence_view", {})
        refuse("presence_view", "elsewhere")
        verify(store.busy)
        answer("save_settings", Object.assign({}, store.settings))
        answer("launch", null)
        verify(!store.busy)
    }

    function test_reviewModeSendsNoDataCommands() {
        fakes.setStartFlag("captureAutomatic", "vyn-updates")
        fakes.setStartFlag("captureReviewResult", { context: { installed: null }, stats: { wins: 4 },
                                                    releases: [{ release: "3.0" }] })
        start({ launcherMode: "vyn" })
        verify(mode.reviewing)
        compare(mode.country, "UA")
        verify(mode.allowed)
        compare(mode.releases[0].release, "3.0")
        compare(mode.stats.wins, 4)
        compare(count("launcher_region"), 0)
        compare(count("releases"), 0)
        compare(count("stats"), 0)
        compare(count("context"), 1)
        mode.launch()
        answer("save_settings", Object.assign({}, store.settings))
        compare(pending("launch").args.release, null)
    }
}
