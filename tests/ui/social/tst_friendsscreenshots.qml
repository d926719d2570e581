import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The friends dialog's four pages and the join dialog, dark and light,
// written to build/screenshots/ for a look by eye.
TestCase {
    name: "FriendsScreenshots"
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
            profile: { id: "me", name: "Steve Builder", username: "steve_b", privacy: { showOnline: true, showActivity: true, allowJoin: true } },
            revision: 3,
            friends: [
                { id: "a", name: "Ana Lima", username: "ana_l", presence: { online: true, activity: "minecraft", server: "play.example.org", canJoin: true } },
                { id: "b", name: "Boris", username: "bor1s", presence: { online: true, activity: "launcher" } },
                { id: "c", name: "Cleo Anand", username: "cleo", presence: { online: true, activity: "minecraft" } },
                { id: "d", name: "Dan", username: "danny" }
            ],
            incoming: [{ id: "e", name: "Eve Marsh", username: "eve.m" }],
            outgoing: [{ id: "f", name: "Finn", username: "finn_" }],
            blocked: [{ id: "g", name: "Grim", username: "grim" }]
        }
    }

    function start(theme) {
        store = Quick.createWindow({ width: 1280, height: 820 })
        Fixture.answerContext({ settings: { theme: theme, onboardingComplete: true, intro: false, language: "en", motion: false, name: "Steve" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        reply("minecraft", "list", [{ id: "sky", name: "Skyblock Classic" }, { id: "tech", name: "Tech Frontier" }])
        reply("vyn_account", "status", { account: null, providers: {} })
        store.vyn.publish({ account: { id: "me", name: "Steve Builder" }, providers: {} })
        wait(0)
        reply("social", "status", snapshot())
        const dialog = store.ensureFriendsDialog()
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        reply("social", "status", snapshot())
        reply("chat", "preferences", { owner: "me", direct: false })
        reply("chat", "counts", { owner: "me", unread: 2 })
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
        const dialog = start(data.theme)
        save("friends-list-" + data.tag)
        dialog.navigate("requests")
        save("friends-requests-" + data.tag)
        dialog.navigate("messages")
        const now = Math.floor(Date.now() / 1000)
        reply("chat", "recent", { owner: "me", more: true, conversations: [
            { id: "a", name: "Ana Lima", at: now - 60, preview: "See you on the server!", unread: 2, seq: 4 },
            { id: "b", name: "Boris", at: now - 3600, preview: "gg", error: "Not delivered", seq: 3 }
        ] })
        save("friends-chats-" + data.tag)
        dialog.navigate("profile")
        save("friends-privacy-" + data.tag)
        dialog.navigate("friends")
        dialog.personAction("join", { id: "a" })
        reply("social", "join", { invite: "code" })
        reply("lan_session", "join", { address: "127.0.0.1:25565" })
        tryCompare(dialog.joinDialog, "opened", true, Quick.ms(5000))
        save("friends-join-" + data.tag)
    }
}
