import QtQuick
import QtTest
import VynLauncher

Item {
    id: root
    width: 300
    height: 200

    Component { id: controlComponent; ControlSurface { width: 100; height: 40 } }
    Component { id: panelComponent; PanelSurface { width: 100; height: 80 } }

    TestCase {
        name: "Surfaces"

        function hex(c) { return Qt.color(c).toString() }
        function mix(a, b, t) { return hex(UiTheme.mix(a, b, t)) }

        function init() { UiMotion.enabled = false }
        function cleanup() {
            UiTheme.settings = {}
            UiMotion.enabled = true
        }

        // Each row sets flags on a fresh surface and names the colours it must end up with.
        function test_controlStates_data() {
            const action = () => hex(UiTheme.action)
            return [
                { tag: "rest", flags: {}, fill: () => hex(UiTheme.raised), top: () => mix(UiTheme.raised, "#ffffff", 0.065), border: () => hex(UiTheme.line), edge: 0.045 },
                { tag: "hovered", flags: { hovered: true }, fill: () => hex(UiTheme.hover), border: () => mix(UiTheme.line, UiTheme.text, 0.12) },
                { tag: "chosen beats hovered", flags: { chosen: true, hovered: true }, fill: () => mix(UiTheme.raised, UiTheme.text, 0.075), border: () => mix(UiTheme.line, UiTheme.text, 0.18) },
                { tag: "pressed", flags: { pressed: true, chosen: true }, fill: () => hex(UiTheme.surface), top: () => hex(UiTheme.surface) },
                { tag: "inset beats all", flags: { inset: true, pressed: true, chosen: true, hovered: true }, fill: () => hex(UiTheme.surface), top: () => hex(UiTheme.surface), edge: 0 },
                { tag: "inset focused", flags: { inset: true, focused: true }, border: () => hex(UiTheme.accent), ring: 0.65, edge: 0 },
                { tag: "emphasized", flags: { emphasized: true }, fill: action, top: () => mix(UiTheme.action, "#ffffff", 0.16), border: () => mix(UiTheme.action, "#ffffff", 0.22), edge: 0.16 },
                { tag: "emphasized pressed", flags: { emphasized: true, pressed: true, hovered: true }, fill: () => mix(UiTheme.action, "#000000", 0.16), top: () => mix(UiTheme.action, "#000000", 0.16) },
                { tag: "emphasized hovered", flags: { emphasized: true, hovered: true }, fill: () => mix(UiTheme.action, "#ffffff", 0.12) },
                { tag: "focus beats emphasis", flags: { emphasized: true, focused: true }, border: action, ring: 0.65 },
                { tag: "matte emphasized", settings: { controlStyle: "matte" }, flags: { emphasized: true }, fill: action, top: action, edge: 0 },
                { tag: "custom tint", flags: { emphasized: true, tint: "#9b2846" }, fill: () => "#9b2846" }
            ]
        }

        function test_controlStates(data) {
            UiTheme.settings = data.settings || {}
            const surface = createTemporaryObject(controlComponent, root, data.flags)
            if (data.fill) compare(hex(surface.fill), data.fill(), "fill")
            if (data.fill) compare(hex(surface.gradient.stops[1].color), data.fill(), "bottom")
            if (data.top) compare(hex(surface.gradient.stops[0].color), data.top(), "top")
            if (data.border) compare(hex(surface.border.color), data.border(), "border")
            const innerEdge = surface.children[0]
            if (data.edge !== undefined) fuzzyCompare(innerEdge.border.color.a, data.edge, 0.005, "inner edge")
            compare(surface.children[1].opacity, data.ring || 0, "focus ring")
        }

        function test_radii() {
            const surface = createTemporaryObject(controlComponent, root)
            const panel = createTemporaryObject(panelComponent, root)
            compare(surface.radius, 12)
            compare(panel.radius, 20)
            compare(surface.children[1].radius, 15)
            UiTheme.settings = { controlStyle: "pixel" }
            compare(surface.radius, 3)
            compare(surface.children[1].radius, 6)
            compare(panel.radius, 3)
            UiTheme.settings = { corners: "square" }
            compare(surface.radius, 3)
            compare(panel.radius, 3)
        }

        function test_panel() {
            const panel = createTemporaryObject(panelComponent, root)
            compare(hex(panel.gradient.stops[0].color), mix(UiTheme.surface, UiTheme.text, 0.065))
            compare(hex(panel.gradient.stops[1].color), hex(UiTheme.surface))
            compare(hex(panel.border.color), hex(UiTheme.line))
            panel.hovered = true
            compare(hex(panel.border.color), mix(UiTheme.line, UiTheme.text, 0.2))
            panel.chosen = true
            compare(hex(panel.border.color), mix(UiTheme.line, UiTheme.accent, 0.65))
            panel.color = "#334455"
            compare(hex(panel.gradient.stops[1].color), "#334455")
            UiTheme.settings = { controlStyle: "matte" }
            compare(hex(panel.gradient.stops[0].color), "#334455")
            compare(panel.children[0].border.color.a, 0)
        }
    }
}
