import QtQuick
import QtQuick.Window
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The assembly art and its preview over a small stand-in store: which content
// icons show, the compact tile, the hidden icon while the flight carries the
// instance, preview buttons kept across a reorder and an inactive strip.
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

    QtObject {
        id: standIn
        property var handoff: null
        property var shown: []
        function instanceColor(instance) { return "#5b9fff" }
        function icon(instance) { return "" }
        function showContentDetails(file) { shown = shown.concat([file.filename]) }
        function loadContentIcon(url, done) {}
    }

    Component { id: artComponent; AssemblyArt { store: standIn } }
    Component { id: previewComponent; AssemblyPreview { store: standIn } }

    function row(name, extra) {
        return Object.assign({ kind: "mod", filename: name + ".jar", title: name, enabled: true, icon: "/assets/" + name + ".png" }, extra || {})
    }

    readonly property var seven: [
        row("a", { enabled: false }), row("b"), row("c", { icon: "", iconUrl: "https://example.org/c.png" }),
        row("d", { icon: "" }), row("e"), row("f", { enabled: false }), row("g"), row("h")
    ]

    function cleanup() {
        UiMotion.enabled = true
        standIn.handoff = null
        standIn.shown = []
    }

    function names(list) { return list.map(f => f.filename) }

    function test_contentPicksEnabledWithPictures() {
        const art = createTemporaryObject(artComponent, stage.contentItem, { files: seven })
        const preview = createTemporaryObject(previewComponent, stage.contentItem, { files: seven })
        compare(names(art.content), ["b.jar", "c.jar", "e.jar"])
        compare(names(preview.content), ["b.jar", "c.jar", "e.jar"])
        const second = findChild(art, "assembly-content-1")
        verify(second)
        mouseClick(second)
        compare(standIn.shown, ["c.jar"])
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
        const art = createTemporaryObject(artComponent, stage.contentItem, { files: seven, compact: data.compact, instance: instance })
        compare(findChild(art, "assembly-content-0") !== null, data.buttons)
        const tile = findChild(art, "assembly-tile")
        compare(tile.color.a > 0, data.tile)
        compare(art.iconAnchor.width, data.icon)
    }

    function test_carriedIconHides() {
        const art = createTemporaryObject(artComponent, stage.contentItem, { instance: { id: "x", name: "X" } })
        verify(art.iconAnchor.foreground)
        standIn.handoff = { active: true, instanceId: "other" }
        verify(art.iconAnchor.foreground)
        standIn.handoff = { active: true, instanceId: "x" }
        verify(!art.iconAnchor.foreground)
        compare(art.iconAnchor.opacity, 0)
        standIn.handoff = null
        verify(art.iconAnchor.foreground)
    }

    function test_previewKeepsButtonsAndFadesNewOnes() {
        const preview = createTemporaryObject(previewComponent, stage.contentItem, { files: [row("a"), row("b")], active: true })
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
        const preview = createTemporaryObject(previewComponent, stage.contentItem, { files: [row("a")], active: false })
        const a = findChild(preview, "assembly-preview-0")
        tryCompare(a, "opacity", 0, Quick.ms(5000))
        verify(!a.enabled)
        mouseClick(a)
        compare(standIn.shown, [])
        preview.active = true
        tryCompare(a, "opacity", 1, Quick.ms(5000))
        mouseClick(a)
        compare(standIn.shown, ["a.jar"])
    }
}
