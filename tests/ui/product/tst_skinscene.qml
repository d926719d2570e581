import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The character scene over the real 3D model: which names fetch a skin, late
// and dropped answers, the review fixture, the idle swing's conditions, the
// drag and the model's placement.
Item {
    id: root
    width: 600
    height: 640

    // The window over the fake core (not started) as the store, one for the
    // whole case: the scene's requests go through it to the fake core, and
    // the test answers them by hand.
    property var shell: null

    Component {
        id: sceneComponent
        SkinScene {
            width: 224
            height: 304
            store: root.shell
        }
    }

    Component {
        id: otherWindow
        Window {
            width: 120
            height: 80
            visible: true
        }
    }

    readonly property string skinA: "data:image/png;base64,QUFB"
    readonly property string skinB: "data:image/png;base64,QkJC"

    TestCase {
        name: "SkinScene"
        when: windowShown

        function initTestCase() { root.shell = Quick.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            root.shell.settings = {}
            UiMotion.enabled = true
            root.Window.window.requestActivate()
            tryCompare(root.Window, "active", true, Quick.ms(5000))
        }

        function sent() {
            return core.calls.map(call => ({ id: call.id, command: call.command, args: call.args,
                                             done: value => core.reply(call.id, value),
                                             fail: message => core.reply(call.id, null, message) }))
        }
        function answer(index, value) { sent()[index].done(value) }

        function make(properties) {
            return createTemporaryObject(sceneComponent, root, properties || {})
        }

        function test_shortNamesSendNothing_data() {
            return [{ tag: "one", name: "A" }, { tag: "two", name: "Al" }, { tag: "empty", name: "" }]
        }

        function test_shortNamesSendNothing(data) {
            const scene = make({ name: data.name, active: true })
            compare(sent().length, 0)
            compare(scene.texture, scene.defaultTexture)
            verify(scene.settled)
            scene.name = "Alex"
            compare(sent().length, 1)
            compare(sent()[0].command, "skin")
            compare(sent()[0].args.name, "Alex")
            verify(!scene.settled)
        }

        function test_lateAnswerOfAnEarlierName() {
            const scene = make({ name: "Alex", active: true })
            scene.name = "Bobby"
            compare(sent().length, 2)
            // Only the newer name's answer is still awaited.
            compare(scene.requests.pending, [sent()[1].id])
            answer(1, { data: root.skinB, slim: true })
            compare(scene.texture, root.skinB)
            verify(scene.slim)
            compare(scene.loadedName, "Bobby")
            answer(0, { data: root.skinA, slim: false })
            compare(scene.texture, root.skinB)
            verify(scene.slim)
            verify(scene.settled)
        }

        function test_inactiveWhileLoading() {
            const scene = make({ name: "Alex", active: true })
            verify(scene.loading)
            scene.active = false
            verify(!scene.loading)
            verify(scene.settled)
            verify(!scene.requests.waiting)
            compare(scene.pendingRequest, 0)
            answer(0, { data: root.skinA })
            compare(scene.texture, scene.defaultTexture)
            scene.active = true
            compare(sent().length, 2)
            answer(1, { data: root.skinA })
            compare(scene.texture, root.skinA)
        }

        function test_loadedNameSendsNothingOnReturn() {
            const scene = make({ name: "Alex", active: true })
            answer(0, { data: root.skinA })
            scene.active = false
            scene.active = true
            scene.refresh()
            compare(sent().length, 1)
            compare(scene.texture, root.skinA)
        }

        function test_emptyDataAsksAgain() {
            const scene = make({ name: "Alex", active: true })
            answer(0, { data: "" })
            compare(scene.texture, scene.defaultTexture)
            compare(scene.loadedName, "")
            verify(scene.settled)
            scene.refresh()
            compare(sent().length, 2)
        }

        function test_failureKeepsTheDefault() {
            const scene = make({ name: "Alex", active: true })
            sent()[0].fail("offline")
            verify(scene.settled)
            compare(scene.texture, scene.defaultTexture)
        }

        function test_reviewFixture() {
            fakes.setStartFlag("captureAutomatic", "vyn-home")
            fakes.setStartFlag("captureReviewResult", { skin: { data: root.skinA, slim: 1 } })
            const scene = make({ name: "Alex", active: true })
            compare(sent().length, 0)
            compare(scene.texture, root.skinA)
            compare(scene.slim, true)
            compare(scene.loadedName, "Alex")
        }

        function test_defaultSkinReachesTheModel() {
            const scene = make({ name: "", active: true })
            const model = Quick.byName(scene, "vyn-character-model")
            compare(model.source, scene.defaultTexture)
            tryCompare(model, "ready", true, Quick.ms(5000))
        }

        function test_swing_data() {
            return [
                { tag: "running", stop: null },
                { tag: "inactive", stop: scene => scene.active = false },
                { tag: "hidden", stop: scene => scene.visible = false },
                { tag: "motion off", stop: () => UiMotion.enabled = false },
                { tag: "skinAnimation off", stop: () => root.shell.settings = { skinAnimation: false } },
                { tag: "reduced motion", stop: () => motionPreferences.testSetReduced(true) },
                { tag: "window inactive", stop: () => {
                    const other = createTemporaryObject(otherWindow, null)
                    other.requestActivate()
                    tryCompare(root.Window, "active", false, Quick.ms(5000))
                } },
            ]
        }

        function test_swing(data) {
            const scene = make({ name: "", active: true })
            const model = scene.model
            tryVerify(() => model.phase > 0.1, Quick.ms(2000))
            if (!data.stop)
                return
            data.stop(scene)
            verify(!scene.swinging)
            const held = model.phase
            wait(200)
            compare(model.phase, held)
        }

        function test_absentSkinAnimationCountsAsOn() {
            root.shell.settings = { other: true }
            const scene = make({ active: true })
            verify(scene.swinging)
        }

        function test_dragTurnsAndKeepsTheAngles() {
            UiMotion.enabled = false
            const scene = make({ name: "", active: true })
            const model = scene.model
            const yaw = model.yaw
            const pitch = model.pitch
            mousePress(model, 50, 100)
            mouseMove(model, 100, 100)
            mouseMove(model, 150, 110)
            mouseRelease(model, 150, 110)
            fuzzyCompare(model.yaw, yaw + 60, 1e-6)
            fuzzyCompare(model.pitch, pitch + 6, 1e-6)
            scene.active = false
            scene.active = true
            fuzzyCompare(model.yaw, yaw + 60, 1e-6)
        }

        function test_geometry_data() {
            return [
                { tag: "home stage", w: 224, h: 304, compact: true, mw: 224, mh: 250.667, mx: 0, my: 26.667 },
                { tag: "profile at 400", w: 500, h: 600, compact: false, mw: 400, mh: 447.619, mx: 50, my: 0 },
            ]
        }

        function test_geometry(data) {
            const scene = make({ width: data.w, height: data.h, compact: data.compact, active: true })
            const model = scene.model
            fuzzyCompare(model.width, data.mw, 0.01)
            fuzzyCompare(model.height, data.mh, 0.01)
            fuzzyCompare(model.x, data.mx, 0.01)
            fuzzyCompare(model.y, data.my, 0.01)
            verify(model.visible)
            scene.active = false
            verify(!model.visible)
        }
    }
}
