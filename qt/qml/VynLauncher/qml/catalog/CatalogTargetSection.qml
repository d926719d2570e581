pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "CatalogTarget.js" as Target

// The instance the results are narrowed to and installed into.
ColumnLayout {
    id: section

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property string kind: ""
    property bool checkingInstalled: false
    readonly property bool forInstance: kind !== "modpack"

    spacing: 14

    VynText {
        Layout.fillWidth: true
        visible: section.forInstance
        text: section.store.t("ui.installInto")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
    }

    Choice {
        objectName: "catalog-target"
        Layout.fillWidth: true
        visible: section.forInstance
        store: section.store
        label: section.store.t("interface.installIntoInstance")
        placeholder: section.store.t("copy.minecraftLauncher.createAnInstance")
        options: section.page.instanceOptions()
        value: section.page.target ? String(section.page.target.id) : ""
        onChosen: (value) => Target.choose(section.page, value)
    }

    VynButton {
        Layout.fillWidth: true
        visible: section.forInstance && !section.page.target
        glyph: "plus"
        text: section.store.t("instances.create")
        onClicked: Target.create(section.page)
    }

    VynText {
        Layout.fillWidth: true
        visible: section.checkingInstalled
        text: section.store.t("instances.checkMods")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
        wrapMode: Text.Wrap
    }
}
