import QtQuick
import QtTest
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The live preview's cost, printed, not asserted. Run by hand: tools/bench studio
//   - p95 frame interval of the window with the studio open and idle (the
//     backdrop animating, so frames keep coming);
//   - p95 frame interval while the studio changes the look once per frame, 60
//     times, against the idle figure (limit 1.3 times).
TestCase {
    id: bench
    name: "ThemeStudioBench"
    when: windowShown

    property var store: null
    property var studio: null
    property var stamps: []
    property int changesLeft: 0
    readonly property var accents: ["blue", "amethyst", "mint", "rose", "cyan", "amber", "coral", "lime",
                                    "indigo", "orchid", "ruby", "silver"]

    Connections {
        target: bench.store
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            bench.stamps.push(Date.now())
            if (bench.changesLeft > 0) {
                const step = 60 - bench.changesLeft
                bench.changesLeft -= 1
                if (step % 3 === 0)
                    bench.studio.setValue("accent", bench.accents[step % bench.accents.length])
                else if (step % 3 === 1)
                    bench.studio.setValue("theme", step % 2 === 0 ? "light" : "graphite")
                else
                    bench.studio.setValue("backgroundIntensity", (step * 5) % 100)
            }
        }
    }

    function initTestCase() {
        fakes.reset()
        i18n.useCatalogue("en")
        store = Quick.createWindow()
        Fixture.answerContext({ background: "animated", motion: true })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const page = Fixture.openSettings(bench, store, "appearance")
        const section = page.sectionItem("appearance")
        for (let i = 0; i < section.data.length; ++i) {
            if (section.data[i].objectName === "theme-studio")
                studio = section.data[i]
        }
        page.showThemeStudio("")
        tryVerify(() => page.studioSettled, Quick.ms(5000))
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function p95(times) {
        const gaps = []
        for (let i = 1; i < times.length; ++i)
            gaps.push(times[i] - times[i - 1])
        gaps.sort((a, b) => a - b)
        return gaps.length > 0 ? gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))] : 0
    }

    function test_previewChanges() {
        stamps = []
        tryVerify(() => stamps.length >= 61, Quick.ms(10000))
        const idle = p95(stamps)
        stamps = []
        changesLeft = 60
        store.update()
        tryVerify(() => changesLeft === 0 && stamps.length >= 61, Quick.ms(20000))
        const busy = p95(stamps)
        console.log("frame p95: idle " + idle + " ms, 60 studio changes " + busy + " ms, ratio "
                    + (idle > 0 ? (busy / idle).toFixed(2) : "-") + " (limit 1.3)")
    }
}
