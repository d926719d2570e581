import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The product workspace over the window and a stand-in of the mode store: the
// tab chosen by the view, the refreshes of a tab change, the pages made on
// first visit, the sidebar, the one character and when it may move, and the
// settled flag.
Item {
    id: root
    width: 1400
    height: 900

    Component { id: modeStandIn; ProductModeStandIn {} }
    Component {
        id: workspaceComponent
        VynWorkspace { anchors.fill: parent }
    }

    TestCase {
        name: "VynWorkspace"
        when: windowShown

        property var store: null
        property var mode: null
        property var workspace: null

        function init() {
            fakes.reset()
            UiMotion.enabled = false
        }

        function cleanup() {
            // The workspace before the window it reads to the end.
            if (workspace)
                workspace.destroy()
            workspace = null
            if (store)
                store.destroy()
            store = null
        }

        function makeWorkspace() {
            mode = createTemporaryObject(modeStandIn, root)
            workspace = workspaceComponent.createObject(root, { store: store })
            workspace.state = mode
            return workspace
        }

        function make(settings, view) {
            store = Product.createWindow()
            if (settings)
                store.settings = settings
            store.view = view || "library"
            return makeWorkspace()
        }
        function releases(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push({ release: "1." + i, channel: "stable", issuedAt: 1700000000 + i * 86400 })
            return list
        }

        function test_tabFromView_data() {
            return [
                { tag: "library", view: "library", tab: "home", area: "vyn-home-view" },
                { tag: "profile", view: "vyn-profile", tab: "profile", area: "vyn-profile-view" },
                { tag: "mods", view: "vyn-mods", tab: "mods", area: "" },
                { tag: "updates", view: "vyn-updates", tab: "updates", area: "" },
                { tag: "anything else", view: "vyn-other", tab: "updates", area: "" },
            ]
        }

        function test_tabFromView(data) {
            const workspace = make(null, data.view)
            compare(workspace.tab, data.tab)
            for (const name of ["vyn-home-view", "vyn-profile-view"])
                compare(Quick.byName(workspace, name).visible, name === data.area, name)
        }

        function test_refreshesOnTabChange_data() {
            return [
                { tag: "updates to profile", from: "vyn-updates", to: "vyn-profile", calls: ["stats", "context"] },
                { tag: "updates to home", from: "vyn-updates", to: "library", calls: ["stats", "context"] },
                { tag: "home to mods", from: "library", to: "vyn-mods", calls: [] },
                { tag: "home to updates", from: "library", to: "vyn-updates", calls: [] },
                { tag: "hidden, to profile", from: "vyn-updates", to: "vyn-profile", hidden: true, calls: [] },
            ]
        }

        function test_refreshesOnTabChange(data) {
            const workspace = make(null, data.from)
            compare(mode.calls, [])
            workspace.visible = !data.hidden
            store.view = data.to
            compare(mode.calls, data.calls)
        }

        function test_updatesPageMadeOnFirstVisitAndKept() {
            const workspace = make(null, "library")
            verify(!workspace.updatesLoaded)
            compare(Quick.byName(workspace, "vyn-updates-grid"), null)
            store.view = "vyn-updates"
            verify(workspace.updatesLoaded)
            verify(!workspace.addonsLoaded)
            const grid = Quick.byName(workspace, "vyn-updates-grid")
            verify(grid)
            store.view = "library"
            compare(Quick.byName(workspace, "vyn-updates-grid"), grid)
            store.view = "vyn-mods"
            verify(workspace.addonsLoaded)
        }

        // A build without the profile, add-ons and match components.
        function withoutPlayerPages(name) {
            return ["VynProfile", "VynAddons", "VynMatch"].indexOf(name) >= 0 ? null : Qt.createComponent("VynLauncher", name)
        }

        function test_absentPagesStayEmpty() {
            store = Product.createWindow({ componentFor: withoutPlayerPages })
            store.view = "vyn-profile"
            const workspace = makeWorkspace()
            compare(workspace.profilePage, null)
            compare(workspace.ensureMatch(), null)
            workspace.showMatch({ id: 1 })
            compare(workspace.matchDialog, null)
            // The character waits in its holder while the profile page is absent.
            verify(workspace.character.parent !== null)
            compare(workspace.character.parent.width, 224)
        }

        // With the profile page built, the one character moves into its stage.
        function test_profilePageHostsTheCharacter() {
            const workspace = make(null, "vyn-profile")
            tryVerify(() => workspace.profilePage !== null, Quick.ms(5000))
            tryVerify(() => workspace.character.parent === workspace.profilePage.skinHost, Quick.ms(5000))
            store.view = "library"
            tryVerify(() => workspace.character.parent !== workspace.profilePage.skinHost, Quick.ms(5000))
        }

        function test_sidebarRows() {
            const workspace = make()
            mode.releases = releases(12)
            const list = Quick.byName(workspace, "vyn-sidebar-releases")
            compare(list.count, 9)
            waitForRendering(list, Quick.ms(5000))
            const rows = Quick.findAll(list, item => item.objectName === "vyn-sidebar-release")
            compare(rows[0].Accessible.name, "1.0")
            mouseClick(rows[1])
            verify(workspace.article)
            compare(workspace.article.release.release, "1.1")
        }

        function test_sidebarRefresh() {
            const workspace = make()
            const button = Quick.byName(workspace, "vyn-sidebar-refresh")
            mouseClick(button)
            compare(mode.calls, ["releases"])
            mode.releasesPending = true
            verify(!button.enabled)
        }

        function test_communityCardOpensTheLink() {
            const workspace = make()
            mouseClick(Quick.byName(workspace, "vyn-sidebar-community"))
            const calls = Product.callsTo("open_link")
            compare(calls.length, 1)
            compare(calls[0].args, { target: "discord" })
            // With no handler of the page's, a failure is the window's error.
            calls[0].fail("Nothing opened")
            compare(store.requests.error, "Nothing opened")
        }

        function test_sidebarOffWidens() {
            const workspace = make()
            const shown = Quick.byName(workspace, "vyn-home-view").width
            compare(workspace.sidebarSpace, 414)
            store.settings = { name: "Steve", workspaceLayouts: { vyn: { sidebar: false } } }
            verify(!Quick.byName(workspace, "vyn-sidebar").visible)
            compare(workspace.sidebarSpace, 54)
            compare(Quick.byName(workspace, "vyn-home-view").width, shown + 360)
            compare(shown, root.width - 54 - 414)
        }

        function test_characterActivity_data() {
            return [
                { tag: "home", view: "library", active: true, compact: true },
                { tag: "profile", view: "vyn-profile", active: true, compact: false },
                { tag: "updates", view: "vyn-updates", active: false, compact: false },
                { tag: "mods", view: "vyn-mods", active: false, compact: false },
                { tag: "home, profile block off", view: "library", profile: false, active: false, compact: true },
                { tag: "profile, profile block off", view: "vyn-profile", profile: false, active: true, compact: false },
                { tag: "home, game running", view: "library", running: true, active: false, compact: true },
                { tag: "profile, game running", view: "vyn-profile", running: true, active: false, compact: false },
                { tag: "home, hidden", view: "library", hidden: true, active: false, compact: true },
            ]
        }

        function test_characterActivity(data) {
            const settings = { name: "Steve" }
            if (data.profile === false)
                settings.workspaceLayouts = { vyn: { profile: false } }
            const workspace = make(settings, data.view)
            store.running = data.running === true
            workspace.visible = !data.hidden
            compare(workspace.character.active, data.active)
            compare(workspace.character.compact, data.compact)
            compare(workspace.character.name, "Steve")
        }

        function test_oneCharacterAcrossTabs() {
            const workspace = make()
            const character = workspace.character
            const home = Quick.byName(workspace, "vyn-home-stage")
            compare(character.parent, home)
            store.view = "vyn-profile"
            verify(character.parent !== home)
            store.view = "library"
            compare(workspace.character, character)
            compare(character.parent, home)
        }

        function test_settledClauses_data() {
            return [
                { tag: "releases pending", view: "vyn-updates", change: () => mode.releasesPending = true },
                { tag: "statistics pending on profile", view: "vyn-profile", change: () => mode.statsPending = true },
                { tag: "skin loading on profile", view: "vyn-profile", change: () => {}, skin: true },
            ]
        }

        function test_settledClauses(data) {
            const workspace = make({ name: "" }, data.view)
            tryCompare(workspace, "settled", true, Quick.ms(5000))
            data.change()
            if (data.skin)
                store.settings = { name: "Steve" }
            compare(workspace.settled, false)
        }

        function test_updatesIgnoresStatisticsAndCharacter() {
            const workspace = make(null, "vyn-updates")
            mode.statsPending = true
            verify(workspace.settled)
        }

        function test_homeWaitsForItsMedia() {
            const spy = createTemporaryObject(signalSpyComponent, root)
            const workspace = make({ name: "" })
            spy.target = workspace
            mode.releases = releases(1)
            tryCompare(workspace, "settled", true, Quick.ms(5000))
            verify(Quick.byName(workspace, "vyn-home-release").ready)
            verify(spy.count >= 1)
        }

        function test_articlePresentingIsNotSettled() {
            UiMotion.enabled = true
            const workspace = make(null, "vyn-updates")
            verify(workspace.settled)
            workspace.showArticle({ release: "1.0", channel: "stable", changelog: "- one" })
            verify(workspace.article)
            tryCompare(workspace.article, "presenting", true, Quick.ms(5000))
            verify(!workspace.settled)
            tryCompare(workspace, "settled", true, Quick.ms(5000))
            workspace.article.close()
            tryCompare(workspace.article, "presenting", true, Quick.ms(5000))
            verify(!workspace.settled)
            tryCompare(workspace, "settled", true, Quick.ms(5000))
        }

        function test_switchesKeepOneModelAndOneSkin() {
            const workspace = make()
            const model = Quick.byName(workspace, "vyn-character-model")
            // The character's skin, and the home page's head of the player
            // through the window's cache: answered once, neither is asked again.
            const skins = Product.callsTo("skin")
            compare(skins.map(call => call.args.name), ["Steve", "Steve"])
            for (const call of skins)
                call.done({ data: "data:image/png;base64,QUFB", slim: false })
            for (let i = 0; i < 20; ++i)
                store.view = i % 2 === 0 ? "vyn-profile" : "library"
            compare(Product.callsTo("skin").length, 2)
            compare(Quick.findAll(root, item => item.objectName === "vyn-character-model"), [model])
            compare(workspace.character.texture, "data:image/png;base64,QUFB")
        }

        // Measured against the same inactive window without the workspace: the
        // test runner's window draws a frame of its own now and then.
        function test_idleHomeInAnInactiveWindowDrawsNothing() {
            UiMotion.enabled = true
            const other = createTemporaryObject(otherWindow, null)
            other.requestActivate()
            tryCompare(root.Window, "active", false, Quick.ms(5000))
            wait(1000)
            const empty = createTemporaryObject(frameSpy, root, { target: root.Window.window })
            wait(3000)
            const baseline = empty.count
            const workspace = make({ name: "" })
            mode.releases = releases(2)
            tryCompare(workspace, "settled", true, Quick.ms(5000))
            wait(1000)
            const frames = createTemporaryObject(frameSpy, root, { target: root.Window.window })
            wait(3000)
            // A late picture or layout pass may cost a frame or two on a loaded
            // machine; anything animating would draw dozens a second.
            verify(frames.count <= baseline + 3, frames.count + " frames against " + baseline)
        }

        function test_scrollHomeToEnd() {
            const workspace = make()
            mode.releases = releases(2)
            const view = Quick.byName(workspace, "vyn-home-view")
            verify(view.contentHeight > view.height)
            workspace.scrollHomeToEnd()
            compare(view.contentY, view.contentHeight - view.height)
        }
    }

    Component { id: signalSpyComponent; SignalSpy { signalName: "renderSettled" } }
    Component { id: frameSpy; SignalSpy { signalName: "frameSwapped" } }
    Component {
        id: otherWindow
        Window {
            width: 120
            height: 80
            visible: true
        }
    }
}
