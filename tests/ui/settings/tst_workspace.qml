import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The workspace editor in the real window: moves swap two entries and keep the
// keyboard where the user left it, blocks and reset write the mode's record.
TestCase {
    id: test
    name: "WorkspaceSettings"
    when: windowShown

    property var store: null
    property var page: null
    property var editor: null

    function open(settings) {
        store = Quick.createWindow()
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "workspace")
        editor = item("workspace-editor")
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        page = null
        editor = null
    }

    function item(name) {
        return Quick.byName(page, name)
    }

    function click(name) {
        const target = item(name)
        Fixture.reveal(page, target)
        mouseClick(target)
    }

    function order() {
        return editor.navigation.map(entry => entry.id)
    }

    function written() {
        return Quick.lastCall("save_settings").args.settings.workspaceLayouts
    }

    function test_moveSwapsNeighbours() {
        open({ workspaceLayouts: { vyn: { profile: false } } })
        compare(order(), ["library", "catalog", "news"])
        verify(!item("workspace-up-library").enabled)
        verify(item("workspace-down-library").enabled)
        verify(!item("workspace-down-news").enabled)
        compare(item("workspace-up-news").hint, "Move " + i18n.text("minecraftNews.title") + " up")

        click("workspace-up-news")
        verify(editor.busy)
        verify(!item("workspace-down-library").enabled)
        compare(written().minecraft.navigation, ["library", "news", "catalog"])
        // The other mode's record stays as it was.
        compare(written().vyn, { profile: false })
        Fixture.confirmWrite(store)
        verify(!editor.busy)
        compare(order(), ["library", "news", "catalog"])
    }

    // Where the keyboard is after a move made with the focused button.
    function test_moveKeepsFocus_data() {
        return [
            { tag: "same button", button: "workspace-up-news", focus: "workspace-up-news" },
            { tag: "the row at the top", button: "workspace-up-catalog", focus: "workspace-row-catalog" },
            { tag: "moved elsewhere", button: "workspace-down-library", focus: "elsewhere", away: true },
        ]
    }

    function test_moveKeepsFocus(data) {
        open({})
        const button = item(data.button)
        button.forceActiveFocus()
        verify(button.activeFocus)
        fakes.keyClick(store, Qt.Key_Space)
        tryVerify(() => store.settingsSaving, Quick.ms(5000))
        if (data.away)
            Quick.byType(page, "SearchBox").forceActiveFocus()
        const away = store.activeFocusItem
        Fixture.confirmWrite(store)
        wait(0)
        wait(0)
        if (data.away) {
            compare(store.activeFocusItem, away)
        } else {
            const target = item(data.focus)
            tryVerify(() => target.activeFocus, Quick.ms(5000))
        }
    }

    function test_modeChooser_data() {
        return [
            { tag: "minecraft mode", launcherMode: "minecraft", mode: "minecraft" },
            { tag: "product mode unavailable", launcherMode: "vyn", mode: "minecraft" },
        ]
    }

    function test_modeChooser(data) {
        open({})
        store.launcherMode = data.launcherMode
        verify(!store.vynAvailable)
        compare(editor.mode, data.mode)
        compare(item("workspace-mode").options.map(o => o.value), ["minecraft"])
        compare(editor.blocks.map(b => b.key), ["quickLaunch", "sidebar", "friendsExpanded"])
    }

    function test_sidebarGatesFriends() {
        open({ workspaceLayouts: { minecraft: { sidebar: false, friendsExpanded: false } } })
        verify(!item("workspace-block-sidebar").value)
        verify(!item("workspace-block-friendsExpanded").enabled)
        click("workspace-block-sidebar")
        compare(written().minecraft, { sidebar: true, friendsExpanded: false })
        Fixture.confirmWrite(store)
        verify(item("workspace-block-friendsExpanded").enabled)
        verify(!item("workspace-block-friendsExpanded").value)
    }

    function test_resetAndUnusableOrder() {
        // A list that repeats an entry counts as no order at all.
        open({ workspaceLayouts: { minecraft: { navigation: ["news", "news", "library"] } } })
        compare(order(), ["library", "catalog", "news"])
        click("workspace-reset")
        compare(written().minecraft, { navigation: [], sidebar: true, quickLaunch: true, shortcuts: true,
                                       profile: true, changelog: true, friendsExpanded: true })
        Fixture.confirmWrite(store)
        compare(order(), ["library", "catalog", "news"])
    }

    function test_failedWrite() {
        open({ workspaceLayouts: { minecraft: { quickLaunch: true } } })
        const toggle = item("workspace-block-quickLaunch")
        click("workspace-block-quickLaunch")
        Fixture.failWrite(store, "disk full")
        compare(item("workspace-error").message, "disk full")
        verify(item("workspace-error").visible)
        verify(toggle.value)
        verify(!editor.busy)
        // The next write empties the notice as it starts.
        click("workspace-block-quickLaunch")
        compare(item("workspace-error").message, "")
    }
}
