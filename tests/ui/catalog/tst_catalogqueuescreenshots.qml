import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The install road in the main window for a look by eye: the queue panel with
// a row of every status, the project dialog for a mod, a data pack and a
// modpack, and the project task dialog; written to build/screenshots/.
TestCase {
    name: "CatalogQueueScreenshots"
    when: windowShown

    property var store: null

    readonly property var alpha: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })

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

    function openPage() {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: "dark", onboardingComplete: true, intro: false, name: "Steve" } })
        store.instances = [alpha]
        store.current = alpha
        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        core.reply(Quick.lastCall("minecraft", "identify_files").id, [])
        core.reply(Quick.lastCall("minecraft", "worlds").id, ["Survival", "Skyblock"])
        return page
    }

    function row(id, title, status, extra) {
        return Object.assign({ key: "alpha/" + id + "/mod/", instanceId: "alpha", instanceName: "Alpha", gameVersion: "1.21.1",
                               loader: "fabric", projectId: id, title: title, icon: "", versionId: id + "-1", version: "2.1.0",
                               kind: "mod", world: "", status: status, error: "" }, extra || {})
    }

    function shoot(name) {
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        wait(400)
        Quick.shoot(grabImage(store.contentItem), name)
    }

    function test_queuePanel() {
        const page = openPage()
        page.queue = [
            row("a", "Lumen Lanterns", "done", { error: "" }),
            row("b", "Copper Courier", "downloading"),
            row("c", "Quiet Caves", "error", { error: "The download of quiet-caves-2.2.0.jar is damaged: its size or checksum does not match" }),
            row("d", "Swift Chunks", "waiting"),
            row("e", "Tidy Hotbar", "cancelled")
        ]
        page.activeKey = "alpha/b/mod/"
        page.running = true
        store.progress = ({ stage: "Downloading", detail: "copper-courier-2.1.0.jar", transferred: 12000, totalBytes: 32000 })
        shoot("catalog-queue")
        // Every status in sight: the open rows folded, the bar gone.
        page.expandTask("alpha/b/mod/", false)
        page.expandTask("alpha/c/mod/", false)
        page.running = false
        shoot("catalog-queue-statuses")
    }

    function test_projectDialog_data() {
        return [
            { tag: "mod", kind: "mod", versions: [
                { id: "v3", version_number: "3.0.0", name: "Lumen Lanterns 3.0.0", date_published: "2026-08-05T10:00:00Z",
                  game_versions: ["1.21.1"], loaders: ["fabric"] }] },
            { tag: "datapack", kind: "datapack", versions: [
                { id: "d1", version_number: "1.4", name: "Gentle Rules 1.4", date_published: "2026-06-01T10:00:00Z",
                  game_versions: ["1.21.1"], loaders: ["datapack"] }] },
            { tag: "modpack", kind: "modpack", versions: [
                { id: "p1", version_number: "1.4.0", name: "Harbour Life 1.4.0", date_published: "2026-07-21T10:00:00Z",
                  game_versions: ["1.21.1", "Fabric"], loaders: ["fabric"] }] }
        ]
    }
    function test_projectDialog(data) {
        const page = openPage()
        page.kind = data.kind
        page.openProject({ project_id: "mr00" + data.tag, title: "Lumen Lanterns", author: "Ada Brook", provider: "modrinth",
                           description: "Lighting that follows the player through caves and mines.",
                           categories: ["decoration", "utility"] })
        core.reply(Quick.lastCall("minecraft", "project_versions").id, data.versions)
        tryVerify(() => !page.loadingVersions, Quick.ms(5000))
        shoot("catalog-project-" + data.tag)
        page.closeProject()
    }

    function test_taskDialog() {
        const page = openPage()
        page.runProjectInstallation({ key: "project-1", version: "1.4.0", title: "Harbour Life", icon: "", kind: "modpack",
                                      selectedAtStart: "alpha", instanceId: "", instanceName: "Harbour Life",
                                      dialogGeneration: -1, status: "downloading", error: "",
                                      args: { id: "", kind: "modpack", projectId: "mr003001", versionId: "p1", world: "" } })
        core.reply(Quick.lastCall("minecraft", "install").id, null, "Not enough space on the disk for Harbour Life")
        page.showTasks()
        shoot("catalog-project-task")
    }
}
