import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The empty states that say what is missing, in the real window, written to
// build/screenshots/ for a look by eye: a settings search without a match,
// the shared packs dialog signed out and the pack content panel before its
// first look. English, German and Japanese at the least size, English at the
// larger ones.
TestCase {
    name: "EmptyStateScreenshots"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        i18n.useCatalogue("en")
    }

    function test_shots_data() {
        return [
            { tag: "en-960x700", language: "en", size: [960, 700] },
            { tag: "de-960x700", language: "de", size: [960, 700] },
            { tag: "ja-960x700", language: "ja", size: [960, 700] },
            { tag: "en-1280x840", language: "en", size: [1280, 840] },
            { tag: "en-1920x1080", language: "en", size: [1920, 1080] }
        ]
    }

    function shoot(name, tag) {
        store.update()
        waitForRendering(store.contentItem, Quick.ms(5000))
        Quick.shoot(grabImage(store.contentItem), name + "-" + tag)
    }

    function test_shots(data) {
        verify(i18n.useCatalogue(data.language))
        store = Quick.createWindow({ width: data.size[0], height: data.size[1] })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: data.language,
                                            background: "static", motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])

        store.view = "settings"
        tryVerify(() => store.settingsPage !== null, Quick.ms(5000))
        const search = Quick.byType(store.settingsPage, "SearchBox")
        search.text = "zzqx"
        store.settingsPage.search = "zzqx"
        const empty = Quick.byName(store.settingsPage, "settings-search-empty")
        tryVerify(() => empty.visible, Quick.ms(5000))
        shoot("settings-search-empty", data.tag)
        store.view = "library"

        const workshop = store.ensurePackWorkshop()
        workshop.show(null)
        tryVerify(() => workshop.opened, Quick.ms(5000))
        compare(workshop.viewState, "signedOut")
        shoot("workshop-signed-out", data.tag)
        workshop.close()
        tryVerify(() => !workshop.visible, Quick.ms(5000))

        store.showDna(null, "")
        const dna = store.surfaces.dnaDialog
        tryVerify(() => dna && dna.opened, Quick.ms(5000))
        tryVerify(() => Quick.byName(dna.contentItem, "dna-content-empty").visible, Quick.ms(5000))
        shoot("dna-content-empty", data.tag)
        dna.close()
    }
}
