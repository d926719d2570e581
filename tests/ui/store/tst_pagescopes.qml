import QtQuick
import QtTest
import VynLauncher
import "../../support"
import "../../support/QuickFixture.js" as Quick

// Pages over a stand-in store whose router only records: an answer that comes
// after its page closed or moved on reaches nothing, and the step every answer
// runs clears the page's loading flag on success and failure alike.
TestCase {
    id: testCase
    name: "PageScopes"
    when: windowShown
    width: 900
    height: 900

    QtObject {
        id: webSession
        property string accountId: "A"
    }

    QtObject {
        id: standIn
        property StoreHost hostEnv: StoreHost {}
        property bool busy: false
        property bool active: true
        property bool visible: true
        property var settings: ({ language: "en" })
        property var vyn: webSession
        property var vynSession: webSession
        readonly property RecordingRouter requests: RecordingRouter {
            id: router
        }
        function request(command, args, done, fail) { return requests.request(command, args, done, fail) }
        function mc(action, args, done, fail) { return requests.mc(action, args, done, fail) }
        function t(key) { return key }
        function plural(key) { return key }
        function openVynAccount() {}
        function loadFriendAvatar(url, done) { done("") }
        function icon() { return "" }
        function loaderIcon() { return "" }
    }

    Component {
        id: lanComponent
        LanPlay { store: standIn }
    }
    Component {
        id: countersComponent
        FriendNotifications { store: standIn }
    }
    Component {
        id: sessionComponent
        VynSession { store: standIn }
    }

    function init() {
        UiMotion.enabled = false
        standIn.busy = false
        webSession.accountId = "A"
        router.sent = []
    }

    function cleanup() {
        UiMotion.enabled = true
    }

    function last(action) {
        for (let i = router.sent.length - 1; i >= 0; --i) {
            if (router.sent[i].action === action)
                return router.sent[i]
        }
        return null
    }

    function pending(action) {
        const call = last(action)
        verify(call, action + " sent")
        return call
    }

    function lanOpened() {
        const lan = createTemporaryObject(lanComponent, testCase)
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
            { tag: "play together: status after close", open: () => lanOpened(), action: "status",
              moveOn: lan => closed(lan), answer: hostSession, untouched: lan => !lan.session.active },
            { tag: "play together: status after an account change", open: () => lanOpened(), action: "status",
              moveOn: () => { webSession.accountId = "B" }, answer: hostSession, untouched: lan => !lan.session.active },
            { tag: "friend counts: unread of the previous owner", action: "counts",
              open: () => {
                  const counters = createTemporaryObject(countersComponent, testCase)
                  counters.counts()
                  return counters
              },
              moveOn: () => { webSession.accountId = "B" }, answer: { owner: "A", unread: 5 },
              untouched: counters => counters.unread === 0 }
        ]
    }
    function test_lateAnswerReachesNothing(data) {
        const page = data.open()
        const old = pending(data.action)
        verify(page.requests.pending.indexOf(old.id) >= 0, "the page waits for it")
        data.moveOn(page)
        verify(page.requests.pending.indexOf(old.id) < 0, "moving on lets go of it")
        old.done(data.answer)
        verify(data.untouched(page), "the late answer changed the page")
        old.fail("late")
        verify(data.untouched(page))
        compare(router.error, "", "nor does its failure reach the banner")
    }

    // The loading flag each of these pages holds while one answer is out.
    function test_answerClearsLoading_data() {
        const rows = []
        const pages = [
            { page: "play together", action: "status", flags: ["polling", "loading"], open: () => lanOpened() },
            { page: "friend counts", action: "counts", flags: ["loading"],
              open: () => {
                  const counters = createTemporaryObject(countersComponent, testCase)
                  counters.counts()
                  return counters
              } },
            { page: "social status", action: "status", flags: ["socialLoading"],
              open: () => {
                  const session = createTemporaryObject(sessionComponent, testCase)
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
        const call = pending(data.action)
        if (data.failed)
            call.fail("offline")
        else
            call.done(data.action === "counts" ? { owner: "A", unread: 2 } : { active: false })
        for (const flag of data.flags)
            verify(!page[flag], flag + " after the answer")
        verify(!page.requests.waiting && (page.socialRequests === undefined || !page.socialRequests.waiting))
    }
}
