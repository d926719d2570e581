import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The storage, connection and Discord sections and the first-run dialog in
// the real window, written to build/screenshots/ for a look by eye.
TestCase {
    id: test
    name: "SectionScreenshots"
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

    function shoot(name) {
        mouseMove(store.contentItem, 5, store.height - 5)
        // A still scene may render nothing new; the grab renders what is there.
        waitForRendering(store.contentItem, Quick.ms(1000))
        wait(400)
        Quick.shoot(grabImage(store.contentItem), name)
    }

    function section(name, settings) {
        store = Quick.createWindow()
        Fixture.answerContext(Object.assign({ background: "static" }, settings))
        tryVerify(() => store.visible, Quick.ms(5000))
        store.settingsSection = name
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null, Quick.ms(5000))
        return store.settingsPage
    }

    function test_storage() {
        section("storage", { theme: "oled" })
        tryVerify(() => Quick.lastCall("launcher_storage") !== null, Quick.ms(5000))
        core.reply(Quick.lastCall("launcher_storage").id, {
            groups: [{ kind: "instances", bytes: 7.4e9 }, { kind: "shared", bytes: 1.9e9 }, { kind: "vyn", bytes: 2.2e9 },
                     { kind: "servers", bytes: 6.1e8 }, { kind: "cache", bytes: 9.3e8 }, { kind: "other", bytes: 1.2e8 }],
            total: 13.18e9, files: 48211, home: "/home/player/.local/share/VYN/launcher", clearable: 8.7e8,
            incomplete: false
        })
        tryVerify(() => store.settingsPage.settled, Quick.ms(5000))
        shoot("settings-storage-oled")
    }

    function test_connection() {
        section("connection", { theme: "oled", regionMode: "manual", regionCountry: "KZ", concurrentDownloads: 8 })
        tryVerify(() => Quick.lastCall("launcher_region") !== null, Quick.ms(5000))
        core.reply(Quick.lastCall("launcher_region").id, { country: "KZ" })
        tryVerify(() => store.settingsPage.settled, Quick.ms(5000))
        shoot("settings-connection-oled")
    }

    function test_discord_data() {
        return [{ tag: "oled", theme: "oled" }, { tag: "light", theme: "light" }]
    }

    function test_discord(data) {
        section("discord", { theme: data.theme, discord: { enabled: true, launcher: true, game: true, elapsed: true,
                                                            server: true, motd: false, artwork: true, avatar: true,
                                                            buttons: false, idleDetails: "{activity}", idleState: "{mode}" } })
        store.requestActivate()
        tryVerify(() => Quick.lastCall("presence_status") !== null, Quick.ms(5000))
        const status = {
            statusKey: "presence.waiting", worldIcon: "", minecraft: false,
            activity: { details: "In the launcher", state: "VynHub", timestamps: { start: Date.now() / 1000 - 754 } }
        }
        // The section polls the status every few seconds; on a slow machine a
        // poll comes before the picture and is answered alike, else the
        // section waits for it.
        const answered = {}
        const settled = () => {
            for (const call of Quick.calls("presence_status")) {
                if (!answered[call.id]) {
                    answered[call.id] = true
                    core.reply(call.id, status)
                }
            }
            return store.settingsPage.settled
        }
        tryVerify(settled, Quick.ms(5000))
        store.settingsPage.discord.advanced = true
        tryVerify(settled, Quick.ms(5000))
        // The light one shows the editor below the preview.
        if (data.theme === "light") {
            store.settingsPage.scrollToBottom()
            wait(50)
        }
        shoot("settings-discord-" + data.theme)
    }

    function test_firstRun_data() {
        return [
            { tag: "language oled", theme: "oled", step: 0, name: "first-run-language-oled" },
            { tag: "language light", theme: "light", step: 0, name: "first-run-language-light" },
            { tag: "connection oled", theme: "oled", step: 2, name: "first-run-connection-oled" },
        ]
    }

    function test_firstRun(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ theme: data.theme, background: "static", onboardingComplete: false })
        tryVerify(() => store.surfaces.firstRun !== null && store.surfaces.firstRun.opened, Quick.ms(5000))
        const dialog = store.surfaces.firstRun
        // The page's region request and the window's own start-up detection both get "UA".
        const answered = {}
        const answerRegions = () => {
            for (const call of Quick.calls("launcher_region")) {
                if (!answered[call.id]) {
                    answered[call.id] = true
                    core.reply(call.id, { country: "UA" })
                }
            }
        }
        if (data.step > 0) {
            dialog.move(data.step)
            tryVerify(() => Quick.lastCall("launcher_region") !== null, Quick.ms(5000))
        }
        tryVerify(() => { if (data.step > 0) answerRegions(); return dialog.settled && dialog.displayedStep === data.step }, Quick.ms(5000))
        shoot(data.name)
    }
}
