import QtQuick
import QtTest
import VynLauncher

TestCase {
    name: "UiTheme"

    function hex(c) { return Qt.color(c).toString() }

    function cleanup() {
        UiTheme.settings = {}
        UiTheme.preview = {}
        UiTheme.previewIntensity = -1
        testHost.requestColorScheme(0)
    }

    function test_roles_data() {
        return [
            { tag: "empty settings", settings: {}, roles: {
                base: "#000000", surface: "#101010", raised: "#1c1c1c", text: "#e8ebf0", muted: "#b0b4bd",
                line: "#353535", danger: "#efb0bd", success: "#91cbaa", panel: "#101010", accent: "#3b82f6" },
              values: { wash: 0.12, controlStyle: "sculpted", fontFamily: "Onest", surfaceLight: 0.065,
                innerEdge: 0.045, fieldIntensity: 0.6, light: false, graphite: false, followsSystem: false,
                sculpted: true, pixelControls: false, pixelFont: false } },
            { tag: "light", settings: { theme: "light", accentStyle: "vivid", controlStyle: "matte", font: "pixel" }, roles: {
                base: "#f5f5f5", surface: "#ffffff", raised: "#f4f4f4", text: "#182233", muted: "#566176",
                line: "#d5dce7", danger: "#9b2846", success: "#276b4c" },
              values: { wash: 0.22, controlStyle: "matte", fontFamily: "Monocraft", surfaceLight: 0, innerEdge: 0,
                light: true, graphite: false, sculpted: false, pixelControls: false, pixelFont: true } },
            { tag: "graphite", settings: { theme: "graphite", accentStyle: "subtle", controlStyle: "pixel" }, roles: {
                base: "#111111", surface: "#191919", raised: "#242424", text: "#e8ebf0", line: "#353535" },
              values: { wash: 0.07, controlStyle: "pixel", surfaceLight: 0, innerEdge: 0, light: false, graphite: true,
                pixelControls: true } },
            { tag: "light sculpted", settings: { theme: "light" }, roles: {},
              values: { surfaceLight: 0.025, innerEdge: 0.045 } },
            { tag: "unknown theme", settings: { theme: "sepia", accentStyle: "loud", controlStyle: "glass" }, roles: { base: "#000000" },
              values: { wash: 0.12, controlStyle: "glass", sculpted: false, pixelControls: false, light: false, graphite: false } },
            { tag: "system, unknown scheme", settings: { theme: "system" }, roles: { base: "#111111" },
              values: { followsSystem: true, light: false, graphite: true } },
            { tag: "empty control style", settings: { controlStyle: "" }, roles: {}, values: { controlStyle: "sculpted" } },
            { tag: "accent by id", settings: { accent: "lime" }, roles: { accent: "#9abf40" }, values: {} },
            { tag: "unknown accent", settings: { accent: "teal" }, roles: { accent: "#3b82f6" }, values: {} },
            { tag: "custom accent", settings: { accent: "custom", customAccent: "#A1B2C3" }, roles: { accent: "#a1b2c3" }, values: {} },
            { tag: "custom accent, three digits", settings: { accent: "custom", customAccent: "#abc" }, roles: { accent: "#3b82f6" }, values: {} },
            { tag: "custom accent missing", settings: { accent: "custom" }, roles: { accent: "#3b82f6" }, values: {} },
            { tag: "stored intensity", settings: { backgroundIntensity: 35 }, roles: {}, values: { fieldIntensity: 0.35 } }
        ]
    }

    function test_roles(data) {
        UiTheme.settings = data.settings
        for (const role in data.roles)
            compare(hex(UiTheme[role]), data.roles[role], role)
        for (const key in data.values) {
            if (typeof data.values[key] === "number")
                fuzzyCompare(UiTheme[key], data.values[key], 1e-9, key)
            else
                compare(UiTheme[key], data.values[key], key)
        }
    }

    function test_customAccentKeepsItsText() {
        UiTheme.settings = { accent: "custom", customAccent: "#A1B2C3" }
        // The accent carries the text as given; the colour value compares equal to it.
        verify(Qt.colorEqual(UiTheme.accent, "#A1B2C3"))
    }

    function test_derivedRoles() {
        UiTheme.settings = { theme: "light", accent: "mint" }
        compare(hex(UiTheme.action), "#38b998")
        compare(hex(UiTheme.accentInk), hex(UiTheme.contrastInk("#38b998")))
        UiTheme.settings = { theme: "oled", accent: "mint" }
        compare(hex(UiTheme.action), hex(UiTheme.mix("#38b998", "#ffffff", 0.38)))
        compare(hex(UiTheme.selected), hex(UiTheme.mix("#1c1c1c", "#38b998", 0.12)))
        compare(hex(UiTheme.edge), hex(UiTheme.mix("#353535", "#38b998", 0.55)))
        compare(hex(UiTheme.hover), hex(UiTheme.mix("#1c1c1c", "#e8ebf0", 0.05)))
        compare(hex(UiTheme.errorSurface), hex(UiTheme.mix("#101010", "#9c4057", 0.12)))
        UiTheme.settings = { theme: "light" }
        compare(hex(UiTheme.errorSurface), hex(UiTheme.mix("#ffffff", "#cd3655", 0.12)))
    }

    function test_systemSchemeFollowsPlatform() {
        UiTheme.settings = { theme: "system" }
        if (!testHost.requestColorScheme(1))
            skip("the platform cannot switch colour schemes here")
        verify(UiTheme.light)
        verify(!UiTheme.graphite)
        compare(hex(UiTheme.base), "#f5f5f5")
        testHost.requestColorScheme(2)
        verify(!UiTheme.light)
        verify(UiTheme.graphite)
        compare(hex(UiTheme.base), "#111111")
        // An explicit theme ignores the platform.
        testHost.requestColorScheme(1)
        UiTheme.settings = { theme: "oled" }
        verify(!UiTheme.light)
        verify(!UiTheme.graphite)
    }

    function test_previewOverridesAndClears() {
        UiTheme.settings = { theme: "light", accent: "rose", motion: false }
        UiTheme.preview = { accent: "ruby" }
        compare(hex(UiTheme.accent), "#e35b77")
        verify(UiTheme.light)
        compare(UiTheme.appearance.motion, false)
        UiTheme.preview = {}
        compare(hex(UiTheme.accent), "#e17da7")
    }

    function test_fieldIntensity_data() {
        return [
            { tag: "preview key wins", settings: { backgroundIntensity: 50 }, preview: { backgroundIntensity: 30 }, page: 80, expected: 0.3 },
            { tag: "page intensity", settings: { backgroundIntensity: 50 }, preview: {}, page: 80, expected: 0.8 },
            { tag: "page intensity zero", settings: { backgroundIntensity: 50 }, preview: {}, page: 0, expected: 0 },
            { tag: "stored", settings: { backgroundIntensity: 50 }, preview: {}, page: -1, expected: 0.5 },
            { tag: "default", settings: {}, preview: {}, page: -1, expected: 0.6 }
        ]
    }

    function test_fieldIntensity(data) {
        UiTheme.settings = data.settings
        UiTheme.preview = data.preview
        UiTheme.previewIntensity = data.page
        fuzzyCompare(UiTheme.fieldIntensity, data.expected, 1e-9)
    }

    function test_mix() {
        compare(hex(UiTheme.mix("#102030", "#ffffff", 0)), "#102030")
        compare(hex(UiTheme.mix("#102030", "#ffffff", 1)), "#ffffff")
        compare(hex(UiTheme.mix("#000000", "#ffffff", 0.5)), "#808080")
        compare(hex(UiTheme.mix(Qt.color("#000000"), "#ff0000", 0.25)), "#400000")
    }

    function test_contrastInk_data() {
        return [
            { tag: "white", color: "#ffffff", ink: "#090d14" },
            { tag: "black", color: "#000000", ink: "#ffffff" },
            { tag: "blue accent", color: "#3b82f6", ink: "#090d14" },
            { tag: "text colour", color: "#182233", ink: "#ffffff" },
            { tag: "amber accent", color: "#e9a93d", ink: "#090d14" },
            // Mid grey sits just above the 0.179 threshold; one step darker is below it.
            { tag: "grey 0x76", color: "#767676", ink: "#090d14" },
            { tag: "grey 0x75", color: "#757575", ink: "#ffffff" }
        ]
    }

    function test_contrastInk(data) {
        compare(hex(UiTheme.contrastInk(data.color)), data.ink)
    }

    function test_radiusAndFontSize() {
        compare(UiTheme.radius(20), 20)
        compare(UiTheme.radius(0), 0)
        UiTheme.settings = { corners: "square" }
        compare(UiTheme.radius(20), 3)
        UiTheme.settings = { controlStyle: "pixel", corners: "rounded" }
        compare(UiTheme.radius(20), 3)
        compare(UiTheme.fontSize(14), 16)
        compare(UiTheme.fontSize(16), 16)
        compare(UiTheme.fontSize(24), 24)
    }

    function test_accentTable() {
        compare(UiTheme.accents.length, 12)
        compare(UiTheme.accents[0].id, "blue")
        compare(UiTheme.accents[11].nameKey, "appearance.color.silver")
        for (const entry of UiTheme.accents) {
            UiTheme.settings = { accent: entry.id }
            compare(hex(UiTheme.accent), entry.color, entry.id)
        }
    }
}
