import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The settings writer: queued patches, one write at a time, each carrying the
// whole object merged on top of the last one the core confirmed.
TestCase {
    name: "StoreSettings"

    KitStandIn { id: kit }

    property var store: null
    readonly property var loaded: ({
        language: "en", intro: false, onboardingComplete: true, theme: "dark",
        discord: { enabled: true, details: "old" },
        workspaceLayouts: { minecraft: { sidebar: true, quickLaunch: false } }
    })

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit)
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function writes() {
        return Quick.calls("save_settings")
    }

    // Answers the outstanding write with what it carried, plus `extra`.
    function confirm(extra) {
        const call = Quick.lastCall("save_settings")
        const answer = Object.assign({}, call.args.settings, extra || {})
        core.reply(call.id, answer)
        return answer
    }

    function test_twoSavesWithDifferentKeys() {
        Fixture.answerContext({ settings: loaded })
        store.saveSettings({ accent: "blue" })
        store.saveSettings({ corners: "round" })
        compare(writes().length, 1)
        verify(store.settingsSaving)
        compare(store.settingsQueue.length, 1)
        compare(writes()[0].args.settings.accent, "blue")
        verify(!("corners" in writes()[0].args.settings))

        confirm({ stamp: 1 })
        compare(writes().length, 2)
        const second = writes()[1].args.settings
        compare(second.accent, "blue")
        compare(second.corners, "round")
        compare(second.stamp, 1)
        compare(second.theme, "dark")
        confirm()
        verify(!store.settingsSaving)
        compare(store.settings.corners, "round")
    }

    function test_sameKeyTwice() {
        Fixture.answerContext({ settings: loaded })
        const seen = []
        store.saveSettings({ theme: "light" }, s => seen.push(s.theme))
        store.saveSettings({ theme: "amber" }, s => seen.push(s.theme))
        confirm()
        confirm()
        compare(seen, ["light", "amber"])
        compare(store.settings.theme, "amber")
        compare(writes().length, 2)
    }

    function test_nestedMerges_data() {
        return [
            { tag: "workspace of a mode without a record",
              save: s => s.saveWorkspace("vyn", { navigation: ["library", "vyn-mods"] }),
              check: o => {
                  compare(o.workspaceLayouts.vyn, { navigation: ["library", "vyn-mods"] })
                  compare(o.workspaceLayouts.minecraft, { sidebar: true, quickLaunch: false })
              } },
            { tag: "workspace key of an existing record",
              save: s => s.saveWorkspace("minecraft", { sidebar: false }),
              check: o => compare(o.workspaceLayouts.minecraft, { sidebar: false, quickLaunch: false }) },
            { tag: "presence",
              save: s => s.saveDiscord({ details: "new", state: "menu" }),
              check: o => compare(o.discord, { enabled: true, details: "new", state: "menu" }) },
            { tag: "patch replaces a nested map whole",
              save: s => s.saveSettings({ discord: { enabled: false } }),
              check: o => compare(o.discord, { enabled: false }) },
        ]
    }

    function test_nestedMerges(data) {
        Fixture.answerContext({ settings: loaded })
        data.save(store)
        const written = writes()[0].args.settings
        data.check(written)
        compare(written.theme, "dark")
        // The confirmed object is the store's from now on, and was not edited in place before.
        compare(store.settings.discord, { enabled: true, details: "old" })
        confirm()
        data.check(store.settings)
    }

    function test_savedBeforeContext() {
        let done = null
        store.saveSettings({ accent: "green" }, s => { done = s.accent })
        store.saveDiscord({ state: "early" })
        compare(writes().length, 0)
        Fixture.answerContext({ settings: loaded })
        compare(writes().length, 1)
        compare(writes()[0].args.settings.accent, "green")
        compare(writes()[0].args.settings.theme, "dark")
        confirm()
        compare(done, "green")
        compare(writes()[1].args.settings.discord.state, "early")
        compare(writes()[1].args.settings.accent, "green")
    }

    function test_failedWrite_data() {
        return [
            { tag: "with a failure handler", handler: true, error: "disk full", expected: "disk full", banner: "" },
            { tag: "to the banner", handler: false, error: "disk full", expected: "", banner: "disk full" },
            { tag: "answer is null", handler: true, answer: null, expected: "Something went wrong", banner: "" },
            { tag: "answer is a text", handler: false, answer: "saved", expected: "", banner: "Something went wrong" },
            { tag: "answer is a list", handler: true, answer: [1, 2], expected: "Something went wrong", banner: "" },
        ]
    }

    function test_failedWrite(data) {
        Fixture.answerContext({ settings: loaded })
        let received = ""
        store.busy = true
        store.saveSettings({ theme: "broken" }, () => fail("not saved"), data.handler ? (m => { received = m }) : undefined)
        store.saveSettings({ accent: "red" })
        const call = writes()[0]
        if (data.error)
            core.reply(call.id, null, data.error)
        else
            core.reply(call.id, data.answer)
        compare(received, data.expected)
        compare(store.error, data.banner)
        verify(store.busy)
        compare(store.settings.theme, "dark")

        // The next job is written on top of the last confirmed object.
        compare(writes().length, 2)
        compare(writes()[1].args.settings.theme, "dark")
        compare(writes()[1].args.settings.accent, "red")
    }

    // A page's callback that throws: the job behind it is still written, and
    // the exception reaches the log.
    function test_throwingCallbackKeepsWriting_data() {
        return [
            { tag: "done throws", error: "" },
            { tag: "fail throws", error: "disk full" },
        ]
    }

    function test_throwingCallbackKeepsWriting(data) {
        Fixture.answerContext({ settings: loaded })
        let later = null
        const boom = () => { throw new Error("page callback broke") }
        store.saveSettings({ theme: "light" }, boom, boom)
        store.saveSettings({ accent: "red" }, s => { later = s.accent })
        ignoreWarning(/page callback broke/)
        const call = writes()[0]
        core.reply(call.id, data.error ? null : Object.assign({}, call.args.settings), data.error)
        compare(writes().length, 2)
        verify(store.settingsSaving)
        compare(writes()[1].args.settings.accent, "red")
        confirm()
        compare(later, "red")
        verify(!store.settingsSaving)
        compare(store.settingsQueue.length, 0)
    }

    function test_emptySaveWaitsForEarlierOnes() {
        Fixture.answerContext({ settings: loaded })
        const order = []
        store.saveSettings({ theme: "light" }, () => order.push("theme"))
        store.saveSettings({}, s => order.push("empty:" + s.theme))
        confirm()
        compare(order, ["theme"])
        compare(writes()[1].args.settings.theme, "light")
        confirm()
        compare(order, ["theme", "empty:light"])
    }

    function test_workspaceSettings() {
        Fixture.answerContext({ settings: loaded })
        compare(store.workspaceSettings(""), { sidebar: true, quickLaunch: false })
        compare(store.workspaceSettings("vyn"), {})
        store.launcherMode = "vyn"
        compare(store.workspaceSettings(), {})
        compare(store.workspaceSettings("minecraft").sidebar, true)
    }

    function test_propagation() {
        compare(kit.theme.settings, {})
        Fixture.answerContext({ settings: loaded })
        compare(kit.theme.settings.theme, "dark")
        compare(host.configured.theme, "dark")
        journal.clear()

        store.saveSettings({ language: "uk", lolcat: true })
        confirm()
        compare(journal.entries.filter(e => !e.startsWith("invoke:")),
                ["host.configure", "audio.configure", "i18n.configure:uk:true"])
        compare(kit.theme.settings.language, "uk")
    }

    function test_motionSwitch() {
        Fixture.answerContext({ settings: loaded })
        verify(kit.motion.enabled)
        kit.theme.preview = { motion: false }
        verify(!kit.motion.enabled)
        kit.theme.preview = {}
        verify(kit.motion.enabled)
        motionPreferences.reduced = true
        verify(!kit.motion.enabled)
        motionPreferences.reduced = false
        verify(kit.motion.enabled)
    }
}
