import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The lists that dialogs ask the core for, over the real window and the fake
// core: an answer that comes after the dialog closed, or after it asked
// again, changes nothing, while the answer of the current request still lands
// and ends the dialog's wait, whether it brings the list or a failure.
TestCase {
    id: testCase
    name: "DialogRequests"
    when: windowShown

    property var store: null
    property var dialog: null
    readonly property var sky: ({ id: "sky", name: "Sky", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var mod: ({ projectId: "P1", versionId: "v2", filename: "sodium.jar", title: "Sodium" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
        tryVerify(() => store.visible, Quick.ms(5000))
    }

    function cleanup() {
        if (dialog)
            dialog.destroy()
        dialog = null
        if (store)
            store.destroy()
        store = null
    }

    // `shown` tells whether the dialog holds what an answer brought; `waiting`,
    // where a dialog shows it, whether it still waits for one.
    readonly property var dialogs: [
        { tag: "journal", page: "LogDialog", command: "logs", action: undefined,
          open: d => d.show(), again: null, answer: ["installed Sky"], shown: d => d.rows.length > 0 },
        { tag: "restore points", page: "InstanceRecovery", command: "minecraft", action: "recovery_list",
          open: d => d.show(testCase.sky), again: d => d.refresh(),
          answer: { entries: [{ kind: "checkpoint", key: "k1", name: "Sky" }], events: [] },
          shown: d => d.entries.length > 0 },
        { tag: "mod versions", page: "ModVersionPicker", command: "minecraft", action: "project_versions",
          open: d => d.show(testCase.sky, testCase.mod), again: d => d.show(testCase.sky, testCase.mod),
          answer: [{ id: "v1", version_number: "1", version_type: "release", date_published: "2024-03-05T12:00:00Z" }],
          shown: d => d.versions.length > 0, waiting: d => d.loading },
        { tag: "game versions", page: "InstanceEditor", command: "minecraft", action: "versions",
          open: d => d.edit(testCase.sky), again: d => d.loadVersions(),
          answer: [{ id: "1.21.1", label: "1.21.1", type: "release" }],
          shown: d => d.versions.length > 0, waiting: d => d.versionRequest !== 0 },
        { tag: "version sources", page: "InstanceEditor", command: "minecraft", action: "version_sources",
          open: d => d.edit(testCase.sky), again: d => d.loadSources(),
          answer: [{ id: "mojang", name: "Mojang" }, { id: "beta", name: "Beta" }],
          shown: d => d.sources.length > 0, waiting: d => d.sourcesRequest !== 0 },
        { tag: "import scan", page: "InstanceImport", command: "minecraft", action: "detect_instances",
          open: d => d.open(), again: d => d.scan("/elsewhere"),
          answer: [{ path: "/games/sky", name: "Sky" }], shown: d => d.candidates.length > 0 }
    ]

    function openDialog(row) {
        const component = Qt.createComponent("VynLauncher", row.page)
        dialog = component.createObject(store.contentItem, { store: store })
        verify(dialog, component.errorString())
        const before = Quick.calls(row.command, row.action).length
        row.open(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        tryVerify(() => Quick.calls(row.command, row.action).length > before, Quick.ms(5000))
        return Quick.lastCall(row.command, row.action).id
    }

    function test_answerAfterClosing_data() {
        const rows = []
        for (const row of dialogs) {
            rows.push(Object.assign({}, row, { tag: row.tag + " answer", failure: "" }))
            rows.push(Object.assign({}, row, { tag: row.tag + " failure", failure: "offline" }))
        }
        return rows
    }

    function test_answerAfterClosing(data) {
        const id = openDialog(data)
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        core.reply(id, data.failure === "" ? data.answer : null, data.failure)
        verify(!data.shown(dialog))
        compare(dialog.error, "")
        compare(store.error, "")
    }

    function test_answerOfAnEarlierRequest_data() {
        return dialogs.filter(row => row.again !== null)
    }

    function test_answerOfAnEarlierRequest(data) {
        const first = openDialog(data)
        data.again(dialog)
        const second = Quick.lastCall(data.command, data.action).id
        verify(second !== first)
        core.reply(first, data.answer)
        verify(!data.shown(dialog))
        core.reply(second, data.answer)
        tryVerify(() => data.shown(dialog), Quick.ms(5000))
    }

    function test_answerEndsTheWait_data() {
        const rows = []
        for (const row of dialogs.filter(row => row.waiting !== undefined)) {
            rows.push(Object.assign({}, row, { tag: row.tag + " answer", failure: "" }))
            rows.push(Object.assign({}, row, { tag: row.tag + " failure", failure: "offline" }))
        }
        return rows
    }

    function test_answerEndsTheWait(data) {
        const id = openDialog(data)
        verify(data.waiting(dialog))
        core.reply(id, data.failure === "" ? data.answer : null, data.failure)
        verify(!data.waiting(dialog))
        compare(data.shown(dialog), data.failure === "")
        compare(dialog.error, data.failure)
    }
}
