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
    readonly property bool forInstance: page.kind !== "modpack"

    spacing: 14

    VynText {
        Layout.fillWidth: true
        visible: section.forInstance
        text: section.page.store.t("ui.installInto")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
    }

    Choice {
        objectName: "catalog-target"
        Layout.fillWidth: true
        visible: section.forInstance
        store: section.page.store
        label: section.page.store.t("interface.installIntoInstance")
        placeholder: section.page.store.t("copy.minecraftLauncher.createAnInstance")
        options: section.page.instanceOptions()
        value: section.page.target ? String(section.page.target.id) : ""
        onChosen: (value) => Target.choose(section.page, value)
    }

    VynButton {
        Layout.fillWidth: true
        visible: section.forInstance && !section.page.target
        glyph: "plus"
        text: section.page.store.t("instances.create")
        onClicked: Target.create(section.page)
    }

    VynText {
        Layout.fillWidth: true
        visible: section.page.checkingInstalled
        text: section.page.store.t("instances.checkMods")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
        wrapMode: Text.Wrap
    }
}
