import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The community popup opened from the title bar over the stand-in core's own
// figures: counts of one and of thousands take their language's form, in
// English and, after a switch of language, in Russian.
TestCase {
    name: "CommunityRoad"
    when: windowShown

    property var store: null

    function initTestCase() {
        verify(home.writeText("settings.json", JSON.stringify({ onboardingComplete: true, intro: false, language: "en" })))
        // Figures the core reads as its own: one player new today, 1,231 relayed sessions.
        verify(home.writeText("core/vyn/activity.json", JSON.stringify({
            online: 4, playing: 1, today: { active: 3, new: 1 }, total: 1234, newThisWeek: 1,
            trackingSince: "2025-01-05T00:00:00Z", updatedAt: Date.now(), stale: false })))
        verify(home.writeText("core/lan.json", JSON.stringify({ sessions: 1231, payloadBytes: 2048, since: 1735689600 })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1280, height: 840 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(15000))
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
        store = null
    }

    function shoot(name) {
        for (const size of [[960, 700], [1280, 840], [1920, 1080]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem)
            grabImage(store.contentItem).save(screenshotDirectory + "/" + name + "-" + size[0] + "x" + size[1] + ".png")
        }
        store.width = 1280
        store.height = 840
    }

    function line(name) {
        const item = Quick.byName(store.communityStats.contentItem, name)
        return item && item.visible ? item.text : ""
    }

    function test_countsInTheirForms() {
        const bar = Quick.findItem(store.contentItem, item => item.communityButton !== undefined)
        verify(bar, "the title bar")
        tryVerify(() => store.communityStats !== null, Quick.ms(10000))
        const popup = store.communityStats
        mouseClick(bar.communityButton)
        tryCompare(popup, "settled", true, Quick.ms(10000))
        const since = popup.date(1735689600 * 1000)

        tryVerify(() => line("community-sessions") === "1,231 sessions since " + since, Quick.ms(5000),
                  "English: " + line("community-sessions"))
        verify(Quick.findItem(popup.contentItem, item => item.text === "1 new") !== null)
        shoot("community-en")

        store.saveSettings({ language: "ru" })
        tryVerify(() => store.hostEnv.translations.language === "ru", Quick.ms(5000))
        const ruSince = popup.date(1735689600 * 1000)
        tryVerify(() => line("community-sessions") === "1\u00a0231 сессия с " + ruSince, Quick.ms(5000),
                  "Russian: " + line("community-sessions"))
        verify(Quick.findItem(popup.contentItem, item => item.text === "1 новый") !== null)
        shoot("community-ru")
    }
}
