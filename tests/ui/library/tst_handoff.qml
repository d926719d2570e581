import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The hand-off flight over a stand-in store and banner: motion off ends on the
// next turn, back mid-flight turns round where the art is, a missing or
// destroyed destination ends the flight, an arrived flight waits for a moving
// banner, a cancel in the same turn leaves the deferred step idle, and a move
// without a source opens the instance asked for.
TestCase {
    id: testCase
    name: "Handoff"
    width: 800
    height: 600
    when: windowShown

    QtObject {
        id: standIn
        property var calls: []
        property Item card: null
        function icon(instance) { return "" }
        function loadContentIcon(url, done) {}
        function selectInstance(instance) { calls = calls.concat(["select " + instance.id]) }
        function openDetail() { calls = calls.concat(["open"]) }
        function restoreLibrary() { calls = calls.concat(["library"]) }
        function cardArt(id) { return id === "a" ? card : null }
    }

    Item {
        id: scene
        width: 800
        height: 600

        Rectangle { id: cardArt; x: 40; y: 300; width: 96; height: 96 }

        Item {
            id: bannerStandIn
            property bool animating: false
            property Item artAnchor: bannerArt
            Rectangle { id: bannerArt; x: 500; y: 40; width: 112; height: 112 }
        }
    }

    Component { id: anchorComponent; Rectangle { width: 112; height: 112; x: 600; y: 60 } }
    Component { id: handoffComponent; InstanceHandoff { anchors.fill: parent; store: standIn; banner: bannerStandIn } }

    readonly property var alpha: ({ id: "a", name: "Alpha" })
    property var flight: null

    function init() {
        UiMotion.enabled = true
        standIn.calls = []
        standIn.card = cardArt
        bannerStandIn.animating = false
        bannerStandIn.artAnchor = bannerArt
        flight = createTemporaryObject(handoffComponent, scene)
    }

    function cleanup() {
        UiMotion.enabled = true
    }

    function art() { return findChild(flight, "instance-handoff-art") }

    function test_motionOffEndsNextTurn() {
        UiMotion.enabled = false
        flight.move(cardArt, alpha, true)
        verify(flight.active)
        compare(standIn.calls, ["select a", "open"])
        tryCompare(flight, "active", false, Quick.ms(100))
        compare([art().x, art().y, art().width], [500, 40, 112])
    }

    function test_flightLandsAndBackTurnsRound() {
        flight.move(cardArt, alpha, true)
        compare([art().x, art().y, art().width], [40, 300, 96])
        tryVerify(() => flight.armed && art().x > 100, Quick.ms(5000))
        const x = art().x
        const y = art().y
        flight.move(bannerArt, alpha, false)
        // Same art in the air: it keeps its place and heads back to the card.
        compare(art().x, x)
        compare(art().y, y)
        compare(standIn.calls, ["select a", "open", "library"])
        tryCompare(flight, "active", false, Quick.ms(5000))
        // It was headed for the card: the springs settle there.
        tryVerify(() => Math.abs(art().x - 40) < 0.25 && Math.abs(art().y - 300) < 0.25, Quick.ms(5000), art().x + "," + art().y)
    }

    function test_noCardToReturnTo() {
        standIn.card = null
        flight.move(bannerArt, alpha, false)
        verify(flight.active)
        tryCompare(flight, "active", false, Quick.ms(100))
        compare(standIn.calls, ["library"])
    }

    function test_destinationDestroyedCancels() {
        const anchor = createTemporaryObject(anchorComponent, scene)
        bannerStandIn.artAnchor = anchor
        flight.move(cardArt, alpha, true)
        tryVerify(() => flight.armed, Quick.ms(5000))
        anchor.destroy()
        tryCompare(flight, "active", false, Quick.ms(1000))
        verify(!flight.armed)
    }

    function test_arrivedFlightWaitsForTheBanner() {
        bannerStandIn.animating = true
        flight.move(cardArt, alpha, true)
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
        flight.move(cardArt, alpha, true)
        flight.cancel()
        wait(50)
        verify(!flight.active)
        verify(!flight.armed)
        compare(flight.destination, null)
    }

    function test_moveWithoutSource() {
        flight.move(null, alpha, true)
        compare(standIn.calls, ["select a", "open"])
        verify(!flight.active)
        flight.move(null, alpha, false)
        compare(standIn.calls, ["select a", "open", "library"])
    }
}
