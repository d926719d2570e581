pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The masked key field and the button that shows or hides what was typed.
Rectangle {
    id: box

    required property Main store
    required property bool locked
    required property bool saved
    property bool revealed: false
    readonly property alias field: keyField

    implicitHeight: 60
    color: UiTheme.raised
    radius: UiTheme.radius(12)
    border.color: keyField.activeFocus ? UiTheme.accent : UiTheme.line

    RowLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 4

        VynField {
            id: keyField
            objectName: "ai-provider-key"
            Layout.fillWidth: true
            Layout.fillHeight: true
            echoMode: box.revealed ? TextInput.Normal : TextInput.Password
            maximumLength: 512
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !box.locked
            placeholderText: box.saved ? (box.store?.t("copy.aiProviderSettings.keySaved") ?? "")
                                       : (box.store?.t("copy.aiProviderSettings.pasteApiKey") ?? "")
            Accessible.name: box.store?.t("interface.yourApiKey") ?? ""
            background: Item {}
        }
        VynButton {
            objectName: "ai-provider-reveal"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 50
            glyph: "lock"
            selected: box.revealed
            enabled: !box.locked
            hint: box.revealed ? (box.store?.t("copy.aiProviderSettings.hideKey") ?? "")
                               : (box.store?.t("copy.aiProviderSettings.showKey") ?? "")
            onClicked: box.revealed = !box.revealed
        }
    }
}
