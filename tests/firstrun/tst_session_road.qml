import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// A new instance played for the first time through its card: the card and the
// instance page follow the session the core reports, without a restart.
TestCase {
    name: "SessionRoad"
    when: windowShown

    property var store: null

    function initTestCase() {
        // The window stays in sight while the stand-in game runs its few seconds.
        verify(home.writeText("settings.json", JSON.stringify({ onboardingComplete: true, hideDuringGame: false,
                                                                 intro: false, language: "en" })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1280, height: 840 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(15000))
    }

    function cleanupTestCase() {
        if (store)
            store.destroy()
        store = null
    }

    function item(name) { return Quick.byName(store.contentItem, name) }

    function shoot(name) {
        for (const size of [[960, 700], [1280, 840], [1920, 1080]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem, Quick.ms(5000))
            const path = screenshotDirectory + "/" + name + "-" + size[0] + "x" + size[1] + ".png"
            grabImage(store.contentItem).save(path)
        }
        store.width = 1280
        store.height = 840
    }

    function test_cardFollowsTheSession() {
        let made = null
        store.mc("save", { instance: { name: "First steps", gameVersion: "1.21.4", loader: "fabric" } },
                 value => made = value, message => fail(message))
        tryVerify(() => made !== null, Quick.ms(5000), "the core makes the instance")
        store.reload(String(made.id))
        const id = String(made.id)
        tryVerify(() => item("instance-play-" + id) !== null && item("instance-play-" + id).visible, Quick.ms(10000))
        const slot = item("instance-slot-" + id)
        tryVerify(() => Quick.byName(slot, "instance-new-badge") !== null
                  && Quick.byName(slot, "instance-new-badge").visible, Quick.ms(5000), "a new instance is marked new")
        compare(Quick.byName(slot, "instance-last-played").text, store.t("ui.neverLaunched"))

        // Play from the card, as a player does.
        const play = item("instance-play-" + id)
        waitForRendering(play, Quick.ms(5000))
        mouseClick(play)
        // The stand-in game is a few kilobytes: the strip names no sizes rather than "0.0 MB / 0.0 MB".
        let zeroSizes = ""
        tryVerify(() => {
            const bytes = item("launch-progress-bytes")
            if (bytes && bytes.visible && bytes.text.indexOf("0.0 " ) === 0)
                zeroSizes = bytes.text
            return store.running
        }, Quick.ms(20000), "the stand-in game runs")
        compare(zeroSizes, "")

        // While the game runs, the card has lost its badge and shows today's date.
        tryVerify(() => {
            const badge = Quick.byName(slot, "instance-new-badge")
            return (badge === null || !badge.visible)
                && Quick.byName(slot, "instance-last-played").text !== store.t("ui.neverLaunched")
        }, Quick.ms(5000), "the card follows the session")
        verify(store.running, "all of it while the game still runs")
        const record = store.instances.find(row => String(row.id) === id)
        verify(record.lastPlayed > 0)
        shoot("card-after-play")

        // The instance page counts the launch.
        store.selectInstance(record)
        store.openDetail()
        tryVerify(() => item("instance-launches") !== null && item("instance-launches").visible, Quick.ms(5000))
        tryVerify(() => store.launch.instanceStats && Number(store.launch.instanceStats.launches) === 1, Quick.ms(5000))
        // One launch, in the singular.
        tryVerify(() => Quick.findItem(item("instance-launches"), i => i.text === "1 launch") !== null, Quick.ms(5000))
        shoot("instance-page-after-play")
        tryVerify(() => !store.running, Quick.ms(30000), "the stand-in game ends")
    }
}
