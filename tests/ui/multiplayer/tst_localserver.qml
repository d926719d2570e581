import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The local server dialog over the real window and the fake core: every
// request goes out through the store and is answered here, in any order.
TestCase {
    id: testCase
    name: "LocalServer"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var instance: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var review: ({
        fingerprint: "f1",
        mods: [{ filename: "a.jar", title: "A", side: "server" }, { filename: "b.jar", title: "B", side: "client" },
               { filename: "c.jar", title: "C", side: "unknown" }, { filename: "d.jar", title: "D", side: "server" }],
        configs: [{ path: "config/x.toml" }],
        worlds: ["Survival"]
    })
    readonly property var prepared: ({ id: "s1", stage: "files", copiedWorld: "", instance: { memory: 4 } })
    readonly property var installed: ({ id: "s1", stage: "runtime", copiedWorld: "", runtime: { javaMajor: 21 } })

    SignalSpy { id: shareSpy; signalName: "shareRequested" }

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit, {})
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        dialog = store.ensureLocalServer()
        verify(dialog)
        shareSpy.target = dialog
        shareSpy.clear()
    }

    function cleanup() {
        if (dialog && dialog.visible) {
            dialog.operation = ""
            dialog.close()
        }
        store.busy = false
        store.destroy()
        store = null
        dialog = null
    }

    function pending(action) { return Quick.lastCall("minecraft", action) }
    function count(action) { return Quick.calls("minecraft", action).length }
    function answer(action, value) { return Quick.answer("minecraft", action, value).args.args }
    function failWith(action, text) {
        const call = pending(action)
        verify(call, action + " sent")
        core.reply(call.id, null, text)
    }
    function item(name) { return Quick.byName(dialog.contentItem, name) }
    function shown(name) {
        const found = item(name)
        return !!found && found.visible
    }

    function open(list, reviewAnswer) {
        dialog.show(instance)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        if (list !== undefined)
            answer("local_server_list", list)
        if (reviewAnswer !== undefined)
            answer("local_server_review", reviewAnswer)
    }

    // A selected server whose first poll and backup list have answered.
    function selected(record, status) {
        open([record], review)
        answer("local_server_backups", [])
        answer("local_server_status", status || { running: false })
        answer("local_server_console", { text: "" })
        verify(!dialog.polling)
    }

    function test_opening_any_order() {
        dialog.show(instance)
        verify(dialog.loading)
        compare(pending("local_server_review").args.args, { id: "alpha" })
        compare(pending("local_server_list").args.args, { id: "alpha" })
        // The list first: its first server is selected while the review still loads.
        answer("local_server_list", [prepared, { id: "s0", stage: "runtime" }])
        compare(dialog.server.id, "s1")
        verify(dialog.loading)
        compare(pending("local_server_backups").args.args, { serverId: "s1" })
        verify(pending("local_server_status"))
        answer("local_server_review", review)
        verify(!dialog.loading)
        compare(dialog.mods, ["a.jar", "d.jar"])
        compare(dialog.visibleMods.length, 4)
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        verify(shown("local-server-view"))
        verify(!shown("server-review"))

        // Without servers the review view shows once the review is there.
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        open(undefined, review)
        verify(dialog.loading)
        answer("local_server_list", [])
        verify(!dialog.loading)
        compare(dialog.server, null)
        tryVerify(() => shown("server-review"), Quick.ms(5000))
    }

    function test_opening_refused() {
        store.busy = true
        const before = core.calls.length
        dialog.show(instance)
        verify(!dialog.visible)
        compare(core.calls.length, before)
        store.busy = false
        dialog.show(null)
        verify(!dialog.visible)
    }

    // Each counter drops the answers it guards.
    function test_stale_answers_data() {
        return [
            { tag: "epoch: review and list after close, answered or failed", run: () => {
                open()
                const old = pending("local_server_review")
                const list = pending("local_server_list")
                verify(dialog.requests.pending.indexOf(old.id) >= 0, "the dialog waits for it")
                dialog.close()
                tryCompare(dialog, "visible", false, Quick.ms(5000))
                verify(!dialog.requests.waiting, "closing lets go of both")
                core.reply(old.id, review)
                core.reply(list.id, null, "late")
                compare(dialog.review, null)
                compare(dialog.error, "")
                compare(store.error, "", "nor does the failure reach the banner")
            } },
            { tag: "epoch: review after reopening", run: () => {
                open()
                const old = pending("local_server_review")
                dialog.close()
                open()
                core.reply(old.id, review)
                compare(dialog.review, null)
                verify(dialog.loading)
            } },
            { tag: "selectionEpoch: backup error after another selection", run: () => {
                open([prepared, { id: "s2", stage: "files" }], review)
                const old = pending("local_server_backups")
                dialog.selectServer(dialog.servers[1])
                core.reply(old.id, null, "late failure")
                compare(dialog.error, "")
            } },
            { tag: "backupEpoch: list replaced by a backup", run: () => {
                open([prepared], review)
                const old = pending("local_server_backups")
                answer("local_server_status", { running: false })
                answer("local_server_console", { text: "" })
                dialog.backup()
                core.reply(old.id, [{ id: "old", createdAt: 1, bytes: 1 }])
                compare(dialog.backups, [])
                answer("local_server_backup", {})
                answer("local_server_backups", [{ id: "new", createdAt: 2, bytes: 2 }])
                compare(dialog.backups[0].id, "new")
            } },
            { tag: "pollRevision: status after an operation began", run: () => {
                open([prepared], review)
                const status = pending("local_server_status")
                dialog.install()
                core.reply(status.id, { running: true, ready: true })
                compare(dialog.status.running, false)
            } },
            { tag: "epoch: the EULA's answer after a close still starts the server", run: () => {
                selected(installed)
                dialog.accepted = true
                dialog.start()
                const eula = pending("local_server_eula")
                dialog.close()
                tryCompare(dialog, "visible", false, Quick.ms(5000))
                compare(count("local_server_start"), 0)
                core.reply(eula.id, Object.assign({ eulaAcceptedAt: 5 }, installed))
                compare(pending("local_server_start").args.args, { serverId: "s1" })
                verify(store.busy, "held until the start answers")
                answer("local_server_start", { running: true, ready: false })
                verify(!store.busy)
                compare(dialog.status.running, false, "the closed visit takes nothing of it")
            } },
            { tag: "server id: status for a deselected server", run: () => {
                open([prepared], review)
                const status = pending("local_server_status")
                dialog.selectServer(null)
                core.reply(status.id, { running: true })
                compare(dialog.status.running, false)
            } }
        ]
    }
    function test_stale_answers(data) {
        data.run()
    }

    function test_runWork_frame() {
        selected(prepared)
        const polls = count("local_server_status")
        dialog.install()
        compare(dialog.operation, "copy.localServer.installingServer")
        verify(dialog.busy)
        verify(store.busy)
        // Nothing else starts meanwhile.
        dialog.openFolder(false)
        compare(count("local_server_folder"), 0)
        compare(answer("local_server_install", installed), { serverId: "s1" })
        compare(dialog.operation, "")
        verify(!store.busy)
        compare(dialog.server.stage, "runtime")
        compare(dialog.servers[0].stage, "files")
        compare(count("local_server_status"), polls + 1)

        answer("local_server_status", { running: false })
        answer("local_server_console", { text: "" })
        dialog.openFolder(false)
        failWith("local_server_folder", "No file manager")
        compare(dialog.error, "No file manager")
        verify(!dialog.busy)
        verify(!store.busy)
        compare(count("local_server_status"), polls + 2)
    }

    function test_start_with_eula() {
        selected(installed)
        tryVerify(() => shown("local-server-eula"), Quick.ms(5000))
        verify(!item("local-server-start").enabled)
        dialog.start()
        compare(count("local_server_eula") + count("local_server_start"), 0)
        dialog.accepted = true
        verify(item("local-server-start").enabled)
        dialog.start()
        compare(dialog.operation, "copy.localServer.startingServer")
        compare(answer("local_server_eula", Object.assign({ eulaAcceptedAt: 5 }, installed)), { serverId: "s1", accepted: true })
        compare(dialog.server.eulaAcceptedAt, 5)
        compare(answer("local_server_start", { running: true, ready: false }), { serverId: "s1" })
        compare(dialog.status.running, true)
        verify(!store.busy)
        compare(item("local-server-headline").text, "copy.localServer.serverIsStarting")
        // Started again later: no second EULA step.
        answer("local_server_status", { running: false })
        answer("local_server_console", { text: "" })
        dialog.start()
        compare(count("local_server_eula"), 1)
        verify(pending("local_server_start"))
    }

    function test_force_stop_after_confirmation() {
        selected(Object.assign({ eulaAcceptedAt: 1 }, installed), { running: true, ready: true })
        dialog.stop(true)
        compare(count("local_server_force_stop"), 0)
        tryVerify(() => shown("local-server-force"), Quick.ms(5000))
        item("local-server-force").clicked()
        verify(dialog.forceConfirm)
        verify(shown("local-server-force-confirm"))
        item("local-server-end-process").clicked()
        compare(answer("local_server_force_stop", { running: false }), { serverId: "s1", confirmed: true })
        verify(!dialog.forceConfirm)
        compare(dialog.status.running, false)

        // A stop answer without `running` leaves the status to the next poll.
        answer("local_server_status", { running: true, ready: true })
        answer("local_server_console", { text: "" })
        dialog.stop(false)
        compare(answer("local_server_stop", {}), { serverId: "s1", confirmed: false })
        compare(dialog.status.running, true)
    }

    function test_refusals_while_running() {
        selected(Object.assign({ eulaAcceptedAt: 1 }, installed), { running: true, ready: true })
        dialog.saveSettings({ port: 25566 })
        dialog.backup()
        dialog.restore("b1")
        dialog.start()
        for (const action of ["local_server_settings", "local_server_backup", "local_server_restore", "local_server_start"])
            compare(count(action), 0, action)
        dialog.openFolder(false)
        verify(pending("local_server_folder"))
    }

    function test_headlines_data() {
        return [
            { tag: "prepared", server: prepared, status: { running: false }, key: "copy.localServer.filesPrepared" },
            { tag: "installed", server: installed, status: { running: false }, key: "copy.localServer.serverInstalled" },
            { tag: "starting", server: installed, status: { running: true }, key: "copy.localServer.serverIsStarting" },
            { tag: "running", server: installed, status: { running: true, ready: true }, key: "copy.localServer.serverIsRunning" },
            { tag: "stopping", server: installed, status: { running: true, ready: true, stopping: true }, key: "copy.localServer.savingAndStopping" }
        ]
    }
    function test_headlines(data) {
        selected(data.server, data.status)
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        compare(item("local-server-headline").text, data.key)
        compare(item("local-server-subline").text,
                data.server.runtime ? "copy.localServer.newWorld — Java 21" : "copy.localServer.newWorld")
    }

    function test_address_and_share_port_data() {
        return [
            { tag: "no settings", settings: undefined, port: 25565 },
            { tag: "own port", settings: { port: 25570 }, port: 25570 }
        ]
    }
    function test_address_and_share_port(data) {
        const record = Object.assign({}, installed, { eulaAcceptedAt: 1, copiedWorld: "Survival" })
        if (data.settings)
            record.settings = data.settings
        selected(record, { running: true, ready: false })
        tryVerify(() => shown("local-server-address"), Quick.ms(5000))
        compare(item("local-server-address").text, "127.0.0.1:" + data.port)
        compare(item("local-server-subline").text, "Survival — Java 21")
        verify(shown("local-server-invite"))
        verify(!item("local-server-invite").enabled)
        dialog.status = { running: true, ready: true }
        verify(item("local-server-invite").enabled)
        item("local-server-invite").clicked()
        compare(shareSpy.count, 1)
        compare(shareSpy.signalArguments[0][0], data.port)
    }

    // The host closes the dialog mid-operation: the answer only releases the store.
    function test_close_mid_operation() {
        selected(prepared)
        dialog.install()
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        verify(store.busy)
        dialog.show(instance)
        verify(!dialog.visible)
        answer("local_server_install", installed)
        verify(!store.busy)
        compare(dialog.server.stage, "files")
        compare(dialog.operation, "")
    }

    // There is no time-out: a request the core leaves unanswered ends when
    // the bridge fails it, as it fails every pending request when the core exits.
    function test_failed_pending_request_ends_the_operation() {
        selected(prepared)
        dialog.install()
        wait(50)
        verify(dialog.busy)
        failWith("local_server_install", "The core stopped")
        verify(!dialog.busy)
        verify(!store.busy)
        compare(dialog.error, "The core stopped")
        compare(dialog.server.stage, "files")
        tryVerify(() => shown("local-server-error"), Quick.ms(5000))
        compare(item("local-server-error").text, "The core stopped")
    }

    function test_new_copy_after_failed_review() {
        open([prepared])
        failWith("local_server_review", "Unreadable instance")
        verify(!dialog.loading)
        compare(dialog.error, "Unreadable instance")
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        verify(shown("local-server-new-copy"))
        item("local-server-new-copy").clicked()
        compare(dialog.server, null)
        verify(!shown("server-review"))
        verify(!shown("local-server-view"))
        verify(shown("local-server-error"))
    }

    function test_poll_timer() {
        compare(dialog.pollInterval, 2000)
        compare(dialog.pollTimer.interval, 2000)
        open([], review)
        verify(!dialog.pollTimer.running)
        dialog.selectServer(prepared)
        verify(dialog.pollTimer.running)
        dialog.install()
        verify(!dialog.pollTimer.running)
        answer("local_server_install", installed)
        verify(dialog.pollTimer.running)
        // One pair in flight at a time.
        const polls = count("local_server_status")
        dialog.refreshStatus()
        compare(count("local_server_status"), polls)
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        verify(!dialog.pollTimer.running)
    }

    function test_console_is_plain_and_replaced() {
        selected(installed)
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        const edit = dialog.body.consoleEdit
        verify(edit.readOnly)
        verify(edit.selectByMouse)
        compare(edit.textFormat, TextEdit.PlainText)
        verify(shown("local-server-console-placeholder"))
        dialog.refreshStatus()
        answer("local_server_status", { running: true, ready: true })
        answer("local_server_console", { text: "<b>Steve</b> joined\n[Server] <a href='x'>hi</a>" })
        compare(edit.text, "<b>Steve</b> joined\n[Server] <a href='x'>hi</a>")
        verify(!shown("local-server-console-placeholder"))
        dialog.refreshStatus()
        answer("local_server_status", { running: true, ready: true })
        answer("local_server_console", {})
        compare(edit.text, "")
    }

    // A console that grows and loses its head to the core's cap is edited at
    // both ends, not set again: a selection in the kept part stays.
    function test_console_appends_to_its_document() {
        selected(installed)
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        const edit = dialog.body.consoleEdit
        const feed = dialog.body.consoleFeed
        const line = n => "[12:00:00] [Server thread/INFO]: line " + n + " of the console with some words in it\n"
        const text = (from, to) => { let out = ""; for (let n = from; n <= to; ++n) out += line(n); return out }
        dialog.refreshStatus()
        answer("local_server_status", { running: true, ready: true })
        answer("local_server_console", { text: text(1, 40) })
        const replaced = feed.replacements
        edit.select(text(1, 4).length + 11, text(1, 4).length + 20)
        const picked = edit.selectedText
        dialog.refreshStatus()
        answer("local_server_status", { running: true, ready: true })
        answer("local_server_console", { text: text(1, 45) })
        compare(feed.replacements, replaced)
        compare(feed.appended, text(41, 45).length)
        compare(edit.selectedText, picked)
        dialog.refreshStatus()
        answer("local_server_status", { running: true, ready: true })
        answer("local_server_console", { text: text(4, 50) })
        compare(feed.replacements, replaced)
        compare([feed.removed, feed.appended], [text(1, 3).length, text(46, 50).length])
        compare(edit.text, text(4, 50))
        compare(edit.selectedText, picked)
    }

    function test_capture_hooks_data() {
        return [
            { tag: "review", name: "local-server-review", selected: false, unknown: false },
            { tag: "unknown", name: "local-server-unknown", selected: false, unknown: true },
            { tag: "prepared", name: "local-server-prepared", selected: true, unknown: false }
        ]
    }
    function test_capture_hooks(data) {
        fakes.setStartFlag("captureAutomatic", data.name)
        try {
            open([prepared], review)
            compare(dialog.server !== null, data.selected)
            compare(dialog.mods, data.unknown ? ["a.jar", "d.jar", "c.jar"] : ["a.jar", "d.jar"])
            compare(dialog.needsUnknown, data.unknown)
        } finally {
            fakes.setStartFlag("captureAutomatic", "")
        }
    }

    function test_options_capture_expands_and_settles() {
        fakes.setStartFlag("captureAutomatic", "local-server-options")
        try {
            const spy = Qt.createQmlObject("import QtTest; SignalSpy { signalName: 'renderSettled' }", testCase)
            spy.target = dialog
            open([prepared], review)
            tryVerify(() => dialog.options !== null, Quick.ms(5000))
            verify(dialog.options.expanded)
            answer("local_server_backups", [])
            answer("local_server_status", { running: false })
            answer("local_server_console", { text: "" })
            tryVerify(() => dialog.settled, Quick.ms(5000))
            tryVerify(() => spy.count > 0, Quick.ms(5000))
            verify(item("server-options-body").item !== null)
            spy.destroy()
        } finally {
            fakes.setStartFlag("captureAutomatic", "")
        }
    }

    // The body exists only while the dialog shows; memory is reclaimed after.
    function test_body_lifetime() {
        open([], review)
        tryVerify(() => dialog.contentReady, Quick.ms(5000))
        journal.clear()
        dialog.close()
        tryVerify(() => !dialog.contentReady, Quick.ms(5000))
        compare(dialog.options, null)
        verify(journal.entries.indexOf("memory.reclaimLater") >= 0)
    }
}
