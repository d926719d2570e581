import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// A shared link over the real bridge and the stand-in core: an instance is
// described and shared with one config file, the link is imported, and the
// new instance is the library's current one with the mod and the config.
TestCase {
    name: "DnaRoad"
    when: windowShown

    property var store: null

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function test_shareThenImport() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1400, height: 900 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        verify(home.writeText("core/catalog/blobs/" + home.sha1("road sodium"), "road sodium"))
        verify(home.writeText("core/catalog/modrinth.json", JSON.stringify({ projects: [{
            project_id: "road-sodium", title: "Road Sodium", project_type: "mod",
            versions: [{ id: "rs1", version_number: "1.0", game_versions: ["1.21.1"], loaders: ["fabric"],
                         files: [{ filename: "road-sodium.jar", sha1: home.sha1("road sodium"), size: 11 }] }] }] })))
        let record = null
        store.mc("save", { instance: { name: "Shared road", gameVersion: "1.21.1", loader: "fabric" } }, value => record = value)
        tryVerify(() => record !== null, Quick.ms(10000))
        const id = String(record.id)
        verify(home.writeText("instances/" + id + "/game/mods/road-sodium.jar", "road sodium"))
        verify(home.writeText("instances/" + id + "/game/config/road.json", "{\"road\":true}"))
        let listed = false
        store.reload(id, () => listed = true)
        tryVerify(() => listed, Quick.ms(10000))

        store.showDna(store.instances.find(i => String(i.id) === id))
        const dialog = store.surfaces.dnaDialog
        tryVerify(() => dialog.opened && dialog.configs.length === 1, Quick.ms(10000))
        dialog.selectedConfigs = ["config/road.json"]
        mouseClick(Quick.byName(dialog.contentItem, "dna-inspect"))
        tryVerify(() => dialog.manifest !== null && !dialog.busy, Quick.ms(10000))
        compare(dialog.manifestFiles.length, 1)
        mouseClick(Quick.byName(dialog.contentItem, "dna-create-link"))
        tryVerify(() => dialog.shared !== "", Quick.ms(10000))
        const link = dialog.shared

        dialog.chooseMode("import")
        dialog.editLink(link)
        dialog.inspect()
        tryVerify(() => dialog.manifest !== null && !dialog.busy, Quick.ms(10000))
        verify(dialog.canTransfer)
        dialog.restore()
        tryVerify(() => !store.surfaces.dnaDialog || !store.surfaces.dnaDialog.opened, Quick.ms(15000))
        tryVerify(() => store.current && String(store.current.id) !== id, Quick.ms(10000))
        const copy = String(store.current.id)
        verify(home.exists("instances/" + copy + "/game/mods/road-sodium.jar"))
        verify(home.exists("instances/" + copy + "/game/config/road.json"))
    }
}
