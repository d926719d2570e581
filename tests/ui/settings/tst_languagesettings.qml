import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The language section in the real window over a language list of the test's
// own: cards lock during any write and mark only what the core stored.
TestCase {
    id: test
    name: "LanguageSettings"
    when: windowShown

    property var store: null
    property var page: null
    property var section: null

    readonly property var rows: [
        { id: "en", label: "English", flag: "gb", machineTranslated: false, playful: true },
        { id: "ru", label: "Русский", flag: "ru", machineTranslated: true },
        { id: "xx", label: "<b>Plain</b>" }
    ]

    SignalSpy {
        id: patches
        signalName: "changed"
    }

    function open(settings) {
        i18n.languages = rows
        store = Quick.createWindow()
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "language")
        section = page.sectionItem("language")
        patches.clear()
        patches.target = section
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        patches.target = null
        if (store)
            store.destroy()
        store = null
        page = null
        section = null
    }

    function card(id) {
        return Quick.byName(section, "settings-language-" + id)
    }

    function playful() {
        return Quick.byName(section, "language-playful")
    }

    function test_choosingWaitsForTheAnswer() {
        open({ language: "en" })
        verify(card("en").checked)
        mouseClick(card("ru"))
        compare(patches.signalArguments.map(a => a[0]), [{ language: "ru" }])
        verify(store.settingsSaving)
        // Locked during the write, the mark unmoved.
        verify(["en", "ru", "xx"].every(id => !card(id).enabled))
        verify(!Quick.byName(section, "settings-lolcat").enabled)
        verify(card("en").checked && !card("ru").checked)
        Fixture.confirmWrite(store)
        verify(card("ru").checked && !card("en").checked)
        verify(["en", "ru", "xx"].every(id => card(id).enabled))
        // The current language asks again.
        mouseClick(card("ru"))
        compare(patches.count, 2)
        compare(patches.signalArguments[1][0], { language: "ru" })
    }

    function test_playfulBlockFollowsTheStoredRow() {
        open({ language: "en" })
        verify(playful().visible)
        mouseClick(Quick.byName(section, "settings-lolcat"))
        compare(patches.signalArguments[0][0], { lolcat: true })
        Fixture.confirmWrite(store)
        verify(Quick.byName(section, "settings-lolcat").value)

        mouseClick(card("ru"))
        const written = Fixture.confirmWrite(store)
        compare(written.lolcat, true)
        verify(!playful().visible)
        compare(store.settings.lolcat, true)

        mouseClick(card("en"))
        Fixture.confirmWrite(store)
        verify(playful().visible)
        verify(Quick.byName(section, "settings-lolcat").value)
    }

    function test_cardContent_data() {
        return [
            { tag: "machine translated", id: "ru", badge: true, name: "Русский, Machine translation",
              flag: "flags/ru.svg" },
            { tag: "plain", id: "en", badge: false, name: "English", flag: "flags/gb.svg" },
            { tag: "no flag, markup kept as text", id: "xx", badge: false, name: "<b>Plain</b>", flag: "" }
        ]
    }

    function test_cardContent(data) {
        open({ language: "zz" })
        // A stored language without a row marks nothing and hides the playful block.
        verify(["en", "ru", "xx"].every(id => !card(id).checked))
        verify(!playful().visible)
        const badge = Quick.byName(section, "language-badge-" + data.id)
        compare(badge !== null && badge.visible, data.badge)
        compare(card(data.id).Accessible.name, data.name)
        const label = Quick.byName(section, "language-name-" + data.id)
        compare(label.textFormat, Text.PlainText)
        const flag = Quick.byName(section, "language-flag-" + data.id)
        compare(String(flag.source), data.flag === "" ? "" : core.assets + data.flag)
        compare(flag.sourceSize, Qt.size(60, 40))
    }
}
