import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// Requests through the store and the routing of replies and pushed events, with
// the fake core answering in whatever order the test releases.
TestCase {
    id: testCase
    name: "StoreRequests"

    KitStandIn { id: kit }

    property var store: null

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit)
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function test_repliesRoutedByIdInAnyOrder() {
        const got = []
        const a = store.request("alpha", { n: 1 }, v => got.push("a:" + v.n))
        const b = store.mc("list", {}, v => got.push("b:" + v.length))
        const c = store.request("gamma", {}, v => got.push("c:" + v))
        verify(a !== b && b !== c)
        core.reply(c, "three")
        core.reply(a, { n: 1 })
        core.reply(b, [1, 2])
        compare(got, ["c:three", "a:1", "b:2"])
        compare(Object.keys(store.callbacks).length, 0)

        // A second answer for an id already answered reaches nobody.
        core.reply(a, { n: 9 }, "")
        core.reply(b, null, "late failure")
        compare(got.length, 3)
        compare(store.error, "")
    }

    function test_requestShape_data() {
        return [
            { tag: "request without args", send: s => s.request("context"), command: "context", args: {} },
            { tag: "request with args", send: s => s.request("skin", { name: "Ann" }), command: "skin", args: { name: "Ann" } },
            { tag: "mc without args", send: s => s.mc("accounts"), command: "minecraft", args: { action: "accounts", args: {} } },
            { tag: "mc with args", send: s => s.mc("files", { id: "i1" }), command: "minecraft", args: { action: "files", args: { id: "i1" } } },
        ]
    }

    function test_requestShape(data) {
        const id = data.send(store)
        compare(id, Fixture.lastId())
        const call = core.calls[core.calls.length - 1]
        compare(call.command, data.command)
        compare(call.args, data.args)
    }

    function test_failure_data() {
        return [
            { tag: "handler gets the text", handler: true, error: "disk full", expected: "disk full", banner: "", busy: true },
            { tag: "no handler: banner, busy released", handler: false, error: "disk full", expected: "", banner: "disk full", busy: false },
            { tag: "coded text translated", handler: false, error: 'VYN_MESSAGE {"key":"message.disk","values":{"drive":"C:"}}',
              expected: "", banner: "No space left on C:", busy: false },
            { tag: "coded text unreadable", handler: true, error: "VYN_MESSAGE {oops", expected: "Something went wrong", banner: "", busy: true },
            { tag: "unreadable manual plan", handler: true, error: "VYN_MANUAL_DOWNLOAD [broken", expected: "Something went wrong", banner: "", busy: true },
        ]
    }

    function test_failure(data) {
        let received = ""
        let succeeded = false
        store.busy = true
        const id = store.request("work", {}, () => { succeeded = true }, data.handler ? (m => { received = m }) : undefined)
        core.reply(id, null, data.error)
        verify(!succeeded)
        compare(received, data.expected)
        compare(store.error, data.banner)
        compare(store.busy, data.busy)
    }

    function test_emptyErrorIsSuccess() {
        let value = null
        const id = store.request("work", {}, v => { value = v }, () => fail("not a failure"))
        core.reply(id, { ok: true }, "")
        compare(value, { ok: true })
    }

    // The launch lock: a request that was already under way, or that a timer or
    // another page sends while the launch runs, must not release it by failing.
    function test_backgroundFailureKeepsBusy() {
        store.mc("files", { id: "i1" })
        const files = Fixture.lastId()
        store.busy = true
        const launch = store.mc("launch", { id: "i1" })
        wait(0)
        store.mc("stats", { id: "i1" })
        const stats = Fixture.lastId()

        core.reply(files, null, "files failed")
        compare(store.error, "files failed")
        verify(store.busy)
        core.reply(stats, null, "stats failed")
        compare(store.error, "stats failed")
        verify(store.busy)

        core.reply(launch, null, "launch failed")
        compare(store.error, "launch failed")
        verify(!store.busy)
    }

    function test_followUpRequestJoinsFlow() {
        store.busy = true
        const first = store.request("step", {}, () => store.request("next"))
        wait(0)
        core.reply(first, true)
        const next = Fixture.lastId()
        verify(next !== first)
        verify(store.busy)
        core.reply(next, null, "next failed")
        verify(!store.busy)
    }

    // A page sets `busy` and sends only in a later turn (after a picker's own
    // event loop): its handler-less request still belongs to its flow.
    function test_laterTurnRequestOwnsBusy() {
        store.busy = true
        wait(0)
        const own = store.mc("import_files", { id: "i1" })
        core.reply(own, null, "import failed")
        compare(store.error, "import failed")
        verify(!store.busy)
    }

    // The flow's late request and a background one fail in either order:
    // busy never outlives the flow's last request in flight.
    function test_laterTurnFlowAndBackground_data() {
        return [
            { tag: "background fails first", ownFails: true },
            { tag: "own answered first", ownFails: false },
        ]
    }

    function test_laterTurnFlowAndBackground(data) {
        const background = store.mc("stats", { id: "i1" })
        store.busy = true
        wait(0)
        const own = store.mc("import_files", { id: "i1" }, () => {})
        if (data.ownFails) {
            core.reply(background, null, "stats failed")
            compare(store.error, "stats failed")
            verify(store.busy)
            core.reply(own, null, "import failed")
            compare(store.error, "import failed")
        } else {
            // The page's success handler keeps busy for work of its own; a
            // later background failure finds nothing of the flow in flight.
            core.reply(own, [])
            verify(store.busy)
            core.reply(background, null, "stats failed")
            compare(store.error, "stats failed")
        }
        verify(!store.busy)
    }

    // A request that handles its own failure leaves busy to its page; it does
    // not join a later turn's flow, so a handler-less one sent after it does.
    function test_laterTurnHandledRequestStaysOutOfFlow() {
        store.busy = true
        wait(0)
        let failure = ""
        const handled = store.mc("files", { id: "i1" }, () => {}, m => { failure = m })
        const own = store.mc("import_files", { id: "i1" })
        core.reply(handled, null, "files failed")
        compare(failure, "files failed")
        verify(store.busy)
        core.reply(own, null, "import failed")
        verify(!store.busy)
    }

    function test_oldFlowCannotReleaseNewOne() {
        store.busy = true
        const old = store.request("old")
        store.busy = false
        wait(0)
        store.busy = true
        core.reply(old, null, "old failed")
        compare(store.error, "old failed")
        verify(store.busy)
    }

    // A detached answer reaches no page and leaves busy and the banner alone,
    // beyond what any success does; a late manual-download plan still opens
    // the dialog, with nothing to re-send.
    function test_detachedAnswersDropped_data() {
        return [
            { tag: "success", value: 5, error: "", banner: "", plan: null },
            { tag: "failure", value: null, error: "gone", banner: "Download these files by hand", plan: null },
            { tag: "manual download", value: null, error: 'VYN_MANUAL_DOWNLOAD {"files":[{"versionId":"v1"}]}',
              banner: "Download these files by hand", plan: { files: [{ versionId: "v1" }] } },
        ]
    }

    function test_detachedAnswersDropped(data) {
        store.destroy()
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces(["ManualDownloads"]) })
        let called = false
        let retried = 0
        const id = store.request("compare", {}, () => { called = true }, () => { called = true },
                                 () => { ++retried; return true })
        store.busy = true
        store.error = "Download these files by hand"
        store.detachRequest(id)
        store.detachRequest(id)
        store.detachRequest(id + 100)
        verify(!((id + 100) in store.callbacks), "an unknown id stays unknown")
        const sent = core.calls.length
        core.reply(id, data.value, data.error)
        verify(!called)
        compare(store.error, data.banner)
        verify(store.busy)
        const dialog = store.manualDownloadsLoader.item
        if (data.plan === null) {
            verify(!dialog || dialog.calls.length === 0)
        } else {
            verify(dialog)
            compare(dialog.calls, [["show", data.plan, null]])
        }
        compare(retried, 0)
        compare(core.calls.length, sent, "nothing is sent again")
        compare(Object.keys(store.callbacks).length, 0)
    }

    function test_unknownIdDropped() {
        store.busy = true
        core.reply(4711, null, "window state refused")
        core.reply(4712, { any: 1 })
        compare(store.error, "")
        verify(store.busy)
    }

    function test_bareFunctionEntry() {
        let value = null
        const id = store.request("placeholder")
        store.callbacks[id] = v => { value = v }
        core.reply(id, ["row"])
        compare(value, ["row"])

        const failing = store.request("placeholder")
        store.callbacks[failing] = () => fail("not on failure")
        store.busy = true
        core.reply(failing, null, "import failed")
        compare(store.error, "import failed")
        verify(store.busy)
    }

    function test_successClearsManualDownloadBanner() {
        const first = store.request("a")
        const second = store.request("b")
        store.error = "Download these files by hand"
        core.reply(first, 1)
        compare(store.error, "")
        store.error = "another problem"
        core.reply(second, 2)
        compare(store.error, "another problem")
    }

    function test_progressTranslated() {
        core.push("progress", { stage: 'VYN_MESSAGE {"key":"message.stage.java","values":{"version":21}}',
                                detail: "libraries", error: "VYN_MESSAGE nope", total: 7, done: 3,
                                totalBytes: 900, transferred: 450 })
        compare(store.progress, { stage: "Installing Java 21", detail: "libraries", error: "Something went wrong",
                                  total: 7, done: 3, totalBytes: 900, transferred: 450 })
        compare(store.requests.translateProgress({ done: 1 }), { done: 1 })
        core.push("progress")
        compare(store.progress, {})
    }

    // Texts from the core are bounded once they are ready to be shown, also
    // where a translation filled in a long value: whole lines, then "\u2026".
    function test_shownTextsBounded() {
        const lines = "a line of the core's text\n".repeat(100)
        core.push("progress", { stage: 'VYN_MESSAGE {"key":"message.disk","values":{"drive":"' + "d".repeat(5000) + '"}}',
                                detail: lines, total: 2 })
        compare(store.progress.stage.length, 400)
        verify(store.progress.stage.startsWith("No space left on ddd"))
        verify(store.progress.stage.endsWith("d\u2026"))
        verify(store.progress.detail.length <= 400)
        verify(store.progress.detail.endsWith("text\n\u2026"))
        compare(store.progress.detail.split("\n").length, Math.floor(398 / 26) + 1)
        compare(store.progress.total, 2)

        core.push("core_error", lines)
        verify(store.error.length <= 400 && store.error.endsWith("\u2026"))
        store.error = ""
        const id = store.request("alpha")
        core.reply(id, null, "x".repeat(100000))
        compare(store.error, "x".repeat(399) + "\u2026")
        let handed = ""
        store.request("beta", {}, null, m => { handed = m })
        core.reply(Fixture.lastId(), null, lines)
        verify(handed.length <= 400 && handed.startsWith("a line of the core's text\n"))
    }

    function test_gameEvents() {
        const refreshes = { context: 0, stats: 0 }
        store.vynMode = {
            refreshContext: () => refreshes.context++,
            refreshStats: force => { verify(force); refreshes.stats++ }
        }
        store.launcherMode = "vyn"

        core.push("game", true)
        verify(store.running)
        compare(Quick.calls("context").length, 1)
        core.push("game", true)
        compare(Quick.calls("context").length, 2)
        compare(refreshes, { context: 0, stats: 0 })

        core.push("game", false)
        verify(!store.running)
        compare(refreshes, { context: 1, stats: 1 })
        core.push("game", false)
        compare(refreshes, { context: 1, stats: 1 })

        // Only the latest client refresh is taken; a failed one shows nothing.
        const calls = Quick.calls("context")
        core.reply(calls[calls.length - 1].id, { clients: [{ pid: 7 }] })
        core.reply(calls[0].id, { clients: [{ pid: 1 }] })
        compare(store.clients, [{ pid: 7 }])
        core.reply(calls[1].id, null, "no context")
        compare(store.error, "")
    }

    function test_coreErrorAndCue() {
        store.busy = true
        core.push("core_error", 'VYN_MESSAGE {"key":"message.disk","values":{"drive":"D:"}}')
        compare(store.error, "No space left on D:")
        verify(store.busy)
        compare(journal.entries.indexOf("audio.play:error"), -1)

        store.error = ""
        store.settingsReady = true
        journal.clear()
        core.push("core_error", "Rust core stopped")
        compare(store.error, "Rust core stopped")
        compare(journal.entries.filter(e => e === "audio.play:error").length, 1)
    }

    function test_eventsForwarded() {
        store.destroy()
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaces(["Friends"]) })
        store.vynSession = { accountId: "o1" }
        const dialog = store.ensureFriendsDialog()
        core.push("social-notice", { owner: "o1", revision: 1, incoming: 2 })
        core.push("social-notice", "not a map")
        core.push("launcher-ai-progress", [1])
        compare(store.friendNotifications.requestCount, 2)
        compare(dialog.calls, [["event", "social-notice"]])
    }

    function test_textsFollowLanguage() {
        const label = Qt.createQmlObject('import QtQml; QtObject { property var store; property string text: store ? store.t("common.open") : "" }',
                                         testCase)
        label.store = store
        compare(label.text, "common.open")
        i18n.messages = { "common.open": "Open" }
        compare(label.text, "Open")
        label.destroy()
    }
}
