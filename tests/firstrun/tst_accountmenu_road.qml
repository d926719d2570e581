import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The account menu as a new player first opens it, with no account yet: it
// stands inside the window below the title bar, every icon says what it does,
// and the nickname page keeps its padding and its purchase notice calm.
TestCase {
    name: "AccountMenuRoad"
    when: windowShown

    property var store: null

    function initTestCase() {
        verify(home.writeText("settings.json", JSON.stringify({ onboardingComplete: true, intro: false, language: "en" })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1280, height: 840 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(15000))
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
        store = null
    }

    function shoot(name) {
        grabImage(store.contentItem).save(screenshotDirectory + "/" + name + "-" + store.width + "x" + store.height + ".png")
    }

    // The menu's rectangle in window coordinates.
    function rectOf(item) {
        const at = item.mapToItem(null, 0, 0)
        return { x: at.x, y: at.y, width: item.width, height: item.height }
    }

    function settledMenu() {
        const menu = store.surfaces.accountMenu
        tryVerify(() => menu && menu.opened && menu.settled, Quick.ms(5000), "the menu settles")
        waitForRendering(store.contentItem, Quick.ms(5000))
        return menu
    }

    function test_menuInsideTheWindowAndLabelled_data() {
        return [{ tag: "960x700", width: 960, height: 700 }, { tag: "1280x840", width: 1280, height: 840 },
                { tag: "1920x1080", width: 1920, height: 1080 }]
    }

    function test_menuInsideTheWindowAndLabelled(data) {
        store.width = data.width
        store.height = data.height
        waitForRendering(store.contentItem, Quick.ms(5000))
        store.openMinecraftAccount()
        const menu = settledMenu()
        const box = rectOf(menu.contentItem.parent ? menu.background : menu.contentItem)
        const bar = Quick.byType(store.contentItem, "TitleBar")
        const barBottom = bar.mapToItem(null, 0, bar.height).y
        verify(box.y >= barBottom, "below the title bar: " + box.y + " < " + barBottom)
        verify(box.x >= 0 && box.x + box.width <= store.width, "inside the window across")
        verify(box.y + box.height <= store.height, "inside the window down")

        // Every icon of the first view says what it does.
        const actions = Quick.byName(menu.contentItem, "account-actions")
        const buttons = Quick.findAll(actions, i => i.visible && i.glyph !== undefined && typeof i.glyph === "string"
                                                    && i.glyph !== "")
        verify(buttons.length >= 4)
        for (const button of buttons)
            verify(String(button.text || "") !== "" || String(button.hint || "") !== "", button.glyph + " is unlabelled")
        verify(Quick.byName(menu.contentItem, "account-empty").visible, "no account yet: the menu says where to start")
        shoot("account-menu")

        // The nickname page: padded like the other popups, the notice in the normal text colour.
        mouseClick(Quick.findItem(actions, i => i.glyph === "user-add"))
        tryVerify(() => menu.page === "nickname" && menu.settled, Quick.ms(5000))
        waitForRendering(store.contentItem, Quick.ms(5000))
        const field = Quick.byName(menu.contentItem, "account-nickname")
        const inner = rectOf(field)
        const outer = rectOf(menu.background)
        verify(inner.x - outer.x >= 12 && outer.x + outer.width - (inner.x + inner.width) >= 12, "padded inside")
        const notice = Quick.byName(menu.contentItem, "account-purchase-notice")
        verify(notice.visible)
        compare(String(notice.color), String(UiTheme.text), "calm before any refusal")
        shoot("account-nickname")
        menu.close()
        tryVerify(() => !store.surfaces.accountMenu || !store.surfaces.accountMenu.visible, Quick.ms(5000))
    }
}
