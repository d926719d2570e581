import QtQuick
import QtTest
import "qrc:/qt/qml/VynLauncher/qml/ThemeFormat.js" as ThemeFormat

// Theme codes come from outside: every way a code can be wrong is one row of
// the table, and what a good code gives back is compared whole.
TestCase {
    name: "ThemeFormat"

    readonly property string prefix: "vyn-launcher://theme?data="
    readonly property var order: ["theme", "accent", "customAccent", "accentStyle", "controlStyle", "motionStyle",
                                  "corners", "font", "background", "backgroundStyle", "backgroundIntensity", "motion"]

    function code(json) {
        return prefix + encodeURIComponent(json)
    }

    function withAppearance(appearance) {
        return code(JSON.stringify({ version: 1, appearance: appearance }))
    }

    function defaultsWith(changes) {
        return Object.assign({}, ThemeFormat.defaults, changes || {})
    }

    // The message of what `call` throws, or null when it returns.
    function failure(call) {
        try {
            call()
        } catch (e) {
            return String(e.message)
        }
        return null
    }

    // A code of exactly `length` characters: an empty appearance padded with
    // JSON white space, which decodes to itself.
    function paddedCode(length) {
        const head = prefix + "%7B%22version%22%3A1%2C%22appearance%22%3A%7B%7D"
        return head + " ".repeat(length - head.length - 3) + "%7D"
    }

    function test_defaultCode() {
        const text = ThemeFormat.encode({})
        compare(text.length, 464)
        verify(text.startsWith(prefix + "%7B%22version%22%3A1%2C%22appearance%22%3A%7B%22theme%22%3A%22oled%22%2C"))
        verify(text.endsWith("%22motion%22%3Atrue%7D%7D"))
        compare(decodeURIComponent(text.substring(prefix.length)).length, 280)
        verify(/^[!-~]+$/.test(text), "printable ASCII without spaces")
        compare(Object.keys(ThemeFormat.defaults), order)
        compare(Object.keys(ThemeFormat.choices),
                ["theme", "accent", "accentStyle", "controlStyle", "motionStyle", "corners", "font", "background",
                 "backgroundStyle"])
    }

    function test_decode_data() {
        const bad = "Invalid theme"
        return [
            // Length, prefix and the outer object.
            { tag: "exactly 8192 characters", text: paddedCode(8192), result: defaultsWith() },
            // A bad escape in it would fail otherwise: the length is tested first.
            { tag: "8193 characters, before decoding", text: paddedCode(8193 - 2) + "%Z", error: bad },
            { tag: "prefix in other case", text: "VYN-launcher://theme?data=" + encodeURIComponent('{"version":1,"appearance":{}}'), error: bad },
            { tag: "no prefix", text: encodeURIComponent('{"version":1,"appearance":{}}'), error: bad },
            { tag: "leading space", text: " " + withAppearance({}), error: bad },
            { tag: "trailing space is JSON white space", text: withAppearance({}) + " ", result: defaultsWith() },
            { tag: "not a string", text: null, error: bad },
            { tag: "plain JSON without escapes", text: prefix + '{"version":1,"appearance":{"theme":"light"}}',
              result: defaultsWith({ theme: "light" }) },
            { tag: "plus is no space", text: prefix + '{"version":1,+"appearance":{}}', platform: true },
            { tag: "escape without two digits", text: prefix + "%7B%2", platform: true },
            { tag: "escape with a non-hex digit", text: prefix + "%7B%2G", platform: true },
            { tag: "malformed JSON", text: code('{"version":1,"appearance":{}'), platform: true },
            { tag: "third member", text: code('{"version":1,"appearance":{},"extra":0}'), error: bad },
            { tag: "no appearance", text: code('{"version":1}'), error: bad },
            { tag: "version 2", text: code('{"version":2,"appearance":{}}'), error: bad },
            { tag: "version as text", text: code('{"version":"1","appearance":{}}'), error: bad },
            { tag: "version last", text: code('{"appearance":{},"version":1}'), result: defaultsWith() },
            { tag: "top-level array", text: code('[1]'), error: bad },
            { tag: "top-level string", text: code('"x"'), error: bad },
            { tag: "top-level number", text: code('1'), error: bad },
            { tag: "top-level null", text: code('null'), error: bad },
            { tag: "top-level __proto__", text: code('{"version":1,"appearance":{},"__proto__":{}}'), error: bad },
            // The appearance record.
            { tag: "empty appearance", text: withAppearance({}), result: defaultsWith() },
            { tag: "appearance null", text: code('{"version":1,"appearance":null}'), error: bad },
            { tag: "appearance array", text: code('{"version":1,"appearance":[]}'), error: bad },
            { tag: "unknown key", text: withAppearance({ theme: "light", language: "en" }), error: bad },
            { tag: "__proto__ key", text: code('{"version":1,"appearance":{"__proto__":{"theme":"light"}}}'), error: bad },
            { tag: "toString key", text: code('{"version":1,"appearance":{"toString":"x"}}'), error: bad },
            { tag: "upper-case custom accent kept", text: withAppearance({ customAccent: "#ABCDEF" }),
              result: defaultsWith({ customAccent: "#ABCDEF" }) },
            { tag: "three digits", text: withAppearance({ customAccent: "#abc" }), error: bad },
            { tag: "six digits without #", text: withAppearance({ customAccent: "3b82f6" }), error: bad },
            { tag: "seven digits under a named accent", text: withAppearance({ accent: "mint", customAccent: "#3b82f6a" }), error: bad },
            { tag: "digits then a line break", text: withAppearance({ customAccent: "#3b82f6\n" }), error: bad },
            { tag: "intensity 0", text: withAppearance({ backgroundIntensity: 0 }), result: defaultsWith({ backgroundIntensity: 0 }) },
            { tag: "intensity 100", text: withAppearance({ backgroundIntensity: 100 }), result: defaultsWith({ backgroundIntensity: 100 }) },
            { tag: "intensity -1", text: withAppearance({ backgroundIntensity: -1 }), error: bad },
            { tag: "intensity 101", text: withAppearance({ backgroundIntensity: 101 }), error: bad },
            { tag: "intensity 50.5", text: withAppearance({ backgroundIntensity: 50.5 }), error: bad },
            { tag: "intensity as text", text: withAppearance({ backgroundIntensity: "60" }), error: bad },
            { tag: "motion as text", text: withAppearance({ motion: "true" }), error: bad },
            { tag: "accent with a capital", text: withAppearance({ accent: "Blue" }), error: bad },
            { tag: "every key set", text: withAppearance({ motion: false, theme: "system", accent: "custom", customAccent: "#00ff7F",
                                                           accentStyle: "vivid", controlStyle: "pixel", motionStyle: "minimal",
                                                           corners: "square", font: "pixel", background: "off",
                                                           backgroundStyle: "grid", backgroundIntensity: 7 }),
              result: { theme: "system", accent: "custom", customAccent: "#00ff7F", accentStyle: "vivid", controlStyle: "pixel",
                        motionStyle: "minimal", corners: "square", font: "pixel", background: "off", backgroundStyle: "grid",
                        backgroundIntensity: 7, motion: false } },
            // Escapes that are not UTF-8: surrogates, which the engine's decoder
            // would take, and those it refuses itself.
            { tag: "encoded lone surrogate", text: prefix + '{"version":1,"appearance":{"theme":"%ED%A0%80"}}', error: bad },
            { tag: "encoded low surrogate, lower case", text: prefix + '{"version":1,"appearance":{"theme":"%ed%bf%bf"}}', error: bad },
            { tag: "encoded surrogate pair (CESU-8)", text: prefix + '{"version":1,"appearance":{"theme":"%ED%A0%80%ED%B0%80"}}', error: bad },
            { tag: "overlong", text: prefix + '{"version":1,"appearance":{"theme":"%C0%AF"}}', platform: true },
            { tag: "cut sequence", text: prefix + '{"version":1,"appearance":{"theme":"%E2%82"}}', platform: true },
            { tag: "above U+10FFFF", text: prefix + '{"version":1,"appearance":{"theme":"%F4%90%80%80"}}', platform: true },
            { tag: "valid non-ASCII escape still reaches the checks", text: prefix + '{"version":1,"appearance":{"theme":"%E2%82%AC"}}', error: bad },
        ]
    }

    function test_decode(data) {
        let result = null
        const message = failure(() => { result = ThemeFormat.decode(data.text) })
        if (data.result) {
            compare(message, null)
            compare(result, data.result)
            compare(Object.keys(result), order)
        } else if (data.platform) {
            verify(message !== null)
            verify(message !== "Invalid theme", message)
        } else {
            compare(message, data.error)
        }
    }

    function test_engineTakesEncodedSurrogates() {
        // Why decode looks at surrogate escapes itself; if this starts failing
        // the engine has learnt to refuse them and the check is redundant.
        compare(decodeURIComponent("%ED%A0%80").length, 1)
    }

    function test_validate_data() {
        const inherited = Object.create({ theme: "light" })
        inherited.accent = "mint"
        return [
            { tag: "null", values: null, error: true },
            { tag: "array", values: [], error: true },
            { tag: "string", values: "oled", error: true },
            { tag: "inherited member ignored", values: inherited, result: defaultsWith({ accent: "mint" }) },
            { tag: "own toString", values: { toString: () => "x" }, error: true },
            { tag: "null value", values: { theme: null }, error: true },
            { tag: "partial record completed", values: { corners: "square" }, result: defaultsWith({ corners: "square" }) },
        ]
    }

    function test_validate(data) {
        let result = null
        const message = failure(() => { result = ThemeFormat.validate(data.values) })
        if (data.error) {
            compare(message, "Invalid theme")
        } else {
            compare(message, null)
            compare(result, data.result)
            compare(Object.keys(result), order)
        }
    }

    function test_captureAndEncode() {
        const settings = { language: "uk", themePresets: [1], intro: false, uiSounds: true,
                           theme: "light", accent: "rose", backgroundIntensity: 33 }
        const captured = ThemeFormat.capture(settings)
        compare(captured, defaultsWith({ theme: "light", accent: "rose", backgroundIntensity: 33 }))
        // Every non-appearance key stays out of the code.
        const text = ThemeFormat.encode(settings)
        const json = decodeURIComponent(text.substring(prefix.length))
        verify(json.indexOf("language") < 0 && json.indexOf("intro") < 0 && json.indexOf("uiSounds") < 0, json)
        verify(json.indexOf(" ") < 0)
        compare(ThemeFormat.decode(text), captured)

        compare(failure(() => ThemeFormat.capture({ font: null })), "Invalid theme")
        compare(failure(() => ThemeFormat.encode({ customAccent: "#abc" })), "Invalid theme")
        compare(failure(() => ThemeFormat.capture(null)), "Invalid theme")
    }

    function test_roundTrip_data() {
        return [
            { tag: "defaults", values: {} },
            { tag: "custom accent in upper case", values: { accent: "custom", customAccent: "#A1B2C3" } },
            { tag: "motion off, extremes", values: { motion: false, backgroundIntensity: 0, theme: "graphite" } },
            { tag: "with other keys", values: { language: "ru", font: "pixel", backgroundStyle: "rain" } },
        ]
    }

    function test_roundTrip(data) {
        compare(ThemeFormat.decode(ThemeFormat.encode(data.values)), ThemeFormat.capture(data.values))
    }

    function test_resultsAreFresh() {
        const first = ThemeFormat.decode(withAppearance({}))
        first.theme = "light"
        const second = ThemeFormat.decode(withAppearance({}))
        compare(second.theme, "oled")
        compare(ThemeFormat.defaults.theme, "oled")
        verify(first !== second)
    }
}
