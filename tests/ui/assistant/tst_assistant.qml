import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The assistant dialog in the window's loader over the fake core: its frame,
// task switches and version list, the runs it starts and the results it takes,
// its text boxes and the plans it hands to the store.
TestCase {
    id: testCase
    name: "Assistant"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var fabric: ({ id: "fab", name: "Fab", gameVersion: "1.21.1", loader: "fabric" })
    readonly property var forge: ({ id: "frg", name: "Frg", gameVersion: "1.20.1", loader: "forge" })
    readonly property var vanilla: ({ id: "van", name: "Van", gameVersion: "1.21.4", loader: "vanilla" })
    readonly property var rows: [{ id: "1.21.4", type: "release" }, { id: "1.21.1", type: "release" },
                                 { id: "1.20.1", type: "release" }]

    SignalSpy { id: settledSpy; signalName: "renderSettled" }

    function init() {
        fakes.reset()
        UiMotion.enabled = true
        i18n.messages = Object.assign({ "common.outOf": "{count} of {total}" }, Fixture.messages)
        store = Fixture.createStore(kit, { componentFor: Fixture.surfaceLookup({ Catalog: Qt.resolvedUrl("PlanCatalog.qml") }) })
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        dialog = store.ensureAssistant()
        verify(dialog)
        settledSpy.target = dialog
        settledSpy.clear()
    }

    function cleanup() {
        UiMotion.enabled = true
        if (dialog && dialog.visible) {
            dialog.operation = ""
            dialog.run.busy = false
            dialog.close()
        }
        store.busy = false
        store.destroy()
        store = null
        dialog = null
    }

    function runs() { return Quick.calls("launcher_ai") }
    function lastRun() { return Quick.lastCall("launcher_ai") }
    function versionCalls() { return Quick.calls("minecraft", "versions") }
    function item(name) { return Quick.byName(dialog.contentItem, name) }

    // What a run sent, without the ids the run store adds.
    function sentArgs() {
        const args = Object.assign({}, lastRun().args.args)
        delete args.accountId
        delete args.requestId
        return args
    }

    function answerKeys() {
        const call = Quick.lastCall("ai_keys")
        if (call)
            core.reply(call.id, { mode: "launcher", selected: "xai", providers: [] })
    }

    function answerVersions() { Quick.answer("minecraft", "versions", rows) }

    // An open dialog whose key read and version list have answered.
    function open(instance, task) {
        dialog.show(instance === undefined ? fabric : instance, task || "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answerKeys()
        answerVersions()
    }

    function plan(fields) {
        return Object.assign({
            name: "Cosy", gameVersion: "1.21.1", loader: "fabric", requestedCount: 3,
            mods: [{ projectId: "p1", slug: "one", title: "One", reason: "r1", icon: "https://cdn.vyn.test/1.png" },
                   { projectId: "p2", slug: "two", title: "Two", reason: "r2" },
                   { projectId: "p3", slug: "three", title: "Three", reason: "r3" }]
        }, fields || {})
    }

    // A finished run whose answer was the given plans.
    function shown(variants) {
        dialog.prompt.text = "a cosy pack"
        dialog.generate("")
        core.reply(lastRun().id, { variants: variants || [plan()] })
        verify(!dialog.run.busy)
    }

    function test_showDefaults() {
        dialog.modCount = 20
        dialog.advanced = true
        dialog.show(forge, "")
        compare([dialog.task, dialog.version, dialog.loader, dialog.modCount, dialog.advanced],
                ["modpack", "auto", "auto", 12, false])
        compare(dialog.instance.id, "frg")
        compare(dialog.prompt.text, "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        compare(versionCalls().length, 1)

        // While a run works, opening again changes nothing.
        dialog.prompt.text = "x"
        dialog.generate("")
        verify(dialog.busy)
        dialog.show(fabric, "discover")
        compare(dialog.task, "modpack")
        compare(dialog.instance.id, "frg")
        compare(dialog.prompt.text, "x")
    }

    // Every task has its panels: the strip offers all six and the openers open them.
    function test_everyTaskOpens() {
        compare(Quick.findAll(dialog.contentItem, i => String(i.objectName).startsWith("ai-task-")
                              && i.objectName !== "ai-task-strip" && i.objectName !== "ai-task-selection")
                .map(i => i.objectName), ["ai-task-modpack", "ai-task-discover", "ai-task-server", "ai-task-logs",
                                          "ai-task-migrate", "ai-task-loader"])
        store.showAiLogs(fabric)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        compare(dialog.task, "logs")
        compare(dialog.instance.id, "fab")
    }

    Component {
        id: wordProbe
        Text { wrapMode: Text.WordWrap }
    }

    // Long labels in the narrowest window: each task's label wraps between its
    // words, its type smaller where a word would not fit beside the glyph.
    function test_stripLabelsKeepTheirWords() {
        i18n.messages = Object.assign({}, i18n.messages, {
            "assistant.create": "Создать сборку", "ui.findMods": "Найти моды",
            "assistant.serverImport": "Импорт с сервера", "ui.analyzeLog": "Разобрать журнал игры",
            "ui.migrateInstance": "Перенести сборку", "assistant.changeLoader": "Сменить загрузчик"
        })
        store.width = 960
        store.height = 700
        store.showAssistant(fabric, "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const sizes = []
        for (const id of ["modpack", "discover", "server", "logs", "migrate", "loader"]) {
            const button = item("ai-task-" + id)
            const label = Quick.findAll(button, i => i.text === button.label && i.wrapMode === Text.Wrap)[0]
            verify(label, id)
            const probe = createTemporaryObject(wordProbe, testCase, {
                text: label.text, font: label.font, width: label.width
            })
            verify(probe.contentWidth <= label.width + 0.5, id + ": a word of \"" + label.text + "\" is wider than "
                   + label.width + " at " + label.font.pixelSize + " px")
            sizes.push(label.font.pixelSize)
        }
        // The short labels keep the theme's size.
        compare(sizes[1], UiTheme.fontSize(15))
        verify(sizes[3] < UiTheme.fontSize(15), "the widest word shrinks its label")
    }

    function test_chooseTask_data() {
        return [
            { tag: "loader, fabric instance", instance: fabric, steps: ["loader"], version: "1.21.1", loader: "neoforge" },
            { tag: "loader, forge instance", instance: forge, steps: ["loader"], version: "1.20.1", loader: "fabric" },
            { tag: "loader, no instance", instance: null, steps: ["loader"], version: "", loader: "fabric" },
            { tag: "migrate", instance: forge, steps: ["migrate"], version: "1.20.1", loader: "auto" },
            { tag: "server", instance: forge, steps: ["server"], version: "", loader: "vanilla" },
            { tag: "discover", instance: forge, steps: ["discover"], version: "1.20.1", loader: "forge", count: 6 },
            { tag: "discover, no instance", instance: null, steps: ["discover"], version: "auto", loader: "auto", count: 6 },
            { tag: "discover then modpack keeps the target", instance: forge, steps: ["discover", "modpack"],
              version: "1.20.1", loader: "forge", count: 6 },
            { tag: "vanilla from discover resets", instance: vanilla, steps: ["discover", "modpack"],
              version: "1.21.4", loader: "auto", count: 6 },
            { tag: "vanilla from server resets", instance: forge, steps: ["server", "modpack"], version: "", loader: "auto" }
        ]
    }

    function test_chooseTask(data) {
        open(data.instance, "modpack")
        for (const step of data.steps)
            dialog.chooseTask(step)
        compare([dialog.version, dialog.loader], [data.version, data.loader])
        compare(dialog.modCount, data.count || 12)
        compare(dialog.advanced, data.steps[0] === "loader" || data.steps[0] === "migrate")
    }

    function test_versionRequests() {
        dialog.chooseTask("logs")
        compare(versionCalls().length, 0, "the logs task needs no versions")
        dialog.chooseTask("modpack")
        dialog.chooseTask("discover")
        compare(versionCalls().length, 1, "one request in flight")
        core.reply(versionCalls()[0].id, null, "versions down")
        compare(dialog.actionError, "versions down")
        verify(!dialog.versionsLoaded)
        dialog.chooseTask("modpack")
        compare(dialog.actionError, "")
        compare(versionCalls().length, 2, "the next switch asks again")
        answerVersions()
        verify(dialog.versionsLoaded)
        dialog.chooseTask("discover")
        compare(versionCalls().length, 2, "loaded once")
    }

    function test_lateListPicksTheServerVersion() {
        dialog.chooseTask("server")
        dialog.report = { address: "play.test", versions: ["1.21.1", "1.20.1"], advertisedMods: [] }
        answerVersions()
        compare(dialog.version, "1.21.1")
    }

    function test_settlesThenSaysSoATurnLater() {
        dialog.show(fabric, "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answerKeys()
        const before = settledSpy.count
        verify(!dialog.settled)
        answerVersions()
        tryCompare(dialog, "settled", true, Quick.ms(5000))
        compare(settledSpy.count, before, "not in the same turn")
        tryCompare(settledSpy, "count", before + 1, Quick.ms(5000))
    }

    function test_retirableWhileAKeyReadIsOut() {
        dialog.show(fabric, "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answerVersions()
        verify(!dialog.retirable)
        answerKeys()
        verify(dialog.retirable)
        dialog.close()
        tryCompare(store.surfaces, "assistant", null, Quick.ms(5000))
    }

    function test_escapeWhileBusy() {
        open()
        dialog.prompt.text = "pack"
        dialog.generate("")
        verify(dialog.busy)
        fakes.keyClick(store, Qt.Key_Escape)
        wait(50)
        verify(dialog.visible)
        verify(!Quick.byName(dialog.contentItem, "dialog-close").enabled)
        verify(!item("ai-task-discover").enabled)
        dialog.chooseTask("discover")
        compare(dialog.task, "modpack")

        // Once the run has failed, the dialog may close again.
        core.reply(lastRun().id, null, "no provider")
        compare(item("agent-trace-failure-text").text, "no provider")
        verify(item("agent-trace-failure").visible)
        verify(!item("ai-error").visible)
        verify(Quick.byName(dialog.contentItem, "dialog-close").enabled)
    }

    function test_indicatorMotion() {
        open()
        const indicator = item("ai-task-selection")
        const first = item("ai-task-modpack")
        tryVerify(() => first.width > 0, Quick.ms(5000))
        // The first placement is not animated.
        compare(indicator.x, first.x + 5)
        compare(indicator.width, first.width)
        wait(20)
        dialog.chooseTask("discover")
        const second = item("ai-task-discover")
        verify(indicator.x !== second.x + 5, "the slide runs with motion on")
        tryCompare(indicator, "x", second.x + 5, Quick.ms(5000))
        tryCompare(dialog, "settled", true, Quick.ms(5000))

        UiMotion.enabled = false
        dialog.chooseTask("modpack")
        compare(indicator.x, first.x + 5, "without motion it jumps")
        verify(dialog.settled)
    }

    function test_runArguments_data() {
        return [
            { tag: "modpack", task: "modpack", prompt: " a cosy pack ", version: "1.21.1", loader: "auto",
              action: "modpack",
              args: { id: "fab", prompt: " a cosy pack ", gameVersion: "1.21.1", loader: "auto", modCount: 12 } },
            { tag: "discover", task: "discover", prompt: "maps", action: "discover",
              args: { id: "fab", prompt: "maps", gameVersion: "1.21.1", loader: "fabric", modCount: 6 } },
            { tag: "server", task: "server", version: "1.20.1", loader: "forge",
              report: { address: "play.test:25570", versions: ["1.20.1"], advertisedMods: [{ id: "x" }] },
              action: "server_mods", args: { address: "play.test:25570", gameVersion: "1.20.1", loader: "forge" } },
            { tag: "logs", task: "logs", prompt: "", action: "logs", args: { id: "fab", prompt: "" } },
            { tag: "migrate", task: "migrate", version: "1.21.4", loader: "auto", action: "migrate",
              args: { id: "fab", gameVersion: "1.21.4", loader: "auto" } },
            { tag: "loader", task: "loader", version: "1.21.4", loader: "quilt", action: "migrate",
              args: { id: "fab", gameVersion: "1.21.1", loader: "quilt" } }
        ]
    }

    function test_runArguments(data) {
        open()
        dialog.chooseTask(data.task)
        if (data.prompt !== undefined)
            dialog.prompt.text = data.prompt
        if (data.version !== undefined)
            dialog.version = data.version
        if (data.loader !== undefined)
            dialog.loader = data.loader
        if (data.report)
            dialog.report = data.report
        dialog.generate("")
        verify(lastRun(), "a run was sent")
        compare(lastRun().args.action, data.action)
        compare(sentArgs(), data.args)
        compare(dialog.trace.expansion, -1)
    }

    function test_generateRefusals() {
        open(null)
        dialog.chooseTask("discover")
        dialog.prompt.text = "maps"
        dialog.generate("")
        compare(dialog.actionError, "assistant.selectInstance")
        dialog.show(fabric, "")
        dialog.chooseTask("migrate")
        dialog.version = "auto"
        dialog.generate("")
        dialog.chooseTask("modpack")
        dialog.prompt.text = "   "
        dialog.generate("")
        verify(!dialog.generateButton.enabled)
        compare(runs().length, 0)
    }

    function test_refinement() {
        open()
        // A plan on screen with an empty prompt, and a panel set to another target.
        dialog.choosePlan(plan(), 0)
        dialog.toggle("p2")
        dialog.version = "1.20.1"
        dialog.loader = "forge"
        verify(dialog.plan)
        dialog.refinement.text = "fewer"
        verify(item("ai-refine").enabled)
        item("ai-refine").clicked()
        compare(sentArgs(), {
            id: "fab", prompt: "fewer", gameVersion: "1.21.1", loader: "fabric", modCount: 3,
            refinement: { instruction: "fewer", plan: { name: "Cosy", mods: [{ slug: "one", title: "One" },
                                                                             { slug: "three", title: "Three" }] } }
        })
        compare(dialog.plan.name, "Cosy", "the plan stays while the refinement runs")
        compare(dialog.selected, ["p1", "p3"])
        core.reply(lastRun().id, { variants: [plan({ name: "Lean", mods: [plan().mods[0]] })] })
        compare(dialog.plan.name, "Lean")
        compare(dialog.previousPlan.mods.map(m => m.projectId), ["p1", "p3"])
        compare(dialog.selected, ["p1"])
        compare(dialog.refinement.text, "")
    }

    function test_receive() {
        open()
        dialog.receive(null)
        compare(dialog.plan, null)
        shown([plan({ requestedCount: 45 }), plan({ name: "B" })])
        compare(dialog.modCount, 30)
        compare(dialog.variants.length, 2)
        compare(dialog.selected, ["p1", "p2", "p3"])
        dialog.choosePlan(plan({ requestedCount: 0, name: "B" }), 1)
        compare([dialog.planIndex, dialog.modCount], [1, 30])
        dialog.toggle("p1")
        dialog.toggle("p1")
        compare(dialog.selected, ["p2", "p3", "p1"])

        dialog.chooseTask("logs")
        dialog.receive({ variants: [plan()] })
        compare(dialog.plan, null)
        dialog.chooseTask("migrate")
        dialog.receive({ planId: "m1", files: [] })
        compare(dialog.plan, null)
        compare(dialog.migrationPlan.planId, "m1")
    }

    function test_editsOfThePromptAndTheRefinement() {
        open()
        shown()
        dialog.refinement.text = "more light"
        verify(dialog.plan, "the refinement keeps the plan")
        dialog.prompt.area.insert(dialog.prompt.text.length, "!")
        compare(dialog.plan, null)
        compare(dialog.variants, [])
        compare(dialog.selected, [])
        compare(dialog.run.result, null)
    }

    function test_cuts_data() {
        const ascii = "a".repeat(401)
        const emoji = "b".repeat(399) + "\uD83D\uDE00"
        return [
            { tag: "401 ASCII", box: "prompt", text: ascii, kept: 400 },
            { tag: "399 and an emoji", box: "prompt", text: emoji, kept: 399 },
            { tag: "refinement", box: "refinement", text: emoji, kept: 399 }
        ]
    }

    function test_cuts(data) {
        open()
        const box = dialog[data.box]
        box.text = data.text
        compare(box.text.length, data.kept)
        compare(box.text, data.text.substring(0, data.kept))
        compare(box.cursorPosition, data.kept)
        if (data.box === "prompt")
            compare(item("ai-prompt-counter").text, data.kept + " of 400")
    }

    function test_stepperPresetAndSummary() {
        open()
        dialog.modCount = 2
        const minus = item("ai-count-minus")
        const plus = item("ai-count-plus")
        minus.clicked()
        compare(dialog.modCount, 1)
        verify(!minus.enabled)
        dialog.modCount = 29
        plus.clicked()
        compare(dialog.modCount, 30)
        verify(!plus.enabled)

        shown()
        item("ai-preset-1").clicked()
        compare(dialog.prompt.text, "assistant.buildingPrompt")
        compare(dialog.plan, null)

        const summary = item("ai-target-summary")
        for (const row of [["auto", "auto", "common.automatic"], ["1.21.1", "auto", "1.21.1, assistant.autoLower"],
                           ["auto", "fabric", "assistant.auto, fabric"], ["1.20.1", "forge", "1.20.1, forge"]]) {
            dialog.editTarget(row[0], row[1])
            compare(summary.text, row[2])
        }
    }

    function test_applyModpack() {
        open()
        shown()
        dialog.toggle("p2")
        const apply = item("ai-apply-plan")
        verify(apply.visible && apply.enabled)
        apply.clicked()
        verify(store.busy)
        compare(dialog.operation, "assistant.creating")
        verify(!dialog.retirable)
        const save = Quick.lastCall("minecraft", "save")
        compare(save.args.args.instance, { name: "Cosy", gameVersion: "1.21.1", loader: "fabric" })
        const created = { id: "new", name: "Cosy", gameVersion: "1.21.1", loader: "fabric" }
        core.reply(save.id, created)
        const catalog = store.ensureCatalog()
        compare(catalog.plans.length, 1)
        compare(catalog.plans[0].plan.mods.map(m => m.projectId), ["p1", "p3"])
        catalog.plans[0].done()
        core.reply(Quick.lastCall("minecraft", "list").id, [fabric, created])
        verify(!store.busy)
        compare(dialog.operation, "")
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        compare(store.current.id, "new")
    }

    function test_applyDiscoverForAnotherLoader() {
        open(fabric, "discover")
        shown([plan({ loader: "quilt" })])
        item("ai-apply-plan").clicked()
        compare(dialog.actionError, "copy.minecraftLauncher.thisResultBelongsToAnotherInstance")
        verify(!store.busy)
        verify(dialog.visible)
        compare(dialog.selected, ["p1", "p2", "p3"])
    }

    function test_applyAfterTheEpochMoved() {
        open()
        shown()
        dialog.apply()
        dialog.clearResults()
        core.reply(Quick.lastCall("minecraft", "save").id, null, "disk full")
        verify(!store.busy)
        compare(dialog.operation, "")
        compare(dialog.actionError, "")
        verify(dialog.visible)
    }

    function test_serverApplyWithoutAPlan() {
        open()
        dialog.chooseTask("server")
        dialog.report = { address: "play.test", versions: ["1.21.1"], advertisedMods: [] }
        dialog.chooseServerVersion()
        const apply = item("ai-apply-plan")
        verify(apply.visible && apply.enabled)
        compare(apply.text, "instances.create")
        verify(!dialog.generateButton.visible, "no published mods: nothing to generate from")
        dialog.apply()
        compare(Quick.lastCall("minecraft", "server_create").args.args,
                { address: "play.test", name: "play.test", gameVersion: "1.21.1", loader: "vanilla" })
    }
}
