pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The loader or the result count, the target badge, the order and the modpack note.
RowLayout {
    id: row

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property string language: ""
    property string assets: ""
    property bool searching: false
    property int total: 0
    property string kind: ""

    spacing: 20

    PixelLoader {
        visible: row.searching
        active: visible
        text: row.store.t("interface.searching")
    }

    // In a narrow column the order choice gives way first, so the count stays whole.
    VynText {
        Layout.fillWidth: true
        Layout.minimumWidth: Math.min(implicitWidth, 160)
        visible: !row.searching
        text: (Number(row.total).toLocaleString(Qt.locale(row.language), "f", 0)
               + row.store.requests.plural("copy.minecraftLauncher.projectsSuffix", row.total))
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(15)
        elide: Text.ElideRight
    }

    Item {
        Layout.fillWidth: true
        visible: row.searching
    }

    Row {
        objectName: "catalog-target-badge"
        visible: row.kind !== "modpack" && !!row.page.target
        spacing: 8

        Image {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(40, 40)
            source: !row.page.target ? ""
                    : row.store && typeof row.store.loaderIcon === "function" ? row.store.loaderIcon(row.page.target)
                    : row.assets + "minecraft.svg"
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
        label: row.store.t("interface.sortBy")
        options: (row.page.source, row.page.sortOptions())
        value: row.page.sort
        onChosen: (value) => { row.page.sort = value }
    }

    VynText {
        visible: row.kind === "modpack"
        text: row.store.t("copy.minecraftLauncher.thisModpackWillCreateASeparateInstance")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
        Layout.maximumWidth: 260
        elide: Text.ElideRight
    }
}
