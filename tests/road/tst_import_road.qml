import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Importing through the dialog, the real bridge and the stand-in core: a
// MultiMC-style folder and an exported archive join the library, and the
// journal names both imports.
TestCase {
    name: "ImportRoad"
    when: windowShown

    property var store: null

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function test_folderAndArchiveImported() {
        const pack = JSON.stringify({ components: [{ uid: "net.minecraft", version: "1.20.1" },
                                                   { uid: "org.quiltmc.quilt-loader", version: "0.26.0" }] })
        verify(home.writeText("elsewhere/instances/Folder Pack/instance.cfg", "[General]\nname=Folder Pack\n"))
        verify(home.writeText("elsewhere/instances/Folder Pack/mmc-pack.json", pack))
        verify(home.writeText("elsewhere/instances/Folder Pack/.minecraft/mods/folder.jar", "folder mod"))
        verify(home.writeZip("elsewhere/Zipped.zip", {
            "Zipped/instance.cfg": "[General]\nname=Zipped Pack\n",
            "Zipped/mmc-pack.json": pack,
            "Zipped/minecraft/mods/zipped.jar": "zipped mod"
        }))

        store = Qt.createComponent("VynLauncher", "Main").createObject(null)
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))

        const dialog = store.ensureImportDialog()
        verify(dialog)
        dialog.open()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        tryVerify(() => !dialog.scanning, Quick.ms(10000))
        dialog.scan(home.path + "/elsewhere")
        tryVerify(() => !dialog.scanning && dialog.candidates.length === 2, Quick.ms(10000))
        dialog.selectAll()
        let outcome = null
        dialog.imported.connect(() => outcome = { error: dialog.error, completed: dialog.completed })
        dialog.copy()
        verify(store.busy)
        tryVerify(() => outcome !== null, Quick.ms(20000))
        compare(outcome, { error: "", completed: 2 })
        verify(!store.busy)
        // The shell reloads the library after the run.
        tryVerify(() => store.instances.filter(i => i.name === "Folder Pack" || i.name === "Zipped Pack").length === 2, Quick.ms(10000))
        const zipped = store.instances.filter(i => i.name === "Zipped Pack")[0]
        compare(zipped.loader, "quilt")
        verify(home.exists("instances/" + zipped.id + "/game/mods/zipped.jar"))

        store.showJournal()
        tryVerify(() => !store.gameJournal.loading && store.gameJournal.rows.length >= 2, Quick.ms(10000))
        const rows = store.gameJournal.rows.join("\n")
        verify(rows.indexOf("\"Folder Pack\"") >= 0, rows)
        verify(rows.indexOf("\"Zipped Pack\"") >= 0, rows)
        store.gameJournal.close()
    }
}
