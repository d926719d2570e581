import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The mod version picker over a store that has only mc, request, t, busy, progress and the host.
TestCase {
    id: testCase
    name: "ModVersionPicker"
    when: windowShown
    width: 900
    height: 800

    readonly property var instance: ({ id: "inst-1", gameVersion: "1.20.1", loader: "fabric" })
    readonly property var file: ({ projectId: "P1", versionId: "v2", filename: "sodium.jar", title: "Sodium", version: "0.5", icon: "", iconUrl: "" })

    function version(id, type, date) {
        return { id: id, version_number: "n-" + id, version_type: type || "release", date_published: date || "2024-03-05T12:00:00Z" }
    }

    QtObject {
        id: miniStore
        property bool busy: false
        property var progress: ({})
        property var sent: []
        readonly property StoreHost hostEnv: StoreHost {}
        function t(key) {
            void i18n.revision
            return i18n.text(key)
        }
        function request(command, args, done, fail, retry) {
            sent = sent.concat([{ id: sent.length + 1, command: command, args: args, done: done, fail: fail, retry: retry }])
            return sent.length
        }
        function mc(action, args, done, fail, retry) {
            return request("minecraft", { action: action, args: args }, done, fail, retry)
        }
    }

    Component {
        id: pickerComponent
        ModVersionPicker {}
    }

    property var picker: null
    property var changes: []

    function init() {
        i18n.messages = {}
        i18n.configure("en")
        miniStore.busy = false
        miniStore.progress = {}
        miniStore.sent = []
        picker = pickerComponent.createObject(testCase, { store: miniStore })
        changes = []
        picker.changed.connect(id => changes = changes.concat([id]))
    }

    function cleanup() {
        if (picker)
            picker.destroy()
        picker = null
    }

    function last(action) {
        for (let i = miniStore.sent.length - 1; i >= 0; --i) {
            const call = miniStore.sent[i]
            if (action === undefined ? call.command !== "minecraft" : call.args.action === action)
                return call
        }
        return null
    }
    function item(name) { return findChild(picker.contentItem, name) }

    function showWith(list) {
        picker.show(instance, file)
        const call = last("project_versions")
        compare(call.args.args, { projectId: "P1", kind: "mod", gameVersion: "1.20.1", loader: "fabric" })
        call.done(list)
    }

    function test_preselection_data() {
        return [
            { tag: "installed listed", list: [version("v3"), version("v2")], selected: "v2", enabled: false },
            { tag: "installed missing", list: [version("v3"), version("v1")], selected: "v3", enabled: true },
            { tag: "nothing fits", list: [], selected: "", enabled: false }
        ]
    }

    function test_preselection(data) {
        showWith(data.list)
        compare(picker.selected, data.selected)
        compare(item("mod-version-install").enabled, data.enabled)
        compare(item("mod-version-none").visible, data.list.length === 0)
    }

    function test_searchableFromNineRows() {
        const rows = []
        for (let i = 0; i < 9; ++i)
            rows.push(version("v" + (i + 10)))
        showWith(rows.slice(0, 8))
        verify(!item("mod-version-choice").searchable)
        showWith(rows)
        verify(item("mod-version-choice").searchable)
    }

    function test_details_data() {
        return [
            { tag: "en", language: "en", date: "3/5/2024" },
            { tag: "en-GB", language: "en-GB", date: "05.03.2024" },
            { tag: "uk", language: "uk", date: "05.03.2024" }
        ]
    }

    function test_details(data) {
        i18n.configure(data.language)
        showWith([version("v2", "release"), version("v3", "beta"), version("v4", "nightly")])
        const options = picker.versionChoice
        compare(options[0].detail, "copy.modVersionPicker.installedPrefix" + "copy.app.release — " + data.date)
        compare(options[1].detail, "copy.modVersionPicker.beta — " + data.date)
        compare(options[2].detail, "common.alpha — " + data.date)
        compare(options[2].label, "n-v4")
    }

    function test_secondShowWins() {
        picker.show(instance, file)
        const first = last("project_versions")
        picker.show(instance, Object.assign({}, file, { projectId: "P2", versionId: "w1" }))
        const second = last("project_versions")
        second.done([version("w1"), version("w2")])
        first.done([version("v9")])
        compare(picker.versions.length, 2)
        compare(picker.selected, "w1")
    }

    function test_changeSucceedsWithTheIdCapturedAtTheStart() {
        showWith([version("v3"), version("v2")])
        picker.selected = "v3"
        picker.apply()
        verify(picker.busy)
        verify(miniStore.busy)
        const call = last("change_mod_version")
        compare(call.args.args, { id: "inst-1", filename: "sodium.jar", versionId: "v3" })
        // Cancel names the change in flight.
        picker.cancelChange()
        compare(last().command, "cancel")
        compare(last().args, { requestId: call.id })
        call.done(null)
        compare(changes, ["inst-1"])
        verify(!miniStore.busy)
        tryCompare(picker, "visible", false, Quick.ms(5000))
    }

    function test_applyRefusedWhileAnotherPageIsBusy() {
        showWith([version("v3"), version("v2")])
        picker.selected = "v3"
        miniStore.busy = true
        picker.apply()
        compare(last("change_mod_version"), null)
    }

    function test_manualDownloadRetry() {
        showWith([version("v3"), version("v2")])
        picker.selected = "v3"
        picker.apply()
        const call = last("change_mod_version")
        call.fail("Download these files by hand")
        verify(!picker.busy)
        verify(!miniStore.busy)
        compare(picker.error, "Download these files by hand")
        // The retry goes ahead into the open, idle dialog, which holds both flags again.
        compare(call.retry(), true)
        verify(picker.busy)
        verify(miniStore.busy)
        call.done(null)
        compare(changes, ["inst-1"])
        // Not once the dialog has closed, nor after it is gone.
        tryCompare(picker, "visible", false, Quick.ms(5000))
        compare(call.retry(), false)
        verify(!miniStore.busy)
        picker.destroy()
        picker = null
        wait(0)
        compare(call.retry(), false)
        call.done(null)
        compare(changes, ["inst-1"])
    }
}
