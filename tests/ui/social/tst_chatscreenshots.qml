import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The chat thread in the friends dialog, dark and light: two days of
// messages with a pending key, the security and confirmation panels and an
// over-long draft, written to build/screenshots/ for a look by eye.
TestCase {
    name: "ChatScreenshots"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
    }

    function reply(command, action, value) {
        const call = Quick.lastCall(command, action)
        if (call)
            core.reply(call.id, value)
    }

    function snapshot() {
        return {
            profile: { id: "me", name: "Steve Builder", username: "steve_b", privacy: {} },
            revision: 3,
            friends: [{ id: "a", name: "Ana Lima", username: "ana_l", presence: { online: true } }],
            incoming: [], outgoing: [], blocked: []
        }
    }

    function history() {
        const now = new Date()
        const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1, 18, 40).getTime() / 1000
        const today = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 9, 5).getTime() / 1000
        const rows = [
            { body: "Are you on the server tonight?", own: false, at: yesterday },
            { body: "Yes, after dinner.\nBring the iron you found.", own: true, delivered: true, at: yesterday + 120 },
            { body: "Deal!", own: false, at: yesterday + 300 },
            { body: "Good morning! The farm is done.", own: true, delivered: true, at: today },
            { body: "Sent from the new laptop?", own: true, delivered: false, at: today + 600 },
            { body: "This one did not make it", own: true, error: "The friend's device could not open this message", at: today + 660 }
        ]
        return {
            messages: rows.map((row, index) => Object.assign({ id: "m" + index, seq: index + 1 }, row)),
            more: true, connection: "connected", transport: "relay",
            trust: {
                fingerprint: "3f2a 9c1e 77b0 d4e5 0a9b 12cd ef34 5678 9abc def0 1234 5678 9abc def0 aa11 bb22",
                devices: [
                    { id: "d1", label: "Desktop", active: true, fingerprint: "11aa 22bb 33cc 44dd 55ee 66ff 7788 99aa bbcc ddee ff00 1122 3344 5566 7788 99aa" },
                    { id: "d2", label: "Laptop", active: true, fingerprint: "", pendingKey: "a2V5",
                      pendingFingerprint: "c0de 1234 5678 9abc def0 1234 5678 9abc def0 1234 5678 9abc def0 1234 5678 9abc" }
                ]
            }
        }
    }

    function start(theme) {
        store = Quick.createWindow({ width: 1280, height: 820 })
        Fixture.answerContext({ settings: { theme: theme, onboardingComplete: true, intro: false, language: "en", motion: false, name: "Steve" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        reply("minecraft", "list", [{ id: "sky", name: "Skyblock Classic" }])
        reply("vyn_account", "status", { account: null, providers: {} })
        store.vyn.publish({ account: { id: "me", name: "Steve Builder" }, providers: {} })
        wait(0)
        reply("social", "status", snapshot())
        const dialog = store.ensureFriendsDialog()
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        reply("social", "status", snapshot())
        dialog.personAction("message", snapshot().friends[0])
        verify(dialog.conversation)
        reply("chat", "refresh", history())
        return dialog
    }

    function save(name) {
        wait(300)
        Quick.shoot(grabImage(store.contentItem), name)
    }

    function test_shots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_shots(data) {
        const thread = start(data.theme).conversation
        tryVerify(() => thread.messages.length === 6, Quick.ms(2000))
        save("chat-thread-" + data.tag)
        thread.messageList.positionViewAtBeginning()
        save("chat-days-" + data.tag)
        thread.messageList.positionViewAtEnd()
        thread.security = true
        save("chat-security-" + data.tag)
        thread.security = false
        thread.confirmation = "reset"
        thread.draft = "A long plan for the base. ".repeat(170)
        save("chat-confirmation-" + data.tag)
    }
}
