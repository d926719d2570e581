import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The game version picker on its own: categories, search, keys, placement and
// stacking over a dialog.
TestCase {
    id: testCase
    name: "VersionPicker"
    width: 900
    height: 700
    // A TestCase is hidden by default; the picker must be shown to take the focus back.
    visible: true
    when: windowShown

    readonly property var sample: [
        { id: "26w03a", type: "snapshot" },
        { id: "26w02a", type: "snapshot" },
        { id: "26w01a", type: "snapshot" },
        { id: "1.21.1", type: "release" },
        { id: "1.21", label: "1.21 Tricky Trials", type: "release", category: "summer drop" },
        { id: "b1.7.3", type: "old_beta" },
        { id: "nightly" }
    ]

    // The window over the fake core (not started) as the store, one for the
    // whole case: the picker reads the host's texts and sounds through it.
    property var store: null

    function initTestCase() { store = Quick.createWindow() }
    function cleanupTestCase() {
        store.destroy()
        store = null
    }

    Component {
        id: pickerComponent
        VersionPicker {
            x: 40
            y: 40
            width: 300
            store: testCase.store
        }
    }

    Component {
        id: dialogComponent
        VynDialog {
            z: 7
            property alias picker: inner
            VersionPicker {
                id: inner
                x: 20
                y: 20
                width: 300
                store: testCase.store
            }
        }
    }

    property var picker: null
    property var chosenIds: []

    function init() {
        fakes.reset()
        i18n.messages = {
            "interface.chooseAutomatically": "Automatic",
            "assistant.chooseVersion": "Pick a version",
            "copy.versionPicker.releases": "Releases"
        }
        chosenIds = []
        picker = createTemporaryObject(pickerComponent, testCase, { versions: sample })
        picker.chosen.connect(function (id) { chosenIds = chosenIds.concat([id]) })
    }

    function popup() { return findChild(picker, "version-popup") }
    function inPopup(owner, name) {
        return Quick.byName(findChild(owner, "version-popup").contentItem, name)
    }
    function list() { return findChild(picker, "version-list") }
    function search() { return findChild(picker, "version-search") }

    function open(value) {
        picker.value = value
        picker.openMenu()
        tryCompare(popup(), "opened", true, Quick.ms(5000))
    }

    function test_snapshotExample() {
        picker.versions = sample.slice(0, 5)
        open("26w02a")
        compare(popup().category, "snapshot")
        compare(list().currentIndex, 1)
        verify(search().activeFocus)

        keyClick("z")
        keyClick("z")
        tryCompare(list(), "count", 0, Quick.ms(5000))
        tryCompare(list(), "currentIndex", -1, Quick.ms(5000))
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        tryCompare(list(), "currentIndex", 1, Quick.ms(5000))
        compare(list().count, 3)

        keyClick(Qt.Key_Escape)
        tryCompare(popup(), "visible", false, Quick.ms(5000))
        tryVerify(() => picker.activeFocus, Quick.ms(5000))
        compare(chosenIds, [])
    }

    function test_openingCategory_data() {
        return [
            { tag: "release", value: "1.21.1", category: "release" },
            { tag: "snapshot", value: "26w01a", category: "snapshot" },
            { tag: "older kind", value: "b1.7.3", category: "all" },
            { tag: "row without type", value: "nightly", category: "release" },
            { tag: "unknown value", value: "0.0", category: "release" },
            { tag: "automatic", value: "auto", category: "release" }
        ]
    }

    function test_openingCategory(data) {
        popup().category = "snapshot"
        open(data.value)
        compare(popup().category, data.category)
        compare(search().text, "")
    }

    function test_filtering_data() {
        return [
            { tag: "releases", category: "release", search: "", ids: ["1.21.1", "1.21", "nightly"] },
            { tag: "snapshots", category: "snapshot", search: "", ids: ["26w03a", "26w02a", "26w01a", "nightly"] },
            { tag: "all", category: "all", search: "", ids: sample.map(r => r.id) },
            { tag: "label, case and blanks", category: "all", search: "  TRICKY ", ids: ["1.21"] },
            { tag: "category text", category: "release", search: "summer", ids: ["1.21"] },
            { tag: "id behind a label", category: "all", search: "1.21", ids: ["1.21.1", "1.21"] },
            { tag: "nothing", category: "all", search: "zzz", ids: [] }
        ]
    }

    function test_filtering(data) {
        open("")
        popup().category = data.category
        search().text = data.search
        compare(popup().filtered.map(r => r.id), data.ids)
    }

    function test_keys_data() {
        return [
            { tag: "down from none lands on the first row", value: "", keys: [Qt.Key_Down], index: 0, search: "1.21" },
            { tag: "up from none lands on the first row", value: "", keys: [Qt.Key_Up], index: 0, search: "1.21" },
            { tag: "down on the last row stays", value: "26w01a", keys: [Qt.Key_Down, Qt.Key_Down], index: 3 },
            { tag: "up from the chosen row", value: "26w02a", keys: [Qt.Key_Up], index: 0 },
            { tag: "home and end in the list", value: "26w02a", keys: [Qt.Key_Tab, Qt.Key_End], index: 3, inList: true },
            { tag: "home in the list", value: "26w01a", keys: [Qt.Key_Tab, Qt.Key_Home], index: 0, inList: true }
        ]
    }

    function test_keys(data) {
        picker.versions = sample
        open(data.value)
        if (data.search) {
            search().text = data.search
            tryCompare(list(), "currentIndex", 0, Quick.ms(5000))
            list().currentIndex = -1
        }
        for (const key of data.keys) {
            if (key === Qt.Key_Tab)
                list().forceActiveFocus()
            else
                keyClick(key)
        }
        compare(list().currentIndex, data.index)
    }

    function test_commit() {
        open("1.21.1")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(chosenIds, ["1.21"])
        tryCompare(popup(), "visible", false, Quick.ms(5000))
        tryVerify(() => picker.activeFocus, Quick.ms(5000))
        // The picker never stores the choice itself.
        compare(picker.value, "1.21.1")

        // With nothing highlighted a commit does nothing.
        open("1.21.1")
        search().text = "zzz"
        tryCompare(list(), "currentIndex", -1, Quick.ms(5000))
        keyClick(Qt.Key_Return)
        compare(chosenIds, ["1.21"])
        verify(popup().visible)
    }

    function test_loadsByPath() {
        const component = Qt.createComponent("qrc:/qt/qml/VynLauncher/qml/VersionPicker.qml")
        verify(component.status === Component.Ready, component.errorString())
        const made = createTemporaryObject(component, testCase, { versions: sample, value: "b1.7.3" })
        compare(made.versionTitle("b1.7.3"), "b1.7.3")
        compare(made.versionTitle("1.21"), "1.21 Tricky Trials")
    }

    function test_buttonKeysAndTexts() {
        picker.value = ""
        compare(picker.text, "Pick a version")
        picker.value = "1.21"
        compare(picker.text, "1.21 Tricky Trials")
        picker.value = "9.9"
        compare(picker.text, "9.9")
        picker.forceActiveFocus()
        keyClick(Qt.Key_Down)
        tryCompare(popup(), "opened", true, Quick.ms(5000))
        compare(inPopup(picker, "version-category-release").text, "Releases")
        compare(inPopup(picker, "version-category-snapshot").text, "snapshot")
    }

    function test_automaticEntry() {
        const entry = inPopup(picker, "version-automatic")
        open("1.21")
        verify(!entry.visible)
        popup().close()
        picker.automatic = true
        open("1.21")
        verify(entry.visible)
        mouseClick(entry)
        compare(chosenIds, ["auto"])
        picker.value = "auto"
        compare(picker.text, "Automatic")
    }

    function test_placement_data() {
        return [
            { tag: "below", x: 40, y: 40, below: true },
            { tag: "above near the bottom", x: 40, y: 600, below: false },
            { tag: "right edge", x: 820, y: 40, below: true },
            { tag: "left edge", x: -30, y: 40, below: true }
        ]
    }

    function test_placement(data) {
        picker.x = data.x
        picker.y = data.y
        picker.width = 60
        open("")
        const p = popup()
        compare(p.width, 380)
        compare(p.height, Math.min(470, testCase.height - 32))
        verify(p.x >= 16 && p.x + p.width <= testCase.width - 16, "x " + p.x)
        verify(p.y >= 16 && p.y + p.height <= testCase.height - 16, "y " + p.y)
        if (data.below)
            verify(p.y >= data.y + picker.height, "y " + p.y)
        else
            verify(p.y + p.height <= data.y, "y " + p.y)

        // The popup follows the button while open.
        picker.y = data.y + 10
        tryVerify(() => data.below ? p.y === Math.min(data.y + 10 + picker.height + 8, testCase.height - p.height - 16) : true, Quick.ms(5000))
    }

    function test_overDialog() {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        dialog.open()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const inner = dialog.picker
        inner.versions = sample
        compare(inner.overlayLayer, 8)
        inner.openMenu()
        const p = findChild(inner, "version-popup")
        tryCompare(p, "opened", true, Quick.ms(5000))
        compare(p.z, 8)
        verify(p.z > dialog.z)
        // A press on the popup reaches the popup, not the dialog below it.
        mouseClick(inPopup(inner, "version-category-all"))
        compare(p.category, "all")
        verify(dialog.visible)
        // Escape closes the picker and leaves the dialog open.
        keyClick(Qt.Key_Escape)
        tryCompare(p, "visible", false, Quick.ms(5000))
        tryVerify(() => inner.activeFocus, Quick.ms(5000))
        verify(dialog.visible)
    }

    function rowsOf(count) {
        const made = []
        for (let i = 0; i < count; ++i)
            made.push({ id: (i % 5 === 0 ? "25w" : "1.") + i, type: i % 5 === 0 ? "snapshot" : "release" })
        return made
    }

    // Only the rows on screen and about one screen more exist, however long the list.
    function test_rowsAliveBounded() {
        picker.versions = rowsOf(1000)
        open("")
        const view = list()
        tryVerify(() => view.count === 800, Quick.ms(5000))
        const alive = view.contentItem.children.filter(child => child.height === 44).length
        const screen = Math.ceil(view.height / 47)
        verify(alive <= 2 * screen + 2, alive + " rows alive, " + screen + " on screen")
        search().text = "1.9"
        tryVerify(() => view.currentIndex === 0, Quick.ms(5000))
        verify(view.contentItem.children.filter(child => child.height === 44 && child.visible).length <= 2 * screen + 2)
    }

    readonly property var thousand: rowsOf(1000)
    readonly property var sixty: rowsOf(60)

    function openTypeAndSwitch(rows) {
        if (picker.versions !== rows)
            picker.versions = rows
        picker.value = ""
        picker.openMenu()
        search().text = "1"
        popup().category = "all"
        popup().close()
    }

    // Opening the picker, a keystroke and a tab switch, with the official list's
    // size and more against the small fixture. Figures to read, not asserted.
    function benchmark_thousandRows() {
        openTypeAndSwitch(thousand)
    }

    function benchmark_sixtyRows() {
        openTypeAndSwitch(sixty)
    }
}
