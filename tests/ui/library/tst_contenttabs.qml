import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The kind tabs over a real window, whose translations name the kinds: counts,
// the click that only reports, the marker's springs.
TestCase {
    id: testCase
    name: "ContentTabs"
    width: 800
    height: 200
    when: windowShown

    Component {
        id: tabsComponent
        ContentTabs {}
    }

    SignalSpy { id: chosenSpy; signalName: "chosen" }

    property var tabs: null
    // Read for its translations only: never answered, never shown.
    property var store: null
    readonly property var threeFiles: [{ kind: "mod" }, { kind: "mod" }, { kind: "shader" }]

    function initTestCase() {
        store = Quick.createWindow()
    }

    function cleanupTestCase() {
        store.destroy()
        store = null
    }

    function init() {
        UiMotion.enabled = true
        i18n.messages = { "content.mods": "Mods", "ui.shaders": "Shaders" }
        tabs = createTemporaryObject(tabsComponent, testCase, { files: threeFiles, store: store })
        chosenSpy.clear()
        chosenSpy.target = tabs
    }

    function cleanup() {
        UiMotion.enabled = true
    }

    function tab(id) { return findChild(tabs, "content-tab-" + id) }

    function test_counts() {
        compare(["mod", "resourcepack", "shader", "datapack"].map(tabs.fileCount), [2, 0, 1, 0])
        compare(tabs.fileCount("all"), 3)
        tabs.files = []
        compare(["mod", "resourcepack", "shader", "datapack", "all"].map(tabs.fileCount), [0, 0, 0, 0, 0])
        // An absent key shows no name.
        compare(tab("mod").name, "Mods")
        compare(tab("resourcepack").name, "")
    }

    function test_clickOnlyReports() {
        tab("shader").clicked()
        compare(chosenSpy.count, 1)
        compare(chosenSpy.signalArguments[0][0], "shader")
        compare(tabs.value, "mod")
        // The chosen tab clicked again still reports.
        tab("mod").clicked()
        compare(chosenSpy.count, 2)
        compare(chosenSpy.signalArguments[1][0], "mod")
    }

    function test_marker_data() {
        return [ { tag: "motion on", motion: true }, { tag: "motion off", motion: false } ]
    }

    function test_marker(data) {
        UiMotion.enabled = data.motion
        const marker = findChild(tabs, "content-tab-indicator")
        verify(marker)
        tryVerify(function () { return tabs.settled }, Quick.ms(5000))
        compare(marker.x, tab("mod").x + 4)
        compare(marker.width, tab("mod").width)
        tabs.value = "shader"
        if (!data.motion) {
            verify(tabs.settled)
            compare(marker.x, tab("shader").x + 4)
        }
        tryCompare(tabs, "settled", true, Quick.ms(5000))
        compare(marker.x, tab("shader").x + 4)
        compare(marker.width, tab("shader").width)
    }

    function test_valueNamingNoCategory() {
        tabs.value = "plugin"
        compare(tabs.selectedIndex, 0)
        tryCompare(tabs, "settled", true, Quick.ms(5000))
        compare(findChild(tabs, "content-tab-indicator").x, tab("mod").x + 4)
        verify(!tab("mod").current)
    }

    function test_ownCategories() {
        const own = createTemporaryObject(tabsComponent, testCase, {
            actionPrefix: "dna-kind-", value: "all", files: threeFiles,
            categories: [{ id: "all", nameKey: "x.all", icon: "file" }, { id: "mod", nameKey: "content.mods", icon: "mods" }]
        })
        verify(findChild(own, "dna-kind-all"))
        verify(findChild(own, "dna-kind-indicator"))
        compare(own.fileCount("all"), 3)
    }
}
