import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The assistant's migration tasks: what a check sends, a target change that
// withdraws the plan, and the instance a finished migration leaves behind.
TestCase {
    name: "AssistantMigration"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var fabric: ({ id: "fab", name: "Fab", gameVersion: "1.21.1", loader: "fabric" })

    function init() {
        store = Assistant.createStore(kit)
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        dialog = store.ensureAssistant()
    }

    function cleanup() {
        Assistant.finish(store)
        store = null
        dialog = null
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }

    function open(task) {
        dialog.show(fabric, task)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        Assistant.answerKeys()
        Assistant.answerVersions()
    }

    function plan() {
        return { planId: "m1", gameVersion: "1.21.4", loader: "fabric", files: [] }
    }

    // A migration plan shown by the review, as a run answered it.
    function checked() {
        mouseClick(dialog.generateButton)
        core.reply(Quick.lastCall("launcher_ai").id, plan())
        compare(dialog.migrationPlan.planId, "m1")
        tryCompare(dialog.migration, "retained", true, Quick.ms(5000))
    }

    function test_loaderSendsTheInstanceVersion() {
        open("loader")
        compare(dialog.loader, "neoforge")
        verify(item("ai-target-panel").expanded)
        const card = item("ai-migration-source")
        verify(card.visible)
        verify(Quick.findItem(card, i => i.text === "Minecraft 1.21.1"))
        dialog.editTarget("1.21.4", "quilt")
        mouseClick(dialog.generateButton)
        compare(Assistant.runAction(), "migrate")
        compare(Assistant.runArgs(), { id: "fab", gameVersion: "1.21.1", loader: "quilt" })
    }

    function test_targetChangeWithdrawsThePlan() {
        open("migrate")
        dialog.editTarget("1.21.4", "auto")
        checked()
        dialog.editTarget("1.21.4", "forge")
        compare(dialog.migrationPlan, null)
        tryCompare(dialog.migration, "retained", false, Quick.ms(5000))
        verify(dialog.generateButton.enabled, "the check must run again")
    }

    function test_finishedMigrationAdoptsTheInstance() {
        open("migrate")
        dialog.editTarget("1.21.4", "auto")
        checked()
        dialog.migration.apply("copy")
        const moved = { id: "fab-2", name: "Fab 1.21.4", gameVersion: "1.21.4", loader: "fabric" }
        core.reply(Quick.lastCall("minecraft", "migration_apply").id, { instance: moved, warnings: [] })
        compare(dialog.instance.id, "fab-2")
        verify(Quick.findItem(item("ai-migration-source"), i => i.text === "Minecraft 1.21.4"))
        const list = Quick.lastCall("minecraft", "list")
        verify(list, "the library reloads")
        core.reply(list.id, [fabric, moved])
        compare(store.current.id, "fab-2")
        verify(dialog.visible, "the finished view stays")
        compare(dialog.actionError, "")
    }

    function test_answerWithoutAnInstance_data() {
        return [{ tag: "none", value: undefined }, { tag: "no id", value: { name: "X" } }]
    }

    function test_answerWithoutAnInstance(data) {
        open("migrate")
        const calls = Quick.calls("minecraft", "list").length
        dialog.finishMigration(data.value)
        compare(dialog.actionError, "Something went wrong")
        compare(dialog.instance.id, "fab")
        compare(Quick.calls("minecraft", "list").length, calls, "nothing to reload")
    }

    function test_reloadFailureShows() {
        open("migrate")
        dialog.finishMigration({ id: "fab-2", name: "Fab 2", gameVersion: "1.21.4" })
        core.reply(Quick.lastCall("minecraft", "list").id, null, "list failed")
        compare(dialog.actionError, "list failed")
        compare(dialog.instance.id, "fab-2")
    }
}
