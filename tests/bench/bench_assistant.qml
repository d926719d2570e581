import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the assistant dialog of the real window. The time from
// show() to its settled signal over 20 opens (the loader makes it anew each
// time), resident memory over 30 open and close cycles, one include toggle in a
// 30-mod plan, and the frames the task indicator animates for one switch. Run
// through `tools/bench assistant`; prints "BENCH assistant ..." lines.
TestCase {
    id: bench
    name: "AssistantBench"
    when: windowShown

    property var store: null
    property int settledSignals: 0
    property real settledAt: 0

    Connections {
        id: watch
        target: null
        ignoreUnknownSignals: true
        function onRenderSettled() {
            bench.settledSignals += 1
            bench.settledAt = Date.now()
        }
    }

    readonly property var instance: ({ id: "fab", name: "Fab", gameVersion: "1.21.1", loader: "fabric" })

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted.length === 0 ? 0 : sorted[Math.floor((sorted.length - 1) / 2)]
    }

    function answerOpening() {
        const keys = Quick.lastCall("ai_keys")
        if (keys)
            core.reply(keys.id, { mode: "launcher", selected: "xai", providers: [] })
        const versions = Quick.lastCall("minecraft", "versions")
        if (versions)
            core.reply(versions.id, [{ id: "1.21.1", type: "release" }, { id: "1.20.1", type: "release" }])
    }

    // One open to the settled signal that follows the version list; then closed and unloaded.
    function cycle() {
        const begun = Date.now()
        store.showAssistant(instance, "")
        const dialog = store.surfaces.assistant
        watch.target = dialog
        settledSignals = 0
        // The core answers at once, as the stand-in does; the time ends at the
        // settled signal that follows the answers.
        answerOpening()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const before = settledSignals
        answerOpening()
        tryVerify(() => dialog.settled && settledSignals > before, Quick.ms(5000))
        const took = settledAt - begun
        dialog.close()
        tryCompare(store.surfaces, "assistant", null, Quick.ms(5000))
        return took
    }

    function test_assistant() {
        fakes.reset()
        i18n.useCatalogue("en")
        store = Quick.createWindow({ width: 1600, height: 1000 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))

        const opens = []
        for (let i = 0; i < 20; ++i)
            opens.push(cycle())
        console.log("BENCH assistant open_to_settled_median_ms=" + median(opens) + " max_ms=" + Math.max.apply(null, opens))

        const memory = []
        for (let i = 0; i < 30; ++i) {
            cycle()
            gc()
            wait(0)
            memory.push(testHost.residentMemory())
        }
        console.log("BENCH assistant cycles=30 rss_first_mib=" + (memory[0] / 1048576).toFixed(1)
                    + " rss_last_mib=" + (memory[29] / 1048576).toFixed(1)
                    + " rss_growth_mib=" + ((memory[29] - memory[0]) / 1048576).toFixed(1))

        store.showAssistant(instance, "")
        const dialog = store.surfaces.assistant
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answerOpening()
        const mods = []
        for (let i = 0; i < 30; ++i)
            mods.push({ projectId: "p" + i, slug: "mod-" + i, title: "Mod " + i, reason: "Reason " + i })
        dialog.choosePlan({ name: "Thirty", gameVersion: "1.21.1", loader: "fabric", mods: mods }, 0)
        tryVerify(() => dialog.settled, Quick.ms(5000))
        const toggles = []
        for (let i = 0; i < 10; ++i) {
            const begun = Date.now()
            dialog.toggle("p" + i)
            toggles.push(Date.now() - begun)
            wait(0)
        }
        console.log("BENCH assistant toggle_30_mods_median_ms=" + median(toggles))

        // Frames with the indicator moving: one switch, then a quiet second.
        const indicator = Quick.byName(dialog.contentItem, "ai-task-selection")
        let moves = 0
        const counter = () => moves += 1
        indicator.xChanged.connect(counter)
        dialog.chooseTask("discover")
        wait(700)
        const duringSwitch = moves
        moves = 0
        wait(1000)
        indicator.xChanged.disconnect(counter)
        console.log("BENCH assistant indicator_steps_switch=" + duringSwitch + " indicator_steps_idle=" + moves)
        dialog.close()
        store.destroy()
    }
}
