import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The assistant's log task: its source card, the run it sends, and a proposed
// change carried from the log result's button through the dialog to the store.
TestCase {
    name: "AssistantLogs"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null
    property var catalog: null

    readonly property var fabric: ({ id: "fab", name: "Fab", gameVersion: "1.21.1", loader: "fabric" })

    SignalSpy { id: actionSpy; signalName: "modAction" }

    function init() {
        store = Assistant.createStore(kit, { Catalog: Qt.resolvedUrl("PlanCatalog.qml") })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        catalog = store.ensureCatalog()
        store.showAiLogs(fabric)
        dialog = store.surfaces.assistant
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        Assistant.answerKeys()
        actionSpy.target = dialog
        actionSpy.clear()
    }

    function cleanup() {
        Assistant.finish(store)
        store = null
        dialog = null
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }

    // A finished analysis proposing the one change.
    function analysed(change) {
        mouseClick(dialog.generateButton)
        core.reply(Quick.lastCall("launcher_ai").id, {
            summary: "A mod crashed", confidence: "high", causes: [], steps: [], changes: [change]
        })
        tryCompare(item("ai-log-result"), "retained", true, Quick.ms(5000))
    }

    function pressChange() {
        const button = Quick.byName(item("ai-log-result"), "log-mod-action")
        verify(button && button.enabled)
        mouseClick(button)
    }

    function test_sourceCardAndEmptyQuestion() {
        compare(dialog.task, "logs")
        const card = item("ai-log-source")
        verify(card.visible)
        verify(Quick.findItem(card, i => i.text === "Fab"))
        verify(Quick.findItem(card, i => i.text === "logs/latest.log"))
        compare(Quick.calls("minecraft", "versions").length, 0)
        verify(!item("ai-target-panel").expanded)
        verify(dialog.generateButton.enabled, "no question needed")
        mouseClick(dialog.generateButton)
        compare(Assistant.runAction(), "logs")
        compare(Assistant.runArgs(), { id: "fab", prompt: "" })
    }

    function test_actionRaisesModAction() {
        const change = { operation: "disable", title: "Broken", filename: "broken.jar", reason: "crashes" }
        analysed(change)
        pressChange()
        compare(actionSpy.count, 1)
        compare(actionSpy.signalArguments[0][0].id, "fab")
        compare(actionSpy.signalArguments[0][1].filename, "broken.jar")
        verify(dialog.applying)
        verify(dialog.busy)
        verify(!item("ai-task-modpack").enabled, "the task strip waits")
        compare(Quick.lastCall("minecraft", "files").args.args, { id: "fab" })
    }

    function test_installSearchesTheCatalogue_data() {
        return [
            { tag: "slug", change: { operation: "install", slug: "sodium", title: "Sodium" }, search: "sodium" },
            { tag: "title", change: { operation: "install", slug: "", title: "Lithium" }, search: "Lithium" }
        ]
    }

    function test_installSearchesTheCatalogue(data) {
        analysed(data.change)
        pressChange()
        compare(catalog.searches, [data.search])
        compare(store.view, "catalog")
        verify(!dialog.applying)
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    function test_vanishedFileFailsAndReEnables() {
        analysed({ operation: "remove", title: "Gone", filename: "gone.jar", reason: "r" })
        pressChange()
        core.reply(Quick.lastCall("minecraft", "files").id, [{ kind: "mod", filename: "other.jar", title: "Other" }])
        verify(!dialog.applying)
        verify(!dialog.busy)
        compare(dialog.actionError, "copy.minecraftLauncher.thisModHasChangedAnalyzeTheLogAgain")
        verify(dialog.visible)
        verify(Quick.byName(item("ai-log-result"), "log-mod-action").enabled)
    }
}
