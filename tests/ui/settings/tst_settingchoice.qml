import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 600
    height: 500

    readonly property var corners: [
        { value: "rounded", label: "Rounded" },
        { value: "square", label: "Square" }
    ]

    Component {
        id: rowComponent
        SettingChoice {
            x: 20
            y: 20
            width: 300
            label: "Corners"
            options: root.corners
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "SettingChoice"
        when: windowShown

        function selectOf(row) {
            return findChild(row, row.objectName !== "" ? row.objectName + "-choice" : "")
        }

        function choiceIn(row) {
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].chosen !== undefined && row.children[i].openMenu !== undefined)
                    return row.children[i]
            }
            return null
        }

        function test_selectNameFollowsTheRow() {
            const row = createTemporaryObject(rowComponent, root)
            const select = choiceIn(row)
            verify(select)
            compare(select.objectName, "")
            row.objectName = "theme-corners"
            compare(select.objectName, "theme-corners-choice")
            compare(findChild(root, "theme-corners-choice"), select)
            row.objectName = ""
            compare(select.objectName, "")
            compare(select.label, "Corners")
            compare(select.width, row.width)
        }

        function test_picksAreReportedNotApplied_data() {
            return [
                { tag: "another option", value: "rounded", keys: [Qt.Key_Down], picked: "square" },
                { tag: "the shown option again", value: "rounded", keys: [], picked: "rounded" },
                { tag: "from an unmatched value", value: "bevelled", keys: [], picked: "rounded" },
            ]
        }

        function test_picksAreReportedNotApplied(data) {
            const row = createTemporaryObject(rowComponent, root, { objectName: "corners", value: data.value })
            const spy = createTemporaryObject(spyComponent, root, { target: row, signalName: "chosen" })
            const select = selectOf(row)
            select.forceActiveFocus()
            select.openMenu()
            tryVerify(() => select.menuOpen, Quick.ms(5000))
            for (const key of data.keys)
                keyClick(key)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], data.picked)
            // The owner saves the pick; the row shows its bound value until then.
            compare(row.value, data.value)
        }

        function test_captionWeight() {
            const row = createTemporaryObject(rowComponent, root)
            const caption = row.children[0]
            compare(caption.text, "Corners")
            compare(caption.font.pixelSize, 16)
            compare(caption.font.weight, Font.DemiBold)
            compare(row.spacing, 9)
            UiTheme.settings = { font: "pixel" }
            compare(caption.font.weight, Font.Normal)
            compare(caption.font.pixelSize, 16)
            UiTheme.settings = {}
        }
    }
}
