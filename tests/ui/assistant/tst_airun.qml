import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// One assistant run over the real window and the fake core: what it sends, the
// progress it keeps, how answers, failures and a change of account end it, and
// the key settings it reads beside it.
TestCase {
    id: testCase
    name: "AiRun"
    when: windowShown

    KitStandIn { id: kit }

    Component { id: runComponent; AiRun {} }

    property var store: null
    property var run: null

    function init() {
        fakes.reset()
        i18n.testSetMessages(Fixture.messages)
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        tryVerify(() => store.visible, Quick.ms(5000))
        signIn("acc-1")
        run = runComponent.createObject(testCase, { store: store })
    }

    function cleanup() {
        run.destroy()
        store.destroy()
        run = null
        store = null
    }

    function progress(payload) {
        core.push("launcher-ai-progress", payload)
    }

    function signIn(accountId) {
        store.vyn.snapshot = { account: accountId === "" ? null : { id: accountId, name: "Web" }, providers: {} }
    }

    function reply(call, value) { core.reply(call.id, value) }
    function refuse(call, message) { core.reply(call.id, undefined, message) }

    // The requests of one command (and action) sent since `mark` calls in.
    function sentSince(mark, command, action) {
        return core.calls.slice(mark).filter(call => call.command === command
                                             && (action === undefined || call.args.action === action))
    }

    function test_executeSendsCopyAndRefusesWhileBusy() {
        const args = { id: "pack", accountId: "forged", requestId: "forged", nested: { a: 1 } }
        run.execute("modpack", args)
        compare(Quick.calls("launcher_ai").length, 1)
        const sent = Quick.lastCall("launcher_ai").args
        compare(sent.action, "modpack")
        compare(sent.args.accountId, "acc-1")
        compare(sent.args.requestId, run.requestId)
        compare(sent.args.id, "pack")
        compare(args.accountId, "forged", "the host's object is left alone")
        verify(/^qt-[0-9a-z]+-[0-9a-z]+$/.test(run.requestId), run.requestId)
        compare(run.busy, true)
        compare(run.steps.length, 1)
        compare(run.steps[0].phase, "connecting")

        const before = { id: run.requestId, epoch: run.epoch, steps: run.steps }
        run.execute("modpack", { id: "other" })
        compare(Quick.calls("launcher_ai").length, 1)
        compare(run.requestId, before.id)
        compare(run.epoch, before.epoch)
        verify(run.steps === before.steps)
    }

    function test_answerAndFailureEndTheRun() {
        run.active = true
        const mark = core.calls.length
        run.execute("modpack", {})
        reply(Quick.lastCall("launcher_ai"), { variants: [] })
        compare(run.busy, false)
        compare(run.requestId, "")
        compare(run.result.variants.length, 0)
        compare(run.steps[run.steps.length - 1].phase, "done")
        compare(run.pendingRequests, 1, "the key settings are read again, and the first read let go")
        compare(sentSince(mark, "ai_keys", "get").length, 1)

        run.execute("logs", {})
        refuse(Quick.lastCall("launcher_ai"), "broken")
        compare(run.error, "broken")
        compare(run.result, null)
        compare(run.steps[run.steps.length - 1].phase, "failed")
    }

    function test_progressMergesAndFilters() {
        run.execute("modpack", {})
        const id = run.requestId
        const first = run.steps[0].at
        wait(5)
        progress({ requestId: id, phase: "connecting", detail: "hello" })
        compare(run.steps.length, 1)
        compare(run.steps[0].at, first, "a stage keeps the time of its first report")
        compare(run.steps[0].detail, "hello")

        progress({ requestId: "qt-other", phase: "catalog" })
        progress({ requestId: id, phase: "catalog", completed: 1, total: 4, extra: [1, 2] })
        compare(run.steps.length, 2)
        compare(run.steps[1].extra.length, 2, "other payload fields stay")
        core.push("progress", { requestId: id, phase: "intent" })
        compare(run.steps.length, 2)

        reply(Quick.lastCall("launcher_ai"), {})
        const count = run.steps.length
        progress({ requestId: id, phase: "icons" })
        compare(run.steps.length, count, "a late event of a finished run is ignored")
    }

    function test_keepsTheLastEightySteps() {
        run.execute("modpack", {})
        for (let i = 0; i < 80; ++i)
            progress({ requestId: run.requestId, phase: "p" + i })
        compare(run.steps.length, 80)
        compare(run.steps[0].phase, "p0")
        const before = run.steps
        progress({ requestId: run.requestId, phase: "p80" })
        compare(run.steps.length, 80)
        compare(run.steps[0].phase, "p1")
        compare(run.steps[79].phase, "p80")
        verify(before !== run.steps, "a new list is assigned")
        compare(before.length, 80, "the old list is not changed")
    }

    function test_accountChangeAbandonsTheRun() {
        run.execute("modpack", {})
        const sent = Quick.lastCall("launcher_ai")
        progress({ requestId: run.requestId, phase: "catalog" })
        signIn("acc-2")
        compare(run.busy, false)
        compare(run.steps.length, 0)
        compare(run.requestId, "")
        compare(run.pendingRequests, 0, "the abandoned run is let go")
        reply(sent, { late: true })
        compare(run.pendingRequests, 0)
        compare(run.result, null)
        compare(run.steps.length, 0)
    }

    // A run and a key read move on apart: a new run keeps the read on its
    // way, and a new read keeps the run.
    function test_runAndKeyReadMoveOnApart() {
        run.active = true
        const read = Quick.lastCall("ai_keys", "get")
        run.execute("modpack", {})
        verify(run.loading, "the read survives the new run")
        reply(read, { selected: "xai", mode: "launcher", access: { available: true } })
        verify(run.available)
        const sent = Quick.lastCall("launcher_ai")
        run.refresh()
        compare(run.pendingRequests, 2)
        reply(sent, { variants: [] })
        compare(run.busy, false)
        compare(run.result.variants.length, 0, "the run survives the new read")
    }

    function test_timersPauseWhileMinimised() {
        run.active = true
        run.execute("modpack", {})
        verify(run.foreground)
        verify(run.elapsedTimer.running)
        // The real window: its state may settle after the request.
        store.visibility = Window.Minimized
        tryVerify(() => !run.foreground, Quick.ms(5000))
        verify(!run.elapsedTimer.running)
        verify(!run.keyTimer.running)
        store.visibility = Window.Windowed
        store.visible = false
        tryVerify(() => !store.visible, Quick.ms(5000))
        verify(!run.elapsedTimer.running)
        store.visible = true
        tryVerify(() => run.foreground, Quick.ms(5000))
        run.started = Date.now() - 3500
        run.elapsedTimer.triggered()
        compare(run.elapsed, 3, "the next tick catches up")
    }

    function test_usingOwn_data() {
        const entry = (configured, model) => [{ id: "openai", configured: configured, model: model }]
        const own = { unlimited: true, provider: "openai" }
        return [
            { tag: "launcher", mode: "launcher", providers: entry(true, "m"), usage: own, ready: false, using: false },
            { tag: "own", mode: "own", providers: entry(true, "m"), usage: null, ready: true, using: true },
            { tag: "own unconfigured", mode: "own", providers: entry(false, "m"), usage: null, ready: false, using: false },
            { tag: "own empty model", mode: "own", providers: entry(true, ""), usage: null, ready: false, using: false },
            { tag: "fallback before usage", mode: "fallback", providers: entry(true, "m"), usage: null, ready: true, using: false },
            { tag: "fallback launcher served", mode: "fallback", providers: entry(true, "m"),
              usage: { unlimited: false, provider: "xai" }, ready: true, using: false },
            { tag: "fallback own served", mode: "fallback", providers: entry(true, "m"), usage: own, ready: true, using: true },
            { tag: "fallback other provider", mode: "fallback", providers: entry(true, "m"),
              usage: { unlimited: true, provider: "groq" }, ready: true, using: false },
            { tag: "no providers", mode: "own", providers: undefined, usage: null, ready: false, using: false }
        ]
    }

    function test_usingOwn(data) {
        run.active = true
        reply(Quick.lastCall("ai_keys", "get"), { selected: "openai", mode: data.mode, providers: data.providers })
        if (data.usage) {
            run.execute("modpack", {})
            reply(Quick.lastCall("launcher_ai"), { usage: data.usage })
        }
        compare(run.ownReady, data.ready)
        compare(run.usingOwn, data.using)
        compare(run.provider, data.using ? "openai" : "xai")
    }

    function test_signedOutRunsCarryNoAccount() {
        signIn("")
        run.execute("modpack", {})
        compare(Quick.lastCall("launcher_ai").args.args.accountId, "")
        compare(run.ownReady, false)
    }

    function test_accessMembers() {
        run.active = true
        compare(run.loading, true)
        const first = Quick.lastCall("ai_keys", "get")
        reply(first, { selected: "xai", mode: "launcher", providers: [],
                              access: { available: false, error: 'VYN_MESSAGE {"key":"message.disk","values":{"drive":"D:"}}' } })
        compare(run.loading, false)
        compare(run.available, false)
        compare(run.accessError, "No space left on D:", "the core's coded message is shown in words")

        store.aiKeysChanged()
        compare(run.keySettings, null)
        compare(run.loading, true)
        refuse(Quick.lastCall("ai_keys", "get"), "read failed")
        compare(run.loading, false)
        compare(run.accessError, "read failed")

        run.refresh()
        reply(Quick.lastCall("ai_keys", "get"), { selected: "xai", mode: "launcher", access: { available: true } })
        compare(run.available, true)
        compare(run.accessError, "")

        run.refresh()
        const stale = Quick.lastCall("ai_keys", "get")
        run.invalidate()
        compare(run.accessError, "")
        reply(stale, { access: { available: false, error: "old" } })
        compare(run.accessError, "", "a stale read changes nothing")
    }
}
