import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The release poster: channel, tint and texts from the loaded messages, the
// floored type sizes, the poster's decode size, thumbnail mode and a missing
// poster file.
Item {
    id: root
    width: 1100
    height: 700

    // The store as the poster sees it: the host's texts and assets.
    // The window over the fake core (not started) as the store, one for the
    // whole case: every page made here reads it to the end.
    property var shell: null
    Component { id: artComponent; VynReleaseArt { store: root.shell } }

    TestCase {
        name: "ReleaseArt"
        when: windowShown

        function initTestCase() { root.shell = Product.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            i18n.messages = { "interface.update": "Update", "copy.banner.release": "Release",
                              "copy.banner.snapshot": "Snapshot" }
        }

        function art(props) { return createTemporaryObject(artComponent, root, Object.assign({ height: 192 }, props)) }
        function text(item, name) { return Quick.byName(item, name) }

        function test_channel_data() {
            return [
                { tag: "stable", release: { channel: "stable" }, channel: "stable", tint: "#d0b3ff", banner: "RELEASE" },
                { tag: "candidate, key missing", release: { channel: "candidate" }, channel: "candidate", tint: "#f3d3a4", banner: "" },
                { tag: "other case", release: { channel: "Stable" }, channel: "snapshot", tint: "#71d1c9", banner: "SNAPSHOT" },
                { tag: "beta", release: { channel: "beta" }, channel: "snapshot", tint: "#71d1c9", banner: "SNAPSHOT" },
                { tag: "null", release: null, channel: "snapshot", tint: "#71d1c9", banner: "SNAPSHOT" },
            ]
        }

        function test_channel(data) {
            const item = art({ width: 400, release: data.release })
            compare(item.channel, data.channel)
            compare(String(item.tint), data.tint)
            compare(text(item, "release-art-banner").text, data.banner)
            compare(text(item, "release-art-update").text, "UPDATE")
            verify(Quick.findItem(item, i => i instanceof Image && String(i.source).endsWith("release-" + data.channel + ".png")))
            tryVerify(() => item.ready, Quick.ms(5000))
        }

        function test_sizes_data() {
            return [
                { tag: "100 px", width: 100, label: "1.0", update: 11, version: 16 },
                { tag: "one character at 1000 px", width: 1000, label: "A", update: 45, version: 120 },
                { tag: "empty at 1000 px", width: 1000, label: "", update: 45, version: 120 },
                { tag: "12 characters at 800 px", width: 800, label: "1.21.4-pre10", update: 36, version: 52 },
                { tag: "the 144 cap", width: 3000, label: "2", update: 56, version: 144 },
                { tag: "fraction dropped", width: 312, label: "1.0", update: 14, version: 37 },
            ]
        }

        function test_sizes(data) {
            const item = art({ width: data.width, release: { release: data.label, channel: "stable" } })
            compare(text(item, "release-art-update").font.pixelSize, data.update)
            compare(text(item, "release-art-label").font.pixelSize, data.version)
            compare(text(item, "release-art-label").text, data.label)
            const poster = Quick.findItem(item, i => i instanceof Image && i.fillMode === Image.PreserveAspectCrop)
            compare(poster.sourceSize.width, Math.ceil(data.width * 1.25))
            compare(poster.verticalAlignment, Image.AlignTop)
            verify(poster.asynchronous)
        }

        function test_thumbnail() {
            const item = art({ width: 96, height: 72, thumbnail: true, release: { release: "1.4", channel: "stable" } })
            verify(!text(item, "release-art-label").visible)
            verify(!text(item, "release-art-logo").visible)
            const label = text(item, "release-art-thumbnail")
            verify(label.visible)
            compare(label.text, "1.4")
            compare(label.font.pixelSize, 11)
        }

        function test_missingPosterLeavesTheTexts() {
            const item = art({ width: 400, assetsFolder: Qt.resolvedUrl("empty-assets/"),
                               release: { release: "1.4", channel: "stable" } })
            wait(100)
            verify(!item.ready)
            compare(text(item, "release-art-label").text, "1.4")
        }
    }
}
