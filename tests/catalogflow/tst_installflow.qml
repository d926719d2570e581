import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The install road as the player meets it: the real main window and page over
// the built stand-in core with the fixture's catalogues and one Fabric
// instance. The core fails the first install and paces the others.
TestCase {
    name: "InstallFlow"
    when: windowShown

    property var store: null

    function find(root, test) {
        if (!root)
            return null
        if (test(root))
            return root
        for (const child of root.children || []) {
            const found = find(child, test)
            if (found)
                return found
        }
        return null
    }
    function byName(root, name) { return find(root, item => item.objectName === name) }

    // The instance's files as the core reports them.
    function files(id) {
        let answer = null
        store.mc("files", { id: id }, value => answer = value, () => answer = [])
        tryVerify(() => answer !== null, Quick.ms(5000))
        return answer
    }
    function hasFile(id, projectId) {
        return files(id).some(file => file.projectId === projectId && file.kind === "mod")
    }
    // Clicks where the item is once the layout has settled.
    function click(item) {
        waitForRendering(item, Quick.ms(5000))
        mouseClick(item)
    }
    function rowStatus(page, projectId) {
        const row = page.queue.find(item => item.projectId === projectId)
        return row ? row.status : ""
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function test_installRoad() {
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        store = component.createObject(null)
        tryVerify(() => store.current !== null && store.introFinished, Quick.ms(20000), "the library loads")
        const dock = store.taskDock
        verify(dock)

        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        tryVerify(() => page.displayedSearchKey !== "" && !page.searching && !page.checkingInstalled, Quick.ms(10000))

        // Quick add from a card; the second project (its card out of sight below
        // the queue panel) through the same function.
        const first = byName(page, "catalog-add-mr001002")
        tryVerify(() => first.enabled, Quick.ms(2000))
        click(first)
        tryCompare(page, "adding", "", Quick.ms(5000))
        compare(rowStatus(page, "mr001002"), "waiting")
        page.quickQueue(page.hits.find(hit => hit.project_id === "mr001003"))
        tryCompare(page, "adding", "", Quick.ms(5000))
        compare(rowStatus(page, "mr001003"), "waiting")
        verify(byName(page, "catalog-project-mr001002").inQueue)

        // In the library the dock follows the queue; its retry starts it.
        store.view = "library"
        tryVerify(() => dock.visible, Quick.ms(2000))
        compare(dock.taskCount, 2)
        const retry = byName(dock, "task-retry")
        tryVerify(() => retry.visible && retry.enabled, Quick.ms(2000))
        click(retry)
        tryVerify(() => rowStatus(page, "mr001002") === "error", Quick.ms(5000))
        compare(page.queue[0].error, "Disk full")
        // The second row installs, paced, with its progress in the dock.
        tryVerify(() => rowStatus(page, "mr001003") === "downloading", Quick.ms(5000))
        tryVerify(() => Object.keys(store.progress).length > 0, Quick.ms(5000))
        verify(byName(dock, "task-cancel").visible)
        tryVerify(() => !page.running, Quick.ms(10000))
        compare(rowStatus(page, "mr001003"), "done")
        verify(hasFile("alpha", "mr001003"))
        tryVerify(() => byName(dock, "task-failure").visible, Quick.ms(2000))
        compare(byName(dock, "task-failure").text, "Disk full")

        // Retried from the dock and cancelled there: the row waits again, no file.
        tryVerify(() => retry.enabled, Quick.ms(2000))
        click(retry)
        tryVerify(() => page.running && rowStatus(page, "mr001002") === "downloading", Quick.ms(5000))
        const cancel = byName(dock, "task-cancel")
        tryVerify(() => cancel.visible && cancel.enabled, Quick.ms(2000))
        click(cancel)
        tryVerify(() => !page.running, Quick.ms(5000))
        compare(rowStatus(page, "mr001002"), "waiting")
        verify(!hasFile("alpha", "mr001002"))

        // On the page: download all installs it, and the card shows it installed.
        store.view = "catalog"
        tryVerify(() => !dock.visible, Quick.ms(2000))
        const all = byName(page, "catalog-download-all")
        tryVerify(() => all.enabled, Quick.ms(2000))
        click(all)
        tryVerify(() => !page.running && rowStatus(page, "mr001002") === "done", Quick.ms(10000))
        verify(hasFile("alpha", "mr001002"))
        tryVerify(() => byName(page, "catalog-add-mr001002").text === i18n.text("copy.minecraftLauncher.installed"), Quick.ms(5000))

        // A paced install cancelled from the panel's bar leaves the row waiting.
        page.quickQueue(page.hits.find(hit => hit.project_id === "mr001004"))
        tryCompare(page, "adding", "", Quick.ms(5000))
        click(all)
        tryVerify(() => page.running, Quick.ms(2000))
        const bar = byName(page, "catalog-queue-progress")
        const stop = byName(bar, "transfer-cancel")
        tryVerify(() => stop && stop.visible, Quick.ms(2000))
        click(stop)
        tryVerify(() => !page.running, Quick.ms(5000))
        compare(rowStatus(page, "mr001004"), "waiting")
        verify(!hasFile("alpha", "mr001004"))

        // A modpack from its dialog becomes a new instance, then the selected one.
        page.kind = "modpack"
        tryVerify(() => !page.searching && page.hits.some(hit => hit.project_id === "mr003001"), Quick.ms(10000))
        const pack = page.hits.find(hit => hit.project_id === "mr003001")
        page.openProject(pack)
        tryVerify(() => !page.loadingVersions && page.chosenVersion !== "", Quick.ms(5000))
        const install = byName(page.projectDialog.contentItem, "catalog-project-install")
        verify(install)
        tryVerify(() => install.enabled, Quick.ms(2000))
        click(install)
        tryVerify(() => page.projectInstallation && page.projectInstallation.status === "done", Quick.ms(15000))
        const created = page.projectInstallation.resultId
        verify(created !== "" && created !== "alpha")
        tryVerify(() => store.current && store.current.id === created, Quick.ms(5000))
        compare(store.current.gameVersion, "1.21.1")
        verify(hasFile(created, "mr001018"))
        verify(!page.projectDialog.opened)
    }
}
