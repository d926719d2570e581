import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The main window as the player first sees it, in the dark and the light
// theme, written to build/screenshots/ for a look by eye. The frame must paint
// its own surfaces in the theme's colours.
TestCase {
    id: testCase
    name: "MainWindowScreenshots"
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

    function test_screenshot_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshot(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve" } })
        verify(store.visible)
        compare(store.width, 1280)
        compare(store.height, 840)
        compare(UiTheme.light, data.theme === "light")
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        // Let the tab selection and the backdrop settle into their first frames.
        wait(400)

        // The free part of the title bar and the rail's body are the base colour;
        // the rail's border is the line colour.
        const painted = image => Qt.colorEqual(image.pixel(640, 4), UiTheme.base) && Qt.colorEqual(image.pixel(46, 600), UiTheme.base)
                                 && Qt.colorEqual(image.pixel(8, 600), UiTheme.line)
        const image = Quick.grabWhen(testCase, store.contentItem, painted)
        compare(image.width, 1280)
        compare(image.height, 840)
        Quick.shoot(image, "main-window-" + data.theme)
        verify(Qt.colorEqual(image.pixel(640, 4), UiTheme.base), String(image.pixel(640, 4)))
        verify(Qt.colorEqual(image.pixel(46, 600), UiTheme.base), String(image.pixel(46, 600)))
        verify(Qt.colorEqual(image.pixel(8, 600), UiTheme.line), String(image.pixel(8, 600)))
    }

    // A dozen instances as a player's library holds them: pinned ones, fresh
    // ones never played, groups, pictures and a composed icon.
    function libraryFixture() {
        const day = 86400
        const now = Math.floor(new Date(2024, 2, 5, 12).getTime() / 1000)
        const scene = { source: core.assetPath("instance-icons/diamond_ore.png"), color: "#439b83", rotation: 5, shadow: true }
        return [
            { id: "sky", name: "Skyblock Classic", pinned: true, color: "amber", icon: "/assets/instance-icons/grass_block.png",
              gameVersion: "1.21.1", loader: "fabric", createdAt: now - 90 * day, lastPlayed: now - day },
            { id: "tech", name: "Tech Frontier", pinned: true, color: "mint", iconScene: scene, cardStyle: "tinted",
              versionLabel: "1.20.1 · Create", loader: "forge", createdAt: now - 2 * day, group: "Modded" },
            { id: "vanilla", name: "Vanilla Survival", color: "blue", icon: "/assets/instance-icons/crafting_table.png",
              gameVersion: "1.21.4", loader: "", createdAt: now - 300 * day, lastPlayed: now - 3 * day },
            { id: "magic", name: "Arcane Paths", color: "amethyst", icon: "/assets/instance-icons/enderman_head.png",
              gameVersion: "1.20.1", loader: "neoforge", createdAt: now - 40 * day, lastPlayed: now - 12 * day, group: "Modded" },
            { id: "fresh", name: "Fresh Start", color: "rose", icon: "/assets/instance-icons/dirt.png",
              gameVersion: "1.21.1", loader: "quilt", createdAt: now - 3600 },
            { id: "speed", name: "Speedrun Practice <b>1.16</b>", color: "red", icon: "/assets/instance-icons/furnace.png",
              gameVersion: "1.16.1", loader: "fabric", createdAt: now - 500 * day, lastPlayed: now - 30 * day, group: "Practice" },
            { id: "build", name: "Creative Builds", color: "cyan", icon: "/assets/instance-icons/bricks.png", cardStyle: "minimal",
              gameVersion: "1.21.4", loader: "", createdAt: now - 120 * day, lastPlayed: now - 5 * day },
            { id: "horror", name: "Cave Dweller", color: "graphite", icon: "/assets/instance-icons/creeper_head.png",
              gameVersion: "1.19.2", loader: "forge", createdAt: now - 60 * day, lastPlayed: now - 45 * day },
            { id: "farm", name: "Cozy Farming Valley With A Very Long Name", color: "lime",
              icon: "/assets/instance-icons/gold_block.png", gameVersion: "1.20.1", loader: "fabric",
              createdAt: now - 10 * day, lastPlayed: now - 2 * day, group: "Modded" },
            { id: "pvp", name: "PvP Arena", color: "coral", icon: "/assets/instance-icons/iron_block.png",
              gameVersion: "1.8.9", loader: "", createdAt: now - 900 * day, lastPlayed: now - 200 * day, group: "Practice" },
            { id: "space", name: "Stellar Voyage", color: "indigo", icon: "/assets/instance-icons/emerald_block.png",
              gameVersion: "1.20.1", loader: "forge", createdAt: now - 6 * 3600 },
            { id: "sea", name: "Ocean Explorer", color: "teal", icon: "/assets/instance-icons/glass.png",
              gameVersion: "1.21.1", loader: "neoforge", createdAt: now - 20 * day, lastPlayed: now - 8 * day }
        ]
    }

    function test_library_data() {
        return [
            { tag: "dark grid", theme: "dark", layout: "grid" },
            { tag: "light grid", theme: "light", layout: "grid" },
            { tag: "dark list", theme: "dark", layout: "list" },
            { tag: "light list", theme: "light", layout: "list" }
        ]
    }

    function test_library(data) {
        store = Quick.createWindow()
        // The grid across the page: no sidebar, no quick-launch block above it.
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve",
                                            language: "en", libraryLayout: data.layout,
                                            workspaceLayouts: { minecraft: { sidebar: false, quickLaunch: false } } } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, libraryFixture())
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        wait(400)
        const grid = Quick.byName(store.contentItem, "library-grid")
        verify(Quick.findAll(grid, item => item.objectName === "instance-card-body").length > 0)
        // The first card's surface is painted in the theme.
        const first = Quick.byName(grid, "instance-slot-sky")
        const corner = first.mapToItem(store.contentItem, first.width / 2, first.height - 4)
        const surface = UiTheme.surface
        const near = shown => Math.abs(shown.r - surface.r) < 0.03 && Math.abs(shown.g - surface.g) < 0.03
                              && Math.abs(shown.b - surface.b) < 0.03
        const image = Quick.grabWhen(testCase, store.contentItem, image => near(image.pixel(corner.x, corner.y)))
        Quick.shoot(image, "library-" + data.theme + "-" + data.layout)
        const shown = image.pixel(corner.x, corner.y)
        verify(near(shown), String(shown) + " " + String(surface))
    }

    // A dozen installed files of mixed kinds on an instance's page, one of them
    // selected and one switched off, and the page of a kind with nothing yet.
    function instanceFiles() {
        const mod = (filename, title, extra) => Object.assign({ kind: "mod", filename: filename, title: title, enabled: true,
                                                               size: 245760, version: "1.0.0", source: "modrinth" }, extra || {})
        return [
            mod("sodium.jar", "Sodium", { version: "0.6.0", projectId: "p-sodium", icon: "/assets/instance-icons/diamond_ore.png" }),
            mod("lithium.jar", "Lithium", { version: "0.14.3", projectId: "p-lithium" }),
            mod("iris.jar.disabled", "Iris Shaders", { enabled: false, version: "1.8.1" }),
            mod("modmenu.jar", "Mod Menu", { version: "11.0.2", projectId: "p-menu" }),
            mod("local-tweaks.jar", "local-tweaks <i>beta</i>", { version: "", source: "", size: 4096 }),
            mod("journeymap.jar", "JourneyMap", { version: "6.0.0", size: 6291456 }),
            mod("appleskin.jar", "AppleSkin", { version: "3.0.5" }),
            mod("ferritecore.jar", "FerriteCore", { version: "7.0.0", size: 120000 }),
            mod("entityculling.jar", "Entity Culling", { version: "1.7.2" }),
            { kind: "resourcepack", filename: "faithful.zip", title: "Faithful 32x", enabled: true, size: 9437184 },
            { kind: "shader", filename: "complementary.zip", title: "Complementary", enabled: true, size: 1048576 },
            { kind: "datapack", world: "Survival", filename: "trees.zip", title: "Better Trees", enabled: true, size: 20480 }
        ]
    }

    function test_instancePage_data() {
        return [
            { tag: "dark", theme: "dark", kind: "mod", name: "instance-page" },
            { tag: "light", theme: "light", kind: "mod", name: "instance-page" },
            { tag: "dark empty", theme: "dark", kind: "resourcepack", name: "instance-page-empty", files: [] },
            { tag: "light empty", theme: "light", kind: "resourcepack", name: "instance-page-empty", files: [] }
        ]
    }

    function test_instancePage(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve", language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, libraryFixture())
        verify(waitForRendering(store.contentItem, Quick.ms(2000)))
        store.selectInstance(store.instances[0])
        store.openDetail()
        for (const call of Quick.calls("minecraft", "files"))
            core.reply(call.id, data.files || instanceFiles(), "")
        if (data.files)
            store.content.chooseKind(data.kind)
        else
            store.content.toggleSelection(store.files[1], false)
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        wait(500)
        const image = grabImage(store.contentItem)
        Quick.shoot(image, data.name + "-" + data.theme)
        const empty = Quick.byName(store.contentItem, "files-empty")
        compare(empty.visible, data.files !== undefined)
    }

    // One frame of the hand-off flight: a card's art on its way to the banner.
    function test_flight_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_flight(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve", language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, libraryFixture())
        verify(waitForRendering(store.contentItem, Quick.ms(2000)))
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        const card = Quick.byName(store.library.grid, "instance-slot-vanilla")
        store.openInstanceFrom(card, store.instances.find(i => i.id === "vanilla"))
        for (const call of Quick.calls("minecraft", "files"))
            core.reply(call.id, instanceFiles(), "")
        tryVerify(() => store.handoff.armed, Quick.ms(5000))
        const armed = Date.now()
        wait(60)
        // A flight lasts a good third of a second; a machine that stalled
        // longer finds it landed.
        if (Quick.stillBefore(armed, 250))
            verify(store.handoff.active)
        Quick.shoot(grabImage(store.contentItem), "instance-flight-" + data.theme)
        tryCompare(store.handoff, "active", false, Quick.ms(5000))
    }

    // The delete confirmation of the window names the instance and offers the
    // danger button while nothing else runs.
    function test_deleteConfirmation() {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        store.instanceTarget = { id: "sky", name: "Sky <b>Pack</b>" }
        const confirm = store.confirmInstanceDelete
        confirm.open()
        tryCompare(confirm, "opened", true, Quick.ms(5000))
        wait(400)
        const root = store.contentItem.parent
        Quick.shoot(grabImage(root), "delete-confirmation")
        compare(confirm.title, "Delete instance")
        compare(confirm.message, "Sky <b>Pack</b>")
        verify(confirm.actionEnabled)
        store.busy = true
        verify(!confirm.actionEnabled)
        confirm.close()
    }

    // The lower dock idle and mid-transfer with a trail, the selection bar and
    // the undo notice, in both themes.
    function test_launchDock_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_launchDock(data) {
        store = Quick.createWindow()
        // Without the sidebar the dock shows in the library.
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve",
                                            language: "en", workspaceLayouts: { minecraft: { sidebar: false } } } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, libraryFixture())
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        wait(300)
        verify(store.launchDock.visible)
        Quick.shoot(grabImage(store.contentItem), "launch-dock-idle-" + data.theme)

        store.launchInstance(store.current)
        core.push("progress", { stage: "Checking the game files", total: 412, done: 412 })
        core.push("progress", { stage: "Preparing the game runtime", detail: "runtime/vyn-game-standin",
                                transferred: 1048576, totalBytes: 4194304 })
        wait(350)
        core.push("progress", { stage: "Preparing the game runtime", detail: "runtime/vyn-game-standin",
                                transferred: 1572864, totalBytes: 4194304 })
        tryVerify(() => store.launchDock.height >= 112, Quick.ms(5000))
        wait(300)
        Quick.shoot(grabImage(store.contentItem), "launch-dock-launching-" + data.theme)
        core.reply(Quick.lastCall("minecraft", "launch").id, null)

        store.undoState = { kind: "deleted", name: "Cave Dweller" }
        tryCompare(store.undoNotice, "reveal", 1, Quick.ms(5000))
        wait(200)
        Quick.shoot(grabImage(store.contentItem), "undo-notice-" + data.theme)
        store.undoState = null

        store.librarySelecting = true
        store.librarySelection = ["sky", "tech", "magic"]
        wait(300)
        Quick.shoot(grabImage(store.contentItem), "selection-bar-" + data.theme)
    }

    // The comparison of two instances and the restore points of one, in both themes.
    function test_libraryDialogs_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_libraryDialogs(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve",
                                            language: "en", motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, libraryFixture())
        tryCompare(store, "pendingEntrances", 0, Quick.ms(3000))
        const root = store.contentItem.parent

        store.librarySelection = ["sky", "magic"]
        store.showComparison()
        const comparison = store.surfaces.instanceComparison
        tryCompare(comparison, "opened", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "library_compare").id, {
            settings: [
                { label: "interface.minecraftVersion", left: "1.21.1", right: "1.20.1", same: false },
                { label: "library.loader", left: "fabric", right: "neoforge", same: false },
                { label: "instances.memory", left: "4", right: "8", same: false },
                { label: "library.javaOverride", left: "", right: "/opt/java-21/bin/java", same: false }
            ],
            files: [
                { title: "Sodium", status: "version", left: { filename: "sodium-0.6.0.jar", enabled: true }, right: { filename: "sodium-0.5.11.jar", enabled: true } },
                { title: "Lithium", status: "disabled", left: { filename: "lithium.jar", enabled: true }, right: { filename: "lithium.jar.disabled", enabled: false } },
                { title: "Create <i>Mod</i>", status: "rightOnly", left: null, right: { filename: "create-6.0.jar", enabled: true } },
                { title: "Fresh Animations", status: "leftOnly", left: { filename: "fresh.zip", enabled: true }, right: null }
            ]
        })
        wait(400)
        Quick.shoot(grabImage(root), "instance-comparison-" + data.theme)
        comparison.close()

        store.showRecovery(store.instances[0])
        const recovery = store.surfaces.instanceRecovery
        tryCompare(recovery, "opened", true, Quick.ms(5000))
        const now = Date.now() / 1000
        core.reply(Quick.lastCall("minecraft", "recovery_list").id, {
            entries: [
                { kind: "checkpoint", key: "sky-2", name: "Skyblock Classic", gameVersion: "1.21.1", loader: "fabric", savedAt: now - 3600 },
                { kind: "checkpoint", key: "sky-1", name: "Skyblock Classic", gameVersion: "1.21.1", loader: "fabric", savedAt: now - 86400 * 3 },
                { kind: "deleted", key: "old", name: "Skyblock Classic", gameVersion: "1.20.4", loader: "fabric", savedAt: now - 86400 * 20 }
            ],
            events: [], unreadable: 1
        })
        wait(400)
        Quick.shoot(grabImage(root), "instance-recovery-" + data.theme)
        recovery.close()
    }
}
