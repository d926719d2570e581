import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The account menu's pages, the library sidebar signed in and out and the
// quick-launch block, written to build/screenshots/ for a look by eye.
TestCase {
    name: "AccountScreenshots"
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

    function start(theme) {
        const now = Math.floor(Date.now() / 1000)
        store = Quick.createWindow({ width: 1280, height: 840 })
        Fixture.answerContext({ settings: { theme: theme, onboardingComplete: true, intro: false, language: "en", motion: false,
                                            name: "Steve", accountId: "", localName: "Steve" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [
            { id: "sky", name: "Skyblock Classic", gameVersion: "1.21.1", loader: "fabric", lastPlayed: now - 3600, createdAt: now - 86400 * 30 },
            { id: "tech", name: "Tech Frontier", gameVersion: "1.20.1", loader: "forge", createdAt: now - 7200 },
            { id: "vanilla", name: "Vanilla Survival", gameVersion: "1.21.4", loader: "", lastPlayed: now - 86400 }
        ])
        core.reply(Quick.lastCall("minecraft", "accounts").id, [
            { id: "ms1", name: "Notch", offline: false }, { id: "ms2", name: "Jeb_", offline: false }
        ])
        core.reply(Quick.lastCall("vyn_account", "status").id, { account: null, providers: {} })
        const recent = Quick.lastCall("minecraft", "recent_servers")
        if (recent)
            core.reply(recent.id, [{ instanceId: "sky", address: "play.example.net", name: "Example Network", lastPlayed: Date.now() - 60000 }])
        const status = Quick.lastCall("minecraft", "recent_server_status")
        if (status)
            core.reply(status.id, { online: true, players: 12, maximum: 100, motd: "A friendly server" })
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(2000)))
        wait(300)
    }

    function save(name) {
        wait(200)
        Quick.shoot(grabImage(store.contentItem), name)
    }

    function test_shots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_shots(data) {
        start(data.theme)
        save("library-sidebar-signed-out-" + data.theme)

        const menu = store.ensureAccountMenu()
        menu.openAt(store.library.sidebar.accountButton)
        tryCompare(menu, "settled", true, Quick.ms(5000))
        save("account-menu-accounts-" + data.theme)
        menu.page = "nickname"
        tryCompare(menu, "settled", true, Quick.ms(5000))
        save("account-menu-nickname-" + data.theme)
        menu.microsoft()
        tryCompare(menu, "settled", true, Quick.ms(5000))
        save("account-menu-microsoft-" + data.theme)
        menu.cancelMicrosoft()
        menu.detect("")
        core.reply(Quick.lastCall("minecraft", "detect_accounts").id, [{
            id: "official", name: "Minecraft Launcher", path: "/home/steve/.minecraft",
            accounts: [{ name: "Alex", uuid: "u1", importable: true }, { name: "Herobrine", uuid: "u2", importable: false, reason: "Already in the list" }]
        }])
        menu.error = "Two: Already in the list"
        tryCompare(menu, "settled", true, Quick.ms(5000))
        save("account-menu-import-" + data.theme)
        menu.close()
        tryVerify(() => !menu.visible, Quick.ms(5000))

        store.vyn.publish({ account: { id: "me", name: "Steve" }, providers: {} })
        const friends = []
        for (let i = 0; i < 9; ++i)
            friends.push({ id: "f" + i, name: ["Alex", "Kai", "Mira", "Noor", "Olek", "Pim", "Rue", "Sol", "Tam"][i], presence: { online: i < 3 } })
        core.reply(Quick.lastCall("social", "status").id, { profile: { id: "me" }, revision: 1, friends: friends })
        store.library.sidebar.showOffline = true
        save("library-sidebar-signed-in-" + data.theme)
    }
}
