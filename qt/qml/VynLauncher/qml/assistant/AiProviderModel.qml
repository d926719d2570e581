pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The model: a list for a known provider, a typed id for a custom server
// (with the list it offered once checked), beside the key check.
AiProviderLabelled {
    id: block

    required property Main store
    required property bool custom
    required property string model
    required property var options
    required property var models
    required property bool busy
    required property bool canCheck

    signal modelChosen(string id)
    signal checkRequested()

    title: block.store?.t("interface.model") ?? ""

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        Choice {
            objectName: "ai-provider-model"
            visible: !block.custom
            Layout.fillWidth: true
            implicitHeight: 50
            store: block.store
            searchable: true
            label: block.store?.t("interface.aiModel") ?? ""
            placeholder: block.store?.t("interface.checkYourKeyFirst") ?? ""
            value: block.model
            options: block.options
            enabled: !block.busy
            onChosen: picked => block.modelChosen(picked)
        }
        VynField {
            objectName: "ai-provider-model-id"
            visible: block.custom
            Layout.fillWidth: true
            implicitHeight: 52
            maximumLength: 200
            placeholderText: "model-id"
            Accessible.name: block.store?.t("interface.aiModel") ?? ""
            enabled: !block.busy
            text: block.model
            onTextEdited: block.modelChosen(text)
        }
        VynButton {
            objectName: "ai-provider-check"
            Layout.alignment: Qt.AlignBottom
            implicitHeight: 50
            implicitWidth: implicitContentWidth + 36
            glyph: "refresh"
            font.pixelSize: UiTheme.fontSize(16)
            text: block.busy ? (block.store?.t("interface.checking") ?? "") : (block.store?.t("interface.checkKey") ?? "")
            enabled: block.canCheck
            onClicked: block.checkRequested()
        }
    }
    Choice {
        objectName: "ai-provider-custom-models"
        visible: block.custom && block.models.length > 0
        Layout.fillWidth: true
        implicitHeight: 50
        store: block.store
        searchable: true
        label: block.store?.t("interface.aiModel") ?? ""
        value: block.model
        options: block.models.map(entry => ({
            value: String(entry.id),
            label: entry.name !== undefined && entry.name !== null && entry.name !== "" ? String(entry.name) : String(entry.id)
        }))
        enabled: !block.busy
        onChosen: picked => block.modelChosen(picked)
    }
}
