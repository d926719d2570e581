import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The assistant dialog in both themes, written to build/screenshots/ for a
// look by eye: the pack tasks' empty states, a run in progress, a refined
// pack result with its changes, and the server, log and migration tasks with
// their results.
TestCase {
    id: testCase
    name: "AssistantScreenshots"
    when: windowShown
    width: 1400
    height: 1000

    Rectangle {
        anchors.fill: parent
        color: UiTheme.light ? "#e6e9ee" : "#050505"
    }

    readonly property var versions: [{ id: "1.21.4", type: "release" }, { id: "1.21.1", type: "release" }]
    property var store: null

    // The real window over the fake core, started in the theme and signed in.
    function makeStore(theme) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false, theme: theme } })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.vynSession.snapshot = { account: { id: "vyn-1" }, providers: { google: false, discord: false } }
    }

    readonly property var keys: ({ mode: "launcher", selected: "xai", providers: [] })

    // The dialog's version list and the key settings, answered as the core would.
    function answerOpening() {
        tryVerify(() => Quick.lastCall("minecraft", "versions") !== null && Quick.lastCall("ai_keys") !== null,
                  Quick.ms(5000))
        Quick.answer("minecraft", "versions", versions)
        Quick.answer("ai_keys", "get", keys)
    }

    // A finished run reads the key settings again.
    function answerRun(value) {
        Quick.answer("launcher_ai", undefined, value)
        Quick.answer("ai_keys", "get", keys)
    }

    Component {
        id: assistantComponent
        InstanceAssistant {}
    }

    readonly property var instance: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })

    function mod(id, title, reason) {
        return { projectId: id, slug: id, title: title, reason: reason }
    }

    function cleanup() {
        UiTheme.settings = ({})
        if (store)
            store.destroy()
        store = null
    }

    function shot(dialog, name, theme) {
        tryCompare(dialog, "settled", true, Quick.ms(5000))
        wait(300)
        Quick.shoot(grabImage(testCase), "assistant-" + name + "-" + theme)
    }

    function test_shots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_shots(data) {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        UiTheme.settings = ({ theme: data.theme, motion: false })
        makeStore(data.theme)
        const dialog = assistantComponent.createObject(testCase, { store: store })
        dialog.show(instance, "")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answerOpening()
        shot(dialog, "modpack-empty", data.theme)

        dialog.chooseTask("discover")
        shot(dialog, "discover-empty", data.theme)

        dialog.chooseTask("modpack")
        dialog.prompt.text = "A cosy farming pack with cooking and new crops"
        dialog.generate("")
        const now = Date.now()
        dialog.run.steps = [{ phase: "connecting", at: now - 4000 }, { phase: "intent", at: now - 3500 },
                            { phase: "catalog", at: now - 3000, detailKey: "progress.catalogCandidates",
                              values: { count: 42 } },
                            { phase: "generation", at: now - 1500 }]
        dialog.run.elapsed = 4
        shot(dialog, "running", data.theme)

        const before = { name: "Farm life", gameVersion: "1.21.1", loader: "fabric",
                         mods: [mod("a", "Lumen Lanterns", "Warm light for barns"), mod("b", "Garden Beds", "Raised beds"),
                                mod("c", "Night Watch", "Mobs at night")] }
        answerRun({ variants: [before] })
        dialog.refinement.text = "No combat, more cooking"
        dialog.generate("No combat, more cooking")
        answerRun({ variants: [
            { name: "Farm life, calmer", description: "Crops, kitchens and quiet nights", gameVersion: "1.21.1",
              loader: "fabric", requestedCount: 12,
              mods: [mod("a", "Lumen Lanterns", "Warm light for barns"), mod("b", "Garden Beds", "Raised beds"),
                     mod("d", "Potion Pouch", "Keeps the kitchen tidy")] },
            { name: "Farm life, tiny", gameVersion: "1.21.1", loader: "fabric",
              mods: [mod("b", "Garden Beds", "Raised beds")] }] })
        dialog.toggle("d")
        shot(dialog, "pack-changes", data.theme)
        dialog.close()
        dialog.destroy()
    }

    function test_taskShots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_taskShots(data) {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        UiTheme.settings = ({ theme: data.theme, motion: false })
        makeStore(data.theme)
        const dialog = assistantComponent.createObject(testCase, { store: store })
        dialog.show(instance, "server")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answerOpening()
        dialog.address = "play.example.net"
        dialog.report = { address: "play.example.net", motd: "A friendly tech server", advertisedVersion: "Forge 1.21.1",
                          versions: ["1.21.1"], loader: "forge", advertisedMods: ["create", "jei", "waystones"],
                          truncated: false }
        dialog.chooseServerVersion()
        dialog.loader = "forge"
        dialog.variants = [{ name: "play.example.net", gameVersion: "1.21.1", loader: "forge",
                             mods: [mod("create", "Create", "Advertised as create"),
                                    mod("jei", "Just Enough Items", "Advertised as jei")] }]
        dialog.choosePlan(dialog.variants[0], 0)
        shot(dialog, "server-plan", data.theme)

        dialog.chooseTask("logs")
        dialog.run.result = {
            summary: "The game stopped while loading the world: one mod needs a newer library.",
            confidence: "high",
            causes: [{ title: "Missing dependency", confidence: "high",
                       evidence: "Mod 'Lumen Lanterns' requires 'cloth-config' 15.0 or later" }],
            steps: ["Update Cloth Config", "Start the game again"],
            changes: [{ operation: "update", title: "Cloth Config", filename: "cloth-config-14.jar",
                        reason: "Lumen Lanterns needs version 15" }]
        }
        dialog.run.steps = [{ phase: "done", at: Date.now() }]
        shot(dialog, "logs-result", data.theme)

        dialog.chooseTask("migrate")
        dialog.editTarget("1.21.4", "auto")
        dialog.migrationPlan = { planId: "m1", gameVersion: "1.21.4", loader: "fabric",
                                 files: [{ key: "a", title: "Lumen Lanterns", status: "compatible", enabled: true }] }
        tryCompare(dialog.migration, "retained", true, Quick.ms(5000))
        dialog.migration.finished = { instance: { id: "alpha-2", name: "Alpha 1.21.4", gameVersion: "1.21.4" },
                                      warnings: [] }
        dialog.instance = Object.assign({}, instance, { id: "alpha-2", name: "Alpha 1.21.4", gameVersion: "1.21.4" })
        dialog.scrollMigration()
        shot(dialog, "migration-finished", data.theme)
        dialog.close()
        dialog.destroy()
    }
}
