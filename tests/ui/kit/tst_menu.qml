import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: menuComponent
        VynMenu {
            property alias both: both
            property alias plain: plain
            VynMenuItem { id: both; text: "Share"; glyph: "share"; feature: "dna" }
            VynMenuItem { id: plain; text: "Rename" }
            VynMenuItem { text: "Delete"; glyph: "trash"; danger: true; enabled: false }
        }
    }

    TestCase {
        name: "VynMenu"
        when: windowShown

        function cleanup() { UiMotion.enabled = true }

        function test_itemIcons() {
            UiMotion.enabled = false
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(100, 100)
            tryVerify(() => menu.opened, Quick.ms(5000))
            compare(menu.width, 280)
            const row = menu.both.contentItem.children[0]
            verify(!row.children[0].visible, "the feature icon replaces the glyph")
            verify(row.children[1].visible)
            compare(row.children[2].width, Math.max(0, menu.both.availableWidth - 36))
            compare(menu.plain.contentItem.children[0].children[2].width, menu.plain.availableWidth)
            const disabled = menu.itemAt(2)
            compare(disabled.opacity, 0.45)
            compare(disabled.contentItem.children[0].children[2].color.toString(), UiTheme.danger.toString())
            const handler = disabled.data.find(d => d.cursorShape !== undefined)
            compare(handler.cursorShape, Qt.ArrowCursor)
            menu.close()
        }

        function test_keepsMarginsAtEdges() {
            UiMotion.enabled = false
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root.width - 10, root.height - 10)
            tryVerify(() => menu.opened, Quick.ms(5000))
            compare(menu.x + menu.width, root.width - 12)
            compare(menu.y + menu.height, root.height - 12)
            menu.close()
            tryVerify(() => !menu.visible, Quick.ms(5000))
        }
    }
}
