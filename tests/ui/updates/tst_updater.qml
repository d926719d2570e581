import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The launcher updater of the main window, its title-bar offer and its
// settings panel, with screenshots of both for a look by eye.
TestCase {
    name: "LauncherUpdater"
    when: windowShown

    Component {
        id: panelComponent
        LauncherUpdatePanel {
            x: 200
            y: 80
            width: 720
        }
    }

    property var store: null
    property var updater: null
    readonly property var offer: ({ version: "2.4.0", notes: "Faster start.\n<a href=\"https://example.net\">Changelog</a>" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        updater = null
        fakes.setStartFlag("isolatedLauncher", true)
        UiMotion.enabled = true
    }

    // The real window; `allowed` lets the updater run as in a plain launcher start.
    function open(allowed) {
        fakes.setStartFlag("isolatedLauncher", !allowed)
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        updater = store.updater
        verify(updater)
    }

    function checks() {
        return Quick.calls("check_launcher_update")
    }

    function answerCheck(value, error) { Quick.answer("check_launcher_update", undefined, value, error) }

    function titleItem() {
        return Quick.byType(store.contentItem, "TitlebarUpdate")
    }

    function test_activation_data() {
        return [
            { tag: "plain start", allowed: true, checks: 1 },
            { tag: "isolated launcher", allowed: false, checks: 0 }
        ]
    }

    function test_activation(data) {
        open(data.allowed)
        compare(updater.active, data.allowed)
        compare(checks().length, data.checks)
        if (data.checks > 0)
            compare(Quick.lastCall("check_launcher_update").args, {})
    }

    function test_blockedReason_data() {
        return [
            { tag: "running first", running: true, busy: true, installing: true,
              reason: "copy.app.closeMinecraftToUpdateTheLauncher" },
            { tag: "then busy", running: false, busy: true, installing: true, reason: "copy.app.waitForTheDownloadToFinish" },
            { tag: "then installing", running: false, busy: false, installing: true, reason: "copy.app.installingUpdate" },
            { tag: "free", running: false, busy: false, installing: false, reason: "" }
        ]
    }

    function test_blockedReason(data) {
        open(false)
        store.running = data.running
        store.busy = data.busy
        updater.installing = data.installing
        compare(updater.blockedReason, data.reason === "" ? "" : i18n.text(data.reason))
    }

    function test_manualAndAutomaticChecks() {
        open(true)
        answerCheck(offer)
        compare(updater.offer.version, "2.4.0")
        compare(updater.status, "", "an automatic check writes no status")
        verify(titleItem().visible)

        updater.check(true)
        verify(updater.checking)
        // A tick of the timer while the check runs sends nothing.
        updater.check(false)
        compare(checks().length, 2)
        answerCheck(null)
        compare(updater.offer, null)
        compare(updater.status, i18n.text("updates.current"))
        verify(!titleItem().visible)

        updater.check(true)
        answerCheck(offer)
        compare(updater.status, "Version 2.4.0 is available")
        updater.check(false)
        answerCheck(false)
        compare(updater.offer, null, "an automatic check that finds nothing hides the offer")
        compare(updater.status, "Version 2.4.0 is available", "and keeps the status")
    }

    function test_failedChecks() {
        open(true)
        answerCheck(offer)
        const checkedAt = updater.checkedAt
        verify(checkedAt > 0)
        updater.check(false)
        answerCheck(null, "network down")
        verify(!updater.checking)
        compare(updater.offer.version, "2.4.0", "a failed check keeps the offer")
        compare(updater.checkedAt, checkedAt)
        compare(updater.status, "")
        verify(titleItem().visible)
        compare(store.error, "", "the failure itself is not shown")

        updater.check(true)
        answerCheck(null, "network down")
        compare(updater.status, i18n.text("copy.app.couldNotDownloadTheUpdate"))
        compare(updater.offer.version, "2.4.0")
    }

    function test_install() {
        open(true)
        answerCheck(offer)
        const button = Quick.byName(store.contentItem, "titlebar-update")
        verify(button.enabled)
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        mouseClick(button)
        verify(updater.installing)
        compare(Quick.lastCall("install_launcher_update").args, {})
        verify(!button.enabled)
        compare(button.opacity, 1)
        compare(button.scale, 1)
        compare(Quick.byName(button, "titlebar-update-text").text, i18n.text("updates.installing"))
        // Nothing more while it installs, and no check begins meanwhile.
        updater.install()
        updater.check(false)
        compare(Quick.calls("install_launcher_update").length, 1)
        compare(checks().length, 1)

        core.reply(Quick.lastCall("install_launcher_update").id, null, "This launcher cannot install updates")
        verify(!updater.installing)
        compare(store.error, "This launcher cannot install updates")
        compare(updater.offer.version, "2.4.0")
        verify(button.enabled, "usable again")
        store.error = ""
        mouseClick(button)
        compare(Quick.calls("install_launcher_update").length, 2)

        updater.installing = false
        store.running = true
        updater.install()
        compare(Quick.calls("install_launcher_update").length, 2, "refused while a game runs")
    }

    function test_tabReachesTheDisabledOffer() {
        UiMotion.enabled = false
        open(true)
        answerCheck(offer)
        store.running = true
        const item = titleItem()
        const button = Quick.byName(store.contentItem, "titlebar-update")
        verify(!button.enabled)
        compare(button.opacity, 1)
        compare(button.scale, 1)
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        let reached = false
        for (let i = 0; i < 60 && !reached; ++i) {
            fakes.keyClick(store, Qt.Key_Tab)
            reached = item.activeFocus
        }
        verify(reached, "Tab stops on the disabled offer")
        compare(UiToolTip.displayedText, i18n.text("copy.app.closeMinecraftToUpdateTheLauncher"))
        wait(500)
        Quick.shoot(grabImage(store.contentItem.parent), "titlebar-update-blocked")

        store.running = false
        tryVerify(() => button.activeFocus, Quick.ms(1000), "the enabled button takes the focus over")
        verify(!item.activeFocusOnTab, "an enabled offer leaves Tab to its button")
        compare(UiToolTip.displayedText, "Install version 2.4.0")
    }

    function test_titlebarScreenshot() {
        UiMotion.enabled = false
        open(true)
        verify(!titleItem().visible)
        answerCheck(offer)
        const item = titleItem()
        verify(item.visible)
        compare(item.height, 28)
        compare(item.width, Quick.byName(store.contentItem, "titlebar-update").width + 16)
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        const bar = Quick.byType(store.contentItem, "TitleBar")
        Quick.shoot(grabImage(bar), "titlebar-update")
    }

    function panelTexts(panel) {
        const names = ["heading", "status", "checked", "notes", "reason"]
        const texts = {}
        for (const name of names) {
            const label = Quick.byName(panel, "launcher-update-" + name)
            texts[name] = label.visible ? label.text : null
        }
        return texts
    }

    // The panel's states, each shown on screen and written out.
    function test_panel() {
        UiMotion.enabled = false
        open(true)
        const panel = panelComponent.createObject(store.contentItem, { store: store })
        const action = Quick.byName(panel, "launcher-update-action")
        const shoot = name => {
            verify(waitForRendering(panel, Quick.ms(5000)))
            Quick.shoot(grabImage(panel), "launcher-update-" + name)
        }

        // The first check is still out: the button waits for it.
        verify(!action.enabled)
        compare(action.text, i18n.text("common.loading"))
        compare(panelTexts(panel), { heading: i18n.text("updates.check"), status: i18n.text("updates.automatic"),
                                     checked: null, notes: null, reason: null })
        shoot("checking")

        answerCheck(null, "network down")
        compare(panelTexts(panel).checked, null, "no last-check line before a success")
        verify(action.enabled)
        compare(action.text, i18n.text("updates.check"))
        mouseClick(action)
        answerCheck(null)
        const texts = panelTexts(panel)
        compare(texts.status, i18n.text("updates.current"))
        verify(texts.checked.startsWith(i18n.text("advanced.lastChecked") + " "), texts.checked)
        shoot("current")

        updater.check(true)
        answerCheck(offer)
        compare(panelTexts(panel).heading, "Version 2.4.0 is available")
        compare(panelTexts(panel).notes, offer.notes)
        compare(Quick.byName(panel, "launcher-update-notes").textFormat, Text.PlainText)
        compare(action.text, i18n.text("updates.install"))
        verify(action.enabled)
        shoot("offer")

        store.running = true
        verify(!action.enabled)
        compare(panelTexts(panel).reason, i18n.text("copy.app.closeMinecraftToUpdateTheLauncher"))
        shoot("blocked")

        store.running = false
        mouseClick(action)
        verify(updater.installing)
        compare(action.text, i18n.text("common.loading"))
        compare(panelTexts(panel).reason, i18n.text("copy.app.installingUpdate"))
        shoot("installing")
        panel.destroy()
    }
}
