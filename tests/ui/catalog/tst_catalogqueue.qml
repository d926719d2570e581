import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import "../../../qt/qml/VynLauncher/qml/catalog/CatalogProject.js" as Project

// The install road of the catalogue page over the fake core: the queue and
// its run, the project installation and the task view over both, the queue
// panel's keyed rows and the download task row.
TestCase {
    id: testCase
    name: "CatalogQueue"
    width: 1280
    height: 840
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        Catalog {}
    }
    Component {
        id: taskComponent
        DownloadTask { width: 600 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: dockComponent
        TaskDock { width: 900 }
    }

    property var store: null
    property var page: null

    readonly property var alpha: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var beta: ({ id: "beta", name: "Beta", gameVersion: "1.20.1", loader: "forge" })
    readonly property string cancelled: "VYN_MESSAGE " + JSON.stringify({ key: "message.core.cancelled" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        UiMotion.enabled = false
        store = Quick.createWindow({ componentFor: Fixture.surfaces(["ManualDownloads"]) })
    }
    function cleanup() {
        for (const item of [page, store]) {
            if (item)
                item.destroy()
        }
        page = null
        store = null
        UiMotion.enabled = true
    }

    // The library reloads the page asked for, each answered with the instances
    // and the installed pack: the instance each leaves selected (the current
    // one for a reload without a preference).
    function reloads() {
        const pack = { id: "new-pack", name: "New", gameVersion: "1.21.1", loader: "fabric" }
        return Quick.calls("minecraft", "list").map(call => {
            core.reply(call.id, [alpha, beta, pack])
            return store.current ? String(store.current.id) : null
        })
    }

    function open(properties) {
        store.instances = [alpha, beta]
        store.current = alpha
        page = pageComponent.createObject(testCase, Object.assign({ store: store, width: 1200, height: 800, active: false },
                                                                   properties || {}))
        verify(page)
        return page
    }

    function hit(id, extra) {
        return Object.assign({ project_id: id, title: "Project " + id, icon_url: "https://cdn.vyn.test/" + id + ".png",
                               provider: "modrinth" }, extra || {})
    }
    function fitting(id) {
        return { id: id + "-v1", version_number: "1.0", game_versions: ["1.21.1"], loaders: ["fabric"] }
    }
    // Waiting rows for alpha, queued through the page.
    function queueRows(ids, instance) {
        for (const id of ids)
            page.addQueue(hit(id), fitting(id), instance || alpha, "mod", "")
    }
    function installs() { return Quick.calls("minecraft", "install") }
    function lastInstall() { return Quick.lastCall("minecraft", "install") }
    function statuses() { return page.queue.map(row => row.status) }
    function row(key) { return page.queue.find(item => item.key === key) }

    // --- the queue ------------------------------------------------------

    function test_rowForm() {
        open()
        page.addQueue(hit("p1"), fitting("p1"), alpha, "datapack", "Survival")
        compare(page.queue.length, 1)
        compare(page.queue[0], {
            key: "alpha/p1/datapack/Survival", instanceId: "alpha", instanceName: "Alpha", gameVersion: "1.21.1",
            loader: "fabric", projectId: "p1", title: "Project p1", icon: "https://cdn.vyn.test/p1.png",
            versionId: "p1-v1", version: "1.0", kind: "datapack", world: "Survival", status: "waiting", error: ""
        })
        // Only a secure address is kept as the icon.
        page.addQueue(hit("p2", { icon_url: "file:///etc/passwd" }), fitting("p2"), alpha, "mod", "")
        compare(row("alpha/p2/mod/").icon, "")
    }

    function test_sameKeyReplaces() {
        open()
        queueRows(["a", "b"])
        page.updateQueue("alpha/a/mod/", { status: "done" })
        queueRows(["a"])
        compare(page.queue.map(row => row.key), ["alpha/b/mod/", "alpha/a/mod/"])
        compare(row("alpha/a/mod/").status, "waiting")
        page.addQueue(hit("a"), { id: "a-v1", version_number: "1.0", game_versions: ["1.20.1"], loaders: ["forge"] },
                      beta, "mod", "")
        compare(page.queue.length, 3)
        // Incompatible versions are not queued.
        page.addQueue(hit("c"), fitting("c"), beta, "mod", "")
        compare(page.queue.length, 3)
    }

    function test_failureContinuesTheRun() {
        open()
        queueRows(["a", "b", "c"])
        page.downloadQueue()
        verify(page.running)
        verify(store.busy)
        compare(statuses(), ["downloading", "waiting", "waiting"])
        compare(lastInstall().args.args, { id: "alpha", kind: "mod", projectId: "a", versionId: "a-v1", world: "" })
        core.reply(lastInstall().id, null, "Disk full")
        compare(statuses(), ["error", "downloading", "waiting"])
        compare(row("alpha/a/mod/").error, "Disk full")
        core.reply(lastInstall().id, { id: "alpha", warnings: ["one", "two"] })
        core.reply(lastInstall().id, { id: "alpha" })
        compare(statuses(), ["error", "done", "done"])
        compare(row("alpha/b/mod/").error, "one\ntwo")
        verify(!page.running)
        verify(!store.busy)
        compare(page.activeKey, "")
        compare(reloads(), ["alpha"])
        compare(installs().length, 3)
    }

    function test_cancel_data() {
        return [
            { tag: "during the second of three", answer: null, failure: "cancelled",
              statuses: ["done", "waiting", "waiting"], error: "" },
            { tag: "crossing a success", answer: { id: "alpha" }, failure: null,
              statuses: ["done", "done", "waiting"], error: "" },
            { tag: "crossing a real failure", answer: null, failure: "Disk full",
              statuses: ["done", "waiting", "waiting"], error: "Disk full" }
        ]
    }
    function test_cancel(data) {
        open()
        queueRows(["a", "b", "c"])
        page.downloadQueue()
        core.reply(lastInstall().id, { id: "alpha" })
        const second = lastInstall()
        page.cancel()
        verify(page.cancelling)
        verify(page.taskCancelling)
        const cancel = Quick.lastCall("cancel")
        verify(cancel)
        compare(cancel.args, {})
        if (data.answer)
            core.reply(second.id, data.answer)
        else
            core.reply(second.id, null, data.failure === "cancelled" ? cancelled : data.failure)
        compare(statuses(), data.statuses)
        compare(row("alpha/b/mod/").error, data.error)
        verify(!page.running)
        verify(!page.cancelling)
        verify(!store.busy)
        compare(installs().length, 2)
        // The cancel went without callbacks: its answer reaches no row.
        core.reply(cancel.id, null)
        compare(statuses(), data.statuses)
    }

    function test_runAdmission() {
        open()
        queueRows(["a", "b"])
        page.updateQueue("alpha/a/mod/", { status: "done" })
        page.updateQueue("alpha/b/mod/", { status: "error", error: "x" })
        page.downloadQueue("alpha/a/mod/")
        compare(page.queueEpoch, 0)
        compare(installs().length, 0)

        store.running = true
        page.downloadQueue()
        compare(page.queueEpoch, 0)
        store.running = false

        page.downloadQueue("alpha/b/mod/")
        compare(page.queueEpoch, 1)
        compare(installs().length, 1)
        compare(lastInstall().args.args.projectId, "b")
        // A second start and removals wait for the run.
        page.downloadQueue()
        compare(page.queueEpoch, 1)
        page.removeQueue("alpha/a/mod/")
        compare(page.queue.length, 2)
        core.reply(lastInstall().id, { id: "alpha" })
        verify(!page.running)
        compare(statuses(), ["done", "done"])
        page.downloadQueue()
        compare(page.queueEpoch, 1)
    }

    // The store opens the manual-downloads dialog with a retry; the row's
    // retry callback accepts it only while nothing newer has run.
    function test_manualDownloadRetry_data() {
        return [{ tag: "accepted", another: false }, { tag: "refused after another run", another: true }]
    }
    function test_manualDownloadRetry(data) {
        open()
        queueRows(["a"])
        page.downloadQueue()
        core.reply(lastInstall().id, null, "VYN_MANUAL_DOWNLOAD " + JSON.stringify({ files: [], ready: [], error: "" }))
        compare(row("alpha/a/mod/").status, "error")
        compare(row("alpha/a/mod/").error, i18n.text("message.manual.required"))
        verify(!page.running)
        const dialog = store.manualDownloadsLoader.item
        verify(dialog)
        const shown = dialog.calls.find(call => call[0] === "show")
        const retry = shown[2]
        verify(typeof retry === "function")
        if (data.another) {
            queueRows(["b"])
            page.downloadQueue("alpha/b/mod/")
            core.reply(lastInstall().id, { id: "alpha" })
        }
        const before = installs().length
        compare(retry(), !data.another)
        if (data.another) {
            compare(installs().length, before)
            compare(row("alpha/a/mod/").status, "error")
            return
        }
        verify(page.running)
        verify(store.busy)
        compare(row("alpha/a/mod/").status, "downloading")
        compare(installs().length, before + 1)
        core.reply(lastInstall().id, { id: "alpha" })
        compare(row("alpha/a/mod/").status, "done")
        verify(!page.running)
        verify(!store.busy)
    }

    function test_enqueuePlan_data() {
        const mods = [{ projectId: "a", title: "A", slug: "a", icon: "https://cdn.test/a.png", versionId: "a-1", version: "1" },
                      { projectId: "b", title: "", slug: "bee", icon: "http://cdn.test/b.png", versionId: "b-1", version: "1" },
                      null]
        return [
            { tag: "none installed", plan: { gameVersion: "1.21.1", loader: "fabric", mods: mods }, files: [],
              rows: ["A", "bee"], failed: false,
              made: [{ key: "alpha/a/mod/", instanceId: "alpha", instanceName: "Alpha", gameVersion: "1.21.1", loader: "fabric", projectId: "a",
                       icon: "https://cdn.test/a.png", versionId: "a-1", version: "1", kind: "mod", world: "",
                       status: "waiting", error: "" },
                     { key: "alpha/b/mod/", icon: "", versionId: "b-1" }] },
            { tag: "from the bridge", plan: { gameVersion: "1.21.1", loader: "fabric", mods: mods }, bridged: true, files: [],
              rows: ["A", "bee"], failed: false,
              made: [{ key: "alpha/a/mod/", title: "A", icon: "https://cdn.test/a.png", version: "1", status: "waiting" },
                     { key: "alpha/b/mod/", title: "bee", icon: "" }] },
            { tag: "all installed", plan: { gameVersion: "1.21.1", loader: "fabric", mods: mods },
              files: [{ kind: "mod", projectId: "a" }, { kind: "mod", projectId: "b" }], rows: [], failed: false },
            { tag: "one installed", plan: { gameVersion: "1.21.1", loader: "fabric", mods: mods },
              files: [{ kind: "mod", projectId: "a" }, { kind: "resourcepack", projectId: "b" }], rows: ["bee"], failed: false },
            { tag: "other loader", plan: { gameVersion: "1.21.1", loader: "forge", mods: mods }, files: null,
              rows: [], failed: true }
        ]
    }
    function test_enqueuePlan(data) {
        open()
        let outcome = ""
        let plan = data.plan
        if (data.bridged) {
            // As a core's answer reaches the page: the bridge's lists, not script arrays.
            store.requests.request("assistant", {}, value => plan = value)
            core.reply(Quick.lastCall("assistant").id, data.plan)
            verify(!Array.isArray(plan.mods))
        }
        page.enqueuePlan(plan, alpha, () => outcome = "done", text => outcome = "fail:" + text)
        if (data.failed) {
            compare(outcome, "fail:" + i18n.text("copy.minecraftLauncher.thisResultBelongsToAnotherInstance"))
            compare(Quick.calls("minecraft", "files").length, 0)
            compare(page.queue, [])
            return
        }
        const files = Quick.lastCall("minecraft", "files")
        compare(files.args.args, { id: "alpha" })
        core.reply(files.id, data.files)
        compare(outcome, "done")
        compare(page.queue.map(row => row.title), data.rows)
        for (let i = 0; i < (data.made ?? []).length; ++i) {
            for (const field in data.made[i])
                compare(page.queue[i][field], data.made[i][field], field)
        }
        if (data.made) {
            // A row made from the plan changes as any other.
            page.updateQueue("alpha/a/mod/", { status: "error", error: "failed" })
            compare(row("alpha/a/mod/").error, "failed")
            compare(page.queueRows.errorCount, 1)
            compare(page.queueRows.failedRow.title, "A")
        }
        compare(installs().length, 0)
    }

    // A plan arriving during a run leaves the rows the run holds alone.
    function test_enqueuePlanDuringARun() {
        open()
        queueRows(["a", "b", "c"])
        page.downloadQueue()
        const plan = { gameVersion: "1.21.1", loader: "fabric",
                       mods: ["a", "b", "d"].map(id => ({ projectId: id, title: "Plan " + id, slug: id, icon: "",
                                                          versionId: id + "-2", version: "2" })) }
        page.enqueuePlan(plan, alpha, () => {}, () => {})
        core.reply(Quick.lastCall("minecraft", "files").id, [])
        compare(page.queue.map(row => row.key), ["alpha/a/mod/", "alpha/b/mod/", "alpha/c/mod/", "alpha/d/mod/"])
        compare(row("alpha/a/mod/").title, "Project a")
        core.reply(lastInstall().id, { id: "alpha" })
        core.reply(lastInstall().id, { id: "alpha" })
        core.reply(lastInstall().id, { id: "alpha" })
        compare(statuses(), ["done", "done", "done", "waiting"])
    }

    function test_quickQueue() {
        open()
        page.kind = "mod"
        const h = hit("q", { compatibleVersion: fitting("q") })
        page.quickQueue(h)
        compare(page.queue.length, 1)
        compare(Quick.calls("minecraft", "project_versions").length, 0)
        // Pressed again: taken out.
        page.quickQueue(h)
        compare(page.queue.length, 0)
        // Without an attached version the core is asked; the first fitting one wins.
        page.quickQueue(hit("r"))
        compare(page.adding, "r")
        const ask = Quick.lastCall("minecraft", "project_versions")
        compare(ask.args.args, { projectId: "r", kind: "mod", gameVersion: "1.21.1", loader: "fabric" })
        core.reply(ask.id, [{ id: "r-old", game_versions: ["1.20.1"], loaders: ["fabric"] },
                            { id: "r-2", version_number: "2", game_versions: ["1.21.1"], loaders: ["fabric"] }])
        compare(page.adding, "")
        compare(page.queue[0].versionId, "r-2")
        page.quickQueue(hit("s"))
        core.reply(Quick.lastCall("minecraft", "project_versions").id, [])
        compare(page.error, i18n.text("copy.minecraftLauncher.noCompatibleVersions"))
    }

    // A failing "cancel" is background work for the store: the run keeps its lock.
    function test_failingCancelKeepsTheLock() {
        page = pageComponent.createObject(testCase, { store: store, width: 1200, height: 800 })
        page.queue = [{ key: "alpha/a/mod/", instanceId: "alpha", instanceName: "Alpha", gameVersion: "1.21.1",
                        loader: "fabric", projectId: "a", title: "A", versionId: "a-1", version: "1", kind: "mod",
                        world: "", status: "waiting", error: "" }]
        page.downloadQueue()
        verify(store.busy)
        wait(20)
        page.cancel()
        core.reply(Quick.lastCall("cancel").id, null, "Nothing to cancel")
        verify(store.busy)
        verify(page.running)
        core.reply(lastInstall().id, null, cancelled)
        verify(!store.busy)
        compare(page.queue[0].status, "waiting")
    }

    // --- the project installation and the task view ---------------------

    function record(extra) {
        return Object.assign({ key: "project-1", version: "1.0", title: "Harbour", icon: "", kind: "modpack",
                               selectedAtStart: "alpha", instanceId: "", instanceName: "Harbour", dialogGeneration: -1,
                               args: { id: "", kind: "modpack", projectId: "m", versionId: "m-1", world: "" },
                               status: "downloading", error: "" }, extra || {})
    }

    function test_modpackInstallation() {
        open()
        page.error = "kept"
        page.runProjectInstallation(record())
        compare(page.installationEpoch, 1)
        verify(store.busy)
        verify(page.taskRunning)
        compare(page.activeTask.key, "project-1")
        compare(lastInstall().args.args, record().args)
        // Another start is refused while this one holds the lock.
        page.runProjectInstallation(record({ key: "project-9" }))
        compare(page.installationEpoch, 1)
        core.reply(lastInstall().id, { id: "new-pack" })
        compare(page.projectInstallation.status, "done")
        compare(page.projectInstallation.resultId, "new-pack")
        verify(!store.busy)
        // Belongs to no dialog opening: the page's error text stays, the selection too.
        compare(page.error, "kept")
        compare(reloads(), ["alpha"])
        compare(page.activeTask, null)
        verify(!page.taskRetryable)
    }

    function test_selectionRule_data() {
        return [
            { tag: "same opening, selection unchanged", same: true, changed: false, reload: "new-pack" },
            { tag: "same opening, selection changed", same: true, changed: true, reload: "beta" },
            { tag: "another opening", same: false, changed: false, reload: "alpha" }
        ]
    }
    function test_selectionRule(data) {
        open()
        page.runProjectInstallation(record({ dialogGeneration: page.projectGeneration }))
        if (data.changed)
            store.current = beta
        if (!data.same)
            page.closeProject()
        core.reply(lastInstall().id, { id: "new-pack" })
        compare(reloads(), [data.reload])
    }

    function test_cancelThenRetryUnderTheSameKey() {
        open()
        queueRows(["a"])
        page.runProjectInstallation(record())
        page.cancelTask()
        verify(page.projectCancelling)
        verify(page.taskCancelling)
        compare(Quick.lastCall("cancel").args, {})
        core.reply(lastInstall().id, null, cancelled)
        compare(page.projectInstallation.status, "cancelled")
        compare(page.projectInstallation.error, "")
        verify(page.taskRetryable)
        compare(page.activeTask.key, "project-1")
        // The failed installation is retried first; the queue waits.
        page.retryTasks()
        compare(page.installationEpoch, 2)
        compare(page.projectInstallation.key, "project-1")
        compare(page.projectInstallation.status, "downloading")
        compare(row("alpha/a/mod/").status, "waiting")
        core.reply(lastInstall().id, null, "No space")
        compare(page.projectInstallation.status, "error")
        compare(page.projectInstallation.error, "No space")
        compare(page.taskRows.map(task => task.key), ["alpha/a/mod/", "project-1"])
    }

    function test_activeTaskPrecedence() {
        open()
        queueRows(["a", "b"])
        page.runProjectInstallation(record())
        core.reply(lastInstall().id, null, "No space")
        compare(page.activeTask.key, "project-1")
        // A queue run's row comes before a failed installation.
        page.downloadQueue()
        compare(page.activeTask.key, "alpha/a/mod/")
        verify(page.taskRunning)
        core.reply(lastInstall().id, { id: "alpha" })
        compare(page.activeTask.key, "alpha/b/mod/")
        core.reply(lastInstall().id, { id: "alpha" })
        compare(page.activeTask.key, "project-1")
        page.projectInstallation = null
        compare(page.activeTask, null)
        verify(!page.taskRetryable)
    }

    // --- the queue panel's rows -------------------------------------------

    function test_rowsGroupAndSurvive() {
        // Tall enough for the three rows above a row of results.
        open({ active: true, height: 1000 })
        page.addQueue(hit("a"), fitting("a"), alpha, "mod", "")
        page.addQueue(hit("b"), { id: "b-v1", version_number: "1", game_versions: ["1.20.1"], loaders: ["forge"] },
                      beta, "mod", "")
        page.addQueue(hit("c"), fitting("c"), alpha, "mod", "")
        compare(page.queueGroups(), [{ id: "alpha", name: "Alpha", gameVersion: "1.21.1" },
                                     { id: "beta", name: "Beta", gameVersion: "1.20.1" }])
        const keys = []
        for (let i = 0; i < page.queueRows.count; ++i)
            keys.push(page.queueRows.get(i).key)
        compare(keys, ["alpha/a/mod/", "alpha/c/mod/", "beta/b/mod/"])

        waitForRendering(page, Quick.ms(5000))
        const first = Quick.byName(page, "catalog-task-alpha/a/mod/")
        const third = Quick.byName(page, "catalog-task-beta/b/mod/")
        verify(first && third)
        // Folded by hand; a later status change keeps it folded and keeps the item.
        const details = Quick.byName(page, "catalog-queue-details")
        tryVerify(() => details.height === details.implicitHeight && details.height > 300, Quick.ms(2000))
        mouseClick(Quick.byName(first, "download-task-disclosure-alpha/a/mod/"))
        compare(page.taskExpansion["alpha/a/mod/"], true)
        verify(first.expanded)
        mouseClick(Quick.byName(first, "download-task-disclosure-alpha/a/mod/"))
        compare(page.taskExpansion["alpha/a/mod/"], false)
        page.updateQueue("alpha/a/mod/", { status: "error", error: "x" })
        compare(Quick.byName(page, "catalog-task-alpha/a/mod/"), first)
        verify(!first.expanded)
        page.updateQueue("beta/b/mod/", { status: "error", error: "y" })
        compare(Quick.byName(page, "catalog-task-beta/b/mod/"), third)
        verify(third.expanded)
        compare(third.item.status, "error")
        // Leaving the queue drops the fold choice.
        page.removeQueue("alpha/a/mod/")
        verify(!Object.prototype.hasOwnProperty.call(page.taskExpansion, "alpha/a/mod/"))
        compare(page.queueRows.count, 2)
    }

    // A status change in a long queue is applied to its row alone: one change
    // of one model row, nothing inserted, moved or removed, every row item kept.
    function test_statusChangeTouchesItsRowOnly() {
        open({ active: true })
        const rows = []
        for (let i = 0; i < 300; ++i)
            rows.push({ key: "i" + (i % 3) + "/p" + i + "/mod/", instanceId: "i" + (i % 3), instanceName: "Instance " + (i % 3),
                        gameVersion: "1.21.1", loader: "fabric", projectId: "p" + i, title: "Project " + i,
                        versionId: "p" + i + "-1", version: "1.0", kind: "mod", world: "", status: "waiting", error: "" })
        page.queue = rows
        waitForRendering(page, Quick.ms(5000))
        const list = Quick.byName(page, "catalog-task-list")
        const items = () => list.contentItem.children.filter(item => String(item.objectName).startsWith("catalog-task-"))
        const before = items()
        verify(before.length > 0 && before.length < 60, "only the rows in sight have items: " + before.length)
        const spies = {}
        for (const name of ["dataChanged", "rowsInserted", "rowsRemoved", "rowsMoved", "modelReset", "layoutChanged", "keysChanged"])
            spies[name] = createTemporaryObject(spyComponent, testCase, { target: page.queueRows, signalName: name })
        // A finished row stays folded, so every row keeps its place in sight.
        const key = page.queueRows.get(1).key
        const reads = page.queueRows.wholeReads
        page.updateQueue(key, { status: "done" })
        compare(spies.dataChanged.count, 1)
        compare(spies.dataChanged.signalArguments[0][0].row, 1)
        for (const name of ["rowsInserted", "rowsRemoved", "rowsMoved", "modelReset", "layoutChanged", "keysChanged"])
            compare(spies[name].count, 0, name)
        waitForRendering(page, Quick.ms(5000))
        const after = items()
        verify(before.every(item => after.indexOf(item) >= 0), "no row item was made again")
        compare(Quick.byName(page, "catalog-task-" + key).item.status, "done")
        compare(page.queueRows.wholeReads, reads, "nothing on the page read the whole queue again")
        // The counters follow without a walk over the rows.
        const failing = page.queueRows.get(250).key
        page.updateQueue(failing, { status: "error", error: "Disk full" })
        compare(spies.dataChanged.count, 2)
        compare(page.queueErrors, 1)
        compare(page.taskSummary.failedTask.key, failing)
        compare([page.taskSummary.count, page.taskSummary.done, page.taskSummary.failures], [300, 1, 1])
        compare(row(failing).error, "Disk full")
        compare(page.queue.length, 300)
    }

    // The task dock holds the page's task rows by reference: a row's change
    // reaches it in the same list, read by nobody as a whole; rows entering
    // or leaving, or the project installation, bring the list anew.
    function test_dockHoldsTheTaskRows() {
        open({ active: true })
        const rows = []
        for (let i = 0; i < 200; ++i)
            rows.push({ key: "alpha/p" + i + "/mod/", instanceId: "alpha", instanceName: "Alpha", gameVersion: "1.21.1",
                        loader: "fabric", projectId: "p" + i, title: "Project " + i, versionId: "p" + i + "-1",
                        version: "1.0", kind: "mod", world: "", status: "waiting", error: "" })
        page.queue = rows
        const dock = createTemporaryObject(dockComponent, testCase, { store: store, catalog: page })
        const held = dock.tasks
        verify(held === page.taskRows, "the dock's tasks are the page's list itself")
        compare(held.length, 200)
        const reads = page.queueRows.wholeReads
        page.updateQueue("alpha/p7/mod/", { status: "done" })
        page.updateQueue("alpha/p9/mod/", { status: "error", error: "Disk full" })
        verify(dock.tasks === held)
        compare([held[7].status, held[9].error], ["done", "Disk full"])
        compare([dock.completed, dock.failures, dock.taskCount], [1, 1, 200])
        compare(page.queueRows.wholeReads, reads, "no change read the whole queue")

        page.removeQueue("alpha/p0/mod/")
        verify(dock.tasks !== held)
        compare(dock.tasks.length, 199)
        compare(dock.tasks[6].status, "done")
        page.projectInstallation = { key: "project-1", title: "Lanterns", status: "downloading" }
        compare(dock.tasks.length, 200)
        compare(dock.tasks[199].key, "project-1")
        page.projectInstallation = null
        compare(dock.tasks.length, 199)
        dock.catalog = null
        compare(dock.tasks, [])
    }

    // Folded away, the queue's details still come back on the next toggle.
    function test_queueFoldsAndReopens() {
        open({ active: true })
        page.addQueue(hit("a"), fitting("a"), alpha, "mod", "")
        waitForRendering(page, Quick.ms(5000))
        const details = Quick.byName(page, "catalog-queue-details")
        const toggle = Quick.byName(page, "catalog-queue-toggle")
        const shown = () => details.visible && details.height > 0 && details.height === details.implicitHeight
                           && details.opacity === 1
        // Waits on the state, not on the animations' length: a loaded machine draws slowly.
        tryVerify(shown, Quick.ms(5000))
        mouseClick(toggle)
        tryVerify(() => details.height === 0 && !details.visible, Quick.ms(5000))
        mouseClick(toggle)
        tryVerify(shown, Quick.ms(5000))
    }

    function test_taskRowStatus_data() {
        return [
            { tag: "waiting", item: { key: "k", status: "waiting", kind: "mod" }, label: "copy.minecraftLauncher.waiting",
              kind: "storage.mods", expanded: false, retry: false },
            { tag: "downloading", item: { key: "k", status: "downloading", kind: "shader" }, label: "copy.minecraftLauncher.downloadingPending",
              kind: "storage.shaders", expanded: true, retry: false },
            { tag: "done", item: { key: "k", status: "done", kind: "datapack" }, label: "ui.done",
              kind: "interface.dataPacks", expanded: false, retry: false },
            { tag: "error", item: { key: "k", status: "error", kind: "modpack", error: "x" }, label: "copy.minecraftLauncher.error",
              kind: "interface.modpacks", expanded: true, retry: true },
            { tag: "cancelled", item: { key: "k", status: "cancelled", kind: "resourcepack" }, label: "copy.minecraftLauncher.cancelled",
              kind: "storage.resourcepacks", expanded: false, retry: true },
            { tag: "empty record", item: {}, label: "copy.minecraftLauncher.waiting", kind: "ui.contents",
              expanded: false, retry: false },
            { tag: "undefined fold", item: { key: "k", status: "error" }, expansion: undefined, label: "copy.minecraftLauncher.error",
              kind: "ui.contents", expanded: false, retry: true }
        ]
    }
    function test_taskRowStatus(data) {
        const properties = { store: store, item: data.item }
        if (Object.prototype.hasOwnProperty.call(data, "expansion"))
            properties.expansion = data.expansion
        const task = createTemporaryObject(taskComponent, testCase, properties)
        compare(task.statusLabel(), i18n.text(data.label))
        compare(task.kindLabel(), i18n.text(data.kind))
        compare(task.expanded, data.expanded)
        const retry = Quick.byName(task, "download-task-retry-" + String(data.item.key || ""))
        compare(retry.visible, data.retry)
        if (data.retry) {
            verify(retry.enabled)
            store.running = true
            verify(!retry.enabled)
            store.running = false
            task.working = true
            verify(!retry.enabled)
        }
    }

    function test_taskRowAsksToFold() {
        const task = createTemporaryObject(taskComponent, testCase, { store: store, item: { key: "k", status: "waiting" } })
        const spy = createTemporaryObject(spyComponent, testCase, { target: task, signalName: "expansionRequested" })
        task.toggle()
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], true)
        verify(!task.expanded)
        task.expansion = true
        verify(task.expanded)
        task.item = { key: "k", status: "done" }
        verify(task.expanded)
    }

    // --- cards and the project dialog ---------------------------------------

    // Shows `hits` as cards on an active page whose target reads as `installed`.
    function showHits(hits, installed) {
        open({ active: true })
        for (const call of Quick.calls("minecraft", "identify_files"))
            core.reply(call.id, installed || [])
        page.hits = hits
        tryVerify(() => Quick.byName(page, "catalog-project-" + hits[hits.length - 1].project_id) !== null, Quick.ms(2000))
        waitForRendering(page, Quick.ms(5000))
    }

    function test_cardButtons() {
        const version = fitting("x")
        showHits([hit("locked", { downloadAllowed: false, compatibleVersion: version }),
                  hit("owned", { compatibleVersion: version }),
                  hit("queued", { compatibleVersion: version }),
                  hit("plain", { compatibleVersion: version })],
                 [{ projectId: "owned", kind: "mod" }])
        page.quickQueue(page.hits[2])
        const button = id => Quick.byName(page, "catalog-add-" + id)
        const rows = [
            ["locked", "arrow", "common.select", true],
            ["owned", "check", "copy.minecraftLauncher.installed", false],
            ["queued", "check", "ui.queued", true],
            ["plain", "plus", "interface.addToQueue", true]
        ]
        // Card bodies are made over a few frames on a loaded machine.
        tryVerify(() => rows.every(row => button(row[0]) !== null), Quick.ms(5000))
        for (const [id, glyph, text, enabled] of rows) {
            compare(button(id).glyph, glyph, id)
            compare(button(id).text, i18n.text(text), id)
            compare(button(id).enabled, enabled, id)
        }
        compare(button("locked").hint, i18n.text("catalog.authorPage"))
        verify(Quick.byName(page, "catalog-project-queued").inQueue)
        verify(Quick.byName(page, "catalog-project-owned").alreadyInstalled)
        // Busy: the queueing buttons wait, the restricted one still opens.
        store.busy = true
        verify(!button("plain").enabled)
        verify(button("locked").enabled)
        store.busy = false

        // Modpacks: every button opens the project.
        page.kind = "modpack"
        compare(button("plain").text, i18n.text("common.select"))
        verify(button("plain").enabled)
        page.kind = "mod"
        // The kind's search would replace these cards once its debounce ends.
        page.debounce.stop()
        page.hits = page.hits.slice()
        tryVerify(() => button("plain") !== null, Quick.ms(2000))
        waitForRendering(page, Quick.ms(5000))

        // A right click focuses the card, then opens its menu; the restricted
        // project can be queued from there.
        const locked = Quick.byName(page, "catalog-project-locked")
        let focusedFirst = false
        const note = () => focusedFirst = locked.activeFocus
        page.catalogMenu.aboutToShow.connect(note)
        mouseClick(locked, 30, 30, Qt.RightButton)
        page.catalogMenu.aboutToShow.disconnect(note)
        verify(focusedFirst)
        tryVerify(() => page.catalogMenu.visible, Quick.ms(2000))
        compare(page.catalogMenu.hit.project_id, "locked")
        const queueItem = Quick.findItem(page.catalogMenu.contentItem, item => item.objectName === "catalog-menu-queue")
        verify(queueItem && queueItem.enabled)
        page.catalogMenu.close()
        tryVerify(() => !page.catalogMenu.visible, Quick.ms(2000))

        // Return on a focused card opens its project with a click sound.
        locked.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(Quick.byName(page, "catalog-project-owned").activeFocus)
        keyClick(Qt.Key_Return)
        verify(audioFeedback.testPlayed.indexOf("click") >= 0)
        compare(page.project.project_id, "owned")
        compare(Quick.lastCall("minecraft", "project_versions").args.args.projectId, "owned")
        page.closeProject()
    }

    function test_projectVersions_data() {
        const versions = [
            { id: "old", version_number: "1", game_versions: ["1.20.1"], loaders: ["fabric"] },
            { id: "forge", version_number: "2", game_versions: ["1.21.1"], loaders: ["forge"] },
            { id: "fit1", version_number: "3", game_versions: ["1.21.1"], loaders: ["fabric"] },
            { id: "fit2", version_number: "4", game_versions: ["1.21.1", "Fabric"], loaders: ["fabric", "quilt"] }
        ]
        return [
            { tag: "mod", kind: "mod", target: true, sent: ["1.21.1", "fabric"], listed: ["fit1", "fit2"] },
            { tag: "resource pack", kind: "resourcepack", target: true, sent: ["1.21.1", "fabric"], listed: ["forge", "fit1", "fit2"] },
            { tag: "no target", kind: "mod", target: false, sent: ["", ""], listed: [] },
            { tag: "modpack", kind: "modpack", target: true, sent: ["", ""], listed: ["old", "forge", "fit1", "fit2"] }
        ].map(row => Object.assign(row, { versions: versions }))
    }
    function test_projectVersions(data) {
        open()
        if (!data.target)
            store.current = null
        page.kind = data.kind
        page.openProject(hit("p"))
        verify(page.loadingVersions)
        tryVerify(() => page.projectDialog.opened, Quick.ms(2000))
        const ask = Quick.lastCall("minecraft", "project_versions")
        compare([ask.args.args.gameVersion, ask.args.args.loader], data.sent)
        core.reply(ask.id, data.versions)
        compare(page.projectVersions.map(version => version.id), data.listed)
        compare(page.chosenVersion, data.listed.length > 0 ? data.listed[0] : "")
        compare(page.canInstallProject(), data.listed.length > 0)
        const dialog = page.projectDialog.contentItem
        tryVerify(() => Quick.byName(dialog, "catalog-project-install") !== null, Quick.ms(2000))
        compare(Quick.byName(dialog, "catalog-project-queue").visible, data.kind !== "modpack")
        compare(Quick.byName(dialog, "catalog-project-empty").visible, data.listed.length === 0)
        if (data.kind === "modpack") {
            compare(Quick.byName(dialog, "catalog-project-install").text, i18n.text("instances.create"))
            compare(page.versionSummary(data.versions[3]), "Minecraft 1.21.1 — fabric, quilt")
        }
        // A game running blocks installing, not queueing.
        if (data.kind === "mod" && data.target) {
            store.running = true
            verify(!page.canInstallProject())
            verify(Quick.byName(dialog, "catalog-project-queue").enabled)
            store.running = false
        }
    }

    function test_projectDialogOpenings() {
        open()
        page.openProject(hit("first"))
        const first = Quick.lastCall("minecraft", "project_versions")
        page.openProject(hit("second"))
        const second = Quick.lastCall("minecraft", "project_versions")
        core.reply(first.id, [fitting("first")])
        verify(page.loadingVersions)
        core.reply(second.id, [fitting("second")])
        compare(page.chosenVersion, "second-v1")
        tryVerify(() => page.projectDialog.opened, Quick.ms(2000))
        verify(page.projectDialog.bodyActive)
        // A source change closes the dialog and drops its body once it has gone,
        // never leaving an empty frame on screen meanwhile.
        const generation = page.projectGeneration
        page.source = "curseforge"
        verify(page.projectGeneration > generation)
        tryVerify(() => {
            verify(!page.projectDialog.visible || Quick.byName(page.projectDialog.contentItem, "catalog-project-content").item !== null,
                   "a visible dialog keeps its body")
            return !page.projectDialog.visible
        }, Quick.ms(2000))
        verify(!page.projectDialog.bodyActive)
    }

    function test_websiteRule_data() {
        return [
            { tag: "bare host", url: "https://curseforge.com/minecraft/mc-mods/x", allowed: true },
            { tag: "www host", url: "https://www.curseforge.com/minecraft/mc-mods/x", allowed: true },
            { tag: "plain http", url: "http://www.curseforge.com/minecraft", allowed: false },
            { tag: "other sub-domain", url: "https://evil.curseforge.com/x", allowed: false },
            { tag: "host as a prefix", url: "https://curseforge.com.evil.test/x", allowed: false },
            { tag: "no slash after the host", url: "https://www.curseforge.com", allowed: false },
            { tag: "user part", url: "https://www.curseforge.com@evil.test/", allowed: false },
            { tag: "another catalogue", url: "https://modrinth.com/mod/x", allowed: false },
            { tag: "missing", url: undefined, allowed: false }
        ]
    }
    function test_websiteRule(data) {
        compare(Project.websiteAllowed({ website_url: data.url }), data.allowed)
    }
}
