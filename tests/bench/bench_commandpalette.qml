import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: how long the command palette takes to open and to
// answer one keystroke over a 120-instance and a 10,000-instance library, in
// the real window. Run through `tools/bench palette`; each figure is the
// median of several rounds, printed as "BENCH palette ...".
TestCase {
    name: "PaletteBench"
    when: windowShown

    property var store: null

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function library(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ id: "i" + i, name: "Instance " + i + (i % 3 === 0 ? " Redstone" : " Skyblock") })
        return rows
    }

    function measure(count) {
        store.instances = library(count)
        const search = () => Quick.byName(store.overlayLayer, "command-search")
        const opening = []
        const typing = []
        for (let round = 0; round < 9; ++round) {
            let started = Date.now()
            store.surfaces.showCommandPalette()
            const field = search()
            opening.push(Date.now() - started)
            tryVerify(() => field.activeFocus, Quick.ms(5000))
            started = Date.now()
            fakes.keyClick(store, Qt.Key_R)
            const shown = Quick.byName(store.overlayLayer, "command-list").count
            typing.push(Date.now() - started)
            if (round === 0)
                console.info("BENCH palette rows after one key over " + count + ": " + shown + ", field " + field.text + ", focus " + field.activeFocus)
            fakes.keyClick(store, Qt.Key_Escape)
            tryVerify(() => !field.visible, Quick.ms(5000))
        }
        return { open: median(opening), key: median(typing) }
    }

    function test_figures() {
        UiMotion.enabled = false
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        measure(120)
        const small = measure(120)
        const large = measure(10000)
        console.info("BENCH palette open ms: 120 = " + small.open + ", 10000 = " + large.open)
        console.info("BENCH palette keystroke ms: 120 = " + small.key + ", 10000 = " + large.key)
        store.destroy()
        UiMotion.enabled = true
    }
}
