import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The file details dialog, opened through the store as the instance page opens
// it, and the store's size texts it shows.
TestCase {
    name: "FileDetails"
    when: windowShown

    property var store: null

    readonly property var mod: ({
        title: "Sodium <b>Extra</b>", filename: "sodium-extra-0.6.0+mc1.21.4.jar", size: 1536, kind: "mod",
        version: "0.6.0", source: "modrinth", enabled: true, description: "Extra options for <i>Sodium</i>.",
        authors: ["FlashyReese", "<script>"], icon: "https://cdn.example.org/sodium-extra.png"
    })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
    }

    function open(file) {
        store.showContentDetails(file)
        const dialog = store.ensureFileDetails()
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        return dialog
    }

    function visibleTexts(root) {
        return Quick.findAll(root, item => item.visible && typeof item.text === "string" && item.hasOwnProperty("textFormat"))
    }

    function test_rowsAndCopy() {
        const file = JSON.parse(JSON.stringify(mod))
        const dialog = open(file)
        compare(dialog.objectName, "file-details-dialog")
        compare(dialog.title, "Sodium <b>Extra</b>")
        compare(dialog.fields(), [
            { nameKey: "interface.version", value: "0.6.0" },
            { nameKey: "copy.minecraftLauncher.file", value: "sodium-extra-0.6.0+mc1.21.4.jar" },
            { nameKey: "copy.minecraftLauncher.size", value: "1.5 KB" },
            { nameKey: "copy.minecraftLauncher.source", value: "modrinth" },
            { nameKey: "copy.minecraftLauncher.status", value: "Enabled" }
        ])
        // A copy: later changes of the record do not reach the dialog.
        file.title = "Changed"
        file.authors.push("Someone")
        compare(dialog.file.title, "Sodium <b>Extra</b>")
        compare(dialog.file.authors.length, 2)

        // Shown again while open: the new file, with its world as a sixth row.
        store.showContentDetails({ title: "Pack", filename: "pack.zip", size: 0, enabled: false, world: "New World" })
        compare(dialog.title, "Pack")
        const rows = dialog.fields()
        compare(rows.length, 6)
        compare(rows[5], { nameKey: "interface.world", value: "New World" })
        compare(rows[4].value, "Disabled")
    }

    function test_fallbacks() {
        const dialog = open({ filename: "local.jar", enabled: true })
        const rows = dialog.fields()
        compare(rows.length, 5)
        compare(rows[0].value, "Not specified")
        compare(rows[2].value, "0 B")
        compare(rows[3].value, "Local file")
        const description = visibleTexts(dialog.contentItem).filter(item => item.text === "The file has no description.")
        compare(description.length, 1)
        // No authors line at all: the line under the description is hidden.
        const authors = description[0].parent.children[1]
        compare(authors.text, "")
        verify(!authors.visible)
        compare(dialog.picture(), "")
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    // Everything of the record is text: markup shows as written.
    function test_markupVerbatim() {
        const dialog = open(mod)
        wait(50)
        const texts = visibleTexts(dialog.contentItem)
        const description = texts.filter(item => item.text === "Extra options for <i>Sodium</i>.")
        compare(description.length, 1)
        compare(description[0].textFormat, Text.PlainText)
        compare(texts.filter(item => item.text === "FlashyReese, <script>").length, 1)
        const heading = Quick.findAll(dialog.contentItem, item => item.text === "Sodium <b>Extra</b>")
        verify(heading.length > 0)
        for (const item of heading)
            compare(item.textFormat, Text.PlainText)
    }

    function test_picture_data() {
        return [
            { tag: "web icon", icon: "https://cdn.example.org/a.png", iconUrl: "", expected: "https://cdn.example.org/a.png" },
            { tag: "inline icon", icon: "data:image/png;base64,AAAA", iconUrl: "", expected: "data:image/png;base64,AAAA" },
            { tag: "asset", icon: "/assets/minecraft.svg", iconUrl: "", expected: "/assets/minecraft.svg" },
            { tag: "plain web falls to the address", icon: "http://cdn.example.org/a.png", iconUrl: "https://cdn.example.org/b.png",
              expected: "https://cdn.example.org/b.png" },
            { tag: "local file", icon: "file:///home/me/.ssh/id", iconUrl: "", expected: "" },
            { tag: "other machine", icon: "", iconUrl: "file://server/share/a.png", expected: "" },
            { tag: "relative", icon: "../../settings.json", iconUrl: "", expected: "" }
        ]
    }

    function test_picture(data) {
        const dialog = open({ title: "x", filename: "x.jar", icon: data.icon, iconUrl: data.iconUrl })
        compare(dialog.picture(), data.expected)
    }

    function test_fileSize_data() {
        return [
            { tag: "512", bytes: 512, language: "en", text: "512 B" },
            { tag: "1024", bytes: 1024, language: "en", text: "1.0 KB" },
            { tag: "1536", bytes: 1536, language: "en", text: "1.5 KB" },
            { tag: "missing", bytes: undefined, language: "en", text: "0 B" },
            { tag: "not a number", bytes: "big", language: "en", text: "0 B" },
            { tag: "2 TB stays in GB", bytes: 2 * 1024 * 1024 * 1024 * 1024, language: "en", text: "2048.0 GB" },
            { tag: "ru", bytes: 3 * 1024 * 1024, language: "ru", text: "3.0 МБ" },
            { tag: "uk", bytes: 100, language: "uk", text: "100 Б" }
        ]
    }

    function test_fileSize(data) {
        verify(i18n.useCatalogue(data.language))
        compare(store.fileSize(data.bytes), data.text)
        const dialog = open({ title: "x", filename: "x.jar", size: data.bytes })
        compare(dialog.fields()[2].value, data.text)
    }

    function test_longNameWraps() {
        const name = "a".repeat(400) + ".jar"
        const dialog = open({ title: "x", filename: name, size: 1 })
        wait(50)
        verify(dialog.width <= 760)
        const value = Quick.findItem(dialog.contentItem, item => item.text === name)
        verify(value.width < dialog.width)
        verify(value.lineCount > 1)
    }

    // Closed and idle, the dialog is unloaded; the next opening makes a new one.
    function test_retiredAfterClose() {
        const first = open(mod)
        first.close()
        tryCompare(first, "visible", false, Quick.ms(5000))
        tryCompare(store.surfaces, "fileDetails", null, Quick.ms(5000))
        const second = open(mod)
        verify(second !== first)
        second.close()
    }

    function test_screenshot_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshot(data) {
        store.settings = Object.assign({}, store.settings, { theme: data.theme })
        const dialog = open(Object.assign({}, mod, { world: "Survival <3", icon: "/assets/mod-sodium.webp" }))
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        wait(300)
        const area = Quick.findItem(dialog.contentItem, item => item.hasOwnProperty("flickableDirection"))
        // A short file fits without scrolling.
        verify(area.contentHeight <= area.height)
        Quick.shoot(grabImage(store.contentItem.parent), "file-details-" + data.theme)
        dialog.close()
    }
}
