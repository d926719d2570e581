import QtQuick
import QtTest
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Figures of the Discord section's template field, printed, not asserted. Run
// by hand (tools/bench presence): 100 keystrokes 30 ms apart in the first
// line, each write answered by the fake core as soon as it is sent; the
// number of writes, their p95 from send to the store's new settings, and how
// long after the last keystroke the drafts are empty.
TestCase {
    id: bench
    name: "DiscordBench"
    when: windowShown

    property var store: null
    property var sentAt: ({})
    property var durations: []

    Connections {
        target: core
        ignoreUnknownSignals: true
        function onInvoked(id, command, args) {
            if (command !== "save_settings")
                return
            bench.sentAt[id] = Date.now()
            Qt.callLater(() => core.reply(id, args.settings))
        }
    }

    Connections {
        target: bench.store
        ignoreUnknownSignals: true
        function onSettingsChanged() {
            const ids = Object.keys(bench.sentAt)
            if (ids.length === 0)
                return
            const id = ids[0]
            bench.durations.push(Date.now() - bench.sentAt[id])
            delete bench.sentAt[id]
        }
    }

    function test_keystrokes() {
        fakes.reset()
        i18n.useCatalogue("en")
        store = Quick.createWindow()
        Fixture.answerContext({ background: "static", discord: { enabled: true } })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        store.settingsSection = "discord"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null && store.settingsPage.discord !== null, Quick.ms(5000))
        const section = store.settingsPage.discord
        const field = Quick.byName(section, "discord-first-line")
        field.forceActiveFocus()
        const before = Quick.calls("save_settings").length
        durations = []
        for (let i = 0; i < 100; ++i) {
            keyClick(String.fromCharCode(97 + i % 26))
            wait(30)
        }
        const last = Date.now()
        tryVerify(() => Object.keys(section.drafts).length === 0, Quick.ms(10000))
        const emptied = Date.now() - last
        const sorted = durations.slice().sort((a, b) => a - b)
        const p95 = sorted.length > 0 ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] : -1
        console.log("bench presence writes=" + (Quick.calls("save_settings").length - before) + " p95_ms=" + p95
                    + " drafts_empty_ms=" + emptied)
        store.destroy()
    }
}
