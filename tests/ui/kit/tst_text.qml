import QtQuick
import QtQuick.Layouts
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 300
    height: 200

    Component { id: textComponent; VynText {} }
    Component { id: glyphComponent; Glyph {} }
    Component { id: providerComponent; ProviderIcon { width: 32; height: 32 } }

    TestCase {
        name: "TextAndGlyphs"
        when: windowShown

        function cleanup() { UiTheme.settings = {} }

        function test_textDefaults() {
            const label = createTemporaryObject(textComponent, root, { text: "<b>bold</b>" })
            compare(label.textFormat, Text.PlainText)
            compare(label.font.family, "Onest")
            compare(label.font.pixelSize, 16)
            compare(label.font.weight, Font.Medium)
            compare(label.color.toString(), "#e8ebf0")
            compare(label.lineHeight, 1)
            label.wrapMode = Text.WordWrap
            compare(label.lineHeight, 1.4)
            UiTheme.settings = { font: "pixel", theme: "light" }
            compare(label.font.family, "Monocraft")
            compare(label.font.weight, Font.Normal)
            compare(label.color.toString(), "#182233")
        }

        function test_glyphSnapping_data() {
            return [
                { tag: "0", size: 0, pixels: 24 }, { tag: "16", size: 16, pixels: 24 }, { tag: "20", size: 20, pixels: 24 },
                { tag: "35", size: 35, pixels: 24 }, { tag: "36", size: 36, pixels: 48 }, { tag: "59", size: 59, pixels: 48 },
                { tag: "60", size: 60, pixels: 72 }, { tag: "83", size: 83, pixels: 72 }
            ]
        }

        function test_glyphSnapping(data) {
            const glyph = createTemporaryObject(glyphComponent, root, { size: data.size })
            compare(glyph.pixels, data.pixels)
            compare(glyph.width, data.pixels)
            compare(glyph.implicitHeight, data.pixels)
            compare(glyph.Layout.minimumWidth, data.pixels)
            const image = glyph.children[0]
            compare(image.width, data.pixels)
            compare(image.sourceSize, Qt.size(24, 24))
            compare(image.smooth, false)
        }

        function test_glyphAddress() {
            const glyph = createTemporaryObject(glyphComponent, root, { name: "search" })
            compare(glyph.children[0].source.toString(), "image://glyph/search/b0b4bd")
            glyph.color = "#FF0000"
            compare(glyph.children[0].source.toString(), "image://glyph/search/ff0000")
            UiTheme.settings = { theme: "light" }
            glyph.color = Qt.binding(() => UiTheme.muted)
            compare(glyph.children[0].source.toString(), "image://glyph/search/566176")
            tryCompare(glyph.children[0], "status", Image.Ready, Quick.ms(5000))
            // No name asks the provider for nothing.
            glyph.name = ""
            compare(glyph.children[0].source.toString(), "")
            compare(glyph.children[0].status, Image.Null)
        }

        function test_providerIcon_data() {
            return [
                { tag: "openai dark", provider: "openai", theme: "oled", file: "provider-openai.svg", layer: false },
                { tag: "openai light", provider: "openai", theme: "light", file: "provider-openai.svg", layer: true },
                { tag: "gemini light", provider: "gemini", theme: "light", file: "provider-gemini.svg", layer: false },
                { tag: "custom graphite", provider: "custom", theme: "graphite", file: "provider-custom.svg", layer: false },
                { tag: "unknown id", provider: "../icons/close", theme: "oled", file: "provider-custom.svg", layer: false }
            ]
        }

        function test_providerIcon(data) {
            UiTheme.settings = { theme: data.theme }
            const icon = createTemporaryObject(providerComponent, root, { provider: data.provider })
            compare(icon.source.toString(), core.assets + data.file)
            compare(icon.layer.enabled, data.layer)
            if (!testHost.supportsImageFormat("svg"))
                skip("no SVG image plug-in in this build environment")
            tryCompare(icon, "status", Image.Ready, Quick.ms(5000))
            if (data.provider === "openai") {
                // A point on the logo's ring: light as drawn, black once darkened.
                waitForRendering(icon, Quick.ms(5000))
                const ink = grabImage(icon).pixel(16, 5)
                verify(data.layer ? ink.r < 0.2 : ink.r > 0.8, "ring colour " + ink)
            }
        }
    }
}
