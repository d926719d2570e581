import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// One person row: which controls each kind and flag shows and enables, the
// presence line and what the row announces.
TestCase {
    id: testCase
    name: "FriendRow"
    when: windowShown
    width: 700
    height: 200
    visible: true

    // The window over the fake core (not started) as the store, one for the
    // whole case: every row made here reads it to the end.
    property var shell: null

    Component {
        id: rowComponent
        FriendRow { width: 640; store: testCase.shell }
    }

    SignalSpy { id: spy; signalName: "requested" }

    property var row: null

    function initTestCase() { shell = Quick.createWindow() }
    function cleanupTestCase() {
        shell.destroy()
        shell = null
    }

    function init() {
        UiMotion.enabled = false
        // The keys are their own texts.
        i18n.testSetMessages({})
    }
    function cleanup() {
        UiMotion.enabled = true
        if (row)
            row.destroy()
        row = null
        spy.clear()
    }

    function make(properties) {
        row = rowComponent.createObject(testCase, properties)
        spy.target = row
        waitForRendering(row, Quick.ms(5000))
        return row
    }
    // The hints or texts of the visible controls, in order, with "!" for a disabled one.
    function controls() {
        return Quick.findAll(row, i => i.hint !== undefined && i.glyph !== undefined)
            .filter(isShown)
            .map(i => (i.enabled ? "" : "!") + (i.hint || i.text))
    }
    function isShown(item) {
        for (let p = item; p && p !== row; p = p.parent)
            if (!p.visible)
                return false
        return true
    }
    function text(value) { return Quick.findItem(row, i => i.text === value && isShown(i)) !== null }

    function test_controls_data() {
        const ana = { id: "a", name: "Ana", username: "ana" }
        return [
            { tag: "friend offline", kind: "friend", person: ana, busy: false,
              want: ["interface.message", "ui.actions"] },
            { tag: "friend joinable", kind: "friend", person: Object.assign({ presence: { online: true, canJoin: true } }, ana), busy: false,
              want: ["interface.message", "ui.join", "ui.actions"] },
            { tag: "friend busy", kind: "friend", person: Object.assign({ presence: { online: true, canJoin: true } }, ana), busy: true,
              want: ["interface.message", "!ui.join", "!ui.actions"] },
            { tag: "incoming", kind: "incoming", person: ana, busy: false, want: ["ui.approve", "ui.decline"] },
            { tag: "outgoing", kind: "outgoing", person: ana, busy: false, want: ["interface.cancelRequest"] },
            { tag: "blocked busy", kind: "blocked", person: ana, busy: true, want: ["!interface.unblock"] },
            { tag: "search plain", kind: "search", person: ana, busy: false, want: ["interface.addFriend"] },
            { tag: "search plain, no requests", kind: "search", person: ana, busy: false, canRequest: false, want: ["!interface.addFriend"] },
            { tag: "search asked me", kind: "search", person: Object.assign({ incoming: true }, ana), busy: false, want: ["ui.approve"] },
            { tag: "search asked", kind: "search", person: Object.assign({ outgoing: true }, ana), busy: false, want: [], label: "interface.requestSent" },
            { tag: "search friend", kind: "search", person: Object.assign({ friend: true }, ana), busy: false, want: [], label: "interface.friends" }
        ]
    }
    function test_controls(data) {
        make({ kind: data.kind, person: data.person, busy: data.busy, canRequest: data.canRequest !== false })
        compare(controls(), data.want)
        if (data.label)
            verify(text(data.label))
        verify(!text("interface.requestSent") || data.label === "interface.requestSent")
        // Only a friend has the presence line and dot.
        compare(text("ui.offline") || text("interface.inLauncher"), data.kind === "friend")
    }

    function test_presenceLine_data() {
        return [
            { tag: "no presence", presence: undefined, line: "ui.offline" },
            { tag: "offline playing", presence: { online: false, activity: "minecraft", server: "s" }, line: "ui.offline" },
            { tag: "server", presence: { online: true, activity: "minecraft", server: "<b>play.example.org</b>", world: "W" }, line: "<b>play.example.org</b>" },
            { tag: "world", presence: { online: true, activity: "minecraft", server: "", world: "Home" }, line: "Home" },
            { tag: "nothing named", presence: { online: true, activity: "minecraft" }, line: "copy.friends.playingMinecraft" },
            { tag: "launcher", presence: { online: true, activity: "browsing" }, line: "interface.inLauncher" }
        ]
    }
    function test_presenceLine(data) {
        make({ kind: "friend", person: { id: "a", name: "Ana", presence: data.presence } })
        compare(row.presenceText, data.line)
        const line = Quick.findItem(row, i => i.text === data.line)
        compare(line.textFormat, Text.PlainText)
    }

    function test_initialsAndHandle_data() {
        return [
            { tag: "name", person: { name: "émile", username: "x" }, initial: "É", handle: true },
            { tag: "username only", person: { username: "zed" }, initial: "Z", handle: true },
            { tag: "neither", person: {}, initial: "?", handle: false }
        ]
    }
    function test_initialsAndHandle(data) {
        make({ kind: "incoming", person: data.person })
        verify(text(data.initial))
        compare(Quick.findItem(row, i => typeof i.text === "string" && i.text.startsWith("@") && isShown(i)) !== null, data.handle)
    }

    function test_actionsAndMenu() {
        make({ kind: "friend", person: { id: "a", name: "Ana" } })
        mouseClick(Quick.findItem(row, i => i.hint === "interface.message"))
        compare(spy.signalArguments[0][0], "message")
        compare(spy.signalArguments[0][1].id, "a")
        compare(row.menu, null)
        row.busy = true
        mouseClick(row, 200, 40, Qt.RightButton)
        compare(row.menu, null)
        row.busy = false
        mouseClick(row, 200, 40, Qt.RightButton)
        verify(row.menu)
        tryCompare(row.menu, "opened", true, Quick.ms(5000))
        const block = Quick.findItem(row.menu.contentItem, i => i.text === "copy.friends.block")
        mouseClick(block)
        compare(spy.signalArguments[spy.count - 1][0], "block")
    }
}
