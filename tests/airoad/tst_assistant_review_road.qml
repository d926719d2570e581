import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// A plan asked for 21 mods over the real store and the stand-in core: the
// review's card counts the mods found against the total, the noun in the
// total's form, in English and after a switch of language in Russian.
TestCase {
    name: "AssistantReviewRoad"
    when: windowShown

    property var store: null

    // Back to English and the dialog closed, so the roads after this one meet
    // the window they expect.
    function cleanupTestCase() {
        if (!store)
            return
        if (store.surfaces.assistant)
            store.surfaces.assistant.close()
        tryVerify(() => store.surfaces.assistant === null, Quick.ms(10000))
        store.saveSettings({ language: "en" })
        tryVerify(() => store.hostEnv.translations.language === "en", Quick.ms(5000))
        store.destroy()
        store = null
    }

    function shoot(dialog, name) {
        for (const size of [[960, 700], [1280, 840], [1920, 1080]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem)
            tryVerify(() => dialog.packReview.settled, Quick.ms(5000))
            grabImage(store.contentItem).save(screenshotDirectory + "/" + name + "-" + size[0] + "x" + size[1] + ".png")
        }
        store.width = 1280
        store.height = 840
    }

    function summary(dialog) {
        const card = Quick.byName(dialog.packReview, "ai-pack-variant-summary")
        return card ? card.text : ""
    }

    function test_summaryCountsInTheirForms() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1280, height: 840 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        tryVerify(() => store.vyn && store.vyn.accountId === "road-acc", Quick.ms(10000))
        store.saveSettings({ language: "en" })
        tryVerify(() => store.hostEnv.translations.language === "en", Quick.ms(5000))

        store.showAssistant(store.current, "")
        const dialog = store.surfaces.assistant
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        tryCompare(dialog, "versionsLoaded", true, Quick.ms(10000))
        dialog.modCount = 21
        dialog.prompt.text = "lanterns and quiet caves"
        dialog.generateButton.clicked()
        tryVerify(() => dialog.plan !== null, Quick.ms(20000), "error " + dialog.run.error)
        compare(dialog.plan.mods.length, 3)
        tryVerify(() => dialog.packReview.visible && dialog.packReview.settled, Quick.ms(5000))

        compare(summary(dialog), "3 mods of 21 · recommended")
        shoot(dialog, "packreview-en")

        store.saveSettings({ language: "ru" })
        tryVerify(() => store.hostEnv.translations.language === "ru", Quick.ms(5000))
        tryCompare(dialog.packReview, "visible", true, Quick.ms(5000))
        tryVerify(() => summary(dialog) === "3 мода из 21 · рекомендуем", Quick.ms(5000), summary(dialog))
        shoot(dialog, "packreview-ru")
    }
}
