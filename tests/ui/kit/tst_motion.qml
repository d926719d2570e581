import QtQuick
import QtTest
import VynLauncher

TestCase {
    name: "UiMotion"

    function cleanup() {
        UiTheme.settings = {}
        UiTheme.preview = {}
        UiMotion.enabled = true
    }

    function test_profiles_data() {
        return [
            { tag: "calm (default)", style: undefined, enabled: true, profile: "calm", response: 120, release: 160, depth: 1, stiffness: 640, damping: 51, d300: 300, d50: 50 },
            { tag: "spring", style: "spring", enabled: true, profile: "spring", response: 120, release: 260, depth: 1, stiffness: 480, damping: 30, d300: 300, d50: 50 },
            { tag: "minimal", style: "minimal", enabled: true, profile: "minimal", response: 70, release: 90, depth: 0, stiffness: 640, damping: 51, d300: 90, d50: 50 },
            { tag: "unknown behaves as calm", style: "bouncy", enabled: true, profile: "bouncy", response: 120, release: 160, depth: 1, stiffness: 640, damping: 51, d300: 300, d50: 50 },
            { tag: "empty style", style: "", enabled: true, profile: "calm", response: 120, release: 160, depth: 1, stiffness: 640, damping: 51, d300: 300, d50: 50 },
            { tag: "off, spring", style: "spring", enabled: false, profile: "spring", response: 0, release: 0, depth: 1, stiffness: 480, damping: 30, d300: 0, d50: 0 },
            { tag: "off, minimal", style: "minimal", enabled: false, profile: "minimal", response: 0, release: 0, depth: 0, stiffness: 640, damping: 51, d300: 0, d50: 0 }
        ]
    }

    function test_profiles(data) {
        UiTheme.settings = data.style === undefined ? {} : { motionStyle: data.style }
        UiMotion.enabled = data.enabled
        compare(UiMotion.profile, data.profile)
        compare(UiMotion.response, data.response)
        compare(UiMotion.release, data.release)
        compare(UiMotion.pressDepth, data.depth)
        compare(UiMotion.selectionStiffness, data.stiffness)
        compare(UiMotion.selectionDamping, data.damping)
        compare(UiMotion.duration(300), data.d300)
        compare(UiMotion.duration(50), data.d50)
        compare(UiMotion.spring, data.profile === "spring")
        compare(UiMotion.minimal, data.profile === "minimal")
    }

    function test_previewStyleApplies() {
        UiTheme.settings = { motionStyle: "calm" }
        UiTheme.preview = { motionStyle: "minimal" }
        compare(UiMotion.duration(300), 90)
        UiTheme.preview = {}
        compare(UiMotion.duration(300), 300)
    }

    function test_settleCurve() {
        compare(UiMotion.settleCurve, [0.23, 1, 0.32, 1, 1, 1])
    }
}
