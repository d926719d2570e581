import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Figures, not checks: a 5,000-message conversation paged in 50 at a time
// into the chat thread: bubbles alive, width measures per message, and the
// script time of a fresh latest page applied over all the older pages.
// Run through `tools/bench chat`; prints "BENCH chat ..." lines.
TestCase {
    id: bench
    name: "ChatBench"
    when: windowShown
    width: 760
    height: 720
    visible: true

    // The window over the fake core (not started) as the thread's store; its
    // chat requests are answered straight from the scene.
    property var store: null
    function lastChat() {
        const calls = core.calls
        for (let i = calls.length - 1; i >= 0; --i) {
            if (calls[i].command === "chat")
                return { done: value => core.reply(calls[i].id, value) }
        }
        return null
    }
    function initTestCase() {
        store = Quick.createWindow()
        store.settings = { language: "en" }
    }
    function cleanupTestCase() {
        store.destroy()
        store = null
    }

    Component {
        id: threadComponent
        ChatThread { width: 700; height: 680; store: bench.store }
    }

    function messages(from, to) {
        const list = []
        for (let seq = from; seq <= to; ++seq)
            list.push({ id: "m" + seq, seq: seq, at: 1700000000 + seq * 60, body: "Message number " + seq + (seq % 7 ? "" : "\nwith a second line"),
                        own: seq % 2 === 0, delivered: true })
        return list
    }

    function test_paging() {
        const thread = createTemporaryObject(threadComponent, bench)
        thread.owner = "me"
        thread.peer = { id: "p-ana", name: "Ana" }
        thread.active = true
        const last = 5000
        lastChat().done({ messages: messages(last - 49, last), more: true, connection: "connected", trust: { devices: [] } })
        wait(50)
        let oldest = last - 49
        while (oldest > 1) {
            thread.older()
            const call = lastChat()
            const from = Math.max(1, oldest - 50)
            call.done({ messages: messages(from, oldest - 1), more: from > 1 })
            oldest = from
            wait(0)
        }
        wait(50)
        const alive = Quick.findAll(thread.messageList.contentItem, item => item.bubble !== undefined && item.modelData !== undefined).length
        const area = thread.messageList.parent
        console.log("BENCH chat messages " + thread.messages.length + " bubbles alive " + alive
                    + " width measures " + area.measured.count)
        // A fresh latest page over the 5,000 shown, as a reload brings it: the
        // mean script time of 20 applications, two newer pages taking turns.
        const pages = [last + 1, last + 2].map(newest => ({ messages: messages(newest - 49, newest), more: true,
                                                            connection: "connected", trust: { devices: [] } }))
        const started = Date.now()
        for (let round = 0; round < 20; ++round)
            thread.apply(pages[round % 2], true)
        const spent = (Date.now() - started) / 20
        wait(50)
        console.log("BENCH chat fresh latest page applied in " + spent.toFixed(2) + " ms of script on average; rows "
                    + thread.messageRows.rowCount() + "; measures now " + area.measured.count)
    }
}
