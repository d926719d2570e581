import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The four result views in their main states, dark and light, written to
// build/screenshots/ for a look by eye.
TestCase {
    id: testCase
    name: "AssistantReviewShots"
    width: 900
    height: 1250
    visible: true
    when: windowShown

    KitStandIn { id: kit }
    Component { id: packComponent; PackPlanReview { x: 20; y: 20; width: 860 } }
    Component { id: serverComponent; ServerImportReview { x: 20; y: 20; width: 860 } }
    Component { id: logComponent; LogAnalysisResult { x: 20; y: 20; width: 860 } }
    Component { id: migrationComponent; MigrationReview { x: 20; y: 20; width: 860 } }

    Rectangle { anchors.fill: parent; color: UiTheme.base }

    property var store: null
    property var shown: null

    function init() {
        UiMotion.enabled = false
        store = Assistant.createStore(kit)
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (shown)
            shown.destroy()
        shown = null
        UiTheme.settings = ({})
        Assistant.finish(store)
        store = null
        UiMotion.enabled = true
    }

    function shoot(name, light) {
        wait(300)
        grabImage(testCase).save(screenshotDirectory + "/" + name + "-" + (light ? "light" : "dark") + ".png")
    }

    function themes() {
        return [{ tag: "dark", light: false }, { tag: "light", light: true }]
    }

    function mods(prefix, count) {
        const list = []
        const reasons = ["Faster chunk rendering", "Shows where you are going", "Keeps your inventory tidy",
                         "Adds more ambient sound", "Better performance on large worlds"]
        for (let i = 0; i < count; ++i)
            list.push({ projectId: prefix + i, slug: prefix + "-mod-" + i, title: "Example Mod " + prefix.toUpperCase() + i,
                        reason: reasons[i % reasons.length], icon: i % 2 === 0 ? "/assets/minecraft.svg" : "" })
        return list
    }

    function test_pack_data() { return themes() }

    function test_pack(data) {
        UiTheme.settings = data.light ? { theme: "light" } : ({})
        const variants = [
            { name: "Performance and comfort", gameVersion: "1.21.1", loader: "fabric", description: "Light mods that keep the game fast.", mods: mods("a", 6) },
            { name: "Adventure", gameVersion: "1.21.1", loader: "neoforge", requestedCount: 8, mods: mods("b", 4) },
            { name: "Building", gameVersion: "1.21.1", loader: "quilt", mods: mods("c", 3) }
        ]
        const previous = { name: "Before", gameVersion: "1.21.1", loader: "fabric", mods: mods("a", 4).concat(mods("z", 2)) }
        shown = packComponent.createObject(testCase, { store: store, variants: variants, previousPlan: previous,
                                                       selected: ["a0", "a1", "a3", "a5"], requestedCount: 10,
                                                       plan: variants[0] })
        shoot("pack-review-refined", data.light)
    }

    function test_server_data() { return themes() }

    function test_server(data) {
        UiTheme.settings = data.light ? { theme: "light" } : ({})
        const published = []
        for (let i = 0; i < 14; ++i)
            published.push("published-mod-" + i + (i === 5 ? "-with-a-rather-long-name-that-keeps-going" : ""))
        const variants = [
            { name: "Everything published", loader: "forge", mods: mods("s", 3) },
            { name: "Client side only", loader: "forge", mods: mods("t", 2) }
        ]
        shown = serverComponent.createObject(testCase, {
            store: store, variants: variants, plan: variants[0], selected: ["s0", "s2"], selectedIndex: 0,
            report: { address: "play.example.net:25565", motd: "A friendly survival server <b>no markup</b>",
                      advertisedVersion: "1.20.1", loader: "forge", truncated: true, advertisedMods: published }
        })
        shoot("server-review-plan", data.light)
    }

    function test_log_data() { return themes() }

    function test_log(data) {
        UiTheme.settings = data.light ? { theme: "light" } : ({})
        shown = logComponent.createObject(testCase, {
            store: store, reviewExpanded: true,
            result: {
                summary: "The game stopped while loading a mod that needs a newer loader.",
                causes: [
                    { confidence: "high", title: "Example Mod needs a newer loader", evidence: "[main/ERROR] Mod example requires loader 0.16 or later\n<img src=x>" },
                    { confidence: "medium", title: "Two mods change the same screen", evidence: "" }
                ],
                steps: ["Update the loader in the instance settings.", "Start the game again.", "Send the new log if it still fails."],
                changes: [
                    { operation: "update", title: "Update Example Mod", reason: "The installed file is for an older game version.", evidence: "Caused by: java.lang.NoSuchMethodError" },
                    { operation: "install", title: "Install Library API", reason: "Two mods need it.", evidence: "" },
                    { operation: "rename", title: "Rename the world", reason: "Not something the launcher can do." }
                ]
            }
        })
        shoot("log-review-result", data.light)
    }

    function migrationPlan() {
        return { planId: "shot", sourceName: "Survival with friends", sourceVersion: "1.20.1", gameVersion: "1.21.1", loader: "fabric",
                 files: [
                     { key: "mod/sodium.jar", status: "exact", title: "Sodium", version: "0.6.0", enabled: true, kind: "mod", icon: "/assets/minecraft.svg" },
                     { key: "mod/old.jar", status: "alternative", sameAuthor: true, title: "Newer Map", originalTitle: "Old Map", enabled: true, kind: "mod" },
                     { key: "mod/other.jar", status: "alternative", sameAuthor: false, title: "Another Minimap", originalTitle: "Minimap", enabled: true, kind: "mod" },
                     { key: "mod/gone.jar", status: "missing", title: "gone.jar", enabled: true, kind: "mod" },
                     { key: "resourcepack/faithful.zip", status: "exact", title: "Faithful", enabled: false, kind: "resourcepack" },
                     { key: "shader/soft.zip", status: "exact", title: "Soft Shadows", version: "2.1", enabled: true, kind: "shader" }
                 ] }
    }

    function test_migration_data() {
        const list = []
        for (const theme of themes()) {
            for (const state of ["choosing", "confirming", "finished"])
                list.push({ tag: state + " " + theme.tag, light: theme.light, state: state })
        }
        return list
    }

    function test_migration(data) {
        UiTheme.settings = data.light ? { theme: "light" } : ({})
        shown = migrationComponent.createObject(testCase, { store: store, plan: migrationPlan() })
        if (data.state === "confirming")
            shown.confirmUpdate()
        if (data.state === "finished") {
            shown.apply("copy")
            Quick.answer("minecraft", "migration_apply", {
                instance: { id: "copy", name: "Survival with friends (1.21.1 Fabric)", gameVersion: "1.21.1" },
                warnings: ["Left out: gone.jar", "Skipped dependency: Library API"], backup: true })
        }
        shoot("migration-review-" + data.state, data.light)
    }
}
