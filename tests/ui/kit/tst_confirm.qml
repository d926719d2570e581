import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 900
    height: 700

    // An owner that deletes asynchronously: it turns busy on a turn after the
    // request, and reports back later.
    QtObject {
        id: owner
        property bool working: false
        property int requests: 0
        function request() {
            requests += 1
            Qt.callLater(() => { owner.working = true })
        }
    }

    Component {
        id: confirmComponent
        VynConfirm { title: "Delete"; message: "Delete the instance?" }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "VynConfirm"
        when: windowShown

        function accept(dialog) { return findChild(dialog, "confirmation-accept") }
        function cancel(dialog) { return findChild(dialog, "confirmation-cancel") }
        function open(props) {
            const dialog = createTemporaryObject(confirmComponent, root, props || {})
            dialog.open()
            tryVerify(() => dialog.opened, Quick.ms(5000))
            return dialog
        }

        function init() {
            UiMotion.enabled = false
            owner.working = false
            owner.requests = 0
        }
        function cleanup() { UiMotion.enabled = true }

        function test_entries_data() {
            return [ { tag: "none", count: 0, lines: 0, more: "" }, { tag: "eight", count: 8, lines: 8, more: "" },
                     { tag: "nine", count: 9, lines: 8, more: " 1" }, { tag: "eleven", count: 11, lines: 8, more: " 3" } ]
        }

        function test_entries(data) {
            const entries = []
            for (let i = 0; i < data.count; ++i) entries.push("<i>mod-" + i + ".jar</i>")
            const dialog = open({ entries: entries })
            const shown = []
            let more = null
            const walk = item => {
                for (const child of item.children) {
                    if (child.text !== undefined && String(child.text).startsWith("<i>mod-") && child.visible) shown.push(child)
                    if (child.text !== undefined && String(child.text).startsWith(i18n.text("interface.more"))) more = child
                    walk(child)
                }
            }
            walk(dialog.contentItem)
            compare(shown.length, data.lines)
            if (data.lines > 0) compare(shown[0].textFormat, Text.PlainText)
            if (data.more === "") verify(!more || !more.visible)
            else { verify(more.visible); compare(more.text, i18n.text("interface.more") + data.more) }
        }

        function test_defaultsAndStyles() {
            const dialog = open()
            compare(accept(dialog).text, i18n.text("ui.delete"))
            compare(cancel(dialog).text, i18n.text("common.cancel"))
            compare(accept(dialog).glyph, "trash")
            verify(accept(dialog).danger)
            verify(!accept(dialog).primary)
            dialog.acceptDanger = false
            verify(accept(dialog).primary)
            verify(!accept(dialog).danger)
            dialog.actionEnabled = false
            verify(!accept(dialog).enabled)
        }

        function test_height() {
            const dialog = open()
            compare(dialog.width, 500)
            compare(dialog.height, 240)
            dialog.message = new Array(200).fill("A long explanation of what will be deleted.").join(" ")
            tryCompare(dialog, "height", root.height - 48, Quick.ms(5000))
        }

        function test_cancelDoesNotConfirm() {
            const dialog = open()
            const spy = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "confirmed" })
            mouseClick(cancel(dialog))
            tryVerify(() => !dialog.visible, Quick.ms(5000))
            compare(spy.count, 0)
            const again = open()
            keyClick(Qt.Key_Return)
            wait(20)
            compare(spy.count, 0, "no key of its own accepts")
        }

        function test_closeOnConfirm() {
            const dialog = open()
            const spy = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "confirmed" })
            UiMotion.enabled = true
            mouseClick(accept(dialog))
            mouseClick(accept(dialog))
            compare(spy.count, 1, "a second click while closing asks nothing")
            tryVerify(() => !dialog.visible, Quick.ms(5000))
        }

        function test_busyFlow() {
            const dialog = open({ closeOnConfirm: false })
            dialog.busy = Qt.binding(() => owner.working)
            dialog.confirmed.connect(owner.request)
            const button = accept(dialog)
            // Two clicks before the owner has turned busy on.
            mouseClick(button)
            mouseClick(button)
            compare(owner.requests, 1)
            tryVerify(() => dialog.busy, Quick.ms(5000))
            mouseClick(button)
            compare(owner.requests, 1)
            verify(button.loading)
            verify(!cancel(dialog).enabled)
            keyClick(Qt.Key_Escape)
            mouseClick(root, 5, 5)
            wait(30)
            verify(dialog.opened, "a busy confirmation cannot be dismissed")
            owner.working = false
            dialog.failure = "The file is in use"
            verify(button.enabled)
            mouseClick(button)
            compare(owner.requests, 2, "a retry after the failure asks again")
            dialog.close()
            tryVerify(() => !dialog.visible, Quick.ms(5000))
        }

        function test_confirmingExpires() {
            // An owner that neither turns busy on nor answers leaves the button usable again.
            const dialog = open({ closeOnConfirm: false })
            const spy = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "confirmed" })
            mouseClick(accept(dialog))
            verify(!accept(dialog).enabled)
            tryVerify(() => accept(dialog).enabled, Quick.ms(2000))
            mouseClick(accept(dialog))
            compare(spy.count, 2)
        }
    }
}
