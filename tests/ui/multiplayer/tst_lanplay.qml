import QtQuick
import QtTest
import VynLauncher
import "qrc:/qt/qml/VynLauncher/qml/LanPlay.js" as Rules
import "LanFixture.js" as Lan
import "../../support/QuickFixture.js" as Quick

// The play-together dialog's rules over the real window and the fake core,
// which records its requests and holds the clipboard.
TestCase {
    id: testCase
    name: "LanPlay"
    when: windowShown
    width: 900
    height: 900

    Component {
        id: lanComponent
        LanPlay {}
    }

    property var store: null
    property var lan: null

    function init() {
        store = Lan.boot(testCase)
    }

    function cleanup() {
        // The dialog goes before the window it reads.
        if (lan) {
            lan.close()
            lan.destroy()
        }
        lan = null
        store.destroy()
        store = null
    }

    function create() {
        lan = lanComponent.createObject(testCase, { store: store })
        return lan
    }

    function last(action) { return Lan.last(action) }
    function sent() { return Lan.sent() }
    function count(action) { return sent().filter(call => call.action === action).length }
    function signIn(account) { Lan.signIn(store, account) }

    // Opens the dialog and answers its first status poll.
    function opened(record) {
        create()
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        last("status").done(record || { active: false })
        return lan
    }

    function closed() {
        lan.close()
        tryCompare(lan, "visible", false, Quick.ms(5000))
    }

    readonly property var hostSession: ({ active: true, role: "host", port: 25565, invite: "CODE", address: "127.0.0.1:25565" })

    function test_port_rules_data() {
        return [
            { tag: "zero", text: "0", valid: false, number: 0 },
            { tag: "too big", text: "65536", valid: false, number: 65536 },
            { tag: "empty", text: "", valid: false, number: 0 },
            { tag: "leading zeros", text: "00080", valid: true, number: 80 },
            { tag: "lowest", text: "1", valid: true, number: 1 },
            { tag: "highest", text: "65535", valid: true, number: 65535 },
            { tag: "letters", text: "12a", valid: false, number: 0 },
            { tag: "six digits", text: "123456", valid: false, number: 0 }
        ]
    }
    function test_port_rules(data) {
        compare(Rules.validPort(data.text), data.valid)
        compare(Rules.portNumber(data.text), data.number)
    }

    function test_refusals_data() {
        return [
            { tag: "dialog busy", action: "detect", setup: d => d.operation = "detect" },
            { tag: "store busy", action: "detect", setup: d => store.busy = true },
            { tag: "signed out host", action: "host", setup: d => signIn("") },
            { tag: "signed out join", action: "join", setup: d => { signIn(""); d.code = "X" } },
            { tag: "in transition", action: "host", setup: d => { signIn("B") } },
            { tag: "active host", action: "host", setup: d => d.session = hostSession },
            { tag: "port 0", action: "host", setup: d => d.port = "0" },
            { tag: "port 65536", action: "host", setup: d => d.port = "65536" },
            { tag: "empty port", action: "host", setup: d => d.port = "" },
            { tag: "blank code", action: "join", setup: d => d.code = "   " },
            { tag: "test as guest", action: "test", setup: d => d.session = { active: true, role: "guest" } },
            { tag: "test with none", action: "test", setup: d => {} },
            { tag: "stop with none", action: "stop", setup: d => {} },
            { tag: "unknown action", action: "share", setup: d => {} }
        ]
    }
    function test_refusals(data) {
        opened()
        lan.port = "25565"
        data.setup(lan)
        const before = sent().length
        const storeBusy = store.busy
        lan.run(data.action)
        compare(sent().length, before, "nothing sent")
        compare(store.busy, storeBusy)
        compare(lan.error, "")
    }

    function test_arguments_and_results() {
        opened()
        lan.port = "00080"
        lan.code = "  INV  "
        lan.testResult = { elapsedMs: 3 }
        lan.run("host")
        const call = last("host")
        compare(call.args, { port: 80, invite: "INV", accountId: "A" })
        compare(lan.operation, "host")
        verify(store.busy)
        verify(lan.busy)
        compare(lan.testResult, null)
        call.done(hostSession)
        verify(!store.busy)
        compare(lan.operation, "")
        compare(lan.session.invite, "CODE")

        lan.run("test")
        last("test").done({ elapsedMs: 12 })
        compare(lan.testResult.elapsedMs, 12)
        lan.run("detect")
        last("detect").fail("no network")
        compare(lan.error, "no network")
        compare(lan.testResult.elapsedMs, 12, "a detection keeps the last test")
        verify(!store.busy)

        lan.run("stop")
        compare(last("stop").args, { port: 80, invite: "INV", accountId: "A" })
        last("stop").done({ active: false })
        compare(lan.session.active, false)
    }

    function test_drops_data() {
        return [
            { tag: "answer after closing", spoil: () => closed(), fail: false },
            { tag: "answer after reopening", spoil: () => { closed(); lan.show("") }, fail: false },
            { tag: "answer after an account change", spoil: () => signIn("B"), fail: false },
            { tag: "failure after closing", spoil: () => closed(), fail: true },
            { tag: "failure after an account change", spoil: () => signIn(""), fail: true }
        ]
    }
    function test_drops(data) {
        opened()
        lan.port = "25565"
        lan.run("host")
        const call = last("host")
        data.spoil()
        if (data.fail)
            call.fail("late")
        else
            call.done(hostSession)
        verify(!store.busy, "a dropped answer still releases the store")
        compare(lan.session.active, false)
        compare(lan.operation, "")
        compare(lan.error, "")
    }

    function test_status_drops() {
        opened()
        lan.refresh()
        const poll = last("status")
        verify(lan.polling)
        lan.refresh()
        compare(count("status"), 2, "one poll at a time")
        lan.run("detect")
        verify(!lan.polling)
        poll.done(hostSession)
        compare(lan.session.active, false, "an action turns a poll in flight away")
        last("detect").done([])
        lan.refresh()
        const stale = last("status")
        closed()
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        stale.fail("late failure")
        compare(lan.statusError, "")
        last("status").fail("poll failed")
        compare(lan.statusError, "poll failed")
        lan.refresh()
        last("status").done(hostSession)
        compare(lan.statusError, "")
        compare(lan.session.invite, "CODE")
    }

    function test_transitions() {
        // Created under A: the first switch to B is already a transition.
        opened(hostSession)
        compare(lan.session.active, true)
        lan.code = "CODE"
        signIn("B")
        verify(lan.transitioningAccount)
        compare(lan.session.active, false)
        compare(lan.code, "")
        last("status").done(hostSession)
        compare(lan.session.active, false, "A's session is not shown to B")
        lan.port = "25565"
        lan.run("host")
        compare(count("host"), 0)
        lan.refresh()
        last("status").done({ active: false })
        verify(!lan.transitioningAccount)
        lan.run("host")
        compare(count("host"), 1)
    }

    function test_first_sign_in_starts_no_transition() {
        signIn("")
        opened(hostSession)
        compare(lan.session.active, false, "nobody signed in: an active session is not shown")
        signIn("A")
        verify(!lan.transitioningAccount)
        last("status").done(hostSession)
        compare(lan.session.active, true)
        signIn("")
        verify(lan.transitioningAccount)
    }

    function test_account_change_while_closed() {
        create()
        signIn("B")
        verify(lan.transitioningAccount)
        compare(sent().length, 0, "no poll while hidden")
    }

    function test_detect_data() {
        return [
            { tag: "none", worlds: [], port: "7", error: "copy.lanPlay.noLanWorldsFoundEnterThePortShown" },
            { tag: "one", worlds: [{ port: 51234, version: "1.20.1" }], port: "51234", error: "" },
            { tag: "two", worlds: [{ port: 1111 }, { port: 2222 }], port: "7", error: "" }
        ]
    }
    function test_detect(data) {
        opened()
        lan.port = "7"
        lan.found = [{ port: 9 }]
        lan.run("detect")
        last("detect").done(data.worlds)
        compare(lan.found.length, data.worlds.length)
        compare(lan.port, data.port)
        compare(lan.error, data.error)
    }

    function test_copy() {
        opened(hostSession)
        lan.copyText("", "invite")
        compare(core.testCopyCount, 0)
        lan.copyText("CODE", "invite")
        compare(core.testCopied, "CODE")
        compare(lan.copied, "invite")
        verify(lan.copyTimer.running)
        compare(lan.copyTimer.interval, 1800)
        lan.copyText("127.0.0.1:25565", "address")
        compare(lan.copied, "address")
        lan.copyTimer.triggered()
        compare(lan.copied, "")

        lan.copyText("CODE", "invite")
        core.testCopyFails = true
        lan.copyText("127.0.0.1:25565", "address")
        compare(lan.copied, "invite", "a failed copy keeps the mark")
        verify(lan.details)
        compare(lan.error, "copy.lanPlay.couldNotCopyCopyTheCodeManually")
        closed()
        compare(lan.copied, "")
        verify(!lan.copyTimer.running)
    }

    function test_show_rules() {
        create()
        store.busy = true
        lan.show(25565)
        verify(!lan.visible)
        compare(sent().length, 0)
        store.busy = false
        lan.tab = "guest"
        lan.show(25565)
        tryCompare(lan, "opened", true, Quick.ms(5000))
        compare(lan.tab, "host")
        compare(lan.port, "25565")
        lan.port = "4000"
        lan.chooseTab("guest")
        closed()
        lan.show("")
        compare(lan.tab, "guest")
        compare(lan.port, "4000")
    }

    function test_replay() {
        fakes.setStartFlag("captureAutomatic", "lan-details")
        fakes.setStartFlag("captureLanResult", { states: { "lan-details": {
            session: hostSession, tab: "host", port: "25565", code: "", details: true } } })
        create()
        verify(lan.replaying)
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        compare(sent().length, 0, "a replay asks the core nothing")
        compare(lan.session.invite, "CODE")
        verify(lan.details)
        verify(!lan.statusTimer.running)
        lan.refresh()
        compare(sent().length, 0)
    }

    function test_status_timer() {
        opened()
        compare(lan.statusTimer.interval, 2500)
        verify(lan.statusTimer.running)
        lan.run("detect")
        verify(!lan.statusTimer.running, "stops while busy")
        last("detect").done([])
        verify(lan.statusTimer.running)
        const window = testCase.Window.window
        window.showMinimized()
        if (window.visibility !== Window.Minimized)
            skip("this display cannot minimise windows")
        verify(!lan.statusTimer.running, "stops while minimised")
        window.showNormal()
        tryVerify(() => lan.statusTimer.running, Quick.ms(5000))
    }
}
