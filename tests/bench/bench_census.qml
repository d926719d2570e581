import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick
import "../ui/StoreFixture.js" as Fixture

// Figures, not checks: one round of the object census over the window with a
// 1,000-instance library, the settings page and the instance editor alive.
// Run through `tools/bench census`; prints "BENCH census ..." lines.
TestCase {
    name: "CensusBench"
    when: windowShown

    function percentile(values, share) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted.length === 0 ? 0 : sorted[Math.floor(share * (sorted.length - 1))]
    }

    function test_census() {
        fakes.reset()
        i18n.useCatalogue("en")
        const store = Quick.createWindow({ width: 1600, height: 1000 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const instances = []
        for (let i = 0; i < 1000; ++i)
            instances.push({ id: "i" + i, name: "Instance " + i, version: "1.21.1", loader: "fabric",
                             lastPlayed: 1700000000 + i, createdAt: 1600000000 + i })
        core.reply(Quick.lastCall("minecraft", "list").id, instances)
        wait(300)
        const bare = fakes.census(store)
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null, Quick.ms(10000))
        store.editInstance(instances[0])
        tryVerify(() => store.instanceEditor !== null, Quick.ms(10000))
        wait(500)
        const times = []
        let last = null
        for (let round = 0; round < 15; ++round) {
            last = fakes.census(store)
            times.push(last.ms)
        }
        console.log("BENCH census instances=1000 objects=" + last.objects + " objects_library_only=" + bare.objects
                    + " surfaces=" + last.surfaces + " median_ms=" + percentile(times, 0.5).toFixed(2)
                    + " max_ms=" + percentile(times, 1).toFixed(2) + " budget_ms=40")
        store.destroy()
    }
}
