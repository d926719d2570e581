import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The home page's hub card: readiness by kind, the version label, the hover
// motion with motion on and off, a disabled card, and drawings repainted only
// when the card's size changes.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: cardComponent
        HubCard {
            store: root.shell
            x: 40
            y: 40
            width: 360
            heading: "Heading"
            status: "Status"
            actionLabel: "Open"
        }
    }
    Component { id: paintSpy; SignalSpy { signalName: "paint" } }
    // The window over the fake core (not started) as the store, one for the
    // whole case: every page made here reads it to the end.
    property var shell: null

    TestCase {
        name: "HubCard"
        when: windowShown

        function initTestCase() { root.shell = Product.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            UiMotion.enabled = true
            mouseMove(root, 890, 690)
        }

        function make(properties) { return createTemporaryObject(cardComponent, root, properties || {}) }
        function badge(card) { return Quick.byName(card, "hub-card-badge") }
        function sprite(card) { return Quick.byName(card, "hub-card-sprite") }
        function lift(card) { return card.transform[0].y }

        function test_ready_data() {
            return [
                { tag: "optimization at once", kind: "optimization", release: null, immediate: true },
                { tag: "guide once its sprite loads", kind: "guide", release: null, immediate: false },
                { tag: "release once its poster loads", kind: "release", release: { release: "1.4", channel: "stable" },
                  immediate: false },
            ]
        }

        function test_ready(data) {
            const card = make({ kind: data.kind, release: data.release })
            if (data.immediate)
                verify(card.ready)
            tryCompare(card, "ready", true, Quick.ms(5000))
        }

        function test_geometry() {
            const card = make({ kind: "optimization" })
            fuzzyCompare(card.implicitHeight, 360 * 9 / 16 + 190, 0.01)
            const art = Quick.byName(card, "hub-card-art")
            compare(art.width, 358)
            fuzzyCompare(art.height, 358 * 9 / 16, 0.01)
        }

        function test_versionLabel_data() {
            return [
                { tag: "no release", kind: "release", release: null, text: "…", shown: true },
                { tag: "release", kind: "release", release: { release: "2.1" }, text: "2.1", shown: true },
                { tag: "other kind", kind: "guide", release: { release: "2.1" }, text: "2.1", shown: false },
            ]
        }

        function test_versionLabel(data) {
            const card = make({ kind: data.kind, release: data.release })
            const label = Quick.byName(card, "hub-card-version")
            compare(label.text, data.text)
            compare(label.visible, data.shown)
        }

        function test_hover_data() {
            return [{ tag: "motion on", motion: true }, { tag: "motion off", motion: false }]
        }

        function test_hover(data) {
            UiMotion.enabled = data.motion
            const card = make({ kind: "guide" })
            mouseMove(card, card.width / 2, card.height / 2)
            tryCompare(card, "hovered", true, Quick.ms(5000))
            if (!data.motion) {
                compare(lift(card), -3)
                compare(sprite(card).rotation, 0)
                compare(sprite(card).scale, 1.035)
                compare(badge(card).color, UiTheme.accent)
            } else {
                verify(sprite(card).rotation < 0)
                tryCompare(card.transform[0], "y", -3, Quick.ms(5000))
                tryCompare(sprite(card), "rotation", 0, Quick.ms(5000))
                tryCompare(sprite(card), "scale", 1.035, Quick.ms(5000))
                tryVerify(() => Qt.colorEqual(badge(card).color, UiTheme.accent), Quick.ms(5000))
            }
            mouseMove(root, 890, 690)
            tryCompare(card, "hovered", false, Quick.ms(5000))
            tryCompare(card.transform[0], "y", 0, Quick.ms(5000))
            tryCompare(sprite(card), "rotation", -5, Quick.ms(5000))
            tryCompare(sprite(card), "scale", 1, Quick.ms(5000))
            tryVerify(() => Qt.colorEqual(badge(card).color, "#ca0a0d12"), Quick.ms(5000))
        }

        function test_disabledKeepsItsRestingLook() {
            UiMotion.enabled = false
            const card = make({ kind: "release", enabled: false })
            const clicks = createTemporaryObject(clickSpy, root, { target: card })
            mouseMove(card, card.width / 2, card.height / 2)
            mouseClick(card)
            compare(clicks.count, 0)
            compare(lift(card), 0)
            verify(Qt.colorEqual(badge(card).color, "#ca0a0d12"))
        }

        function test_drawingsRepaintOnlyOnResize_data() {
            return [{ tag: "pattern", kind: "optimization", canvas: "hub-card-pattern" },
                    { tag: "glow", kind: "guide", canvas: "hub-card-glow" }]
        }

        function test_drawingsRepaintOnlyOnResize(data) {
            const card = make({ kind: data.kind })
            const canvas = Quick.byName(card, data.canvas)
            const spy = createTemporaryObject(paintSpy, root, { target: canvas })
            tryVerify(() => spy.count >= 1, Quick.ms(5000))
            // A still scene draws no frame unless one is asked for.
            card.Window.window.update()
            waitForRendering(card, Quick.ms(5000))
            const painted = spy.count
            mouseMove(card, card.width / 2, card.height / 2)
            tryCompare(card, "hovered", true, Quick.ms(5000))
            wait(500)
            compare(spy.count, painted)
            card.width = 420
            tryVerify(() => spy.count > painted, Quick.ms(5000))
            compare(canvas.width, 418)
        }
    }

    Component { id: clickSpy; SignalSpy { signalName: "clicked" } }
}
