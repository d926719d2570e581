import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// An instance's page over the real bridge and the stand-in core: a mod switched
// off gains its ".disabled" on disk, and two selected files deleted through the
// confirmation land in the instance's trash.
TestCase {
    name: "FilesRoad"
    when: windowShown

    property var store: null

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function item(name) { return Quick.byName(store.contentItem, name) }
    function overlayItem(name) { return Quick.byName(store.overlayLayer, name) }
    function trash(id) {
        const entries = home.list("instances/" + id + "/.trash")
        return entries.map(name => name.substring(name.indexOf("-") + 1)).sort()
    }

    function test_switchOffAndDeleteTwo() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1400, height: 900 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        let record = null
        store.mc("save", { instance: { name: "Files road", gameVersion: "1.21.4", loader: "fabric" } }, value => record = value)
        tryVerify(() => record !== null, Quick.ms(10000))
        const id = String(record.id)
        const game = "instances/" + id + "/game/"
        for (const name of ["alpha.jar", "beta.jar", "gamma.jar"])
            verify(home.writeText(game + "mods/" + name, name))
        let listed = false
        store.reload(id, () => listed = true)
        tryVerify(() => listed, Quick.ms(10000))
        store.selectInstance(store.instances.find(i => String(i.id) === id))
        store.openDetail()
        tryVerify(() => item("file-switch-beta.jar") !== null, Quick.ms(10000))
        tryCompare(store, "pendingEntrances", 0, Quick.ms(5000))

        mouseClick(item("file-switch-beta.jar"))
        tryVerify(() => home.exists(game + "mods/beta.jar.disabled"), Quick.ms(10000))
        verify(!home.exists(game + "mods/beta.jar"))
        tryVerify(() => item("file-switch-beta.jar.disabled") !== null && !store.busy, Quick.ms(10000))

        mouseClick(item("file-selection-alpha.jar"))
        mouseClick(item("file-selection-gamma.jar"))
        compare(store.selection.length, 2)
        tryCompare(item("files-delete"), "visible", true, Quick.ms(5000))
        mouseClick(item("files-delete"))
        tryCompare(store.surfaces.confirmDeleteLoader.item, "opened", true, Quick.ms(5000))
        const accept = Quick.byName(store.surfaces.confirmDeleteLoader.item.contentItem, "confirmation-accept")
        tryVerify(() => accept.enabled, Quick.ms(5000))
        mouseClick(accept)
        tryVerify(() => !home.exists(game + "mods/alpha.jar") && !home.exists(game + "mods/gamma.jar"), Quick.ms(10000))
        tryVerify(() => !store.busy, Quick.ms(10000))
        compare(trash(id), ["alpha.jar", "gamma.jar"])
        verify(home.exists(game + "mods/beta.jar.disabled"))
        compare(store.files.map(f => f.filename), ["beta.jar.disabled"])
    }
}
