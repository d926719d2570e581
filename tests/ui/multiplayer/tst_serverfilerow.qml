import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The selectable row of a new server's content: it asks, its owner decides.
TestCase {
    id: testCase
    name: "ServerFileRow"
    when: windowShown
    visible: true
    width: 400
    height: 400

    Component {
        id: rowComponent
        ServerFileRow { width: 300 }
    }

    SignalSpy { id: spy; signalName: "selectionRequested" }

    property var row: null

    function init() {
        row = rowComponent.createObject(testCase, { label: "sodium.jar", detail: "Client only" })
        spy.target = row
        spy.clear()
    }

    function cleanup() {
        row.destroy()
        row = null
    }

    function test_click_asks_once_and_changes_nothing() {
        mouseClick(row)
        compare(spy.count, 1)
        verify(!row.selected)
        row.selected = true
        mouseClick(row)
        compare(spy.count, 2)
        verify(row.selected)
        compare(row.opacity, 1)
    }

    function test_disabled_row() {
        row.enabled = false
        mouseClick(row)
        compare(spy.count, 0)
        compare(row.opacity, 0.65)
    }

    function test_accessible_check_box() {
        compare(row.Accessible.role, Accessible.CheckBox)
        compare(row.Accessible.name, "sodium.jar, Client only")
        verify(!row.Accessible.checked)
        row.selected = true
        verify(row.Accessible.checked)
        row.detail = ""
        compare(row.Accessible.name, "sodium.jar")
    }

    // A name without spaces wraps inside the row instead of widening it.
    function test_long_name_wraps() {
        const height = row.height
        compare(height, Math.max(42, row.implicitHeight))
        row.label = "a-very-long-mod-file-name-without-any-spaces-at-all-that-goes-on-and-on-1.21.1.jar"
        compare(row.width, 300)
        tryVerify(() => row.implicitHeight > height, Quick.ms(5000))
        compare(row.implicitWidth, 240)
        // One line of label: its 24 px line and the insets.
        row.detail = ""
        row.label = "x"
        tryCompare(row, "implicitHeight", 52, Quick.ms(5000))
    }
}
