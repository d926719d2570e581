import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The restore points dialog, opened through the store, over the fake core.
TestCase {
    name: "InstanceRecovery"
    when: windowShown

    property var store: null
    readonly property var sky: ({ id: "sky", name: "Sky", gameVersion: "1.21.1", loader: "fabric" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        tryVerify(() => store.visible, Quick.ms(5000))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function openDialog(instance) {
        store.showRecovery(instance)
        const dialog = store.surfaces.instanceRecovery
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        tryVerify(() => dialog.width > 0, Quick.ms(5000), "laid out in the shown window")
        return dialog
    }

    function listCall() { return Quick.lastCall("minecraft", "recovery_list") }
    function shown(dialog, name) {
        return Quick.findAll(dialog.contentItem, item => item.objectName === name && item.visible)
    }

    function test_wholeLibrary() {
        const dialog = openDialog(null)
        compare(listCall().args.args.id, "")
        compare(dialog.title, "Restore points")
        verify(!Quick.byName(dialog.contentItem, "recovery-create").visible)
        core.reply(listCall().id, {
            entries: [
                { kind: "deleted", key: "k1", name: "Gone", gameVersion: "1.20.1", loader: "forge", savedAt: 1700000000 },
                { kind: "checkpoint", key: "k2", name: "Kept", gameVersion: "1.21.1", loader: "fabric" }
            ],
            events: [], unreadable: 3
        })
        tryCompare(dialog, "loading", false, Quick.ms(5000))
        tryVerify(() => shown(dialog, "recovery-glyph").length === 2, Quick.ms(5000))
        compare(shown(dialog, "recovery-glyph").map(g => g.name), ["trash", "clock"])
        const when = shown(dialog, "recovery-when").map(t => t.text)
        verify(when[0].startsWith("Deleted instance — "), when[0])
        compare(when[1], "Restore point")
        compare(shown(dialog, "recovery-unreadable")[0].text, "3 restore points could not be read.")

        mouseClick(Quick.byName(dialog.contentItem, "recovery-recent-tab"))
        compare(dialog.tab, "recent")
        compare(shown(dialog, "recovery-unreadable").length, 0)
        tryVerify(() => shown(dialog, "recovery-empty").length === 1, Quick.ms(5000))
        compare(dialog.title, "Recent changes")
    }

    // A restore holds the busy flag and the dialog; the restored record
    // replaces the listed instance and the store completes the restore.
    function test_restore() {
        const dialog = openDialog(sky)
        compare(dialog.title, "Restore points — Sky")
        core.reply(listCall().id, { entries: [{ kind: "checkpoint", key: "sky-1", name: "Sky", savedAt: 1700000000 }] })
        tryVerify(() => shown(dialog, "recovery-restore").length === 1, Quick.ms(5000))
        mouseClick(shown(dialog, "recovery-restore")[0])
        const restoreConfirm = findChild(dialog, "recovery-restore-confirm")
        verify(restoreConfirm)
        tryCompare(restoreConfirm, "opened", true, Quick.ms(5000))
        compare(dialog.pending.key, "sky-1")
        restoreConfirm.confirmed()
        verify(dialog.working)
        verify(store.busy)
        compare(dialog.operation, "recovery.restoring")
        verify(!Quick.byName(dialog.contentItem, "recovery-points-tab").enabled)
        verify(!Quick.byName(dialog.contentItem, "recovery-refresh").enabled)
        dialog.show(null)
        compare(dialog.instance.id, "sky")
        keyClick(Qt.Key_Escape)
        verify(dialog.opened, "a running restore keeps the dialog")
        verify(restoreConfirm.opened)

        const restore = Quick.lastCall("minecraft", "recovery_restore")
        compare(restore.args.args, { kind: "checkpoint", key: "sky-1" })
        core.reply(restore.id, { id: "sky", name: "Sky restored" })
        tryCompare(dialog, "working", false, Quick.ms(5000))
        verify(!store.busy)
        tryCompare(restoreConfirm, "opened", false, Quick.ms(5000))
        compare(dialog.title, "Restore points — Sky restored")
        verify(Quick.lastCall("minecraft", "list") !== null, "the library reloads")
    }

    function test_failuresReleaseBusy() {
        const dialog = openDialog(sky)
        core.reply(listCall().id, { entries: [{ kind: "checkpoint", key: "sky-1", name: "Sky" }] })
        tryCompare(dialog, "loading", false, Quick.ms(5000))
        dialog.createPoint()
        verify(store.busy)
        core.reply(Quick.lastCall("minecraft", "recovery_checkpoint").id, null, "Disk full")
        tryCompare(dialog, "working", false, Quick.ms(5000))
        verify(!store.busy)
        verify(dialog.error.indexOf("Disk full") >= 0)
        compare(dialog.entries.length, 1)

        dialog.pending = dialog.entries[0]
        dialog.restorePoint()
        core.reply(Quick.lastCall("minecraft", "recovery_restore").id, null, "Cannot restore")
        tryCompare(dialog, "working", false, Quick.ms(5000))
        verify(!store.busy)
        const restoreConfirm = findChild(dialog, "recovery-restore-confirm")
        verify(restoreConfirm.failure.indexOf("Cannot restore") >= 0)
    }

    // A list answer after the dialog closed, or of an earlier list, is dropped.
    function test_lateListAnswer() {
        const dialog = openDialog(sky)
        const first = listCall()
        dialog.refresh()
        core.reply(first.id, { entries: [{ kind: "checkpoint", key: "old", name: "Old" }] })
        wait(30)
        compare(dialog.entries.length, 0)
        const second = listCall()
        dialog.close()
        // Answered in the same turn, before the store retires the closed dialog.
        core.reply(second.id, { entries: [{ kind: "checkpoint", key: "late", name: "Late" }] })
        compare(dialog.entries.length, 0)
        tryCompare(store.surfaces, "instanceRecovery", null, Quick.ms(5000))
    }
}
