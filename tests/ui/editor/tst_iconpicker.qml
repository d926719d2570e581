import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The icon scene picker over the real store, with the bridge's real composer
// and palette behind the fake core: listing, opening, composing, uploads and
// what it hands over.
TestCase {
    id: testCase
    name: "IconPicker"
    when: windowShown

    // Three blocks, a tool that is flat item art, and a category the picker does not list.
    readonly property var smallCatalog: [
        { id: "b1", src: "/assets/instance-icons/grass_block.png", category: "blocks", name: "Grass Block" },
        { id: "item-amethyst_pick", src: "/assets/instance-icons/item-iron_pickaxe.png", category: "tools", name: "Pick" },
        { id: "b2", src: "/assets/instance-icons/dirt.png", category: "blocks", name: "Amethyst dirt" },
        { id: "foreign", src: "/assets/instance-icons/cobblestone.png", category: "spawn", name: "Amethyst egg" },
        { id: "b3", src: "/assets/instance-icons/stone.png", category: "blocks", name: "Stone" }
    ]

    property var store: null
    property var picker: null
    property var handedOver: []

    function init() {
        fakes.reset()
        i18n.testSetMessages({ "iconName.b1": "Grass", "iconName.b2": "Dirt", "iconName.b3": "Amethyst Cluster",
                               "iconName.item-amethyst_pick": "Pickaxe", "interface.icons": "Icons:",
                               "iconScene.failed": "No icon" })
        core.testSetIconCatalog(smallCatalog)
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        picker = makePicker()
        handedOver = []
    }

    function cleanup() {
        if (picker)
            picker.destroy()
        if (store)
            store.destroy()
        picker = null
        store = null
    }

    function makePicker() {
        const component = Qt.createComponent("qrc:/qt/qml/VynLauncher/qml/IconPicker.qml")
        verify(component.status === Component.Ready, component.errorString())
        const made = component.createObject(store.contentItem, { store: store })
        made.selected.connect((image, scene) => handedOver = handedOver.concat([{ image: image, scene: scene }]))
        return made
    }

    function item(name) { return Quick.byName(picker.contentItem, name) }
    function ids(rows) { return rows.map(row => row.id) }
    function compositions() { return journal.entries.filter(e => e === "core.composeInstanceIcon").length }

    function showAndWait(image, scene, tint) {
        picker.show(image, scene, tint)
        tryCompare(picker, "opened", true, Quick.ms(5000))
        picker.customising = true
        const panel = item("icon-scene-customization")
        tryVerify(() => panel.height >= item("icon-scene-controls").implicitHeight - 0.5, Quick.ms(5000))
    }

    function test_rows() {
        showAndWait("", null, "")
        compare(ids(picker.rows()), ["b1", "item-amethyst_pick", "b2", "b3"])
        compare(item("icon-scene-count").text, "Icons: 4")
        picker.category = "blocks"
        compare(ids(picker.rows()), ["b1", "b2", "b3"])
        picker.category = "tools"
        tryCompare(item("icon-scene-count"), "text", "Icons: 1", Quick.ms(5000))
        picker.category = "spawn"
        compare(picker.rows(), [])
    }

    function test_search_data() {
        return [
            { tag: "any case, by translated name, name or id", query: "AMETHYST", rows: ["item-amethyst_pick", "b2", "b3"] },
            { tag: "a trailing blank is part of the query", query: "amethyst ", rows: ["b2", "b3"] },
            { tag: "nothing", query: "zzz", rows: [] }
        ]
    }

    function test_search(data) {
        showAndWait("", null, "")
        const search = item("instance-icon-search")
        search.forceActiveFocus()
        search.text = data.query
        compare(ids(picker.rows()), data.rows)
        tryCompare(item("icon-scene-count"), "text", "Icons: " + data.rows.length, Quick.ms(5000))
        // A new opening starts from the whole list.
        picker.close()
        showAndWait("", null, "")
        compare(search.text, "")
        compare(picker.rows().length, 4)
    }

    function test_openEmpty() {
        showAndWait("", null, "")
        compare([picker.preview, picker.selectedImage, picker.sourceImage], ["", "", ""])
        compare(String(picker.backgroundColor), "#e24c76")
        compare(picker.composed, false)
        verify(!item("icon-scene-preview").visible)
        verify(!item("icon-scene-accept").enabled)
        verify(!item("icon-scene-original").enabled)
        verify(!item("icon-scene-palette").enabled)
        // Scene controls change the settings but render nothing without a picture.
        mouseClick(item("icon-scene-light-right"))
        compare(picker.light, "right")
        compare(compositions(), 0)
        compare(picker.preview, "")

        picker.close()
        showAndWait("", null, "#53d1a2")
        compare(String(picker.backgroundColor), "#53d1a2")
        compare(picker.light, "left")
    }

    function test_openAsset() {
        showAndWait("/assets/instance-icons/dirt.png", null, "")
        compare(picker.preview, core.assets + "instance-icons/dirt.png")
        compare(picker.sourceImage, core.assetPath("instance-icons/dirt.png"))
        tryCompare(item("icon-scene-preview"), "status", Image.Ready, Quick.ms(5000))
        mouseClick(item("icon-scene-accept"))
        compare(handedOver, [{ image: "/assets/instance-icons/dirt.png", scene: null }])
        tryCompare(picker, "visible", false, Quick.ms(5000))
    }

    function test_storedSceneHandedBackUnchanged() {
        showAndWait("", null, "")
        picker.choose(smallCatalog[1])
        picker.rotation = 10
        mouseClick(item("icon-scene-light-right"))
        const image = picker.selectedImage
        const scene = JSON.parse(JSON.stringify(picker.selectionScene))
        compare([scene.rotation, scene.relief, scene.block, scene.light], [10, true, false, "right"])
        picker.close()

        showAndWait(image, scene, "#000000")
        compare([String(picker.backgroundColor), picker.rotation, picker.relief, picker.block, picker.shadow, picker.light,
                 picker.composed], ["#e24c76", 10, true, false, true, "right", true])
        compare(picker.sourceImage, scene.source)
        // The matching swatch is checked.
        const swatches = Quick.findAll(item("icon-scene-controls"), i => i.width === 28 && i.height === 28 && i.checked === true)
        compare(swatches.length, 1)
        mouseClick(item("icon-scene-accept"))
        compare(handedOver.length, 1)
        compare(handedOver[0].image, image)
        compare(handedOver[0].scene, scene)
    }

    function test_webIconGoesThroughTheStore() {
        showAndWait("https://cdn.example/pack.png", null, "")
        // Never fetched by the preview itself, never a composition source.
        compare(picker.preview, "")
        compare(picker.sourceImage, "")
        verify(!item("icon-scene-preview").visible)
        const request = Quick.lastCall("minecraft", "icon")
        verify(request)
        compare(request.args.args.url, "https://cdn.example/pack.png")
        core.reply(request.id, core.assets + "instance-icons/stone.png")
        compare(picker.preview, core.assets + "instance-icons/stone.png")
        compare(picker.sourceImage, "")
        mouseClick(item("icon-scene-accept"))
        compare(handedOver, [{ image: "https://cdn.example/pack.png", scene: null }])
        tryCompare(picker, "visible", false, Quick.ms(5000))
        // Once cached, the store answers at once, before the dialog opens.
        showAndWait("https://cdn.example/pack.png", null, "")
        compare(picker.preview, core.assets + "instance-icons/stone.png")

        // Any other address shows the glyph.
        showAndWait("file:///etc/passwd", null, "")
        compare([picker.preview, picker.sourceImage, picker.selectedImage], ["", "", "file:///etc/passwd"])
    }

    function test_lateWebPictureDoesNotCoverANewerChoice() {
        showAndWait("https://cdn.example/late.png", null, "#3bbf82")
        const request = Quick.lastCall("minecraft", "icon")
        verify(request)
        picker.choose(smallCatalog[0])
        const chosen = picker.preview
        verify(chosen.startsWith("data:image/png;base64,"))
        core.reply(request.id, core.assets + "instance-icons/stone.png")
        compare(picker.preview, chosen)
        compare(picker.selectedImage, chosen)
    }

    function test_chooseAndCompose_data() {
        return [
            { tag: "block", entry: 0, relief: false, block: true },
            { tag: "item art", entry: 1, relief: true, block: false }
        ]
    }

    function test_chooseAndCompose(data) {
        showAndWait("", null, "#3bbf82")
        picker.rotation = 15
        picker.shadow = false
        picker.light = "right"
        picker.choose(smallCatalog[data.entry])
        compare([picker.relief, picker.block, picker.rotation, picker.shadow, picker.light, picker.composed],
                [data.relief, data.block, 0, true, "right", true])
        verify(picker.selectedImage.startsWith("data:image/png;base64,"))
        compare(picker.preview, picker.selectedImage)
        compare(picker.selectionScene.color, "#3bbf82")
        // Later compositions start from the prepared picture.
        verify(picker.sourceImage.startsWith("data:image/png;base64,"))
        compare(picker.sourceImage, picker.selectionScene.source)
        tryCompare(item("icon-scene-preview"), "status", Image.Ready, Quick.ms(5000))
        compare(item("icon-scene-preview").cache, false)
        compare(item("icon-scene-preview").sourceSize, Qt.size(256, 256))
    }

    function test_failedCompositionKeepsThePair() {
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        const image = picker.selectedImage
        const scene = picker.selectionScene
        picker.choose({ id: "broken", src: "/assets/instance-icons/catalog.json", category: "blocks" })
        compare(picker.error, "No icon")
        verify(item("icon-scene-error").visible)
        compare([picker.selectedImage, picker.preview, picker.selectionScene], [image, image, scene])
        // An entry outside the assets leaves no source and says nothing.
        picker.choose({ id: "outside", src: "/assets/../../../etc/hostname", category: "blocks" })
        compare(picker.selectedImage, image)
        picker.choose(smallCatalog[2])
        compare(picker.error, "")
    }

    function test_rotation() {
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        const right = item("icon-scene-rotate-right")
        const left = item("icon-scene-rotate-left")
        for (let i = 0; i < 6; ++i)
            mouseClick(right)
        compare(picker.rotation, 30)
        compare(picker.selectionScene.rotation, 30)
        verify(!right.enabled)
        compare(item("icon-scene-rotation").text, "30°")
        for (let i = 0; i < 12; ++i)
            mouseClick(left)
        compare(picker.rotation, -30)
        verify(!left.enabled && right.enabled)
        compare(item("icon-scene-rotation").text, "-30°")
    }

    function test_upload() {
        const path = testHost.temporaryPath("upload.png")
        verify(testHost.writeImage(path, 40, 30))
        showAndWait("", null, "#428fd3")
        core.testPickAnswer = path
        mouseClick(item("icon-scene-upload"))
        verify(journal.entries.indexOf("core.pickImage:interface.image") >= 0, journal.entries)
        compare(picker.composed, false)
        compare(picker.selectionScene, null)
        verify(picker.selectedImage.startsWith("data:image/png;base64,"))
        verify(picker.sourceImage.startsWith("data:image/png;base64,"))
        const plainImage = picker.selectedImage
        verify(item("icon-scene-original").selected)

        // The upload is not kept: with the file gone it still composes.
        verify(testHost.removeFile(path))
        mouseClick(item("icon-scene-shadow"))
        compare(picker.composed, true)
        compare(picker.selectionScene.color, "#428fd3")
        compare(picker.selectionScene.relief || picker.selectionScene.block, false)
        mouseClick(item("icon-scene-original"))
        compare(picker.composed, false)
        compare(picker.selectionScene, null)
        compare(picker.selectedImage, plainImage)
        mouseClick(item("icon-scene-accept"))
        compare(handedOver, [{ image: plainImage, scene: null }])
    }

    function test_refusedUpload_data() {
        return [
            { tag: "2 MiB and a byte", width: 32, height: 32, bytes: 2 * 1024 * 1024 + 1 },
            { tag: "2049 pixels wide", width: 2049, height: 8, bytes: 0 },
            { tag: "not an image", text: "just text" },
            { tag: "missing file", missing: true },
            { tag: "empty path", empty: true }
        ]
    }

    function test_refusedUpload(data) {
        const path = testHost.temporaryPath("refused.png")
        testHost.removeFile(path)
        if (data.text)
            verify(testHost.writeText(path, data.text))
        else if (!data.missing && !data.empty)
            verify(testHost.writeImage(path, data.width, data.height, data.bytes))
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        picker.rotation = 5
        const before = [picker.selectedImage, picker.preview, picker.sourceImage, JSON.stringify(picker.selectionScene),
                        picker.rotation, picker.composed]
        compare(picker.importImage(data.empty ? "" : path), false)
        compare(picker.error, data.empty ? "" : "No icon")
        compare([picker.selectedImage, picker.preview, picker.sourceImage, JSON.stringify(picker.selectionScene),
                 picker.rotation, picker.composed], before)
        testHost.removeFile(path)
    }

    function test_cancelledPickChangesNothing() {
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        const before = compositions()
        const image = picker.selectedImage
        core.testPickAnswer = ""
        picker.upload()
        compare(compositions(), before)
        compare(picker.selectedImage, image)
        compare(picker.error, "")
    }

    function test_palette() {
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        mouseClick(item("icon-scene-palette"))
        const colours = picker.imageColors
        verify(colours.length > 0 && colours.length <= 6, JSON.stringify(colours))
        for (const colour of colours)
            verify(/^#[0-9a-f]{6}$/.test(colour), colour)
        const first = item("icon-scene-palette-0")
        verify(first)
        verify(waitForRendering(first, Quick.ms(5000)))
        verify(!item("icon-scene-palette-" + colours.length))
        mouseClick(first)
        compare(String(picker.backgroundColor), colours[0])
        compare(picker.selectionScene.color, colours[0])
        verify(first.chosen)
        // A colour change keeps the list; a new picture empties it.
        compare(picker.imageColors, colours)
        picker.choose(smallCatalog[2])
        compare(picker.imageColors, [])
    }

    function test_randomize() {
        core.testSetIconCatalog(null)
        showAndWait("", null, "")
        mouseClick(item("icon-scene-random"))
        compare(picker.error, "")
        verify(picker.colors.indexOf(picker.selectionScene.color) >= 0)
        compare(picker.selectionScene.color, String(picker.backgroundColor))
        compare([picker.rotation, picker.relief, picker.block, picker.light],
                [picker.selectionScene.rotation, picker.selectionScene.relief, picker.selectionScene.block,
                 picker.selectionScene.light])
        verify(picker.customising)

        const image = picker.selectedImage
        core.testSetIconCatalog([{ id: "vector", src: "/assets/minecraft.svg", category: "blocks" }])
        mouseClick(item("icon-scene-random"))
        compare(picker.error, "No icon")
        compare(picker.selectedImage, image)
    }

    function test_cancelEmitsNothing() {
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        mouseClick(item("icon-scene-light-right"))
        mouseClick(item("icon-scene-cancel"))
        tryCompare(picker, "visible", false, Quick.ms(5000))
        showAndWait("", null, "")
        picker.choose(smallCatalog[0])
        picker.close()
        tryCompare(picker, "visible", false, Quick.ms(5000))
        compare(handedOver, [])
    }

    function test_hiddenPickerHoldsNoCells() {
        const grid = item("instance-icon-grid")
        compare(grid.count, 0)
        showAndWait("", null, "")
        tryCompare(grid, "count", 4, Quick.ms(5000))
        const cell = item("instance-icon-b1")
        verify(cell)
        const image = Quick.byName(cell, "instance-icon-image")
        compare(image.sourceSize, Qt.size(64, 64))
        verify(image.asynchronous && !image.smooth)
        compare(String(image.source), "file://" + core.assetPath("instance-icons/grass_block.png"))
        compare(grid.cacheBuffer, 164)
        picker.close()
        tryCompare(picker, "visible", false, Quick.ms(5000))
        compare(grid.count, 0)
        compare(item("instance-icon-b1"), null)
    }

    // A large catalogue keeps only the cells in view and the cache buffer alive.
    function test_cellsAlive() {
        const large = []
        for (let i = 0; i < 5000; ++i) {
            const entry = smallCatalog[i % 5]
            large.push({ id: "e" + i, src: entry.src, category: i % 5 === 3 ? "blocks" : entry.category, name: "E " + i })
        }
        core.testSetIconCatalog(large)
        showAndWait("", null, "")
        const grid = item("instance-icon-grid")
        // 5,000 rows take long under the sanitizer: the cap only bounds a hang.
        tryCompare(grid, "count", 5000, Quick.ms(30000))
        verify(waitForRendering(grid, Quick.ms(30000)))
        const columns = Math.max(1, Math.floor(grid.width / grid.cellWidth))
        const rows = Math.ceil(grid.height / grid.cellHeight) + 1 + 2 * Math.ceil(grid.cacheBuffer / grid.cellHeight)
        const alive = Quick.findAll(grid.contentItem, i => String(i.objectName).startsWith("instance-icon-e")).length
        verify(alive > 0 && alive <= columns * rows, alive + " cells for " + columns + " × " + rows)
    }

    function openAndSearch(catalog) {
        core.testSetIconCatalog(catalog)
        picker.show("", null, "")
        tryCompare(picker, "opened", true, Quick.ms(5000))
        item("instance-icon-search").text = "s"
        waitForRendering(item("instance-icon-grid"), Quick.ms(1000))
        picker.close()
        tryCompare(picker, "visible", false, Quick.ms(5000))
    }

    function benchmark_openAndSearchShipped() {
        openAndSearch(null)
    }

    function benchmark_openAndSearch5000() {
        const large = []
        const shipped = core.iconCatalog
        for (let i = 0; i < 5000; ++i) {
            const entry = shipped[i % shipped.length]
            large.push({ id: entry.id + "-" + i, src: entry.src, category: entry.category, name: entry.name })
        }
        openAndSearch(large)
    }

    // One swatch click is one 256-pixel composition; the 95th percentile is printed.
    function benchmark_swatchClick() {
        core.testSetIconCatalog(null)
        showAndWait("", null, "")
        picker.choose(core.iconCatalog[0])
        const times = []
        for (let i = 0; i < 40; ++i) {
            const started = Date.now()
            picker.compose(() => picker.backgroundColor = picker.colors[i % 12])
            times.push(Date.now() - started)
        }
        // The bridge's composition alone, for comparison.
        const composing = []
        const scene = picker.sceneOfSettings()
        for (let i = 0; i < 40; ++i) {
            const started = Date.now()
            core.composeInstanceIcon(scene.source, { color: picker.colors[i % 12], block: true })
            composing.push(Date.now() - started)
        }
        const p95 = list => list.sort((a, b) => a - b)[Math.floor(list.length * 0.95)]
        console.log("BENCH icons swatch p95 " + p95(times) + " ms, composition alone p95 " + p95(composing) + " ms")
    }
}
