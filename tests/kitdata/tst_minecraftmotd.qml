import QtQuick
import QtTest
import VynLauncher

TestCase {
    name: "MinecraftMotd"

    readonly property string gray: "#aaaaaa"
    readonly property string gold: "#ffaa00"
    readonly property string red: "#ff5555"
    readonly property string blue: "#5555ff"

    function run(color, markup) {
        return "<font color=\"" + color + "\">" + markup + "</font>"
    }

    function repeat(text, count) {
        let out = ""
        for (let i = 0; i < count; ++i)
            out += text
        return out
    }

    function test_exports() {
        compare(MinecraftMotd.legacy.length, 16)
        compare(MinecraftMotd.colors[MinecraftMotd.legacy[6]], "#ffaa00")
        compare(MinecraftMotd.colors[MinecraftMotd.legacy[15]], "#ffffff")
        compare(MinecraftMotd.colors.light_purple, "#ff55ff")
        verify(MinecraftMotd.isList([]))
        verify(MinecraftMotd.isList({ length: 2 }))
        verify(!MinecraftMotd.isList({ length: 1.5 }))
        verify(!MinecraftMotd.isList({ length: -1 }))
        verify(!MinecraftMotd.isList("text"))
        verify(!MinecraftMotd.isList(null))
    }

    function test_legacy_data() {
        return [
            { tag: "empty", value: "", expected: "" },
            { tag: "plain", value: "Hello", expected: run(gray, "Hello") },
            { tag: "colour then bold", value: "\u00a76Gold \u00a7lBold",
              expected: run(gold, "Gold&#160;") + run(gold, "<b>Bold</b>") },
            { tag: "colour clears bold", value: "\u00a7lBold\u00a76Gold",
              expected: run(gray, "<b>Bold</b>") + run(gold, "Gold") },
            { tag: "upper-case codes", value: "\u00a7C\u00a7Lx", expected: run(red, "<b>x</b>") },
            { tag: "x form", value: "\u00a7x\u00a7F\u00a7F\u00a70\u00a70\u00a70\u00a70Red", expected: run("#ff0000", "Red") },
            { tag: "hash form", value: "\u00a7#FF0000Red", expected: run("#ff0000", "Red") },
            { tag: "short x form", value: "\u00a7x\u00a7F!", expected: run(gray, "\u00a7x") + run("#ffffff", "!") },
            { tag: "every flag", value: "\u00a7l\u00a7m\u00a7n\u00a7oX",
              expected: run(gray, "<b><i><u><s>X</s></u></i></b>") },
            { tag: "reset", value: "\u00a76\u00a7la\u00a7rb", expected: run(gold, "<b>a</b>") + run(gray, "b") },
            { tag: "obfuscated consumed", value: "a\u00a7kb", expected: run(gray, "a") + run(gray, "b") },
            { tag: "unknown code stays", value: "\u00a7zx", expected: run(gray, "\u00a7zx") },
            { tag: "two of three lines", value: "one\ntwo\r\nthree",
              expected: run(gray, "one") + "<br>" + run(gray, "two") },
            { tag: "lone carriage return", value: "one\rtwo", expected: run(gray, "one") + "<br>" + run(gray, "two") },
            { tag: "empty part after break", value: "one\n", expected: run(gray, "one") + "<br>" + run(gray, "") },
            { tag: "escaping", value: "<b onclick=\"x\">&amp;</b>",
              expected: run(gray, "&lt;b&#160;onclick=&quot;x&quot;&gt;&amp;amp;&lt;/b&gt;") },
            { tag: "spaces survive", value: "a  b", expected: run(gray, "a&#160;&#160;b") },
            { tag: "control characters", value: "a\u0001b\tc\u007f\u001b", expected: run(gray, "ab\tc") },
            { tag: "number", value: 12, expected: run(gray, "12") },
            { tag: "undefined", value: undefined, expected: "" },
            { tag: "null", value: null, expected: "" }
        ]
    }

    function test_legacy(data) {
        compare(MinecraftMotd.render(data.value, false), data.expected)
    }

    function test_shadow_data() {
        return [
            { tag: "gold", value: "\u00a76x", expected: run("#3f2a00", "x") },
            { tag: "gray", value: "x", expected: run("#2a2a2a", "x") },
            { tag: "white", value: { text: "x", color: "white" }, expected: run("#3f3f3f", "x") },
            { tag: "hex", value: { text: "x", color: "#0a0b0c" }, expected: run("#020203", "x") }
        ]
    }

    function test_shadow(data) {
        compare(MinecraftMotd.render(data.value, true), data.expected)
    }

    function test_components_data() {
        return [
            { tag: "styled text", value: { text: "Hi", color: "gold", bold: true },
              expected: run(gold, "<b>Hi</b>") },
            { tag: "extra inherits", value: { text: "Hi", color: "gold", bold: true, extra: [{ text: "!", italic: true }] },
              expected: run(gold, "<b>Hi</b>") + run(gold, "<b><i>!</i></b>") },
            { tag: "first element parents the list",
              value: [{ text: "A", color: "red", extra: ["B"] }, "C", { text: "D", color: "blue" }],
              expected: run(red, "A") + run(red, "B") + run(red, "C") + run(blue, "D") },
            { tag: "codes end with their text", value: { text: "a\u00a7rb", color: "gold", bold: true, extra: ["c"] },
              expected: run(gold, "<b>a</b>") + run(gray, "b") + run(gold, "<b>c</b>") },
            { tag: "hex colour lower-cased", value: { text: "x", color: "#FF00AA" }, expected: run("#ff00aa", "x") },
            { tag: "colour name any case", value: { text: "x", color: "Dark_Red" }, expected: run("#aa0000", "x") },
            { tag: "short hex ignored", value: { text: "x", color: "#fff" }, expected: run(gray, "x") },
            { tag: "prototype name ignored", value: { text: "x", color: "constructor" }, expected: run(gray, "x") },
            { tag: "markup in colour ignored", value: { text: "x", color: "red\"><b>" }, expected: run(gray, "x") },
            { tag: "non-boolean flag ignored", value: { text: "x", bold: "true", color: "red", extra: [{ text: "y", bold: 1 }] },
              expected: run(red, "x") + run(red, "y") },
            { tag: "flag turned off", value: { text: "", bold: true, extra: [{ text: "y", bold: false }] },
              expected: run(gray, "y") },
            { tag: "fallback", value: { fallback: "fb", color: "blue" }, expected: run(blue, "fb") },
            { tag: "text before fallback", value: { text: "t", fallback: "fb" }, expected: run(gray, "t") },
            { tag: "non-text text uses fallback", value: { text: 5, fallback: "fb" }, expected: run(gray, "fb") },
            { tag: "scalars in a list", value: [1, true, null, "s"],
              expected: run(gray, "1") + run(gray, "true") + run(gray, "s") },
            { tag: "unknown fields", value: { translate: "chat.type", score: { name: "x" } }, expected: "" },
            { tag: "empty list", value: [], expected: "" },
            { tag: "list-like object", value: { length: 2, 0: "a", 1: "b" }, expected: run(gray, "a") + run(gray, "b") },
            { tag: "line break across components", value: ["one\n", "two\nthree", "four"],
              expected: run(gray, "one") + "<br>" + run(gray, "") + run(gray, "two") }
        ]
    }

    function test_components(data) {
        compare(MinecraftMotd.render(data.value, false), data.expected)
    }

    Text { id: styled; textFormat: Text.StyledText; font.pixelSize: 16 }
    Text { id: plain; textFormat: Text.PlainText; font.pixelSize: 16 }

    // What Text makes of the markup is the server's text, character for character.
    function test_styledTextShowsTheTextLiterally_data() {
        return [
            { tag: "spaces", value: "a  b   c", shown: "a\u00a0\u00a0b\u00a0\u00a0\u00a0c" },
            { tag: "markup and entities", value: "<b>x</b> &amp; \"q\" <br>", shown: "<b>x</b>\u00a0&amp;\u00a0\"q\"\u00a0<br>" },
            { tag: "styles", value: "\u00a7l\u00a7m\u00a7n\u00a7oab", shown: "ab" }
        ]
    }

    function test_styledTextShowsTheTextLiterally(data) {
        styled.text = MinecraftMotd.render(data.value, false)
        plain.text = data.shown
        plain.font.bold = styled.text.indexOf("<b>") >= 0
        plain.font.italic = plain.font.bold
        compare(styled.lineCount, 1)
        fuzzyCompare(styled.implicitWidth, plain.implicitWidth, 1)
        verify(styled.implicitWidth > 0)
    }

    function test_inputIsNotModified() {
        const value = { text: "a", extra: [{ text: "b" }] }
        MinecraftMotd.render(value, false)
        compare(JSON.stringify(value), "{\"text\":\"a\",\"extra\":[{\"text\":\"b\"}]}")
    }

    function test_cycleRendersNothing() {
        const value = { text: "x" }
        value.extra = [value]
        compare(MinecraftMotd.render(value, false), "")
    }

    function test_characterCap() {
        compare(MinecraftMotd.render(repeat("a", 3000), false), run(gray, repeat("a", 2048)))
        // Counted before escaping.
        compare(MinecraftMotd.render(repeat("<", 3000), false), run(gray, repeat("&lt;", 2048)))
        compare(MinecraftMotd.render([repeat("a", 2000), { text: repeat("b", 100), color: "red" }, "c"], false),
                run(gray, repeat("a", 2000)) + run(red, repeat("b", 48)))
        // A character outside the basic plane is never cut in half.
        compare(MinecraftMotd.render(repeat("a", 2047) + "\ud83d\ude00", false), run(gray, repeat("a", 2047)))
    }

    function test_nodeCap() {
        const list = []
        for (let i = 0; i < 600; ++i)
            list.push("x")
        // The list itself and 511 of its elements fill the 512 nodes.
        compare(MinecraftMotd.render(list, false), repeat(run(gray, "x"), 511))
        const huge = { length: 1e9, 0: "a" }
        compare(MinecraftMotd.render(huge, false), run(gray, "a"))
    }

    function test_depthCap() {
        const root = { text: "0" }
        let node = root
        for (let depth = 1; depth < 40; ++depth) {
            const child = { text: String(depth) }
            node.extra = [child]
            node = child
        }
        let expected = ""
        for (let depth = 0; depth <= 24; ++depth)
            expected += run(gray, String(depth))
        compare(MinecraftMotd.render(root, false), expected)
    }
}
