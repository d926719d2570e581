import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "../StoreFixture.js" as Fixture
import "ProductFixture.js" as Product

// The player profile over a stand-in of the mode store: what each statistics
// situation shows, the five recent rows, the figures' formats and the refresh.
Item {
    id: root
    width: 1300
    height: 820

    property var fixture: null

    // The window over the fake core (not started) as the store, one for the
    // whole case: every page made here reads it to the end. Its account menu
    // is a test surface, made when the nickname is asked for.
    property var shell: null

    QtObject {
        id: modeState
        property var stats: null
        property bool statsPending: false
        property var context: null
        property var refreshed: []
        function refreshStats(force) { refreshed = refreshed.concat([force]) }
    }
    Component { id: pageComponent; VynProfile { anchors.fill: parent; store: root.shell } }

    TestCase {
        name: "VynProfile"
        when: windowShown

        function initTestCase() { root.shell = Product.createWindow({ componentFor: Fixture.surfaces(["AccountMenu"]) }) }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        // A language for the figures, with the keys as their own texts.
        function useLanguage(language) {
            verify(i18n.useCatalogue(language))
            i18n.testSetMessages({})
        }

        function init() {
            fakes.reset()
            useLanguage("en")
            root.shell.settings = { name: "Steve" }
            modeState.stats = null
            modeState.statsPending = false
            modeState.context = null
            modeState.refreshed = []
            if (!root.fixture) {
                const request = new XMLHttpRequest()
                request.open("GET", Qt.resolvedUrl("../../fixtures/product/stats.json"), false)
                request.send()
                root.fixture = JSON.parse(request.responseText)
            }
        }

        function page() {
            const item = createTemporaryObject(pageComponent, root)
            item.state = modeState
            return item
        }
        function text(item, name) { return Quick.byName(item, name).text }
        function figure(item, name) { return Quick.byName(item, name).value }
        function rows(item) {
            return Quick.findAll(item, i => /^vyn-match-row-\d+$/.test(i.objectName)).sort((a, b) => a.y - b.y)
        }
        function cells(row) { return Quick.findAll(row, i => i.objectName === "vyn-match-row-cell").sort((a, b) => a.x - b.x).map(i => i.text) }

        function test_situations_data() {
            const record = { games: 4, wins: 1, kills: 9, captures: 2, recent: [{ won: true, kills: 1 }] }
            return [
                { tag: "no player name", name: "", stats: null, pending: false,
                  matches: "\u2014", cached: false, headings: false, empty: "interface.statisticsAreCurrentlyUnavailable", refresh: true },
                { tag: "fetch, nothing kept", name: "Steve", stats: null, pending: true,
                  matches: "\u2014", cached: false, headings: false, empty: "interface.loadingStatistics", refresh: false },
                { tag: "fetch, record kept", name: "Steve", stats: record, pending: true,
                  matches: "4", cached: false, headings: true, empty: "", refresh: false },
                { tag: "fetch, kept record without matches", name: "Steve", stats: { games: 0, recent: [] }, pending: true,
                  matches: "0", cached: false, headings: false, empty: "interface.loadingStatistics", refresh: false },
                { tag: "loaded", name: "Steve", stats: record, pending: false,
                  matches: "4", cached: false, headings: true, empty: "", refresh: true },
                { tag: "loaded without matches", name: "Steve", stats: { games: 3 }, pending: false,
                  matches: "3", cached: false, headings: false, empty: "interface.playedMatchesWillAppearHere", refresh: true },
                { tag: "refresh failed, kept", name: "Steve", stats: Object.assign({ _cached: true }, record), pending: false,
                  matches: "4", cached: true, headings: true, empty: "", refresh: true },
                { tag: "fetch failed, nothing kept", name: "Steve", stats: null, pending: false,
                  matches: "\u2014", cached: false, headings: false, empty: "interface.statisticsAreCurrentlyUnavailable", refresh: true },
            ]
        }

        function test_situations(data) {
            root.shell.settings = { name: data.name }
            modeState.stats = data.stats
            modeState.statsPending = data.pending
            const item = page()
            compare(figure(item, "vyn-profile-matches"), data.matches)
            compare(Quick.byName(item, "vyn-profile-cached").visible, data.cached)
            compare(Quick.byName(item, "vyn-profile-headings").visible, data.headings)
            const empty = Quick.byName(item, "vyn-profile-empty")
            compare(empty.visible, data.empty !== "")
            if (data.empty !== "")
                compare(empty.text, data.empty)
            compare(Quick.byName(item, "vyn-profile-refresh").enabled, data.refresh)
            compare(text(item, "vyn-profile-name"), data.name !== "" ? data.name : "copy.home.chooseNickname")
            if (!data.stats)
                compare(text(item, "vyn-profile-kills"), "\u2014")
        }

        function test_fiveRowsInOrder() {
            modeState.stats = root.fixture
            const item = page()
            waitForRendering(item, Quick.ms(5000))
            const found = rows(item)
            compare(found.length, 5)
            compare(found.map(r => r.objectName), [0, 1, 2, 3, 4].map(i => "vyn-match-row-" + i))
            for (let i = 0; i < 5; ++i)
                compare(found[i].modelData.at, root.fixture.recent[i].at)
            // Missing kills and deaths read 0 in plain digits; a missing pick-up count is a dash.
            compare(cells(found[2]), ["0 / 1", "\u2014", "2", "0"])
            compare(cells(found[3]), ["1234 / 0", "0", "0", "0"])
            compare(Quick.byName(found[3], "vyn-match-row-class").text, "copy.studioProfile.match")

            // Heading and cell columns line up at (row width - 340) + 79 i.
            const row = found[0]
            const placed = Quick.findAll(row, i => i.objectName === "vyn-match-row-cell").map(i => i.x).sort((a, b) => a - b)
            compare(placed, [0, 1, 2, 3].map(i => row.width - 340 + 79 * i))

            let selected = null
            item.matchSelected.connect(m => selected = m)
            mouseClick(found[1])
            verify(selected === root.fixture.recent[1], "the record itself, not a copy")
        }

        function test_killsRow() {
            modeState.stats = { recent: [{ won: false, kills: 7 }] }
            const item = page()
            compare(cells(rows(item)[0]), ["7 / 0", "\u2014", "\u2014", "\u2014"])
        }

        function test_cards_data() {
            return [
                { tag: "3 of 8", stats: { games: 8, wins: 3 }, wins: "3", share: "38copy.studioProfile.ofAllMatches" },
                { tag: "0 of 0", stats: { games: 0, wins: 0 }, wins: "0", share: "\u2014" },
                { tag: "no games", stats: { wins: 2 }, wins: "2", share: "\u2014" },
            ]
        }

        function test_cards(data) {
            modeState.stats = data.stats
            const item = page()
            const card = Quick.byName(item, "vyn-profile-wins")
            compare(Quick.byName(card, "vyn-profile-card-value").text, data.wins)
            compare(Quick.byName(card, "vyn-profile-card-detail").text, data.share)
        }

        function test_ranks_data() {
            return [
                { tag: "missing", ranks: undefined, detail: "\u2014" },
                { tag: "zero", ranks: { captures: 0 }, detail: "\u2014" },
                { tag: "1500", ranks: { captures: 1500 }, detail: "copy.studioProfile.leaderboardRank1,500" },
            ]
        }

        function test_ranks(data) {
            modeState.stats = { captures: 12, ranks: data.ranks }
            const item = page()
            const card = Quick.byName(item, "vyn-profile-deliveries")
            compare(Quick.byName(card, "vyn-profile-card-value").text, "12")
            compare(Quick.byName(card, "vyn-profile-card-detail").text, data.detail)
        }

        function test_playTime_data() {
            return [
                { tag: "no context, en", language: "en", context: null, hours: "0.0 interface.h", launches: "0" },
                { tag: "1.5 h in ru", language: "ru", context: { playTime: { millis: 5400000, sessions: 12345 } },
                  hours: "1.5 interface.h", launches: "12\u00a0345" },
            ]
        }

        function test_playTime(data) {
            useLanguage(data.language)
            modeState.context = data.context
            const item = page()
            compare(figure(item, "vyn-profile-hours"), data.hours)
            compare(figure(item, "vyn-profile-launches"), data.launches)
        }

        function test_grouping_data() {
            return [{ tag: "en", language: "en", text: "1,234,567" }, { tag: "ru", language: "ru", text: "1\u00a0234\u00a0567" }]
        }

        function test_grouping(data) {
            useLanguage(data.language)
            modeState.stats = { kills: 1234567 }
            const item = page()
            compare(text(item, "vyn-profile-kills"), data.text)
        }

        function test_favoriteClass_data() {
            return [
                { tag: "named", favorite: { name: "Knight" }, text: "interface.favoriteClass  Knight" },
                { tag: "empty name", favorite: { name: "" }, text: "copy.studioProfile.noFavoriteClassData" },
                { tag: "missing", favorite: undefined, text: "copy.studioProfile.noFavoriteClassData" },
            ]
        }

        function test_favoriteClass(data) {
            modeState.stats = { favoriteClass: data.favorite }
            compare(text(page(), "vyn-profile-favorite"), data.text)
        }

        function test_refreshAndNickname() {
            modeState.stats = root.fixture
            modeState.statsPending = true
            const item = page()
            const refresh = Quick.byName(item, "vyn-profile-refresh")
            mouseClick(refresh)
            compare(modeState.refreshed, [])
            modeState.statsPending = false
            mouseClick(refresh)
            compare(modeState.refreshed, [true])
            compare(root.shell.accountMenu, null)
            mouseClick(Quick.byName(item, "vyn-profile-nickname"))
            verify(root.shell.accountMenu !== null)
            verify(item.skinHost)
            compare(item.skinHost.height, 416)
            compare(item.skinHost.width, Quick.byName(item, "vyn-profile-character").width)
        }
    }
}
