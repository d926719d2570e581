import QtQuick
import QtQuick.Layouts
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 700
    height: 600

    Component { id: errorComponent; VynError { width: 400 } }
    Component { id: checkComponent; VynCheck { x: 20; y: 20 } }
    Component { id: switchComponent; VynSwitch { x: 20; y: 60 } }
    Component { id: sliderComponent; VynSlider { x: 20; y: 100; from: 0; to: 100; stepSize: 10 } }
    Component { id: toggleComponent; SettingToggle { x: 20; y: 160; width: 400; label: "Sounds" } }
    Component { id: searchComponent; SearchBox { x: 20; y: 240; width: 300 } }
    Component { id: fieldComponent; VynField { x: 20; y: 300; width: 300 } }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: scrollingPageComponent
        Flickable {
            width: 400
            height: 200
            contentHeight: 1000
            property alias slider: pageSlider
            VynSlider { id: pageSlider; x: 20; y: 40; from: 0; to: 100; stepSize: 10 }
        }
    }
    Component {
        id: collapseComponent
        Collapse {
            width: 300
            property alias field: field
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 40 }
            VynField { id: field }
        }
    }
    Component { id: emptyCollapseComponent; Collapse { width: 300 } }
    Component { id: growComponent; Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 24 } }

    TestCase {
        name: "FormControls"
        when: windowShown

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function init() { UiMotion.enabled = true }
        function cleanup() {
            UiMotion.enabled = true
            UiTheme.settings = {}
        }

        function test_errorNotice() {
            const notice = createTemporaryObject(errorComponent, root)
            verify(!notice.visible)
            notice.message = "Download failed"
            verify(notice.visible)
            compare(notice.implicitHeight, 64)
            notice.message = new Array(40).fill("A very long error text from the core.").join(" ")
            compare(notice.implicitHeight, 124 + 28)
            const scroll = findChild(notice, "error-message-scroll")
            verify(scroll.contentHeight > scroll.height)
            notice.message = "<b>markup</b> stays literal"
            const copy = findChild(notice, "error-copy")
            compare(copy.glyph, "copy")
            compare(copy.hint, i18n.text("common.copy"))
            mouseClick(copy)
            compare(core.testCopied, "<b>markup</b> stays literal")
            verify(notice.copied)
            compare(copy.glyph, "check")
            notice.message = "Another failure"
            verify(!notice.copied)
            compare(copy.glyph, "copy")
            i18n.testSetMessages({ "common.copy": "Kopieren" })
            compare(copy.hint, "Kopieren")
            i18n.useCatalogue("en")
        }

        function test_checkRange_data() {
            return [ { tag: "click", modifiers: Qt.NoModifier, range: false },
                     { tag: "shift click", modifiers: Qt.ShiftModifier, range: true } ]
        }

        function test_checkRange(data) {
            const check = createTemporaryObject(checkComponent, root)
            const requests = spy(check, "selectionRequested")
            mouseClick(check, 12, 12, Qt.LeftButton, data.modifiers)
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0], data.range)
            verify(check.activeFocus)
            verify(!check.checked, "the box never toggles itself")
            keyClick(Qt.Key_Space)
            compare(requests.count, 2)
            compare(requests.signalArguments[1][0], false, "keyboard activation never asks for a range")
            mouseClick(check, 12, 12, Qt.RightButton)
            compare(requests.count, 2)
        }

        function test_checkMark() {
            const check = createTemporaryObject(checkComponent, root, { partial: true })
            const box = check.background.children[0]
            const mark = box.children[0]
            compare(box.color.toString(), UiTheme.accent.toString())
            compare(mark.name, "minus")
            tryCompare(mark, "opacity", 1, Quick.ms(5000))
            compare(mark.scale, 1)
            check.partial = false
            compare(mark.name, "check")
            tryVerify(() => mark.opacity < 1, Quick.ms(5000))
            verify(mark.opacity > 0 ? mark.scale === 1 : true, "the mark keeps its size while it fades")
            tryCompare(mark, "opacity", 0, Quick.ms(5000))
            tryCompare(mark, "scale", 0.65, Quick.ms(5000))
            check.checked = true
            UiMotion.enabled = false
            check.checked = false
            check.checked = true
            compare(mark.opacity, 1)
        }

        function test_switchIsItsOwn() {
            const control = createTemporaryObject(switchComponent, root)
            compare(control.implicitWidth, 56)
            compare(control.indicator.x, 4)
            mouseClick(control)
            verify(control.checked)
            verify(control.indicator.checked)
            control.checked = false
            verify(!control.indicator.checked)
            control.enabled = false
            compare(control.indicator.opacity, 0.45)
        }

        function test_sliderGeometry() {
            const slider = createTemporaryObject(sliderComponent, root, { value: 50 })
            compare(slider.background.x, 28)
            compare(slider.background.width, 220 - 28 - 28)
            compare(slider.handle.x, 14 + 0.5 * (192 - 28))
            const fill = slider.background.children[0]
            compare(fill.width, 0.5 * slider.background.width)
            compare(fill.x, 0)
            slider.LayoutMirroring.enabled = true
            compare(fill.x, slider.background.width - fill.width, "mirrored fill grows from the right")
            compare(slider.handle.x, 14 + 0.5 * (192 - 28))
            slider.value = 20
            compare(slider.handle.x, 14 + 0.8 * (192 - 28))
            slider.enabled = false
            compare(slider.opacity, 0.45)
            const handler = slider.data.find(d => d.cursorShape !== undefined)
            compare(handler.cursorShape, Qt.ArrowCursor)
        }

        function test_sliderKeys() {
            UiMotion.enabled = false
            const slider = createTemporaryObject(sliderComponent, root, { value: 50 })
            slider.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Right)
            compare(slider.value, 60)
            compare(slider.handle.children[0].width, 26, "a focused handle grows")
        }

        function test_sliderWheel() {
            UiMotion.enabled = false
            const page = createTemporaryObject(scrollingPageComponent, root)
            const slider = page.slider
            slider.value = 50
            mouseWheel(slider, slider.width / 2, slider.height / 2, 0, 120)
            compare(slider.value, 60, "a notch up is one step")
            mouseWheel(slider, slider.width / 2, slider.height / 2, 0, -120)
            compare(slider.value, 50)
            compare(page.contentY, 0, "the page stays while the slider takes the wheel")
            // Away from the slider the page scrolls and the slider keeps its value.
            mouseWheel(page, 300, 150, 0, -120)
            tryVerify(() => page.contentY > 0, Quick.ms(5000))
            compare(slider.value, 50)
            // At an end a notch further that way is the page's again.
            page.contentY = 0
            slider.value = 0
            const moves = spy(slider, "moved")
            mouseWheel(slider, slider.width / 2, slider.height / 2, 0, -120)
            tryVerify(() => page.contentY > 0, Quick.ms(2000), "a notch down past the low end scrolls the page")
            compare(slider.value, 0)
            page.contentY = 20
            slider.value = 100
            mouseWheel(slider, slider.width / 2, slider.height / 2, 0, 120)
            tryVerify(() => page.contentY < 20, Quick.ms(2000), "a notch up past the high end scrolls the page")
            compare(slider.value, 100)
            compare(moves.count, 0)
            mouseWheel(slider, slider.width / 2, slider.height / 2, 0, -120)
            compare(slider.value, 90, "from the end the other way is a step again")
            compare(moves.count, 1)
        }

        function test_settingToggleIsControlled() {
            const toggle = createTemporaryObject(toggleComponent, root, { value: false })
            const requests = spy(toggle, "requested")
            const indicator = findChild(toggle, "toggle-indicator")
            mouseClick(toggle)
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0], true)
            verify(!toggle.value, "an owner that ignores the request leaves it as it was")
            verify(!indicator.checked)
            toggle.value = true
            verify(indicator.checked)
            toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(requests.signalArguments[1][0], false)
            compare(toggle.uiSoundCue, "switch")
            compare(toggle.Accessible.name, "Sounds")
        }

        function test_settingToggleLayout() {
            const toggle = createTemporaryObject(toggleComponent, root)
            compare(toggle.implicitHeight, 52)
            const row = toggle.contentItem
            verify(!row.children[0].visible, "no tile without a glyph")
            tryCompare(row.children[1], "x", 0, Quick.ms(5000))
            toggle.glyph = "music"
            verify(row.children[0].visible)
            tryCompare(row.children[0], "width", 42, Quick.ms(5000))
            toggle.flatIcon = true
            tryCompare(row.children[0], "width", 32, Quick.ms(5000))
            toggle.description = new Array(30).fill("A description that wraps.").join(" ")
            tryVerify(() => toggle.implicitHeight > 52, Quick.ms(5000))
        }

        function test_searchBoxClear() {
            const search = createTemporaryObject(searchComponent, root, { text: "bound" })
            const clear = search.children.find(c => c.focusPolicy === Qt.TabFocus)
            verify(clear.visible)
            compare(search.rightPadding, 44)
            compare(clear.Accessible.name, i18n.text("common.clearSearch"))
            const edits = spy(search, "textEdited")
            search.forceActiveFocus()
            mouseClick(clear)
            compare(search.text, "")
            compare(edits.count, 1)
            verify(search.activeFocus, "focus stays in the field")
            verify(!clear.visible)
            compare(search.rightPadding, 14)
            search.text = "again"
            search.enabled = false
            verify(clear.visible)
            verify(!clear.enabled)
            mouseClick(clear)
            compare(search.text, "again")
        }

        function test_searchBoxKeyboardClear() {
            const search = createTemporaryObject(searchComponent, root, { text: "x" })
            const clear = search.children.find(c => c.focusPolicy === Qt.TabFocus)
            const edits = spy(search, "textEdited")
            clear.forceActiveFocus(Qt.TabFocusReason)
            verify(clear.visualFocus)
            compare(clear.background.border.color.toString(), UiTheme.accent.toString())
            keyClick(Qt.Key_Space)
            compare(search.text, "")
            compare(edits.count, 1)
            verify(search.activeFocus)
        }

        function test_searchGlyphFollowsFocus() {
            UiMotion.enabled = false
            const search = createTemporaryObject(searchComponent, root)
            const glyph = search.children.find(c => c.pixels !== undefined)
            compare(glyph.color.toString(), UiTheme.muted.toString())
            search.forceActiveFocus()
            compare(glyph.color.toString(), UiTheme.accent.toString())
            search.focus = false
            compare(glyph.color.toString(), UiTheme.muted.toString())
        }

        function test_fieldLook() {
            const field = createTemporaryObject(fieldComponent, root, { placeholderText: "Name" })
            compare(field.implicitHeight, 46)
            compare(field.font.pixelSize, 16)
            verify(field.background.inset)
            field.forceActiveFocus()
            verify(field.background.focused)
        }

        function test_collapse_data() {
            return [ { tag: "motion", motion: true }, { tag: "motion off", motion: false } ]
        }

        function test_collapse(data) {
            UiMotion.enabled = data.motion
            const section = createTemporaryObject(collapseComponent, root)
            compare(section.height, 0)
            verify(!section.visible)
            verify(!section.enabled)
            verify(section.field, "the content exists while collapsed")
            section.field.text = "kept"
            section.expanded = true
            verify(section.visible)
            verify(section.enabled)
            if (data.motion) {
                verify(!section.settled)
                tryVerify(() => section.settled, Quick.ms(1000))
            } else {
                verify(section.settled)
            }
            const full = section.implicitHeight
            compare(full, 40 + 16 + section.field.implicitHeight)
            section.expanded = false
            verify(!section.enabled)
            if (data.motion) {
                verify(section.visible, "stays visible while it shrinks")
                tryVerify(() => !section.visible, Quick.ms(1000))
                tryVerify(() => section.settled, Quick.ms(1000))
            } else {
                verify(!section.visible)
                compare(section.height, 0)
                verify(section.settled)
            }
            compare(section.field.text, "kept")
        }

        function test_collapseFollowsItsContentWhileOpen() {
            UiMotion.enabled = true
            const section = createTemporaryObject(collapseComponent, root, { expanded: true })
            const full = () => 40 + 16 + section.field.implicitHeight
            tryCompare(section, "implicitHeight", full(), Quick.ms(1000), "created open, it shows its content")
            verify(section.visible)
            const extra = createTemporaryObject(growComponent, section.field.parent)
            tryCompare(section, "implicitHeight", full() + 16 + 24, Quick.ms(1000), "grows with its content")
            verify(section.settled, "following the content is no opening motion")
            extra.destroy()
        }

        function test_collapseReversesAndEmptyBodyMoves() {
            const section = createTemporaryObject(collapseComponent, root)
            section.expanded = true
            wait(80)
            const midway = section.implicitHeight
            verify(midway > 0)
            const reversed = Date.now()
            section.expanded = false
            wait(20)
            verify(section.implicitHeight <= midway + 1, "reverses from where it stood")
            // A machine that stalled past the whole motion finds it over.
            if (Quick.stillBefore(reversed, 240))
                verify(!section.settled)
            tryVerify(() => section.settled, Quick.ms(1000))
            const empty = createTemporaryObject(emptyCollapseComponent, root)
            empty.expanded = true
            verify(!empty.settled, "the content motion runs even with nothing to show")
            tryVerify(() => empty.settled, Quick.ms(1000))
            empty.expanded = false
            verify(!empty.settled)
            UiMotion.enabled = false
            verify(empty.settled, "switching motion off completes the motion at once")
        }
    }
}
