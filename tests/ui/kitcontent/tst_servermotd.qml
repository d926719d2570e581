import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 600
    height: 300

    Component { id: motdComponent; ServerMotd { x: 10; y: 10; width: 420 } }

    TestCase {
        name: "ServerMotd"
        when: windowShown

        function shadowOf(motd) { return findChild(motd, "server-motd-shadow") }
        function textOf(motd) { return findChild(motd, "server-motd-text") }

        // Each row: a MOTD, the line count the view lays out and the script type it reports.
        function test_geometry_data() {
            return [
                { tag: "default", value: undefined, lines: 1, type: "string", empty: true },
                { tag: "one line", value: "§6A Minecraft Server", lines: 1, type: "string" },
                { tag: "two lines", value: "§aWelcome\n§7to the server", lines: 2, type: "string" },
                { tag: "third line dropped", value: "one\r\ntwo\rthree", lines: 2, type: "string" },
                { tag: "component", value: { text: "Hub", color: "gold", extra: [{ text: "\nplay", bold: true }] }, lines: 2, type: "object" },
                { tag: "list", value: [{ text: "red", color: "red" }, " too"], lines: 1, type: "object" },
                { tag: "long line elides", value: "x".repeat(300), lines: 1, type: "string" }
            ]
        }

        function test_geometry(data) {
            const motd = createTemporaryObject(motdComponent, root, data.value === undefined ? {} : { value: data.value })
            compare(motd.objectName, "server-motd")
            compare(motd.height, 50)
            verify(motd.clip)
            const geometry = motd.captureGeometry()
            compare(geometry.width, 420)
            compare(geometry.height, 50)
            compare(geometry.visible, true)
            compare(geometry.sourceType, data.type)
            compare(geometry.formatted, motd.formatted)
            compare(geometry.formatted === "", data.empty === true)
            compare(geometry.textWidth, 419)
            compare(geometry.textHeight, 49)
            compare(geometry.lines, data.lines)
            compare(geometry.font, "Monocraft")
            const line = textOf(motd)
            compare(geometry.contentHeight, line.contentHeight)
            if (!data.empty)
                verify(geometry.contentHeight >= data.lines * 16, "line height 1.25 of a 16 px font per line")
            compare(line.truncated, data.tag === "long line elides")

            const shadow = shadowOf(motd)
            compare(Qt.point(shadow.x, shadow.y), Qt.point(1, 1))
            compare(Qt.point(line.x, line.y), Qt.point(0, 0))
            compare(shadow.width, 419)
            compare(shadow.lineCount, data.lines)
            compare(shadow.text, MinecraftMotd.render(motd.value, true))
            compare(line.text, MinecraftMotd.render(motd.value, false))
            verify(motd.children.indexOf(shadow) < motd.children.indexOf(line), "the shadow is drawn first")
        }

        function test_twoLinesTallerThanOne() {
            const one = createTemporaryObject(motdComponent, root, { value: "one" })
            const two = createTemporaryObject(motdComponent, root, { value: "one\ntwo" })
            fuzzyCompare(two.captureGeometry().contentHeight, 2 * one.captureGeometry().contentHeight, 1)
        }

        function test_followsValue() {
            const motd = createTemporaryObject(motdComponent, root)
            motd.value = { text: "Lobby", color: "#FF0000" }
            compare(motd.formatted, "<font color=\"#ff0000\">Lobby</font>")
            compare(shadowOf(motd).text, "<font color=\"#3f0000\">Lobby</font>")
            motd.width = 200
            compare(motd.captureGeometry().textWidth, 199)
            compare(shadowOf(motd).width, 199)
            motd.visible = false
            compare(motd.captureGeometry().visible, false)
        }

        // Markup in the server's text stays text: no link, no picture, no switch to
        // another text format, even for a value that looks like a whole document.
        function test_serverMarkupStaysText_data() {
            return [
                { tag: "link", value: "<a href=\"https://example.com\">free ranks</a>" },
                { tag: "picture", value: "<img src=\"file:///etc/hostname\" width=300 height=40>" },
                { tag: "document", value: "<html><body><h1>Big</h1></body></html>" },
                { tag: "in a component", value: { text: "<a href='https://example.com'>x</a>", extra: ["<b>y</b>"] } }
            ]
        }

        function test_serverMarkupStaysText(data) {
            const motd = createTemporaryObject(motdComponent, root, { value: data.value })
            for (const line of [textOf(motd), shadowOf(motd)]) {
                compare(line.textFormat, Text.StyledText)
                verify(line.text.indexOf("&lt;") >= 0, line.text)
                verify(!/<(a|img|html|h1)[\s>]/.test(line.text), line.text)
                compare(line.linkAt(line.width / 2, line.height / 2), "")
                compare(line.lineCount, 1)
            }
            waitForRendering(motd, Quick.ms(5000))
        }
    }
}
