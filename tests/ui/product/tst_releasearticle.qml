import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The release article: which links open, its size against the window, the
// scroll reset on every opening and the order of close and allUpdates.
Item {
    id: root
    width: 1000
    height: 700

    // The window over the fake core (not started) as the store, one for the
    // whole case: every page made here reads it to the end.
    property var shell: null
    Component { id: articleComponent; VynReleaseArticle { store: root.shell } }

    TestCase {
        name: "ReleaseArticle"
        when: windowShown

        function initTestCase() { root.shell = Product.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            UiMotion.enabled = false
        }
        function cleanup() { UiMotion.enabled = true }

        function article() { return createTemporaryObject(articleComponent, root) }
        function open(dialog, release) {
            dialog.show(release)
            tryVerify(() => dialog.opened, Quick.ms(5000))
        }
        function longRelease(name) {
            let text = "# Notes\n"
            for (let i = 0; i < 80; ++i)
                text += "- change number " + i + "\n"
            return { release: name, channel: "stable", issuedAt: 1710504000, changelog: text }
        }

        function test_links_data() {
            return [
                { tag: "https", link: "https://example.org/notes", opens: true },
                { tag: "HTTPS", link: "HTTPS://EXAMPLE.ORG/notes", opens: true },
                { tag: "http", link: "http://example.org/notes", opens: false },
                { tag: "mailto", link: "mailto:team@example.org", opens: false },
                { tag: "anchor", link: "#a", opens: false },
                { tag: "relative", link: "notes/1.html", opens: false },
                { tag: "file", link: "file:///etc/passwd", opens: false },
                { tag: "javascript", link: "javascript:alert(1)", opens: false },
                { tag: "https without host", link: "https:///path", opens: false },
            ]
        }

        function test_links(data) {
            const dialog = article()
            open(dialog, { release: "1", channel: "stable", changelog: "text" })
            Quick.byName(dialog.contentItem, "vyn-release-changelog").linkActivated(data.link)
            compare(fakes.openedUrls.length, data.opens ? 1 : 0)
            verify(dialog.opened)
        }

        function test_size_data() {
            return [
                { tag: "1000 x 700", width: 1000, height: 700, dialogWidth: 832, dialogHeight: 616 },
                { tag: "700 wide", width: 700, height: 700, dialogWidth: 652, dialogHeight: 616 },
            ]
        }

        function test_size(data) {
            const window = root.Window.window
            window.width = data.width
            window.height = data.height
            tryCompare(root.Overlay.overlay, "width", data.width, Quick.ms(5000))
            const dialog = article()
            open(dialog, null)
            compare(dialog.width, data.dialogWidth)
            compare(dialog.height, data.dialogHeight)
            window.width = 1000
        }

        function test_everyOpeningStartsAtTheTop() {
            const dialog = article()
            open(dialog, longRelease("1.0"))
            const scroll = Quick.byName(dialog.contentItem, "vyn-release-scroll")
            tryVerify(() => scroll.contentHeight > scroll.height + 200, Quick.ms(5000))
            scroll.contentY = 200
            dialog.show(longRelease("1.1"))
            compare(scroll.contentY, 0)
            scroll.contentY = 300
            dialog.close()
            tryVerify(() => !dialog.visible, Quick.ms(5000))
            open(dialog, longRelease("1.2"))
            compare(scroll.contentY, 0)
            compare(Quick.byName(dialog.contentItem, "vyn-release-headline").text, "copy.app.updatePrefix1.2")
        }

        function test_texts() {
            const dialog = article()
            open(dialog, { release: "2.0", channel: "beta", issuedAt: 1710504000, changelog: "" })
            compare(Quick.byName(dialog.contentItem, "vyn-release-channel").text, "copy.banner.snapshot")
            compare(Quick.byName(dialog.contentItem, "vyn-release-art").channel, "snapshot")
            compare(Quick.byName(dialog.contentItem, "vyn-release-changelog").getText(0, 100).trim(),
                    "copy.app.noChangesSpecified")
        }

        function test_allUpdatesAfterClosing() {
            const dialog = article()
            open(dialog, { release: "2.0", channel: "stable" })
            let openWhenEmitted = null
            dialog.allUpdates.connect(() => { openWhenEmitted = dialog.visible })
            mouseClick(Quick.byName(dialog.contentItem, "vyn-release-all"))
            compare(openWhenEmitted, false)
        }
    }
}
