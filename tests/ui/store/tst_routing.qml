import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Manual downloads, re-sends and request scopes, on the router alone over the
// fake core, recording what would reach the manual-download dialog.
TestCase {
    name: "StoreRouting"

    property RequestRouter store: null
    property var dialogs: []

    Component {
        id: routerComponent
        RequestRouter {
            bridge: core
            translations: i18n
        }
    }

    Component {
        id: scopeComponent
        RequestScope {}
    }

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        dialogs = []
        store = routerComponent.createObject(null)
        store.manualDownloadsNeeded.connect((plan, retry) => dialogs.push({ plan: plan, retry: retry }))
    }

    property RequestRouter other: null
    function otherRouter() {
        other = routerComponent.createObject(null)
        return other
    }

    function cleanup() {
        if (other)
            other.destroy()
        other = null
        if (store)
            store.destroy()
        store = null
    }

    readonly property string manualError: 'VYN_MANUAL_DOWNLOAD {"files":[{"name":"pack.zip"}],"ready":1}'

    function test_manualDownloadWithHandler() {
        let failure = ""
        const id = store.mc("launch", { id: "i1" }, () => fail("no success"), m => { failure = m })
        core.reply(id, null, manualError)
        compare(failure, "Download these files by hand")
        compare(store.error, "")
        compare(dialogs.length, 1)
        compare(dialogs[0].plan, { files: [{ name: "pack.zip" }], ready: 1 })
        compare(typeof dialogs[0].retry, "function")

        // The dialog's retry sends the same request again under a new id, with the
        // same handlers.
        verify(dialogs[0].retry())
        const again = Quick.lastCall("minecraft", "launch")
        verify(again.id !== id)
        compare(again.args, { action: "launch", args: { id: "i1" } })
        core.reply(again.id, null, "still broken")
        compare(failure, "still broken")
    }

    function test_manualDownloadWithoutHandler() {
        store.busy = true
        const id = store.request("install", {})
        core.reply(id, null, manualError)
        compare(store.error, "Download these files by hand")
        verify(!store.busy)
        compare(dialogs.length, 1)
        compare(typeof dialogs[0].retry, "function")
    }

    function test_manualDownloadForBareFunction() {
        const id = store.request("import_files", {})
        store.callbacks[id] = () => fail("no success")
        core.reply(id, null, manualError)
        compare(dialogs.length, 1)
        compare(dialogs[0].retry, null)
    }

    function test_retry_data() {
        return [
            { tag: "no onRetry", onRetry: undefined, sends: 2, result: true },
            { tag: "onRetry returns nothing", onRetry: () => {}, sends: 2, result: true },
            { tag: "onRetry returns true", onRetry: () => true, sends: 2, result: true },
            { tag: "onRetry refuses", onRetry: () => false, sends: 0, result: false },
            { tag: "onRetry returns 0", onRetry: () => 0, sends: 2, result: true },
        ]
    }

    function test_retry(data) {
        const values = []
        const id = store.request("install", undefined, v => values.push(v), () => {}, data.onRetry)
        const retry = store.callbacks[id].retry
        compare(retry(), data.result)
        compare(retry(), data.result)
        const sent = Quick.calls("install")
        compare(sent.length, 1 + data.sends)
        for (const call of sent)
            compare(call.args, {})
        if (data.sends > 0) {
            verify(sent[1].id !== sent[2].id)
            core.reply(sent[2].id, "second")
            core.reply(sent[1].id, "first")
            compare(values, ["second", "first"])
        }
    }

    // Keeping the answer as a C++ value is the request's own flag: it reaches
    // the bridge beside a request that is otherwise the same, a re-send's
    // too, through the router or a scope; a kept answer reaches its handler
    // unread by script, any other as a script object.
    function test_keepAnswer_data() {
        const args = { action: "pack_update_cached", args: { ids: ["a"] } }
        return [
            { tag: "router, kept", kept: true,
              send: (router, scope, done, fail) => router.sendWith("minecraft", args, done, fail, null, null, true) },
            { tag: "router, not kept", kept: false,
              send: (router, scope, done, fail) => router.sendWith("minecraft", args, done, fail, null, null, false) },
            { tag: "router's send", kept: false,
              send: (router, scope, done, fail) => router.send("minecraft", args, done, fail, null, null) },
            { tag: "scope, kept", kept: true,
              send: (router, scope, done, fail) => scope.requestWith("minecraft", args, done, fail, null, true) },
            { tag: "scope's mc", kept: false,
              send: (router, scope, done, fail) => scope.mc("pack_update_cached", { ids: ["a"] }, done, fail) }
        ]
    }

    function test_keepAnswer(data) {
        const scope = scopeComponent.createObject(null, { router: store })
        const heard = []
        const id = data.send(store, scope, value => heard.push(value), message => heard.push(message))
        const first = Quick.lastCall("minecraft", "pack_update_cached")
        compare(first.id, id)
        compare(first.args, { action: "pack_update_cached", args: { ids: ["a"] } })
        compare(first.keepAnswer, data.kept ? true : undefined)
        core.reply(id, null, manualError)
        verify(dialogs[0].retry())
        const again = Quick.lastCall("minecraft", "pack_update_cached")
        verify(again.id !== id)
        compare(again.args, first.args)
        compare(again.keepAnswer, first.keepAnswer)
        core.reply(again.id, { a: { rows: [] } })
        compare(heard.length, 2)
        compare(heard[0], "Download these files by hand")
        verify(heard[1] !== null && typeof heard[1] === "object")
        compare(heard[1].a === undefined, data.kept, "read by script")
        scope.destroy()
    }

    // Every answer that reaches the page runs the scope's step first, whatever
    // its outcome; a failure without a handler still reaches the banner.
    function test_scopeAlwaysStep() {
        const scope = scopeComponent.createObject(null, { router: store })
        const steps = []
        scope.settled.connect(() => steps.push("always"))
        const ok = scope.mc("files", { id: "i1" }, v => steps.push("done:" + v))
        const failed = scope.request("stats", {}, null, m => steps.push("fail:" + m))
        const unhandled = scope.request("skin")
        compare(scope.pending, [ok, failed, unhandled])
        verify(scope.waiting)
        core.reply(failed, null, "no stats")
        core.reply(ok, 3)
        core.reply(unhandled, null, "no skin")
        compare(steps, ["always", "fail:no stats", "always", "done:3", "always"])
        compare(store.error, "no skin")
        compare(scope.pending, [])
        verify(!scope.waiting)
        scope.destroy()
    }

    // However the scope lets go (a new round, the page closing, the page
    // going away), what it still waited for is detached: the page hears
    // nothing, a manual-download plan opens the dialog with nothing to re-send,
    // and a failure the page left to the window still shows in the banner.
    function test_scopeLetsGo_data() {
        return [
            { tag: "new round", end: scope => scope.next(), round: 1 },
            { tag: "closed", end: scope => { scope.active = false }, round: 1 },
            { tag: "destroyed", end: scope => { scope.destroy(); wait(0) }, round: -1 },
            // Its page handed another store: what went through the old one is let go there.
            { tag: "another router", end: scope => { scope.router = otherRouter() }, round: 0 }
        ]
    }

    function test_scopeLetsGo(data) {
        const scope = scopeComponent.createObject(null, { router: store })
        let heard = 0
        scope.settled.connect(() => ++heard)
        const plain = scope.mc("files", {}, () => ++heard, () => ++heard)
        const manual = scope.mc("launch", {}, () => ++heard, () => ++heard)
        // A re-send belongs to the scope too.
        // Sent with no failure handler: its failure is the window's, not the page's.
        const bare = scope.request("open_link", { target: "guide" }, () => ++heard)
        const first = scope.mc("install", {}, () => ++heard, () => ++heard)
        core.reply(first, null, manualError)
        compare(heard, 2)
        verify(dialogs[0].retry())
        const resent = Quick.lastCall("minecraft", "install").id
        compare(scope.pending, [plain, manual, bare, resent])
        dialogs = []
        heard = 0

        data.end(scope)
        if (data.round >= 0) {
            compare(scope.round, data.round)
            compare(scope.pending, [])
        }
        core.reply(plain, 1)
        core.reply(resent, null, "gone")
        core.reply(manual, null, manualError)
        compare(heard, 0)
        compare(store.error, "")
        compare(dialogs.length, 1)
        compare(dialogs[0].retry, null)
        compare(Object.keys(store.callbacks).length, 1)
        core.reply(bare, null, "no browser")
        compare(heard, 0)
        compare(store.error, "no browser")
        compare(Object.keys(store.callbacks).length, 0)
        if (data.round >= 0)
            scope.destroy()
    }

    // A page that set the busy flag and let go of its request still has it
    // cleared by the answer, success or failure: nobody else would clear it.
    // A detached answer of a flow that no longer owns the flag leaves it.
    function test_detachedAnswerEndsItsBusyFlow_data() {
        return [
            { tag: "answered", answer: id => core.reply(id, 1), busy: false },
            { tag: "failed", answer: id => core.reply(id, null, "gone"), busy: false },
            { tag: "manual plan", answer: id => core.reply(id, null, manualError), busy: false },
            { tag: "another flow's flag", other: true, answer: id => core.reply(id, 1), busy: true }
        ]
    }

    function test_detachedAnswerEndsItsBusyFlow(data) {
        const scope = scopeComponent.createObject(null, { router: store })
        store.busy = true
        const id = scope.mc("install", {}, () => { store.busy = false }, () => { store.busy = false })
        scope.active = false
        if (data.other) {
            // The flag's flow ended and a new one began: the old answer is not its own.
            store.busy = false
            store.busy = true
            wait(0)
            store.mc("launch", {}, () => {}, () => {})
        }
        data.answer(id)
        compare(store.busy, data.busy)
        scope.destroy()
    }

    // A page may build its scope before its store arrives: what it asks for
    // then is not sent and leaves nothing pending; once the router is there,
    // requests go out as usual.
    function test_scopeBeforeItsRouter() {
        const scope = scopeComponent.createObject(null, { router: null })
        const before = core.calls.length
        compare(scope.mc("stats", {}, () => {}, () => {}), 0)
        compare(scope.pending, [])
        compare(core.calls.length, before)
        scope.router = store
        const id = scope.mc("stats", {}, () => {}, () => {})
        verify(id > 0)
        compare(scope.pending, [id])
        scope.destroy()
    }
}
