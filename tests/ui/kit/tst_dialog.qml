import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 800
    height: 600

    VynButton { id: opener; x: 20; y: 20; text: "Open" }

    Component {
        id: dialogComponent
        VynDialog {
            title: "Dialog"
            property alias field: field
            VynField { id: field; x: 24; y: 24; width: 200 }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "VynDialog"
        when: windowShown

        function openDialog(props) {
            const dialog = createTemporaryObject(dialogComponent, root, props || {})
            opener.forceActiveFocus(Qt.TabFocusReason)
            verify(opener.activeFocus)
            dialog.open()
            tryVerify(() => dialog.opened, Quick.ms(5000))
            return dialog
        }
        function closeButton(dialog) { return findChild(dialog, "dialog-close") }
        function backdrop() {
            return root.Overlay.overlay.children.find(c => c.objectName === "modal-backdrop")
        }

        function init() { UiMotion.enabled = false }
        function cleanup() { UiMotion.enabled = true }

        function test_geometry() {
            const dialog = openDialog()
            compare(dialog.width, 752)
            compare(dialog.height, 552)
            compare(dialog.x, 24)
            compare(dialog.y, 24)
            dialog.close()
            const free = createTemporaryObject(dialogComponent, null, { parent: null })
            compare(free.width, 1060)
            compare(free.height, 760)
            compare(free.x, 0)
        }

        function test_focusReturns_data() {
            return [ { tag: "escape", how: "escape" }, { tag: "press outside", how: "outside" },
                     { tag: "close button", how: "button" }, { tag: "code", how: "code" } ]
        }

        function test_focusReturns(data) {
            const dialog = openDialog({ initialFocusItem: null })
            verify(dialog.focusCaptured)
            compare(dialog.returnFocusItem, opener)
            verify(!opener.activeFocus)
            const backdropItem = backdrop()
            verify(backdropItem && backdropItem.visible, "the window's overlay holds the backdrop")
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.how === "outside")
                mouseClick(root, 5, 5)
            else if (data.how === "button")
                mouseClick(closeButton(dialog))
            else
                dialog.close()
            tryVerify(() => !dialog.visible, Quick.ms(5000))
            verify(opener.activeFocus, "focus is back on the opener")
            compare(dialog.returnFocusItem, null)
            verify(!dialog.focusCaptured)
        }

        function test_busyPolicy() {
            const dialog = openDialog({ busy: true })
            verify(!closeButton(dialog).enabled)
            keyClick(Qt.Key_Escape)
            mouseClick(root, 5, 5)
            wait(50)
            verify(dialog.opened, "nothing closes a busy dialog automatically")
            dialog.busy = false
            verify(closeButton(dialog).enabled)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible, Quick.ms(5000))
            const again = openDialog({ busy: true })
            again.close()
            tryVerify(() => !again.visible, Quick.ms(1000), "code can always close it")
        }

        function test_initialFocusAndSettled() {
            const dialog = createTemporaryObject(dialogComponent, root)
            dialog.initialFocusItem = dialog.field
            let focusedWhenSettled = false
            const spy = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "renderSettled" })
            dialog.renderSettled.connect(() => { focusedWhenSettled = dialog.field.activeFocus })
            UiMotion.enabled = true
            opener.forceActiveFocus()
            dialog.open()
            verify(dialog.presenting)
            compare(spy.count, 0)
            tryCompare(spy, "count", 1, Quick.ms(5000))
            verify(focusedWhenSettled, "initial focus is set before renderSettled")
            verify(!dialog.presenting)
            compare(dialog.presentationOpacity, 1)
            compare(dialog.presentationY, 0)
            dialog.field.visible = false
            dialog.close()
            tryVerify(() => !dialog.visible, Quick.ms(5000))
            verify(opener.activeFocus)
        }

        function test_transitionsContinueFromCurrentValues() {
            UiMotion.enabled = true
            const dialog = createTemporaryObject(dialogComponent, root)
            // Close on the first frame past 0.3, whatever the frame rate: polling
            // could miss the middle of the fade on a loaded machine.
            let reached = -1
            const stopper = () => {
                if (reached < 0 && dialog.presentationOpacity > 0.3) {
                    reached = dialog.presentationOpacity
                    dialog.close()
                }
            }
            dialog.presentationOpacityChanged.connect(stopper)
            dialog.open()
            tryVerify(() => reached >= 0, Quick.ms(1000))
            dialog.presentationOpacityChanged.disconnect(stopper)
            let highest = 0
            const watch = () => { highest = Math.max(highest, dialog.presentationOpacity) }
            dialog.presentationOpacityChanged.connect(watch)
            tryVerify(() => !dialog.visible, Quick.ms(2000))
            dialog.presentationOpacityChanged.disconnect(watch)
            verify(highest <= reached + 0.05, "the fade-out starts where the fade-in stood: " + highest + " > " + reached)
            compare(dialog.presentationOpacity, 0)
            compare(dialog.presentationY, 8, "reset for the next opening")
            dialog.open()
            verify(dialog.presentationOpacity < 0.2)
            tryVerify(() => dialog.opened, Quick.ms(5000))
        }

        function test_heading() {
            const dialog = openDialog({ titleGlyph: "ai", titleBadge: "Beta" })
            compare(closeButton(dialog).y, 14)
            UiMotion.enabled = true
            const featureIcon = () => findChildWith(dialog.contentItem, c => c.framed !== undefined)
            verify(featureIcon().visible)
            compare(featureIcon().kind, "assistant")
            verify(featureIcon().active)
            dialog.titleGlyph = "folder"
            compare(closeButton(dialog).y, 20)
            verify(!featureIcon().visible)
            dialog.titleFeature = "workshop"
            verify(featureIcon().visible)
            compare(featureIcon().kind, "workshop")
            const glyph = findChildWith(dialog.contentItem, c => c.pixels !== undefined && c.name === "folder")
            verify(!glyph.visible, "never both")
            compare(closeButton(dialog).hint, i18n.text("common.close"))
            dialog.close()
        }

        function findChildWith(item, test) {
            for (const child of item.children) {
                if (test(child)) return child
                const found = findChildWith(child, test)
                if (found) return found
            }
            return null
        }
    }
}
