import QtQuick
import QtTest
import VynLauncher
import "../multiplayer/LanFixture.js" as Lan
import "../../support/QuickFixture.js" as Quick

// Pages over the real window and the fake core: an answer that comes after its
// page closed or moved on reaches nothing, and the step every answer runs
// clears the page's loading flag on success and failure alike.
TestCase {
    id: testCase
    name: "PageScopes"
    when: windowShown
    width: 900
    height: 900

    Component {
        id: lanComponent
        LanPlay { store: testCase.store }
    }

    property var store: null
    property var lan: null

    function init() {
        UiMotion.enabled = false
        store = Lan.boot(testCase)
    }

    function cleanup() {
        UiMotion.enabled = true
        // The dialog goes before the window it reads.
        if (lan) {
            lan.close()
            lan.destroy()
            wait(0)
        }
        lan = null
        store.destroy()
        store = null
    }

    function pending(command, action) {
        const call = Quick.lastCall(command, action)
        verify(call, command + " " + action + " sent")
        return {
            id: call.id,
            done: value => core.reply(call.id, value, ""),
            fail: message => core.reply(call.id, null, String(message))
        }
    }

    // The window's own friend counters, which ask as soon as someone signs in.
    function counters() {
        const counters = store.friendNotifications
        counters.counts()
        return counters
    }

    function lanOpened() {
        lan = lanComponent.createObject(testCase)
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        return lan
    }

    function closed(dialog) {
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    readonly property var hostSession: ({ active: true, role: "host", port: 25565, invite: "CODE" })

    // Each row: open a page and let it ask, move it on, answer the old
    // request, and find nothing of that answer on the page.
    function test_lateAnswerReachesNothing_data() {
        return [
            { tag: "play together: status after close", open: () => lanOpened(), command: "lan_session", action: "status",
              moveOn: lan => closed(lan), answer: hostSession, untouched: lan => !lan.session.active },
            { tag: "play together: status after an account change", open: () => lanOpened(), command: "lan_session",
              action: "status", moveOn: () => Lan.signIn(store, "B"), answer: hostSession,
              untouched: lan => !lan.session.active },
            { tag: "friend counts: unread of the previous owner", command: "chat", action: "counts", open: () => counters(),
              moveOn: () => Lan.signIn(store, "B"), answer: { owner: "A", unread: 5 },
              untouched: counters => counters.unread === 0 }
        ]
    }
    function test_lateAnswerReachesNothing(data) {
        const page = data.open()
        const old = pending(data.command, data.action)
        verify(page.requests.pending.indexOf(old.id) >= 0, "the page waits for it")
        data.moveOn(page)
        verify(page.requests.pending.indexOf(old.id) < 0, "moving on lets go of it")
        old.done(data.answer)
        verify(data.untouched(page), "the late answer changed the page")
        old.fail("late")
        verify(data.untouched(page))
        compare(store.requests.error, "", "nor does its failure reach the banner")
    }

    // The loading flag each of these pages holds while one answer is out.
    function test_answerClearsLoading_data() {
        const rows = []
        const pages = [
            { page: "play together", command: "lan_session", action: "status", flags: ["polling", "loading"],
              open: () => lanOpened() },
            { page: "friend counts", command: "chat", action: "counts", flags: ["loading"], open: () => counters() },
            { page: "social status", command: "social", action: "status", flags: ["socialLoading"],
              open: () => {
                  // The window's own web account session.
                  const session = store.vyn
                  session.publish({ account: { id: "me" }, providers: {} })
                  tryVerify(() => session.socialLoading, Quick.ms(5000))
                  return session
              } }
        ]
        for (const page of pages) {
            rows.push(Object.assign({ tag: page.page + ", answered", failed: false }, page))
            rows.push(Object.assign({ tag: page.page + ", failed", failed: true }, page))
        }
        return rows
    }
    function test_answerClearsLoading(data) {
        const page = data.open()
        for (const flag of data.flags)
            verify(page[flag], flag + " while waiting")
        const call = pending(data.command, data.action)
        if (data.failed)
            call.fail("offline")
        else
            call.done(data.action === "counts" ? { owner: "A", unread: 2 } : { active: false })
        for (const flag of data.flags)
            verify(!page[flag], flag + " after the answer")
        verify(!page.requests.waiting && (page.socialRequests === undefined || !page.socialRequests.waiting))
    }
}
