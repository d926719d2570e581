import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// "diagnostics" names the section that holds the journal entry: the real
// settings page takes it as "advanced", the store follows, and the page settles.
TestCase {
    id: testCase
    name: "SettingsDiagnostics"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function test_diagnosticsIsAdvanced_data() {
        return [
            { tag: "before the page", early: true },
            { tag: "on the open page", early: false },
        ]
    }

    function test_diagnosticsIsAdvanced(data) {
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        if (data.early)
            store.settingsSection = "diagnostics"
        else
            store.settingsSection = "language"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null, Quick.ms(3000))
        const page = store.settingsPage
        if (!data.early)
            store.settingsSection = "diagnostics"
        tryCompare(page, "section", "advanced", Quick.ms(5000))
        compare(store.settingsSection, "advanced")
        tryVerify(() => page.settled, Quick.ms(5000))
        verify(page.currentLoader.item)
        compare(page.currentLoader, page.loaders.advanced)
    }
}
