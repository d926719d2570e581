import QtQuick
import QtTest
import ".."
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The dialogs' request rounds over the real window and the fake core: showing
// a dialog again while its first read is on the way makes that read's answer
// land nowhere, and every answer of the current round ends the wait, success
// or failure.
TestCase {
    id: testCase
    name: "PageRounds"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    readonly property var sky: ({ id: "sky", name: "Sky", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var plan: ({ files: [{ versionId: "v1", title: "Bows", filename: "bows.jar", url: "https://files.example/bows" }] })

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function cleanup() {
        if (store) {
            store.busy = false
            store.destroy()
        }
        store = null
    }

    // Shows the dialog of `kind` (again, if it is open) and returns it once open.
    function show(kind) {
        let dialog = null
        if (kind === "manual") {
            store.showManualDownloads(plan, null)
            dialog = store.manualDownloadsLoader.item
        } else if (kind === "updates") {
            store.showPackUpdates(sky)
            dialog = store.packUpdates
        } else if (kind === "server") {
            dialog = store.ensureLocalServer()
            dialog.show(sky)
        } else {
            store.showDna(sky, "")
            dialog = store.surfaces.dnaDialog
        }
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        return dialog
    }

    // What the answer of each dialog's first read fills in.
    function filled(kind, dialog) {
        if (kind === "manual")
            return dialog.remaining === 0
        if (kind === "updates")
            return dialog.plan !== null
        return dialog.configs.length === 1
    }

    function test_anEarlierShowingIsAnsweredToNoOne_data() {
        return [
            { tag: "manual downloads", kind: "manual", action: "manual_download_scan", value: { directory: "/downloads", ready: ["v1"] } },
            { tag: "pack updates", kind: "updates", action: "pack_update_cached", value: { id: "plan-1", rows: [] } },
            { tag: "pack sharing", kind: "sharing", action: "dna_configs", value: [{ path: "config/a.toml" }] }
        ]
    }

    function test_anEarlierShowingIsAnsweredToNoOne(data) {
        const dialog = show(data.kind)
        const first = Quick.lastCall("minecraft", data.action)
        verify(first, "no " + data.action)
        verify(show(data.kind) === dialog)
        const second = Quick.lastCall("minecraft", data.action)
        verify(second.id !== first.id, "the second showing reads again")
        core.reply(first.id, data.value, "")
        verify(!filled(data.kind, dialog), "the first showing's answer")
        if (data.kind === "manual")
            verify(dialog.scanning, "the newer scan still runs")
        core.reply(second.id, data.value, "")
        verify(filled(data.kind, dialog))
    }

    function test_everyScanAnswerEndsTheScan_data() {
        return [
            { tag: "found", value: { directory: "/downloads", ready: ["v1"] }, error: "", remaining: 0 },
            { tag: "refused", value: null, error: "The folder is gone", remaining: 1 }
        ]
    }

    function test_everyScanAnswerEndsTheScan(data) {
        const dialog = show("manual")
        verify(dialog.scanning)
        core.reply(Quick.lastCall("minecraft", "manual_download_scan").id, data.value, data.error)
        verify(!dialog.scanning)
        compare(dialog.remaining, data.remaining)
        compare(dialog.error, data.error)
    }

    // An operation holds the window's busy flag until the core answers; once
    // its dialog closed, that answer only gives the flag back. A dialog shown
    // again meanwhile is a new showing the answer must not reach.
    function test_anOperationAnsweredAfterClosingOnlyEndsBusy_data() {
        const operations = [
            { page: "pack updates", kind: "updates", action: "pack_update_review", start: dialog => dialog.inspect(),
              reopen: true, value: { id: "plan-2", rows: [{ versionId: "v2", status: "update" }] },
              untouched: dialog => dialog.plan === null },
            { page: "pack sharing", kind: "sharing", action: "dna_describe", start: dialog => dialog.inspect(),
              reopen: true, value: { files: [], missing: [] }, untouched: dialog => dialog.manifest === null },
            // This one stays shut while the window is busy.
            { page: "local server", kind: "server", action: "local_server_prepare",
              start: dialog => {
                  core.reply(Quick.lastCall("minecraft", "local_server_review").id, { fingerprint: "f", mods: [] }, "")
                  core.reply(Quick.lastCall("minecraft", "local_server_list").id, [], "")
                  dialog.prepare()
              },
              reopen: false, value: { id: "srv", name: "Sky", stage: "content" }, untouched: dialog => dialog.servers.length === 0 }
        ]
        const rows = []
        for (const operation of operations) {
            rows.push(Object.assign({ tag: operation.page + ", answered", failure: "" }, operation))
            rows.push(Object.assign({ tag: operation.page + ", failed", failure: "The core gave up" }, operation))
        }
        return rows
    }

    function test_anOperationAnsweredAfterClosingOnlyEndsBusy(data) {
        const dialog = show(data.kind)
        data.start(dialog)
        const call = Quick.lastCall("minecraft", data.action)
        verify(call, "no " + data.action)
        verify(dialog.busy && store.busy)
        dialog.close()
        // A closed dialog that is not busy may be retired at once.
        tryVerify(() => dialog.visible !== true, Quick.ms(5000))
        verify(store.busy, "the flag is held until the core answers")
        const shown = data.reopen ? show(data.kind) : dialog
        verify(!shown.busy, "the dialog still shows the operation")
        core.reply(call.id, data.failure === "" ? data.value : null, data.failure)
        verify(!store.busy, "the late answer left the window busy")
        compare(store.error, "")
        verify(data.untouched(shown), "the late answer reached the dialog")
        compare(shown.error, "")
        if (!data.reopen)
            verify(show(data.kind) === dialog, "the dialog opens again once free")
    }
}
