import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The running-client picker in the title bar: shown only with clients, the
// count, the options' labels, and one command per choice.
TestCase {
    name: "ClientPicker"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 1000, height: 700 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function picker() { return Quick.byName(store.contentItem, "running-clients") }

    function test_listAndCount() {
        verify(picker())
        verify(!picker().visible)
        store.clients = [
            { pid: 4242, player: "Alex", label: "Survival", vyn: false },
            { pid: 77, player: "", label: "", vyn: false },
            { pid: 78, player: "", label: "", vyn: true },
        ]
        verify(picker().visible)
        compare(picker().value, "")
        compare(picker().placeholder, i18n.text("copy.clientPicker.clientsPrefix") + "3")
        compare(picker().label, i18n.text("interface.runningClients"))
        compare(picker().options, [
            { value: "4242", label: "Alex — Survival", detail: "PID 4242" },
            { value: "77", label: "Minecraft — Minecraft", detail: "PID 77" },
            { value: "78", label: "Minecraft — VYN", detail: "PID 78" },
        ])
        store.clients = store.clients.slice(0, 2)
        compare(picker().placeholder, i18n.text("copy.clientPicker.clientsPrefix") + "2")
    }

    function test_choosingTwiceSendsTwice() {
        store.clients = [{ pid: 4242, player: "Alex", label: "Survival", vyn: false }]
        core.reset()
        picker().chosen("4242")
        picker().chosen("4242")
        const sent = Quick.calls("focus_game")
        compare(sent.length, 2)
        compare(sent[1].args, { target: 4242 })
        compare(picker().value, "")
        core.reply(sent[0].id, null, "Game client is not running")
        compare(store.error, "Game client is not running")
    }
}
