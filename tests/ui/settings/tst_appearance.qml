import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The appearance section in the real window: each control proposes its patch
// and shows only what the core confirmed; the backdrop intensity previews live.
TestCase {
    id: test
    name: "AppearanceSection"
    when: windowShown

    property var store: null
    property var page: null
    property var section: null
    property var other: null

    SignalSpy {
        id: patches
        signalName: "changed"
    }

    Component {
        id: otherWindow
        Window {
            width: 200
            height: 120
            visible: true
        }
    }

    function open(settings) {
        store = Quick.createWindow()
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "appearance")
        section = page.sectionItem("appearance")
        verify(section !== null)
        patches.clear()
        patches.target = section
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        patches.target = null
        if (other)
            other.destroy()
        other = null
        if (store)
            store.destroy()
        store = null
        page = null
        section = null
        UiTheme.preview = ({})
        UiTheme.previewIntensity = -1
        testHost.requestColorScheme(0)
    }

    function item(name) {
        return Quick.byName(section, name)
    }

    function click(target) {
        Fixture.reveal(page, target)
        mouseClick(target)
    }

    // The select of a row that has no name of its own, by its label.
    function selectLabelled(label) {
        return Quick.findItem(section, i => i.menuOpen !== undefined && i.label === label)
    }

    function sent() {
        return patches.signalArguments.map(args => args[0])
    }

    function toggle(name) {
        return () => click(item(name))
    }

    function test_controlPatches_data() {
        const choose = (label, value) => () => selectLabelled(label).chosen(value)
        return [
            { tag: "theme card", act: toggle("settings-theme-light"), patch: { theme: "light" } },
            { tag: "accent swatch", act: toggle("settings-accent-ruby"), patch: { accent: "ruby" } },
            { tag: "custom colour", pick: "#12ab34", act: toggle("settings-custom-accent"),
              patch: { accent: "custom", customAccent: "#12ab34" } },
            { tag: "accent strength", act: () => item("settings-accent-style-choice").chosen("vivid"),
              patch: { accentStyle: "vivid" } },
            { tag: "background", act: choose("Background", "static"), patch: { background: "static" } },
            { tag: "corners", act: choose("Corners", "square"), patch: { corners: "square" } },
            { tag: "font", act: choose("Font", "pixel"), patch: { font: "pixel" } },
            { tag: "background sample", act: toggle("settings-background-grid"), patch: { backgroundStyle: "grid" } },
            { tag: "sample with the background off", settings: { background: "off" },
              act: toggle("settings-background-rain"), patch: { backgroundStyle: "rain" } },
            { tag: "intensity key", act: () => {
                const slider = item("settings-background-intensity")
                Fixture.reveal(page, slider)
                slider.forceActiveFocus()
                fakes.keyClick(store, Qt.Key_Right)
            }, patch: { backgroundIntensity: 65 } },
            { tag: "animations", act: toggle("settings-motion"), patch: { motion: false } },
            { tag: "intro (stored off)", act: toggle("settings-intro"), patch: { intro: true } },
            { tag: "intro sound", settings: { introSound: false }, act: toggle("settings-intro-sound"),
              patch: { introSound: true } },
            { tag: "system frame", act: toggle("settings-system-frame"), patch: { systemFrame: true } },
            { tag: "reset", settings: { theme: "light", accent: "ruby", intro: false }, act: toggle("settings-appearance-reset"),
              patch: { accent: "blue", customAccent: "#3b82f6", accentStyle: "balanced", controlStyle: "sculpted",
                       motionStyle: "calm", theme: "oled", background: "animated", backgroundStyle: "waves",
                       backgroundIntensity: 60, corners: "rounded", font: "onest", motion: true } }
        ]
    }

    function test_controlPatches(data) {
        open(data.settings)
        if (data.pick)
            core.testPickAnswer = data.pick
        data.act()
        compare(sent(), [data.patch])
        // The page saves it; the shown state waits for the core's answer.
        const written = Quick.lastCall("save_settings").args.settings
        for (const key in data.patch)
            compare(written[key], data.patch[key], key)
    }

    function test_cardShowsTheAnswer() {
        open({ theme: "oled" })
        const light = item("settings-theme-light")
        click(light)
        verify(!light.checked)
        verify(item("settings-theme-oled").checked)
        Fixture.confirmWrite(store)
        verify(light.checked)
        verify(!item("settings-theme-oled").checked)
        compare(light.Accessible.name, "Light")
    }

    function test_customColour_data() {
        return [
            { tag: "picked", answer: "#12ab34", patches: [{ accent: "custom", customAccent: "#12ab34" }] },
            { tag: "cancelled", answer: "", patches: [] },
            { tag: "not a colour", answer: "red", patches: [] }
        ]
    }

    function test_customColour(data) {
        open({ accent: "mint" })
        core.testPickAnswer = data.answer
        click(item("settings-custom-accent"))
        compare(sent(), data.patches)
        // The dialog starts at the accent shown.
        verify(journal.entries.indexOf("core.pickColor:#38b998") >= 0, String(journal.entries))
    }

    function test_customAccentHeading() {
        open({ accent: "custom", customAccent: "#12ab34" })
        compare(item("settings-accent-name").text, "#12AB34")
        verify(UiTheme.accents.every(row => !item("settings-accent-" + row.id).checked))
        click(item("settings-accent-cyan"))
        compare(sent(), [{ accent: "cyan" }])
    }

    function sliderPoint(slider, value) {
        return slider.leftPadding + 14 + (slider.availableWidth - 28) * value / 100
    }

    function test_pressWithoutMove_data() {
        return [
            { tag: "absent", settings: {}, patches: [{ backgroundIntensity: 60 }] },
            { tag: "stored", settings: { backgroundIntensity: 60 }, patches: [] }
        ]
    }

    function test_pressWithoutMove(data) {
        open(data.settings)
        const slider = item("settings-background-intensity")
        Fixture.reveal(page, slider)
        compare(item("settings-background-intensity-value").text, "60%")
        const x = sliderPoint(slider, 60)
        mousePress(slider, x, slider.height / 2)
        mouseRelease(slider, x, slider.height / 2)
        compare(sent(), data.patches)
    }

    function test_dragSendsOnceOnRelease() {
        open({ backgroundIntensity: 60 })
        const slider = item("settings-background-intensity")
        Fixture.reveal(page, slider)
        const y = slider.height / 2
        mousePress(slider, sliderPoint(slider, 60), y)
        mouseMove(slider, sliderPoint(slider, 48), y)
        mouseMove(slider, sliderPoint(slider, 35), y)
        // The backdrop follows while held; nothing is sent.
        compare(section.intensity, 35)
        compare(UiTheme.previewIntensity, 35)
        compare(UiTheme.fieldIntensity, 0.35)
        compare(item("settings-background-intensity-value").text, "35%")
        compare(sent(), [])
        mouseRelease(slider, sliderPoint(slider, 35), y)
        compare(sent(), [{ backgroundIntensity: 35 }])
    }

    function test_previewIntensityFollowsVisibility() {
        open({ backgroundIntensity: 40 })
        compare(UiTheme.previewIntensity, 40)
        section.intensity = 25
        compare(UiTheme.previewIntensity, 25)
        page.section = "launcher"
        compare(UiTheme.previewIntensity, -1)
        page.section = "appearance"
        compare(UiTheme.previewIntensity, 25)
        // A new stored value replaces the working one.
        store.saveSettings({ backgroundIntensity: 70 })
        Fixture.confirmWrite(store)
        compare(section.intensity, 70)
        compare(UiTheme.previewIntensity, 70)
        store.view = "library"
        tryVerify(() => store.settingsPage === null, Quick.ms(5000))
        compare(UiTheme.previewIntensity, -1)
    }

    function test_backgroundOff() {
        open({ background: "off" })
        verify(!item("settings-background-intensity").enabled)
        const fields = Quick.findAll(section, i => i.objectName === "settings-background-field")
        compare(fields.length, 4)
        verify(fields.every(field => field.opacity === 0 && !field.active))
    }

    // The samples animate only on screen in the active window with motion on.
    function test_samplesAnimateOnlyWhenSeen() {
        open({ backgroundIntensity: 50 })
        const fields = () => Quick.findAll(section, i => i.objectName === "settings-background-field")
        verify(fields().every(field => field.active && field.opacity === 0.5))
        page.section = "launcher"
        verify(fields().every(field => !field.active))
        page.section = "appearance"
        verify(fields().every(field => field.active))
        other = otherWindow.createObject(null)
        other.requestActivate()
        tryVerify(() => !store.active, Quick.ms(5000))
        verify(fields().every(field => !field.active))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        store.saveSettings({ motion: false })
        Fixture.confirmWrite(store)
        verify(fields().every(field => !field.active))
    }

    function test_systemCard_data() {
        return [
            { tag: "light", scheme: 1, base: "#f5f5f5", panel: "#ffffff" },
            { tag: "dark", scheme: 2, base: "#111111", panel: "#1d1d1d" }
        ]
    }

    function test_systemCard(data) {
        if (!testHost.requestColorScheme(data.scheme))
            skip("the platform does not switch colour schemes")
        open({ theme: "system" })
        const card = item("settings-theme-system")
        verify(card.checked)
        compare(String(Quick.byName(card, "swatch").color), data.base)
        compare(String(Quick.byName(card, "miniWindow").color), data.panel)
        compare(UiTheme.light, data.scheme === 1)
    }

    function test_pixelFont() {
        open({ font: "pixel" })
        compare(UiTheme.fontFamily, "Monocraft")
        const title = Quick.findItem(section, i => i.text === "Appearance" && i.font !== undefined)
        compare(title.font.weight, Font.Normal)
        i18n.useCatalogue("ru")
        compare(selectLabelled(i18n.text("settings.font")).options.map(o => o.label), ["Onest", "Monocraft"])
    }
}
