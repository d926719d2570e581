import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// Play, the current instance with its files and statistics, recent servers
// and running clients, against the fake core.
TestCase {
    id: testCase
    name: "Launching"

    KitStandIn { id: kit }

    property var store: null
    readonly property var alpha: ({ id: "a", name: "Alpha" })
    readonly property var beta: ({ id: "b", name: "Beta" })

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces(["ManualDownloads", "LaunchInspector"]) })
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        wait(0)
        // The quick-launch block asks for the recent servers once it is made;
        // its answer is given so that the tests start from a clean state.
        const recent = Quick.lastCall("minecraft", "recent_servers")
        if (recent)
            core.reply(recent.id, [])
        store.recentServersChecked = 0
        core.reset()
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function test_playWhileBusy() {
        store.busy = true
        store.launchInstance(alpha)
        store.launchRecentServer(alpha, "play.example.org")
        store.launchInstance(null)
        compare(core.calls, [])
        compare(store.current, null)
        verify(!store.launching)
    }

    function test_launchEnds_data() {
        return [
            { tag: "launch answered", action: "launch", error: "" },
            { tag: "launch failed", action: "launch", error: "No Java" },
            { tag: "server launch answered", action: "launch_server", error: "" },
            { tag: "server launch failed", action: "launch_server", error: "No Java" },
        ]
    }

    function test_launchEnds(data) {
        store.progress = { stage: "old" }
        if (data.action === "launch")
            store.launchInstance(alpha)
        else
            store.launchRecentServer(alpha, "play.example.org:25570")
        compare(store.current.id, "a")
        verify(store.launching)
        verify(store.busy)
        compare(store.progress, {})
        const expected = data.action === "launch" ? { id: "a" } : { id: "a", address: "play.example.org:25570" }
        compare(Quick.lastCall("minecraft", data.action).args.args, expected)

        answer(data.action, null, data.error)
        verify(!store.launching)
        verify(!store.busy)
        compare(store.error, data.error)
    }

    // The launch's own look-ups run in the background: their failure shows,
    // but the launch still holds the flags.
    function test_selectionFailureKeepsLaunch_data() {
        return [ { tag: "stats", action: "stats" }, { tag: "files", action: "files" } ]
    }

    function test_selectionFailureKeepsLaunch(data) {
        store.launchInstance(alpha)
        wait(0)
        answer(data.action, null, "look-up failed")
        compare(store.error, "look-up failed")
        verify(store.busy)
        verify(store.launching)
    }

    function test_manualDownloadRetry() {
        store.launchInstance(alpha)
        const first = Quick.lastCall("minecraft", "launch")
        core.reply(first.id, null, 'VYN_MANUAL_DOWNLOAD {"files": [{"name": "mod.jar"}]}')
        verify(!store.busy)
        verify(!store.launching)
        compare(store.error, "Download these files by hand")
        const dialog = store.manualDownloadsLoader.item
        compare(dialog.calls.length, 1)
        const retry = dialog.calls[0][2]

        // Another action holds busy: the retry is refused and sends nothing.
        store.busy = true
        compare(retry(), false)
        compare(Quick.calls("minecraft", "launch").length, 1)
        store.busy = false

        store.progress = { stage: "old" }
        compare(retry(), true)
        const again = Quick.lastCall("minecraft", "launch")
        verify(again.id !== first.id)
        compare(again.args.args, { id: "a" })
        verify(store.busy)
        verify(store.launching)
        compare(store.progress, {})
        core.reply(again.id, null, "")
        verify(!store.busy)
        verify(!store.launching)
    }

    function rows(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ instanceId: "a", address: "s" + i + ".example.org", name: "S" + i, lastPlayed: 100 - i })
        return list
    }

    function statusCalls() { return Quick.calls("minecraft", "recent_server_status") }

    function test_recentServers() {
        store.refreshRecentServers()
        store.refreshRecentServers()
        compare(Quick.calls("minecraft", "recent_servers").length, 1)
        verify(store.launch.recentServersLoading)
        store.recentServerStates = { "a|s0.example.org": { online: true, players: 3 }, "a|gone.example.org": { online: true } }

        answer("recent_servers", rows(5))
        verify(!store.launch.recentServersLoading)
        compare(store.recentServerRows.length, 5)
        compare(statusCalls().map(call => call.args.args),
                [{ id: "a", address: "s0.example.org" }, { id: "a", address: "s1.example.org" },
                 { id: "a", address: "s2.example.org" }])
        // The old status shows, marked pending; dropped servers lose theirs.
        compare(store.recentServerStates, {
            "a|s0.example.org": { online: true, players: 3, pending: true },
            "a|s1.example.org": { pending: true },
            "a|s2.example.org": { pending: true }
        })

        const states = []
        store.recentServerStatesChanged.connect(() => states.push(Object.keys(store.recentServerStates).length))
        core.reply(statusCalls()[0].id, { online: true, players: 4, maximum: 20, motd: "Hi" })
        core.reply(statusCalls()[1].id, null, "unreachable")
        compare(store.recentServerStates["a|s0.example.org"], { online: true, players: 4, maximum: 20, motd: "Hi" })
        compare(store.recentServerStates["a|s1.example.org"], { online: false })
        compare(store.recentServerStates["a|s2.example.org"], { pending: true })
        compare(states, [3, 3])

        // Within the minute another trigger sends nothing.
        store.refreshRecentServers()
        compare(Quick.calls("minecraft", "recent_servers").length, 1)
    }

    function test_recentServersFailureWaits() {
        store.recentServerRows = rows(1)
        store.recentServerStates = { "a|s0.example.org": { online: true } }
        store.refreshRecentServers()
        answer("recent_servers", null, "core busy")
        compare(store.error, "")
        verify(!store.launch.recentServersLoading)
        verify(Date.now() - store.recentServersChecked < 5000)
        compare(store.recentServerRows.length, 1)
        compare(store.recentServerStates, { "a|s0.example.org": { online: true } })
        store.refreshRecentServers()
        compare(Quick.calls("minecraft", "recent_servers").length, 1)
        store.recentServersChecked = Date.now() - 61000
        store.refreshRecentServers()
        compare(Quick.calls("minecraft", "recent_servers").length, 2)
    }

    function test_recentServersStop_data() {
        return [
            { tag: "quick launch off", change: s => { s.settings = { workspaceLayouts: { minecraft: { quickLaunch: false } } } } },
            { tag: "fetch outstanding", change: s => { s.launch.recentServersLoading = true } },
            { tag: "checked within the minute", change: s => { s.recentServersChecked = Date.now() - 30000 } },
            { tag: "window hidden", change: s => { s.visible = false } },
            { tag: "other view", change: s => { s.view = "catalog" } },
            { tag: "product mode", change: s => { s.launcherMode = "vyn" } },
            { tag: "quick launch of the other mode off", sends: true,
              change: s => { s.settings = { workspaceLayouts: { vyn: { quickLaunch: false } } } } },
        ]
    }

    function test_recentServersStop(data) {
        data.change(store)
        core.reset()
        store.refreshRecentServers()
        compare(Quick.calls("minecraft", "recent_servers").length, data.sends ? 1 : 0)
    }

    function test_recentServersAfterReload() {
        store.reload()
        answer("list", [alpha])
        compare(Quick.calls("minecraft", "recent_servers").length, 0)
        wait(0)
        compare(Quick.calls("minecraft", "recent_servers").length, 1)
    }

    function test_clientsNewestAnswerWins() {
        core.push("game", true)
        core.push("game", false)
        const requests = Quick.calls("context")
        compare(requests.length, 2)
        core.reply(requests[1].id, { clients: [{ pid: 2, player: "Second" }] })
        core.reply(requests[0].id, { clients: [{ pid: 1, player: "First" }] })
        compare(store.clients.map(client => client.pid), [2])
        store.launch.refreshClients()
        core.reply(Quick.lastCall("context").id, null, "gone")
        compare(store.clients.map(client => client.pid), [2])
        compare(store.error, "")
    }

    function test_selectInstance() {
        const inspector = store.ensureLaunchInspector()
        inspector.open()
        store.selectInstance(alpha)
        verify(!inspector.visible)
        compare(Quick.lastCall("minecraft", "files").args.args, { id: "a" })
        compare(Quick.lastCall("minecraft", "stats").args.args, { id: "a" })
        store.selection = ["mod//old.jar"]
        answer("files", [{ kind: "mod", filename: "a.jar" }])
        answer("stats", { millis: 60000, launches: 2 })
        compare(store.files.length, 1)
        compare(store.selection, [])
        compare(store.launch.instanceStats, { millis: 60000, launches: 2 })

        // The same instance again: a fresh record, the shown state kept until answers come.
        const renamed = { id: "a", name: "Alpha II" }
        store.selectInstance(renamed)
        compare(store.current, renamed)
        compare(store.files.length, 1)
        compare(store.launch.instanceStats.launches, 2)
        const alphaFiles = Quick.lastCall("minecraft", "files")
        const alphaStats = Quick.lastCall("minecraft", "stats")

        // Another instance shows its own (empty) state; late answers for the first are kept, not shown.
        store.selectInstance(beta)
        compare(store.files, [])
        compare(store.launch.instanceStats, {})
        core.reply(alphaStats.id, { millis: 90000, launches: 3 })
        core.reply(alphaFiles.id, [{ kind: "mod", filename: "a.jar" }, { kind: "mod", filename: "b.jar" }])
        compare(store.launch.instanceStats, {})
        compare(store.files, [])
        compare(store.launch.statsSnapshots.a.launches, 3)

        store.selectInstance(alpha)
        compare(store.files.length, 2)
        compare(store.launch.instanceStats.launches, 3)
    }

    function test_openInstanceFrom() {
        const moves = []
        store.handoff = {
            banner: { artAnchor: "banner art" },
            move: (source, instance, opening) => moves.push([source, instance.id, opening])
        }
        store.current = beta
        store.openInstanceFrom({ artAnchor: "card art" }, alpha)
        store.returnToLibrary()
        compare(moves, [["card art", "a", true], ["banner art", "b", false]])
        compare(core.calls, [])

        // Without a hand-off the store does the moves itself.
        store.handoff = null
        store.openInstanceFrom({ artAnchor: "card art" }, alpha)
        compare(store.current.id, "a")
        verify(Quick.lastCall("minecraft", "files"))
        store.detail = true
        store.returnToLibrary()
        verify(!store.detail)
    }
}
