import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// A modpack from a prompt over the real store, bridge and stand-in core with a
// scripted provider and the catalogue fixture: the run's steps fill the trace,
// the plan shows, one mod is left out, and applying makes a new current
// instance whose mods wait in the install queue.
TestCase {
    name: "AssistantRoad"
    when: windowShown

    property var store: null

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function test_promptToQueuedInstance() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null)
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        tryVerify(() => store.vyn && store.vyn.accountId === "road-acc", Quick.ms(10000))

        store.showAssistant(store.current, "")
        const dialog = store.surfaces.assistant
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        tryCompare(dialog, "versionsLoaded", true, Quick.ms(10000))
        compare(dialog.task, "modpack")

        dialog.prompt.text = "lanterns and quiet caves"
        verify(dialog.generateButton.enabled)
        dialog.generateButton.clicked()
        verify(dialog.run.busy)
        tryVerify(() => dialog.run.steps.some(step => step.phase === "catalog"), Quick.ms(10000))
        verify(dialog.trace.visible)
        tryVerify(() => dialog.plan !== null, Quick.ms(20000))
        compare(dialog.run.error, "")
        const phases = dialog.run.steps.map(step => step.phase)
        for (const phase of ["connecting", "intent", "catalog", "generation", "selection", "compatibility", "icons", "done"])
            verify(phases.indexOf(phase) >= 0, phase + " in " + phases)
        compare([dialog.plan.gameVersion, dialog.plan.loader], ["1.21.4", "fabric"])
        compare(dialog.plan.mods.map(mod => mod.slug), ["lumen-lanterns", "quiet-caves", "swift-chunks"])
        tryVerify(() => dialog.packReview.visible, Quick.ms(5000))

        // Untick the caves through the review.
        const caves = dialog.plan.mods[1].projectId
        const row = Quick.byName(dialog.packReview, "ai-pack-mod-" + caves)
        verify(row)
        row.clicked()
        compare(dialog.selected.indexOf(caves), -1)

        const apply = Quick.byName(dialog.contentItem, "ai-apply-plan")
        verify(apply.enabled)
        apply.clicked()
        // Done, the dialog closes and, idle, is unloaded.
        tryVerify(() => store.surfaces.assistant === null, Quick.ms(20000))
        compare(store.current.name, "Lantern road")
        compare(store.view, "catalog")
        const queued = store.catalog.queue.filter(entry => entry.instanceId === String(store.current.id))
        compare(queued.map(entry => entry.title).sort(), ["Lumen Lanterns", "Swift Chunks"].sort())
        verify(home.exists("instances/" + store.current.id + "/instance.json"))
    }
}
