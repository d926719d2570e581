import QtQuick
import QtTest
import "qrc:/qt/qml/VynLauncher/qml/Messages.js" as Messages

TestCase {
    name: "Messages"

    readonly property var catalogue: ({
        "message.failed": "Something went wrong",
        "message.download": "Downloading {file} ({done} of {total})",
        "message.twice": "{name} meets {name}",
        "message.server": "Joining {server}",
        "message.pattern": "{a.b} and {aXb} and {c+}",
        "message.empty": "",
        "common.open": "Open"
    })

    function translate(key) {
        return Object.prototype.hasOwnProperty.call(catalogue, key) ? catalogue[key] : key
    }

    function coded(payload) {
        return "VYN_MESSAGE " + JSON.stringify(payload)
    }

    function test_passesOtherValuesThrough_data() {
        const object = { key: "message.download" }
        return [
            { tag: "undefined", value: undefined },
            { tag: "number", value: 42 },
            { tag: "object", value: object },
            { tag: "plain error", value: "Connection refused" },
            { tag: "prefix later", value: "Error: " + coded({ key: "message.server" }) },
            { tag: "space before prefix", value: " " + coded({ key: "message.server" }) },
            { tag: "prefix without space", value: "VYN_MESSAGE" + JSON.stringify({ key: "message.server" }) },
            { tag: "empty", value: "" }
        ]
    }

    function test_passesOtherValuesThrough(data) {
        verify(Messages.text(data.value, translate) === data.value)
    }

    function test_fallsBack_data() {
        return [
            { tag: "invalid json", value: "VYN_MESSAGE {key:" },
            { tag: "nothing after prefix", value: "VYN_MESSAGE " },
            { tag: "json number", value: "VYN_MESSAGE 3" },
            { tag: "json null", value: "VYN_MESSAGE null" },
            { tag: "key not text", value: coded({ key: 7 }) },
            { tag: "key outside messages", value: coded({ key: "common.open" }) },
            { tag: "key the language lacks", value: coded({ key: "message.unknown" }) },
            { tag: "empty translation", value: coded({ key: "message.empty" }) }
        ]
    }

    function test_fallsBack(data) {
        compare(Messages.text(data.value, translate), "Something went wrong")
    }

    function test_throwingTranslationFallsBack() {
        const value = coded({ key: "message.server", values: { server: "x" } })
        compare(Messages.text(value, function (key) {
            if (key !== "message.failed")
                throw new Error("broken catalogue")
            return "fallback"
        }), "fallback")
    }

    function test_substitutes_data() {
        return [
            { tag: "values", payload: { key: "message.download", values: { file: "pack.zip", done: 3, total: null } },
              expected: "Downloading pack.zip (3 of null)" },
            { tag: "placeholder twice", payload: { key: "message.twice", values: { name: "Alex" } },
              expected: "Alex meets Alex" },
            { tag: "missing value and unused value", payload: { key: "message.download", values: { file: "a.jar", extra: 1 } },
              expected: "Downloading a.jar ({done} of {total})" },
            { tag: "no values", payload: { key: "message.server" }, expected: "Joining {server}" },
            { tag: "null values", payload: { key: "message.server", values: null }, expected: "Joining {server}" },
            { tag: "names with pattern characters", payload: { key: "message.pattern", values: { "a.b": 1, "c+": 2 } },
              expected: "1 and {aXb} and 2" },
            // A substituted value is shown as it is, never scanned again.
            { tag: "value holding a placeholder", payload: { key: "message.server", values: { server: "{x}" } },
              expected: "Joining {x}" },
            { tag: "value holding a later placeholder",
              payload: { key: "message.download", values: { file: "{total}.zip", done: "{file}", total: 9 } },
              expected: "Downloading {total}.zip ({file} of 9)" },
            { tag: "value with replacement patterns", payload: { key: "message.server", values: { server: "$& $1 $$" } },
              expected: "Joining $& $1 $$" }
        ]
    }

    function test_substitutes(data) {
        compare(Messages.text(coded(data.payload), translate), data.expected)
    }
}
