import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The store carrying out the assistant's log changes and plans, against small
// stand-ins for the assistant, the catalogue and the mod version picker.
TestCase {
    name: "StorePlans"
    when: windowShown

    KitStandIn { id: kit }

    readonly property var pack: ({ id: "p1", name: "Pack", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var other: ({ id: "p2", name: "Other", gameVersion: "1.20.1", loader: "forge" })
    readonly property var sodium: ({ kind: "mod", filename: "sodium.jar", title: "Sodium", enabled: true,
                                     projectId: "AANobbMI" })
    readonly property var loose: ({ kind: "mod", filename: "loose.jar", title: "Loose", enabled: true })
    readonly property var offJar: ({ kind: "mod", filename: "off.jar", title: "Off", enabled: false })

    property var store: null
    property var assistant: null
    property var catalog: null
    property var picker: null
    // Requests before the case began (the library's own background requests).
    property int sentBefore: 0

    function init() {
        fakes.reset()
        i18n.messages = Object.assign({
            "copy.minecraftLauncher.thisModHasChangedAnalyzeTheLogAgain": "Mod changed",
            "copy.minecraftLauncher.modSourceUnknownFindItInTheCatalog": "Source unknown",
            "copy.minecraftLauncher.deleteModQuestion": "Delete the mod?",
            "copy.minecraftLauncher.disableModQuestion": "Disable the mod?",
            "copy.minecraftLauncher.thisResultBelongsToAnotherInstance": "Another instance",
            "copy.minecraftLauncher.myModpack": "My modpack",
            "ui.delete": "Delete",
            "interface.disable": "Disable"
        }, Fixture.messages)
        core.ready = true
        start(true)
        store.instances = [pack, other]
        store.current = other
        sentBefore = core.calls.length
    }

    // A window whose loaders make the stand-ins, the catalogue only when asked.
    function start(withCatalogue) {
        if (store)
            store.destroy()
        const names = { InstanceAssistant: "PlanAssistant.qml", ModVersionPicker: "PlanPicker.qml" }
        if (withCatalogue)
            names.Catalog = "PlanCatalog.qml"
        store = Fixture.createStore(kit, {
            componentFor: name => names[name] ? Qt.createComponent(names[name]) : null
        })
        assistant = store.ensureAssistant()
        catalog = withCatalogue ? store.ensureCatalog() : null
        picker = store.ensureModVersionPicker()
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function test_install_data() {
        return [
            { tag: "slug", change: { operation: "install", slug: "lithium", title: "Lithium" }, search: "lithium" },
            { tag: "title when the slug is empty", change: { operation: "install", slug: "", title: "Lithium" },
              search: "Lithium" }
        ]
    }

    function test_install(data) {
        store.logModAction(pack, data.change)
        // Making the instance current reads its files and statistics; nothing else goes out.
        const sent = core.calls.slice(sentBefore).filter(call => call.command !== "minecraft"
                                                         || ["files", "stats"].indexOf(call.args.action) < 0)
        compare(sent.length, 0, "an install asks the core nothing")
        compare(store.current.id, "p1")
        compare(store.view, "catalog")
        compare(catalog.searches, [data.search])
        compare(assistant.applying, false)
        compare(assistant.closed, 1)
    }

    function test_refusedInTheAssistant_data() {
        return [
            { tag: "vanished mod", change: { operation: "remove", filename: "gone.jar" }, failure: "Mod changed" },
            { tag: "a kind other than mod", change: { operation: "disable", filename: "pack.zip" }, failure: "Mod changed" },
            { tag: "update without a project", change: { operation: "update", filename: "loose.jar" },
              failure: "Source unknown" }
        ]
    }

    function test_refusedInTheAssistant(data) {
        store.logModAction(pack, data.change)
        compare(Quick.lastCall("minecraft", "files").args.args, { id: "p1" })
        answer("files", [sodium, loose, { kind: "resourcepack", filename: "pack.zip" }])
        compare(assistant.failures, [data.failure])
        compare(assistant.closed, 0)
        compare(store.current.id, "p2", "nothing selected")
        verify(!store.confirmLogChange.opened)
        compare(picker.shown.length, 0)
    }

    function test_coreFailureGoesToTheAssistant() {
        store.logModAction(pack, { operation: "remove", filename: "sodium.jar" })
        answer("files", null, "instance gone")
        compare(assistant.failures, ["instance gone"])
        compare(store.error, "")
    }

    function test_updateOpensThePicker() {
        store.logModAction(pack, { operation: "update", filename: "sodium.jar" })
        answer("files", [loose, sodium])
        compare(assistant.closed, 1)
        compare(assistant.applying, false)
        compare(store.current.id, "p1")
        compare(picker.shown.length, 1)
        compare(picker.shown[0].instance.id, "p1")
        compare(picker.shown[0].file.filename, "sodium.jar")
    }

    // Answers that arrive after the assistant cleared its results change nothing.
    function test_movedEpochDropsAnswers() {
        store.logModAction(pack, { operation: "remove", filename: "gone.jar" })
        assistant.epoch += 1
        answer("files", [sodium])
        store.logModAction(pack, { operation: "remove", filename: "sodium.jar" })
        assistant.epoch += 1
        answer("files", [sodium])
        store.logModAction(pack, { operation: "remove", filename: "sodium.jar" })
        assistant.epoch += 1
        answer("files", null, "late failure")
        compare(assistant.failures, [])
        compare(assistant.closed, 0)
        verify(!store.confirmLogChange.opened)
        compare(store.logChange, null)
    }

    function openChange(operation, row, reason) {
        store.logModAction(pack, { operation: operation, filename: row.filename, reason: reason || "" })
        answer("files", [row])
        tryCompare(store.confirmLogChange, "opened", true, Quick.ms(5000))
        sentBefore = core.calls.length
    }

    function test_confirmationSettings_data() {
        return [
            { tag: "remove", operation: "remove", title: "Delete the mod?", accept: "Delete", danger: true, glyph: "trash" },
            { tag: "disable", operation: "disable", title: "Disable the mod?", accept: "Disable", danger: false, glyph: "close" }
        ]
    }

    function test_confirmationSettings(data) {
        openChange(data.operation, sodium, "It <b>crashes</b> the game")
        const confirm = store.confirmLogChange
        compare(confirm.objectName, "log-change-confirmation")
        compare(store.logChange.operation, data.operation)
        compare(store.logChange.file.filename, "sodium.jar")
        compare(store.logChange.instance.id, "p1")
        compare(confirm.heading, "Sodium")
        compare(confirm.message, "It <b>crashes</b> the game")
        compare(confirm.failure, "")
        compare(confirm.title, data.title)
        compare(confirm.acceptLabel, data.accept)
        compare(confirm.acceptDanger, data.danger)
        compare(confirm.titleGlyph, data.glyph)
        compare(confirm.acceptGlyph, "")
        compare(confirm.closeOnConfirm, false)
        compare(assistant.closed, 1)
        compare(store.current.id, "p1")
        verify(confirm.actionEnabled)
        store.running = true
        verify(!confirm.actionEnabled)
        store.running = false
        confirm.close()
        tryCompare(store, "logChange", null, Quick.ms(5000))
    }

    function test_confirmedChange_data() {
        return [
            { tag: "remove", operation: "remove", sent: "delete" },
            { tag: "disable", operation: "disable", sent: "toggle" }
        ]
    }

    function test_confirmedChange(data) {
        openChange(data.operation, sodium)
        store.selection = ["mod//sodium.jar"]
        store.confirmLogAction()
        verify(store.busy)
        compare(Quick.lastCall("minecraft", "files").args.args, { id: "p1" })
        answer("files", [loose, sodium])
        compare(Quick.lastCall("minecraft", "file_action").args.args,
                { id: "p1", kind: "mod", filename: "sodium.jar", world: "", operation: data.sent })
        const after = [loose]
        answer("file_action", after)
        verify(!store.busy)
        compare(store.selection, [])
        if ("files" in store)
            compare(store.files, after)
        tryCompare(store, "logChange", null, Quick.ms(5000))
        verify(!store.confirmLogChange.opened)
    }

    function test_alreadyDisabledSendsNothing() {
        openChange("disable", offJar)
        store.confirmLogAction()
        answer("files", [offJar])
        compare(Quick.calls("minecraft", "file_action").length, 0)
        verify(!store.busy)
        tryCompare(store.confirmLogChange, "opened", false, Quick.ms(5000))
    }

    function test_renamedModKeepsTheConfirmationOpen() {
        openChange("remove", sodium)
        store.confirmLogAction()
        answer("files", [{ kind: "mod", filename: "sodium-0.6.jar", title: "Sodium", enabled: true }])
        verify(!store.busy)
        compare(Quick.calls("minecraft", "file_action").length, 0)
        compare(store.confirmLogChange.failure, "Mod changed")
        verify(store.confirmLogChange.opened)
        compare(store.logChange.file.filename, "sodium.jar")

        // The user may try again: a core failure lands in the same line.
        store.confirmLogAction()
        compare(store.confirmLogChange.failure, "")
        answer("files", [sodium])
        answer("file_action", null, "file locked")
        compare(store.confirmLogChange.failure, "file locked")
        verify(store.confirmLogChange.opened)
        compare(store.error, "")
    }

    function test_confirmRefusals_data() {
        return [{ tag: "busy", busy: true, running: false }, { tag: "running", busy: false, running: true }]
    }

    function test_confirmRefusals(data) {
        openChange("remove", sodium)
        store.busy = data.busy
        store.running = data.running
        store.confirmLogAction()
        compare(core.calls.length - sentBefore, 0)
        store.busy = false
        store.running = false
        store.logChange = null
        store.confirmLogAction()
        compare(core.calls.length - sentBefore, 0)
    }

    function plan(fields) {
        return Object.assign({ name: "Skyblock", gameVersion: "1.21.1", loader: "fabric", description: "",
                               mods: [{ projectId: "AANobbMI", title: "Sodium" }] }, fields || {})
    }

    function apply(value, source, discover) {
        const result = { done: [], failed: [] }
        store.applyAssistantPlan(value, source, discover, saved => result.done.push(saved),
                                 message => result.failed.push(message))
        return result
    }

    function test_serverPlanIsNamedAfterTheAddress() {
        const result = apply(plan({ name: "play.example.net:25570", serverAddress: "play.example.net:25570" }), null, false)
        compare(Quick.lastCall("minecraft", "server_create").args.args,
                { address: "play.example.net:25570", name: "play.example.net:25570", gameVersion: "1.21.1",
                  loader: "fabric" })
        compare(Quick.calls("minecraft", "save").length, 0)
        const created = { id: "new", name: "play.example.net:25570", gameVersion: "1.21.1", loader: "fabric" }
        answer("server_create", created)
        compare(catalog.plans.length, 1)
        compare(catalog.plans[0].instance.id, "new")
        catalog.plans[0].done()
        answer("list", [pack, other, created])
        compare(store.current.id, "new")
        compare(catalog.kind, "mod")
        compare(store.view, "catalog")
        compare(result.done.length, 1)
        compare(result.done[0].id, "new")
        compare(result.failed, [])
    }

    function test_savedPlanName_data() {
        return [
            { tag: "named", name: "Skyblock", saved: "Skyblock" },
            { tag: "unnamed", name: "", saved: "My modpack" }
        ]
    }

    // Without a source and without discovery the plan makes its own instance.
    function test_savedPlanName(data) {
        const result = apply(plan({ name: data.name }), null, false)
        compare(Quick.lastCall("minecraft", "save").args.args,
                { instance: { name: data.saved, gameVersion: "1.21.1", loader: "fabric" } })
        answer("save", { id: "made", name: data.saved, gameVersion: "1.21.1", loader: "fabric" })
        compare(catalog.plans[0].instance.id, "made")
        compare(result.failed, [])
    }

    function test_discoverPlan_data() {
        return [
            { tag: "fits", source: pack, refused: false },
            { tag: "loader changed", source: Object.assign({}, pack, { loader: "quilt" }), refused: true },
            { tag: "version changed", source: Object.assign({}, pack, { gameVersion: "1.21.4" }), refused: true },
            { tag: "no source", source: null, refused: true }
        ]
    }

    function test_discoverPlan(data) {
        const result = apply(plan(), data.source, true)
        compare(Quick.calls("minecraft", "save").length, 0)
        compare(Quick.calls("minecraft", "server_create").length, 0)
        if (data.refused) {
            compare(result.failed, ["Another instance"])
            compare(catalog.plans.length, 0)
            return
        }
        compare(catalog.plans.length, 1)
        compare(catalog.plans[0].instance.id, "p1")
        catalog.plans[0].done()
        answer("list", [pack, other])
        compare(store.current.id, "p1")
        compare(result.done[0].id, "p1")
    }

    function test_failuresReachFail() {
        let result = apply(plan(), null, false)
        answer("save", null, "disk full")
        compare(result.failed, ["disk full"])

        result = apply(plan(), null, false)
        answer("save", { id: "made", gameVersion: "1.21.1", loader: "fabric" })
        catalog.plans[0].fail("queue refused")
        compare(result.failed, ["queue refused"])

        result = apply(plan(), null, false)
        answer("save", { id: "made2", gameVersion: "1.21.1", loader: "fabric" })
        catalog.plans[1].done()
        answer("list", null, "library unreadable")
        compare(result.failed, ["library unreadable"])
        compare(result.done, [])
    }

    // Without a catalogue nothing can be queued: the assistant hears of it
    // instead of waiting with the store busy.
    function test_noCatalogue() {
        start(false)
        store.instances = [pack, other]
        store.current = other
        compare(store.catalog, null)
        const result = apply(plan(), pack, true)
        compare(result.failed, ["Something went wrong"])
        compare(result.done, [])
        store.logModAction(pack, { operation: "install", slug: "lithium" })
        compare(store.view, "catalog")
        compare(assistant.closed, 1)
    }

    function test_manualDownloadsWithoutTheirDialog() {
        store.showManualDownloads({ files: [] }, null)
        compare(store.error, "")
    }
}
