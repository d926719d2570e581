import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// From the core's readiness to the loaded library: the context, the start-up
// requests, theme links, visibility and the close request. The intro's part in
// the start-up is tested with the intro itself.
TestCase {
    name: "StoreStartup"

    KitStandIn { id: kit }

    property var store: null
    readonly property var readySettings: ({ language: "ru", onboardingComplete: true, intro: false })

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function start(context, properties) {
        store = Fixture.createStore(kit, properties)
        Fixture.answerContext(context)
    }

    function test_startupOrder() {
        store = Fixture.createStore(kit)
        store.vynSession = { refresh: () => journal.add("vynSession.refresh") }
        store.vynMode = { detectRegion: () => journal.add("vynMode.detectRegion") }
        motionPreferences.ready = false
        journal.clear()

        Fixture.answerContext({ settings: readySettings, running: true, clients: [{ pid: 4 }],
                                launcherVersion: "2.5.0", totalMemory: 32, gamePath: "/games" })
        compare(store.settingsReady, true)
        verify(store.visible)
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        wait(0)
        compare(journal.entries, ["invoke:context", "host.configure", "audio.configure", "i18n.configure:ru:false",
                                  "invoke:minecraft/list", "invoke:minecraft/accounts", "invoke:presence_view",
                                  "vynSession.refresh", "vynMode.detectRegion", "memory.reclaimLater",
                                  // The quick-launch block asks for the recent servers once the library loads.
                                  "invoke:minecraft/recent_servers"])
        verify(store.introFinished)
        verify(store.running)
        compare(store.clients, [{ pid: 4 }])
        compare(store.launcherVersion, "2.5.0")
        compare(store.totalMemory, 32)
        compare(store.gamePath, "/games")
        compare(Quick.lastCall("presence_view").args, { mode: "minecraft" })

        core.reply(Quick.lastCall("minecraft", "list").id, [{ id: "a" }, { id: "b" }])
        compare(store.instances.length, 2)
        compare(store.current.id, "a")
        core.reply(Quick.lastCall("minecraft", "accounts").id, [{ id: "acc", offline: false }])
        compare(store.startup.accountRows.length, 1)

        // The stages guard themselves.
        store.startup.beginStartup()
        store.loadStartupData()
        compare(Quick.calls("minecraft", "list").length, 1)
    }

    function test_readyBeforeWindow() {
        core.ready = true
        store = Fixture.createStore(kit)
        compare(Quick.calls("context").length, 1)
    }

    function test_context_data() {
        return [
            { tag: "no settings", context: { running: false }, language: "en", saved: { language: "uk" } },
            { tag: "not an object", context: null, language: "en", saved: { language: "uk" } },
            { tag: "settings with language", context: { settings: { language: "ru", lolcat: true } }, language: "ru", saved: null },
        ]
    }

    function test_context(data) {
        start(data.context)
        verify(journal.entries.indexOf("i18n.configure:" + data.language + ":" + (data.language === "ru")) >= 0)
        compare(store.launcherVersion, "0.1.0")
        const save = Quick.lastCall("save_settings")
        if (data.saved)
            compare(save.args.settings.language, data.saved.language)
        else
            compare(save, null)
    }

    function test_renderRecovered() {
        core.info = { renderRecovered: true }
        start({ settings: {} })
        compare(store.error, "Renderer reset")
        verify(journal.entries.indexOf("audio.play:error") >= 0)
        const first = Quick.lastCall("save_settings")
        compare(first.args.settings, { renderer: "auto", hardwareAcceleration: true })
        core.reply(first.id, first.args.settings)
        compare(Quick.lastCall("save_settings").args.settings,
                { renderer: "auto", hardwareAcceleration: true, language: "uk" })
    }

    function test_contextFails() {
        store = Fixture.createStore(kit)
        verify(!store.visible)
        store.saveSettings({ theme: "dark" })
        core.ready = true
        core.reply(Quick.lastCall("context").id, null, "core unreachable")
        compare(store.error, "core unreachable")
        verify(!store.settingsReady)
        verify(store.visible)
        wait(0)
        compare(Fixture.invokes(), ["invoke:context"])
    }

    function test_firstRun_data() {
        return [
            { tag: "onboarding incomplete", settings: { intro: false }, opened: 1 },
            { tag: "onboarding complete", settings: { intro: false, onboardingComplete: true }, opened: 0 },
        ]
    }

    function test_firstRun(data) {
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces(["FirstRun"]) })
        Fixture.answerContext({ settings: data.settings })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        wait(0)
        const opened = store.surfaces.firstRun ? store.surfaces.firstRun.calls.filter(call => call[0] === "open").length : 0
        compare(opened, data.opened)
    }

    function test_themeLinkWaitsForOnboarding() {
        store = Fixture.createStore(kit)
        store.acceptThemeLink("first")
        store.acceptThemeLink("second")
        Fixture.answerContext({ settings: { language: "en", intro: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        wait(0)
        compare(store.view, "library")
        compare(store.pendingThemeLink, "second")

        store.saveSettings({ onboardingComplete: true })
        const save = Quick.lastCall("save_settings")
        core.reply(save.id, save.args.settings)
        tryCompare(store, "view", "settings", Quick.ms(5000))
        // The settings page loads with the view and takes the link.
        tryCompare(store, "pendingThemeLink", "", Quick.ms(5000))
        compare(store.settingsPage.section, "appearance")
        compare(store.settingsPage.studioCode, "second")
    }

    function test_themeLinkSwitchesView() {
        start({ settings: readySettings })
        tryCompare(store, "introFinished", true, Quick.ms(5000))
        store.view = "catalog"
        compare(store.settingsPage, null)
        store.acceptThemeLink("code")
        tryCompare(store, "view", "settings", Quick.ms(5000))
        tryCompare(store, "pendingThemeLink", "", Quick.ms(5000))
        compare(store.settingsPage.studioCode, "code")
    }

    function test_launcherModeReports() {
        start({ settings: { launcherMode: "vyn", intro: false, onboardingComplete: true } })
        compare(store.launcherMode, "vyn")
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        compare(Quick.calls("presence_view").map(c => c.args.mode), ["vyn"])
        store.launcherMode = "minecraft"
        compare(Quick.calls("presence_view").map(c => c.args.mode), ["vyn", "minecraft"])
    }

    function test_visibility_data() {
        return [
            { tag: "shown with the settings", startHidden: false, fails: false, before: false, after: true },
            { tag: "started in the tray", startHidden: true, fails: false, before: false, after: false },
            { tag: "shown for an early error", startHidden: false, fails: true, before: false, after: true },
        ]
    }

    function test_visibility(data) {
        host.setStartHidden(data.startHidden)
        store = Fixture.createStore(kit)
        compare(store.visible, data.before)
        core.ready = true
        const call = Quick.lastCall("context")
        if (data.fails)
            core.reply(call.id, null, "no core")
        else
            core.reply(call.id, { settings: readySettings })
        compare(store.visible, data.after)
    }

    function test_closeRequest_data() {
        return [
            { tag: "hidden to the tray", answer: false, visible: true },
            { tag: "closes", answer: true, visible: false },
        ]
    }

    function test_closeRequest(data) {
        start({ settings: readySettings })
        verify(store.visible)
        host.closeAnswer = data.answer
        store.close()
        verify(journal.entries.indexOf("host.requestClose") >= 0)
        compare(store.visible, data.visible)
    }
}
