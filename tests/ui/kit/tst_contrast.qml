import QtQuick
import QtTest
import VynLauncher

// WCAG AA contrast of what the kit draws, worked out from UiTheme in every
// theme and with every accent: 4.5:1 for text, 3:1 for borders and icons.
// Pairs whose colours are fixed by the design and fall short are listed below;
// a listed pair that starts to pass must leave the list.
TestCase {
    name: "Contrast"

    readonly property real textRatio: 4.5
    readonly property real shapeRatio: 3

    // Text colours and the backgrounds they are drawn on.
    readonly property var textPairs: [
        { fg: "text", on: ["base", "surface", "raised", "hover", "selected"] },
        { fg: "muted", on: ["base", "surface", "raised", "hover", "selected"] },
        { fg: "danger", on: ["surface", "raised", "errorSurface"] },
        { fg: "success", on: ["surface", "raised", "successSurface"] },
        { fg: "accentInk", on: ["action"] }
    ]
    // Borders and icons.
    readonly property var shapePairs: [
        { fg: "muted", on: ["surface", "raised", "hover"] },
        { fg: "accent", on: ["surface", "raised", "selected"] },
        { fg: "line", on: ["base", "surface", "raised"] },
        { fg: "edge", on: ["surface", "raised"] }
    ]
    // Colours a page draws itself, by theme kind, on the backgrounds it uses.
    readonly property var drawnPairs: [
        { name: "slider track", text: false, light: "#d9dde3", dark: "#2b2e34", on: ["surface"] },
        { name: "slider ring", text: false, mixed: () => UiTheme.mix(UiTheme.line, UiTheme.text, 0.25), on: ["surface"] },
        { name: "migration alternative", text: true, light: "#805b10", dark: "#e4c58b", on: ["surface", "raised"] },
        { name: "chosen instance colour ring", text: false, light: "#f2f6ff", dark: "#f2f6ff", on: ["surface"] },
        { name: "news snapshot bullet", text: true, light: "#e0c0ff", dark: "#e0c0ff", on: ["surface"] },
        { name: "news release bullet", text: true, light: "#b4dcff", dark: "#b4dcff", on: ["surface"] },
        { name: "news bullet", text: true, light: "#b7e6c9", dark: "#b7e6c9", on: ["surface"] }
    ]

    // Known shortfalls of fixed colours: "theme/foreground/background". The
    // separator line is drawn soft on purpose in every theme; the accent table
    // and the focus edge mixed from it are too pale for white in the light
    // theme, where the vivid wash also brings the muted text on a chosen
    // control just under 4.5; the slider's track and resting ring are soft
    // (its value shows in the accent fill and dot); the instance colour ring
    // and the news bullets have their own fixed colours, meant for the dark
    // themes.
    readonly property var exceptions: [
        "light/line/base", "light/line/surface", "light/line/raised",
        "graphite/line/base", "graphite/line/surface", "graphite/line/raised",
        "oled/line/base", "oled/line/surface", "oled/line/raised",
        "light/edge/surface", "light/edge/raised", "graphite/edge/surface", "graphite/edge/raised", "oled/edge/raised",
        "light/accent/surface", "light/accent/raised", "light/accent/selected", "light/muted/selected",
        "light/slider track/surface", "graphite/slider track/surface", "oled/slider track/surface",
        "light/slider ring/surface", "graphite/slider ring/surface",
        "light/chosen instance colour ring/surface", "light/news snapshot bullet/surface",
        "light/news release bullet/surface", "light/news bullet/surface"
    ]

    function luminance(value) {
        const c = Qt.darker(value, 1)
        const linear = channel => channel <= 0.04045 ? channel / 12.92 : Math.pow((channel + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
    }

    function ratio(a, b) {
        const one = luminance(a)
        const two = luminance(b)
        return (Math.max(one, two) + 0.05) / (Math.min(one, two) + 0.05)
    }

    function cleanup() {
        UiTheme.settings = {}
        testHost.requestColorScheme(0)
    }

    // The lowest ratio of each pair over all accents and accent strengths,
    // keyed "theme/foreground/background".
    function lowest(themeName, settings) {
        const found = {}
        const note = (key, value, least) => {
            if (found[key] === undefined || value < found[key].value)
                found[key] = { value: value, least: least }
        }
        for (const style of ["subtle", "balanced", "vivid"]) {
            for (const accent of UiTheme.accents) {
                UiTheme.settings = Object.assign({ accent: accent.id, accentStyle: style }, settings)
                for (const pair of textPairs) {
                    for (const back of pair.on)
                        note(themeName + "/" + pair.fg + "/" + back, ratio(UiTheme[pair.fg], UiTheme[back]), textRatio)
                }
                for (const pair of shapePairs) {
                    for (const back of pair.on)
                        note(themeName + "/" + pair.fg + "/" + back, ratio(UiTheme[pair.fg], UiTheme[back]), shapeRatio)
                }
                for (const pair of drawnPairs) {
                    const colour = pair.mixed ? pair.mixed() : UiTheme.light ? pair.light : pair.dark
                    for (const back of pair.on)
                        note(themeName + "/" + pair.name + "/" + back, ratio(colour, UiTheme[back]), pair.text ? textRatio : shapeRatio)
                }
            }
        }
        return found
    }

    function test_aa_data() {
        return [
            { tag: "light", theme: "light", settings: { theme: "light" }, scheme: 0 },
            { tag: "graphite", theme: "graphite", settings: { theme: "graphite" }, scheme: 0 },
            { tag: "oled", theme: "oled", settings: { theme: "oled" }, scheme: 0 },
            // The system theme is the light or the graphite one: the same pairs.
            { tag: "system light", theme: "light", settings: { theme: "system" }, scheme: Qt.Light },
            { tag: "system dark", theme: "graphite", settings: { theme: "system" }, scheme: Qt.Dark }
        ]
    }

    function test_aa(data) {
        testHost.requestColorScheme(data.scheme)
        const found = lowest(data.theme, data.settings)
        const failing = []
        const passingExceptions = []
        for (const key of Object.keys(found)) {
            const below = found[key].value < found[key].least
            const excused = exceptions.indexOf(key) >= 0
            if (below && !excused)
                failing.push(key + " " + found[key].value.toFixed(2))
            if (!below && excused)
                passingExceptions.push(key + " " + found[key].value.toFixed(2))
        }
        compare(failing.join(", "), "", "pairs below AA")
        compare(passingExceptions.join(", "), "", "listed shortfalls that now pass")
    }

    function test_ratioOfKnownColours() {
        // Black on white is the largest contrast there is; equal colours the least.
        fuzzyCompare(ratio("#000000", "#ffffff"), 21, 0.001)
        fuzzyCompare(ratio("#777777", "#777777"), 1, 0.001)
        fuzzyCompare(ratio("#767676", "#ffffff"), 4.54, 0.01)
    }
}
