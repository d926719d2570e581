import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 1300
    height: 760

    // A section of the contract's shape: a store, whether it is on screen, and
    // its natural height.
    Component {
        id: standInSection
        Item {
            property var store
            property bool active: false
            property bool settled: true
            property var report: ({})
            property var studioCodes: []
            signal changed(var patch)
            function openStudio(code) { studioCodes = studioCodes.concat([code]) }
            implicitHeight: 400
        }
    }

    Component {
        id: pageComponent
        SettingsPage {
            width: 1200
            height: 700
        }
    }

    TestCase {
        id: test
        name: "SettingsPage"
        when: windowShown

        property var store: null
        property var page: null

        function init() {
            fakes.reset()
            i18n.useCatalogue("en")
            UiMotion.enabled = true
        }

        function cleanup() {
            // The page before its store, which it reads to the end.
            if (page)
                page.destroy()
            page = null
            if (store)
                store.destroy()
            store = null
            UiMotion.enabled = true
            i18n.useCatalogue("en")
        }

        // Stand-ins for every section with a component, each as tall as `sectionHeights` says.
        function allSections() {
            const found = {}
            for (const id of ["appearance", "workspace", "language", "game", "nvidia", "storage", "connection",
                              "discord", "ai", "advanced"])
                found[id] = standInSection
            return found
        }

        // A page of its own over a real window whose settings are in, beside the
        // window's own page (which stays unloaded: the window shows the library).
        function makePage(properties, settings) {
            store = Quick.createWindow()
            Fixture.answerContext(settings)
            const initial = Object.assign({ store: store, active: true, section: "launcher",
                                            sectionComponents: allSections() }, properties || {})
            if (initial.sectionComponents === undefined)
                delete initial.sectionComponents
            page = pageComponent.createObject(root, initial)
            tryVerify(() => page.settled, Quick.ms(3000))
            return page
        }

        function sizeSection(page, id, height) {
            const item = page.loaders[id].item
            item.implicitHeight = height
        }

        function scrollOf(page) {
            return findChild(page, "settings-content-scroll")
        }

        function show(page, id) {
            page.section = id
            tryVerify(() => page.settled, Quick.ms(3000))
        }

        function ids(page) {
            return page.navigation.map(row => row.id)
        }

        function headingsShown(page) {
            let count = 0
            for (const id of ["appearance", "game", "launcher"]) {
                const tab = findChild(page, "settings-tab-" + id)
                if (tab && tab.parent.children[0].visible)
                    ++count
            }
            return count
        }

        function test_filter_data() {
            const everything = ["appearance", "workspace", "language", "game", "nvidia", "launcher", "storage",
                                "connection", "discord", "ai", "advanced"]
            return [
                { tag: "empty on linux", os: "linux", search: "", rows: everything, headings: 3 },
                { tag: "empty elsewhere", os: "windows", search: "", rows: everything.filter(id => id !== "nvidia"), headings: 3 },
                { tag: "letter case ignored", os: "linux", search: "GAME", rows: ["game"], headings: 0 },
                { tag: "literal label", os: "linux", search: "nvid", rows: ["nvidia"], headings: 0 },
                { tag: "literal label elsewhere", os: "windows", search: "nvid", rows: [], headings: 0 },
                { tag: "labels, not ids", os: "linux", search: "launcher", language: "ru", rows: [], headings: 0 },
                { tag: "no trimming", os: "linux", search: " game", rows: [], headings: 0 },
                { tag: "no match", os: "linux", search: "zzz", rows: [], headings: 0 },
                { tag: "language change", os: "linux", search: "оформ", language: "ru", rows: ["appearance"], headings: 0 },
                { tag: "the English label no longer matches", os: "linux", search: "appear", language: "ru", rows: [], headings: 0 },
            ]
        }

        function test_filter(data) {
            const page = makePage({ platformOs: data.os, section: "launcher" })
            if (data.language)
                i18n.useCatalogue(data.language)
            page.search = data.search
            compare(ids(page), data.rows)
            tryCompare(page, "settled", true, Quick.ms(5000))
            compare(headingsShown(page), data.headings)
            for (const id of data.rows)
                verify(findChild(page, "settings-tab-" + id) !== null, id)
            const marker = findChild(page, "settings-navigation-selection")
            compare(marker.visible, data.rows.indexOf("launcher") >= 0)
            // An empty list says so, with what was searched for.
            const empty = findChild(page, "settings-search-empty")
            compare(empty.visible, data.rows.length === 0)
            if (data.rows.length === 0)
                verify(empty.text.indexOf(data.search) >= 0 && empty.text !== data.search, empty.text)
            // The current section stays shown whatever the list holds.
            compare(page.section, "launcher")
        }

        function test_onlyShippedSectionsAreListed() {
            // Besides the inline one, only the sections whose component the module ships are listed.
            const page = makePage({ sectionComponents: undefined })
            const all = page.sections.map(row => row.id)
            const shipped = all.filter(id => id === "launcher"
                                       || Qt.createComponent("VynLauncher", page.componentNames[id]).status === Component.Ready)
            verify(shipped.indexOf("launcher") >= 0)
            compare(ids(page), shipped.filter(id => id !== "nvidia" || Qt.platform.os === "linux"))
            // One that is not shipped has no loader and no row to mark.
            for (const id of all.filter(id => shipped.indexOf(id) < 0)) {
                show(page, id)
                compare(page.currentLoader, null)
                verify(!findChild(page, "settings-navigation-selection").visible)
            }
        }

        function test_nvidiaElsewhereHasNoRow() {
            const page = makePage({ platformOs: "windows" })
            show(page, "nvidia")
            verify(page.loaders.nvidia.item !== null)
            verify(page.loaders.nvidia.visible)
            verify(!findChild(page, "settings-navigation-selection").visible)
        }

        function test_scrollComesBack() {
            const page = makePage({ section: "game" })
            sizeSection(page, "game", 2400)
            const scroll = scrollOf(page)
            scroll.contentY = 600
            compare(page.scrollOffsets.game, 600)

            show(page, "workspace")
            compare(scroll.contentY, 0)
            show(page, "game")
            compare(scroll.contentY, 600)

            // Meanwhile shorter: back to the new bottom.
            show(page, "workspace")
            sizeSection(page, "game", 700)
            show(page, "game")
            const bottom = Math.max(0, scroll.contentHeight - scroll.height)
            verify(bottom < 600)
            compare(scroll.contentY, bottom)
        }

        function test_inactiveScrollNotRecorded() {
            const page = makePage({ section: "game" })
            sizeSection(page, "game", 2400)
            const scroll = scrollOf(page)
            scroll.contentY = 600
            page.active = false
            scroll.contentY = 100
            compare(page.scrollOffsets.game, 600)
            page.active = true
            show(page, "storage")
            show(page, "game")
            compare(scroll.contentY, 600)
        }

        function test_sectionsKeptAfterVisit() {
            const page = makePage({ section: "game" })
            const first = page.loaders.game.item
            verify(page.loaders.storage.item === null)
            show(page, "storage")
            show(page, "game")
            compare(page.loaders.game.item, first)
            verify(!page.loaders.storage.visible)
            compare(page.loadedSections, { game: true, storage: true })
            verify(page.loaders.game.item.active)
            verify(!page.loaders.storage.item.active)
        }

        function test_markerMotion_data() {
            return [
                { tag: "motion on: slides", motion: true },
                { tag: "motion off: jumps", motion: false },
            ]
        }

        function test_markerMotion(data) {
            UiMotion.enabled = data.motion
            const page = makePage({ section: "appearance" }, { motion: data.motion })
            const marker = findChild(page, "settings-navigation-selection")
            const tab = findChild(page, "settings-tab-advanced")
            const target = tab.mapToItem(marker.parent, 0, 0).y
            page.section = "advanced"
            if (data.motion) {
                verify(marker.y < target - 1)
                verify(!page.settled)
            } else {
                compare(marker.y, target)
                compare(marker.height, tab.height)
            }
            tryVerify(() => page.settled, Quick.ms(3000))
            compare(marker.y, target)
            compare(marker.height, tab.height)
        }

        function test_entranceRestartsOnChange() {
            const page = makePage({ section: "game" })
            const column = findChild(page, "settings-save-error").parent
            // Settled once, at the end of the fade; never in between restore and fade.
            const seen = []
            page.settledChanged.connect(() => { if (page.settled) seen.push(column.opacity) })
            page.section = "storage"
            tryVerify(() => column.opacity < 1, Quick.ms(5000))
            tryVerify(() => page.settled, Quick.ms(3000))
            compare(column.opacity, 1)
            compare(column.y, 24)
            compare(seen, [1])
        }

        function test_patchesAndTheirErrors() {
            const page = makePage({ section: "game" })
            const section = page.loaders.game.item
            section.changed({ fullscreen: true })
            const writes = Quick.calls("save_settings")
            compare(writes.length, 1)
            compare([writes[0].args.settings.fullscreen, writes[0].args.settings.language], [true, "en"])
            compare(page.settingWrites, 1)
            verify(page.keepAlive)
            Fixture.failWrite(store, "no space left")
            compare(page.error, "no space left")
            compare(page.settingWrites, 0)
            const notice = findChild(page, "settings-save-error")
            verify(notice.visible)
            compare(notice.message, "no space left")
            // The notice stays across section changes, until the next patch starts.
            show(page, "storage")
            verify(notice.visible)
            page.update({ other: 1 })
            compare(page.error, "")
            compare(Fixture.confirmWrite(store).other, 1)
            verify(!page.keepAlive)
        }

        function test_themeStudioWaitsForTheSection() {
            const page = makePage({ section: "launcher" })
            page.showThemeStudio("vyn-launcher://theme?data=first")
            compare(page.section, "appearance")
            verify(page.studioRequested)
            verify(page.keepAlive)
            // A second request before the section exists replaces the waiting code.
            page.showThemeStudio("vyn-launcher://theme?data=second")
            tryVerify(() => page.loaders.appearance.item !== null, Quick.ms(5000))
            compare(page.loaders.appearance.item.studioCodes, ["vyn-launcher://theme?data=second"])
            verify(!page.studioRequested)
            compare(page.studioCode, "")
            page.showThemeStudio()
            compare(page.loaders.appearance.item.studioCodes, ["vyn-launcher://theme?data=second", ""])
        }

        // The real window over the fake core.
        function openWindow(settings) {
            store = Quick.createWindow()
            Fixture.answerContext(settings)
            tryVerify(() => store.visible, Quick.ms(5000))
            store.requestActivate()
            tryVerify(() => store.active, Quick.ms(5000))
            return Fixture.openSettings(test, store, "launcher")
        }

        function test_hostedPage() {
            const page = openWindow({})
            compare(page.store, store)
            verify(page.active)
            compare(page.width, Math.min(1510, store.width - 180))
            compare(page.parent.x, 88 + ((store.width - 96) - page.width) / 2)
            compare(page.parent.y, 84)
            // The section goes both ways.
            page.section = "storage"
            compare(store.settingsSection, "storage")
            store.settingsSection = "launcher"
            compare(page.section, "launcher")
        }

        function test_writeInFlightKeepsThePage() {
            const page = openWindow({})
            const row = Quick.byName(page, "settings-closeToTray")
            Fixture.reveal(page, row)
            mouseClick(row)
            verify(page.keepAlive)
            verify(store.settingsKeepAlive)
            store.view = "library"
            wait(50)
            compare(store.settingsPage, page)
            verify(!page.active)
            const reclaims = uiMemory.testRequests
            Fixture.confirmWrite(store)
            verify(!page.keepAlive)
            // Still there in the answer's turn, gone one turn later.
            compare(store.settingsPage, page)
            tryVerify(() => store.settingsPage === null, Quick.ms(2000))
            verify(!store.settingsKeepAlive)
            verify(uiMemory.testRequests > reclaims)
        }

        function test_leavingWithoutWorkUnloads() {
            openWindow({})
            const reclaims = uiMemory.testRequests
            store.view = "library"
            tryCompare(store, "settingsPage", null, Quick.ms(5000))
            verify(uiMemory.testRequests > reclaims)
            // A fresh page starts on the kept section.
            const again = Fixture.openSettings(test, store)
            compare(again.section, "launcher")
            compare(again.error, "")
        }

        function test_saveErrorSurvivesLeaving() {
            const page = openWindow({})
            const hide = Quick.byName(page, "settings-hideDuringGame")
            Fixture.reveal(page, hide)
            mouseClick(hide)
            Fixture.failWrite(store, "disk full")
            compare(page.error, "disk full")
            store.view = "library"
            wait(50)
            compare(store.settingsPage, page)
            store.view = "settings"
            compare(store.settingsPage, page)
            verify(Quick.byName(page, "settings-save-error").visible)

            // A volume write does not clear it; the next switch does, at once.
            const slider = Quick.byName(page, "settings-volume")
            slider.forceActiveFocus()
            fakes.keyClick(store, Qt.Key_Right)
            tryVerify(() => store.settingsSaving, Quick.ms(1000))
            Fixture.confirmWrite(store)
            compare(page.error, "disk full")
            const start = Quick.byName(page, "settings-startWithSystem")
            Fixture.reveal(page, start)
            mouseClick(start)
            compare(page.error, "")
            Fixture.confirmWrite(store)
            verify(!page.keepAlive)
        }

        function test_ctrlFSelectsTheSearch() {
            const page = openWindow({})
            const search = Quick.findItem(page, i => i.placeholderText !== undefined && i.selectAll !== undefined)
            search.text = "launch"
            Quick.byName(page, "settings-volume").forceActiveFocus()
            verify(!search.activeFocus)
            fakes.keyClick(store, Qt.Key_F, Qt.ControlModifier)
            verify(search.activeFocus)
            compare(search.selectedText, "launch")
        }
    }
}
