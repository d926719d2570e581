import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// A first install from the catalogue, as a new player meets it: the project
// dialog closes without leaving an empty frame, the task dock keeps the
// percent and sizes the dialog showed, and a cancel says so at once and once
// more when it has happened.
TestCase {
    name: "InstallRoad"
    when: windowShown

    property var store: null
    property string instanceId: ""

    // Projects of 4 MiB, copied in 16 paced chunks: long enough to watch.
    function addLargeProjects() {
        const catalog = home.readJson("core/catalog/modrinth.json")
        for (const [id, title, filler] of [["mr009001", "Grand Library", "0123456789abcdef"],
                                           ["mr009002", "Grand Harbour", "fedcba9876543210"]]) {
            const blob = filler.repeat(262144)
            const sha1 = home.sha1(blob)
            verify(home.writeText("core/catalog/blobs/" + sha1, blob))
            const slug = title.toLowerCase().replace(" ", "-")
            catalog.projects.unshift({
                project_id: id, slug: slug, title: title, author: "Ada Brook",
                description: "A large project.", downloads: 5000000, follows: 10, categories: ["decoration"],
                website_url: "https://modrinth.com/mod/" + slug, project_type: "mod",
                published: "2025-03-03T08:00:00Z", updated: "2026-11-07T08:00:00Z", client_side: "required",
                server_side: "required", open_source: true, icon_url: "",
                versions: [{ id: id + "-v1", version_number: "1.0.0", name: slug + " 1.0.0",
                             date_published: "2026-08-03T10:00:00Z", game_versions: ["1.21.4"], loaders: ["fabric"],
                             version_type: "release", dependencies: [],
                             files: [{ filename: slug + "-1.0.0.jar", sha1: sha1, size: blob.length }] }]
            })
        }
        verify(home.writeText("core/catalog/modrinth.json", JSON.stringify(catalog)))
    }

    function initTestCase() {
        addLargeProjects()
        verify(home.writeText("settings.json", JSON.stringify({ onboardingComplete: true, intro: false, language: "en" })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1280, height: 840 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(15000))
        let made = null
        store.mc("save", { instance: { name: "Builder", gameVersion: "1.21.4", loader: "fabric" } },
                 value => made = value, message => fail(message))
        tryVerify(() => made !== null, Quick.ms(5000))
        instanceId = String(made.id)
        store.reload(instanceId)
        tryVerify(() => store.current && String(store.current.id) === instanceId, Quick.ms(5000))
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
        store = null
    }

    function item(name) { return Quick.byName(store.contentItem, name) }
    function overlayItem(name) { return Quick.byName(store.overlayLayer, name) }

    function steadyClick(target) {
        let last = null
        let still = 0
        tryVerify(() => {
            const at = target.mapToItem(null, 0, 0)
            still = last !== null && last.x === at.x && last.y === at.y ? still + 1 : 0
            last = at
            return still >= 3
        }, Quick.ms(5000))
        mouseClick(target)
    }

    function shoot(name) {
        for (const size of [[960, 700], [1280, 840], [1920, 1080]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem, Quick.ms(5000))
            grabImage(store.contentItem).save(screenshotDirectory + "/" + name + "-" + size[0] + "x" + size[1] + ".png")
        }
        store.width = 1280
        store.height = 840
        waitForRendering(store.contentItem, Quick.ms(5000))
    }

    // The texts the task dock shows now, joined.
    function dockTexts() {
        const dock = store.taskDock
        if (!dock || !dock.visible)
            return ""
        return Quick.findAll(dock, i => i.visible && typeof i.text === "string" && i.text !== "" && i.font !== undefined)
            .map(i => i.text).join(" | ")
    }

    function openProject(projectId) {
        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        tryVerify(() => page.displayedSearchKey !== "" && !page.searching && !page.checkingInstalled, Quick.ms(10000))
        const grid = Quick.byName(page, "catalog-results")
        const card = () => Quick.byName(grid, "catalog-project-" + projectId)
        tryVerify(() => card() !== null && card().visible, Quick.ms(5000))
        steadyClick(card())
        tryVerify(() => page.projectDialog && page.projectDialog.opened && !page.loadingVersions
                  && page.chosenVersion !== "", Quick.ms(5000))
        return page
    }

    function test_1_installFromTheDialogKeepsItsFeedback() {
        const page = openProject("mr009001")
        const dialog = page.projectDialog
        const install = Quick.byName(dialog.contentItem, "catalog-project-install")
        tryVerify(() => install.enabled, Quick.ms(5000))
        steadyClick(install)
        tryVerify(() => page.projectInstallation && page.projectInstallation.status === "downloading"
                  && store.progress && Number(store.progress.totalBytes) > 0, Quick.ms(5000), "the dialog shows sizes")

        // Closing while it runs: the frame keeps its body until it has gone.
        const content = Quick.byName(dialog.contentItem, "catalog-project-content")
        const close = () => Quick.findItem(dialog.contentItem, i => i.objectName === "catalog-project-close" && i.visible)
        tryVerify(() => close() !== null, Quick.ms(5000))
        waitForRendering(dialog.contentItem, Quick.ms(5000))
        mouseClick(close())
        tryVerify(() => {
            verify(!dialog.visible || content.item !== null, "no empty frame on screen")
            return !dialog.visible
        }, Quick.ms(5000))
        // Away from the catalogue, the dock goes on with what the dialog showed.
        store.view = "library"
        const stage = () => Quick.byName(store.taskDock, "transfer-stage")
        tryVerify(() => store.taskDock.visible && stage() !== null && stage().visible, Quick.ms(5000), "the dock shows the install")
        compare(Quick.byName(store.taskDock, "task-title").text, "Grand Library")
        tryVerify(() => dockTexts().indexOf(" / 4.0 MB") >= 0 && /\d+%/.test(dockTexts()), Quick.ms(5000),
                  "percent and sizes in the dock")
        shoot("install-dock")
        tryVerify(() => page.projectInstallation.status === "done", Quick.ms(30000))
    }

    function test_2_cancelSaysSoAtOnce() {
        const page = openProject("mr009002")
        const dialog = page.projectDialog
        const install = Quick.byName(dialog.contentItem, "catalog-project-install")
        tryVerify(() => install.enabled, Quick.ms(5000))
        steadyClick(install)
        tryVerify(() => page.projectInstallation && page.projectInstallation.status === "downloading", Quick.ms(5000))
        const close = () => Quick.findItem(dialog.contentItem, i => i.objectName === "catalog-project-close" && i.visible)
        tryVerify(() => close() !== null, Quick.ms(5000))
        waitForRendering(dialog.contentItem, Quick.ms(5000))
        mouseClick(close())
        tryVerify(() => !dialog.visible, Quick.ms(5000))
        store.view = "library"
        const cancel = () => Quick.findItem(store.taskDock, i => i.objectName === "task-cancel" && i.visible)
        tryVerify(() => cancel() !== null, Quick.ms(5000))
        waitForRendering(store.taskDock, Quick.ms(5000))
        mouseClick(cancel())
        // Said at once, before the core has stopped.
        compare(page.projectInstallation.status, "downloading")
        compare(Quick.byName(store.taskDock, "transfer-stage").text, store.t("tasks.cancelling"))
        grabImage(store.contentItem).save(screenshotDirectory + "/install-cancelling-1280x840.png")
        tryVerify(() => page.projectInstallation.status === "cancelled", Quick.ms(10000))
        const cancelled = Quick.byName(store.taskDock, "task-cancelled")
        tryVerify(() => cancelled.visible, Quick.ms(5000), "and said once it has happened")
        compare(cancelled.text, store.t("copy.minecraftLauncher.cancelled"))
        verify(store.taskDock.visible, "the row stays, with its retry")
        verify(Quick.byName(store.taskDock, "task-retry").visible)
        shoot("install-cancelled")
        // Back on the catalogue, the cancelled install is still said, as a failed one is.
        store.view = "catalog"
        tryVerify(() => store.taskDock.visible && cancelled.visible, Quick.ms(5000), "the catalogue keeps the cancelled row")
        for (const language of ["en", "de", "ja"]) {
            i18n.configure(language, false)
            shoot("install-cancelled-catalog-" + language)
        }
        i18n.configure("en", false)
    }
}
