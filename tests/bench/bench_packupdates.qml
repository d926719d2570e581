import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the pack updates dialog of the real window opening on
// a cached plan of 2,000 rows (1,500 already current) against one of 20 rows.
// Run through `tools/bench packupdates`; prints "BENCH packupdates ..." lines:
// the time from the cached answer to the first settled frame, the row cards
// made, and the time of a select-all both ways.
TestCase {
    name: "PackUpdatesBench"
    when: windowShown

    function plan(count, current) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ versionId: "v" + i, title: "Mod " + i, filename: "mod-" + i + ".jar", icon: "",
                        status: i < current ? "current" : "update", current: "1.0", target: i < current ? "" : "1.1",
                        changelog: i % 7 === 0 ? "Notes " + i : "" })
        return { id: "plan-" + count, rows: rows }
    }

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function opening(store, value) {
        store.showPackUpdates({ id: "sky", name: "Sky", gameVersion: "1.21.1" })
        const dialog = store.packUpdates
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const started = Date.now()
        core.reply(Quick.lastCall("minecraft", "pack_update_cached").id, value)
        const answered = Date.now() - started
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        const elapsed = Date.now() - started
        const cards = Quick.findAll(dialog.contentItem, item => String(item.objectName).startsWith("pack-row-")
                                                             && item.versionId !== undefined).length
        return { dialog: dialog, elapsed: elapsed, answered: answered, cards: cards }
    }

    function test_figures() {
        const store = Quick.createWindow({ width: 1280, height: 840 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const rounds = 5
        const small = [], large = [], toggles = [], calls = [], answers = []
        let cards = 0
        for (let round = 0; round < rounds; ++round) {
            for (const [count, current, into] of [[20, 15, small], [2000, 1500, large]]) {
                const run = opening(store, plan(count, current))
                into.push(run.elapsed)
                if (count === 2000) {
                    answers.push(run.answered)
                    cards = Math.max(cards, run.cards)
                    for (let i = 0; i < 2; ++i) {
                        const started = Date.now()
                        run.dialog.selectAll()
                        calls.push(Date.now() - started)
                        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
                        toggles.push(Date.now() - started)
                    }
                }
                run.dialog.close()
                tryVerify(() => store.packUpdates === null, Quick.ms(5000))
            }
        }
        console.info("BENCH packupdates first settled frame, 20 rows: median " + median(small) + " ms")
        console.info("BENCH packupdates first settled frame, 2000 rows: median " + median(large) + " ms ("
                     + (median(large) / Math.max(1, median(small))).toFixed(2) + "x)")
        console.info("BENCH packupdates row cards made for 2000 rows: " + cards)
        console.info("BENCH packupdates 2000-row answer applied (bindings, before the frame): median " + median(answers) + " ms")
        console.info("BENCH packupdates select-all call: median " + median(calls) + " ms")
        console.info("BENCH packupdates select-all with its frame: median " + median(toggles) + " ms")
        store.destroy()
    }
}
