import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The catalogue page with results and their icons in the main window, in the
// dark and the light theme, written to build/screenshots/ for a look by eye.
TestCase {
    name: "CatalogScreenshots"
    when: windowShown

    property var store: null

    readonly property var titles: [
        ["Lumen Lanterns", "Lighting that follows the player through caves and mines.", ["decoration", "utility"]],
        ["Copper Courier", "Pipes and couriers that carry items between chests.", ["technology", "storage"]],
        ["Quiet Caves", "Calmer cave sounds and fewer bats.", ["game_mechanics", "mobs"]],
        ["Swift Chunks", "Faster chunk building and steadier frame times.", ["optimization"]],
        ["Tidy Hotbar", "Sorts the hotbar and the inventory with one key.", ["gui", "utility"]],
        ["Ember Forge", "A smithy block for tempered tools.", ["equipment", "technology"]],
        ["Wandering Roads", "Paved roads that link villages across biomes.", ["worldgen", "adventure"]],
        ["Arcane Shelves", "Bookshelves that store enchanted books.", ["magic", "storage"]]
    ]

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

    function picture(n) {
        return Qt.resolvedUrl("../../fixtures/catalog/pictures/cdn.vyn.test/modrinth/mr00%1.png".arg(1001 + n))
    }

    function test_screenshot_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshot(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve" } })
        const instance = { id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" }
        store.instances = [instance]
        store.current = instance
        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(2000))
        const page = store.catalog
        verify(page.active)

        const categories = ["decoration", "utility", "technology", "storage", "game_mechanics", "mobs", "optimization",
                            "gui", "equipment", "worldgen", "adventure", "magic"]
        core.reply(Quick.lastCall("minecraft", "categories").id,
                   categories.map(name => ({ name: name, project_type: "mod" })))
        core.reply(Quick.lastCall("minecraft", "identify_files").id, [{ projectId: "mr001003", kind: "mod" }])
        core.reply(Quick.lastCall("minecraft", "worlds").id, ["Home"])
        tryVerify(() => Quick.lastCall("minecraft", "search") !== null, Quick.ms(2000))
        const hits = titles.map((row, n) => ({
            project_id: "mr00" + (1001 + n), slug: row[0].toLowerCase().replace(" ", "-"), title: row[0],
            author: ["Ada Brook", "Tomas Vel", "Mira Stone"][n % 3], description: row[1], categories: row[2],
            downloads: Math.round(1000000 / (n + 1)), provider: "modrinth",
            icon_url: "https://cdn.vyn.test/modrinth/mr00%1.png".arg(1001 + n)
        }))
        core.reply(Quick.lastCall("minecraft", "search").id, { hits: hits, total_hits: 34 })
        // The icons come through the store's cache, answered with the fixture's pictures.
        const answered = {}
        tryVerify(() => {
            for (const call of Quick.calls("minecraft", "icon")) {
                if (answered[call.id])
                    continue
                const n = Number(/mr00(\d+)\.png$/.exec(call.args.args.url)[1]) - 1001
                answered[call.id] = true
                core.reply(call.id, picture(n))
            }
            return Object.keys(store.pictures.contentIconCache).length >= 4 && store.pictures.contentIconActive === 0
                   && store.pictures.contentIconQueue.length === 0
        }, Quick.ms(3000))
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        wait(500)

        const image = grabImage(store.contentItem)
        compare(image.width, 1280)
        compare(image.height, 840)
        Quick.shoot(image, "catalog-" + data.theme)
    }
}
