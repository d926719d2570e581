import QtQuick
import QtQuick.Window
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The assembly art and its preview over the real window and the fake core:
// which content icons show, the compact tile, the hidden icon while the
// window's hand-off flight carries the instance, preview buttons kept across a
// reorder and an inactive strip.
TestCase {
    id: testCase
    name: "Assembly"
    width: 400
    height: 300
    when: windowShown

    // The test case itself is not shown here: items that must be visible live in a window of their own.
    Window {
        id: stage
        width: 500
        height: 500
        visible: true
    }

    property var store: null
    property var made: []
    function make(component, properties) {
        const item = component.createObject(stage.contentItem, properties)
        made.push(item)
        return item
    }

    Component { id: artComponent; AssemblyArt { store: testCase.store } }
    Component { id: previewComponent; AssemblyPreview { store: testCase.store } }

    function row(name, extra) {
        return Object.assign({ kind: "mod", filename: name + ".jar", title: name, enabled: true, icon: "/assets/" + name + ".png" }, extra || {})
    }

    readonly property var seven: [
        row("a", { enabled: false }), row("b"), row("c", { icon: "", iconUrl: "https://example.org/c.png" }),
        row("d", { icon: "" }), row("e"), row("f", { enabled: false }), row("g"), row("h")
    ]

    function init() {
        fakes.reset()
        store = Quick.createWindow({ width: 900, height: 700 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        tryVerify(() => store.handoff !== null, Quick.ms(5000), "the shell and its flight are built")
    }

    function cleanup() {
        UiMotion.enabled = true
        // The parts go before the window they read.
        for (const item of made)
            item.destroy()
        made = []
        wait(0)
        store.destroy()
        store = null
    }

    function names(list) { return list.map(f => f.filename) }
    // The file the window's details dialog shows, or "" while none is shown.
    function shown() {
        const dialog = store.surfaces.fileDetails
        return dialog && dialog.visible && dialog.file ? dialog.file.filename : ""
    }

    function test_contentPicksEnabledWithPictures() {
        const art = make(artComponent, { files: seven })
        const preview = make(previewComponent, { files: seven })
        compare(names(art.content), ["b.jar", "c.jar", "e.jar"])
        compare(names(preview.content), ["b.jar", "c.jar", "e.jar"])
        const second = findChild(art, "assembly-content-1")
        verify(second)
        mouseClick(second)
        tryVerify(() => shown() === "c.jar", Quick.ms(5000))
    }

    function test_compactAndComposedTiles_data() {
        return [
            { tag: "full plain", compact: false, scene: null, buttons: true, tile: true, icon: 96 },
            { tag: "full composed", compact: false, scene: { color: "#439b83" }, buttons: true, tile: false, icon: 112 },
            { tag: "compact plain", compact: true, scene: null, buttons: false, tile: false, icon: 96 },
            { tag: "compact composed", compact: true, scene: { color: "#439b83" }, buttons: false, tile: false, icon: 112 }
        ]
    }

    function test_compactAndComposedTiles(data) {
        const instance = { id: "x", name: "X", iconScene: data.scene }
        const art = make(artComponent, { files: seven, compact: data.compact, instance: instance })
        compare(findChild(art, "assembly-content-0") !== null, data.buttons)
        const tile = findChild(art, "assembly-tile")
        compare(tile.color.a > 0, data.tile)
        compare(art.iconAnchor.width, data.icon)
    }

    function test_carriedIconHides() {
        const art = make(artComponent, { instance: { id: "x", name: "X" } })
        const handoff = store.handoff
        verify(art.iconAnchor.foreground)
        handoff.instanceId = "other"
        handoff.active = true
        verify(art.iconAnchor.foreground)
        handoff.instanceId = "x"
        verify(!art.iconAnchor.foreground)
        compare(art.iconAnchor.opacity, 0)
        handoff.active = false
        verify(art.iconAnchor.foreground)
    }

    function test_previewKeepsButtonsAndFadesNewOnes() {
        const preview = make(previewComponent, { files: [row("a"), row("b")], active: true })
        const b = findChild(preview, "assembly-preview-1")
        tryCompare(b, "opacity", 1, Quick.ms(5000))
        preview.files = [row("b"), row("a"), row("c")]
        compare(findChild(preview, "assembly-preview-0"), b)
        compare(b.opacity, 1)
        const c = findChild(preview, "assembly-preview-2")
        verify(c.opacity < 1, String(c.opacity))
        tryCompare(c, "opacity", 1, Quick.ms(5000))
    }

    function test_inactivePreviewTakesNoClicks() {
        const preview = make(previewComponent, { files: [row("a")], active: false })
        const a = findChild(preview, "assembly-preview-0")
        tryCompare(a, "opacity", 0, Quick.ms(5000))
        verify(!a.enabled)
        mouseClick(a)
        wait(0)
        compare(shown(), "")
        preview.active = true
        tryCompare(a, "opacity", 1, Quick.ms(5000))
        mouseClick(a)
        tryVerify(() => shown() === "a.jar", Quick.ms(5000))
    }
}
