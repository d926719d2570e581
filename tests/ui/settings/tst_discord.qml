import QtQuick
import QtQuick.Window
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The Discord section in the real settings page: drafts reconciled against
// the text each save carried, the variable buttons, the image check, the
// timer, polling only in the foreground and the page kept for pending saves.
TestCase {
    id: test
    name: "DiscordSection"
    when: windowShown

    property var store: null
    property var page: null
    property var section: null

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        page = null
        section = null
    }

    function open(discord) {
        store = Quick.createWindow()
        Fixture.answerContext(discord === undefined ? {} : { discord: discord })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        store.settingsSection = "discord"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null && store.settingsPage.discord !== null, Quick.ms(5000))
        page = store.settingsPage
        section = page.discord
        tryVerify(() => section.refreshing, Quick.ms(5000))
        answerPoll({ statusKey: "presence.waiting", activity: null, worldIcon: "" })
        // The page puts its scroll position back once it has settled; clicks come after.
        tryVerify(() => page.settled, Quick.ms(5000))
    }

    function item(name) {
        return Quick.byName(section, name)
    }

    function answerPoll(answer) { Quick.answer("presence_status", undefined, answer) }

    function saves() {
        return Quick.calls("save_settings")
    }

    function discordOf(call) {
        return call.args.settings.discord
    }

    function type(field, text) {
        field.forceActiveFocus()
        for (const ch of text)
            keyClick(ch)
    }

    function test_defaultsWithoutAMap() {
        open()
        for (const key of ["launcher", "game", "elapsed", "server", "motd", "artwork", "avatar", "buttons"])
            verify(item("discord-" + key).value, key)
        verify(item("discord-enabled").value)
        compare(item("discord-first-line").text, "")
        compare(saves().length, 0)
    }

    function test_switchesAndStatus() {
        open({ enabled: false, server: false, artwork: true })
        compare(item("discord-status").text, i18n.text("presence.disabled"))
        compare(item("discord-preview-details").text, i18n.text("copy.discordSettings.activityDisabled"))
        verify(!item("discord-preview-state").visible)
        verify(!item("discord-timer").visible)
        verify(!item("discord-motd").enabled)
        verify(item("discord-avatar").enabled)
        // A missing switch key in an existing map reads off.
        verify(!item("discord-avatar").value)
        verify(!item("discord-avatar-badge").visible)
        Fixture.reveal(page, item("discord-enabled"))
        mouseClick(item("discord-enabled"))
        compare(discordOf(Quick.lastCall("save_settings")).enabled, true)
        Fixture.confirmWrite(store)
        // A save that succeeds polls again.
        tryVerify(() => section.refreshing, Quick.ms(5000))
        answerPoll({ statusKey: "presence.connected", activity: { details: "Lobby", state: "VynHub" } })
        compare(item("discord-status").text, i18n.text("presence.connected"))
        compare(item("discord-preview-details").text, "Lobby")
        compare(item("discord-preview-state").text, "VynHub")
    }

    function test_draftLivesUntilItsOwnSave() {
        open({ enabled: true })
        const field = item("discord-first-line")
        type(field, "ab")
        compare(saves().length, 1)
        compare(discordOf(saves()[0]).idleDetails, "a")
        compare(section.drafts, { idleDetails: "ab" })
        verify(page.keepAlive)
        Fixture.confirmWrite(store)
        // The save of "a" does not drop the newer draft.
        compare(section.drafts, { idleDetails: "ab" })
        compare(field.text, "ab")
        compare(saves().length, 2)
        compare(discordOf(saves()[1]).idleDetails, "ab")
        Fixture.confirmWrite(store)
        compare(section.drafts, {})
        compare(field.text, "ab")
        compare(store.settings.discord.idleDetails, "ab")
    }

    function test_failedSaveIsSentAgain() {
        open({ enabled: true })
        const field = item("discord-second-line")
        type(field, "x")
        Fixture.failWrite(store, "disk full")
        compare(section.error, "disk full")
        verify(item("discord-error").visible)
        compare(field.text, "x")
        compare(section.edits, { idleState: "x" })
        // A context change sends the pending edit again and empties the notice.
        section.context = "game"
        compare(section.error, "")
        compare(discordOf(Quick.lastCall("save_settings")).idleState, "x")
        Fixture.confirmWrite(store)
        compare(section.drafts, {})
        compare(item("discord-second-line").text, "")
    }

    function test_defaultsButtonWritesBothLines_data() {
        return [
            { tag: "game", context: "game", details: "Minecraft {version}", state: "{instance}" },
            { tag: "world", context: "world", details: "{activity}", state: "{instance}, {version}" },
        ]
    }

    function test_defaultsButtonWritesBothLines(data) {
        open({ enabled: true })
        section.context = data.context
        Fixture.reveal(page, item("discord-defaults"))
        mouseClick(item("discord-defaults"))
        compare(discordOf(Quick.lastCall("save_settings"))[data.context + "Details"], data.details)
        Fixture.confirmWrite(store)
        compare(discordOf(Quick.lastCall("save_settings"))[data.context + "State"], data.state)
        compare(discordOf(Quick.lastCall("save_settings"))[data.context + "Details"], data.details)
    }

    function test_variableTokens() {
        const filled = "x".repeat(250)
        open({ enabled: true, idleState: filled })
        const field = item("discord-second-line")
        field.forceActiveFocus()
        field.cursorPosition = 20
        const button = item("discord-variable-player")
        compare(button.focusPolicy, Qt.TabFocus)
        compare(button.Accessible.name, i18n.text("copy.discordSettings.insert") + "player}")
        Fixture.reveal(page, button)
        mouseClick(button)
        // 250 + 8 is over the limit: nothing changes.
        compare(saves().length, 0)
        verify(field.activeFocus)
        field.select(10, 15)
        mouseClick(button)
        verify(field.activeFocus)
        compare(saves().length, 1)
        const sent = discordOf(saves()[0]).idleState
        compare(sent.length, 253)
        compare(sent.substring(10, 18), "{player}")
        tryCompare(field, "cursorPosition", 18, Quick.ms(5000))
        compare(field.text, sent)
    }

    function test_image_data() {
        return [
            { tag: "asset key", text: "my_asset-1", saved: true },
            { tag: "https", text: "https://example.org/a.png", saved: true },
            { tag: "empty", text: "", saved: true },
            { tag: "plain http", text: "http://example.org/a.png", saved: false },
            { tag: "capital scheme", text: "HTTPS://example.org/a.png", saved: false },
            { tag: "key of 65", text: "a".repeat(65), saved: false },
        ]
    }

    function test_image(data) {
        open({ enabled: true, image: "old" })
        section.advanced = true
        section.drafts = section.copyWith(section.drafts, "image", data.text)
        section.saveImage()
        compare(saves().length, data.saved ? 1 : 0)
        compare(item("discord-image-error").visible, !data.saved)
        if (data.saved) {
            compare(discordOf(saves()[0]).image, data.text)
            Fixture.confirmWrite(store)
            compare(section.drafts, {})
        } else {
            compare(section.imageError, i18n.text("copy.discordSettings.enterAnHttpsUrlOrADiscordAsset"))
            compare(item("discord-image").text, data.text)
        }
    }

    function test_timer_data() {
        const now = 1700000000
        return [
            { tag: "25 hours", start: now - 25 * 3600, now: now, text: "01:00:00" },
            { tag: "a minute and a second", start: now - 61.5, now: now, text: "00:01:01" },
            { tag: "in the future", start: now + 100, now: now, text: "00:00:00" },
            { tag: "no timestamps", start: undefined, now: now, text: "00:00:00" },
        ]
    }

    function test_timer(data) {
        open({ enabled: true, elapsed: true })
        section.now = () => data.now * 1000
        section.tick()
        section.snapshot = { statusKey: "presence.waiting",
                             activity: data.start === undefined ? { details: "x" } : { details: "x", timestamps: { start: data.start } } }
        compare(section.elapsed(), data.text)
        compare(item("discord-timer-text").text, data.text)
    }

    Component {
        id: otherWindow
        Window { width: 200; height: 200; visible: true }
    }

    function test_pollsOnlyInTheForeground() {
        open({ enabled: true })
        verify(section.foreground)
        const polls = Quick.calls("presence_status").length
        const generation = section.generation
        tryVerify(() => Quick.calls("presence_status").length === polls + 1, Quick.ms(4000))
        const late = Quick.lastCall("presence_status").id
        // Another window takes the focus: the section is in the background.
        const other = createTemporaryObject(otherWindow, test)
        other.requestActivate()
        tryVerify(() => !section.foreground, Quick.ms(5000))
        compare(section.refreshing, false)
        // The poll of before is dropped when it comes back.
        core.reply(late, { statusKey: "presence.connected" })
        compare(section.statusKey(), "presence.waiting")
        wait(3300)
        compare(Quick.calls("presence_status").length, polls + 1)
        store.requestActivate()
        tryVerify(() => section.foreground, Quick.ms(5000))
        compare(Quick.calls("presence_status").length, polls + 2)
        verify(section.generation > generation + 1)
    }

    function test_failedPollKeepsTheActivity() {
        open({ enabled: true })
        section.snapshot = { statusKey: "presence.waiting", activity: { details: "Kept" }, worldIcon: "" }
        section.refresh()
        verify(section.refreshing)
        core.reply(Quick.lastCall("presence_status").id, null, "no core")
        compare(section.statusKey(), "presence.error")
        compare(item("discord-preview-details").text, "Kept")
        verify(!section.refreshing)
    }

    function test_pageStaysForPendingSaves() {
        open({ enabled: true, launcher: true })
        Fixture.reveal(page, item("discord-launcher"))
        mouseClick(item("discord-launcher"))
        compare(section.pendingSaves, 1)
        verify(page.keepAlive)
        store.view = "library"
        wait(50)
        verify(store.settingsPage !== null)
        Fixture.confirmWrite(store)
        compare(store.settings.discord.launcher, false)
        tryVerify(() => store.settingsPage === null, Quick.ms(5000))
    }
}
