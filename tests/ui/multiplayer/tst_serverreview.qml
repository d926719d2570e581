import QtQuick
import QtTest
import VynLauncher
import ".."
import "qrc:/qt/qml/VynLauncher/qml/ServerSelection.js" as Selection
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The content selection of a new local server: its pure rules, and the
// review view of the main window's dialog over the fake core.
TestCase {
    id: testCase
    name: "ServerReview"
    when: windowShown
    width: 1100
    height: 1000

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var mixed: ({
        fingerprint: { token: 7 },
        mods: [{ filename: "sodium.jar", title: "Sodium", side: "client" },
               { filename: "lithium.jar", title: "Lithium", side: "server" },
               { filename: "mystery.jar", title: "Mystery Box", side: "unknown" },
               { filename: "ferrite-core.jar", title: "FerriteCore", side: "server" }],
        configs: [{ path: "config/lithium.properties" }, { path: "config/sub/config/deep.json" }],
        worlds: ["Survival", "Creative"]
    })

    function init() {
        fakes.reset()
        i18n.messages = {}
        store = Fixture.createStore(kit, { width: 1100, height: 1000 })
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        dialog = store.ensureLocalServer()
        verify(dialog)
    }

    function cleanup() {
        dialog.operation = ""
        dialog.close()
        store.busy = false
        store.destroy()
        store = null
        dialog = null
    }

    // The last request of `action` to the fake core: its arguments, and
    // `done` and `fail` that answer it.
    function last(action) {
        const call = Quick.lastCall("minecraft", action)
        if (!call)
            return null
        return { args: call.args.args, done: value => core.reply(call.id, value), fail: text => core.reply(call.id, null, text) }
    }

    function open(review, servers) {
        dialog.show({ id: "alpha", name: "Alpha" })
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        last("local_server_review").done(review)
        last("local_server_list").done(servers || [])
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        waitForRendering(dialog.contentItem, Quick.ms(5000))
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }
    function shown(name) {
        const found = item(name)
        return !!found && found.visible
    }

    function test_filter_data() {
        return [
            { tag: "empty shows all", query: "", files: ["sodium.jar", "lithium.jar", "mystery.jar", "ferrite-core.jar"] },
            { tag: "title, any case", query: "LITH", files: ["lithium.jar"] },
            { tag: "file name", query: "core.jar", files: ["ferrite-core.jar"] },
            { tag: "surrounding spaces", query: "  box  ", files: ["mystery.jar"] },
            { tag: "title and name joined", query: "box mystery", files: ["mystery.jar"] },
            { tag: "no match", query: "zzz", files: [] }
        ]
    }
    function test_filter(data) {
        compare(Selection.filterMods(mixed, data.query).map(row => row.filename), data.files)
        compare(Selection.filterMods(null, data.query), [])
    }

    function test_config_label_data() {
        return [
            { tag: "prefix", path: "config/a.toml", label: "a.toml" },
            { tag: "later prefix kept", path: "config/sub/config/b.json", label: "sub/config/b.json" },
            { tag: "other path", path: "options.txt", label: "options.txt" },
            { tag: "no slash", path: "configs/x", label: "configs/x" }
        ]
    }
    function test_config_label(data) {
        compare(Selection.configLabel(data.path), data.label)
    }

    function test_defaults_and_toggles() {
        open(mixed)
        compare(dialog.mods, ["lithium.jar", "ferrite-core.jar"])
        compare(dialog.configs, [])
        compare(dialog.world, "")
        dialog.toggleMod("sodium.jar")
        dialog.toggleMod("nothing.jar")
        compare(dialog.mods, ["lithium.jar", "ferrite-core.jar"])
        dialog.toggleMod("lithium.jar")
        compare(dialog.mods, ["ferrite-core.jar"])
        dialog.toggleMod("lithium.jar")
        compare(dialog.mods, ["ferrite-core.jar", "lithium.jar"])
        dialog.toggleConfig("config/none")
        dialog.toggleConfig("config/lithium.properties")
        compare(dialog.configs, ["config/lithium.properties"])
        // Select-all takes every mod that is not client-only, whatever the filter shows.
        dialog.query = "ferrite"
        dialog.selectAllMods()
        compare(dialog.mods, ["lithium.jar", "mystery.jar", "ferrite-core.jar"])
        compare(dialog.visibleMods.length, 1)
        dialog.selectAllConfigs()
        compare(dialog.configs, ["config/lithium.properties", "config/sub/config/deep.json"])
        dialog.clearConfigs()
        compare(dialog.configs, [])
        // Busy: nothing changes.
        dialog.operation = "x"
        dialog.clearMods()
        dialog.toggleMod("lithium.jar")
        compare(dialog.mods.length, 3)
    }

    function test_all_client_only() {
        const clientOnly = { fingerprint: 1, mods: [{ filename: "a.jar", title: "A", side: "client" },
                                                   { filename: "b.jar", title: "B", side: "client" }], configs: [] }
        open(clientOnly)
        compare(dialog.mods, [])
        verify(!item("server-mods-select-all").enabled)
        compare(item("server-review-excluded").text, "2 interface.clientOnlyExcluded")
        // A click on a client-only row asks nothing of the selection.
        const row = item("server-review-mod-a.jar")
        verify(row)
        verify(!row.enabled)
        mouseClick(row)
        compare(dialog.mods, [])
    }

    function test_unknown_needs_confirmation() {
        open(mixed)
        verify(!shown("server-review-confirm-unknown"))
        verify(item("server-review-prepare").enabled)
        mouseClick(item("server-review-mod-mystery.jar"))
        compare(dialog.mods, ["lithium.jar", "ferrite-core.jar", "mystery.jar"])
        verify(dialog.needsUnknown)
        verify(shown("server-review-confirm-unknown"))
        verify(!item("server-review-prepare").enabled)
        dialog.prepare()
        compare(last("local_server_prepare"), null)
        mouseClick(item("server-review-confirm-unknown"))
        verify(dialog.confirmUnknown)
        verify(item("server-review-prepare").enabled)

        // Deselected one by one: the row hides, the agreement stays and goes along.
        dialog.toggleMod("mystery.jar")
        verify(!dialog.needsUnknown)
        verify(!shown("server-review-confirm-unknown"))
        verify(dialog.confirmUnknown)
        dialog.prepare()
        compare(last("local_server_prepare").args.confirmUnknown, true)
        last("local_server_prepare").fail("nope")
        compare(dialog.error, "nope")
        compare(dialog.mods, ["lithium.jar", "ferrite-core.jar"])

        // Deselect-all clears the agreement as well.
        dialog.toggleMod("mystery.jar")
        mouseClick(item("server-mods-deselect-all"))
        compare(dialog.mods, [])
        verify(!dialog.confirmUnknown)
    }

    function test_prepare_arguments_and_new_copy() {
        const older = { id: "s0", stage: "files", copiedWorld: "Creative" }
        open(mixed, [older])
        dialog.world = "Survival"
        dialog.world = ""
        dialog.toggleConfig("config/lithium.properties")
        verify(item("server-review-prepare").enabled)
        dialog.prepare()
        const call = last("local_server_prepare")
        compare(call.args, { id: "alpha", fingerprint: { token: 7 }, mods: ["lithium.jar", "ferrite-core.jar"],
                             configs: ["config/lithium.properties"], world: "", confirmUnknown: false })
        compare(dialog.operation, "copy.localServer.copyingServerModpack")
        const made = { id: "s1", stage: "files", copiedWorld: "" }
        call.done(made)
        compare(dialog.server.id, "s1")
        compare(dialog.servers.map(s => s.id), ["s1", "s0"])
        verify(!shown("server-review"))
        dialog.selectServer(null)
        tryVerify(() => shown("server-review"), Quick.ms(5000))
        compare(dialog.mods, ["lithium.jar", "ferrite-core.jar"])
        compare(dialog.configs, ["config/lithium.properties"])
        const buttons = Quick.findAll(dialog.contentItem, i => i.objectName === "server-review-prepared")
        compare(buttons.map(b => b.text), ["copy.localServer.newWorld", "Creative"])
    }

    function test_world_choice_and_empty_texts() {
        open({ fingerprint: 1, mods: [], configs: [] })
        const choice = item("server-review-world")
        compare(choice.options, [{ value: "", label: "copy.localServer.createNew" }])
        verify(shown("server-review-no-mods"))
        verify(!shown("server-review-nothing-found"))
        verify(item("server-review-prepare").enabled)
        dialog.prepare()
        compare(last("local_server_prepare").args.mods, [])

        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        store.busy = false
        open(mixed)
        compare(item("server-review-world").options.map(o => o.value), ["", "Survival", "Creative"])
        dialog.query = "zzz"
        tryVerify(() => shown("server-review-nothing-found"), Quick.ms(5000))
        verify(!shown("server-review-no-mods"))
    }

    // Rows are reused; titles and paths from the files stay plain text.
    function test_rows() {
        const many = { fingerprint: 1, configs: [{ path: "config/<b>x</b>.toml" }], mods: [] }
        for (let i = 0; i < 400; ++i)
            many.mods.push({ filename: "mod-" + i + ".jar", title: i === 0 ? "<i>Bold</i> & co" : "Mod " + i, side: "server" })
        open(many)
        const list = item("server-review-mods")
        compare(list.cacheBuffer, 160)
        compare(item("server-review-configs").cacheBuffer, 120)
        verify(list.reuseItems)
        verify(list.height <= 330)
        const rows = Quick.findAll(list.contentItem, i => String(i.objectName).startsWith("server-review-mod-"))
        verify(rows.length > 0 && rows.length < 40, "rows alive: " + rows.length)
        const first = item("server-review-mod-mod-0.jar")
        compare(first.label, "<i>Bold</i> & co")
        compare(Quick.byName(first, "server-file-label").textFormat, Text.PlainText)
        compare(first.detail, "server.side.server")
        compare(first.glyph, "mods")
        compare(Quick.byName(item("server-review-configs"), "server-file-label").text, "<b>x</b>.toml")
    }
}
