pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The heading beside its buttons while both fit, else the buttons below it.
Flow {
    id: headingRow

    required property Main store
    readonly property bool inline: width >= heading.implicitWidth + spacing + headingButtons.implicitWidth

    signal studioRequested()
    signal resetRequested()

    spacing: 12

    VynText {
        id: heading
        width: headingRow.inline ? headingRow.width - headingRow.spacing - headingButtons.width : headingRow.width
        height: headingRow.inline ? Math.max(implicitHeight, headingButtons.height) : implicitHeight
        text: headingRow.store ? headingRow.store.t("settings.appearance") : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: UiTheme.fontSize(26)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    Row {
        id: headingButtons
        spacing: 12

        VynButton {
            objectName: "settings-theme-studio"
            text: headingRow.store ? headingRow.store.t("appearance.studio") : ""
            glyph: "image"
            onClicked: headingRow.studioRequested()
        }

        VynButton {
            objectName: "settings-appearance-reset"
            text: headingRow.store ? headingRow.store.t("interface.resetAppearance") : ""
            glyph: "settings"
            onClicked: headingRow.resetRequested()
        }
    }
}
