import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The hand-off flight over the real window and a stand-in banner: motion off
// ends on the next turn, back mid-flight turns round where the art is and lands
// on the library's card, a missing or destroyed destination ends the flight,
// an arrived flight waits for a moving banner, a cancel in the same turn leaves
// the deferred step idle, and a move without a source opens the instance asked for.
TestCase {
    id: testCase
    name: "Handoff"
    width: 800
    height: 600
    when: windowShown

    property var store: null
    // What the flight asked of the window, in order: the selection and the
    // page it opened or left.
    property var calls: []

    Connections {
        target: testCase.store
        function onCurrentChanged() {
            if (testCase.store.current)
                testCase.calls = testCase.calls.concat(["select " + testCase.store.current.id])
        }
        function onDetailChanged() { testCase.calls = testCase.calls.concat([testCase.store.detail ? "open" : "library"]) }
    }

    Item {
        id: scene
        width: 800
        height: 600

        Rectangle { id: sourceArt; x: 40; y: 300; width: 96; height: 96 }

        Item {
            id: bannerStandIn
            property bool animating: false
            property Item artAnchor: bannerArt
            Rectangle { id: bannerArt; x: 500; y: 40; width: 112; height: 112 }
        }
    }

    Component { id: anchorComponent; Rectangle { width: 112; height: 112; x: 600; y: 60 } }
    Component { id: handoffComponent; InstanceHandoff { anchors.fill: parent; store: testCase.store; banner: bannerStandIn } }

    readonly property var alpha: ({ id: "a", name: "Alpha" })
    property var flight: null

    function init() {
        UiMotion.enabled = true
        fakes.reset()
        store = Quick.createWindow({ width: 800, height: 600 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, { id: "b", name: "Beta" }])
        tryVerify(() => store.cardArt("a") !== null, Quick.ms(5000), "the library shows Alpha's card")
        calls = []
        bannerStandIn.animating = false
        bannerStandIn.artAnchor = bannerArt
        flight = handoffComponent.createObject(scene)
    }

    function cleanup() {
        UiMotion.enabled = true
        // The flight goes before the window it reads.
        flight.destroy()
        flight = null
        wait(0)
        store.destroy()
        store = null
    }

    function art() { return findChild(flight, "instance-handoff-art") }

    function test_motionOffEndsNextTurn() {
        UiMotion.enabled = false
        flight.move(sourceArt, alpha, true)
        verify(flight.active)
        compare(calls, ["select a", "open"])
        tryCompare(flight, "active", false, Quick.ms(100))
        compare([art().x, art().y, art().width], [500, 40, 112])
    }

    function test_flightLandsAndBackTurnsRound() {
        flight.move(sourceArt, alpha, true)
        compare([art().x, art().y, art().width], [40, 300, 96])
        tryVerify(() => flight.armed && art().x > 100, Quick.ms(5000))
        const x = art().x
        const y = art().y
        flight.move(bannerArt, alpha, false)
        // Same art in the air: it keeps its place and heads back to the card.
        compare(art().x, x)
        compare(art().y, y)
        compare(calls, ["select a", "open", "library"])
        tryCompare(flight, "active", false, Quick.ms(5000))
        // It was headed for the library's card of Alpha: the springs settle there.
        const card = store.cardArt("a")
        const place = flight.corner(card)
        tryVerify(() => Math.abs(art().x - place.x) < 0.25 && Math.abs(art().y - place.y) < 0.25
                  && Math.abs(art().width - card.width) < 0.25, Quick.ms(5000),
                  [art().x, art().y, art().width] + " for " + [place.x, place.y, card.width])
    }

    // An instance the library has no card for: the flight has nowhere to land.
    function test_noCardToReturnTo() {
        const gone = { id: "z", name: "Zed" }
        store.selectInstance(gone)
        store.openDetail()
        verify(store.detail)
        calls = []
        flight.move(bannerArt, gone, false)
        verify(flight.active)
        tryCompare(flight, "active", false, Quick.ms(100))
        compare(calls, ["library"])
    }

    function test_destinationDestroyedCancels() {
        const anchor = createTemporaryObject(anchorComponent, scene)
        bannerStandIn.artAnchor = anchor
        flight.move(sourceArt, alpha, true)
        tryVerify(() => flight.armed, Quick.ms(5000))
        anchor.destroy()
        tryCompare(flight, "active", false, Quick.ms(1000))
        verify(!flight.armed)
    }

    function test_arrivedFlightWaitsForTheBanner() {
        bannerStandIn.animating = true
        flight.move(sourceArt, alpha, true)
        tryVerify(() => flight.armed && Math.abs(art().x - 500) < 0.25 && Math.abs(art().width - 112) < 0.25, Quick.ms(5000))
        wait(100)
        verify(flight.active)
        // The banner's art moved meanwhile: the flight follows it.
        bannerArt.x = 520
        tryVerify(() => Math.abs(art().x - 520) < 0.25, Quick.ms(5000))
        verify(flight.active)
        bannerStandIn.animating = false
        tryCompare(flight, "active", false, Quick.ms(1000))
        bannerArt.x = 500
    }

    function test_cancelInTheSameTurn() {
        flight.move(sourceArt, alpha, true)
        flight.cancel()
        wait(50)
        verify(!flight.active)
        verify(!flight.armed)
        compare(flight.destination, null)
    }

    function test_moveWithoutSource() {
        flight.move(null, alpha, true)
        compare(calls, ["select a", "open"])
        verify(!flight.active)
        flight.move(null, alpha, false)
        compare(calls, ["select a", "open", "library"])
    }
}
