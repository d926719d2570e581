import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the library organizer of the real window over 20 and
// 10,000 instances — the time from show() with a result to `settled`, the row
// delegates alive and one toggle — and the name generator describing a draft
// of 5,000 files. Run through `tools/bench assistant-tasks`; prints
// "BENCH assistant-tasks ..." lines.
TestCase {
    id: bench
    name: "AssistantTasksBench"
    when: windowShown

    Component {
        id: generatorComponent
        InstanceName {}
    }

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function organizerRun(size) {
        fakes.reset()
        const store = Quick.createWindow({ width: 1600, height: 1000 })
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        const library = []
        const rows = []
        for (let i = 0; i < size; ++i) {
            library.push({ id: "i" + i, name: "Instance " + i })
            rows.push({ id: "i" + i, group: "Group " + (i % 12), color: "mint" })
        }
        store.reload(null)
        core.reply(Quick.lastCall("minecraft", "list").id, library)
        const organizer = store.ensureOrganizer()
        const started = Date.now()
        organizer.show()
        organizer.receive({ instances: rows })
        organizer.run.steps = [{ phase: "done", at: Date.now() }]
        const answered = []
        tryVerify(function () {
            for (const call of Quick.calls("ai_keys")) {
                if (answered.indexOf(call.id) < 0) {
                    answered.push(call.id)
                    core.reply(call.id, { mode: "launcher", selected: "xai", providers: [] })
                }
            }
            return organizer.opened && organizer.settled
        }, Quick.ms(20000))
        const openMs = Date.now() - started
        const list = Quick.byName(organizer.contentItem, "organizer-rows")
        const delegates = list.contentItem.children.filter(item => String(item.objectName).startsWith("organizer-row-")).length
        const before = Date.now()
        organizer.toggle("i" + Math.floor(size / 2))
        const toggleMs = Date.now() - before
        organizer.close()
        store.destroy()
        return { openMs: openMs, delegates: delegates, toggleMs: toggleMs }
    }

    function test_organizer() {
        const figures = {}
        for (const size of [20, 10000]) {
            const runs = []
            for (let round = 0; round < 3; ++round)
                runs.push(organizerRun(size))
            figures[size] = { openMs: median(runs.map(r => r.openMs)), delegates: Math.max(...runs.map(r => r.delegates)),
                              toggleMs: median(runs.map(r => r.toggleMs)) }
            console.log("BENCH assistant-tasks organizer size=" + size + " open_ms=" + figures[size].openMs
                        + " delegates=" + figures[size].delegates + " toggle_ms=" + figures[size].toggleMs)
        }
        console.log("BENCH assistant-tasks organizer ratio=" + (figures[10000].openMs / Math.max(1, figures[20].openMs)).toFixed(2))
    }

    function test_describe() {
        const generator = generatorComponent.createObject(null, {})
        const files = []
        for (let i = 0; i < 5000; ++i)
            files.push({ kind: i % 7 === 0 ? "resourcepack" : "mod", enabled: i % 5 !== 0, title: "Mod " + (i % 3000),
                         filename: "mod-" + i + ".jar" })
        const draft = { id: "x", name: "Bench", gameVersion: "1.21.1", loader: "fabric" }
        const times = []
        for (let round = 0; round < 9; ++round) {
            const started = Date.now()
            generator.describe(draft, files)
            times.push(Date.now() - started)
        }
        console.log("BENCH assistant-tasks describe files=5000 median_ms=" + median(times))
        generator.destroy()
    }
}
