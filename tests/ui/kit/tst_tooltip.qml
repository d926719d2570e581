import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 600
    height: 400

    Rectangle { id: middle; x: 250; y: 200; width: 100; height: 30 }
    Rectangle { id: other; x: 250; y: 300; width: 60; height: 30 }
    Rectangle { id: top; x: 250; y: 10; width: 100; height: 30 }
    Rectangle { id: leftEdge; x: 0; y: 200; width: 20; height: 30 }
    Rectangle { id: rightEdge; x: 580; y: 200; width: 20; height: 30 }

    Component { id: tipComponent; VynToolTip {} }
    Component { id: windowComponent; Window { width: 100; height: 100 } }

    TestCase {
        name: "SharedTooltip"
        when: windowShown

        property var bubble: UiToolTip.bubble
        property var label: bubble.children.find(c => c.objectName === "shared-tooltip-text")

        function tip(anchor, props) {
            return createTemporaryObject(tipComponent, anchor, Object.assign({ text: "Hint" }, props || {}))
        }

        function init() {
            Window.window.requestActivate()
            tryVerify(() => Window.window.active, Quick.ms(5000))
        }

        function cleanup() {
            UiMotion.enabled = true
            middle.visible = true
            tryVerify(() => UiToolTip.current === null && UiToolTip.displayAnchor === null, Quick.ms(1000))
        }

        function test_delay() {
            const owner = tip(middle)
            verify(!owner.visible)
            let openedAt = 0
            const noteOpened = () => { if (bubble.opened) openedAt = Date.now() }
            bubble.openedChanged.connect(noteOpened)
            const asked = Date.now()
            owner.requested = true
            compare(UiToolTip.current, owner)
            compare(UiToolTip.displayAnchor, middle)
            wait(150)
            // A machine that stalled past the delay (or the fade) says nothing of it.
            if (Quick.stillBefore(asked, owner.delay))
                verify(!bubble.opened, "nothing shows before the delay")
            tryVerify(() => bubble.opened, Quick.ms(2000))
            bubble.openedChanged.disconnect(noteOpened)
            if (Quick.stillBefore(openedAt, 120))
                verify(bubble.opacity < 1, "fades in")
            tryCompare(bubble, "opacity", 1, Quick.ms(5000))
            compare(bubble.parent, middle.Overlay.overlay)
            verify(label.visible)
            compare(label.text, "Hint")
            compare(label.textFormat, Text.PlainText)
            owner.requested = false
            compare(UiToolTip.current, null)
            verify(!bubble.opened)
            verify(bubble.visible, "still visible while fading out")
            tryVerify(() => UiToolTip.displayAnchor === null, Quick.ms(5000))
            verify(!bubble.visible)
        }

        function test_ownDelayAndHoverShort() {
            const owner = tip(middle, { delay: 600 })
            const asked = Date.now()
            owner.requested = true
            wait(400)
            // Given up past its delay on a stalled machine, the request did show.
            const inTime = Quick.stillBefore(asked, 600)
            owner.requested = false
            wait(400)
            if (inTime) {
                verify(!bubble.opened, "a request given up before its delay shows nothing")
                compare(UiToolTip.displayAnchor, null)
            }
        }

        function test_newestRequestWins() {
            UiMotion.enabled = false
            const first = tip(middle, { text: "First" })
            const second = tip(other, { text: "Second" })
            first.requested = true
            tryVerify(() => bubble.opened, Quick.ms(1000))
            const asked = Date.now()
            second.requested = true
            verify(!bubble.opened, "the first bubble closes at once")
            compare(UiToolTip.displayedText, "Second")
            wait(150)
            if (Quick.stillBefore(asked, second.delay))
                verify(!bubble.opened)
            tryVerify(() => bubble.opened, Quick.ms(2000))
            compare(label.text, "Second")
            first.requested = false
            verify(bubble.opened, "a stale owner cannot dismiss the newer one")
            second.requested = false
        }

        function test_placement_data() {
            return [
                { tag: "above", anchor: "middle" },
                { tag: "below near top", anchor: "top" },
                { tag: "left edge", anchor: "leftEdge" },
                { tag: "right edge", anchor: "rightEdge" }
            ]
        }

        function test_placement(data) {
            UiMotion.enabled = false
            const anchor = { middle: middle, top: top, leftEdge: leftEdge, rightEdge: rightEdge }[data.anchor]
            const owner = tip(anchor, { delay: 0 })
            owner.requested = true
            tryVerify(() => bubble.opened, Quick.ms(2000))
            const overlay = bubble.parent
            const p = anchor.mapToItem(overlay, anchor.width / 2, 0)
            const w = bubble.width, h = bubble.height
            compare(w, label.implicitWidth)
            let x = Math.max(8, Math.min(p.x - w / 2, overlay.width - w - 8))
            let y = p.y - h - 8
            if (y < 8) y = p.y + anchor.height + 8
            compare(bubble.x, x)
            compare(bubble.y, Math.max(8, Math.min(y, overlay.height - h - 8)))
            if (data.anchor === "top") compare(bubble.y, anchor.y + anchor.height + 8)
            if (data.anchor === "middle") compare(bubble.y, anchor.y - h - 8)
            if (data.anchor === "leftEdge") compare(bubble.x, 8)
            if (data.anchor === "rightEdge") compare(bubble.x, overlay.width - w - 8)
            owner.requested = false
        }

        function test_textChangeRewrapsInPlace() {
            UiMotion.enabled = false
            const owner = tip(middle, { delay: 0, text: "Short" })
            owner.requested = true
            tryVerify(() => bubble.opened, Quick.ms(2000))
            const narrow = bubble.width
            owner.text = "A much longer hint text that is certainly wider than the bubble may grow, so it wraps onto more lines"
            verify(bubble.opened)
            compare(label.text, owner.text)
            compare(bubble.width, 340)
            verify(bubble.height > 50)
            compare(bubble.x, middle.mapToItem(bubble.parent, 50, 0).x - 170)
            compare(bubble.y, middle.mapToItem(bubble.parent, 0, 0).y - bubble.height - 8)
            verify(narrow < 340)
            owner.text = ""
            compare(UiToolTip.current, null, "an empty text gives the bubble up")
        }

        function test_emptyTextNeverRequested() {
            const owner = tip(middle, { text: "" })
            owner.requested = true
            compare(UiToolTip.current, null)
        }

        function test_markupShownLiterally() {
            UiMotion.enabled = false
            const owner = tip(middle, { delay: 0, text: "<b>bold</b>" })
            owner.requested = true
            tryVerify(() => bubble.opened, Quick.ms(2000))
            compare(label.textFormat, Text.PlainText)
            verify(label.implicitWidth > 80, "tags are drawn as characters")
            owner.requested = false
        }

        function test_hideRules_data() {
            return [ { tag: "anchor hidden", rule: "hide" }, { tag: "owner destroyed", rule: "destroy" },
                     { tag: "window inactive", rule: "deactivate" } ]
        }

        function test_hideRules(data) {
            UiMotion.enabled = false
            const owner = tip(middle, { delay: 0 })
            owner.requested = true
            tryVerify(() => bubble.opened, Quick.ms(2000))
            if (data.rule === "hide") {
                middle.visible = false
            } else if (data.rule === "destroy") {
                owner.destroy()
                wait(0)
            } else {
                const window = windowComponent.createObject(null, { visible: true })
                tryVerify(() => window.visible, Quick.ms(5000))
                window.requestActivate()
                tryVerify(() => !Window.window.active, Quick.ms(2000))
                window.destroy()
            }
            compare(UiToolTip.current, null)
            verify(!bubble.opened)
            compare(UiToolTip.displayAnchor, null, "with motion off the anchor is released at once")
            verify(!bubble.visible)
        }

        function test_heldRequestDoesNotRetry() {
            const owner = tip(middle, { delay: 50 })
            middle.visible = false
            owner.requested = true
            wait(150)
            verify(!bubble.opened, "an invisible anchor shows nothing")
            middle.visible = true
            owner.text = "Updated"
            wait(150)
            verify(!bubble.opened, "a repeated request neither restarts the delay nor leaves the held state")
            compare(UiToolTip.displayedText, "Updated")
            owner.requested = false
        }
    }
}
