import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The storage section over the real window's store: what a report shows, the
// clear behind its confirmation, and answers that come too late.
TestCase {
    id: test
    name: "StorageSection"
    when: windowShown

    property var store: null
    property var section: null

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
        store = Quick.createWindow()
        Fixture.answerContext({})
        tryVerify(() => store.visible, Quick.ms(5000))
    }

    function cleanup() {
        if (section)
            section.destroy()
        section = null
        if (store)
            store.destroy()
        store = null
    }

    function create(active) {
        const component = Qt.createComponent("VynLauncher", "StorageSettings")
        section = component.createObject(store.contentItem, { store: store, active: active !== false, width: 900 })
        verify(section)
        return section
    }

    function item(name) {
        return Quick.byName(section, name)
    }

    // The confirmation is a popup: among the section's data, not its children.
    function confirmDialog() {
        for (let i = 0; i < section.data.length; ++i) {
            if (section.data[i].objectName === "storage-confirm")
                return section.data[i]
        }
        return null
    }

    function scans() {
        return Quick.calls("launcher_storage")
    }

    function answerScan(report) { Quick.answer("launcher_storage", undefined, report) }

    function report(extra) {
        return Object.assign({
            groups: [{ kind: "instances", bytes: 2048 }, { kind: "cache", bytes: 1024 }],
            total: 3072, files: 12, home: "/home/user/.vyn", clearable: 1024, incomplete: false
        }, extra || {})
    }

    function test_firstMatchAndUnknownKinds() {
        create()
        compare(section.bytes("cache"), 0)
        answerScan(report({ groups: [{ kind: "cache", bytes: 5 }, { kind: "cache", bytes: 9 },
                                     { kind: "elsewhere", bytes: 100 }], total: 0 }))
        compare(section.bytes("cache"), 5)
        compare(section.bytes("shared"), 0)
        compare(item("storage-size-cache").text, "5 B")
        compare(item("storage-size-shared").text, "0 B")
        verify(!item("storage-kind-elsewhere"))
        // A total of 0 divides by 1; the bar clips the rest.
        const bar = item("storage-usage-bar")
        compare(item("storage-segment-cache").width, bar.width * 5)
        verify(bar.clip)
        compare(item("storage-segment-shared").width, 0)
        compare(item("storage-total").text, "0 B")
        compare(item("storage-files").text, "12 files")
    }

    function test_incompleteReport() {
        create()
        answerScan(report({ incomplete: true, total: 2048 }))
        compare(item("storage-total").text, i18n.text("storage.atLeast") + "2.0 KB")
        verify(!item("storage-files").visible)
        verify(item("storage-breakdown").visible)
    }

    function test_clearButton_data() {
        return [
            { tag: "no report", report: null, enabled: false },
            { tag: "nothing clearable", report: { clearable: 0 }, enabled: false },
            { tag: "clearable missing", report: { clearable: undefined }, enabled: false },
            { tag: "clearable", report: {}, enabled: true },
        ]
    }

    function test_clearButton(data) {
        create()
        if (data.report !== null)
            answerScan(report(data.report))
        compare(item("storage-clear").enabled, data.enabled)
        if (data.enabled) {
            // A scan under way disables it again.
            mouseClick(item("storage-refresh"))
            verify(section.busy)
            verify(!item("storage-clear").enabled)
            verify(!item("storage-refresh").enabled)
        }
    }

    function test_confirmedClearRunsOnceThenScans() {
        create()
        answerScan(report())
        mouseClick(item("storage-clear"))
        const popup = confirmDialog()
        tryVerify(() => popup.opened, Quick.ms(5000))
        compare(Quick.calls("launcher_storage_clear").length, 0)
        popup.confirmed()
        popup.confirmed()
        compare(Quick.calls("launcher_storage_clear").length, 1)
        compare(Quick.lastCall("launcher_storage_clear").args, { confirmed: true })
        core.reply(Quick.lastCall("launcher_storage_clear").id, { removedBytes: 1024, skipped: 1 })
        compare(section.result, "Cleared 1.0 KB " + i18n.text("storage.someSkipped"))
        // The scan that follows keeps the result line.
        compare(scans().length, 2)
        verify(section.busy)
        answerScan(report({ clearable: 0 }))
        verify(item("storage-result").visible)
        verify(!item("storage-clear").enabled)
    }

    function test_failedFirstScanHidesTheReportParts() {
        create()
        core.reply(Quick.lastCall("launcher_storage").id, null, "disk unreadable")
        compare(section.error, "disk unreadable")
        verify(item("storage-error").visible)
        for (const name of ["storage-total", "storage-usage-bar", "storage-breakdown", "storage-files",
                            "storage-home", "storage-clearable"]) {
            verify(item(name), name)
            verify(!item(name).visible, name)
        }
        // Shown again, it scans again; a report once held is kept across visits.
        section.active = false
        section.active = true
        compare(scans().length, 2)
        answerScan(report())
        section.active = false
        section.active = true
        compare(scans().length, 2)
        verify(item("storage-total").visible)
    }

    function test_failedClearKeepsTheReport() {
        create()
        answerScan(report())
        section.clear()
        core.reply(Quick.lastCall("launcher_storage_clear").id, null, "busy disk")
        compare(section.error, "busy disk")
        compare(section.result, "")
        compare(section.report.total, 3072)
        verify(!section.busy)
    }

    function test_openFolderRunsBesideAScan() {
        create()
        mouseClick(item("storage-open-folder"))
        verify(!item("storage-open-folder").enabled)
        verify(section.busy)
        core.reply(Quick.lastCall("launcher_storage_open").id, null, "no file manager")
        compare(section.error, "no file manager")
        verify(item("storage-open-folder").enabled)
        answerScan(report())
        // The error of the folder request stays until the next scan or clear starts.
        compare(section.error, "no file manager")
        verify(item("storage-total").visible)
    }

    // A scan that starts while the folder opens leaves the folder's answer alone.
    function test_newScanKeepsTheFolderAnswer() {
        create()
        answerScan(report())
        section.openFolder()
        section.refresh()
        verify(section.busy)
        core.reply(Quick.lastCall("launcher_storage_open").id, null, "no file manager")
        compare(section.error, "no file manager")
        verify(item("storage-open-folder").enabled)
        answerScan(report({ total: 1 }))
        verify(!section.busy)
        compare(section.pending, 0)
    }

    function test_destructionDropsAnswers_data() {
        return [
            { tag: "scan", command: "launcher_storage", answer: {} },
            { tag: "clear", command: "launcher_storage_clear", answer: { removedBytes: 1 } },
            { tag: "open", command: "launcher_storage_open", answer: null },
        ]
    }

    function test_destructionDropsAnswers(data) {
        create()
        if (data.command !== "launcher_storage") {
            answerScan(report())
            if (data.command === "launcher_storage_clear")
                section.clear()
            else
                section.openFolder()
        }
        const id = Quick.lastCall(data.command).id
        const before = scans().length
        section.destroy()
        section = null
        wait(0)
        core.reply(id, data.answer)
        // No later scan (a clear's success would start one) and nothing in the banner.
        compare(scans().length, before)
        compare(store.error, "")
    }
}
