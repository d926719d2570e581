import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 300
    height: 200

    Component { id: toggleComponent; ToggleIndicator { x: 20; y: 20 } }
    Component { id: shimmerComponent; ShimmerLabel { text: "Working" } }
    Component { id: featureComponent; FeatureButton { x: 100; y: 100 } }

    TestCase {
        name: "NativeWrappers"
        when: windowShown

        function knob(indicator) { return findChild(indicator, "toggle-knob") }
        function spring(indicator) { return indicator.data.find(d => d.objectName === "toggle-position") }

        function cleanup() {
            UiTheme.settings = {}
            UiMotion.enabled = true
            mouseMove(root, 1, 1)
        }

        function test_knobStartsInPlace() {
            const indicator = createTemporaryObject(toggleComponent, root, { checked: true })
            compare(indicator.objectName, "toggle-indicator")
            compare(indicator.implicitWidth, 48)
            compare(knob(indicator).x, 24)
            verify(!spring(indicator).running, "no slide-in")
            const off = createTemporaryObject(toggleComponent, root)
            compare(knob(off).x, 4)
        }

        function test_knobTravel_data() {
            return [ { tag: "motion", motion: true, style: "calm" }, { tag: "motion off", motion: false, style: "calm" },
                     { tag: "minimal", motion: true, style: "minimal" } ]
        }

        function test_knobTravel(data) {
            UiTheme.settings = { motionStyle: data.style }
            UiMotion.enabled = data.motion
            const indicator = createTemporaryObject(toggleComponent, root)
            const s = spring(indicator)
            compare(s.enabled, data.motion && data.style !== "minimal")
            indicator.checked = true
            compare(s.target, 24)
            if (s.enabled) {
                verify(knob(indicator).x < 24, "glides")
                tryCompare(knob(indicator), "x", 24, Quick.ms(5000))
            } else {
                compare(knob(indicator).x, 24, "snaps")
            }
            indicator.pressed = true
            tryCompare(knob(indicator), "width", 24, Quick.ms(5000))
            compare(s.target, 20, "a pressed knob widens towards the left")
            tryCompare(knob(indicator), "x", 20, Quick.ms(5000))
            indicator.checked = false
            compare(s.target, 4)
            tryCompare(knob(indicator), "x", 4, Quick.ms(5000))
        }

        function test_knobColours() {
            UiMotion.enabled = false
            const indicator = createTemporaryObject(toggleComponent, root)
            compare(knob(indicator).color.toString(), "#bcc2cd")
            UiTheme.settings = { theme: "light" }
            compare(knob(indicator).color.toString(), "#ffffff")
            UiTheme.settings = {}
            indicator.checked = true
            compare(knob(indicator).color.toString(), "#ffffff")
            compare(indicator.children[0].emphasized, true)
            indicator.enabled = false
            compare(indicator.opacity, 0.45)
            indicator.checked = false
            compare(knob(indicator).x, 4, "a disabled indicator still follows checked")
            UiTheme.settings = { controlStyle: "pixel" }
            compare(knob(indicator).radius, 2)
            compare(indicator.children[0].radius, 3)
        }

        function test_shimmerActivity() {
            const label = createTemporaryObject(shimmerComponent, root)
            verify(label.active)
            compare(label.font.family, UiTheme.fontFamily)
            compare(label.font.pixelSize, 16)
            compare(label.foreground.toString(), UiTheme.muted.toString())
            compare(label.highlight.toString(), UiTheme.text.toString())
            UiMotion.enabled = false
            verify(!label.active)
            UiMotion.enabled = true
            label.animated = false
            verify(!label.active)
            label.animated = true
            label.visible = false
            verify(!label.active)
        }

        function test_featureButton() {
            const button = createTemporaryObject(featureComponent, root, { kind: "play" })
            compare(button.implicitWidth, 40)
            compare(button.contentItem.kind, "play")
            verify(button.contentItem.active)
            const lift = button.transform[0]
            mouseMove(button, 20, 20)
            compare(UiToolTip.current, null, "an empty hint never asks for the tooltip")
            tryCompare(lift, "y", -2, Quick.ms(5000))
            mousePress(button, 20, 20)
            tryCompare(button, "scale", 0.96, Quick.ms(5000))
            mouseRelease(button, 20, 20)
            tryCompare(button, "scale", 1, Quick.ms(5000))
            button.hint = "Pack workshop"
            compare(UiToolTip.current.text, "Pack workshop")
            compare(button.Accessible.name, "Pack workshop")
            UiMotion.enabled = false
            mouseMove(root, 1, 1)
            compare(lift.y, 0, "motion off: the lift drops at once")
            verify(!button.contentItem.active)
            const handler = button.data.find(d => d.cursorShape !== undefined)
            compare(handler.cursorShape, Qt.PointingHandCursor)
            button.enabled = false
            compare(handler.cursorShape, Qt.ArrowCursor)
        }
    }
}
