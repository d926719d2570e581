import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The instance import dialog through the window's loader, over the real store and the fake core.
TestCase {
    id: testCase
    name: "InstanceImport"
    when: windowShown

    function candidate(name) {
        return { path: "/launcher/instances/" + name, source: "MultiMC · /launcher",
                 instance: { name: name, gameVersion: "1.20.1", loader: "fabric", loaderVersion: "0.15", icon: "" } }
    }
    readonly property var rows: [candidate("A"), candidate("B"), candidate("C")]

    property var store: null
    property var dialog: null
    property int importedCount: 0

    function init() {
        fakes.reset()
        i18n.messages = {}
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        dialog = store.ensureImportDialog()
        verify(dialog)
        importedCount = 0
        dialog.imported.connect(() => importedCount += 1)
    }

    function cleanup() {
        UiMotion.enabled = true
        if (store)
            store.destroy()
        store = null
        dialog = null
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }
    function imports() { return Quick.calls("minecraft", "import_instance") }
    function lastImport() { return Quick.lastCall("minecraft", "import_instance") }

    function openWith(list) {
        dialog.open()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const scan = Quick.lastCall("minecraft", "detect_instances")
        compare(scan.args.args, { path: "" })
        core.reply(scan.id, list)
        verify(!dialog.scanning)
    }

    function tick(names) {
        for (const name of names)
            dialog.toggle("/launcher/instances/" + name)
    }

    function test_ticksCopiedInTickOrderAndACleanRunCloses() {
        openWith(rows)
        tick(["A", "C", "B"])
        compare(item("instance-import-copy").text, "ui.import (3)")
        mouseClick(item("instance-import-copy"))
        verify(dialog.busy)
        verify(store.busy)
        const order = []
        for (let i = 0; i < 3; ++i) {
            compare(imports().length, i + 1)
            order.push(lastImport().args.args.path)
            core.reply(lastImport().id, {})
        }
        compare(order, ["/launcher/instances/A", "/launcher/instances/C", "/launcher/instances/B"])
        compare(importedCount, 1)
        verify(!store.busy)
        // Closed, and retired by the shell.
        tryVerify(() => store.surfaces.importDialog === null, Quick.ms(5000))
        // The shell reloads the library after a run.
        verify(Quick.lastCall("minecraft", "list") !== null)
    }

    function test_secondOfThreeFails() {
        openWith(rows)
        tick(["A", "B", "C"])
        dialog.copy()
        core.reply(lastImport().id, {})
        compare(dialog.selected, ["/launcher/instances/B", "/launcher/instances/C"])
        core.reply(lastImport().id, null, "B is broken")
        compare(imports().length, 2)
        compare(dialog.completed, 1)
        compare(dialog.error, "B is broken")
        compare(importedCount, 1)
        verify(dialog.visible)
        verify(!store.busy)
        // Import again takes up the rest in order.
        dialog.copy()
        compare(lastImport().args.args.path, "/launcher/instances/B")
        core.reply(lastImport().id, {})
        compare(lastImport().args.args.path, "/launcher/instances/C")
    }

    function test_cancelCrossingASuccess() {
        openWith(rows)
        tick(["A", "B", "C"])
        dialog.copy()
        const first = lastImport()
        // Cancel comes in a later turn than the run's start, as a press does.
        wait(0)
        mouseClick(item("instance-import-close"))
        verify(dialog.cancelling)
        verify(!item("instance-import-close").enabled)
        const cancel = Quick.lastCall("cancel")
        compare(cancel.args, { requestId: first.id })
        // A failing cancel does not release the busy flag the run holds.
        core.reply(cancel.id, null, "cancel failed")
        verify(store.busy)
        core.reply(first.id, {})
        compare(imports().length, 1)
        compare(dialog.completed, 1)
        compare(dialog.selected, ["/launcher/instances/B", "/launcher/instances/C"])
        compare(dialog.error, "")
        verify(dialog.visible)
        verify(!store.busy)
        verify(item("instance-import-close").enabled)
        compare(item("instance-import-close").text, "common.close")
    }

    function test_busyRefusedAndHeld() {
        openWith(rows)
        tick(["A"])
        store.busy = true
        dialog.copy()
        compare(imports().length, 0)
        verify(!dialog.busy)
        store.busy = false
        dialog.copy()
        verify(store.busy)
        // Escape and the close control do nothing while the run goes on.
        keyClick(Qt.Key_Escape)
        verify(dialog.visible)
        verify(!Quick.byName(dialog.contentItem, "dialog-close").enabled)
        core.reply(lastImport().id, {})
        verify(!store.busy)
    }

    function test_laterScanWinsAndAnErrorHidesTheEmptyText() {
        openWith(rows)
        tick(["A"])
        dialog.scan("/one")
        const first = Quick.lastCall("minecraft", "detect_instances")
        dialog.scan("/two")
        const second = Quick.lastCall("minecraft", "detect_instances")
        compare(dialog.selected, [])
        core.reply(second.id, [candidate("Z")])
        core.reply(first.id, rows)
        compare(dialog.candidates.length, 1)
        compare(dialog.candidates[0].instance.name, "Z")
        // A failed scan keeps the old rows under the error.
        dialog.scan("/three")
        core.reply(Quick.lastCall("minecraft", "detect_instances").id, null, "Unreadable folder")
        compare(dialog.candidates.length, 1)
        verify(item("instance-import-error").visible)
        verify(!item("instance-import-empty").visible)
    }

    // A scan's answer or failure ends `scanning` through the dialog's scope;
    // one that comes after a close or a newer scan changes nothing.
    function test_scanAnswers_data() {
        return [
            { tag: "answered", fail: false, reached: true },
            { tag: "failed", fail: true, reached: true },
            { tag: "answered after close", fail: false, moveOn: () => closeAtOnce() },
            { tag: "failed after close", fail: true, moveOn: () => closeAtOnce() },
            { tag: "answered after a newer scan", fail: false, moveOn: () => dialog.scan("/two") },
            { tag: "failed after a newer scan", fail: true, moveOn: () => dialog.scan("/two") }
        ]
    }
    // Without motion the dialog is closed, and its scans let go, within the call.
    function closeAtOnce() {
        UiMotion.enabled = false
        dialog.close()
        verify(!dialog.visible)
    }
    function test_scanAnswers(data) {
        openWith(rows)
        dialog.scan("/one")
        const scan = Quick.lastCall("minecraft", "detect_instances")
        verify(dialog.scanning)
        if (data.moveOn)
            data.moveOn()
        verify(dialog.requests.pending.indexOf(scan.id) < 0 || data.reached)
        // Answered in the same turn, before the store retires a closed dialog.
        if (data.fail)
            core.reply(scan.id, null, "Unreadable folder")
        else
            core.reply(scan.id, [candidate("Z")])
        compare(store.error, "")
        if (data.reached) {
            verify(!dialog.scanning)
            verify(!dialog.requests.waiting)
            compare(dialog.candidates.length, data.fail ? 3 : 1)
            compare(dialog.error, data.fail ? "Unreadable folder" : "")
        } else {
            compare(dialog.candidates.length, 3)
            compare(dialog.error, "")
        }
    }

    function test_selectAllAndDismissedPicker() {
        openWith(rows)
        const selectAll = item("instance-import-select-all")
        tick(["C"])
        mouseClick(selectAll)
        compare(dialog.selected, rows.map(r => r.path))
        compare(selectAll.text, "ui.deselectAllAction")
        tick(["B"])
        compare(selectAll.text, "ui.selectAll")
        core.testPickAnswer = ""
        const scans = Quick.calls("minecraft", "detect_instances").length
        dialog.chooseFolder()
        compare(Quick.calls("minecraft", "detect_instances").length, scans)
        compare(dialog.selected.length, 2)
    }

    function test_heightFollowsTheList() {
        openWith([])
        const base = dialog.height
        verify(item("instance-import-empty").visible)
        dialog.scan("")
        core.reply(Quick.lastCall("minecraft", "detect_instances").id, rows)
        compare(dialog.height, Math.min(dialog.parent.height - 48, base + (3 * 110 + 4 - 112)))
    }
}
