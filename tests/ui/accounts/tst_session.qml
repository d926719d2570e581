import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The web-account session of the main window over the fake core: status,
// actions, the browser sign-in wait and the social status.
TestCase {
    name: "Session"
    when: windowShown

    property var store: null
    property var session: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 1000, height: 700 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        session = store.vyn
        verify(session)
        compare(session.objectName, "vyn-session")
        compare(session, store.vynSession)
        // The start-up's status request.
        verify(session.loading)
        core.reply(vynCall("status").id, { account: null, providers: { google: true, discord: true } })
        verify(!session.loading)
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        session = null
    }

    function vynCall(action) { return Quick.lastCall("vyn_account", action) }
    function count(command, action) { return Quick.calls(command, action).length }

    function signIn(id) {
        session.publish({ account: { id: id, name: "Me" }, providers: {} })
        compare(session.accountId, id)
        wait(0)
    }

    function startLogin(reply) {
        session.action("login", { provider: "google" })
        compare(session.busy, "login")
        core.reply(vynCall("login").id, reply)
    }

    function test_refreshRefusedWhileWaiting() {
        startLogin({ expiresIn: 120 })
        verify(session.deadline > Date.now() + 119000)
        verify(session.deadline <= Date.now() + 120000)
        const before = count("vyn_account", "status")
        session.refresh()
        session.refreshTimer.triggered()
        compare(count("vyn_account", "status"), before)
    }

    function test_logoutRefusedCancelSentWhileBusy() {
        session.action("minecraft_code")
        const code = vynCall("minecraft_code")
        const before = count("vyn_account", "logout")
        session.action("logout")
        compare(count("vyn_account", "logout"), before)
        session.action("cancel")
        compare(session.busy, "cancel")
        core.reply(code.id, { code: "ABC" })
        compare(session.link, null)
        core.reply(vynCall("cancel").id, { account: null, providers: {} })
        compare(session.busy, "")
    }

    function test_pollsAtOneThenThreeAndAHalfSeconds() {
        startLogin({ expiresIn: 120 })
        const timer = session.pollTimer
        compare(timer.interval, 1000)
        verify(timer.running)
        compare(count("vyn_account", "poll"), 0)
        timer.stop()
        timer.triggered()
        compare(count("vyn_account", "poll"), 1)
        core.reply(vynCall("poll").id, { account: null })
        compare(timer.interval, 3500)
        verify(timer.running)
        compare(session.busy, "login")
        timer.stop()
        timer.triggered()
        compare(count("vyn_account", "poll"), 2)
        core.reply(vynCall("poll").id, { account: { id: "w1", name: "Me" }, providers: {} })
        compare(session.busy, "")
        compare(session.deadline, 0)
        compare(session.accountId, "w1")
    }

    function test_loginWithoutUsableExpiry_data() {
        return [{ tag: "missing", reply: {} }, { tag: "zero", reply: { expiresIn: 0 } },
                { tag: "text", reply: { expiresIn: "soon" } }, { tag: "null reply", reply: null }]
    }

    // A reply without a positive length still ends: five minutes.
    function test_loginWithoutUsableExpiry(data) {
        startLogin(data.reply)
        verify(Number.isFinite(session.deadline))
        verify(session.deadline > Date.now() + 299000)
        verify(session.deadline <= Date.now() + 300000)
    }

    function test_deadlinePassedEndsTheWait() {
        startLogin({ expiresIn: 120 })
        session.deadline = Date.now() - 1
        const before = count("vyn_account", "poll")
        session.poll()
        compare(count("vyn_account", "poll"), before)
        compare(session.busy, "")
        compare(session.error, i18n.text("copy.vynAccountControls.signInTimedOutTryAgain"))
    }

    function test_socialRevisions() {
        signIn("me")
        core.reply(Quick.lastCall("social", "status").id, { profile: { id: "me" }, revision: 5, friends: [{ name: "a" }] })
        compare(session.social.revision, 5)
        session.acceptSocial({ profile: { id: "other" }, revision: 9 })
        compare(session.social.revision, 5)
        session.acceptSocial({ profile: { id: "me" }, revision: 4 })
        compare(session.social.revision, 5)
        session.acceptSocial({ profile: { id: "me" }, revision: 5, friends: [] })
        compare(session.social.friends.length, 0)
    }

    function test_twoRefreshesShareOneRequest() {
        signIn("me")
        const before = count("social", "status")
        const got = []
        session.refreshSocial(v => got.push(["a", v.revision]))
        session.refreshSocial(v => got.push(["b", v.revision]))
        compare(count("social", "status"), before)
        core.reply(Quick.lastCall("social", "status").id, { profile: { id: "me" }, revision: 2 })
        compare(got, [["a", 2], ["b", 2]])
    }

    function test_signedOutRefreshFailsEmptyLater() {
        const failures = []
        const before = count("social", "status")
        session.refreshSocial(() => failures.push("done"), m => failures.push("fail:" + m))
        compare(count("social", "status"), before)
        compare(failures, [])
        wait(0)
        compare(failures, ["fail:"])
    }

    function test_accountChangeDropsWaiters() {
        signIn("me")
        const first = Quick.lastCall("social", "status")
        const failures = []
        session.refreshSocial(() => failures.push("done"), m => failures.push("fail:" + m))
        signIn("you")
        verify(session.social === null)
        compare(session.socialWaiters.length, 0)
        core.reply(first.id, { profile: { id: "me" }, revision: 1 })
        verify(session.social === null)
        compare(failures, ["fail:"])
        // Signed out: the social state empties at once.
        session.action("logout")
        core.reply(vynCall("logout").id, { account: null, providers: {} })
        compare(session.accountId, "")
        verify(session.social === null)
    }

    function test_staleStatusDropped() {
        session.refresh()
        const status = vynCall("status")
        session.action("minecraft_code")
        core.reply(status.id, { account: { id: "late" } })
        compare(session.accountId, "")
        verify(!session.loading)
    }
}
