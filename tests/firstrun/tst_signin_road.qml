import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Signed out, as a new player starts: the core refuses the browser sign-in as a
// build without one does, and the dialog and the log say so; a signed-out
// "Find mods" says to sign in where it was asked, with the way there.
TestCase {
    name: "SignInRoad"
    when: windowShown

    property var store: null

    function initTestCase() {
        home.keepLog()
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

    function item(name) { return Quick.byName(store.contentItem, name) }
    function overlayItem(name) { return Quick.byName(store.overlayLayer, name) }

    // Clicks once the item stays put over a few frames.
    function steadyClick(target) {
        let last = null
        let still = 0
        tryVerify(() => {
            const at = target.mapToItem(null, 0, 0)
            still = last !== null && last.x === at.x && last.y === at.y ? still + 1 : 0
            last = at
            return still >= 3
        }, Quick.ms(5000))
        mouseClick(target)
    }

    function shoot(name) {
        for (const size of [[960, 700], [1280, 840], [1920, 1080]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem, Quick.ms(5000))
            wait(0)
            waitForRendering(store.contentItem, Quick.ms(5000))
            const path = screenshotDirectory + "/" + name + "-" + size[0] + "x" + size[1] + ".png"
            grabImage(store.contentItem).save(path)
        }
        store.width = 1280
        store.height = 840
    }

    function test_1_refusedSignInIsShownAndLogged() {
        const bar = Quick.byType(store.contentItem, "TitleBar")
        const button = () => Quick.findItem(bar, i => i.caption !== undefined && i.avatar !== undefined)
        tryVerify(() => button() !== null && button().caption === store.t("interface.signInToVyn"), Quick.ms(10000))
        steadyClick(button())
        tryVerify(() => store.surfaces.vynAccountDialog && store.surfaces.vynAccountDialog.opened && store.surfaces.vynAccountDialog.settled,
                  Quick.ms(5000))
        const google = () => overlayItem("vyn-account-login-google")
        tryVerify(() => google() !== null && google().visible && google().enabled, Quick.ms(10000))
        verify(!overlayItem("vyn-account-unavailable").visible, "the core in test mode offers both")
        steadyClick(google())

        const error = overlayItem("vyn-account-error")
        tryVerify(() => error.visible, Quick.ms(5000), "the refusal stands in the dialog")
        compare(error.text, "VYN sign-in is not available in this build")
        compare(store.surfaces.vynAccountDialog.working, false)
        verify(google().enabled, "the player may try again")
        tryVerify(() => home.readText("qt.log").indexOf("VYN account: login failed: VYN sign-in is not available in this build") >= 0,
                  Quick.ms(5000), "and in the log")
        tryVerify(() => store.surfaces.vynAccountDialog.settled, Quick.ms(5000))
        shoot("signin-refused")
        store.surfaces.vynAccountDialog.close()
        tryVerify(() => !store.surfaces.vynAccountDialog || !store.surfaces.vynAccountDialog.visible, Quick.ms(5000))
    }

    function test_2_signedOutFindModsSaysSignInFirst() {
        let made = null
        store.mc("save", { instance: { name: "Cosy", gameVersion: "1.21.4", loader: "fabric" } },
                 value => made = value, message => fail(message))
        tryVerify(() => made !== null, Quick.ms(5000))
        store.reload(String(made.id))
        tryVerify(() => store.current && String(store.current.id) === String(made.id), Quick.ms(5000))

        store.showAssistant(store.current, "")
        const dialog = store.surfaces.assistant
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const task = Quick.byName(dialog.contentItem, "ai-task-discover")
        verify(task)
        steadyClick(task)
        tryCompare(dialog, "task", "discover", Quick.ms(5000))
        dialog.prompt.text = "more light in caves"
        tryVerify(() => dialog.generateButton.enabled, Quick.ms(10000))
        compare(dialog.generateButton.text, store.t("assistant.find"))
        steadyClick(dialog.generateButton)

        tryVerify(() => dialog.trace.failed, Quick.ms(10000), "the run fails")
        const reason = Quick.byName(dialog.contentItem, "agent-trace-failure-text")
        verify(reason.visible)
        compare(reason.text, store.t("message.core.aiSignedOut"))
        const signIn = Quick.byName(dialog.contentItem, "agent-trace-sign-in")
        verify(signIn.visible)
        verify(!Quick.byName(dialog.contentItem, "ai-error").visible, "said once, beside the request")
        tryVerify(() => dialog.settled !== false, Quick.ms(5000))
        shoot("assistant-signed-out")

        steadyClick(signIn)
        tryVerify(() => store.surfaces.vynAccountDialog && store.surfaces.vynAccountDialog.opened, Quick.ms(5000), "the way to sign in")
        // Closed before the window goes: a window torn down under an open dialog brings the runner down.
        store.surfaces.vynAccountDialog.close()
        tryVerify(() => !store.surfaces.vynAccountDialog || !store.surfaces.vynAccountDialog.visible, Quick.ms(5000))
        dialog.close()
        tryVerify(() => !store.surfaces.assistant || !store.surfaces.assistant.visible, Quick.ms(5000))
    }
}
