import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 300
    height: 200

    readonly property var first: ({ summary: "The log shows a missing dependency." })
    readonly property var second: ({ summary: "Two mods disagree about the loader." })

    Component { id: presenceComponent; ResultPresence {} }

    TestCase {
        name: "ResultPresence"
        when: windowShown

        function cleanup() { UiMotion.enabled = true }

        function make(value) {
            return createTemporaryObject(presenceComponent, root, value === undefined ? {} : { value: value })
        }

        function expectState(presence, state, message) {
            compare(presence.shown, state.shown, message + ": shown")
            compare(presence.displayed, state.displayed, message + ": displayed")
            compare(presence.retained, state.displayed !== null, message + ": retained")
            compare(presence.alpha, state.alpha, message + ": alpha")
            compare(presence.offset, state.offset, message + ": offset")
        }

        function arrived(presence) {
            tryVerify(() => presence.settled, Quick.ms(2000))
            expectState(presence, { shown: true, displayed: presence.value, alpha: 1, offset: 0 }, "arrived")
        }

        function test_createdEmpty() {
            const presence = make()
            verify(presence.ready)
            verify(!presence.visible)
            expectState(presence, { shown: false, displayed: null, alpha: 0, offset: 10 }, "empty")
            verify(presence.settled)
        }

        function test_arrivesAndLeaves() {
            const presence = make(root.first)
            compare(presence.displayed, root.first)
            verify(presence.shown)
            verify(!presence.settled)
            verify(presence.alpha < 1, "fades in")
            verify(presence.offset > 5, "starts 10 below its place")
            tryVerify(() => presence.alpha > 0 && presence.offset < 10, Quick.ms(1000), "both move")
            arrived(presence)

            presence.value = root.second
            compare(presence.displayed, root.second, "a new result replaces the old one at once")
            verify(presence.settled, "without fade or slide")

            presence.value = null
            verify(!presence.shown)
            tryVerify(() => presence.alpha < 1 && presence.alpha > 0, Quick.ms(1000))
            compare(presence.displayed, root.second, "the old content stays while it fades")
            verify(!presence.settled)
            compare(presence.offset, 0)
            tryVerify(() => presence.settled, Quick.ms(2000))
            expectState(presence, { shown: false, displayed: null, alpha: 0, offset: 10 }, "left")
        }

        function test_returnsWhileLeaving() {
            const presence = make(root.first)
            arrived(presence)
            presence.value = undefined
            tryVerify(() => presence.alpha < 0.8, Quick.ms(1000))
            presence.value = root.second
            compare(presence.displayed, root.second)
            verify(presence.shown)
            compare(presence.offset, 0, "the panel does not jump")
            arrived(presence)
            compare(presence.displayed, root.second, "the stop of the fade-out dropped nothing")
        }

        function test_withoutMotion() {
            UiMotion.enabled = false
            const presence = make()
            presence.value = root.first
            expectState(presence, { shown: true, displayed: root.first, alpha: 1, offset: 0 }, "at once")
            verify(presence.settled)
            presence.value = null
            expectState(presence, { shown: false, displayed: null, alpha: 0, offset: 10 }, "emptied at once")
            verify(presence.settled)
        }

        // Each row brings the panel into a fade, switches motion off in the middle
        // of it and names the state it must land in at once.
        function test_motionOffMidFade_data() {
            return [
                { tag: "arriving", start: null, steps: [root.first],
                  end: { shown: true, displayed: root.first, alpha: 1, offset: 0 } },
                { tag: "leaving", start: root.first, steps: [null],
                  end: { shown: false, displayed: null, alpha: 0, offset: 10 } },
                { tag: "returning", start: root.first, steps: [null, root.second],
                  end: { shown: true, displayed: root.second, alpha: 1, offset: 0 } }
            ]
        }

        function test_motionOffMidFade(data) {
            const presence = make(data.start)
            if (data.start !== null)
                arrived(presence)
            for (const step of data.steps) {
                presence.value = step
                tryVerify(() => presence.alpha > 0.2 && presence.alpha < 0.8, Quick.ms(1000), "mid-fade")
            }
            verify(!presence.settled)
            UiMotion.enabled = false
            expectState(presence, data.end, "motion off")
            verify(presence.settled)
            UiMotion.enabled = true
            wait(50)
            expectState(presence, data.end, "motion back on")
            verify(presence.settled)
        }
    }
}
