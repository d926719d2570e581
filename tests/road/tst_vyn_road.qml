import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The product mode over the real bridge and the stand-in core: an add-on
// switched on its page lands in the settings file, and the title bar's
// web-account button signs in with a provider into the core's session file.
TestCase {
    name: "VynRoad"
    when: windowShown

    property var store: null
    // What other roads left in the shared home, put back at the end.
    property string settingsBefore: ""
    property string sessionBefore: ""

    function initTestCase() {
        settingsBefore = home.readText("settings.json")
        sessionBefore = home.readText("core/web-session.json")
        const settings = Object.assign({}, home.readJson("settings.json") || {}, {
            launcherMode: "vyn", language: "en", name: "Roadrunner", intro: false, punchy: false })
        verify(home.writeText("settings.json", JSON.stringify(settings)))
        // The product mode is open to an English interface in this region.
        verify(home.writeText("core/region.json", JSON.stringify({ country: "UA" })))
        verify(home.writeText("core/web-session.json", JSON.stringify({ account: null })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1400, height: 900 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        compare(store.launcherMode, "vyn")
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
        store = null
        home.writeText("settings.json", settingsBefore !== "" ? settingsBefore : "{}")
        home.writeText("core/web-session.json", sessionBefore !== "" ? sessionBefore : JSON.stringify({ account: null }))
    }

    function item(name) { return Quick.byName(store.contentItem, name) }
    function overlayItem(name) { return Quick.byName(store.overlayLayer, name) }

    // The page lays itself out over its first frames: click once the item stays put.
    function steady(target) {
        let last = null
        let still = 0
        tryVerify(() => {
            const at = target.mapToItem(null, 0, 0)
            still = last !== null && last.x === at.x && last.y === at.y ? still + 1 : 0
            last = at
            return still >= 3
        }, Quick.ms(5000))
    }

    function test_addonSwitchedThroughTheCore() {
        tryVerify(() => item("navigation-vyn-mods") !== null, Quick.ms(10000))
        mouseClick(item("navigation-vyn-mods"))
        tryCompare(store, "view", "vyn-mods", Quick.ms(5000))
        tryVerify(() => item("vyn-addon-punchy") !== null && item("vyn-addon-punchy").visible, Quick.ms(10000))
        const toggle = item("vyn-addon-punchy")
        verify(!toggle.value)
        steady(toggle)
        mouseClick(toggle)
        tryVerify(() => home.readJson("settings.json").punchy === true, Quick.ms(10000))
        // The switch follows the stored settings once the core has answered.
        tryCompare(toggle, "value", true, Quick.ms(5000))
        tryCompare(toggle, "enabled", true, Quick.ms(5000))
        const written = home.readJson("settings.json")
        compare([written.launcherMode, written.name], ["vyn", "Roadrunner"])
    }

    function test_signInFromTheTitleBar() {
        const signIn = store.t("interface.signInToVyn")
        const bar = Quick.byType(store.contentItem, "TitleBar")
        verify(bar)
        const button = () => Quick.findItem(bar, i => i.caption !== undefined && i.avatar !== undefined)
        tryVerify(() => button() !== null && button().caption === signIn, Quick.ms(10000))
        mouseClick(button())
        tryVerify(() => store.surfaces.vynAccountDialog && store.surfaces.vynAccountDialog.opened, Quick.ms(5000))
        const google = () => overlayItem("vyn-account-login-google")
        tryVerify(() => google() !== null && google().visible && google().enabled, Quick.ms(10000))
        steady(google())
        mouseClick(google())
        tryVerify(() => {
            const session = home.readJson("core/web-session.json")
            return !!session && !!session.account && session.account.name === "Roadrunner"
        }, Quick.ms(15000))
        const account = home.readJson("core/web-session.json").account
        compare(account.providers, ["google"])
        // The dialog and the title bar show the account the core signed in.
        tryVerify(() => overlayItem("vyn-account-view") !== null && overlayItem("vyn-account-view").visible, Quick.ms(10000))
        tryCompare(button(), "caption", "Roadrunner", Quick.ms(5000))
        compare(store.surfaces.vynAccountDialog.working, false)
        // Closed before the window goes: a window torn down under an open dialog brings the runner down.
        store.surfaces.vynAccountDialog.close()
        tryVerify(() => !store.surfaces.vynAccountDialog || !store.surfaces.vynAccountDialog.visible, Quick.ms(5000))
    }
}
