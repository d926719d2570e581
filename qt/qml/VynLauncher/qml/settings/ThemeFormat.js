.pragma library

// Theme codes: the launcher's look as one line of text, which is also the
// theme link the system hands over. The only writer and reader of the format.
// Codes come from outside (command line, a second start, the clipboard, stored
// presets), so every test here looks at own members only, compares exactly and
// never runs anything it reads.

var prefix = "vyn-launcher://theme?data="
const maximumLength = 8192

// The appearance keys in the order of every record and every code written.
const keys = ["theme", "accent", "customAccent", "accentStyle", "controlStyle", "motionStyle",
              "corners", "font", "background", "backgroundStyle", "backgroundIntensity", "motion"]

var defaults = Object.freeze({
    theme: "oled",
    accent: "blue",
    customAccent: "#3b82f6",
    accentStyle: "balanced",
    controlStyle: "sculpted",
    motionStyle: "calm",
    corners: "rounded",
    font: "onest",
    background: "animated",
    backgroundStyle: "waves",
    backgroundIntensity: 60,
    motion: true
})

var choices = Object.freeze({
    theme: Object.freeze(["oled", "graphite", "light", "system"]),
    accent: Object.freeze(["blue", "amethyst", "mint", "rose", "cyan", "amber", "coral", "lime", "indigo",
                           "orchid", "ruby", "silver", "custom"]),
    accentStyle: Object.freeze(["subtle", "balanced", "vivid"]),
    controlStyle: Object.freeze(["sculpted", "matte", "pixel"]),
    motionStyle: Object.freeze(["calm", "spring", "minimal"]),
    corners: Object.freeze(["rounded", "square"]),
    font: Object.freeze(["onest", "pixel"]),
    background: Object.freeze(["animated", "static", "off"]),
    backgroundStyle: Object.freeze(["waves", "stars", "rain", "grid"])
})

const enumerated = ["theme", "accent", "accentStyle", "controlStyle", "motionStyle", "corners", "font",
                    "background", "backgroundStyle"]

function invalid() {
    return new Error("Invalid theme")
}

function owns(object, name) {
    return Object.prototype.hasOwnProperty.call(object, name)
}

// Lists from the host arrive as sequence wrappers, which Array.isArray misses.
function isList(value) {
    return value instanceof Array || Array.isArray(value)
}

function isMap(value) {
    return value !== null && typeof value === "object" && !isList(value)
}

function validate(values) {
    if (!isMap(values))
        throw invalid()
    const names = Object.keys(values)
    for (let i = 0; i < names.length; ++i) {
        if (keys.indexOf(names[i]) < 0)
            throw invalid()
    }
    const result = {}
    for (let i = 0; i < keys.length; ++i) {
        const key = keys[i]
        result[key] = owns(values, key) ? values[key] : defaults[key]
    }
    for (let i = 0; i < enumerated.length; ++i) {
        const key = enumerated[i]
        if (choices[key].indexOf(result[key]) < 0)
            throw invalid()
    }
    if (typeof result.customAccent !== "string" || !/^#[0-9A-Fa-f]{6}$/.test(result.customAccent))
        throw invalid()
    if (typeof result.motion !== "boolean")
        throw invalid()
    const intensity = result.backgroundIntensity
    if (typeof intensity !== "number" || !Number.isInteger(intensity) || intensity < 0 || intensity > 100)
        throw invalid()
    return result
}

function capture(settings) {
    if (!isMap(settings))
        throw invalid()
    const record = {}
    for (let i = 0; i < keys.length; ++i) {
        const key = keys[i]
        const value = owns(settings, key) ? settings[key] : undefined
        record[key] = value === undefined ? defaults[key] : value
    }
    return validate(record)
}

function encode(settings) {
    const record = capture(settings)
    // encodeURIComponent leaves exactly the letters, digits and - _ . ! ~ * ' ( )
    // and writes every other character as upper-case escapes of its UTF-8 bytes.
    return prefix + encodeURIComponent(JSON.stringify({ version: 1, appearance: record }))
}

function decode(text) {
    if (typeof text !== "string" || text.length > maximumLength || text.substring(0, prefix.length) !== prefix)
        throw invalid()
    const data = text.substring(prefix.length)
    // The engine's decoder takes encoded surrogates (lone or as pairs) for
    // characters, which UTF-8 does not allow.
    if (/%ED%[AB][0-9A-F]/i.test(data))
        throw invalid()
    const value = JSON.parse(decodeURIComponent(data))
    if (!isMap(value) || Object.getPrototypeOf(value) !== Object.prototype)
        throw invalid()
    const names = Object.keys(value).sort()
    if (names.length !== 2 || names[0] !== "appearance" || names[1] !== "version")
        throw invalid()
    if (value.version !== 1)
        throw invalid()
    const appearance = value.appearance
    if (isMap(appearance) && Object.getPrototypeOf(appearance) !== Object.prototype)
        throw invalid()
    return validate(appearance)
}
