import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The launch strip with a clock of the test's own: trail, speed samples,
// ratios and their texts, details, MiB texts and the stage clock.
TestCase {
    name: "LaunchProgress"
    when: windowShown

    property real clock: 0
    property var store: null

    Window {
        id: stage
        // A window of its own, not one that is active with its transient family.
        transientParent: null
        width: 640
        height: 220
        visible: true

        LaunchProgress {
            id: strip
            width: 600
            // The texts and the number format come from a real window over the fake core.
            store: null
            clock: QtObject {
                function now() { return clock }
            }
        }
    }

    Window {
        id: other
        transientParent: null
        width: 200
        height: 100
        visible: true
    }

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 400, height: 300 })
        strip.store = store
        clock = 100000
        strip.active = false
        strip.value = ({})
        strip.active = true
        stage.requestActivate()
        tryVerify(() => stage.active, Quick.ms(5000))
    }

    function cleanup() {
        strip.active = false
        strip.store = null
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    function find(name) {
        return findChild(strip, name)
    }

    function feed(payload, at) {
        clock = at
        strip.value = payload
    }

    function test_trail_data() {
        return [
            { tag: "four stages", stages: ["A", "B", "C", "D"], trail: ["B", "C", "D"] },
            { tag: "a stage comes back", stages: ["A", "B", "A"], trail: ["A", "B", "A"] },
            { tag: "the same stage twice", stages: ["A", "A"], trail: ["A"] },
        ]
    }

    function test_trail(data) {
        for (let i = 0; i < data.stages.length; ++i)
            feed({ stage: data.stages[i] }, 100000 + i * 50)
        compare(strip.stages, data.trail)
        compare(find("launch-progress-trail").visible, data.trail.length > 1)
    }

    function test_bytesGoingBackStartANewRun() {
        feed({ stage: "Copy", transferred: 500, totalBytes: 1000 }, 100000)
        feed({ stage: "Copy", transferred: 900, totalBytes: 1000 }, 102500)
        verify(strip.speed > 0)
        strip.elapsed = 2
        feed({ stage: "Copy", transferred: 100, totalBytes: 1000 }, 103000)
        compare(strip.speed, 0)
        compare(strip.elapsed, 0)
        compare(strip.stageAt, 103000)
        compare(strip.stages, ["Copy"])
    }

    function test_speedWindowsOfAtLeast300ms() {
        feed({ stage: "Copy", transferred: 0, totalBytes: 10485760 }, 100000)
        feed({ stage: "Copy", transferred: 70000, totalBytes: 10485760 }, 100200)
        compare(strip.speed, 0)
        compare(strip.sampledAt, 100000)
        feed({ stage: "Copy", transferred: 350000, totalBytes: 10485760 }, 100350)
        compare(strip.speed, 1000000)
        compare(strip.sampledAt, 100350)
        compare(strip.sampledBytes, 350000)
        // Time left at that speed, and the speed in the byte text.
        compare(find("launch-progress-remaining").text, "Left: " + Math.ceil((10485760 - 350000) / 1000000) + " s")
        compare(find("launch-progress-bytes").text, "0.3 MB / 10.0 MB — 1.0 MB/s")
        // Bytes that did not move in a full window: no speed.
        feed({ stage: "Copy", transferred: 350000, totalBytes: 10485760 }, 100700)
        compare(strip.speed, 0)
        verify(!find("launch-progress-remaining").visible)
    }

    function test_ratios_data() {
        return [
            { tag: "no numbers", value: {}, ratio: -1, percent: "" },
            { tag: "one item", value: { total: 1, totalBytes: 0 }, ratio: -1, percent: "" },
            { tag: "items", value: { total: 5, done: 2 }, ratio: 0.4, percent: "40%" },
            { tag: "items, done missing", value: { total: 3 }, ratio: 0, percent: "0%" },
            { tag: "bytes first", value: { total: 5, done: 1, totalBytes: 200, transferred: 150 }, ratio: 0.75, percent: "75%" },
            { tag: "overshoot", value: { totalBytes: 100, transferred: 130 }, ratio: 1.3, percent: "100%" },
            { tag: "just under", value: { totalBytes: 1000, transferred: 999 }, ratio: 0.999, percent: "99%" },
        ]
    }

    function test_ratios(data) {
        feed(data.value, 100000)
        compare(strip.ratio, data.ratio)
        verify(!isNaN(strip.ratio))
        const percent = find("launch-progress-percent")
        compare(percent.visible, data.percent !== "")
        if (data.percent !== "")
            compare(percent.text, data.percent)
        const track = find("launch-progress-track")
        const fill = find("launch-progress-fill")
        if (data.ratio < 0)
            fuzzyCompare(fill.width, track.width * 0.28, 0.5)
        else
            fuzzyCompare(fill.width, track.width * Math.min(1, data.ratio), 0.5)
        if (data.tag === "overshoot")
            verify(!find("launch-progress-remaining").visible)
    }

    function test_details_data() {
        return [
            { tag: "count only, many files", detail: "Files: 12", total: 12, shown: "" },
            { tag: "count only, one file", detail: "Files: 12", total: 1, shown: "Files: 12" },
            { tag: "no colon", detail: "Files 12", total: 12, shown: "Files 12" },
            { tag: "russian", detail: "файлов: 3", total: 3, shown: "" },
            { tag: "a file name", detail: "mods/sodium.jar", total: 3, shown: "mods/sodium.jar" },
        ]
    }

    function test_details(data) {
        feed({ stage: "Check", detail: data.detail, total: data.total, done: 1 }, 100000)
        compare(strip.detail, data.shown)
        compare(find("launch-progress-detail-row").visible, data.shown !== "")
        compare(find("launch-progress-files").parent.visible, data.total > 1)
    }

    // The file word follows the total: "of 1,234 files", "из 21 файла".
    function test_megabytesWithAPoint_data() {
        return [{ tag: "en", of1234: "files", of21: "files" }, { tag: "ru", of1234: "файлов", of21: "файла" },
                { tag: "uk", of1234: "файлів", of21: "файлу" }]
    }

    function test_megabytesWithAPoint(data) {
        verify(i18n.useCatalogue(data.tag))
        verify(strip.mb(1572864).startsWith("1.5"))
        compare(strip.mb(1572864), "1.5" + i18n.text("copy.api.mbSuffix"))
        compare(strip.mb(undefined), "0.0" + i18n.text("copy.api.mbSuffix"))
        feed({ stage: "Check", total: 1234, done: 1000 }, 100000)
        compare(find("launch-progress-files").text, strip.number(1000) + " " + i18n.text("interface.of") + " "
                + strip.number(1234) + " " + data.of1234)
        feed({ stage: "Check", total: 21, done: 3 }, 100000)
        compare(find("launch-progress-files").text, "3 " + i18n.text("interface.of") + " 21 " + data.of21)
    }

    function test_emptyPayload() {
        compare(strip.stage, "")
        verify(find("launch-progress-percent").visible === false)
        verify(!find("launch-progress-detail-row").visible)
        verify(!find("launch-progress-files").parent.visible)
        verify(!find("launch-progress-trail").visible)
        compare(find("launch-progress-elapsed").text, "0 s in this stage")
    }

    function test_clockOnlyWhilePresenting() {
        feed({ stage: "Copy" }, 100000)
        const timer = find("launch-progress-clock")
        const motion = find("launch-progress-indeterminate")
        verify(strip.presenting)
        verify(timer.running)
        verify(motion.running)
        UiMotion.enabled = false
        verify(!motion.running)
        UiMotion.enabled = true

        other.raise()
        other.requestActivate()
        tryVerify(() => !stage.active, Quick.ms(5000))
        verify(!strip.presenting)
        verify(!timer.running)
        verify(!motion.running)
        clock = 107400
        wait(1100)
        compare(strip.elapsed, 0)

        stage.requestActivate()
        tryVerify(() => stage.active, Quick.ms(5000))
        compare(strip.elapsed, 7)
        clock = 109100
        tryCompare(strip, "elapsed", 9, Quick.ms(2000))

        // A known ratio stops the motion and puts the fill back.
        feed({ stage: "Copy", totalBytes: 10, transferred: 5 }, 109200)
        verify(!motion.running)
        compare(find("launch-progress-fill").x, 0)

        strip.active = false
        verify(!timer.running)
    }
}
