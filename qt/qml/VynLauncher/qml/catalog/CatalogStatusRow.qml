pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The loader or the result count, the target badge, the order and the modpack note.
RowLayout {
    id: row

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    readonly property Main store: page.store

    spacing: 20

    PixelLoader {
        visible: row.page.searching
        active: visible
        text: row.page.store.t("interface.searching")
    }

    // In a narrow column the order choice gives way first, so the count stays whole.
    VynText {
        Layout.fillWidth: true
        Layout.minimumWidth: Math.min(implicitWidth, 160)
        visible: !row.page.searching
        text: (Number(row.page.total).toLocaleString(Qt.locale(row.page.language), "f", 0)
               + row.page.store.requests.plural("copy.minecraftLauncher.projectsSuffix", row.page.total))
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(15)
        elide: Text.ElideRight
    }

    Item {
        Layout.fillWidth: true
        visible: row.page.searching
    }

    Row {
        objectName: "catalog-target-badge"
        visible: row.page.kind !== "modpack" && !!row.page.target
        spacing: 8

        Image {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(40, 40)
            source: !row.page.target ? ""
                    : row.store && typeof row.store.loaderIcon === "function" ? row.store.loaderIcon(row.page.target)
                    : row.page.assets + "minecraft.svg"
        }

        VynText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Minecraft " + (row.page.target ? String(row.page.target.gameVersion || "") : "")
            color: UiTheme.muted
            font.pixelSize: 16
        }
    }

    Choice {
        objectName: "catalog-sort"
        // Filling only to give way: never wider than its 240.
        Layout.fillWidth: true
        Layout.preferredWidth: 240
        Layout.maximumWidth: 240
        Layout.minimumWidth: 100
        store: row.store
        label: row.page.store.t("interface.sortBy")
        options: (row.page.source, row.page.sortOptions())
        value: row.page.sort
        onChosen: (value) => { row.page.sort = value }
    }

    VynText {
        visible: row.page.kind === "modpack"
        text: row.page.store.t("copy.minecraftLauncher.thisModpackWillCreateASeparateInstance")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
        Layout.maximumWidth: 260
        elide: Text.ElideRight
    }
}
