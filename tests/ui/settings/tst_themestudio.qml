import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import "qrc:/qt/qml/VynLauncher/qml/ThemeFormat.js" as ThemeFormat

// The theme studio in the real window: everything previews, only Save and the
// preset writes reach the settings, and every way out gives the look back.
TestCase {
    id: test
    name: "ThemeStudio"
    when: windowShown

    property var store: null
    property var page: null
    property var studio: null

    readonly property string lightRuby: ThemeFormat.encode({ theme: "light", accent: "ruby" })

    function open(settings) {
        store = Quick.createWindow()
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "appearance")
        studio = studioOf(page.sectionItem("appearance"))
        verify(studio !== null)
    }

    function studioOf(section) {
        for (let i = 0; i < section.data.length; ++i) {
            if (section.data[i].objectName === "theme-studio")
                return section.data[i]
        }
        return null
    }

    function begin(code) {
        page.sectionItem("appearance").openStudio(code)
        tryVerify(() => studio.opened && !studio.presenting, Quick.ms(5000))
    }

    function item(name) {
        return Quick.byName(studio.contentItem, name)
    }

    // Brings an item of the scrolling column on screen and clicks it.
    function click(name) {
        const target = item(name)
        verify(target !== null, name)
        const scroll = item("theme-controls-scroll")
        const place = target.mapToItem(scroll.contentItem, 0, 0)
        if (place.x >= 0 && place.x < scroll.width)
            scroll.contentY = Math.max(0, Math.min(place.y - 20, scroll.contentHeight - scroll.height))
        mouseClick(target)
    }

    function typeInto(name, text) {
        const field = item(name)
        field.text = text
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        page = null
        studio = null
        UiTheme.preview = ({})
        UiTheme.previewIntensity = -1
    }

    function test_cancelRestoresTheLook() {
        open({ accent: "blue" })
        begin("")
        verify(!item("theme-save").enabled)
        click("theme-accent-ruby")
        compare(String(UiTheme.accent), "#e35b77")
        compare(studio.draft, { accent: "ruby" })
        verify(item("theme-save").enabled)
        verify(page.keepAlive)
        click("theme-cancel")
        tryVerify(() => !studio.visible, Quick.ms(5000))
        compare(UiTheme.preview, {})
        compare(String(UiTheme.accent), "#3b82f6")
        compare(Quick.calls("save_settings").length, 0)
    }

    function test_openingWithACode_data() {
        return [
            { tag: "valid", code: lightRuby, light: true, error: "", save: true },
            { tag: "invalid", code: "vyn-launcher://theme?data=%7B", light: false,
              error: "This theme code cannot be read.", save: false }
        ]
    }

    function test_openingWithACode(data) {
        open({ theme: "oled" })
        begin(data.code)
        compare(UiTheme.light, data.light)
        compare(studio.error, data.error)
        compare(item("theme-error").message, data.error)
        compare(item("theme-save").enabled, data.save)
        compare(item("theme-code").text, data.code)
        compare(store.settings.theme, "oled")
    }

    function test_importReplacesEdits() {
        open({})
        begin("")
        click("theme-accent-mint")
        typeInto("theme-code", "  " + lightRuby + "  ")
        click("theme-import")
        compare(studio.draft, ThemeFormat.capture({ theme: "light", accent: "ruby" }))
        compare(String(UiTheme.accent), "#e35b77")

        click("theme-accent-mint")
        typeInto("theme-code", "not a code")
        click("theme-import")
        compare(studio.error, "This theme code cannot be read.")
        compare(studio.draft.accent, "mint")
        compare(studio.draft.theme, "light")
        verify(UiTheme.light)
        // A change leaves the notice; a good import clears it.
        click("theme-accent-cyan")
        compare(studio.error, "This theme code cannot be read.")
        typeInto("theme-code", lightRuby)
        click("theme-import")
        compare(studio.error, "")
    }

    function presetsOf(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ name: "Look " + i, code: lightRuby })
        return rows
    }

    function test_presets() {
        open({ themePresets: presetsOf(24) })
        begin("")
        compare(item("theme-preset-23").text, "Look 23")
        click("theme-accent-amber")
        typeInto("theme-preset-name", "  A new one ")
        click("theme-preset-save")
        compare(studio.error, "There are 24 presets already. Delete one to save a new one.")
        compare(Quick.calls("save_settings").length, 0)

        // The same name in other letters replaces in place, under the new spelling.
        typeInto("theme-preset-name", "LOOK 3")
        click("theme-preset-save")
        verify(studio.busy)
        const written = Fixture.confirmWrite(store).themePresets
        compare(written.length, 24)
        compare(written[3].name, "LOOK 3")
        compare(ThemeFormat.decode(written[3].code).accent, "amber")
        compare(written[4], { name: "Look 4", code: lightRuby })
        verify(!studio.busy)
        compare(item("theme-preset-name").text, "LOOK 3")
        // The edits stay previewed; the preset write saved nothing else.
        compare(store.settings.accent, undefined)
        compare(String(UiTheme.accent), "#e9a93d")

        // The rows drawn before the write go at the next turn.
        wait(0)
        click("theme-preset-delete-0")
        const left = Fixture.confirmWrite(store).themePresets
        compare(left.length, 23)
        compare(left[0].name, "Look 1")
        tryVerify(() => item("theme-preset-23") === null, Quick.ms(5000))
        compare(item("theme-preset-0").text, "Look 1")
        compare(item("theme-preset-2").text, "LOOK 3")

        click("theme-preset-0")
        compare(item("theme-code").text, lightRuby)
        compare(studio.draft.accent, "ruby")
    }

    function test_failedSaveKeepsThePreview() {
        open({})
        begin("")
        click("theme-accent-lime")
        click("theme-save")
        verify(studio.busy)
        Fixture.failWrite(store, "disk full")
        verify(studio.visible)
        compare(studio.error, "disk full")
        compare(String(UiTheme.accent), "#9abf40")
        compare(store.settings.accent, undefined)
    }

    function test_busyBlocksClosing() {
        open({})
        begin("")
        click("theme-accent-coral")
        click("theme-save")
        verify(studio.busy)
        verify(!item("theme-cancel").enabled)
        verify(!item("dialog-close").enabled)
        fakes.keyClick(store, Qt.Key_Escape)
        wait(50)
        verify(studio.visible)
        const written = Fixture.confirmWrite(store)
        compare(written.accent, "coral")
        tryVerify(() => !studio.visible, Quick.ms(5000))
        compare(UiTheme.preview, {})
        // The saved settings now hold the look.
        compare(String(UiTheme.accent), "#ed795e")
    }

    function test_copyGlyph() {
        open({ theme: "graphite" })
        begin("")
        const copy = item("theme-copy")
        compare(copy.glyph, "copy")
        click("theme-copy")
        compare(core.testCopied, ThemeFormat.encode(store.settings))
        compare(copy.glyph, "check")
        click("theme-copy")
        compare(core.testCopyCount, 2)
        compare(copy.glyph, "check")
        click("theme-accent-ruby")
        compare(copy.glyph, "copy")
        click("theme-copy")
        compare(ThemeFormat.decode(core.testCopied).accent, "ruby")
    }

    function test_beginWhileOpenIsDropped() {
        open({})
        begin("")
        click("theme-accent-indigo")
        page.sectionItem("appearance").openStudio(lightRuby)
        compare(studio.draft, { accent: "indigo" })
        compare(item("theme-code").text, "")
        verify(!UiTheme.light)
    }

    function test_destructionGivesThePreviewBack() {
        open({})
        begin("")
        click("theme-accent-silver")
        compare(String(UiTheme.accent), "#a5b4ca")
        store.destroy()
        store = null
        tryVerify(() => Object.keys(UiTheme.preview).length === 0, Quick.ms(5000))
        compare(String(UiTheme.accent), "#3b82f6")
    }

    // A stored look the format rejects cannot be copied or kept, and says so.
    function test_invalidStoredLook() {
        open({ accent: "tangerine" })
        begin("")
        click("theme-copy")
        compare(core.testCopyCount, 0)
        compare(studio.error, "This theme code cannot be read.")
        studio.error = ""
        typeInto("theme-preset-name", "Mine")
        click("theme-preset-save")
        compare(studio.error, "This theme code cannot be read.")
        compare(Quick.calls("save_settings").length, 0)
    }

    function test_oddStoredPresets_data() {
        const good = name => ({ name: name, code: lightRuby })
        const junk = [5, { name: 3, code: "x" }, { name: "no code" }, null]
        return [
            { tag: "not a list", presets: { name: "a", code: "b" }, shown: [], afterSave: [good("Mine")] },
            { tag: "odd rows kept as they were", presets: [good("a")].concat(junk, [good("b")]),
              shown: ["a", "b"], afterSave: [good("a")].concat(junk, [good("b"), good("Mine")]),
              afterDelete: [good("a")].concat(junk) },
            { tag: "odd rows count against the limit", presets: presetsOf(20).concat(junk),
              shown: presetsOf(20).map(row => row.name), limit: true }
        ]
    }

    function test_oddStoredPresets(data) {
        open({ themePresets: data.presets, theme: "light", accent: "ruby" })
        begin("")
        const shown = []
        for (let i = 0; item("theme-preset-" + i) !== null; ++i)
            shown.push(item("theme-preset-" + i).text)
        compare(shown, data.shown)

        typeInto("theme-preset-name", "Mine")
        click("theme-preset-save")
        if (data.limit) {
            compare(studio.error, "There are 24 presets already. Delete one to save a new one.")
            compare(Quick.calls("save_settings").length, 0)
            return
        }
        const saved = Fixture.confirmWrite(store).themePresets
        compare(saved.length, data.afterSave.length)
        for (let i = 0; i < saved.length; ++i) {
            const row = data.afterSave[i]
            if (row !== null && typeof row === "object" && row.code === lightRuby)
                compare({ name: saved[i].name, look: ThemeFormat.decode(saved[i].code) },
                        { name: row.name, look: ThemeFormat.decode(lightRuby) })
            else
                compare(saved[i], row)
        }
        if (data.afterDelete) {
            wait(0)
            click("theme-preset-delete-1")
            compare(Fixture.confirmWrite(store).themePresets.slice(0, data.afterDelete.length), data.afterDelete)
        }
    }

    function test_imagePaletteWithoutAnInstance() {
        open({})
        begin("")
        verify(!item("theme-image-palette").enabled)
        compare(item("theme-preview-name").text, "Library")
        compare(item("theme-preview-version").text, "Minecraft")
        verify(!item("theme-preview-artwork").visible)
    }

    // The colours come from the selected instance's icon; one equal to the
    // stored custom accent in other letters shows as chosen.
    function test_imagePaletteOfTheSelectedInstance() {
        const path = testHost.temporaryPath("studio-icon.png")
        verify(testHost.writeImage(path, 64, 64))
        open({ accent: "custom", customAccent: "#E67645" })
        core.reply(Quick.lastCall("minecraft", "list").id,
                   [{ id: "a", name: "<b>Mine</b>", gameVersion: "1.21.4", icon: "file://" + path }])
        tryVerify(() => store.current !== null, Quick.ms(5000))
        begin("")
        const name = item("theme-preview-name")
        compare(name.text, "<b>Mine</b>")
        compare(name.textFormat, Text.PlainText)
        compare(item("theme-preview-version").text, "Minecraft 1.21.4")
        verify(item("theme-preview-artwork").visible)

        click("theme-image-palette")
        // The icon is mostly green with an orange corner.
        compare(studio.imageColors.length, 2)
        verify(studio.imageColors.indexOf("#e67645") === 1, String(studio.imageColors))
        const green = studio.imageColors[0]
        const orange = item("theme-image-color-e67645")
        verify(orange.checked)
        // Once the new row is laid out.
        tryVerify(() => orange.x > 0, Quick.ms(5000))
        click("theme-image-color-" + green.substring(1))
        compare(studio.draft, { customAccent: green, accent: "custom" })
        verify(item("theme-image-color-" + green.substring(1)).checked)
        verify(!orange.checked)
        compare(String(UiTheme.accent), green)
    }

    // A link that arrives before the page exists opens the studio once the
    // appearance section has loaded, and waits through an unfinished onboarding.
    function test_linkRoad_data() {
        return [
            { tag: "page not yet loaded", settings: {} },
            { tag: "during onboarding", settings: { onboardingComplete: false } }
        ]
    }

    function test_linkRoad(data) {
        store = Quick.createWindow()
        store.acceptThemeLink(lightRuby)
        Fixture.answerContext(Object.assign({ theme: "oled" }, data.settings))
        tryVerify(() => store.visible, Quick.ms(5000))
        if (data.settings.onboardingComplete === false) {
            tryVerify(() => store.introFinished, Quick.ms(5000))
            wait(50)
            compare(store.view, "library")
            compare(store.pendingThemeLink, lightRuby)
            store.saveSettings({ onboardingComplete: true })
            Fixture.confirmWrite(store)
        }
        tryCompare(store, "view", "settings", Quick.ms(5000))
        tryVerify(() => store.settingsPage !== null && store.settingsPage.studioSettled, Quick.ms(5000))
        compare(store.pendingThemeLink, "")
        compare(store.settingsPage.section, "appearance")
        page = store.settingsPage
        studio = studioOf(page.sectionItem("appearance"))
        compare(item("theme-code").text, lightRuby)
        verify(UiTheme.light)
        compare(store.settings.theme, "oled")
        compare(Quick.calls("save_settings").length, data.settings.onboardingComplete === false ? 1 : 0)
    }
}
