import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The import dialog, the launch inspector, the mod version picker and the
// launcher journal over the main window in both themes, written to
// build/screenshots/ for a look by eye.
TestCase {
    name: "EditorDialogScreenshots"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
    }

    function shoot(name, theme) {
        verify(waitForRendering(store.contentItem, Quick.ms(2000)))
        wait(450)
        Quick.shoot(grabImage(store.contentItem), "editor-" + name + "-" + theme)
    }

    function candidate(name, loader, version, source) {
        return { path: "/home/player/.local/share/PrismLauncher/instances/" + name, source: source,
                 instance: { name: name, gameVersion: "1.20.1", loader: loader, loaderVersion: version, icon: "" } }
    }

    function test_screenshots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshots(data) {
        store = Quick.createWindow({ width: 1280, height: 840 })
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve" }, totalMemory: 16 })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [{ id: "a", name: "Skyblock", gameVersion: "1.21.1", loader: "fabric",
                                                               memory: 6, width: 1600, height: 900, color: "teal" }])

        const importer = store.ensureImportDialog()
        importer.open()
        tryCompare(importer, "opened", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "detect_instances").id, [
            candidate("All the Mods", "neoforge", "21.1.77", "MultiMC / Prism · /home/player/.local/share/PrismLauncher/instances"),
            candidate("Create <Above>", "forge", "", "ATLauncher · /home/player/ATLauncher/instances"),
            candidate("Vanilla+", "fabric", "0.16.9", "MultiMC / Prism · .zip · /home/player/Downloads/vanilla.zip")])
        importer.toggle(importer.candidates[0].path)
        importer.toggle(importer.candidates[2].path)
        shoot("import", data.theme)
        importer.copy()
        shoot("import-copying", data.theme)
        core.reply(Quick.lastCall("minecraft", "import_instance").id, null, "Cannot import vanilla.zip: the entry \"../x\" leaves the archive's folder")
        shoot("import-error", data.theme)
        importer.close()
        tryVerify(() => store.surfaces.importDialog === null, Quick.ms(5000))

        const picker = store.ensureModVersionPicker()
        picker.show(store.current, { projectId: "P", versionId: "v2", filename: "sodium.jar", title: "Sodium", version: "0.5.8", icon: "", iconUrl: "" })
        core.reply(Quick.lastCall("minecraft", "project_versions").id, [
            { id: "v3", version_number: "0.6.0", version_type: "release", date_published: "2026-09-01T10:00:00Z" },
            { id: "v2", version_number: "0.5.8", version_type: "release", date_published: "2026-05-12T10:00:00Z" },
            { id: "v1", version_number: "0.5.0-beta.2", version_type: "beta", date_published: "2026-01-03T10:00:00Z" }])
        tryCompare(picker, "opened", true, Quick.ms(5000))
        picker.selected = "v3"
        shoot("mod-version", data.theme)
        picker.apply()
        core.push("progress", { stage: "Changing the mod version", transferred: 300, totalBytes: 1000 })
        shoot("mod-version-changing", data.theme)
        core.reply(Quick.lastCall("minecraft", "change_mod_version").id, null, "The version does not fit this instance")
        picker.close()
        tryVerify(() => store.surfaces.modVersionPicker === null, Quick.ms(5000))

        const inspector = store.ensureLaunchInspector()
        inspector.openAt(Quick.byName(store.contentItem, "library-launch-settings"))
        core.reply(Quick.lastCall("minecraft", "storage").id, { total: 5300000, incomplete: true, categories: [
            { kind: "mods", bytes: 3100000 }, { kind: "worlds", bytes: 1200000 }, { kind: "resourcepacks", bytes: 600000 },
            { kind: "shaders", bytes: 0 }, { kind: "config", bytes: 100000 }, { kind: "other", bytes: 300000 }] })
        tryCompare(inspector, "opened", true, Quick.ms(5000))
        shoot("inspector", data.theme)
        inspector.close()
        tryVerify(() => store.surfaces.launchInspector === null, Quick.ms(5000))

        store.showJournal()
        tryCompare(store.gameJournal, "opened", true, Quick.ms(5000))
        core.reply(Quick.lastCall("logs").id, ["2026-12-19 11:02:41 Imported instance \"All the Mods\" from /home/player/.local/share/PrismLauncher/instances/All the Mods",
                                              "2026-12-19 11:03:05 Changed Sodium to version 0.6.0", "2026-12-19 11:04:12 <b>markup</b> stays text"])
        shoot("journal", data.theme)
        store.gameJournal.close()
    }
}
