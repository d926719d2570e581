import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Every settings section of the real window at its least size, in every
// language: no label may break inside a word or squeeze into a column of a
// few letters, and what sits in a card stays inside it. The pictures of the
// English, German and Japanese sections go to build/screenshots/.
TestCase {
    id: test
    name: "SettingsLayout"
    when: windowShown

    property var store: null
    readonly property var languages: ["en", "de", "fr", "es", "it", "pt", "pl", "nl", "cs", "tr", "ru", "uk", "ja", "zh",
                                      "ko"]
    readonly property var shotLanguages: ["en", "de", "ja"]

    TextMetrics {
        id: metrics
    }

    function initTestCase() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 960, height: 700 })
        // Without motion springs and fades jump to their end: the layout is read, and shot, at rest.
        Fixture.answerContext({ background: "static", motion: false }, { totalMemory: 16 })
        tryVerify(() => store.visible, Quick.ms(5000))
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
        store = null
        i18n.useCatalogue("en")
        UiTheme.settings = ({})
    }

    // The visible plain texts under `root` that wrap at word boundaries
    // (texts that may break anywhere, as paths do, are left out).
    function wrappedTexts(root) {
        return Quick.findAll(root, item => item.visible && item.width > 0 && typeof item.text === "string"
                             && item.lineCount !== undefined && item.maximumLineCount !== undefined
                             && (item.wrapMode === Text.Wrap || item.wrapMode === Text.WordWrap)
                             && item.text.indexOf("<") < 0)
    }

    function isVisible(item) {
        for (let at = item; at; at = at.parent) {
            if (!at.visible || at.opacity === 0)
                return false
        }
        return true
    }

    // What is wrong with the texts in view: a word wider than its text (it
    // can only be broken inside), or a wrapping text narrower than seven of
    // its letters (a column of a few characters, in any script, Chinese and
    // Japanese included).
    function textFaults(root) {
        const faults = []
        for (const text of wrappedTexts(root)) {
            if (!isVisible(text))
                continue
            metrics.font = text.font
            for (const word of text.text.split(/\s+/)) {
                // Chinese and Japanese lines may break between any two characters.
                if (word === "" || /[\u3040-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/.test(word))
                    continue
                metrics.text = word
                if (metrics.advanceWidth > text.width + 0.5)
                    faults.push("\"" + word + "\" is broken in " + Math.round(text.width) + " px")
            }
            if (text.lineCount > 1 && text.width < 7 * text.font.pixelSize)
                faults.push("\"" + text.text.substring(0, 40) + "\" wraps in " + Math.round(text.width) + " px")
        }
        return faults
    }

    // The language cards' contents inside the cards.
    function cardFaults(page) {
        const faults = []
        for (const card of Quick.findAll(page, item => item.visible && String(item.objectName).startsWith("settings-language-"))) {
            const content = card.contentItem
            if (!content || !isVisible(card))
                continue
            for (const part of content.children) {
                if (!part.visible)
                    continue
                const place = part.mapToItem(card, 0, 0)
                if (place.x < -0.5 || place.x + part.width > card.width + 0.5)
                    faults.push(card.objectName + ": a part reaches " + Math.round(place.x + part.width) + " of "
                                + Math.round(card.width))
            }
        }
        for (const card of Quick.findAll(page, item => item.visible && String(item.objectName).startsWith("settings-theme-")
                                         && item.contentItem !== undefined && item.checkable === true)) {
            const swatch = Quick.byName(card, "swatch")
            const mini = Quick.byName(card, "miniWindow")
            if (swatch && mini && isVisible(card) && mini.width < 120)
                faults.push(card.objectName + ": its preview is squashed to " + Math.round(mini.width) + " px")
        }
        return faults
    }

    // One frame drawn after the changes: a still scene draws none unasked.
    function settle() {
        store.update()
        waitForRendering(store.contentItem, Quick.ms(5000))
    }

    function visitSection(page, id) {
        page.section = id
        tryVerify(() => page.section === id && !page.restoringScroll
                  && (page.currentLoader === null || page.currentLoader.status === Loader.Ready), Quick.ms(10000), id)
        page.ensurePolished()
        settle()
    }

    // The section's top and, where it scrolls, its end.
    function shoot(page, name) {
        const scroll = Quick.byName(page, "settings-content-scroll")
        scroll.contentY = 0
        settle()
        Quick.shoot(grabImage(store.contentItem), name)
        if (scroll.contentHeight > scroll.height + 0.5) {
            scroll.contentY = scroll.contentHeight - scroll.height
            settle()
            Quick.shoot(grabImage(store.contentItem), name + "-end")
            scroll.contentY = 0
        }
    }

    function walk(size, languages, shots) {
        store.width = size[0]
        store.height = size[1]
        store.settingsSection = "appearance"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null, Quick.ms(5000))
        const page = store.settingsPage
        const faults = []
        for (const language of languages) {
            verify(i18n.useCatalogue(language), language)
            for (const row of page.navigation) {
                visitSection(page, row.id)
                for (const fault of textFaults(page).concat(cardFaults(page)))
                    faults.push(language + " " + row.id + ": " + fault)
                if (shots.indexOf(language) >= 0)
                    shoot(page, "settings-" + row.id + "-" + language + "-" + size[0] + "x" + size[1])
            }
        }
        i18n.useCatalogue("en")
        return faults
    }

    function test_leastSize() {
        const faults = walk([960, 700], languages, shotLanguages)
        compare(faults.slice(0, 30).join("\n"), "")
    }

    function test_largerSizes_data() {
        return [{ tag: "1280x840", size: [1280, 840] }, { tag: "1920x1080", size: [1920, 1080] }]
    }

    function test_largerSizes(data) {
        const faults = walk(data.size, shotLanguages, shotLanguages)
        compare(faults.slice(0, 30).join("\n"), "")
    }

    // The page is as high as the window leaves it and scrolls within that,
    // so nothing below is cut at any size.
    function test_pageHeight_data() {
        return [{ tag: "960x700", size: [960, 700] }, { tag: "1280x840", size: [1280, 840] },
                { tag: "1920x1080", size: [1920, 1080] }]
    }

    function test_pageHeight(data) {
        store.width = data.size[0]
        store.height = data.size[1]
        store.settingsSection = "game"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null, Quick.ms(5000))
        const page = store.settingsPage
        visitSection(page, "game")
        const bottom = Math.min(store.height - 192, store.workAreaBottom - 84)
        tryCompare(page, "height", Math.max(0, bottom), Quick.ms(2000))
        const scroll = Quick.byName(page, "settings-content-scroll")
        const frameBottom = scroll.mapToItem(store.contentItem, 0, scroll.height).y
        verify(frameBottom <= 84 + page.height + 0.5, frameBottom)
        // The last control can be scrolled into the frame.
        scroll.contentY = Math.max(0, scroll.contentHeight - scroll.height)
        const column = scroll.contentItem.children[0]
        const end = column.mapToItem(scroll, 0, column.height).y
        verify(end <= scroll.height + 0.5, "the end of the section at " + end + " of " + scroll.height)
    }
}
