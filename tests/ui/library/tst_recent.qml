import QtQuick
import QtTest
import VynLauncher
import Vyn.Native
import "qrc:/qt/qml/VynLauncher/qml/RecentEntries.js" as RecentEntries
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Quick launch: which cards the entries rule keeps, and the block in the
// library page over the fake core.
TestCase {
    name: "Recent"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    // Instance times in seconds, server rows in milliseconds.
    function instance(id, lastPlayed, createdAt) {
        return { id: id, name: "Instance " + id, gameVersion: "1.21", loader: "fabric", lastPlayed: lastPlayed, createdAt: createdAt }
    }
    function server(id, address, lastPlayedMs) {
        return { instanceId: id, address: address, name: address, lastPlayed: lastPlayedMs }
    }
    function keys(list) { return list.map(RecentEntries.key) }

    function test_entries_data() {
        return [
            { tag: "never played nor created", instances: [instance("a", 0, 0)], rows: [], keys: [] },
            { tag: "created only, by creation time", instances: [instance("a", 0, 100), instance("b", 0, 200)], rows: [], keys: ["b", "a"] },
            { tag: "server at T hides the instance", instances: [instance("a", 100, 0)], rows: [server("a", "mc.example", 100000)], keys: ["a|mc.example"] },
            { tag: "server after T hides the instance", instances: [instance("a", 100, 0)], rows: [server("a", "mc.example", 100001)], keys: ["a|mc.example"] },
            { tag: "server before T: both, instance first", instances: [instance("a", 100, 0)], rows: [server("a", "mc.example", 99999)], keys: ["a", "a|mc.example"] },
            { tag: "equal stamps: server first", instances: [instance("a", 100, 0), instance("b", 0, 0)], rows: [server("a", "x", 100000), server("b", "y", 100000)], keys: ["a|x", "b|y"] },
            { tag: "two addresses, two cards", instances: [instance("a", 0, 0)], rows: [server("a", "one", 5000), server("a", "two", 6000)], keys: ["a|two", "a|one"] },
            { tag: "same address twice, the newest", instances: [instance("a", 0, 0), instance("b", 4, 0)], rows: [server("a", "one", 3000), server("a", "one", 5000)], keys: ["a|one", "b"] },
            { tag: "row of a missing instance dropped", instances: [instance("a", 1, 0)], rows: [server("gone", "x", 9000)], keys: ["a"] },
            { tag: "four give the three newest", instances: [instance("a", 1, 0), instance("b", 2, 0), instance("c", 3, 0), instance("d", 4, 0)], rows: [], keys: ["d", "c", "b"] },
            { tag: "seconds against milliseconds", instances: [instance("a", 1700000000, 0)], rows: [server("a", "x", 1699999999000)], keys: ["a", "a|x"] },
            { tag: "equal stamps: the first in the list", instances: ["a", "b", "c", "d", "e"].map(id => instance(id, 7, 0)), rows: [], keys: ["a", "b", "c"] },
            { tag: "a server card stands in for one of the newest", instances: [instance("a", 9, 0), instance("b", 8, 0), instance("c", 7, 0), instance("d", 6, 0)],
              rows: [server("b", "x", 8500)], keys: ["a", "b|x", "c"] },
            { tag: "servers stand in for all three", instances: [instance("a", 9, 0), instance("b", 8, 0), instance("c", 7, 0), instance("d", 1, 0)],
              rows: [server("a", "x", 9000), server("b", "y", 8000), server("c", "z", 7000)], keys: ["a|x", "b|y", "c|z"] },
            { tag: "stamps as script reads them", instances: [instance("a", true, 0), instance("b", null, -5), instance("c", "12", 0), instance("d", 0, "0x10")],
              rows: [], keys: ["d", "c", "a"] },
            { tag: "not a number is none", instances: [instance("a", NaN, 3), instance("b", Infinity, 0), instance("c", [], 0)], rows: [], keys: ["a"] }
        ]
    }

    InstanceRows { id: listed }

    // The same cards, of the same records, from the walk of the list and from
    // the library's model.
    function test_entries(data) {
        const found = RecentEntries.entries(data.instances, data.rows)
        compare(keys(found), data.keys)
        for (const entry of found)
            verify(entry.stamp > 0 || entry.server !== null)
        listed.take(data.instances)
        const records = listed.scriptRows()
        const fromModel = RecentEntries.entries(records, data.rows, listed)
        compare(keys(fromModel), data.keys)
        compare(fromModel.map(entry => entry.stamp), found.map(entry => entry.stamp))
        for (const entry of fromModel)
            verify(records.indexOf(entry.instance) >= 0, "a record of the list")
        // No list: the model's own records, made for the cards alone.
        const own = RecentEntries.entries(null, data.rows, listed)
        compare(keys(own), data.keys)
        for (const entry of own)
            verify(listed.records.indexOf(entry.instance) >= 0, "a record of the model")
    }

    // The model's places of the newest rows, and the lists it leaves to script.
    function test_newestPlaces() {
        listed.take(["a", "b", "c", "d"].map((id, i) => instance(id, [5, 0, 9, 5][i], [0, 7, 0, 0][i])))
        compare(listed.newest(3), [2, 1, 0])
        compare(listed.newest(9), [2, 1, 0, 3])
        compare(listed.newest(0), [])
        listed.take([instance("a", 1, 0), instance("b", "2", 0)])
        compare(listed.newest(3), null)
        // A list that is not the model's is walked.
        listed.take([instance("a", 1, 0), instance("b", 2, 0)])
        const records = listed.scriptRows()
        compare(keys(RecentEntries.entries(records.concat([instance("c", 3, 0)]), [], listed)), ["c", "b", "a"])
        compare(keys(RecentEntries.entries([records[1], records[0]], [], listed)), ["b", "a"])
    }

    function test_entriesStampsInMilliseconds() {
        const found = RecentEntries.entries([instance("a", 1700000000, 1600000000)], [])
        compare(found[0].stamp, 1700000000 * 1000)
    }

    function start(rows, servers) {
        store = Quick.createWindow({ width: 1400, height: 900 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", motion: false,
                                            workspaceLayouts: { minecraft: { sidebar: false } } } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, rows)
        tryVerify(() => Quick.lastCall("minecraft", "recent_servers"), Quick.ms(5000), "no recent servers request")
        const recent = Quick.lastCall("minecraft", "recent_servers")
        core.reply(recent.id, servers || [])
        waitForRendering(store.contentItem, Quick.ms(1000))
    }

    function block() { return Quick.byType(store.contentItem, "RecentInstances") }
    function card(key) { return Quick.byName(block(), "recent-entry-" + key) }

    function test_columnsAtAThousandPixels() {
        start([instance("a", 3, 0), instance("b", 2, 0), instance("c", 0, 1)])
        const b = block()
        verify(b.visible)
        b.width = 1000
        compare(b.columns, 3)
        const a = card("a")
        compare(a.width, (1000 - 24) / 3)
        compare(a.height, 96)
        const play = Quick.byName(a, "recent-play")
        compare(play.text, "")
        compare(play.hint, i18n.text("common.play"))
        verify(Quick.findItem(card("c"), i => i.text === i18n.text("library.newInstance") && i.visible))
        b.width = 999
        compare(b.columns, 1)
        compare(a.height, 78)
        compare(Quick.byName(a, "recent-play").text, i18n.text("common.play"))
    }

    function test_serverCardStacksAndShowsStatus() {
        start([instance("a", 3, 0), instance("b", 2, 0)], [server("a", "mc.example:25570", 9000000)])
        const b = block()
        b.width = 1200
        compare(b.columns, 1)
        const c = card("a|mc.example:25570")
        verify(c)
        compare(c.height, 84)
        const status = Quick.byName(c, "recent-server-status")
        compare(status.text, i18n.text("common.loading"))
        const check = Quick.lastCall("minecraft", "recent_server_status")
        core.reply(check.id, { online: true, players: 0, maximum: 20, motd: "Hello" })
        compare(status.text, "0 / 20")
        compare(String(status.color), String(UiTheme.success))
        compare(status.Accessible.name, i18n.text("library.serverOnline") + " 0 / 20")
    }

    function test_playAndBusy() {
        start([instance("a", 3, 0)])
        const play = Quick.byName(card("a"), "recent-play")
        store.busy = true
        verify(!play.enabled)
        store.busy = false
        mouseClick(play)
        compare(Quick.lastCall("minecraft", "launch").args.args, { id: "a" })
    }

    function test_headerCollapses() {
        start([instance("a", 3, 0)])
        const b = block()
        verify(b.expanded)
        const header = Quick.findItem(b, i => i.Accessible.name === i18n.text("library.quickLaunch") && i.checked !== undefined)
        mouseClick(header)
        const save = Quick.lastCall("save_settings")
        compare(save.args.settings.recentLaunches, false)
        core.reply(save.id, save.args.settings)
        verify(!b.expanded)
    }

    function test_hiddenWithoutEntriesOrWhenSwitchedOff() {
        start([instance("a", 0, 0)])
        verify(!block().visible)
    }
}
