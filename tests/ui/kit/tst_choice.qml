import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 800
    height: 700

    readonly property var fruit: [
        { value: "apple", label: "Apple" },
        { value: "apricot", label: "Apricot", detail: "Dried, from the south" },
        { value: "banana", label: "Banana", disabled: true },
        { value: "blueberry", label: "Blueberry" },
        { value: "blue moon", label: "Blue moon" },
        { value: "cherry", label: "Cherry" },
        { value: "bramble", label: "Bramble" },
        { value: "date", label: "Date", disabled: true }
    ]

    Component {
        id: choiceComponent
        Choice {
            x: 40
            y: 60
            label: "Fruit"
            placeholder: "Pick a fruit"
            options: root.fruit
            onChosen: chosenValue => value = chosenValue
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: windowComponent
        Window {
            property alias choice: held
            width: 400
            height: 400
            visible: true
            Choice { id: held; x: 20; y: 20; options: root.fruit; value: "apple" }
        }
    }
    Component {
        id: dialogComponent
        VynDialog {
            property alias choice: inner
            Choice { id: inner; x: 20; y: 20; options: root.fruit; value: "apple" }
        }
    }

    TestCase {
        name: "Choice"
        when: windowShown

        function popupOf(choice) { return findChild(choice, "choice-popup") }
        function listOf(choice) { return findChild(popupOf(choice), "choice-list") }
        function make(props) {
            const choice = createTemporaryObject(choiceComponent, root, props || {})
            choice.forceActiveFocus()
            return choice
        }
        function openWithKeys(choice) {
            keyClick(Qt.Key_Down)
            tryVerify(() => choice.menuOpen, Quick.ms(5000))
        }
        function currentValue(choice) {
            const list = listOf(choice)
            return list.currentIndex < 0 ? null : list.model[list.currentIndex].value
        }

        function init() {
            UiMotion.enabled = false
            audioFeedback.testClear()
        }
        function cleanup() {
            UiMotion.enabled = true
            mouseMove(root, 1, 1)
        }

        // Each row: the value the control starts with, a key sequence typed into the
        // open list (strings are typed as letters), and the row that is current after it.
        function test_keyboard_data() {
            return [
                { tag: "opens on the chosen row", start: "blueberry", keys: [], current: "blueberry" },
                { tag: "disabled chosen row: first enabled", start: "banana", keys: [], current: "apple" },
                { tag: "down skips disabled", start: "apricot", keys: [Qt.Key_Down], current: "blueberry" },
                { tag: "up skips disabled", start: "blueberry", keys: [Qt.Key_Up], current: "apricot" },
                { tag: "up on the first stays", start: "apple", keys: [Qt.Key_Up, Qt.Key_Up], current: "apple" },
                { tag: "down on the last stays", start: "bramble", keys: [Qt.Key_Down, Qt.Key_Down], current: "bramble" },
                { tag: "home", start: "cherry", keys: [Qt.Key_Home], current: "apple" },
                { tag: "end skips the disabled last row", start: "apple", keys: [Qt.Key_End], current: "bramble" },
                { tag: "one letter", start: "apple", keys: ["c"], current: "cherry" },
                { tag: "same letter cycles", start: "apple", keys: ["b", "b"], current: "blue moon" },
                { tag: "same letter wraps", start: "apple", keys: ["b", "b", "b", "b"], current: "blueberry" },
                { tag: "prefix tests the current row last", start: "apple", keys: ["a", "p"], current: "apple" },
                { tag: "prefix after the first letter", start: "cherry", keys: ["a", "p"], current: "apricot" },
                { tag: "prefix", start: "apple", keys: ["b", "r"], current: "bramble" },
                { tag: "space inside a typed name", start: "apple", keys: ["b", "l", "u", "e", Qt.Key_Space, "m"], current: "blue moon" },
                { tag: "no match keeps the row", start: "cherry", keys: ["z"], current: "cherry" },
                { tag: "tab stays in the list", start: "apple", keys: [Qt.Key_Tab, Qt.Key_Backtab], current: "apple" }
            ]
        }

        function test_keyboard(data) {
            const choice = make({ value: data.start })
            openWithKeys(choice)
            compare(audioFeedback.testPlayed, ["click"])
            for (const key of data.keys)
                keyClick(key)
            compare(currentValue(choice), data.current)
            verify(choice.menuOpen)
            verify(listOf(choice).activeFocus || popupOf(choice).activeFocus, "focus stays in the popup")
        }

        function test_typeaheadResets() {
            const choice = make({ value: "apple" })
            openWithKeys(choice)
            keyClick("b")
            compare(choice.typeahead, "b")
            tryCompare(choice, "typeahead", "", Quick.ms(1500))
            keyClick("c")
            compare(currentValue(choice), "cherry")
        }

        function test_picking_data() {
            return [ { tag: "return", key: Qt.Key_Return, picks: true }, { tag: "enter", key: Qt.Key_Enter, picks: true },
                     { tag: "space", key: Qt.Key_Space, picks: true }, { tag: "escape", key: Qt.Key_Escape, picks: false } ]
        }

        function test_picking(data) {
            const choice = make({ value: "apple" })
            const spy = createTemporaryObject(spyComponent, root, { target: choice, signalName: "chosen" })
            openWithKeys(choice)
            keyClick(Qt.Key_Down)
            keyClick(data.key)
            tryVerify(() => !popupOf(choice).visible, Quick.ms(5000))
            compare(spy.count, data.picks ? 1 : 0)
            compare(choice.value, data.picks ? "apricot" : "apple")
            compare(audioFeedback.testPlayed, data.picks ? ["click", "switch"] : ["click"])
            verify(choice.activeFocus, "focus is back on the control")
        }

        function test_reopenShowsChosenRow() {
            const choice = make({ value: "apple" })
            openWithKeys(choice)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popupOf(choice).visible, Quick.ms(5000))
            openWithKeys(choice)
            compare(currentValue(choice), "apple")
        }

        function test_lateFocusHandBackLeavesReopenedMenu() {
            const choice = make({ value: "apple" })
            openWithKeys(choice)
            const popup = popupOf(choice)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible, Quick.ms(5000))
            choice.openMenu()
            tryVerify(() => popup.opened, Quick.ms(5000))
            // The hand-back deferred by the first close arrives only now.
            popup.returnFocusIfClosed()
            verify(listOf(choice).activeFocus, "the reopened list keeps the focus")
            keyClick(Qt.Key_End)
            compare(currentValue(choice), "bramble")
        }

        function test_allDisabled() {
            const choice = make({ options: [{ value: "a", label: "A", disabled: true }, { value: "b", label: "B", disabled: true }] })
            const spy = createTemporaryObject(spyComponent, root, { target: choice, signalName: "chosen" })
            openWithKeys(choice)
            compare(listOf(choice).currentIndex, -1)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Down)
            compare(spy.count, 0)
            compare(listOf(choice).currentIndex, -1)
        }

        function test_pointer() {
            const choice = make({ value: "apple" })
            const spy = createTemporaryObject(spyComponent, root, { target: choice, signalName: "chosen" })
            mouseClick(choice)
            tryVerify(() => choice.menuOpen, Quick.ms(5000))
            const list = listOf(choice)
            tryVerify(() => list.itemAtIndex(2) !== null, Quick.ms(5000))
            const row = list.itemAtIndex(2)
            compare(row.index, 2)
            verify(!row.enabled)
            mouseClick(row)
            compare(spy.count, 0, "a disabled row cannot be clicked")
            list.positionViewAtIndex(5, ListView.Contain)
            const cherry = list.itemAtIndex(5)
            mouseMove(cherry, 20, 10)
            compare(list.currentIndex, 5, "hovering makes a row current")
            mouseClick(cherry)
            compare(spy.count, 1)
            compare(choice.value, "cherry")
            tryVerify(() => !popupOf(choice).visible, Quick.ms(5000))
            compare(audioFeedback.testPlayed, [], "no sound on the pointer path")
        }

        function test_search() {
            const choice = make({ value: "cherry", searchable: true })
            openWithKeys(choice)
            const search = findChild(popupOf(choice), "choice-search")
            verify(search.activeFocus)
            compare(search.placeholderText, "Fruit")
            keyClick("S")
            keyClick("o")
            keyClick("u")
            compare(listOf(choice).count, 1, "matches inside details, ignoring case")
            compare(currentValue(choice), "apricot")
            search.selectAll()
            keyClick("b")
            compare(listOf(choice).model.map(o => o.value), ["banana", "blueberry", "blue moon", "bramble"])
            compare(currentValue(choice), "blueberry", "the first enabled match")
            keyClick(Qt.Key_Home)
            compare(search.cursorPosition, 0, "Home edits the search text")
            keyClick(Qt.Key_Space)
            compare(search.text, " b")
            keyClick(Qt.Key_Backspace)
            compare(search.text, "b")
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_Down)
            verify(listOf(choice).activeFocus)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(choice.value, "blue moon")
        }

        function test_searchReturnChooses() {
            const choice = make({ value: "apple", searchable: true })
            openWithKeys(choice)
            keyClick("c")
            keyClick("h")
            keyClick(Qt.Key_Return)
            compare(choice.value, "cherry")
            openWithKeys(choice)
            const search = findChild(popupOf(choice), "choice-search")
            compare(search.text, "", "the search text is cleared at every opening")
            keyClick("x")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popupOf(choice).visible, Quick.ms(5000))
            compare(choice.value, "cherry")
        }

        function test_placement_data() {
            return [
                { tag: "below", y: 60, above: false },
                { tag: "above near the bottom", y: 600, above: true },
                { tag: "clamped to the right edge", y: 60, x: 700, above: false }
            ]
        }

        function test_placement(data) {
            const choice = make({ value: "apple", y: data.y, x: data.x === undefined ? 40 : data.x })
            openWithKeys(choice)
            const popup = popupOf(choice)
            compare(popup.above, data.above)
            const p = choice.mapToItem(popup.parent, 0, 0)
            if (data.above)
                compare(popup.y, Math.max(12, p.y - popup.height - 12))
            else
                compare(popup.y, p.y + choice.height + 12)
            compare(popup.x, Math.max(12, Math.min(p.x, popup.parent.width - popup.width - 12)))
            verify(popup.x + popup.width <= popup.parent.width - 12)
            verify(popup.y >= 12 && popup.y + popup.height <= popup.parent.height - 12)
            compare(popup.width, Math.max(288, choice.width + 14.8))
            compare(popup.transformOrigin, data.above ? Item.BottomLeft : Item.TopLeft)
        }

        // The open list follows a trigger that moves, as in a page that scrolls,
        // and its options when they change.
        function test_openListFollows() {
            const choice = make({ value: "apple", y: 60 })
            openWithKeys(choice)
            const popup = popupOf(choice)
            choice.y = 140
            tryCompare(popup, "y", choice.mapToItem(popup.parent, 0, 0).y + choice.height + 12, Quick.ms(5000))
            choice.options = root.fruit.slice(0, 2)
            compare(popup.rows.length, 2)
        }

        function test_hoverScrolling() {
            const many = []
            for (let i = 0; i < 20; ++i) many.push({ value: "v" + i, label: "Option " + i })
            const choice = make({ options: many, value: "v0", label: "" })
            openWithKeys(choice)
            const popup = popupOf(choice)
            verify(popup.scrollable)
            const up = findChild(popup, "choice-scroll-up")
            const down = findChild(popup, "choice-scroll-down")
            verify(up.visible && down.visible)
            verify(!up.enabled)
            compare(up.opacity, 0.35)
            compare(popup.height, 304 + 14.8 + 67.2)
            const list = listOf(choice)
            tryVerify(() => popup.opened, Quick.ms(5000))
            // A loaded machine can drop the first synthetic move; keep the pointer moving over the arrow.
            let nudge = 0
            tryVerify(() => { mouseMove(down, 20, 10 + (nudge++ % 2)); return list.contentY > 0 }, Quick.ms(3000))
            tryVerify(() => !down.enabled, Quick.ms(3000), "scrolls to the end")
            verify(list.atYEnd)
            const end = list.contentY
            compare(down.opacity, 0.35)
            mouseMove(root, 1, 1)
            mouseClick(up)
            fuzzyCompare(list.contentY, end - 53.2, 0.01)
        }

        function test_valueDisplay() {
            const choice = make({ value: "nothing" })
            compare(choice.current, null)
            compare(choice.implicitHeight, 44)
            const selection = findChild(choice, "choice-selection")
            tryVerify(() => selection.currentItem !== null, Quick.ms(5000))
            compare(selection.currentItem.snapshot.label, "Pick a fruit")
            choice.options = [{ value: "x", label: "With icon", icon: "/assets/minecraft.svg", detail: "and a detail" },
                              { value: "y", label: "Detail only", detail: "no icon" }]
            choice.value = "x"
            compare(choice.implicitHeight, 66)
            choice.value = "y"
            compare(choice.implicitHeight, 44)
            tryVerify(() => selection.currentItem.snapshot.label === "Detail only", Quick.ms(5000))
            verify(!selection.currentItem.hasDetail, "the detail shows on the button only with an icon")
        }

        function test_valueTransitions() {
            UiMotion.enabled = true
            const choice = make({ value: "apple" })
            const selection = findChild(choice, "choice-selection")
            tryVerify(() => selection.currentItem !== null, Quick.ms(5000))
            const first = selection.currentItem
            verify(!first.moving, "the first value shows at rest")
            choice.value = "cherry"
            choice.value = "apricot"
            tryVerify(() => selection.currentItem !== first, Quick.ms(5000))
            compare(selection.outgoing.length, 1, "changes within one turn lead to one swap")
            choice.value = "bramble"
            wait(0)
            compare(selection.outgoing.length, 2, "both earlier values still fade out")
            verify(selection.transitioning)
            verify(selection.currentItem.layer.enabled, "blurred while it moves")
            choice.visible = false
            compare(selection.outgoing.length, 0, "hiding settles at once")
            compare(selection.currentItem.opacity, 1)
            compare(selection.currentItem.snapshot.label, "Bramble")
            choice.visible = true
            const shown = selection.currentItem
            choice.options = root.fruit.map(o => Object.assign({}, o, { label: o.label.toUpperCase() }))
            tryVerify(() => shown.snapshot.label === "BRAMBLE", Quick.ms(5000))
            compare(selection.currentItem, shown, "a relabel updates in place")
            verify(!shown.moving)
            tryVerify(() => !selection.transitioning, Quick.ms(5000))
        }

        function test_valueSwapWithoutMotion() {
            const choice = make({ value: "apple" })
            const selection = findChild(choice, "choice-selection")
            tryVerify(() => selection.currentItem !== null, Quick.ms(5000))
            choice.value = "cherry"
            tryVerify(() => selection.currentItem.snapshot.label === "Cherry", Quick.ms(5000))
            compare(selection.outgoing.length, 0)
            verify(!selection.currentItem.moving)
        }

        function test_compact() {
            const choice = make({ value: "apple", compact: true })
            tryVerify(() => choice.implicitWidth < 240, Quick.ms(5000))
            choice.focus = false
            compare(choice.background.opacity, 0)
            mouseMove(choice, 10, 10)
            compare(choice.background.opacity, 1)
            mouseMove(root, 1, 1)
            compare(choice.background.opacity, 0)
        }

        // Each row: what happens to the open list's window.
        function test_windowGoesWhileOpen_data() {
            return [
                { tag: "destroyed", change: "destroy" },
                { tag: "hidden", change: "hide" },
                { tag: "options change, then destroyed", change: "options" },
            ]
        }
        function test_windowGoesWhileOpen(data) {
            failOnWarning(/./)
            const win = windowComponent.createObject(null)
            tryVerify(() => win.visible && win.width > 0, Quick.ms(5000))
            win.choice.openMenu()
            tryVerify(() => win.choice.menuOpen, Quick.ms(5000))
            if (data.change === "hide") {
                win.visible = false
                wait(50)
            }
            if (data.change === "options")
                win.choice.options = root.fruit.slice(1)
            win.destroy()
            wait(100)
        }

        // The list is made at the first opening and kept for the later ones.
        function test_listMadeOnFirstOpening() {
            const choice = make({ value: "cherry" })
            compare(popupOf(choice), null)
            verify(!choice.menuOpen)
            openWithKeys(choice)
            const popup = popupOf(choice)
            verify(popup !== null)
            compare(currentValue(choice), "cherry")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible, Quick.ms(5000))
            verify(!choice.menuOpen)
            choice.value = "apple"
            openWithKeys(choice)
            compare(popupOf(choice), popup)
            compare(currentValue(choice), "apple")
        }

        function test_layerInsideDialog() {
            const dialog = createTemporaryObject(dialogComponent, root)
            dialog.open()
            tryVerify(() => dialog.opened, Quick.ms(5000))
            verify(dialog.choice.overlayLayer > dialog.z)
            dialog.choice.openMenu()
            tryVerify(() => dialog.choice.menuOpen, Quick.ms(5000))
            compare(popupOf(dialog.choice).z, dialog.choice.overlayLayer)
            const loose = make()
            compare(loose.overlayLayer, 0)
            dialog.close()
        }
    }
}
