import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The real window with the real control kit, no stand-ins: the core's coded
// messages reach the error banner and the progress card translated, in the
// shipped catalogues of each language.
TestCase {
    id: testCase
    name: "KitWiring"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        UiMotion.enabled = true
    }

    function start(language) {
        verify(i18n.useCatalogue(language))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: language } })
        verify(store.visible)
    }

    function banner() {
        return Quick.byType(store.backdropSource, "ErrorBanner")
    }

    function bannerText() {
        return Quick.findItem(banner(), item => item !== banner() && typeof item.text === "string").text
    }

    function test_kitIsTheModules() {
        start("en")
        verify(store.kit.theme === UiTheme)
        verify(store.kit.motion === UiMotion)
        compare(typeof store.kit.messages.text, "function")
    }

    function test_codedErrorOnBanner_data() {
        return [
            { tag: "en", language: "en" },
            { tag: "uk", language: "uk" },
        ]
    }

    function test_codedErrorOnBanner(data) {
        start(data.language)
        const key = "message.core.unreadableFile"
        const template = i18n.messages[key]
        verify(typeof template === "string" && template.indexOf("{path}") >= 0, key)
        const id = store.mc("accounts")
        core.reply(id, null, 'VYN_MESSAGE {"key":"' + key + '","values":{"path":"/home/ann/accounts.json"}}')
        verify(banner().visible)
        compare(bannerText(), template.replace("{path}", "/home/ann/accounts.json"))

        // A "core_error" event takes the same road.
        core.push("core_error", 'VYN_MESSAGE {"key":"message.core.noInstance","values":{"id":"Alpha"}}')
        compare(bannerText(), i18n.messages["message.core.noInstance"].replace("{id}", "Alpha"))
    }

    Component {
        id: cardComponent
        TransferProgress {
            property var store
            width: 420
            value: store ? store.progress : ({})
        }
    }

    function test_codedStageOnProgressCard() {
        start("en")
        i18n.messages = Fixture.messages
        const card = createTemporaryObject(cardComponent, testCase, { store: store })
        core.push("progress", { stage: 'VYN_MESSAGE {"key":"message.stage.java","values":{"version":21}}', done: 1, total: 4 })
        compare(Quick.byName(card, "transfer-stage").text, "Installing Java 21")
    }
}
