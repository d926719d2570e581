import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 400
    height: 400

    Component {
        id: railComponent
        NavigationTabs { x: 100; y: 40 }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: navItemComponent; VynNavItem { text: "Section"; glyph: "folder" } }

    TestCase {
        name: "NavigationTabs"
        when: windowShown

        function rows(n) {
            const all = [ { id: "library", icon: "play", label: "common.play" }, { id: "vyn-updates", icon: "book", label: "navigation.updates" },
                          { id: "vyn-profile", icon: "user", label: "navigation.profile" }, { id: "vyn-mods", icon: "mods", label: "interface.addOns" } ]
            return all.slice(0, n)
        }
        function highlight(rail) { return rail.children.find(c => c.objectName === "navigation-selection") }
        function tab(rail, id) { return findChild(rail, "navigation-" + id) }
        function spring(rail) { return rail.data.find(d => d.stiffness !== undefined) }

        function cleanup() {
            UiTheme.settings = {}
            UiMotion.enabled = true
            i18n.useCatalogue("en")
        }

        function test_heights_data() {
            return [ { tag: "none", n: 0, height: 0 }, { tag: "one", n: 1, height: 50 },
                     { tag: "three", n: 3, height: 190 }, { tag: "four", n: 4, height: 260 } ]
        }

        function test_heights(data) {
            const rail = createTemporaryObject(railComponent, root, { items: rows(data.n) })
            compare(rail.implicitWidth, 56)
            compare(rail.implicitHeight, data.height)
            compare(highlight(rail).visible, data.n > 0)
        }

        function test_defaults() {
            const rail = createTemporaryObject(railComponent, root)
            compare(rail.items.map(r => r.id), ["library", "catalog", "news"])
            compare(rail.selectedIndex, 0)
            verify(tab(rail, "catalog"))
            compare(tab(rail, "catalog").uiSoundCue, "switch")
        }

        function test_clickCurrentTabStillChooses() {
            const rail = createTemporaryObject(railComponent, root, { value: "catalog" })
            const spy = createTemporaryObject(spyComponent, root, { target: rail, signalName: "chosen" })
            mouseClick(tab(rail, "catalog"))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "catalog")
            mouseClick(tab(rail, "news"))
            compare(spy.signalArguments[1][0], "news")
            compare(rail.value, "catalog", "the rail does not change its value itself")
        }

        function test_unknownValueHidesHighlight() {
            const rail = createTemporaryObject(railComponent, root, { value: "settings" })
            compare(rail.selectedIndex, -1)
            verify(!highlight(rail).visible)
            compare(spring(rail).target, 0)
            const glyph = tab(rail, "library").contentItem.children[0]
            compare(glyph.color.toString(), UiTheme.muted.toString())
        }

        function test_highlightMotion_data() {
            return [
                { tag: "calm", style: "calm", motion: true, glides: true, stiffness: 640, damping: 51 },
                { tag: "spring", style: "spring", motion: true, glides: true, stiffness: 480, damping: 30 },
                { tag: "minimal jumps", style: "minimal", motion: true, glides: false, stiffness: 640, damping: 51 },
                { tag: "motion off jumps", style: "calm", motion: false, glides: false, stiffness: 640, damping: 51 }
            ]
        }

        function test_highlightMotion(data) {
            UiTheme.settings = { motionStyle: data.style }
            UiMotion.enabled = data.motion
            const rail = createTemporaryObject(railComponent, root)
            const s = spring(rail)
            compare(highlight(rail).y, 0, "starts in place")
            compare(s.stiffness, data.stiffness)
            compare(s.damping, data.damping)
            rail.value = "news"
            compare(s.target, 140)
            if (data.glides) {
                verify(highlight(rail).y < 140)
                tryCompare(highlight(rail), "y", 140, Quick.ms(5000))
            } else {
                compare(highlight(rail).y, 140)
            }
            const glyph = tab(rail, "news").contentItem.children[0]
            compare(glyph.color.toString(), UiTheme.accent.toString())
        }

        function test_labelsFromMessages() {
            i18n.testSetMessages({ "common.play": "Play" })
            const rail = createTemporaryObject(railComponent, root, { items: rows(2), value: "library" })
            compare(tab(rail, "library").text, "Play")
            compare(tab(rail, "library").Accessible.name, "Play")
            compare(tab(rail, "vyn-updates").text, "navigation.updates", "a key without a message shows itself")
            compare(tab(rail, "library").Accessible.checked, true)
            compare(tab(rail, "vyn-updates").Accessible.checked, false)
            i18n.testSetMessages({ "common.play": "Spielen" })
            compare(tab(rail, "library").text, "Spielen")
        }

        function test_navItemSelection() {
            const item = createTemporaryObject(navItemComponent, root, { selected: true, selectionSurface: false })
            const surface = item.background.children[0]
            verify(!surface.visible)
            compare(item.contentItem.children[0].color.toString(), UiTheme.accent.toString())
            compare(item.contentItem.children[1].color.toString(), UiTheme.text.toString())
            item.selectionSurface = true
            verify(surface.visible)
            item.selected = false
            compare(item.contentItem.children[1].color.toString(), UiTheme.muted.toString())
        }
    }
}
