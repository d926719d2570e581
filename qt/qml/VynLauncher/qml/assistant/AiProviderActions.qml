pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// Save, named after what it will use, and the removal of a saved key.
RowLayout {
    id: actions

    required property Main store
    required property string saveText
    required property bool canSave
    required property bool keySaved
    required property bool busy

    signal saveRequested()
    signal removeRequested()

    spacing: 12

    VynButton {
        objectName: "ai-provider-save"
        primary: true
        glyph: "check"
        implicitHeight: 50
        implicitWidth: implicitContentWidth + 36
        font.pixelSize: UiTheme.fontSize(16)
        text: actions.saveText
        enabled: actions.canSave
        onClicked: actions.saveRequested()
    }
    VynButton {
        objectName: "ai-provider-remove"
        danger: true
        glyph: "trash"
        implicitHeight: 50
        text: actions.store?.t("interface.deleteKey") ?? ""
        visible: actions.keySaved
        enabled: !actions.busy
        onClicked: actions.removeRequested()
    }
}
