import QtQuick
import QtTest
import VynLauncher

TestCase {
    name: "IconComposition"

    property var originalRandom
    property var sequence: []

    // A stand-in for the bridge: records its calls; answers an empty map for an
    // empty source or an invalid colour, as the bridge does.
    function fakeCore(catalog, missing) {
        return {
            iconCatalog: catalog,
            composed: [],
            resolved: [],
            assetPath: function (relative) {
                this.resolved.push(relative)
                return missing ? "" : "/opt/vyn/assets/" + relative
            },
            composeInstanceIcon: function (source, settings) {
                this.composed.push({ source: source, settings: settings })
                if (source === "" || !/^#[0-9a-f]{6}$/.test(String(settings.color)))
                    return {}
                return { source: "data:image/png;base64,SOURCE:" + source, image: "data:image/png;base64,ICON" }
            }
        }
    }

    function entry(id, category, src) {
        return { id: id, category: category, src: src === undefined ? "/assets/instance-icons/" + id + ".png" : src }
    }

    function useSequence(numbers) {
        sequence = numbers.slice()
        IconComposition.randomNumber = function () {
            if (sequence.length === 0)
                throw new Error("more random numbers drawn than expected")
            return sequence.shift()
        }
    }

    function initTestCase() {
        originalRandom = IconComposition.randomNumber
    }

    function cleanup() {
        IconComposition.randomNumber = originalRandom
    }

    function test_renderNormalisesTheScene_data() {
        return [
            { tag: "defaults", scene: { source: "s", color: "#123456" },
              settings: { color: "#123456", rotation: 0, relief: false, block: false, shadow: true, light: "left" } },
            { tag: "empty light and zero rotation", scene: { source: "s", color: "#123456", light: "", rotation: 0 },
              settings: { color: "#123456", rotation: 0, relief: false, block: false, shadow: true, light: "left" } },
            { tag: "given values", scene: { source: "s", color: "#abcdef", light: "right", rotation: -15, relief: 1, block: "yes", shadow: false },
              settings: { color: "#abcdef", rotation: -15, relief: true, block: true, shadow: false, light: "right" } },
            { tag: "shadow off only when exactly false", scene: { source: "s", color: "#123456", shadow: 0, rotation: null },
              settings: { color: "#123456", rotation: 0, relief: false, block: false, shadow: true, light: "left" } }
        ]
    }

    function test_renderNormalisesTheScene(data) {
        const core = fakeCore([])
        const result = IconComposition.render(core, data.scene)
        compare(core.composed.length, 1)
        compare(core.composed[0].source, "s")
        compare(core.composed[0].settings, data.settings)
        verify(!("plain" in core.composed[0].settings))
        compare(result.icon, "data:image/png;base64,ICON")
        // The stored scene carries the prepared picture, not the path it came from.
        const expected = Object.assign({ source: "data:image/png;base64,SOURCE:s" }, data.settings)
        compare(result.iconScene, expected)
        compare(Object.keys(result.iconScene), ["source", "color", "rotation", "relief", "block", "shadow", "light"])
    }

    function test_renderFails_data() {
        return [
            { tag: "invalid colour", scene: { source: "s", color: "not a colour" } },
            { tag: "missing picture", scene: { source: "", color: "#123456" } },
            { tag: "no source", scene: { color: "#123456" } }
        ]
    }

    function test_renderFails(data) {
        compare(IconComposition.render(fakeCore([]), data.scene), null)
    }

    function test_randomWithoutPictures_data() {
        return [
            { tag: "empty", catalog: [] },
            { tag: "unreadable", catalog: undefined },
            { tag: "no png entries", catalog: [entry("a", "blocks", "/assets/a.webp"), entry("b", "blocks", ""),
                                               { id: "c", category: "blocks" }, null, "junk"] }
        ]
    }

    function test_randomWithoutPictures(data) {
        useSequence([0.5, 0.5, 0.5, 0.5])
        const core = fakeCore(data.catalog)
        compare(IconComposition.random(core, "#123456"), null)
        compare(core.composed.length, 0)
    }

    function test_randomItem() {
        const core = fakeCore([entry("stone", "blocks"), entry("item-apple", "food"), entry("item-bread", "food"),
                               entry("dirt", "blocks"), entry("x", "blocks", "/assets/x.svg")])
        // category food, its second entry, rotation -10, light on the right
        useSequence([0.99, 0.6, 0.0, 0.7])
        const result = IconComposition.random(core, "#e24c76")
        compare(sequence.length, 0)
        compare(core.resolved, ["instance-icons/item-bread.png"])
        compare(core.composed[0].source, "/opt/vyn/assets/instance-icons/item-bread.png")
        compare(result.iconScene, {
            source: "data:image/png;base64,SOURCE:/opt/vyn/assets/instance-icons/item-bread.png",
            color: "#e24c76", rotation: -10, relief: true, block: false, shadow: true, light: "right"
        })
    }

    function test_randomBlock() {
        const core = fakeCore([entry("stone", "blocks"), entry("item-apple", "food"), entry("dirt", "blocks")])
        // category blocks, its second entry, light on the left; no rotation is drawn
        useSequence([0.2, 0.5, 0.3])
        const result = IconComposition.random(core, "#37b6b5")
        compare(sequence.length, 0)
        compare(core.resolved, ["instance-icons/dirt.png"])
        compare(result.iconScene.rotation, 0)
        compare(result.iconScene.relief, false)
        compare(result.iconScene.block, true)
        compare(result.iconScene.shadow, true)
        compare(result.iconScene.light, "left")
    }

    function test_randomRotation_data() {
        return [
            { tag: "-10", draw: 0.0, rotation: -10 },
            { tag: "-5", draw: 0.2, rotation: -5 },
            { tag: "0", draw: 0.5, rotation: 0 },
            { tag: "5", draw: 0.79, rotation: 5 },
            { tag: "10", draw: 0.999, rotation: 10 }
        ]
    }

    function test_randomRotation(data) {
        useSequence([0, 0, data.draw, 0])
        const result = IconComposition.random(fakeCore([entry("item-bow", "combat")]), "#123456")
        compare(result.iconScene.rotation, data.rotation)
    }

    // The category is drawn first, so a small category is as likely as a large one.
    function test_randomCategoryIsFair() {
        const catalog = []
        for (let i = 0; i < 100; ++i)
            catalog.push(entry("block" + i, "blocks"))
        catalog.push(entry("item-a", "items"), entry("item-b", "items"))
        const core = fakeCore(catalog)
        useSequence([0.49, 0.99, 0.5])
        compare(IconComposition.random(core, "#123456").iconScene.block, true)
        compare(core.resolved, ["instance-icons/block99.png"])
        useSequence([0.51, 0.0, 0.5, 0.5])
        compare(IconComposition.random(core, "#123456").iconScene.relief, true)
        compare(core.resolved[1], "instance-icons/item-a.png")
    }

    function test_randomUsesRealRandomness() {
        const core = fakeCore([entry("stone", "blocks"), entry("item-apple", "food")])
        const rotations = {}
        const lights = {}
        let items = 0
        for (let i = 0; i < 400; ++i) {
            const scene = IconComposition.random(core, "#123456").iconScene
            if (scene.relief) {
                ++items
                rotations[scene.rotation] = true
            } else {
                compare(scene.rotation, 0)
            }
            lights[scene.light] = true
        }
        verify(items > 100 && items < 300, "items drawn: " + items)
        compare(Object.keys(rotations).map(Number).sort(function (a, b) { return a - b }), [-10, -5, 0, 5, 10])
        compare(Object.keys(lights).sort(), ["left", "right"])
    }

    function test_randomPictureMissing() {
        useSequence([0, 0, 0])
        const core = fakeCore([entry("stone", "blocks")], true)
        compare(IconComposition.random(core, "#123456"), null)
        compare(core.composed[0].source, "")
    }
}
