import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The product home page over the window and a stand-in of the mode store: play
// time and sessions, the counts in the interface language, the add-on count,
// the changelog's choice and bullets, the quick launch layout, the blocks'
// flags and the join button.
Item {
    id: root
    width: 1100
    height: 1400

    Component { id: modeStandIn; ProductModeStandIn {} }
    Component { id: homeComponent; VynHome { width: root.width } }

    TestCase {
        name: "VynHome"
        when: windowShown

        property var store: null
        property var mode: null
        property var page: null

        function init() {
            fakes.reset()
            UiMotion.enabled = false
        }

        function cleanup() {
            // The page before the window it reads to the end.
            if (page)
                page.destroy()
            page = null
            if (store)
                store.destroy()
            store = null
        }

        function make(settings, modeFields) {
            store = Product.createWindow()
            if (settings)
                store.settings = settings
            mode = createTemporaryObject(modeStandIn, root)
            Object.assign(mode, modeFields || {})
            page = homeComponent.createObject(root, { store: store })
            page.state = mode
            return page
        }
        function text(page, name) { return Quick.byName(page, name).text }
        function layout(flags) { return { name: "Steve", workspaceLayouts: { vyn: flags } } }

        function test_playTime_data() {
            return [
                { tag: "0 min", millis: 0, text: "0 min" },
                { tag: "59 999 ms", millis: 59999, text: "0 min" },
                { tag: "59 min", millis: 59 * 60000, text: "59 min" },
                { tag: "60 min", millis: 60 * 60000, text: "1h 0 min" },
                { tag: "125 min", millis: 125 * 60000, text: "2h 5 min" },
                { tag: "no context", millis: undefined, text: "0 min" },
            ]
        }

        function test_playTime(data) {
            const context = data.millis === undefined ? null : { playTime: { millis: data.millis, sessions: 0 } }
            const page = make(null, { context: context })
            i18n.testSetMessages({ "copy.home.hSuffixPrefix": "h ", "copy.home.minSuffix": " min" })
            compare(page.playTimeText(), data.text)
        }

        function test_sessions_data() {
            return [
                { tag: "none", sessions: 0, text: "copy.home.launchesFromTheLauncher" },
                { tag: "absent", sessions: undefined, text: "copy.home.launchesFromTheLauncher" },
                { tag: "one", sessions: 1, text: "copy.home.sessionsPrefix1" },
            ]
        }

        function test_sessions(data) {
            const page = make(null, { context: { playTime: { millis: 0, sessions: data.sessions } } })
            compare(text(page, "vyn-home-sessions"), data.text)
        }

        function test_number_data() {
            return [
                { tag: "missing", language: "en", value: undefined, text: "—" },
                { tag: "null", language: "en", value: null, text: "—" },
                { tag: "zero", language: "en", value: 0, text: "0" },
                { tag: "en grouping", language: "en", value: 1234567, text: "1,234,567" },
                { tag: "ru grouping", language: "ru", value: 1234567, text: "1\u00a0234\u00a0567" },
                { tag: "fraction rounds", language: "en", value: 12.6, text: "13" },
            ]
        }

        function test_number(data) {
            verify(i18n.useCatalogue(data.language))
            compare(i18n.language, data.language)
            const page = make()
            compare(page.number(data.value), data.text)
        }

        function test_statisticsRow_data() {
            return [
                { tag: "no statistics", stats: null, values: ["—", "—", "—"] },
                { tag: "statistics", stats: { games: 12, wins: 0, captures: 3 }, values: ["12", "0", "3"] },
            ]
        }

        function test_statisticsRow(data) {
            const page = make(null, { stats: data.stats })
            compare(["games", "wins", "captures"].map(f => text(page, "vyn-home-stat-" + f)), data.values)
        }

        function test_extraCount() {
            const page = make({ name: "Steve", punchy: true, okZoomer: 1, modMenu: false, other: true })
            compare(page.extraCount, 2)
            compare(Quick.byName(page, "vyn-home-addons").status, "copy.home.selectedPrefix2")
            compare(Quick.byName(page, "vyn-home-addons-row").value, "copy.home.selectedPrefix2")
            store.settings = { name: "Steve" }
            compare(Quick.byName(page, "vyn-home-addons").status, "copy.home.addOnsDisabled")
            compare(Quick.byName(page, "vyn-home-addons-row").value, "interface.configure")
        }

        function test_changelog_data() {
            return [
                { tag: "placeholders skipped", releases: [
                    { release: "2.0", changelog: "## Список изменений\nОбновление 2.0\n- short" },
                    { release: "1.9", changelog: "- Rebalanced the archers" }],
                  chosen: "1.9", lines: ["•  Rebalanced the archers"] },
                { tag: "upper-case Cyrillic placeholders", releases: [
                    { release: "2.0", changelog: "ИЗМЕНЕНИЯ НЕ УКАЗАНЫ\nОТКРЫТЬ СПИСОК изменений" },
                    { release: "1.9", changelog: "Plain words here" }],
                  chosen: "1.9", lines: [] },
                { tag: "ten characters with the marker", releases: [
                    { release: "2.0", changelog: "- 12345678" }, { release: "1.9", changelog: "- 123456789" }],
                  chosen: "1.9", lines: ["•  123456789"] },
                { tag: "five bullets give three", releases: [
                    { release: "2.0", changelog: "Intro text line\n- one\n- two\n- three\n- four\n- five" }],
                  chosen: "2.0", lines: ["•  one", "•  two", "•  three"] },
                { tag: "stars", releases: [
                    { release: "2.0", changelog: "   * A **bold** word and a *single* star" }],
                  chosen: "2.0", lines: ["•  A bold word and a *single* star"] },
                { tag: "none meaningful", releases: [{ release: "2.0" }, { release: "1.9", changelog: "# Title" }],
                  chosen: null, lines: [] },
            ]
        }

        function test_changelog(data) {
            const page = make(null, { releases: data.releases })
            const card = Quick.byName(page, "vyn-home-changelog")
            if (data.chosen === null) {
                compare(page.changelog, null)
                verify(!card.visible)
                return
            }
            compare(page.changelog.release, data.chosen)
            verify(card.visible)
            compare(text(page, "vyn-home-changelog-release"), data.chosen)
            const lines = Quick.findAll(page, item => item.objectName === "vyn-home-changelog-line")
            compare(lines.map(line => line.text), data.lines)
        }

        function test_quickLaunchLayout_data() {
            return [
                { tag: "wide", width: 1100, columns: 2, quick: (1100 - 26) / 2.2 },
                { tag: "narrow", width: 900, columns: 1, quick: (900 - 26) / 2.2 },
            ]
        }

        function test_quickLaunchLayout(data) {
            const page = make()
            page.width = data.width
            waitForRendering(page, Quick.ms(5000))
            const quick = Quick.byName(page, "vyn-home-quick")
            fuzzyCompare(quick.width, data.quick, 0.5)
            const grid = Quick.byName(page, "vyn-home-launch-grid")
            compare(grid.columns, data.columns)
            const join = Quick.byName(page, "vyn-home-join")
            if (data.columns === 1)
                fuzzyCompare(join.width, grid.width, 0.5)
            else
                fuzzyCompare(join.x + join.width, grid.width, 0.5)
        }

        function test_profileOffWidensQuickLaunch() {
            const page = make(layout({ profile: false }))
            waitForRendering(page, Quick.ms(5000))
            verify(!Quick.byName(page, "vyn-home-profile-block").visible)
            fuzzyCompare(Quick.byName(page, "vyn-home-quick").width, page.width, 0.5)
        }

        function test_blocks_data() {
            return [
                { tag: "absent flags", flags: {}, customise: false, quick: true, profile: true, release: true },
                { tag: "three off", flags: { shortcuts: false, quickLaunch: false, profile: false },
                  customise: false, quick: false, profile: false, release: false },
                { tag: "all four off", flags: { shortcuts: false, quickLaunch: false, profile: false, changelog: false },
                  customise: true, quick: false, profile: false, release: false },
                { tag: "falsy but not false", flags: { shortcuts: 0, quickLaunch: null, profile: "", changelog: false },
                  customise: false, quick: true, profile: true, release: true },
            ]
        }

        function test_blocks(data) {
            const page = make(layout(data.flags))
            compare(Quick.byName(page, "vyn-home-customize").visible, data.customise)
            compare(Quick.byName(page, "vyn-home-quick").visible, data.quick)
            compare(Quick.byName(page, "vyn-home-profile-block").visible, data.profile)
            compare(Quick.byName(page, "vyn-home-release").visible, data.release)
            if (data.customise) {
                mouseClick(Quick.byName(page, "vyn-home-customize"))
                compare(store.settingsSection, "workspace")
                compare(store.view, "settings")
            }
        }

        function test_join_data() {
            return [
                { tag: "ready", change: () => {}, enabled: true },
                { tag: "busy", change: s => s.busy = true, enabled: false },
                { tag: "running", change: s => s.running = true, enabled: false },
                { tag: "launching", change: s => s.launching = true, enabled: false },
                { tag: "no release", change: (s, m) => m.releases = [], enabled: false },
                { tag: "not allowed", change: (s, m) => m.allowed = false, enabled: false },
            ]
        }

        function test_join(data) {
            const page = make(null, { releases: [{ release: "2.0", channel: "stable" }] })
            data.change(store, mode)
            const join = Quick.byName(page, "vyn-home-join")
            compare(join.enabled, data.enabled)
            compare(join.text, "ui.signIn")
            mouseClick(join)
            compare(mode.calls, data.enabled ? ["launch:true"] : [])
        }

        function test_commandsHaveNoFailureHandler_data() {
            return [
                { tag: "game folder", name: "vyn-home-folder", command: "open_folder", target: "game" },
                { tag: "guide", name: "vyn-home-guide", command: "open_link", target: "guide" },
            ]
        }

        function test_commandsHaveNoFailureHandler(data) {
            const page = make()
            mouseClick(Quick.byName(page, data.name))
            const calls = Product.callsTo(data.command)
            compare(calls.length, 1)
            compare(calls[0].args, { target: data.target })
            // With no handler of the page's, a failure is the window's error.
            calls[0].fail("Nothing opened")
            compare(store.requests.error, "Nothing opened")
        }

        function test_releaseCard() {
            const releases = [{ release: "2.0", channel: "candidate" }]
            const page = make(null, { releases: releases, context: { installed: { release: "2.0" } } })
            const card = Quick.byName(page, "vyn-home-release")
            compare(card.status, "copy.app.candidate")
            compare(card.description, "copy.home.modpackInstalledReadyToPlay")
            const spy = createTemporaryObject(articleSpy, root, { target: page })
            mouseClick(card)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0].release, "2.0")
            mode.releases = []
            verify(!card.enabled)
            compare(card.status, "navigation.updates")
            compare(card.description, "copy.home.clientAndResourcesWillInstallAtLaunch")
        }

        function test_stage() {
            const page = make()
            compare(page.skinHost.width, 224)
            compare(page.skinHost.height, 304)
            compare(text(page, "vyn-home-player"), "Steve")
            store.settings = {}
            compare(text(page, "vyn-home-player"), "copy.home.chooseNickname")
        }
    }

    Component { id: articleSpy; SignalSpy { signalName: "article" } }
}
