import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The release list: the changelog excerpt, the snapshot filter, equal card
// widths and the date in the interface language.
Item {
    id: root
    width: 1100
    height: 900

    // The window over the fake core (not started) as the store, one for the
    // whole case: every page made here reads it to the end.
    property var shell: null
    Component { id: pageComponent; VynUpdates { anchors.fill: parent; store: root.shell } }

    TestCase {
        name: "VynUpdates"
        when: windowShown

        function initTestCase() { root.shell = Product.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            i18n.messages = { "copy.app.noChangelogProvided": "No changelog" }
        }

        // Handed in after creation, as the workspace does.
        function page(releases, error) {
            const item = createTemporaryObject(pageComponent, root)
            item.state = { releases: releases, error: error || "" }
            return item
        }
        function cards(item) { return Quick.findAll(item, i => i.objectName === "vyn-update-card" && i.visible) }

        function test_excerpt_data() {
            return [
                { tag: "indented star after plain text", changelog: "Intro line\n  *  **Bold** and __under__ ok\n- later",
                  expected: "Bold and under ok" },
                { tag: "first dash bullet", changelog: "# Title\n- one\n- two", expected: "one" },
                { tag: "dash without space", changelog: "-tight\nplain", expected: "No changelog" },
                { tag: "no bullet", changelog: "Just text", expected: "No changelog" },
                { tag: "empty", changelog: "", expected: "No changelog" },
                { tag: "missing", changelog: undefined, expected: "No changelog" },
                { tag: "tab after marker", changelog: "*\tTabbed", expected: "Tabbed" },
            ]
        }

        function test_excerpt(data) {
            const item = page([])
            const row = { release: "1" }
            if (data.changelog !== undefined)
                row.changelog = data.changelog
            compare(item.excerpt(row), data.expected)
        }

        function test_snapshotFilter() {
            const list = [{ release: "a", channel: "stable" }, { release: "b", channel: "snapshot" },
                          { release: "c", channel: "candidate" }, { release: "d", channel: "beta" }, { release: "e" }]
            const item = page(list)
            compare(item.rows.map(r => r.release), ["a", "c", "d", "e"])
            const toggle = Quick.byName(item, "vyn-updates-snapshots")
            mouseClick(toggle)
            verify(item.showSnapshots)
            compare(item.rows.map(r => r.release), ["a", "b", "c", "d", "e"])
        }

        function test_fourCardsOfEqualWidth() {
            const item = page([1, 2, 3, 4].map(n => ({ release: "1." + n, channel: "stable", issuedAt: 1700000000 })), "offline")
            waitForRendering(item, Quick.ms(5000))
            const found = cards(item)
            compare(found.length, 4)
            const widths = found.map(c => c.width)
            for (const w of widths)
                fuzzyCompare(w, widths[0], 0.01)
            fuzzyCompare(widths[0] * 3 + 40, item.width, 0.5)
            const rows = found.map(c => Math.round(c.mapToItem(item, 0, 0).y))
            compare(rows[0], rows[2])
            verify(rows[3] > rows[0])
            compare(Quick.byName(item, "vyn-updates-error").text, "offline")
            const title = Quick.byName(item, "vyn-updates-title")
            verify(title.mapToItem(item, 0, 0).y < rows[0])
            compare(found[0].Accessible.name, "copy.app.updatePrefix1.1")
        }

        function test_cardClickAsksForTheArticle() {
            const item = page([{ release: "x", channel: "stable" }])
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'article' }", item)
            spy.target = item
            waitForRendering(item, Quick.ms(5000))
            mouseClick(cards(item)[0])
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0].release, "x")
        }

        function test_date_data() {
            // 15 March 2024, 12:00 UTC: the same calendar day in every time zone near Europe.
            return [
                { tag: "en", language: "en", expected: "15 March" },
                { tag: "ru", language: "ru", expected: "15 марта" },
                { tag: "uk", language: "uk", expected: "15 березня" },
            ]
        }

        function test_date(data) {
            verify(i18n.useCatalogue(data.language))
            const item = page([{ release: "1", channel: "stable", issuedAt: 1710504000 }])
            waitForRendering(item, Quick.ms(5000))
            compare(Quick.byName(item, "vyn-update-date").text, data.expected)
        }
    }
}
