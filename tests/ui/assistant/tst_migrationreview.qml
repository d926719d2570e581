import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The migration review over the real window and the fake core: what it sends,
// its holds on the window's busy flag, and the answers it lets go of.
TestCase {
    id: testCase
    name: "MigrationReview"
    width: 800
    height: 1400
    visible: true
    when: windowShown

    KitStandIn { id: kit }
    Component { id: reviewComponent; MigrationReview { width: 760 } }

    property var store: null
    property var review: null
    property var migratedTo: []

    function entry(key, status, extra) {
        const record = { key: key, status: status, title: "Title " + key, enabled: true, kind: "mod" }
        for (const name in extra || {})
            record[name] = extra[name]
        return record
    }

    function planWith(files, id) {
        return { planId: id === undefined ? "plan-1" : id, sourceName: "Source", sourceVersion: "1.20.1",
                 gameVersion: "1.21.1", loader: "fabric", files: files }
    }

    // Exact, same-author, suggested, missing and a file disabled in the source.
    function mixed() {
        return planWith([
            entry("mod/a.jar", "exact", { version: "2.0" }),
            entry("mod/b.jar", "alternative", { sameAuthor: true, originalTitle: "Old B" }),
            entry("mod/c.jar", "missing"),
            entry("mod/d.jar", "exact", { enabled: false }),
            entry("resourcepack/e.zip", "alternative", { kind: "resourcepack" }),
            entry("mod/f.jar", "exact", { enabled: undefined })
        ])
    }

    // Layouts place their items before the next frame; geometry and clicks wait for that.
    function laidOut() {
        verify(waitForPolish(testCase.Window.window))
    }

    function init() {
        UiMotion.enabled = false
        store = Assistant.createStore(kit)
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        migratedTo = []
        review = reviewComponent.createObject(testCase, { store: store })
        review.migrated.connect(instance => migratedTo = migratedTo.concat([instance]))
    }

    function cleanup() {
        review.destroy()
        Assistant.finish(store)
        store = null
        UiMotion.enabled = true
    }

    function byName(name) {
        laidOut()
        return Quick.byName(review, name)
    }

    function lastApply() {
        return Quick.lastCall("minecraft", "migration_apply")
    }

    // What the review sent (it asks the core for nothing else).
    function sent() {
        return core.calls.filter(call => call.command === "minecraft" && String(call.args.action).startsWith("migration_"))
    }

    function answer(call, value) {
        core.reply(call.id, value, "")
    }

    function failWith(call, message) {
        core.reply(call.id, undefined, message)
    }

    // The row of a file, scrolled into view first: the list makes only the rows near its view.
    function row(key) {
        const list = byName("migration-file-list")
        const index = review.filteredFiles.findIndex(file => file.key === key)
        list.positionViewAtIndex(index, ListView.Contain)
        laidOut()
        return list.itemAtIndex(index)
    }

    function test_default_selection_and_rows() {
        review.plan = mixed()
        compare(review.selected, ["mod/a.jar", "mod/b.jar", "resourcepack/e.zip"])
        compare(byName("ai-migration-count").text, "interface.files 3")
        compare(byName("migration-filter-all").text, "copy.migrationReview.allPrefix6")
        compare(byName("migration-filter-alternative").text, "copy.migrationReview.alternativesPrefix2")
        compare(byName("migration-filter-missing").text, "copy.migrationReview.missingPrefix1")
        compare(byName("ai-migration-loader").text, "Fabric")
        const detail = key => Quick.byName(row(key), "migration-file-detail").text
        compare(detail("mod/a.jar"), "copy.migrationReview.versionPrefix2.0")
        compare(detail("mod/b.jar"), "copy.migrationReview.anotherProjectByTheSameAuthor")
        compare(detail("resourcepack/e.zip"), "copy.migrationReview.suggestedAlternative")
        compare(detail("mod/c.jar"), "copy.migrationReview.noCompatibleVersionFound")
        compare(detail("mod/d.jar"), "copy.migrationReview.versionPrefixcopy.migrationReview.available"
                                     + "copy.migrationReview.disabledSuffix")
        compare(row("mod/b.jar").Accessible.name, "Old B")
        compare(Quick.byName(row("resourcepack/e.zip"), "migration-kind-glyph").name, "image")
        // A missing file is dimmed, marked, and cannot be chosen.
        const missing = row("mod/c.jar")
        verify(!missing.enabled)
        compare(missing.opacity, 0.7)
        compare(Quick.byName(missing, "migration-file-mark").name, "alert")
        review.toggle("mod/c.jar")
        mouseClick(missing)
        compare(review.selected.indexOf("mod/c.jar"), -1)
        verify(byName("migration-missing-note").visible)
        // A disabled file can still be chosen.
        mouseClick(row("mod/d.jar"))
        compare(review.selected, ["mod/a.jar", "mod/b.jar", "resourcepack/e.zip", "mod/d.jar"])
        review.toggle("mod/a.jar")
        compare(review.selected, ["mod/b.jar", "resourcepack/e.zip", "mod/d.jar"])
        review.toggle("mod/unknown.jar")
        compare(review.selected.length, 3)
    }

    function test_loader_names_data() {
        return [
            { tag: "neoforge", loader: "neoforge", name: "NeoForge" },
            { tag: "quilt", loader: "quilt", name: "Quilt" },
            { tag: "empty", loader: "", name: "" }
        ]
    }

    function test_loader_names(data) {
        const plan = mixed()
        plan.loader = data.loader
        review.plan = plan
        compare(review.loaderName(), data.name)
    }

    function test_filter_and_scroll() {
        const files = []
        for (let i = 0; i < 60; ++i)
            files.push(entry("mod/" + i + ".jar", i % 3 === 0 ? "alternative" : "exact"))
        review.plan = planWith(files)
        const list = byName("migration-file-list")
        laidOut()
        compare(list.height, 265)
        // Rows leave room for the scroll bar while the list can scroll.
        laidOut()
        compare(list.itemAtIndex(0).width, list.width - 10)
        list.contentY = 600
        review.filter = "alternative"
        compare(review.filteredFiles.length, 20)
        verify(review.filteredFiles.every(file => file.status === "alternative"))
        tryCompare(list, "contentY", 0, Quick.ms(5000))
        verify(byName("migration-filter-alternative").selected)
        // A short list is its own height, never below one row's room.
        review.filter = "missing"
        compare(list.count, 0)
        laidOut()
        compare(list.height, 0)
        review.plan = planWith([entry("mod/x.jar", "exact")], "plan-2")
        compare(review.filter, "all")
        laidOut()
        compare(list.height, Math.max(78, list.contentHeight))
        laidOut()
        compare(list.itemAtIndex(0).width, list.width)
    }

    function test_guards_data() {
        return [
            { tag: "review busy", busy: true, storeBusy: false },
            { tag: "store busy", busy: false, storeBusy: true }
        ]
    }

    function test_guards(data) {
        review.plan = mixed()
        review.busy = data.busy
        store.busy = data.storeBusy
        const before = review.selected
        review.toggle("mod/d.jar")
        review.setPartial(true)
        review.confirmUpdate()
        review.apply("copy")
        review.openBackups()
        compare(review.selected, before)
        verify(!review.allowMissing)
        verify(!review.confirmation)
        compare(sent(), [])
        verify(!byName("migration-partial-copy").enabled)
        verify(!byName("migration-save-copy").enabled)
        // Chips and the confirmation's cancel only wait for the review's own apply.
        compare(byName("migration-filter-missing").enabled, !data.busy)
    }

    function test_no_plan_guards() {
        review.toggle("mod/a.jar")
        review.setPartial(true)
        review.confirmUpdate()
        review.apply("copy")
        verify(!review.allowMissing)
        verify(!review.confirmation)
        compare(sent(), [])
    }

    function test_update_needs_confirmation() {
        review.plan = mixed()
        review.apply("update")
        review.apply("move")
        compare(sent(), [])
        mouseClick(byName("migration-update"))
        verify(review.confirmation)
        verify(byName("migration-confirmation").visible)
        verify(!byName("migration-actions").visible)
        // Consent closes the confirmation and blocks the update.
        mouseClick(byName("migration-partial-copy"))
        verify(review.allowMissing)
        verify(!review.confirmation)
        verify(!byName("migration-update").enabled)
        review.confirmUpdate()
        review.apply("update")
        verify(!review.confirmation)
        compare(sent(), [])
        review.setPartial(false)
        review.confirmUpdate()
        mouseClick(byName("migration-update-confirm"))
        compare(lastApply().args.args, { planId: "plan-1", mode: "update",
                                         selected: ["mod/a.jar", "mod/b.jar", "resourcepack/e.zip"],
                                         allowMissingDependencies: false })
        verify(review.busy)
        verify(store.busy)
        verify(byName("migration-busy").visible)
        verify(!byName("migration-confirmation").visible)
    }

    function test_empty_plan_copies() {
        review.plan = planWith(undefined)
        verify(byName("migration-empty").visible)
        compare(byName("migration-filter-all").text, "copy.migrationReview.allPrefix0")
        compare(byName("migration-filter-missing").text, "copy.migrationReview.missingPrefix0")
        compare(byName("migration-file-list").height, 0)
        mouseClick(byName("migration-partial-copy"))
        mouseClick(byName("migration-save-copy"))
        compare(lastApply().args.args, { planId: "plan-1", mode: "copy", selected: [], allowMissingDependencies: true })
    }

    function test_stale_answers_data() {
        return [
            { tag: "value after withdrawal", replace: false, fail: false },
            { tag: "value after a new plan", replace: true, fail: false },
            { tag: "error after withdrawal", replace: false, fail: true },
            { tag: "error after a new plan", replace: true, fail: true }
        ]
    }

    function test_stale_answers(data) {
        UiMotion.enabled = true
        review.plan = mixed()
        review.apply("copy")
        const request = lastApply()
        review.plan = data.replace ? planWith([entry("mod/z.jar", "exact")], "plan-2") : null
        if (data.fail)
            failWith(request, "broken")
        else
            answer(request, { instance: { id: "new", name: "New", gameVersion: "1.21.1" } })
        verify(!review.busy)
        verify(!store.busy)
        compare(review.finished, null)
        compare(review.error, "")
        compare(migratedTo, [])
    }

    // A backups request still on its way when an apply starts: its answer
    // does not end the apply's hold, and the hold ends with the last answer.
    function test_backups_beside_an_apply_data() {
        return [
            { tag: "backups answered first", backupsFirst: true, fail: false },
            { tag: "backups failed first", backupsFirst: true, fail: true },
            { tag: "apply answered first", backupsFirst: false, fail: false },
            { tag: "apply failed first", backupsFirst: false, fail: true }
        ]
    }
    function test_backups_beside_an_apply(data) {
        review.plan = mixed()
        review.openBackups()
        const backups = Quick.lastCall("minecraft", "migration_backups")
        review.apply("copy")
        const request = lastApply()
        const settle = call => data.fail ? failWith(call, "broken") : answer(call, call.id === request.id
                                                                                     ? { instance: { id: "n" } } : {})
        settle(data.backupsFirst ? backups : request)
        verify(review.busy, "the other answer is still awaited")
        verify(store.busy)
        settle(data.backupsFirst ? request : backups)
        verify(!review.busy)
        verify(!store.busy)
        verify(!review.requests.waiting)
    }

    function test_strict_plan_id() {
        review.plan = planWith([entry("mod/a.jar", "exact")], 7)
        review.apply("copy")
        const request = lastApply()
        review.plan = planWith([entry("mod/a.jar", "exact")], "7")
        answer(request, { instance: { id: "new", name: "New" } })
        compare(review.finished, null)
        compare(migratedTo, [])
    }

    function test_error_keeps_the_choice() {
        review.plan = mixed()
        review.toggle("mod/d.jar")
        review.confirmUpdate()
        review.apply("update")
        failWith(lastApply(), "The source changed")
        verify(!review.busy)
        verify(!store.busy)
        compare(review.error, "The source changed")
        verify(review.confirmation)
        compare(review.selected, ["mod/a.jar", "mod/b.jar", "resourcepack/e.zip", "mod/d.jar"])
        verify(byName("migration-error").visible)
        // A retry clears the text.
        mouseClick(byName("migration-update-confirm"))
        compare(review.error, "")
    }

    SignalSpy { id: manualSpy; signalName: "manualDownloadsNeeded" }

    function test_retry_holds_the_flags() {
        manualSpy.target = store.requests
        manualSpy.clear()
        review.plan = mixed()
        review.apply("copy")
        const first = lastApply()
        failWith(first, store.requests.manualPrefix + JSON.stringify({ files: [] }))
        verify(!review.busy)
        compare(manualSpy.count, 1)
        const retry = manualSpy.signalArguments[0][1]
        // Refused while another apply or store work runs.
        store.busy = true
        compare(retry(), false)
        store.busy = false
        compare(retry(), true)
        const again = lastApply()
        verify(again.id !== first.id)
        verify(review.requests.waiting, "the re-sent apply is the review's own")
        verify(review.busy)
        verify(store.busy)
        compare(review.error, "")
        review.apply("copy")
        compare(Quick.calls("minecraft", "migration_apply").length, 2)
        answer(again, { instance: { id: "copy-1", name: "Copy", gameVersion: "1.21.1" }, warnings: [], backup: false })
        verify(!review.busy)
        verify(!store.busy)
        compare(migratedTo, [{ id: "copy-1", name: "Copy", gameVersion: "1.21.1" }])
    }

    function test_finished_and_backups_data() {
        return [
            { tag: "copy", backup: false, warnings: undefined },
            { tag: "update", backup: true, warnings: ["Left out: c.jar", "<b>dep</b> skipped"] }
        ]
    }

    function test_finished_and_backups(data) {
        review.plan = mixed()
        review.apply("copy")
        const result = { instance: { id: "x", name: "Pack (1.21.1 Fabric)", gameVersion: "1.21.1" }, backup: data.backup }
        if (data.warnings)
            result.warnings = data.warnings
        answer(lastApply(), result)
        compare(review.finished, result)
        compare(migratedTo.length, 1)
        verify(!byName("ai-migration-body").visible)
        compare(byName("migration-finished-name").text, "Pack (1.21.1 Fabric)")
        compare(byName("migration-finished-subtitle").text, "interface.modpackSavedForMinecraft 1.21.1.")
        compare(byName("migration-warnings").visible, !!data.warnings)
        if (data.warnings) {
            const lines = Quick.findAll(review, item => item.objectName === "migration-warning")
            compare(lines.map(line => line.text), data.warnings)
            verify(lines.every(line => line.textFormat === Text.PlainText))
        }
        const backups = byName("migration-backups")
        compare(backups.visible, data.backup)
        if (!data.backup)
            return
        mouseClick(backups)
        const open = Quick.lastCall("minecraft", "migration_backups")
        compare(open.args.args, {})
        failWith(open, "No folder")
        compare(review.error, "No folder")
    }

    function test_withdrawal_resets_after_the_fade() {
        UiMotion.enabled = true
        review.plan = mixed()
        review.filter = "missing"
        review.toggle("mod/d.jar")
        review.confirmUpdate()
        tryCompare(review, "settled", true, Quick.ms(5000))
        review.plan = null
        // Everything stays as it was, inert, while it fades out.
        verify(review.retained)
        verify(!review.enabled)
        compare(review.filter, "missing")
        verify(review.confirmation)
        compare(review.selected.length, 4)
        compare(review.contentPlan.planId, "plan-1")
        tryCompare(review, "retained", false, Quick.ms(5000))
        compare(review.selected, [])
        compare(review.filter, "all")
        verify(!review.confirmation)
        compare(review.contentPlan, null)
        review.plan = mixed()
        compare(review.selected, ["mod/a.jar", "mod/b.jar", "resourcepack/e.zip"])
    }
}
