import QtQuick
import QtQuick.Layouts
import VynLauncher
import "EditorDraft.js" as Draft

// The general section: how the instance is named in the library.
ColumnLayout {
    id: section

    property var editor

    spacing: 20

    VynText {
        Layout.fillWidth: true
        text: section.editor.t("ui.name")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    VynField {
        id: nameField
        objectName: "instance-name"
        Layout.fillWidth: true
        maximumLength: 64
        text: Draft.text(section.editor.draft.name)
        onTextEdited: section.editor.patch({ name: text })
        // Enter saves only what the Save button would.
        onAccepted: {
            if (section.editor.canSave)
                section.editor.save()
        }
    }
}
