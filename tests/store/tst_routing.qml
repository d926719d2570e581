import QtQuick
import QtTest
import "qrc:/qt/qml/VynLauncher/qml/StoreRequests.js" as Requests
import "StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Manual downloads and re-sends, on the routing library with a plain store object
// that records what would reach the manual-download dialog.
TestCase {
    name: "StoreRouting"

    KitStandIn { id: kit }

    Connections {
        target: core
        function onResponse(id, value, error) { Requests.reply(store, id, value, error) }
    }

    property var store: null
    property var dialogs: []

    function makeStore() {
        const s = {
            callbacks: Object.create(null),
            error: "",
            busy: false,
            busyFlow: 0,
            busyClaim: 0,
            hostEnv: { bridge: core, translations: i18n },
            kit: { messages: kit.messages },
            showManualDownloads: (plan, retry) => dialogs.push({ plan: plan, retry: retry })
        }
        s.t = key => Requests.translate(s, key)
        return s
    }

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        dialogs = []
        store = makeStore()
    }

    readonly property string manualError: 'VYN_MANUAL_DOWNLOAD {"files":[{"name":"pack.zip"}],"ready":1}'

    function test_manualDownloadWithHandler() {
        let failure = ""
        const id = Requests.mc(store, "launch", { id: "i1" }, () => fail("no success"), m => { failure = m })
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
        store.busyFlow = 1
        store.busyClaim = 1
        const id = Requests.request(store, "install", {})
        core.reply(id, null, manualError)
        compare(store.error, "Download these files by hand")
        verify(!store.busy)
        compare(dialogs.length, 1)
        compare(typeof dialogs[0].retry, "function")
    }

    function test_manualDownloadForBareFunction() {
        const id = Requests.request(store, "import_files", {})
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
        const id = Requests.request(store, "install", undefined, v => values.push(v), () => {}, data.onRetry)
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
}
