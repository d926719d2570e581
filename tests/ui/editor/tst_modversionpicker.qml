import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The mod version picker over the real window and the fake core.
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

    Component {
        id: pickerComponent
        ModVersionPicker {}
    }

    property var store: null
    property var picker: null
    property var changes: []
    // The re-send the window's manual-download dialog would offer.
    property var retry: null

    function init() {
        fakes.reset()
        i18n.messages = { "message.manual.required": "Download these files by hand" }
        i18n.configure("en")
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
        store.requests.manualDownloadsNeeded.connect((plan, again) => testCase.retry = again)
        picker = pickerComponent.createObject(store.contentItem, { store: store })
        changes = []
        retry = null
        picker.changed.connect(id => changes = changes.concat([id]))
    }

    function cleanup() {
        if (picker)
            picker.destroy()
        picker = null
        if (store)
            store.destroy()
        store = null
    }

    // A call of the fake core, answered or refused by `done` and `fail`.
    function last(action) {
        const found = action === undefined ? core.calls.filter(call => call.command !== "minecraft")
                                           : Quick.calls("minecraft", action)
        if (found.length === 0)
            return null
        const call = found[found.length - 1]
        return Object.assign({}, call, {
            done: value => core.reply(call.id, value, ""),
            fail: message => core.reply(call.id, null, message)
        })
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
        verify(store.busy)
        const call = last("change_mod_version")
        compare(call.args.args, { id: "inst-1", filename: "sodium.jar", versionId: "v3" })
        // Cancel names the change in flight.
        picker.cancelChange()
        compare(last().command, "cancel")
        compare(last().args, { requestId: call.id })
        call.done(null)
        compare(changes, ["inst-1"])
        verify(!store.busy)
        tryCompare(picker, "visible", false, Quick.ms(5000))
    }

    function test_applyRefusedWhileAnotherPageIsBusy() {
        showWith([version("v3"), version("v2")])
        picker.selected = "v3"
        store.busy = true
        picker.apply()
        compare(last("change_mod_version"), null)
    }

    function test_manualDownloadRetry() {
        showWith([version("v3"), version("v2")])
        picker.selected = "v3"
        picker.apply()
        const call = last("change_mod_version")
        call.fail("VYN_MANUAL_DOWNLOAD " + JSON.stringify({ files: [{ versionId: "v3", filename: "sodium.jar" }] }))
        verify(!picker.busy)
        verify(!store.busy)
        compare(picker.error, "Download these files by hand")
        verify(retry)
        // The retry goes ahead into the open, idle dialog, which holds both flags again.
        compare(retry(), true)
        verify(picker.busy)
        verify(store.busy)
        last("change_mod_version").done(null)
        compare(changes, ["inst-1"])
        // Not once the dialog has closed, nor after it is gone.
        tryCompare(picker, "visible", false, Quick.ms(5000))
        const sent = core.calls.length
        compare(retry(), false)
        verify(!store.busy)
        picker.destroy()
        picker = null
        wait(0)
        compare(retry(), false)
        compare(core.calls.length, sent)
        compare(changes, ["inst-1"])
    }
}
