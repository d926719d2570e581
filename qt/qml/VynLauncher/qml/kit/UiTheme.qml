pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// The one place where the interface's look is decided: the stored appearance
// settings with the live preview laid over them, turned into colour roles.
QtObject {
    id: theme

    property var settings: ({})
    property var preview: ({})
    property int previewIntensity: -1

    readonly property var appearance: {
        const merged = {}
        const stored = theme.settings || {}
        for (const key of Object.keys(stored))
            merged[key] = stored[key]
        const draft = theme.preview || {}
        for (const key of Object.keys(draft))
            merged[key] = draft[key]
        return merged
    }

    readonly property bool followsSystem: appearance.theme === "system"
    readonly property bool light: appearance.theme === "light"
                                  || (followsSystem && Qt.styleHints.colorScheme === Qt.Light)
    readonly property bool graphite: appearance.theme === "graphite" || (followsSystem && !light)

    readonly property color base: light ? "#f5f5f5" : graphite ? "#111111" : "#000000"
    readonly property color surface: light ? "#ffffff" : graphite ? "#191919" : "#101010"
    readonly property color raised: light ? "#f4f4f4" : graphite ? "#242424" : "#1c1c1c"
    readonly property color text: light ? "#182233" : "#e8ebf0"
    readonly property color muted: light ? "#566176" : "#b0b4bd"
    readonly property color line: light ? "#d5dce7" : "#353535"
    readonly property color danger: light ? "#9b2846" : "#efb0bd"
    readonly property color success: light ? "#276b4c" : "#91cbaa"
    readonly property color panel: surface

    readonly property var accents: [
        { id: "blue", color: "#3b82f6", nameKey: "appearance.color.blue" },
        { id: "amethyst", color: "#a277ec", nameKey: "appearance.color.amethyst" },
        { id: "mint", color: "#38b998", nameKey: "appearance.color.mint" },
        { id: "rose", color: "#e17da7", nameKey: "appearance.color.rose" },
        { id: "cyan", color: "#25b9d3", nameKey: "appearance.color.cyan" },
        { id: "amber", color: "#e9a93d", nameKey: "appearance.color.amber" },
        { id: "coral", color: "#ed795e", nameKey: "appearance.color.coral" },
        { id: "lime", color: "#9abf40", nameKey: "appearance.color.lime" },
        { id: "indigo", color: "#7779ed", nameKey: "appearance.color.indigo" },
        { id: "orchid", color: "#cd77d9", nameKey: "appearance.color.orchid" },
        { id: "ruby", color: "#e35b77", nameKey: "appearance.color.ruby" },
        { id: "silver", color: "#a5b4ca", nameKey: "appearance.color.silver" }
    ]

    readonly property color accent: {
        const chosen = appearance.accent
        const custom = appearance.customAccent === undefined || appearance.customAccent === null
                ? "" : String(appearance.customAccent)
        if (chosen === "custom" && /^#[0-9a-fA-F]{6}$/.test(custom))
            return custom
        for (const entry of accents) {
            if (entry.id === chosen)
                return entry.color
        }
        return accents[0].color
    }
    readonly property real wash: appearance.accentStyle === "subtle" ? 0.07
                                 : appearance.accentStyle === "vivid" ? 0.22 : 0.12
    readonly property color action: light ? accent : mix(accent, "#ffffff", 0.38)
    readonly property color selected: mix(raised, accent, wash)
    readonly property color edge: mix(line, accent, 0.55)
    readonly property color hover: mix(raised, text, 0.05)
    readonly property color accentHover: mix(accent, "#ffffff", 0.18)
    readonly property color accentInk: contrastInk(action)
    readonly property color errorSurface: mix(surface, light ? "#cd3655" : "#9c4057", 0.12)
    readonly property color successSurface: mix(surface, "#4caa7d", 0.1)

    readonly property string controlStyle: appearance.controlStyle ? String(appearance.controlStyle) : "sculpted"
    readonly property bool sculpted: controlStyle === "sculpted"
    readonly property bool pixelControls: controlStyle === "pixel"
    readonly property real surfaceLight: sculpted ? (light ? 0.025 : 0.065) : 0
    readonly property real innerEdge: sculpted ? 0.045 : 0

    readonly property bool pixelFont: appearance.font === "pixel"
    readonly property string fontFamily: pixelFont ? "Monocraft" : "Onest"

    readonly property real fieldIntensity: {
        const draft = theme.preview || {}
        if (Object.prototype.hasOwnProperty.call(draft, "backgroundIntensity"))
            return Number(draft.backgroundIntensity) / 100
        if (previewIntensity >= 0)
            return previewIntensity / 100
        if (Object.prototype.hasOwnProperty.call(appearance, "backgroundIntensity"))
            return Number(appearance.backgroundIntensity) / 100
        return 0.6
    }

    // The tinted interface icon of that name; none for an empty name, which
    // would otherwise ask the provider for an image it cannot make.
    function glyphSource(name: string, tint: color): string {
        return name ? "image://glyph/" + name + "/" + tint.toString().substring(1) : ""
    }

    function mix(background: color, foreground: color, amount: real): color {
        const top = Qt.darker(foreground, 1)
        return Qt.tint(background, Qt.rgba(top.r, top.g, top.b, amount))
    }

    function contrastInk(color: color): string {
        const c = Qt.darker(color, 1)
        const linear = channel => channel <= 0.04045 ? channel / 12.92 : Math.pow((channel + 0.055) / 1.055, 2.4)
        const luminance = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        return luminance > 0.179 ? "#090d14" : "#ffffff"
    }

    function radius(value: real): real {
        if (pixelControls || appearance.corners === "square")
            return 3
        return value
    }

    function fontSize(value: real): real {
        return Math.max(16, value)
    }
}
