import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The product launch dock in the real window over the fake core: the release
// options, the status line, when play is on, its heights, the journal and
// cancel button, and a failing cancel in the middle of a launch.
TestCase {
    name: "VynDock"
    when: windowShown

    property var store: null
    property var mode: null
    property var dock: null

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        UiMotion.enabled = false
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        mode = null
        dock = null
    }

    function start(settings) {
        store = Quick.createWindow({ componentFor: Fixture.surfaces(["VynWorkspace"]), width: 1400, height: 900 })
        mode = store.vynMode
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true, intro: false, language: "ru",
                                                          launcherMode: "vyn", name: "Steve" }, settings || {}) })
        tryCompare(store, "introFinished", true, Quick.ms(5000))
        tryVerify(() => store.vynDock !== null, Quick.ms(5000))
        dock = store.vynDock
    }

    function pending(command) {
        const call = Quick.lastCall(command)
        verify(call, "no " + command + " request")
        return call
    }
    function answer(command, value) { Quick.answer(command, undefined, value) }
    function count(command) { return Quick.calls(command).length }
    function releases(list) {
        answer("releases", list)
        compare(mode.releases.length, list.length)
    }
    function child(name) { return Quick.byName(dock, name) }
    function texts(options) { return options.map(o => [o.value, o.label, o.disabled === true]) }

    function test_placement() {
        start()
        compare(dock.objectName, "vyn-launch-dock")
        const box = dock.mapToItem(null, 0, 0)
        compare(box.x, 109)
        compare(dock.width, store.width - 135)
        compare(box.y, store.height - dock.height - 12)
    }

    function test_options_data() {
        return [
            { tag: "empty list", list: [], options: [["latest", "copy.app.latestVersion", false]] },
            { tag: "second not installable",
              list: [{ release: "3.0", installable: true }, { release: "2.0", installable: false },
                     { release: "1.0", installable: true }],
              options: [["latest", "3.0", false], ["2.0", "2.0", true], ["1.0", "1.0", false]] },
            { tag: "first not installable",
              list: [{ release: "3.0", installable: false }, { release: "2.0" }],
              options: [["latest", "3.0", false], ["2.0", "2.0", false]] },
        ]
    }

    function test_options(data) {
        start()
        releases(data.list)
        const chooser = child("vyn-dock-release")
        compare(texts(chooser.options), data.options)
        compare(chooser.value, "latest")
        compare(child("vyn-dock-play").enabled, data.list.length > 0)
        if (data.list.length < 2)
            return
        chooser.chosen(data.list[1].release)
        compare(mode.selected, data.list[1].release)
        compare(chooser.value, data.list[1].release)
        mode.refreshReleases()
        releases(data.list.slice(0, 1))
        compare(texts(chooser.options), [["latest", data.list[0].release, false]])
    }

    function test_status_data() {
        return [
            { tag: "ready to install", context: {}, running: false, text: "copy.app.readyToInstall" },
            { tag: "installed", context: { installed: { release: "2.0" } }, running: false,
              text: "copy.app.installedPrefix2.0" },
            { tag: "running, installed", context: { installed: { release: "2.0" } }, running: true,
              text: "copy.app.minecraftIsRunning · 2.0" },
            { tag: "running, nothing installed", context: {}, running: true, text: "copy.app.minecraftIsRunning" },
        ]
    }

    function test_status(data) {
        start()
        answer("context", data.context)
        store.running = data.running
        compare(child("vyn-dock-status").text, data.text)
    }

    function test_play_data() {
        return [
            { tag: "ready", change: () => {}, enabled: true },
            { tag: "busy", change: () => store.busy = true, enabled: false },
            { tag: "running", change: () => store.running = true, enabled: false },
            { tag: "launching", change: () => store.launching = true, enabled: false },
            { tag: "not allowed", settings: { language: "en" }, change: () => answer("launcher_region", { country: "US" }),
              enabled: false },
        ]
    }

    function test_play(data) {
        start(data.settings)
        releases([{ release: "2.0", installable: true }])
        data.change()
        const play = child("vyn-dock-play")
        compare(play.enabled, data.enabled)
        if (!data.enabled)
            return
        const saves = count("save_settings")
        mouseClick(play)
        verify(store.launching)
        compare(count("save_settings"), saves + 1)
        answer("save_settings", Object.assign({}, store.settings))
        compare(pending("launch").args.join, null)
    }

    function test_noPlayerNameOpensTheAccount() {
        start({ name: "" })
        releases([{ release: "2.0" }])
        compare(child("vyn-dock-player").text, "ui.enterUsername")
        const spy = createTemporaryObject(accountSpy, null, { target: dock })
        mouseClick(child("vyn-dock-play"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], child("vyn-dock-account"))
        compare(count("launch"), 0)
        dock.openAccount()
        compare(spy.count, 2)
    }

    function test_heightsFollowTheLaunch() {
        start()
        releases([{ release: "2.0" }])
        compare(dock.height, 90)
        verify(child("vyn-dock-release").visible)
        mode.launch()
        verify(dock.height >= 112)
        compare(dock.height, Math.max(112, child("vyn-dock-progress").implicitHeight + 28))
        verify(!child("vyn-dock-release").visible)
        verify(!child("vyn-dock-status").visible)
        verify(child("vyn-dock-progress").visible)
        compare(child("vyn-dock-play").text, "copy.minecraftLauncher.preparingPending")
        answer("save_settings", Object.assign({}, store.settings))
        answer("launch", null)
        compare(dock.height, 90)
    }

    function test_journalOrCancel() {
        start()
        releases([{ release: "2.0" }])
        const button = child("vyn-dock-journal")
        const spy = createTemporaryObject(journalSpy, null, { target: dock })
        compare(button.glyph, "book")
        compare(button.hint, "ui.logs")
        mode.launch()
        waitForRendering(dock, Quick.ms(5000))
        compare(button.glyph, "close")
        compare(button.hint, "interface.cancelDownload")
        mouseClick(button)
        compare(spy.count, 0)
        compare(pending("cancel").args, {})
        answer("save_settings", Object.assign({}, store.settings))
        answer("launch", null)
        waitForRendering(dock, Quick.ms(5000))
        compare(button.glyph, "book")
        const cancels = count("cancel")
        mouseClick(button)
        compare(spy.count, 1)
        compare(count("cancel"), cancels)
    }

    // The launch owns the busy flag: a refused cancel shows in the banner and
    // leaves the launch running until its own answer.
    function test_failedCancelLeavesTheLaunch() {
        start()
        releases([{ release: "2.0" }])
        mode.launch()
        answer("save_settings", Object.assign({}, store.settings))
        waitForRendering(dock, Quick.ms(5000))
        mouseClick(child("vyn-dock-journal"))
        core.reply(pending("cancel").id, null, "cannot cancel")
        verify(store.busy)
        verify(store.launching)
        verify(String(store.error).indexOf("cannot cancel") >= 0)
        answer("launch", null)
        verify(!store.busy && !store.launching)
    }

    Component { id: accountSpy; SignalSpy { signalName: "accountRequested" } }
    Component { id: journalSpy; SignalSpy { signalName: "journalRequested" } }
}
