pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The saved presets with the field that names a new one, then the theme code
// to import or copy. The studio reads and writes the two fields' texts.
ColumnLayout {
    id: block

    required property Main store
    required property var presets
    required property bool copied

    property alias code: codeField.text
    readonly property alias presetName: nameField.text

    signal presetChosen(string code)
    signal presetDeleted(int place)
    signal saveRequested()
    signal importRequested()
    signal copyRequested()

    spacing: 16

    ThemeHeading {
        visible: block.presets.length > 0
        text: block.store ? block.store.t("appearance.presets") : ""
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8
        visible: block.presets.length > 0

        Repeater {
            model: block.presets

            delegate: Row {
                id: presetRow
                required property var modelData
                required property int index
                spacing: 2

                VynButton {
                    objectName: "theme-preset-" + presetRow.index
                    glyph: "image"
                    text: presetRow.modelData.name
                    maximumTextWidth: 210
                    onClicked: block.presetChosen(presetRow.modelData.code)
                }

                VynButton {
                    objectName: "theme-preset-delete-" + presetRow.index
                    glyph: "trash"
                    hint: block.store ? block.store.t("ui.delete") : ""
                    onClicked: block.presetDeleted(presetRow.modelData.place)
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        VynField {
            id: nameField
            objectName: "theme-preset-name"
            Layout.fillWidth: true
            maximumLength: 48
            placeholderText: block.store ? block.store.t("appearance.presetName") : ""
            Accessible.name: block.store ? block.store.t("appearance.presetName") : ""
        }

        VynButton {
            objectName: "theme-preset-save"
            glyph: "plus"
            hint: block.store ? block.store.t("common.save") : ""
            enabled: nameField.text.trim() !== ""
            onClicked: block.saveRequested()
        }
    }

    ThemeHeading {
        text: block.store ? block.store.t("appearance.themeCode") : ""
    }

    VynField {
        id: codeField
        objectName: "theme-code"
        Layout.fillWidth: true
        maximumLength: 8192
        placeholderText: "vyn-launcher://theme?data=…"
        Accessible.name: block.store ? block.store.t("appearance.themeCode") : ""
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        VynButton {
            objectName: "theme-import"
            Layout.fillWidth: true
            glyph: "import"
            text: block.store ? block.store.t("common.import") : ""
            enabled: codeField.text.trim() !== ""
            onClicked: block.importRequested()
        }

        VynButton {
            objectName: "theme-copy"
            glyph: block.copied ? "check" : "copy"
            hint: block.store ? block.store.t("common.copy") : ""
            onClicked: block.copyRequested()
        }
    }
}
