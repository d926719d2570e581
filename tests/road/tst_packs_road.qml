import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Manual downloads and pack updates over the real bridge and the stand-in
// core: a restricted file stops an install, the file dropped into the
// downloads folder is found by the dialog's poll and the install continues;
// an instance's catalogue update is reviewed and applied in place.
TestCase {
    name: "PacksRoad"
    when: windowShown

    property var store: null

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function overlayItem(name) { return Quick.byName(store.overlayLayer, name) }
    function manual() { return store.manualDownloadsLoader.item }

    function version(id, filename, text) {
        return { id: id, version_number: id.split("-").pop(), game_versions: ["1.21.1"], loaders: ["fabric"],
                 files: [{ filename: filename, sha1: home.sha1(text), size: text.length }] }
    }

    function blob(text) { verify(home.writeText("core/catalog/blobs/" + home.sha1(text), text)) }

    function initTestCase() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1400, height: 900 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
    }

    function instance(name) {
        let record = null
        store.mc("save", { instance: { name: name, gameVersion: "1.21.1", loader: "fabric" } }, value => record = value)
        tryVerify(() => record !== null, Quick.ms(10000))
        return String(record.id)
    }

    function reloaded(id) {
        let listed = false
        store.reload(id, () => listed = true)
        tryVerify(() => listed, Quick.ms(10000))
        return store.instances.find(i => String(i.id) === id)
    }

    function test_restrictedInstallResumes() {
        const id = instance("Manual road")
        verify(home.writeText("core/catalog/curseforge.json", JSON.stringify({ projects: [{
            project_id: "cf-locked", title: "Locked", project_type: "mod", downloadAllowed: false,
            website_url: "https://www.example.org/locked",
            versions: [version("cf-locked-v1", "locked.jar", "locked bytes")] }] })))

        let installed = null
        store.mc("install", { id: id, kind: "mod", projectId: "cf-locked", versionId: "cf-locked-v1", world: "" },
                 value => installed = value)
        tryVerify(() => manual() && manual().opened, Quick.ms(10000))
        const dialog = manual()
        compare(dialog.files.length, 1)
        verify(!overlayItem("manual-continue").enabled)

        verify(home.writeText("manual-downloads/locked.jar", "locked bytes"))
        tryVerify(() => dialog.isReady(dialog.files[0]), Quick.ms(5000))
        tryCompare(overlayItem("manual-continue"), "enabled", true, Quick.ms(5000))
        mouseClick(overlayItem("manual-continue"))
        tryVerify(() => installed !== null, Quick.ms(10000))
        verify(home.exists("instances/" + id + "/game/mods/locked.jar"))
        tryVerify(() => !manual() || !manual().opened, Quick.ms(5000))
    }

    // Enabled, and still: a click on an item still moving into place lands beside it.
    function settle(name) {
        tryVerify(() => overlayItem(name) && overlayItem(name).enabled, Quick.ms(5000))
        let last = null
        tryVerify(() => {
            const at = overlayItem(name).mapToItem(null, 0, 0)
            const still = last !== null && at.x === last.x && at.y === last.y
            last = at
            return still
        }, Quick.ms(5000))
    }

    function test_catalogUpdateApplied() {
        const id = instance("Update road")
        blob("new sodium")
        verify(home.writeText("core/catalog/modrinth.json", JSON.stringify({ projects: [{
            project_id: "sodium", title: "Sodium", project_type: "mod",
            versions: [version("sodium-0.6", "sodium-0.6.jar", "new sodium"), version("sodium-0.5", "sodium.jar", "old sodium")] }] })))
        verify(home.writeText("instances/" + id + "/game/mods/sodium.jar", "old sodium"))
        verify(home.writeText("instances/" + id + "/content.json", JSON.stringify({
            "mod//sodium.jar": { projectId: "sodium", versionId: "sodium-0.5", version: "0.5", source: "modrinth" } })))

        store.showPackUpdates(reloaded(id))
        tryVerify(() => store.packUpdates && store.packUpdates.opened, Quick.ms(10000))
        const dialog = store.packUpdates
        tryVerify(() => overlayItem("pack-check") && overlayItem("pack-check").enabled, Quick.ms(10000))
        mouseClick(overlayItem("pack-check"))
        tryVerify(() => dialog.plan !== null && dialog.selected.length === 1, Quick.ms(10000))
        const reviewed = dialog.plan.id
        // The toggle takes a click only once it is enabled and in place; a
        // click that landed beside it is made again, until the choice shows.
        settle("pack-replace")
        tryVerify(() => {
            if (!dialog.replace && overlayItem("pack-replace").enabled)
                mouseClick(overlayItem("pack-replace"))
            return dialog.replace
        }, Quick.ms(5000))
        settle("pack-apply")
        mouseClick(overlayItem("pack-apply"))
        // The apply stages, checks and swaps through the core: on a loaded machine
        // that takes longer than the dialog's own steps.
        tryVerify(() => !store.packUpdates || !store.packUpdates.opened, Quick.ms(30000),
                  "still open: operation " + dialog.operation + ", error " + dialog.error + " (the plan was " + reviewed + ")")
        tryVerify(() => home.exists("instances/" + id + "/game/mods/sodium-0.6.jar"), Quick.ms(30000))
        verify(!home.exists("instances/" + id + "/game/mods/sodium.jar"))
        tryVerify(() => !store.busy, Quick.ms(10000))
        let points = null
        store.mc("recovery_list", { id: id }, value => points = value.entries)
        tryVerify(() => points !== null, Quick.ms(10000))
        compare(points.length, 1)
    }
}
