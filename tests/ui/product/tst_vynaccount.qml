import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The web account dialog over the window's real session and the fake core:
// the views, what is enabled, chips and providers to add, the avatar rule, the
// link code and its copy, closing during a sign-in, and the height animation.
TestCase {
    name: "VynAccount"
    when: windowShown

    property var store: null
    property var session: null
    property var dialog: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        UiMotion.enabled = false
        store = Quick.createWindow({ width: 1000, height: 760 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        session = store.vyn
        answer("status", { account: null, providers: { google: true, discord: true } })
        store.openVynAccount()
        dialog = store.surfaces.vynAccountDialog
        verify(dialog)
        tryVerify(() => dialog.opened, Quick.ms(5000))
        answer("status", { account: null, providers: { google: true, discord: true } })
    }

    function cleanup() {
        UiMotion.enabled = true
        if (store)
            store.destroy()
        store = null
        session = null
        dialog = null
    }

    function call(action) { return Quick.lastCall("vyn_account", action) }
    function count(action) { return Quick.calls("vyn_account", action).length }
    function answer(action, value) { Quick.answer("vyn_account", action, value) }
    function find(name) { return Quick.byName(dialog.contentItem, name) }
    function shown(name) { const item = find(name); return !!item && item.visible }
    function signedIn(account, providers) {
        session.publish({ account: Object.assign({ id: "w1", name: "Me", avatar: "", providers: ["google"] }, account || {}),
                         providers: providers || { google: true, discord: true } })
        settle()
    }
    // The layouts, and so the dialog's height, follow on the next polish.
    function settle() {
        waitForRendering(dialog.contentItem, Quick.ms(5000))
        tryVerify(() => dialog.settled, Quick.ms(5000))
    }

    function test_views() {
        compare(dialog.objectName, "vyn-account-dialog")
        compare(dialog.section, "account")
        verify(shown("vyn-account-signin"))
        verify(!shown("vyn-account-view"))
        verify(!shown("vyn-account-checking"))
        signedIn({ name: "Player <b>One</b>" })
        verify(!shown("vyn-account-signin"))
        verify(shown("vyn-account-view"))
        compare(find("vyn-account-name").text, "Player <b>One</b>")
        compare(find("vyn-account-name").textFormat, Text.PlainText)
        dialog.show("")
        verify(shown("vyn-account-checking"))
        verify(!find("vyn-account-refresh").enabled)
        core.reply(call("status").id, null, "Offline")
        verify(shown("vyn-account-error"))
        compare(find("vyn-account-error").text, "Offline")
        verify(shown("vyn-account-view"), "a failed refresh keeps the snapshot")
    }

    function test_signInButtons_data() {
        return [
            { tag: "both offered", providers: { google: true, discord: true }, busy: false, google: true, discord: true,
              unavailable: false },
            { tag: "none offered", providers: { google: false, discord: false }, busy: false, google: false, discord: false,
              unavailable: true },
            { tag: "discord only", providers: { google: false, discord: true }, busy: false, google: false, discord: true,
              unavailable: false },
            { tag: "busy", providers: { google: true, discord: true }, busy: true, google: false, discord: false,
              unavailable: false },
        ]
    }

    function test_signInButtons(data) {
        session.publish({ account: null, providers: data.providers })
        if (data.busy)
            session.action("logout")
        compare(find("vyn-account-login-google").enabled, data.google)
        compare(find("vyn-account-login-discord").enabled, data.discord)
        // With no way in offered, the dialog says so rather than leave two dead buttons.
        compare(find("vyn-account-unavailable").visible, data.unavailable)
        if (data.google) {
            mouseClick(find("vyn-account-login-google"))
            compare(call("login").args.args, { provider: "google" })
        }
    }

    function test_chipsAndProvidersToAdd_data() {
        return [
            { tag: "both bound", bound: ["google", "discord"], offered: { google: true, discord: true },
              chips: ["Google", "Discord"], add: [] },
            { tag: "google bound, discord offered", bound: ["google"], offered: { google: true, discord: true },
              chips: ["Google"], add: ["discord"] },
            { tag: "google bound, discord not offered", bound: ["google"], offered: { google: true, discord: false },
              chips: ["Google"], add: [] },
            { tag: "nothing offered", bound: [], offered: { google: false, discord: false }, chips: [], add: [] },
            { tag: "unknown id drawn as discord", bound: ["other"], offered: { google: true, discord: false },
              chips: ["Discord"], add: ["google"] },
        ]
    }

    function test_chipsAndProvidersToAdd(data) {
        signedIn({ providers: data.bound }, data.offered)
        const chips = Quick.findAll(dialog.contentItem, i => i.objectName === "vyn-account-chip-label").map(i => i.text)
        compare(chips, data.chips)
        compare(dialog.addable, data.add)
        for (const id of ["google", "discord"])
            compare(shown("vyn-account-add-" + id), data.add.indexOf(id) >= 0)
        if (data.add.length > 0) {
            mouseClick(find("vyn-account-add-" + data.add[0]))
            compare(call("login").args.args, { provider: data.add[0], link: true })
        }
    }

    // The account as the core answers it, not as a script record.
    function test_providersBoundAsTheCoreAnswers() {
        session.refresh()
        answer("status", { account: { id: "w1", name: "Me", avatar: "", providers: ["google"] },
                           providers: { google: true, discord: true } })
        settle()
        compare(dialog.bound, ["google"])
        compare(dialog.addable, ["discord"])
        verify(!shown("vyn-account-add-google"))
        verify(shown("vyn-account-add-discord"))
    }

    function test_avatar_data() {
        return [
            { tag: "https", avatar: "https://cdn.example/a.png", picture: true },
            { tag: "asset", avatar: "/assets/skin.png", picture: true },
            { tag: "asset leaving the folder", avatar: "/assets/../secret.png", picture: false },
            { tag: "empty", avatar: "", picture: false },
            { tag: "http", avatar: "http://cdn.example/a.png", picture: false },
            { tag: "file", avatar: "file:///home/me/a.png", picture: false },
            { tag: "qrc", avatar: "qrc:/a.png", picture: false },
            { tag: "image provider", avatar: "image://glyph/user/ffffff", picture: false },
            { tag: "data", avatar: "data:image/png;base64,AAAA", picture: false },
        ]
    }

    function test_avatar(data) {
        signedIn({ avatar: data.avatar })
        compare(shown("vyn-account-avatar"), data.picture)
        compare(shown("vyn-account-avatar-glyph"), !data.picture)
        // The title bar's button follows the same rule.
        const bar = Quick.byType(store.contentItem, "TitleBar")
        verify(bar)
        const loader = Quick.findItem(bar, i => i.componentName === "ContentImage")
        compare(loader.active, data.picture)
    }

    function test_linkCodeAndCopy() {
        signedIn()
        verify(!find("vyn-account-code").expanded)
        compare(find("vyn-account-link").text, i18n.text("copy.vynAccountControls.link"))
        mouseClick(find("vyn-account-link"))
        answer("minecraft_code", { code: "AB12CD34", expiresIn: 600 })
        settle()
        verify(find("vyn-account-code").expanded)
        compare(find("vyn-account-command").text, "/vyn account AB12CD34")
        mouseClick(find("vyn-account-link"))
        answer("minecraft_code", { code: "ZZ99", expiresIn: 600 })
        settle()
        compare(find("vyn-account-command").text, "/vyn account ZZ99")

        mouseClick(find("vyn-account-copy"))
        compare(core.testCopied, "/vyn account ZZ99")
        core.testCopyFails = true
        const copies = core.testCopyCount
        mouseClick(find("vyn-account-copy"))
        verify(dialog.opened, "a refusing clipboard leaves the dialog as it is")
        verify(find("vyn-account-command").visible)
        core.testCopyFails = false
        verify(core.testCopyCount >= copies)

        mouseClick(find("vyn-account-logout"))
        verify(!find("vyn-account-code").expanded)
        answer("logout", { account: null, providers: { google: true, discord: true } })
        verify(shown("vyn-account-signin"))
    }

    function test_linkedProfile() {
        signedIn({ minecraft: { name: "Steve" } })
        compare(find("vyn-account-minecraft-name").text, "Steve")
        verify(find("vyn-account-head").visible)
        compare(find("vyn-account-link").text, i18n.text("copy.vynAccountControls.change"))
    }

    function test_closing_data() {
        return [
            { tag: "during sign-in, before its answer", login: true, answered: false, cancels: true },
            { tag: "during sign-in, waiting for the browser", login: true, answered: true, cancels: true },
            { tag: "idle", login: false, answered: false, cancels: false },
        ]
    }

    function test_closing(data) {
        if (data.login) {
            mouseClick(find("vyn-account-login-google"))
            if (data.answered) {
                answer("login", { expiresIn: 120 })
                verify(shown("vyn-account-waiting"))
            }
        }
        const before = core.calls.length
        dialog.close()
        // Closed while idle, the window unloads it.
        tryVerify(() => !store.surfaces.vynAccountDialog || !store.surfaces.vynAccountDialog.visible, Quick.ms(5000))
        // The unloading comes a turn after the dialog hides.
        if (!data.cancels)
            tryVerify(() => store.surfaces.vynAccountDialog === null, Quick.ms(5000))
        compare(store.surfaces.vynAccountDialog === null, !data.cancels)
        const sent = core.calls.slice(before)
        compare(sent.length, data.cancels ? 1 : 0)
        if (data.cancels) {
            compare(sent[0].args.action, "cancel")
            verify(session.deadline === 0)
        }
    }

    // A login answer without a usable length still ends; Cancel ends it sooner.
    function test_loginWithoutExpiry() {
        mouseClick(find("vyn-account-login-discord"))
        answer("login", {})
        verify(session.deadline > Date.now())
        verify(session.deadline <= Date.now() + 300000)
        verify(shown("vyn-account-waiting"))
        verify(!find("vyn-account-refresh").enabled)
        mouseClick(find("vyn-account-cancel"))
        compare(call("cancel").args.action, "cancel")
        compare(session.deadline, 0)
        verify(!shown("vyn-account-waiting"))
    }

    function test_settledDuringTheHeightAnimation() {
        UiMotion.enabled = true
        verify(dialog.settled)
        const before = dialog.height
        session.publish({ account: { id: "w1", name: "Me", avatar: "", providers: ["google"] }, providers: {} })
        tryVerify(() => !dialog.settled, Quick.ms(5000))
        verify(dialog.height !== before || !dialog.settled)
        tryVerify(() => dialog.settled, Quick.ms(5000))
        verify(dialog.height !== before)
    }
}
