import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The library at the window's least size in every language: the heading keeps
// one row (its actions drop their labels for hints where the labels do not
// fit), so the cards begin in view under quick launch's three rows, and the
// error banner leaves the page's top readable.
TestCase {
    name: "LibraryHeading"
    when: windowShown

    property var store: null
    readonly property var languages: ["en", "de", "fr", "es", "it", "pt", "pl", "nl", "cs", "tr", "ru", "uk", "ja", "zh",
                                      "ko"]

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        i18n.useCatalogue("en")
        UiTheme.settings = ({})
    }

    // Three played instances, so that quick launch shows its three rows.
    function start(width, height) {
        store = Quick.createWindow({ width: width, height: height })
        // Without motion entrances and folds jump to their end: the layout is read at rest.
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", background: "static",
                                            motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const rows = []
        for (let i = 0; i < 6; ++i)
            rows.push({ id: "i" + i, name: "Instance " + i, gameVersion: "1.21.1", loader: "fabric",
                        lastPlayed: Math.floor(Date.now() / 1000) - i * 60 })
        core.reply(Quick.lastCall("minecraft", "list").id, rows)
        store.update()
        waitForRendering(store.contentItem, Quick.ms(10000))
        tryVerify(() => store.library.viewport.bandLast >= 0, Quick.ms(5000))
        tryVerify(() => Quick.findAll(store.library.viewport, item => item.visible
                                      && String(item.objectName).startsWith("recent-entry-")).length === 3,
                  Quick.ms(5000), "quick launch shows three rows")
    }

    function sceneRect(item) {
        const at = item.mapToItem(store.contentItem, 0, 0)
        return { x: at.x, y: at.y, width: item.width, height: item.height }
    }

    // The first card's top in the scroll view's coordinates.
    function firstRow() {
        return Quick.byName(store.library.viewport, "instance-slot-i0").mapToItem(store.library.viewport, 0, 0)
    }

    function test_oneRowAndTheCardsInView() {
        start(960, 700)
        const page = store.library.viewport
        const heading = Quick.byName(page, "library-heading")
        const actions = Quick.byName(page, "library-heading-actions")
        const faults = []
        for (const language of languages) {
            verify(i18n.useCatalogue(language), language)
            page.forceLayout()
            store.update()
            waitForRendering(store.contentItem, Quick.ms(5000))
            if (heading.columns !== 2 || Math.abs(sceneRect(actions).y - sceneRect(heading).y) > heading.height)
                faults.push(language + ": the heading takes two rows")
            for (const name of ["library-select", "library-import", "library-create"]) {
                const button = Quick.byName(actions, name)
                if (button.text === "" && button.hint === "")
                    faults.push(language + ": " + name + " has neither a label nor a hint")
            }
            // With quick launch's three rows a whole card cannot fit in 700 px;
            // a heading on two rows pushed the cards out of sight altogether.
            const place = firstRow()
            if (place.y < -0.5 || place.y + 40 > page.height)
                faults.push(language + ": the first row of cards begins at " + Math.round(place.y) + " of "
                            + Math.round(page.height))
            if (language === "en" || language === "de" || language === "ja")
                Quick.shoot(grabImage(store.contentItem), "library-" + language + "-960x700")
        }
        compare(faults.join("\n"), "")
    }

    // Larger windows keep the heading on one row too, and where the labels
    // fit they stay, with no hints doubling them. At 1280 x 840 the rail takes
    // the dock's place but the column is still too narrow for quick launch's
    // side-by-side cards and a one-row toolbar, so the cards' row is cut by 28
    // px; from 1920 x 1080 a whole row shows.
    function test_largerSizes_data() {
        return [{ tag: "1280x840", size: [1280, 840], labelled: false, fullRow: false },
                { tag: "1920x1080", size: [1920, 1080], labelled: true, fullRow: true }]
    }

    function test_largerSizes(data) {
        start(data.size[0], data.size[1])
        const heading = Quick.byName(store.library.viewport, "library-heading")
        const actions = Quick.byName(store.library.viewport, "library-heading-actions")
        for (const language of ["en", "de", "ja"]) {
            verify(i18n.useCatalogue(language), language)
            store.library.viewport.forceLayout()
            store.update()
            waitForRendering(store.contentItem, Quick.ms(5000))
            compare(heading.columns, 2, language)
            const card = Quick.byName(store.library.viewport, "instance-slot-i0")
            const place = firstRow()
            const shown = data.fullRow ? card.height : 40
            verify(place.y >= -0.5 && place.y + shown <= store.library.viewport.height + 0.5,
                   language + ": the first row of cards spans " + Math.round(place.y) + " to "
                   + Math.round(place.y + card.height) + " of " + Math.round(store.library.viewport.height))
            if (data.labelled) {
                const create = Quick.byName(actions, "library-create")
                compare(create.text, store.t("instances.create"), language)
                compare(create.hint, "", language)
            }
            Quick.shoot(grabImage(store.contentItem), "library-" + language + "-" + data.tag)
        }
    }

    function test_errorBannerClearOfTheHeading_data() {
        return [{ tag: "960x700", size: [960, 700] }, { tag: "1280x840", size: [1280, 840] }]
    }

    function test_errorBannerClearOfTheHeading(data) {
        start(data.size[0], data.size[1])
        const page = store.library.viewport
        // The column's first block, whichever it is (quick launch, or the heading without it).
        const column = Quick.byName(page, "library-heading").parent
        const top = () => Array.prototype.find.call(column.children, item => item.visible && item.height > 0)
        store.error = "The instance \"Instance 0\" is already running"
        const banner = Quick.findItem(store.contentItem, item => item.visible && item.Accessible.role === Accessible.AlertMessage)
        verify(banner !== null, "the banner shows")
        tryVerify(() => sceneRect(top()).y >= sceneRect(banner).y + banner.height, Quick.ms(2000),
                  "the page begins below the banner")
        // The layouts inside the moved column are polished on the next frame.
        store.update()
        waitForRendering(store.contentItem, Quick.ms(5000))
        Quick.shoot(grabImage(store.contentItem), "library-banner-" + data.tag)
        store.error = ""
        tryVerify(() => sceneRect(top()).y < sceneRect(banner).y + banner.height, Quick.ms(2000),
                  "the room goes with the banner")
    }
}
