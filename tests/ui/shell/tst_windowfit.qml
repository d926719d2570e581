import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The pages at the window's minimum and default sizes, in languages with long
// words and in CJK: nothing reaches past its page, what does not fit scrolls
// with its bar in sight, and the catalogue keeps a row of results.
TestCase {
    name: "WindowFit"
    when: windowShown

    property var store: null
    property var editor: null

    readonly property var alpha: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })

    function init() {
        // Folds and growth jump to their end: the layout is read at rest.
        UiMotion.enabled = false
    }

    function cleanup() {
        UiMotion.enabled = true
        if (editor)
            editor.destroy()
        editor = null
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        i18n.useCatalogue("en")
    }

    function open(language, width, height, settings) {
        fakes.reset()
        verify(i18n.useCatalogue(language))
        store = Quick.createWindow({ width: width, height: height })
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true, intro: false, name: "Steve", language: language },
                                                        settings || {}), totalMemory: 16 })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.instances = [alpha]
        store.current = alpha
        tryCompare(store, "width", width, Quick.ms(5000))
        tryCompare(store, "height", height, Quick.ms(5000))
    }

    function settle() {
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
    }

    // The item's rectangle in the coordinates of `to`.
    function box(item, to) {
        const corner = item.mapToItem(to, 0, 0)
        return { left: corner.x, top: corner.y, right: corner.x + item.width, bottom: corner.y + item.height }
    }

    function barShown(flickable) {
        const bar = flickable.ScrollBar.vertical
        return bar !== null && bar.policy === ScrollBar.AlwaysOn && bar.visible
    }

    function sizes() {
        return [
            { tag: "en 960", language: "en", width: 960, height: 700 },
            { tag: "en 1280", language: "en", width: 1280, height: 840 },
            { tag: "ru 960", language: "ru", width: 960, height: 700 },
            { tag: "de 1280", language: "de", width: 1280, height: 840 },
            { tag: "ja 960", language: "ja", width: 960, height: 700 },
            { tag: "zh 1280", language: "zh", width: 1280, height: 840 }
        ]
    }

    function openCatalog() {
        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        core.reply(Quick.lastCall("minecraft", "categories").id, [{ name: "utility", project_type: "mod" }])
        core.reply(Quick.lastCall("minecraft", "identify_files").id, [])
        core.reply(Quick.lastCall("minecraft", "worlds").id, ["Home"])
        tryVerify(() => Quick.lastCall("minecraft", "search") !== null, Quick.ms(5000))
        const hits = []
        for (let n = 0; n < 10; ++n)
            hits.push({ project_id: "p" + n, slug: "p" + n, title: "Project " + n, author: "Ada Brook",
                        description: "Lighting that follows the player.", categories: ["utility"], downloads: 10,
                        provider: "modrinth", icon_url: "" })
        core.reply(Quick.lastCall("minecraft", "search").id, { hits: hits, total_hits: 10 })
        return page
    }

    function queueRows(count) {
        const rows = []
        for (let n = 0; n < count; ++n)
            rows.push({ key: "alpha/q" + n + "/mod/", instanceId: "alpha", instanceName: "Alpha", gameVersion: "1.21.1",
                        loader: "fabric", projectId: "q" + n, title: "Queued " + n, icon: "", versionId: "q" + n + "-1",
                        version: "1.0", kind: "mod", world: "", status: "waiting", error: "" })
        return rows
    }

    function test_catalog_data() { return sizes() }

    function test_catalog(data) {
        open(data.language, data.width, data.height)
        const page = openCatalog()
        const scroll = Quick.byName(page, "catalog-page-scroll")
        const grid = Quick.byName(page, "catalog-results")
        for (const queued of [0, 8]) {
            page.queue = queueRows(queued)
            page.queueExpanded = true
            const list = Quick.byName(page, "catalog-task-list")
            tryVerify(() => list.count === queued, Quick.ms(5000))
            // The rows' heights come in as they are made: the panel settles after them.
            if (queued > 0)
                tryVerify(() => list.height > 0 && box(list, page).bottom <= box(grid, page).top, Quick.ms(5000),
                          "the queue list above the results")
            settle()
            const what = queued > 0 ? "with the queue open" : "without a queue"
            // Within the page's width: the sort choice and the count share the row.
            for (const name of ["catalog-sort", "catalog-results", "catalog-page-next", "catalog-query"]) {
                const item = Quick.byName(page, name)
                verify(box(item, page).right <= page.width - 24 + 16 + 0.5, name + " inside the page " + what)
            }
            const count = Quick.findItem(page, item => item.text !== undefined && String(item.text).indexOf("10") === 0
                                                       && item.visible && item.truncated !== undefined)
            verify(count && !count.truncated, "the result count whole " + what)
            // A whole row of cards, with the queue open too.
            verify(grid.height >= grid.cellHeight - 0.5, "a row of results " + what + ": " + grid.height)
            // Everything lies within the page's scrollable height, and a page
            // taller than its place shows its bar.
            const pager = Quick.byName(page, "catalog-page-next")
            verify(box(pager, scroll.contentItem).bottom <= scroll.contentHeight - 24 + 1, "the pager on the page " + what)
            compare(barShown(scroll), scroll.contentHeight > scroll.height + 0.5, "the page's bar " + what)
            if (queued > 0) {
                compare(barShown(list), list.contentHeight > list.height + 0.5, "the queue's bar")
            }
        }
        // The filter panel's last control can be reached inside the panel.
        page.queue = []
        settle()
        const last = Quick.byName(page, "catalog-open-source")
        const filters = last.parent.parent.parent
        verify(filters instanceof Flickable)
        verify(box(last, filters.contentItem).bottom <= filters.contentHeight + 0.5)
        compare(barShown(filters), filters.contentHeight > filters.height + 0.5, "the filter panel's bar")
        verify(box(filters, page).bottom <= scroll.contentHeight, "the filter panel on the page")
    }

    function openSettings(section) {
        store.settingsSection = section
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null && store.settingsPage.settled, Quick.ms(5000))
        settle()
        return store.settingsPage
    }

    function test_settings_data() { return sizes() }

    function test_settings(data) {
        open(data.language, data.width, data.height)
        const page = openSettings("appearance")
        // The panel ends 108 px above the window's bottom, or above the work area's margin when that is higher.
        fuzzyCompare(box(page, store.contentItem).bottom, Math.min(store.height - 108, store.workAreaBottom), 1)
        const content = Quick.byName(page, "settings-content-scroll")
        compare(barShown(content), content.contentHeight > content.height + 0.5, "the content's bar")
        verify(content.contentHeight > content.height, "the appearance section is taller than the pane")

        // Every navigation row is reachable, and the marker stops short of the bar.
        const marker = Quick.byName(page, "settings-navigation-selection")
        const navigation = marker.parent.parent
        verify(navigation instanceof Flickable)
        const lastRow = Quick.byName(page, "settings-tab-advanced")
        verify(box(lastRow, navigation.contentItem).bottom <= navigation.contentHeight + 0.5, "the last row in the list")
        const bar = navigation.ScrollBar.vertical
        compare(barShown(navigation), navigation.contentHeight > navigation.height + 0.5, "the navigation's bar")
        if (barShown(navigation)) {
            verify(box(marker, navigation).right <= bar.x, "the marker clear of the bar")
            verify(box(lastRow, navigation).right <= bar.x, "the rows clear of the bar")
        }
        navigation.contentY = navigation.contentHeight - navigation.height
        settle()
        verify(box(lastRow, navigation).bottom <= navigation.height + 0.5, "the last row in sight at the end")

        // The heading and its buttons inside the pane, the title unbroken.
        const studio = Quick.byName(page, "settings-theme-studio")
        const reset = Quick.byName(page, "settings-appearance-reset")
        verify(box(reset, content).right <= content.width - 24 + 0.5)
        verify(box(studio, content).right <= content.width - 24 + 0.5)
        // The chosen theme is marked though the settings name none.
        const oled = Quick.byName(page, "settings-theme-oled")
        verify(oled.checked)
        verify(Quick.byName(oled, "settings-theme-mark").visible)
        verify(!Quick.byName(Quick.byName(page, "settings-theme-light"), "settings-theme-mark").visible)
        verify(Quick.byName(page, "settings-accent-blue").checked)
        // The theme cards' miniatures keep within the cards.
        for (const id of ["system", "graphite", "light", "oled"]) {
            const card = Quick.byName(page, "settings-theme-" + id)
            const mini = Quick.byName(card, "miniWindow")
            verify(mini.clip || mini.childrenRect.width <= mini.width + 0.5, id)
            verify(box(mini, card).right <= card.width, id)
        }
        // The swatches stay on one line wherever the line can hold all twelve.
        const first = Quick.byName(page, "settings-accent-blue")
        const lastSwatch = Quick.byName(page, "settings-accent-silver")
        const custom = Quick.byName(page, "settings-custom-accent")
        const line = first.parent.parent
        if (line.width >= 12 * 52 - 10)
            compare(box(lastSwatch, content).top, box(first, content).top, "the last swatch on the first line")
        verify(box(custom, content).right <= content.width - 24 + 0.5, "the custom colour inside the pane")
    }

    // The navigation's search box shows its whole placeholder in every language.
    function test_searchPlaceholder_data() {
        return ["en", "de", "es", "fr", "it", "pt", "pl", "nl", "cs", "tr", "ru", "uk", "ja", "ko", "zh"].map(l => ({ tag: l, language: l }))
    }

    function test_searchPlaceholder(data) {
        open(data.language, 960, 700)
        const page = openSettings("appearance")
        const placeholderText = i18n.text("settings.search")
        const placeholder = Quick.findItem(page, item => item.text === placeholderText && item.truncated !== undefined)
        verify(placeholder !== null)
        verify(!placeholder.truncated, placeholderText)
        const field = placeholder.parent
        verify(placeholder.contentHeight <= field.height + 0.5, "the placeholder inside its box")
    }

    function test_editor_data() { return sizes() }

    function test_editor(data) {
        open(data.language, data.width, data.height)
        const name = "Skyblock with friends and an instance name far too long for two lines of the side panel"
        const component = Qt.createComponent("VynLauncher", "InstanceEditor")
        verify(component.status === Component.Ready, component.errorString())
        editor = component.createObject(store.contentItem, { store: store })
        editor.edit({ id: "i1", name: name, gameVersion: "1.21.1", versionLabel: "1.21.1", loader: "fabric", loaderVersion: "",
                      memory: 6, width: 1600, height: 900, group: "Friends", color: "teal", cardStyle: "tinted",
                      javaPath: "", jvmArgs: [] })
        core.reply(Quick.lastCall("minecraft", "version_sources").id, [])
        core.reply(Quick.lastCall("minecraft", "versions").id, [{ id: "1.21.1", label: "1.21.1", type: "release" }])
        tryCompare(editor, "opened", true, Quick.ms(5000))
        settle()

        const item = name => findChild(editor, name) || Quick.byName(editor.contentItem, name)
        // The general section fits its body: the name row's end in sight.
        const body = item("instance-editor-body")
        for (const part of ["instance-name", "instance-name-generate", "instance-group", "instance-card-minimal",
                            "instance-icon-random"]) {
            const found = Quick.byName(body, part)
            verify(box(found, body).right <= body.width - 28 + 0.5, part + " inside the dialog")
        }
        compare(barShown(body), body.contentHeight > body.height + 0.5, "the section's bar")

        // The side panel's name: two lines at most, the whole name in the tooltip.
        const label = item("instance-editor-name")
        verify(label.lineCount <= 2, String(label.lineCount))
        verify(label.truncated)
        const tip = item("instance-editor-name-tip")
        compare(tip.text, name)
        mouseMove(label, label.width / 2, label.height / 2)
        tryVerify(() => tip.requested, Quick.ms(5000))
        // The section titles stay inside the side panel.
        for (const section of editor.sectionRows) {
            const row = item("instance-editor-section-" + section.id)
            const title = Quick.findItem(row, item => item.text === section.title)
            verify(box(title, row).right <= row.width + 0.5, section.id)
        }
    }
}
