import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The library sidebar in a wide main window over the fake core: its friends
// follow the web account's social status.
TestCase {
    name: "Sidebar"
    when: windowShown

    property var store: null
    property var rail: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 1280, height: 800 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", name: "Steve" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        core.reply(Quick.lastCall("vyn_account", "status").id, { account: null, providers: {} })
        rail = store.library.sidebar
        verify(rail)
        verify(store.libraryRailVisible)
        tryCompare(rail, "visible", true, Quick.ms(5000))
        // A still scene draws no frame unless one is asked for.
        store.update()
        waitForRendering(store.contentItem, Quick.ms(1000))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        rail = null
    }

    function friends(online, offline) {
        const list = []
        for (let i = 0; i < online; ++i)
            list.push({ id: "on" + i, name: "Online" + i, presence: { online: true } })
        for (let i = 0; i < offline; ++i)
            list.push(i === 0 ? { id: "off0", name: "NoPresence" } : { id: "off" + i, name: "Offline" + i, presence: { online: false } })
        return list
    }

    function signIn(id, list, revision) {
        store.vyn.publish({ account: { id: id, name: "Me" }, providers: {} })
        // The session's own deferred refresh joins the sidebar's request.
        wait(0)
        const call = Quick.lastCall("social", "status")
        verify(call, "no social request")
        core.reply(call.id, { profile: { id: id }, revision: revision || 1, friends: list || [] })
        rail.friendList.forceLayout()
    }

    function shown(text) {
        return Quick.findItem(rail, i => i.text === text && i.visible === true && i.width > 0) !== null
    }

    function test_signedOutShowsSignIn() {
        compare(rail.owner, "")
        verify(shown(i18n.text("interface.signInToVyn")))
        verify(!rail.friendList.visible)
        const before = Quick.calls("social", "status").length
        rail.refresh()
        compare(Quick.calls("social", "status").length, before)
    }

    function test_countsAndOfflineToggle() {
        signIn("me", friends(3, 5))
        compare(rail.online.length, 3)
        compare(rail.offline.length, 5)
        tryVerify(() => shown(i18n.text("library.friendsOnline").replace("{count}", "3")), Quick.ms(5000))
        tryVerify(() => shown(i18n.text("library.friendsOffline").replace("{count}", "5")), Quick.ms(5000))
        tryVerify(() => shown("Online2"), Quick.ms(5000))
        verify(!shown("NoPresence"))
        const toggle = Quick.findItem(rail.friendList, i => i.Accessible.name === i18n.text("library.friendsOffline").replace("{count}", "5") && i.visible)
        mouseClick(toggle)
        verify(rail.showOffline)
        tryVerify(() => shown("NoPresence"), Quick.ms(5000))
        compare(rail.friendList.count, 1 + 3 + 1 + 5)
        rail.friendList.positionViewAtEnd()
        tryVerify(() => shown("Offline4"), Quick.ms(5000))
    }

    function test_ownerChangeClears() {
        signIn("me", friends(2, 0))
        rail.error = "old failure"
        store.vyn.publish({ account: { id: "you", name: "You" }, providers: {} })
        compare(rail.snapshot, null)
        compare(rail.error, "")
        const call = Quick.lastCall("social", "status")
        core.reply(call.id, { profile: { id: "you" }, revision: 1, friends: friends(1, 0) })
        compare(rail.friends.length, 1)
        // Signing out empties the list at once.
        store.vyn.publish({ account: null, providers: {} })
        compare(rail.friends.length, 0)
        verify(shown(i18n.text("interface.signInToVyn")))
    }

    function test_noticesOfTheOwnerOnly() {
        signIn("me", friends(1, 0))
        const before = Quick.calls("social", "status").length
        core.push("social-notice", { owner: "someone-else" })
        compare(Quick.calls("social", "status").length, before)
        core.push("social-notice", { owner: "me" })
        compare(Quick.calls("social", "status").length, before + 1)
    }

    function test_failureKeepsTheRows() {
        signIn("me", friends(2, 0))
        rail.refresh()
        core.reply(Quick.lastCall("social", "status").id, null, "Service unavailable")
        compare(rail.error, "Service unavailable")
        compare(rail.friends.length, 2)
        verify(shown("Service unavailable"))
        rail.refresh()
        core.reply(Quick.lastCall("social", "status").id, { profile: { id: "me" }, revision: 2, friends: friends(2, 0) })
        compare(rail.error, "")
    }

    function test_collapseSavesAndStopsRefresh() {
        signIn("me", friends(1, 0))
        store.settingsSaving = true
        const header = Quick.findItem(rail, i => i.Accessible.name === i18n.text("navigation.friends") && i.enabled !== undefined)
        verify(!header.enabled)
        store.settingsSaving = false
        verify(header.enabled)
        mouseClick(header)
        const save = Quick.lastCall("save_settings")
        compare(save.args.settings.workspaceLayouts.minecraft.friendsExpanded, false)
        core.reply(save.id, save.args.settings)
        verify(!rail.friendsExpanded)
        verify(!rail.ticking)
        const before = Quick.calls("social", "status").length
        rail.refresh()
        compare(Quick.calls("social", "status").length, before)
    }

    function test_accountButtonOpensTheMenu() {
        store.openMinecraftAccount()
        verify(store.surfaces.accountMenu)
        compare(store.surfaces.accountMenu.anchorItem, rail.accountButton)
    }

    // Place and size follow the window; the dock gives way to the sidebar.
    function test_geometry() {
        const place = rail.parent
        compare(place.x, store.width - 300)
        compare(place.y, 76)
        compare(place.width, 284)
        verify(!store.launchDock.visible)
        signIn("me", friends(1, 0))
        compare(place.height, Math.min(store.workAreaBottom - 76, store.height - 96))
        store.width = 1100
        tryVerify(() => !store.libraryRailVisible, Quick.ms(5000))
        verify(!place.visible)
    }

    // A long friends list makes only the rows near the view.
    function test_longListStaysLazy() {
        signIn("me", friends(2000, 0))
        const made = () => Quick.findAll(rail.friendList.contentItem, i => i.modelData !== undefined && i.modelData.kind === "friend")
        tryVerify(() => made().length > 0, Quick.ms(5000))
        const rows = made()
        verify(rows.length <= 40, "made " + rows.length + " rows")
    }
}
