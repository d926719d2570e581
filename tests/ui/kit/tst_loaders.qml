import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 400
    height: 300

    Component { id: pixelComponent; PixelLoader {} }
    Component {
        id: surfaceComponent
        SurfaceLoader { componentName: "VynText.qml" }
    }

    TestCase {
        name: "Loaders"
        when: windowShown

        function cleanup() { UiMotion.enabled = true }

        function dots(loader) {
            const holder = loader.children[0].children[0].children[0]
            return holder.item ? holder.item.children.filter(c => c.color !== undefined) : []
        }

        function test_pixelSize() {
            const loader = createTemporaryObject(pixelComponent, root)
            compare(loader.implicitWidth, 19)
            compare(loader.implicitHeight, 19)
            compare(dots(loader).length, 9)
            loader.dotSize = 8
            loader.dotGap = 4
            compare(loader.gridSide, 32)
            tryCompare(loader, "implicitHeight", 32, Quick.ms(5000))
            compare(dots(loader)[0].width, 8)
            compare(dots(loader)[4].x, 12)
        }

        function test_label() {
            const loader = createTemporaryObject(pixelComponent, root, { text: "Working" })
            const row = loader.children[0]
            const label = row.children[1]
            verify(label.visible)
            compare(label.x, 19 + 10)
            compare(loader.implicitWidth, 19 + 10 + label.implicitWidth)
            verify(label.active)
            loader.active = false
            verify(!label.active)
        }

        function test_playing() {
            const loader = createTemporaryObject(pixelComponent, root)
            verify(Window.window.active)
            verify(loader.playing)
            tryVerify(() => dots(loader)[3].opacity > 0.5, Quick.ms(1000), "the middle row's left dot leads the wave")
            UiMotion.enabled = false
            verify(!loader.playing)
            compare(dots(loader)[3].opacity, 0.15)
            UiMotion.enabled = true
            verify(loader.playing)
            loader.active = false
            verify(!loader.playing)
            loader.active = true
            loader.visible = false
            verify(!loader.playing)
            compare(dots(loader).length, 0, "the grid exists only while visible")
            loader.visible = true
            compare(dots(loader).length, 9)
            for (const dot of dots(loader))
                compare(dot.opacity, 0.15)
        }

        function test_playingFollowsWindow() {
            const loader = createTemporaryObject(pixelComponent, root)
            verify(loader.playing)
            const window = Window.window
            window.hide()
            tryVerify(() => !loader.playing, Quick.ms(2000))
            window.show()
            window.requestActivate()
            tryVerify(() => loader.playing, Quick.ms(2000))
        }

        function test_surfaceLoader() {
            const store = { name: "store" }
            const loader = createTemporaryObject(surfaceComponent, root, { store: store })
            compare(loader.active, false)
            compare(loader.item, null)
            compare(loader.status, Loader.Null)
            ignoreWarning(/non-existent property "store"/)
            loader.active = true
            verify(loader.item, "created synchronously")
            compare(loader.source.toString(), "qrc:/qt/qml/VynLauncher/qml/VynText.qml")
            const first = loader.item
            ignoreWarning(/non-existent property "store"/)
            first.text = "state of the first surface"
            loader.active = false
            compare(loader.item, null)
            loader.active = true
            verify(loader.item)
            verify(loader.item !== first)
            compare(loader.item.text, "")
        }

        function test_surfaceLoaderInitialStore() {
            // A surface with a store property receives it before its own start-up code runs.
            const loader = createTemporaryObject(surfaceComponent, root, { componentName: "SurfaceLoader", store: "the store" })
            compare(loader.item, null)
            loader.active = true
            verify(loader.item)
            compare(loader.item.store, "the store")
        }

        function test_surfaceLoaderRejectsPaths_data() {
            return [ { tag: "parent", name: "../Secret.qml" }, { tag: "url", name: "file:///tmp/Evil.qml" },
                     { tag: "lower case", name: "friends.qml" }, { tag: "empty", name: "" } ]
        }

        function test_surfaceLoaderRejectsPaths(data) {
            if (data.name !== "")
                ignoreWarning(new RegExp("not a component of the module"))
            const loader = createTemporaryObject(surfaceComponent, root, { componentName: data.name })
            loader.active = true
            compare(loader.item, null)
            compare(loader.source.toString(), "")
        }
    }
}
