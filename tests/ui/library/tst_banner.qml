import QtQuick
import QtQuick.Window
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The instance banner over the real window and the fake core: title size and launches by width,
// the loader and version texts, the enabled-mod count, the updates badge, what
// busy disables, the back slot and height with motion off, the account text.
TestCase {
    id: testCase
    name: "Banner"
    width: 1300
    height: 400
    when: windowShown

    // The test case itself is not shown here: items that must be visible live in a window of their own.
    Window {
        id: stage
        width: 1400
        height: 500
        visible: true
    }

    property var store: null

    Component { id: bannerComponent; InstanceBanner { store: testCase.store } }

    readonly property var instance: ({ id: "a", name: "Alpha", loader: "fabric", gameVersion: "1.21.1", versionLabel: "" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 800, height: 500 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [instance])
    }

    function cleanup() {
        // The banners go before the window they read.
        for (const child of stage.contentItem.children)
            child.destroy()
        tryVerify(() => stage.contentItem.children.length === 0, Quick.ms(5000))
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    // A cached plan with `updates` pending for the instance.
    function offerUpdates(updates) {
        const rows = [{ status: "current" }]
        for (let i = 0; i < updates; ++i)
            rows.push({ status: "update" })
        Quick.answer("minecraft", "pack_update_cached",
                     { a: { id: "plan", rows: rows, checkedAt: Math.floor(Date.now() / 1000) } })
        compare(store.packUpdateCount(instance), updates)
    }

    function make(properties) {
        return bannerComponent.createObject(stage.contentItem, Object.assign({ instance: instance }, properties || {}))
    }

    function part(banner, name) { return findChild(banner, name) }

    function test_widths_data() {
        return [
            { tag: "1049", width: 1049, size: 28, launches: false },
            { tag: "1050", width: 1050, size: 32, launches: false },
            { tag: "1100", width: 1100, size: 32, launches: false },
            { tag: "1101", width: 1101, size: 32, launches: true }
        ]
    }

    function test_widths(data) {
        const banner = make({ width: data.width })
        compare(part(banner, "instance-title").font.pixelSize, UiTheme.fontSize(data.size))
        compare(part(banner, "instance-launches").visible, data.launches)
    }

    function test_identityAndCounts() {
        const banner = make({
            files: [{ kind: "mod", enabled: true }, { kind: "mod", enabled: false }, { kind: "shader", enabled: true },
                    { kind: "mod", enabled: true }],
            stats: { millis: 5000, launches: 4 }
        })
        compare(part(banner, "instance-loader").text, "Fabric")
        compare(part(banner, "instance-version").text, "Minecraft 1.21.1")
        banner.instance = Object.assign({}, instance, { versionLabel: "1.20.1 · Create" })
        compare(part(banner, "instance-version").text, "Minecraft 1.20.1 · Create")
        compare(part(banner, "instance-enabled-mods").text, store.requests.plural("instances.enabledMods", 2))
        compare(part(banner, "instance-play-time").text, store.duration(5000))
        banner.instance = null
        compare(part(banner, "instance-loader").text, "")
        compare(part(banner, "instance-version").text, "")
        tryCompare(part(banner, "instance-title"), "text", "", Quick.ms(5000))
    }

    function test_badgeAndBusy() {
        const banner = make()
        const updates = part(banner, "instance-pack-updates")
        compare(updates.badge, "")
        offerUpdates(3)
        banner.instance = Object.assign({}, instance)
        compare(updates.badge, "3")
        verify(part(banner, "instance-play").enabled)
        store.busy = true
        verify(!part(banner, "instance-play").enabled)
        verify(!updates.enabled)
        verify(part(banner, "instance-actions").enabled)
    }

    function test_managementWithMotionOff() {
        UiMotion.enabled = false
        const banner = make({ width: 1200 })
        const back = part(banner, "instance-back")
        verify(!back.parent.visible)
        const before = banner.height
        banner.management = true
        // The mix, the back slot and the height change at once.
        compare(banner.managementMix, 1)
        verify(back.parent.visible)
        // Laid out on the next polish, not animated.
        tryCompare(back.parent, "width", 40, Quick.ms(100))
        verify(back.enabled)
        verify(banner.height <= before)
        verify(banner.height >= 148)
        verify(!part(banner, "instance-manage").visible)
        verify(!banner.animating)
    }

    function test_accountText() {
        const banner = make()
        const account = part(banner, "instance-launch-account")
        const accounts = i18n.text("ui.accounts")
        compare(account.Accessible.name, accounts + ": ")
        compare(part(banner, "instance-account-name").text, accounts)
        store.settings = Object.assign({}, store.settings, { name: "Steve" })
        compare(account.Accessible.name, accounts + ": Steve")
        compare(part(banner, "instance-account-name").text, "Steve")
    }
}
