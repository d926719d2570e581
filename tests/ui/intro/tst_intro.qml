import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "qrc:/qt/qml/VynLauncher/qml/IntroMotion.js" as Motion
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The start-up intro: its timeline geometry, the clock driven by hand through
// advance(), the ways a run ends, keys, focus and pointer shielding, and its
// place in the store's start-up.
TestCase {
    id: testCase
    name: "LauncherIntro"
    when: windowShown

    KitStandIn { id: kit }

    // A window standing in for the store: what the intro reads of it, with
    // the assets folder and the sounds in the test's hands.
    Window {
        id: standIn
        width: 1000
        height: 700
        visible: true

        property string assetsUrl: core.assets
        property int pressesBehind: 0
        property int wheelsBehind: 0
        readonly property var hostEnv: ({ bridge: { assets: standIn.assetsUrl }, sounds: sounds })
        readonly property Item backdropSource: backdrop
        function t(key) { return "t:" + key }

        Rectangle {
            id: backdrop
            anchors.fill: parent
            color: "#23405a"

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onPressed: standIn.pressesBehind += 1
                onWheel: standIn.wheelsBehind += 1
            }

            Button {
                id: focusTarget
                x: 20
                y: 60
                text: "before"
            }
        }

        LauncherIntro {
            id: intro
            parent: standIn.Overlay.overlay
            store: standIn
        }
    }

    QtObject {
        id: sounds
        property var log: []
        function prepareIntro() { log = log.concat(["prepare"]) }
        function intro(cue) { log = log.concat([cue]) }
        function stopIntro() { log = log.concat(["stop"]) }
    }

    SignalSpy { id: finishedSpy; target: intro; signalName: "finished" }

    property var store: null

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        standIn.assetsUrl = core.assets
        standIn.pressesBehind = 0
        standIn.wheelsBehind = 0
        standIn.visible = true
        standIn.requestActivate()
        tryVerify(() => standIn.active, Quick.ms(5000))
        sounds.log = []
        finishedSpy.clear()
    }

    function cleanup() {
        intro.finish()
        intro.reviewTime = -1
        UiMotion.enabled = true
        focusTarget.enabled = true
        focusTarget.visible = true
        if (store)
            store.destroy()
        store = null
        fakes.setStartFlag("captureAutomatic", "")
    }

    function press(key, modifiers) { fakes.keyClick(standIn, key, modifiers || 0) }

    function cues() { return sounds.log.filter(entry => ["v", "y", "n", "burst"].indexOf(entry) >= 0) }
    function skipButton() { return Quick.byName(intro, "intro-skip") }

    // Begins a run whose pictures are ready, so its clock starts at once.
    function beginRunning() {
        intro.begin()
        verify(intro.visible)
        verify(!intro.waiting, "the pictures load synchronously")
        sounds.log = []
    }

    function test_bounce_data() {
        return [
            { tag: "inside", value: 50, expected: 50 },
            { tag: "on the low wall", value: 34, expected: 34 },
            { tag: "on the high wall", value: 966, expected: 966 },
            { tag: "past the high wall", value: 1000, expected: 932 },
            { tag: "far past, back from the low wall", value: 34 + 2 * 932 + 100, expected: 134 },
            { tag: "below lo", value: 10, expected: 58 },
            { tag: "far below lo", value: 34 - 932 - 100, expected: 866 },
            { tag: "empty span counts as one", value: 12.5, lo: 10, hi: 10, expected: 10.5 },
        ]
    }

    function test_bounce(data) {
        const lo = data.lo === undefined ? 34 : data.lo
        const hi = data.hi === undefined ? 966 : data.hi
        fuzzyCompare(Motion.bounce(data.value, lo, hi), data.expected, 1e-9)
        fuzzyCompare(intro.bounce(data.value, lo, hi), data.expected, 1e-9)
        compare(intro.clamp(-0.5), 0)
        compare(intro.clamp(1.5), 1)
    }

    // 1000 x 660 overlay: logo 560 px wide, ratio 560 / 1004.
    function test_slices_data() {
        const ratio = 560 / 1004
        const left = 500 - 280
        return [
            { tag: "first letter entering", index: 0, elapsed: 0, x: left + 172 * ratio, y: 330 + 28, scale: 1.48, rotation: 0, opacity: 0 },
            { tag: "first letter placed", index: 0, elapsed: 0.24, x: left + 172 * ratio, y: 330, scale: 1, rotation: 0, opacity: 1 },
            { tag: "middle letter before its turn", index: 1, elapsed: 0.3, x: left + 506 * ratio, y: 358, scale: 1.48, rotation: 0, opacity: 0 },
            { tag: "middle letter placed", index: 1, elapsed: 0.69, x: left + 506 * ratio, y: 330, scale: 1, rotation: 0, opacity: 1 },
            { tag: "last letter at the end", index: 2, elapsed: 1.95, x: left + 836 * ratio + 180, y: 330 - 60, scale: 1.24,
              rotation: 0.16 * 180 / Math.PI, opacity: 0 },
            { tag: "middle letter at the end", index: 1, elapsed: 1.95, x: left + 506 * ratio, y: 330 - 90, scale: 1.24, rotation: 0, opacity: 0 },
            { tag: "first letter at the end", index: 0, elapsed: 1.95, x: left + 172 * ratio - 180, y: 330 - 60, scale: 1.24,
              rotation: -0.16 * 180 / Math.PI, opacity: 0 },
        ]
    }

    function test_slices(data) {
        const shape = Motion.slice(data.index, data.elapsed, 1000, 660)
        fuzzyCompare(shape.x, data.x, 1e-6)
        fuzzyCompare(shape.y, data.y, 1e-6)
        fuzzyCompare(shape.scale, data.scale, 1e-6)
        fuzzyCompare(shape.rotation, data.rotation, 1e-6)
        fuzzyCompare(shape.opacity, data.opacity, 1e-6)
        fuzzyCompare(shape.height, 372 * 560 / 1004, 1e-6)
        compare(shape.sourceWidth, [344, 324, 336][data.index])
    }

    function test_shards() {
        compare([0, 1, 2, 3, 7, 20].map(j => Motion.shard(j, 1.0, 1000, 660).size), [40, 50, 59, 40, 40, 40])
        compare(Motion.shard(2, 1.95, 1000, 660).size, 0)
        compare(Motion.shard(7, 0.44, 1000, 660).age < 0, true, "the second letter bursts at 0.45 s")
        compare(Motion.shard(20, 1.0, 1000, 660).item, Motion.items[(6 + 2) % 6])
        // Every centre stays 34 px inside the edges, at every size that matters.
        for (const size of [[1000, 660], [960, 660], [3840, 2120]]) {
            for (let step = 0; step <= 39; ++step) {
                const elapsed = step * 0.05
                for (let j = 0; j < 21; ++j) {
                    const shape = Motion.shard(j, elapsed, size[0], size[1])
                    verify(shape.x >= 34 && shape.x <= size[0] - 34, `shard ${j} x ${shape.x} at ${elapsed}`)
                    verify(shape.y >= 34 && shape.y <= size[1] - 34, `shard ${j} y ${shape.y} at ${elapsed}`)
                }
            }
        }
    }

    function test_geometryOfTheOverlay() {
        verify(!skipButton(), "no text of the intro before its run")
        beginRunning()
        compare(intro.objectName, "launcher-intro")
        compare(intro.z, 2000)
        compare(intro.y, 40)
        compare(intro.width, 1000)
        compare(intro.height, 660)
        verify(intro.clip)
        verify(intro.sceneLoaded)
        compare(Quick.findAll(intro, i => i.objectName === "intro-shard").length, 21)
        compare(Quick.findAll(intro, i => i.objectName === "intro-slice").length, 3)
        const skip = skipButton()
        compare([skip.width, skip.height], [40, 30])
        compare(skip.mapToItem(intro, skip.width, skip.height), Qt.point(1000 - 28, 660 - 24))
        compare(skip.hint, "t:interface.skipIntro")
        compare(skip.uiSoundCue, "off")
        intro.finish()
        verify(!intro.sceneLoaded, "the stage goes with the run")
        verify(!skipButton(), "the skip button goes with the run")
    }

    function test_cuesOnTime() {
        beginRunning()
        const t0 = intro.started
        intro.advance(t0)
        compare(cues(), ["v"])
        intro.advance(t0 + 449)
        compare(cues(), ["v"])
        intro.advance(t0 + 450)
        intro.advance(t0 + 900)
        compare(cues(), ["v", "y", "n"])
        intro.advance(t0 + 1619)
        compare(cues(), ["v", "y", "n"])
        intro.advance(t0 + 1620)
        intro.advance(t0 + 1700)
        compare(cues(), ["v", "y", "n", "burst"], "the burst plays once")
        fuzzyCompare(intro.exitProgress, (1.7 - 1.62) / 0.33, 1e-6)
        intro.advance(t0 + 1950)
        verify(!intro.visible)
        compare(cues(), ["v", "y", "n", "burst"])
        compare(finishedSpy.count, 1)
    }

    function test_stalls_data() {
        return [
            { tag: "one second", at: 1000, cues: ["v", "y", "n"], visible: true },
            { tag: "past the end", at: 2000, cues: [], visible: false },
        ]
    }

    function test_stalls(data) {
        beginRunning()
        intro.advance(intro.started + data.at)
        compare(cues(), data.cues)
        compare(intro.visible, data.visible)
    }

    function test_reviewTimeFreezes() {
        intro.reviewTime = 0.9
        intro.begin()
        verify(!intro.waiting)
        compare(intro.elapsed, 0.9)
        intro.advance(intro.started + 1500)
        compare(intro.elapsed, 0.9)
        wait(2100)
        verify(intro.visible, "no deadline while frozen")
        compare(intro.elapsed, 0.9)
        compare(cues(), [])
        intro.finish()
        compare(finishedSpy.count, 1)
    }

    function test_reducedShowsTheStillLogo() {
        UiMotion.enabled = false
        const begun = Date.now()
        intro.begin()
        verify(intro.reduced)
        verify(!intro.waiting)
        verify(Quick.byName(intro, "intro-still-logo").visible)
        compare(Quick.findAll(intro, i => i.objectName === "intro-shard").length, 0)
        compare(Quick.findAll(intro, i => i.objectName === "intro-slice").length, 0)
        finishedSpy.wait(Quick.ms(1000))
        const took = Date.now() - begun
        verify(took >= 190 && took < Quick.ms(1200), "finished after " + took + " ms")
        compare(sounds.log, ["stop"])
        compare(finishedSpy.count, 1)
    }

    function test_missingPictures_data() {
        return [
            { tag: "empty folder", assets: core.assets + "no-such-folder/" },
            { tag: "no sprites", assets: Qt.resolvedUrl("introassets/") },
        ]
    }

    function test_missingPictures(data) {
        standIn.assetsUrl = data.assets
        intro.begin()
        tryCompare(finishedSpy, "count", 1, Quick.ms(2000))
        verify(!intro.visible)
        compare(cues(), [])
        wait(300)
        compare(finishedSpy.count, 1)
    }

    function test_escape_data() {
        return [
            { tag: "waiting", assets: "" },
            { tag: "running", assets: core.assets },
            { tag: "on the skip button", assets: core.assets, onSkip: true },
        ]
    }

    function test_escape(data) {
        standIn.assetsUrl = data.assets
        intro.begin()
        compare(intro.waiting, data.assets === "")
        if (data.onSkip) {
            press(Qt.Key_Tab)
            verify(skipButton().activeFocus)
        }
        verify(intro.activeFocus)
        press(Qt.Key_Escape)
        verify(!intro.visible)
        compare(finishedSpy.count, 1)
    }

    function test_tabStaysOnSkip() {
        beginRunning()
        const skip = skipButton()
        for (const key of [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Backtab]) {
            press(key)
            verify(skip.activeFocus)
        }
        press(Qt.Key_Tab, Qt.ShiftModifier)
        verify(skip.activeFocus)
    }

    function test_skipClickEndsSilently() {
        beginRunning()
        mouseClick(skipButton())
        verify(!intro.visible)
        compare(finishedSpy.count, 1)
        compare(sounds.log, ["stop"])
    }

    function test_focusReturns_data() {
        return [
            { tag: "visible and enabled", change: null, returned: true },
            { tag: "disabled meanwhile", change: "enabled", returned: false },
            { tag: "hidden meanwhile", change: "visible", returned: false },
            { tag: "after a replay", change: null, replay: true, returned: true },
        ]
    }

    function test_focusReturns(data) {
        focusTarget.forceActiveFocus()
        verify(focusTarget.activeFocus)
        beginRunning()
        verify(!focusTarget.activeFocus)
        if (data.replay) {
            press(Qt.Key_Tab)
            intro.begin()
        }
        if (data.change)
            focusTarget[data.change] = false
        intro.finish()
        compare(focusTarget.activeFocus, data.returned)
        compare(intro.returnFocus, null)
    }

    function test_finishTwiceEmitsOnce() {
        beginRunning()
        intro.finish()
        intro.finish()
        compare(finishedSpy.count, 1)
    }

    function test_pointerNeverReachesBehind() {
        beginRunning()
        mouseClick(intro, 300, 300)
        mouseClick(intro, 300, 300, Qt.RightButton)
        mouseWheel(intro, 300, 300, 0, -120)
        compare(standIn.pressesBehind, 0)
        compare(standIn.wheelsBehind, 0)
        intro.finish()
        mouseClick(backdrop, 300, 340)
        compare(standIn.pressesBehind, 1)
    }

    function test_motionOffMidRun() {
        beginRunning()
        UiMotion.enabled = false
        verify(!intro.visible)
        compare(finishedSpy.count, 1)
    }

    // A replay whose pictures are not ready yet waits for them; the first
    // run's deadline must not end it.
    function test_replayStopsTheOldDeadline() {
        beginRunning()
        wait(1000)
        // A machine that stalled past the first run's deadline ended it already.
        const ended = finishedSpy.count
        standIn.assetsUrl = ""
        intro.begin()
        const replayed = Date.now()
        verify(intro.waiting)
        wait(1200)
        // Past the replay's own deadline the check says nothing; past the wait
        // for pictures the replay ends by itself.
        if (Quick.stillBefore(replayed, 1900))
            verify(intro.visible, "the replay was cut short")
        if (Quick.stillBefore(replayed, 2900))
            compare(finishedSpy.count, ended)
    }

    function test_deadlineWithoutFrames() {
        standIn.visible = false
        const begun = Date.now()
        intro.begin()
        finishedSpy.wait(Quick.ms(3000))
        const took = Date.now() - begun
        verify(took >= 1900 && took < Quick.ms(3200), "finished after " + took + " ms")
    }

    // The store: the start-up data waits for the intro's end.
    function test_storeWaitsForTheIntro() {
        store = Fixture.createStore(kit)
        const storeIntro = store.launcherIntro
        verify(storeIntro)
        compare(storeIntro.parent, store.overlayLayer)
        const note = () => journal.add("intro.finished")
        storeIntro.finished.connect(note)
        motionPreferences.ready = false
        journal.clear()
        Fixture.answerContext({ settings: { language: "en", onboardingComplete: true } })
        wait(0)
        verify(!storeIntro.visible, "the intro waits for the motion preferences")
        motionPreferences.ready = true
        verify(storeIntro.visible)
        verify(store.startupAnimating)
        wait(200)
        if (!store.introFinished)
            compare(Quick.calls("minecraft", "list").length, 0)
        tryCompare(store, "introFinished", true, Quick.ms(4000))
        verify(!store.startupAnimating)
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const order = journal.entries.filter(e => ["intro.finished", "invoke:minecraft/list", "invoke:minecraft/accounts",
                                                   "invoke:presence_view"].indexOf(e) >= 0)
        compare(order, ["intro.finished", "invoke:minecraft/list", "invoke:minecraft/accounts", "invoke:presence_view"])

        // A replay plays again but loads nothing again.
        store.replayIntro()
        verify(storeIntro.visible)
        storeIntro.finish()
        wait(0)
        compare(Quick.calls("minecraft", "list").length, 1)
        storeIntro.finished.disconnect(note)
    }

    // A host that puts the first frame up before the chrome: the intro begins
    // once that frame is on its way, never in it.
    function test_storeWaitsForTheFirstFrame() {
        fakes.setStartFlag("deferredShell", true)
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces([]) })
        motionPreferences.ready = true
        Fixture.answerContext({ settings: { language: "en", onboardingComplete: true } })
        wait(0)
        verify(store.visible)
        verify(!store.launcherIntro.visible, "the intro waits for the first frame")
        // The first frame is the window's clear colour alone.
        const base = Quick.byName(store.contentItem, "launcher-scene-base")
        const field = Quick.byName(store.contentItem, "launcher-backdrop")
        verify(Qt.colorEqual(store.color, base.color))
        verify(!base.visible, "the base comes with the chrome")
        verify(!field.visible, "the field comes with the chrome")
        store.buildShell()
        verify(store.launcherIntro.visible)
        verify(base.visible)
        verify(field.visible)
        store.launcherIntro.finish()
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        // Later frames begin nothing again.
        store.buildShell()
        verify(!store.launcherIntro.visible)
    }

    // A start without the intro is complete before its first frame is up: the
    // library's requests leave before the chrome is built, so the core answers
    // them while it is, and they leave once.
    function test_startRequestsLeaveBeforeTheChrome() {
        fakes.setStartFlag("deferredShell", true)
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces([]) })
        Fixture.answerContext({ settings: { language: "en", onboardingComplete: true, intro: false } })
        // As the host's frame comes in before the queued start-up steps run.
        store.startup.beginStartup()
        verify(store.introFinished)
        compare(Quick.calls("minecraft", "list").length, 0)
        const sentAtShell = []
        const note = () => {
            if (store.shell)
                sentAtShell.push(Quick.calls("minecraft", "list").length, Quick.calls("minecraft", "accounts").length)
        }
        store.shellChanged.connect(note)
        store.buildShell()
        store.shellChanged.disconnect(note)
        verify(store.shell !== null)
        compare(sentAtShell, [1, 1])
        wait(0)
        compare(Quick.calls("minecraft", "list").length, 1)
    }

    function test_storeSkipsTheIntro_data() {
        return [
            { tag: "intro off", settings: { intro: false }, capture: "" },
            { tag: "capture page", settings: {}, capture: "library" },
        ]
    }

    function test_storeSkipsTheIntro(data) {
        fakes.setStartFlag("captureAutomatic", data.capture)
        store = Fixture.createStore(kit)
        motionPreferences.ready = false
        let begun = 0
        store.launcherIntro.visibleChanged.connect(() => begun += 1)
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true }, data.settings) })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        compare(begun, 0)
    }

    // The real window under the intro, frozen at moments of the timeline.
    function test_screenshot_data() {
        return [
            { tag: "0.3", at: 0.3 },
            { tag: "0.9", at: 0.9 },
            { tag: "1.7", at: 1.7 },
            { tag: "reduced", at: 0, reduced: true },
        ]
    }

    function test_screenshot(data) {
        verify(i18n.useCatalogue("en"))
        motionPreferences.reduced = data.reduced === true
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        wait(300)
        const storeIntro = store.launcherIntro
        storeIntro.reviewTime = data.at
        store.replayIntro()
        verify(storeIntro.visible)
        compare(storeIntro.reduced, data.reduced === true)
        verify(!storeIntro.waiting)
        wait(400)
        const image = grabImage(store.contentItem)
        Quick.shoot(image, "intro-" + data.tag)
        storeIntro.finish()
        storeIntro.reviewTime = -1
    }
}
