import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The match details: the team box height and the dialog's size, the figure
// format, the lineups and their lists, the notes and an empty match.
Item {
    id: root
    width: 1400
    height: 1000

    property var fixture: null

    // The window over the fake core (not started) as the store, one for the
    // whole case: every dialog made here reads it to the end. The heads it
    // loads are its "skin" requests.
    property var shell: null
    Item { id: host; width: 900; height: 700 }
    Component { id: dialogComponent; VynMatch { store: root.shell } }

    TestCase {
        name: "VynMatch"
        when: windowShown

        function initTestCase() { root.shell = Product.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            verify(i18n.useCatalogue("en"))
            // The keys are their own texts, but for the one suffix.
            i18n.testSetMessages({ "copy.matchDetails.leftSuffix": " (left)" })
            UiMotion.enabled = false
            if (!root.fixture) {
                const request = new XMLHttpRequest()
                request.open("GET", Qt.resolvedUrl("../../fixtures/product/stats.json"), false)
                request.send()
                root.fixture = JSON.parse(request.responseText)
            }
        }
        function cleanup() { UiMotion.enabled = true }

        function dialog(parentItem) {
            return createTemporaryObject(dialogComponent, root, { parent: parentItem === undefined ? root : parentItem })
        }
        function people(blue, red, extra) {
            const list = []
            for (let i = 0; i < blue; ++i)
                list.push({ team: "BLUE", name: "Blue_" + i, className: "Knight", completed: true })
            for (let i = 0; i < red; ++i)
                list.push({ team: "RED", name: "Red_" + i, className: "Mage", completed: true })
            return list.concat(extra || [])
        }
        function find(item, name) { return Quick.byName(item.contentItem, name) }
        function texts(item, name) { return Quick.findAll(item.contentItem, i => i.objectName === name && i.visible).map(i => i.text) }

        function test_rosterHeight_data() {
            return [
                { tag: "no participants", list: [], height: 0 },
                { tag: "one player", list: people(1, 0), height: 190 },
                { tag: "five", list: people(5, 2), height: 390 },
                { tag: "six", list: people(2, 6), height: 400 },
                { tag: "twenty", list: people(20, 20), height: 400 },
                { tag: "three and seven", list: people(3, 7), height: 400 },
                { tag: "only lower-case blue", list: [{ team: "blue", name: "Low" }], height: 190 },
                { tag: "lower-case not counted", list: people(1, 1, [{ team: "blue" }, { team: "blue" }]), height: 190 },
            ]
        }

        function test_rosterHeight(data) {
            const item = dialog()
            item.show({ won: true, participants: data.list })
            compare(item.rosterHeight, data.height)
        }

        function test_sizes_data() {
            return [
                { tag: "900 wide", width: 900, height: 700, players: people(3, 7), w: 852, h: 604 },
                { tag: "1400 wide", width: 1400, height: 1000, players: people(3, 7), w: 1100, h: 860 },
                { tag: "1400 wide, no lineups", width: 1400, height: 1000, players: [], w: 1100, h: 460 },
                { tag: "without a host", width: -1, players: people(3, 7), w: 1100, h: 860 },
                { tag: "without a host, one player", width: -1, players: people(1, 0), w: 1100, h: 650 },
            ]
        }

        function test_sizes(data) {
            host.width = data.width > 0 ? data.width : 900
            host.height = data.height || 700
            const item = dialog(data.width > 0 ? host : null)
            item.match = { participants: data.players }
            compare(item.width, data.w)
            compare(item.height, data.h)
        }

        function test_observed_data() {
            return [
                { tag: "null", value: null, text: "\u2014" },
                { tag: "missing", value: undefined, text: "\u2014" },
                { tag: "zero", value: 0, text: "0" },
                { tag: "12.34", value: 12.34, text: "12.3" },
                { tag: "2.25 rounds up", value: 2.25, text: "2.3" },
                { tag: "whole", value: 7, text: "7" },
                { tag: "no grouping", value: 1234.56, text: "1234.6" },
            ]
        }

        function test_observed(data) { compare(dialog().observed(data.value), data.text) }

        // Kills come as they are, but a missing count is a dash, not "undefined".
        function test_summaryCards() {
            const item = dialog()
            item.show({ won: false, className: "Mage", at: "2026-12-18T19:45:10Z", deaths: 2.25, pickups: 0 })
            tryVerify(() => item.opened, Quick.ms(5000))
            compare(texts(item, "vyn-match-value"), ["\u2014 / 2.3", "0", "\u2014", "\u2014", "\u2014", "\u2014", "\u2014"])
            item.show({ won: true, kills: 12.5, deaths: null })
            compare(texts(item, "vyn-match-value")[0], "12.5 / \u2014")
            compare(find(item, "vyn-match-result").text, "copy.matchDetails.victory")
        }

        function test_time_data() {
            const ms = new Date(2026, 11, 18, 21, 5, 9).getTime()
            return [
                { tag: "milliseconds", at: ms, text: "18.12.2026, 21:05:09" },
                { tag: "ISO text", at: new Date(ms).toISOString(), text: "18.12.2026, 21:05:09" },
                { tag: "unparseable", at: "last Tuesday", text: "" },
                { tag: "missing", at: undefined, text: "" },
            ]
        }

        function test_time(data) {
            const item = dialog()
            item.show({ at: data.at })
            compare(find(item, "vyn-match-time").text, data.text)
        }

        // The fixture's first match: 3 blue and 7 red, the player, a lower-case
        // "blue" that is in neither list and one who left.
        function test_lineups() {
            const item = dialog()
            const match = root.fixture.recent[0]
            item.show(match)
            tryVerify(() => item.opened, Quick.ms(5000))
            waitForRendering(item.contentItem, Quick.ms(5000))
            verify(item.match === match, "shown as given, not copied")
            const blue = find(item, "match-team-BLUE")
            const red = find(item, "match-team-RED")
            compare(blue.count, 3)
            compare(red.count, 7)
            compare(blue.cacheBuffer, 104)
            verify(blue.reuseItems)
            compare(blue.boundsBehavior, Flickable.StopAtBounds)
            verify(!find(item, "vyn-match-unsaved").visible)
            verify(!find(item, "vyn-match-limited").visible)

            const rows = Quick.findAll(blue, i => i.objectName === "match-player").sort((a, b) => a.y - b.y)
            const self = rows.filter(r => r.modelData.self === true)
            compare(self.length, 1)
            verify(Qt.colorEqual(self[0].color, UiTheme.selected))
            verify(rows.filter(r => r.modelData.self !== true).every(r => Qt.colorEqual(r.color, "transparent")))
            const classes = rows.map(r => Quick.byName(r, "match-player-class").text)
            compare(classes, ["Knight", "Archer", "Mage (left)"])
            const redClasses = Quick.findAll(red, i => i.objectName === "match-player-class").map(i => i.text)
            verify(redClasses.indexOf("Cleric (left)") >= 0, "a missing completed counts as left")
            compare(Quick.findAll(rows[0], i => i.objectName === "match-player-figure").map(i => i.text),
                    ["7 / 2", "3", "1", "2"])

            // Both lists reach their end.
            for (const list of [blue, red]) {
                list.positionViewAtEnd()
                tryVerify(() => list.atYEnd, Quick.ms(5000))
            }
            verify(red.contentHeight > red.height, "seven players scroll in a 400 px box")
        }

        function test_notes() {
            const item = dialog()
            item.show(root.fixture.recent[1])
            verify(find(item, "vyn-match-unsaved").visible)
            verify(!find(item, "match-box-BLUE").parent.visible)
            item.show(root.fixture.recent[2])
            verify(find(item, "vyn-match-limited").visible)
            verify(find(item, "match-box-BLUE").parent.visible)
            verify(!find(item, "vyn-match-unsaved").visible)
        }

        function test_showNull() {
            const item = dialog()
            item.show(null)
            tryVerify(() => item.opened, Quick.ms(5000))
            compare(find(item, "vyn-match-result").text, "")
            compare(find(item, "vyn-match-class").text, "")
            compare(find(item, "vyn-match-time").text, "")
            compare(texts(item, "vyn-match-value").length, 0)
            verify(!find(item, "vyn-match-unsaved").visible)
            verify(!find(item, "vyn-match-limited").visible)
            verify(!find(item, "match-box-BLUE").parent.visible)
            mouseClick(find(item, "vyn-match-close"))
            tryVerify(() => !item.visible, Quick.ms(5000))
        }

        // A full match: rows exist only near the view, and heads only for them.
        function test_largeRosterKeepsFewRows() {
            const item = dialog()
            item.show({ participants: people(128, 128) })
            tryVerify(() => item.opened, Quick.ms(5000))
            const blue = find(item, "match-team-BLUE")
            compare(blue.count, 128)
            const alive = Quick.findAll(blue, i => i.objectName === "match-player" && i.visible).length
            verify(alive <= 12, alive + " rows alive")
            verify(Product.callsTo("skin").length <= 24, Product.callsTo("skin").length + " heads asked for")
            blue.positionViewAtEnd()
            tryVerify(() => blue.atYEnd, Quick.ms(5000))
        }
    }
}
