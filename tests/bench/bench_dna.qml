import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the shared-link dialog of the real window with a
// config picker of 5,000 files in 300 groups, all open, and a manifest of
// 3,000 entries. Run through `tools/bench dna`; prints "BENCH dna ..." lines:
// a selection change with its frame, row delegates alive, scroll frame times
// against 50 files, a search keystroke, and the content rows alive.
TestCase {
    name: "DnaBench"
    when: windowShown

    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function p95(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))]
    }

    function configs(count, groups) {
        const list = []
        for (let i = 0; i < count; ++i) {
            const group = "mod" + (i % groups)
            list.push({ path: "config/" + group + "/file-" + i + ".json", group: group, modTitle: "Mod " + (i % groups), size: 100 + i })
        }
        return list
    }

    function openPicker(store, files) {
        store.showDna({ id: "alpha", name: "Alpha", gameVersion: "1.21.1" }, "")
        const dialog = store.surfaces.dnaDialog
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "dna_configs").id, files)
        core.reply(Quick.lastCall("minecraft", "pack_channel_info").id, null)
        dialog.panel = "configs"
        const picker = Quick.byName(dialog.contentItem, "dna-config-picker")
        picker.expanded = picker.grouped.map(g => g.id)
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        return { dialog: dialog, picker: picker, list: Quick.byName(picker, "dna-config-list") }
    }

    function scrollFrames(store, list) {
        const frames = []
        for (let i = 0; i < 30; ++i) {
            const next = Math.min(Math.max(0, list.contentHeight - list.height), list.contentY + 120)
            if (next <= list.contentY)
                list.contentY = 0
            const started = Date.now()
            list.contentY = next > list.contentY ? next : 120
            verify(waitForRendering(store.contentItem, Quick.ms(5000)))
            frames.push(Date.now() - started)
        }
        return frames
    }

    function delegates(picker) {
        return Quick.findAll(picker, item => String(item.objectName).startsWith("dna-config-row-")).length
    }

    function close(store, dialog) {
        dialog.close()
        tryVerify(() => store.surfaces.dnaDialog === null, Quick.ms(5000))
    }

    function test_figures() {
        const store = Quick.createWindow({ width: 1400, height: 900 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))

        const small = openPicker(store, configs(50, 5))
        const smallFrames = scrollFrames(store, small.list)
        close(store, small.dialog)

        const large = openPicker(store, configs(5000, 300))
        const selections = []
        for (let i = 0; i < 9; ++i) {
            const started = Date.now()
            large.picker.toggle(["config/mod" + (i % 300) + "/file-" + i + ".json"])
            verify(waitForRendering(store.contentItem, Quick.ms(5000)))
            selections.push(Date.now() - started)
        }
        const largeFrames = scrollFrames(store, large.list)
        const alive = delegates(large.picker)
        const keystrokes = []
        for (const query of ["f", "fi", "fil", "file-4", "file-49"]) {
            const started = Date.now()
            large.picker.query = query
            verify(waitForRendering(store.contentItem, Quick.ms(5000)))
            keystrokes.push(Date.now() - started)
        }
        close(store, large.dialog)

        store.showDna(null, "")
        const importing = store.surfaces.dnaDialog
        tryCompare(importing, "opened", true, Quick.ms(5000))
        const files = []
        for (let i = 0; i < 3000; ++i)
            files.push({ kind: i % 3 === 0 ? "resourcepack" : "mod", projectId: "p" + i, versionId: "v" + i, title: "Entry " + i })
        importing.manifest = { name: "Big", gameVersion: "1.21.1", files: files, missing: [] }
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        const contentRows = Quick.findAll(Quick.byName(importing.contentItem, "dna-content-list"),
                                          item => item.modelData !== undefined && item.height === 66).length

        console.info("BENCH dna selection change with its frame, 5000 configs in 300 open groups: median " + median(selections) + " ms")
        console.info("BENCH dna config row delegates alive: " + alive)
        console.info("BENCH dna scroll frame p95: 50 files " + p95(smallFrames) + " ms, 5000 files " + p95(largeFrames) + " ms ("
                     + (p95(largeFrames) / Math.max(1, p95(smallFrames))).toFixed(2) + "x)")
        console.info("BENCH dna search keystroke with its frame: median " + median(keystrokes) + " ms")
        console.info("BENCH dna content rows alive for 3000 entries: " + contentRows)
        store.destroy()
    }
}
