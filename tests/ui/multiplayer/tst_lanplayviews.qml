import QtQuick
import QtTest
import VynLauncher
import "LanFixture.js" as Lan
import "../../support/QuickFixture.js" as Quick

// What the play-together dialog shows for its state over the real window and
// the fake core, and the input rules of its fields.
TestCase {
    id: testCase
    name: "LanPlayViews"
    when: windowShown
    width: 1000
    height: 900

    Component {
        id: lanComponent
        LanPlay {}
    }

    property var store: null
    property var lan: null
    readonly property var hostSession: ({ active: true, role: "host", port: 25565, invite: "CODE", address: "127.0.0.1:25565" })
    readonly property var guestSession: ({ active: true, role: "guest", invite: "CODE", address: "127.0.0.1:40001" })

    function init() {
        store = Lan.boot(testCase)
        i18n.messages = { "lan.playerLimit": "{count} players" }
        lan = lanComponent.createObject(testCase, { store: store })
    }

    function cleanup() {
        // The dialog goes before the window it reads.
        lan.close()
        lan.destroy()
        lan = null
        store.destroy()
        store = null
    }

    function item(name) { return findChild(lan.contentItem, name) }
    function shown(name) {
        const found = item(name)
        return !!found && found.visible
    }

    function open(record, tab) {
        if (tab)
            lan.tab = tab
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        Lan.last("status").done(record || { active: false })
        tryVerify(() => lan.contentReady, Quick.ms(5000))
        waitForRendering(lan.contentItem, Quick.ms(5000))
    }

    function test_areas_data() {
        const setup = ["lan-intro", "lan-setup"]
        const live = ["lan-live"]
        return [
            { tag: "host side", session: null, tab: "host", shown: setup.concat(["lan-host-side"]), hidden: live.concat(["lan-guest-side", "lan-sign-in"]) },
            { tag: "guest side", session: null, tab: "guest", shown: setup.concat(["lan-guest-side"]), hidden: live.concat(["lan-host-side"]) },
            { tag: "hosting", session: hostSession, tab: "host", shown: live.concat(["lan-invite-card", "lan-test", "lan-stop", "lan-player-limit"]), hidden: setup.concat(["lan-guest-block", "lan-test-result"]) },
            { tag: "joined", session: guestSession, tab: "host", shown: live.concat(["lan-guest-block", "lan-stop"]), hidden: setup.concat(["lan-invite-card", "lan-test", "lan-details"]) }
        ]
    }
    function test_areas(data) {
        open(data.session, data.tab)
        for (const name of data.shown)
            verify(shown(name), name + " shown")
        for (const name of data.hidden)
            verify(!shown(name), name + " hidden")
        verify(!shown("lan-progress"))
        verify(!shown("lan-error"))
    }

    function test_live_texts() {
        open(hostSession)
        compare(item("lan-player-limit").text, "15 players")
        lan.session = Object.assign({ maxPlayers: 0 }, hostSession)
        compare(item("lan-player-limit").text, "15 players")
        lan.session = Object.assign({ maxPlayers: 8 }, hostSession)
        compare(item("lan-player-limit").text, "8 players")
        lan.testResult = { elapsedMs: 42 }
        verify(shown("lan-test-result"))
        lan.session = Object.assign({}, hostSession, { error: "The world closed" })
        compare(item("lan-error").message, "The world closed")
        lan.statusError = "poll failed"
        compare(item("lan-error").message, "poll failed")
        lan.error = "action failed"
        compare(item("lan-error").message, "action failed")
    }

    function test_port_field_input() {
        open(null, "host")
        const field = item("lan-port")
        tryVerify(() => field.activeFocus, Quick.ms(5000))
        for (const key of [Qt.Key_1, Qt.Key_A, Qt.Key_Minus, Qt.Key_2, Qt.Key_3, Qt.Key_4, Qt.Key_5, Qt.Key_6])
            keyClick(key)
        compare(lan.port, "12345")
        compare(field.text, "12345")
    }

    function test_primary_rule_data() {
        return [
            { tag: "host valid", tab: "host", port: "25565", enabled: true },
            { tag: "host empty", tab: "host", port: "", enabled: false },
            { tag: "host zero", tab: "host", port: "0", enabled: false },
            { tag: "guest code", tab: "guest", code: " X ", enabled: true },
            { tag: "guest blank", tab: "guest", code: "  ", enabled: false },
            { tag: "signed out", tab: "host", port: "25565", account: "", enabled: false },
            { tag: "in transition", tab: "host", port: "25565", transition: true, enabled: false },
            { tag: "busy", tab: "host", port: "25565", operation: "detect", enabled: false }
        ]
    }
    function test_primary_rule(data) {
        open(null, data.tab)
        lan.port = data.port || ""
        lan.code = data.code || ""
        if (data.account !== undefined)
            Lan.signIn(store, data.account)
        lan.transitioningAccount = data.transition === true
        if (data.operation)
            lan.operation = data.operation
        compare(item("lan-primary").enabled, data.enabled)
        verify(shown("lan-sign-in") === (data.account === ""))
        lan.operation = ""
    }

    function test_world_texts() {
        open(null, "host")
        lan.found = [{ port: 51234, version: "1.20.1" }, { port: 40000 }]
        lan.port = "40000"
        const buttons = findAll("lan-world")
        compare(buttons.length, 2)
        compare(buttons[0].text, "ui.port 51234 — 1.20.1")
        compare(buttons[1].text, "ui.port 40000")
        verify(buttons[1].selected)
        buttons[0].clicked()
        compare(lan.port, "51234")
    }

    function findAll(name) {
        const out = []
        const walk = function (node) {
            if (!node)
                return
            if (node.objectName === name && node.visible)
                out.push(node)
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(lan.contentItem)
        return out
    }

    function test_copied_marks() {
        open(hostSession)
        mouseClick(item("lan-invite-card"))
        compare(core.testCopied, "CODE")
        compare(item("lan-invite-text").text, "copy.lanPlay.invitationCopied")
        lan.copyTimer.triggered()
        compare(item("lan-invite-text").text, "copy.lanPlay.copyInvitation")

        // The busy dialog still copies, and a failed copy opens the details.
        lan.operation = "test"
        mouseClick(item("lan-details-toggle"))
        verify(lan.details)
        tryVerify(() => lan.settled, Quick.ms(5000))
        mouseClick(item("lan-copy-host-address"))
        compare(core.testCopied, "127.0.0.1:25565")
        compare(item("lan-copy-host-address").glyph, "check")
        lan.operation = ""
        lan.details = false
        core.testCopyFails = true
        mouseClick(item("lan-invite-card"))
        verify(lan.details)
        verify(shown("lan-invite-field"))
    }

    function test_first_focus_data() {
        return [
            { tag: "host", session: null, tab: "host", target: "lan-port" },
            { tag: "guest", session: null, tab: "guest", target: "lan-code" },
            { tag: "active", session: hostSession, tab: "host", target: "" }
        ]
    }
    function test_first_focus(data) {
        lan.session = data.session || { active: false }
        lan.tab = data.tab
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        if (data.target === "") {
            verify(!item("lan-port").activeFocus && !item("lan-code").activeFocus)
            return
        }
        tryVerify(() => item(data.target).activeFocus, Quick.ms(5000))
    }

    function test_no_body_after_close() {
        open(null, "host")
        lan.port = "777"
        const requests = uiMemory.testRequests
        lan.close()
        tryCompare(lan, "visible", false, Quick.ms(5000))
        verify(!lan.contentReady)
        verify(!item("lan-content-scroll"))
        verify(uiMemory.testRequests > requests)
        open(null)
        compare(item("lan-port").text, "777")
    }

    function test_long_error_stays_in_the_scroll_view() {
        lan.polling = true
        lan.tab = "guest"
        lan.error = new Array(120).fill("The relay refused the connection.").join(" ")
        lan.open()
        tryCompare(lan, "opened", true, Quick.ms(5000))
        tryVerify(() => lan.contentReady, Quick.ms(5000))
        compare(Lan.sent().length, 0)
        const notice = item("lan-error")
        verify(notice.visible)
        compare(notice.maximumBodyHeight, 80)
        verify(notice.height <= 80 + 28 + 1)
        const scroll = item("lan-content-scroll")
        verify(scroll.contentItem.contentHeight > 0)
        verify(lan.height <= testCase.height - 96)
        const close = item("dialog-close")
        const corner = close.mapToItem(testCase, close.width, close.height)
        verify(corner.y <= testCase.height && corner.x <= testCase.width)
        verify(close.enabled && close.visible)
    }
}
