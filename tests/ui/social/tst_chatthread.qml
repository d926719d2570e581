import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The chat thread inside a real window over the fake core (not started): its
// generations and merges, the message list, the composer and the key tools.
TestCase {
    id: testCase
    name: "ChatThread"
    when: windowShown
    width: 760
    height: 720
    visible: true

    property var thread: null
    property var store: null
    property real clock: 0
    // The thread's requests count from here; the answered ones by id.
    property int sentFrom: 0
    property var answered: ({})

    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: threadComponent
        ChatThread {
            width: 700
            height: 680
            // Above the window's own pages, for the clicks.
            z: 1000
        }
    }

    function init() {
        verify(i18n.useCatalogue("en"))
        motionPreferences.testSetReduced(true)
        UiMotion.enabled = false
        fakes.reset()
        // Started and shown, so that it can be the active window; motion off, as its settings say.
        store = Quick.createWindow({ width: 760, height: 720 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        tryVerify(() => store.visible, Quick.ms(5000))
        store.settings = { language: "en", motion: false }
        sentFrom = core.calls.length
        answered = {}
        clock = new Date(2025, 2, 12, 15, 0).getTime()
        thread = threadComponent.createObject(store.contentItem, { store: store })
        thread.now = function () { return testCase.clock }
        activate(store)
    }

    function cleanup() {
        // The thread before the window it reads to the end.
        if (thread)
            thread.destroy()
        thread = null
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    function activate(window) {
        window.requestActivate()
        tryVerify(() => window.active, Quick.ms(5000))
    }

    // The chat requests since `sentFrom` as { id, action, args, answered, done(value), fail(message) }.
    function sentCalls() {
        return core.calls.slice(sentFrom).filter(call => call.command === "chat").map(call => ({
            id: call.id, action: call.args ? call.args.action : undefined, args: call.args ? call.args.args : undefined,
            answered: answered[call.id] === true,
            done: value => core.reply(call.id, value),
            fail: message => core.reply(call.id, null, message)
        }))
    }

    function message(seq, extra) {
        return Object.assign({ id: "m" + seq, seq: seq, at: clock / 1000 - 3600 + seq, body: "message " + seq, own: seq % 2 === 0,
                               delivered: true }, extra || {})
    }
    function page(from, to, extra) {
        const list = []
        for (let seq = from; seq <= to; ++seq)
            list.push(message(seq))
        return Object.assign({ messages: list, more: from > 1, connection: "connected", transport: "relay",
                               trust: { fingerprint: "aaaa bbbb", devices: [] } }, extra || {})
    }
    function calls(action) { return sentCalls().filter(call => call.action === action) }
    function waiting(action) {
        const found = sentCalls().filter(call => call.action === action && !call.answered)
        verify(found.length > 0, "no " + action + " waits")
        return found[found.length - 1]
    }
    function answer(action, value) {
        const call = waiting(action)
        answered[call.id] = true
        call.done(value)
        return call
    }
    function refuse(action, text) {
        const call = waiting(action)
        answered[call.id] = true
        call.fail(text)
        return call
    }

    // Open on Ana, a friend, with `value` applied by the activation's refresh.
    function opened(value, friend) {
        thread.owner = "me"
        thread.canSend = friend !== false
        thread.peer = { id: "p-ana", name: "Ana", presence: { online: true } }
        thread.active = true
        if (friend === false)
            answer("history", value || page(1, 3))
        else
            answer("refresh", value || page(1, 3))
        wait(0)
        return thread
    }
    function rows() {
        return Quick.findAll(thread.messageList.contentItem, item => item.bubble !== undefined && item.modelData !== undefined)
                    .sort((a, b) => a.modelData.seq - b.modelData.seq)
    }
    function rowOf(id) {
        return rows().find(row => String(row.modelData.id) === id) || null
    }

    // Thread

    function test_activationRefreshSupersedesTheLoad() {
        thread.owner = "me"
        thread.canSend = true
        thread.peer = { id: "p-ana", name: "Ana" }
        thread.active = true
        compare(sentCalls().map(call => call.action), ["history", "refresh"])
        compare(sentCalls()[0].args.peer, "p-ana")
        verify(!thread.loading)
        answer("history", page(1, 2))
        compare(thread.history, null)
        answer("refresh", page(1, 4))
        compare(thread.messages.length, 4)
        compare(thread.messageRows.rowCount(), 4)
    }

    function test_identityAndActivationInOneStep_data() {
        return [{ tag: "peer first", peerFirst: true }, { tag: "active first", peerFirst: false }]
    }
    function test_identityAndActivationInOneStep(data) {
        opened()
        thread.active = false
        thread.peer = {}
        sentFrom = core.calls.length
        if (data.peerFirst) {
            thread.peer = { id: "p-bo", name: "Bo" }
            thread.active = true
        } else {
            thread.active = true
            thread.peer = { id: "p-bo", name: "Bo" }
        }
        compare(thread.history, null)
        const asked = sentCalls().filter(call => call.args.peer === "p-bo").map(call => call.action)
        compare(asked, ["history", "refresh"])
        answer("refresh", page(1, 2))
        compare(thread.messages.length, 2)
    }

    function test_applyMerges_data() {
        return [
            { tag: "newer page keeps older", latest: [5, 9], expected: [1, 9], more: false },
            { tag: "page at the first shown", latest: [1, 6], expected: [1, 6], more: true },
            { tag: "empty page", latest: null, expected: null, more: true },
            { tag: "first seq 0", latest: [0, 2], expected: [0, 2], more: true }
        ]
    }
    function test_applyMerges(data) {
        opened(page(1, 6, { more: false }))
        const latest = data.latest ? page(data.latest[0], data.latest[1], { more: true }) : page(1, 0, { more: true })
        thread.apply(latest, true)
        const seqs = thread.messages.map(message => message.seq)
        compare(seqs.length > 0 ? [seqs[0], seqs[seqs.length - 1]] : null, data.expected)
        compare(thread.history.more, data.more)
    }

    function test_actionRepliesReplaceOlderPages() {
        opened(page(11, 20))
        thread.older()
        answer("history", page(1, 10, { more: false }))
        compare(thread.messages.length, 20)
        thread.action("refresh", {})
        answer("refresh", page(15, 20, { more: true }))
        compare(thread.messages.length, 6)
        compare(thread.history.more, true)
    }

    function test_repeatedIdsAreDropped() {
        ignoreWarning("ChatThread: messages without an id or with a repeated id were left out")
        opened(page(1, 2))
        const reply = page(1, 3)
        reply.messages.push(message(3, { body: "again" }))
        reply.messages.push(Object.assign(message(4), { id: "" }))
        thread.apply(reply, false)
        compare(thread.messages.length, 3)
        compare(thread.messages[2].body, "message 3")
        compare(thread.messageRows.rowCount(), 3)
    }

    function test_olderDedupesAndKeepsTheRowInPlace() {
        opened(page(21, 50))
        tryVerify(() => thread.messageList.atYEnd, Quick.ms(5000))
        thread.messageList.contentY -= 300
        wait(0)
        const anchor = rows().filter(row => row.mapToItem(thread.messageList, 0, 0).y >= 0)
                             .sort((a, b) => a.modelData.seq - b.modelData.seq)[0]
        const id = anchor.modelData.id
        const before = anchor.mapToItem(null, 0, 0).y
        thread.older()
        compare(waiting("history").args.before, 21)
        compare(thread.operation, "older")
        answer("history", page(9, 22, { more: true }))
        compare(thread.messages.length, 42)
        compare(thread.messages.filter(message => message.id === "m21").length, 1)
        wait(0)
        wait(0)
        fuzzyCompare(rowOf(id).mapToItem(null, 0, 0).y, before, 1)
    }

    // An older page goes in front in one insertion and a fresh latest page
    // rewrites the tail: neither touches the rows already shown before them.
    function test_pagesTouchOnlyTheirRows() {
        opened(page(201, 400))
        const spies = {}
        for (const name of ["dataChanged", "rowsInserted", "rowsRemoved", "rowsMoved", "modelReset", "layoutChanged"])
            spies[name] = createTemporaryObject(spyComponent, testCase, { target: thread.messageRows, signalName: name })
        thread.older()
        answer("history", page(151, 201, { more: true }))
        compare(spies.rowsInserted.count, 1)
        compare([spies.rowsInserted.signalArguments[0][1], spies.rowsInserted.signalArguments[0][2]], [0, 49])
        for (const name of ["dataChanged", "rowsRemoved", "rowsMoved", "modelReset", "layoutChanged"])
            compare(spies[name].count, 0, name)
        compare(thread.messages.length, 250)
        compare(thread.messages[0].id, "m151")
        compare(thread.messageRows.taken, 50, "the model was handed the page, not the history")

        for (const name in spies)
            spies[name].clear()
        const latest = page(391, 401, { more: true })
        latest.messages[0].body = "edited"
        thread.apply(latest, true)
        compare(thread.messages.length, 251)
        compare(spies.rowsInserted.count, 1)
        compare(spies.rowsInserted.signalArguments[0][1], 250)
        compare(spies.dataChanged.count, 1)
        compare(spies.dataChanged.signalArguments[0][0].row, 240)
        for (const name of ["rowsRemoved", "rowsMoved", "modelReset", "layoutChanged"])
            compare(spies[name].count, 0, name)
        compare(thread.messageRows.rowCount(), 251)
        compare(thread.messageRows.taken, 11)
    }

    function test_noticesDuringALoadLoadOnceMore() {
        opened()
        thread.load()
        const loads = calls("history").length
        for (let i = 0; i < 3; ++i)
            thread.event("social-chat", { owner: "me", peer: "p-ana" })
        compare(calls("history").length, loads)
        answer("history", page(1, 4))
        wait(0)
        compare(calls("history").length, loads + 1)
        answer("history", page(1, 5))
        wait(0)
        compare(calls("history").length, loads + 1)
        // Another peer, another owner or an inactive page: nothing; no peer: a load.
        thread.event("social-chat", { owner: "me", peer: "p-bo" })
        thread.event("social-chat", { owner: "other", peer: "p-ana" })
        compare(calls("history").length, loads + 1)
        thread.event("social-chat", { owner: "me" })
        compare(calls("history").length, loads + 2)
        answer("history", page(1, 5))
        thread.active = false
        thread.event("social-chat", { owner: "me" })
        compare(calls("history").length, loads + 2)
    }

    // However the thread moves on, the load it waited for is let go: neither
    // its answer nor its failure reaches the thread or the banner.
    function test_movingOnLetsTheLoadGo_data() {
        return [
            { tag: "left", moveOn: () => { thread.active = false } },
            { tag: "another peer", moveOn: () => { thread.peer = { id: "q" } } }
        ]
    }
    function test_movingOnLetsTheLoadGo(data) {
        thread.owner = "me"
        thread.peer = { id: "p" }
        thread.active = true
        const old = waiting("history")
        verify(thread.requests.pending.indexOf(old.id) >= 0, "the thread waits for it")
        data.moveOn()
        verify(thread.requests.pending.indexOf(old.id) < 0, "moving on lets go of it")
        old.done({ messages: [{ id: "m1", seq: 1, body: "hi" }] })
        compare(thread.history, null)
        old.fail("late")
        compare(thread.history, null)
        compare(store.error, "")
    }

    function test_lateRepliesChangeNothing() {
        opened(page(1, 2))
        thread.action("refresh", {})
        const late = waiting("refresh")
        thread.back()
        thread.peer = {}
        thread.active = false
        late.done(page(1, 9))
        compare(thread.history, null)
        compare(thread.operation, "")
    }

    function test_markRead_data() {
        return [
            { tag: "window inactive", active: false, visible: true, follow: true, sends: 0 },
            { tag: "window hidden", active: true, visible: false, follow: true, sends: 0 },
            { tag: "not following", active: true, visible: true, follow: false, sends: 0 },
            { tag: "due", active: true, visible: true, follow: true, sends: 1 }
        ]
    }
    function test_markRead(data) {
        if (!data.active)
            activate(testCase.Window.window)
        store.visible = data.visible
        thread.owner = "me"
        thread.canSend = true
        thread.peer = { id: "p-ana", name: "Ana" }
        thread.active = true
        thread.follow = data.follow
        answer("refresh", page(1, 3))
        wait(0)
        thread.markRead()
        compare(calls("read").length, data.sends)
        if (data.sends === 0)
            return
        compare(waiting("read").args.through, "m3")
        // The same newest once; a newer one that came meanwhile right after the mark.
        thread.apply(page(1, 4), false)
        wait(0)
        compare(calls("read").length, 1)
        answer("read", null)
        compare(thread.lastRead, "m3")
        compare(calls("read").length, 2)
        compare(waiting("read").args.through, "m4")
        answer("read", null)
        thread.markRead()
        compare(calls("read").length, 2)
    }

    function test_windowFocusLoadsAndMarks() {
        activate(testCase.Window.window)
        opened(page(1, 2))
        const loads = calls("history").length
        activate(store)
        compare(calls("history").length, loads + 1)
    }

    // List

    function test_dayLabels_data() {
        const at = (y, m, d, h, min) => new Date(y, m, d, h, min).getTime() / 1000
        return [
            { tag: "today", at: at(2025, 2, 12, 0, 1), language: "en", text: "chat.today" },
            { tag: "yesterday", at: at(2025, 2, 11, 23, 59), language: "en", text: "chat.yesterday" },
            { tag: "en date", at: at(2025, 2, 3, 12, 0), language: "en", text: "3 March 2025" },
            { tag: "ru date", at: at(2025, 2, 3, 12, 0), language: "ru", text: "3 марта 2025" },
            { tag: "no language", at: at(2025, 2, 3, 12, 0), language: "", text: "3 March 2025" },
            // The day after clocks went forward: 24 hours back is two days back.
            { tag: "after a short day", at: at(2025, 2, 30, 0, 15), now: new Date(2025, 2, 31, 0, 30).getTime(), language: "en",
              text: "chat.yesterday" }
        ]
    }
    function test_dayLabels(data) {
        if (data.now)
            clock = data.now
        store.settings = { language: data.language, motion: false }
        const expected = data.text.startsWith("chat.") ? i18n.text(data.text) : data.text
        compare(thread.dayLabel(data.at), expected)
    }

    function test_timesAndHeaders() {
        const at = (d, h, min) => new Date(2025, 2, d, h, min).getTime() / 1000
        compare(thread.time(at(3, 9, 5)), "09:05")
        compare(thread.time(at(3, 21, 5)), "21:05")
        const list = [message(1, { at: at(10, 9, 5) }), message(2, { at: at(10, 21, 5) }), message(3, { at: at(11, 8, 0) }),
                      message(4, { at: at(12, 8, 0) })]
        opened(page(1, 0, { messages: list, more: false }))
        tryCompare(rows(), "length", 4, Quick.ms(5000))
        compare(rows().filter(row => row.firstOfDay).map(row => row.bubble.dayLabelText),
                ["10 March 2025", i18n.text("chat.yesterday"), i18n.text("chat.today")])
    }

    function test_bubbles() {
        const lengthy = "word ".repeat(40)
        const list = [message(1, { body: "hi", own: true, delivered: false }), message(2, { body: lengthy, own: false }),
                      message(3, { body: "short\na much longer second line", own: true, delivered: true }),
                      message(4, { body: "x", own: true, error: "not delivered" }),
                      message(5, { body: "y", own: false, error: "could not be opened" })]
        opened(page(1, 0, { messages: list }))
        tryCompare(rows(), "length", 5, Quick.ms(5000))
        const listWidth = thread.messageList.width
        const metrics = thread.messageMetrics
        const [queued, wide, lines, failed, received] = [1, 2, 3, 4, 5].map(seq => rowOf("m" + seq))
        compare(queued.bubble.width, Math.max(metrics.advanceWidth("hi"), queued.footer.implicitWidth) + 34)
        compare(wide.bubble.width, listWidth * 0.86)
        compare(lines.textWidth, metrics.advanceWidth("a much longer second line"))
        verify(queued.bubble.x > wide.bubble.x)
        compare(wide.bubble.x, 0)
        verify(Qt.colorEqual(queued.bubble.color, UiTheme.mix(UiTheme.raised, UiTheme.accent, 0.14)))
        verify(Qt.colorEqual(wide.bubble.color, UiTheme.raised))
        verify(queued.bodyText.readOnly && queued.bodyText.selectByMouse && queued.bodyText.textFormat === TextEdit.PlainText)
        const glyph = row => Quick.findItem(row.footer, item => item.name !== undefined && item.size === 16)
        const tip = row => Quick.findItem(row.footer, item => item.requested !== undefined && item.anchor !== undefined)
        compare([queued, lines, failed].map(row => glyph(row).name), ["clock", "check", "close"])
        compare([queued, lines, failed].map(row => tip(row).text),
                [i18n.text("ui.queued"), i18n.text("copy.chatThread.delivered"), "not delivered"])
        verify(!glyph(received).visible)
        verify(Quick.findItem(received.bubble, item => item.text === "could not be opened" && item.visible) !== null)
        // Motion off: the rows appear at once; with motion a new row fades in.
        compare(queued.bubble.opacity, 1)
        UiMotion.enabled = true
        thread.apply(page(1, 0, { messages: list.concat([message(6, { body: "fresh" })]) }), false)
        tryVerify(() => rowOf("m6") !== null, Quick.ms(5000))
        verify(rowOf("m6").bubble.opacity < 1)
        tryCompare(rowOf("m6").bubble, "opacity", 1, Quick.ms(1000))
        compare(queued.bubble.opacity, 1)
    }

    function test_areaStates() {
        thread.owner = "me"
        thread.peer = { id: "p-ana", name: "Ana" }
        thread.active = true
        const area = thread.messageList.parent
        verify(area.loader.visible)
        refuse("history", "no chat today")
        verify(!area.loader.visible)
        verify(area.initialErrorColumn.visible)
        const retry = Quick.byName(thread, "chat-history-retry")
        verify(retry.visible && retry.enabled)
        verify(!thread.operationErrorScroll.visible)
        mouseClick(retry)
        compare(thread.error, "")
        answer("history", page(1, 0, { messages: [] }))
        verify(area.emptyState.visible)
        verify(Quick.findItem(area.emptyState, item => item.text === i18n.text("interface.message") + " Ana") !== null)
        thread.apply(page(1, 2), false)
        verify(!area.emptyState.visible)
        thread.error = "later failure"
        verify(thread.operationErrorScroll.visible)
    }

    // Composer

    function test_utf8Bytes_data() {
        return [
            { tag: "empty", text: "", bytes: 0 }, { tag: "a", text: "a", bytes: 1 }, { tag: "é", text: "\u00e9", bytes: 2 },
            { tag: "euro", text: "\u20ac", bytes: 3 }, { tag: "emoji", text: "\ud83d\ude00", bytes: 4 },
            { tag: "lone high", text: "\ud83d", bytes: 3 }, { tag: "lone low", text: "\ude00a", bytes: 4 }
        ]
    }
    function test_utf8Bytes(data) {
        compare(thread.utf8Bytes(data.text), data.bytes)
    }

    function test_byteLimit_data() {
        return [
            { tag: "3500", size: 3500, counter: false, danger: false, sendable: true },
            { tag: "3501", size: 3501, counter: true, danger: false, sendable: true },
            { tag: "4000", size: 4000, counter: true, danger: false, sendable: true },
            { tag: "4001", size: 4001, counter: true, danger: true, sendable: false }
        ]
    }
    function test_byteLimit(data) {
        opened()
        thread.draft = "a".repeat(data.size)
        const counter = Quick.findItem(thread, item => item.text === data.size + " " + i18n.text("interface.messageBytes"))
        compare(counter !== null && counter.visible, data.counter)
        if (data.counter)
            verify(Qt.colorEqual(counter.color, data.danger ? UiTheme.danger : UiTheme.muted))
        compare(thread.sendButton.enabled, data.sendable)
        thread.send()
        compare(calls("send").length, data.sendable ? 1 : 0)
    }

    function test_blankAndSpaces() {
        opened()
        thread.draft = "  \n "
        verify(!thread.sendButton.enabled)
        thread.send()
        compare(calls("send").length, 0)
        thread.draft = "  hi  "
        mouseClick(thread.sendButton)
        compare(waiting("send").args.body, "  hi  ")
    }

    function test_returnKey() {
        opened()
        const window = thread.Window.window
        thread.compose.forceActiveFocus()
        thread.draft = "one"
        thread.compose.cursorPosition = 3
        fakes.keyPress(window, Qt.Key_Return, Qt.ShiftModifier)
        compare(thread.draft, "one\n")
        compare(calls("send").length, 0)
        // Held down: the press sends, its repeats do nothing.
        fakes.keyPress(window, Qt.Key_Return, 0)
        fakes.keyPress(window, Qt.Key_Return, 0, true)
        answer("send", page(1, 4))
        fakes.keyPress(window, Qt.Key_Return, 0, true)
        compare(calls("send").length, 1)
        compare(thread.draft, "")
        // During a composition the key goes to the input method.
        thread.draft = "two"
        thread.compose.cursorPosition = 3
        fakes.inputMethod(thread.compose, "ni")
        compare(thread.compose.preeditText, "ni")
        fakes.keyPress(window, Qt.Key_Return, 0)
        compare(calls("send").length, 1)
        fakes.inputMethod(thread.compose, "", "\u4f60")
        fakes.keyPress(window, Qt.Key_Return, 0)
        compare(calls("send").length, 2)
    }

    function test_typingDuringASendStays() {
        opened()
        thread.draft = "first"
        thread.send()
        verify(thread.compose.enabled)
        thread.draft = "first and more"
        answer("send", page(1, 4))
        compare(thread.draft, "first and more")
        thread.send()
        answer("send", page(1, 5))
        compare(thread.draft, "")
        verify(thread.compose.activeFocus)
        verify(thread.follow)
    }

    function test_countdown() {
        opened()
        thread.draft = "hello"
        thread.send()
        answer("send", page(1, 4, { retryAfterMs: 1500 }))
        compare(thread.remaining, 2)
        verify(!thread.sendButton.enabled)
        const line = Quick.findItem(thread, item => item.text === i18n.text("chat.wait").replace("{seconds}", "2"))
        verify(line && line.visible)
        verify(thread.countdownTimer.running)
        // A clock set back an hour does not lengthen the wait.
        clock -= 3600 * 1000
        thread.tick()
        compare(thread.remaining, 2)
        clock += 3600 * 1000 + 1000
        thread.tick()
        compare(thread.remaining, 1)
        clock += 600
        tryCompare(thread, "remaining", 0, Quick.ms(3000))
        verify(!thread.countdownTimer.running)
        thread.draft = "again"
        verify(thread.sendButton.enabled)
        thread.apply(page(1, 4, { retryAfterMs: 0 }), false)
        compare(thread.remaining, 0)
    }

    function test_rateLimitThenCountdown() {
        opened()
        thread.draft = "fast"
        thread.send()
        const loads = calls("history").length
        refuse("send", "CHAT_RATE_LIMIT: too many")
        compare(thread.error, i18n.text("chat.slowDown"))
        compare(thread.draft, "fast")
        compare(calls("history").length, loads + 1)
        answer("history", page(1, 3, { retryAfterMs: 4000 }))
        compare(thread.error, "")
        compare(thread.remaining, 4)
    }

    function test_notAFriendAndOffline() {
        opened(page(1, 2, { connection: "offline" }), false)
        compare(calls("refresh").length, 0)
        verify(!thread.compose.enabled)
        const note = key => Quick.findItem(thread, item => item.text === i18n.text(key))
        verify(note("interface.onlyFriendsCanSendMessagesHistoryIsSavedOn").visible)
        verify(note("interface.noConnectionMessagesWillRemainQueued").visible)
        compare(thread.messages.length, 2)
        thread.canSend = true
        thread.apply(page(1, 2, { connection: "connected" }), false)
        verify(!note("interface.noConnectionMessagesWillRemainQueued").visible)
        verify(!note("interface.onlyFriendsCanSendMessagesHistoryIsSavedOn").visible)
    }

    // Keys

    Component {
        id: fingerprintComponent
        ChatFingerprint { width: 400 }
    }

    function test_fingerprintCells_data() {
        return [
            { tag: "five groups", text: "a1b2 c3d4 e5f6 0718 9abc", cells: ["a1b2", "c3d4", "e5f6", "0718", "9abc"], rows: 2 },
            { tag: "empty", text: "", cells: [""], rows: 1 },
            { tag: "two spaces", text: "ab  cd", cells: ["ab", "", "cd"], rows: 1 }
        ]
    }
    function test_fingerprintCells(data) {
        const card = createTemporaryObject(fingerprintComponent, testCase, { fingerprint: data.text })
        const cells = Quick.findAll(card.digits, item => item.selectByMouse !== undefined)
        compare(cells.map(cell => cell.text), data.cells)
        verify(cells.every(cell => cell.readOnly && cell.selectByMouse && cell.font.family === "monospace"))
        compare(new Set(cells.map(cell => cell.y)).size, data.rows)
        compare(card.height, card.digits.height + 20)
    }

    function device(id, pending, extra) {
        return Object.assign({ id: id, label: "Device " + id, active: true, fingerprint: pending ? "" : "1111 2222",
                               pendingKey: pending ? "key-" + id : "", pendingFingerprint: pending ? "fp" + id + " 0000" : "" }, extra || {})
    }

    function test_banner_data() {
        return [
            { tag: "none pending", devices: [device("a", false)], text: "" },
            { tag: "one trusted, one pending", devices: [device("a", false), device("b", true)], text: "copy.chatThread.newDeviceVerifyKey" },
            { tag: "all pending", devices: [device("a", true), device("b", true)], text: "copy.chatThread.sendingIsWaitingForKeyConfirmation" },
            { tag: "inactive trusted", devices: [device("a", false, { active: false }), device("b", true)],
              text: "copy.chatThread.sendingIsWaitingForKeyConfirmation" }
        ]
    }
    function test_banner(data) {
        opened(page(1, 1, { trust: { fingerprint: "ffff", devices: data.devices } }))
        const banner = thread.keys.banner
        compare(banner.visible, data.text !== "")
        if (data.text === "")
            return
        compare(banner.text, i18n.text(data.text))
        mouseClick(banner)
        verify(thread.security)
        verify(!banner.visible)
    }

    function test_secondPendingDeviceSendsItsOwnKey() {
        opened(page(1, 1, { trust: { fingerprint: "ffff", devices: [device("a", true), device("b", true)] } }))
        thread.security = true
        const blocks = Quick.findAll(thread.keys.securityBody, item => item.approveButton !== undefined)
        compare(blocks.length, 2)
        const shown = Quick.findAll(blocks[1], item => item.fingerprint !== undefined)[0]
        compare(shown.fingerprint, "fpb 0000")
        blocks[1].approveButton.clicked()
        compare(waiting("approve").args.device, "b")
        compare(waiting("approve").args.key, "key-b")
        verify(!blocks[0].approveButton.enabled)
        answer("approve", page(1, 1, { trust: { fingerprint: "ffff", devices: [device("a", true), device("b", false)] } }))
        compare(thread.pending.length, 1)
    }

    function test_confirmationPanel_data() {
        return [{ tag: "clear", name: "clear" }, { tag: "reset", name: "reset" }]
    }
    function test_confirmationPanel(data) {
        opened()
        thread.security = true
        if (data.name === "clear")
            thread.actions.itemAt(1).triggered()
        else
            thread.keys.resetButton.clicked()
        compare(thread.confirmation, data.name)
        compare(sentCalls().filter(call => call.action === data.name).length, 0)
        thread.keys.cancelButton.clicked()
        compare(thread.confirmation, "")
        thread.confirmation = data.name
        thread.keys.confirmButton.clicked()
        compare(waiting(data.name).args.confirm, true)
        // While it runs every action waits; Cancel does not.
        verify(!thread.keys.confirmButton.enabled && !thread.keys.refreshButton.enabled && !thread.keys.resetButton.enabled)
        verify(!thread.actions.itemAt(0).enabled && !thread.actions.itemAt(1).enabled)
        verify(thread.keys.cancelButton.enabled)
        refuse(data.name, "refused")
        compare(thread.confirmation, data.name)
        compare(thread.error, "refused")
        thread.keys.confirmButton.clicked()
        answer(data.name, page(1, 0, { messages: [] }))
        compare(thread.confirmation, "")
        compare(thread.messages.length, 0)
    }

    function test_export() {
        opened()
        core.testPickAnswer = ""
        thread.actions.itemAt(0).triggered()
        compare(calls("export").length, 0)
        verify(journal.entries.indexOf("core.saveChat:" + i18n.text("interface.exportHistory")) >= 0)
        core.testPickAnswer = "/home/me/chat.txt"
        thread.actions.itemAt(0).triggered()
        compare(waiting("export").args.exportPath, "/home/me/chat.txt")
        thread.confirmation = "clear"
        answer("export", null)
        compare(thread.confirmation, "clear")
        compare(thread.messages.length, 3)
        // A replay shows no dialog.
        journal.clear()
        thread.reviewing = true
        thread.actions.itemAt(0).triggered()
        compare(journal.entries.filter(entry => entry.startsWith("core.saveChat")).length, 0)
    }
}
