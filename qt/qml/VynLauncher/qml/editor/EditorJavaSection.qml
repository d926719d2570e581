pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "EditorDraft.js" as Draft
import "EditorFields.js" as Fields

// The Java and memory section: memory for the game, the Java executable and
// extra arguments for its virtual machine. Everything goes into the draft only.
ColumnLayout {
    id: section

    // Untyped: the editor's type names this file, a cycle the engine will not load.
    property var editor
    property Main store
    readonly property var draft: editor.draft
    readonly property int memory: draft.memory || 4

    spacing: 17

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        VynText {
            Layout.fillWidth: true
            text: section.store.t("copy.instanceEditor.javaAndMemory")
            textFormat: Text.PlainText
            color: UiTheme.text
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(16)
            elide: Text.ElideRight
        }

        VynText {
            objectName: "instance-memory-value"
            text: section.memory + " " + section.store.t("interface.gb")
            textFormat: Text.PlainText
            color: UiTheme.text
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(28)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
    }

    VynSlider {
        objectName: "instance-memory-slider"
        Layout.fillWidth: true
        from: 2
        to: 32
        stepSize: 1
        value: section.memory
        onMoved: section.editor.patch({ memory: Math.round(value) })
    }

    Flow {
        Layout.fillWidth: true
        spacing: 7

        Repeater {
            model: Fields.memoryPresets

            VynButton {
                required property int modelData
                objectName: "instance-memory-" + modelData
                height: 36
                text: modelData + " " + section.store.t("interface.gb")
                // An unset memory shows 4 but selects nothing.
                selected: section.draft.memory === modelData
                onClicked: section.editor.patch({ memory: modelData })
            }
        }
    }

    VynText {
        Layout.fillWidth: true
        text: "Java"
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        VynField {
            objectName: "instance-java-path"
            Layout.fillWidth: true
            text: Draft.text(section.draft.javaPath)
            placeholderText: section.store.t("interface.chooseAutomatically")
            onTextEdited: section.editor.patch({ javaPath: text })
        }

        VynButton {
            objectName: "instance-java-browse"
            glyph: "folder"
            hint: section.store.t("settings.chooseJava")
            onClicked: {
                const path = section.store.hostEnv.bridge.pickJava(section.store.t("settings.chooseJava"))
                if (path)
                    section.editor.patch({ javaPath: String(path) })
            }
        }
    }

    VynText {
        Layout.fillWidth: true
        text: section.store.t("interface.jvmArguments")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    TextArea {
        id: argumentsArea
        objectName: "instance-jvm-arguments"
        readonly property string stored: Fields.argumentsText(section.draft.jvmArgs)

        Layout.fillWidth: true
        Layout.preferredHeight: 140
        padding: 13
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        color: UiTheme.text
        selectionColor: UiTheme.accent
        selectedTextColor: UiTheme.accentInk
        placeholderTextColor: UiTheme.muted
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        placeholderText: section.store.t("interface.oneArgumentPerLine")
        background: Rectangle {
            color: UiTheme.surface
            radius: UiTheme.radius(10)
            border.color: argumentsArea.activeFocus ? UiTheme.accent : UiTheme.line
        }

        // The text is not bound: while the player types it keeps what the list
        // cannot hold (a fresh line break, blank lines, the caret), and it
        // follows the list again once the focus leaves.
        Component.onCompleted: text = stored
        onStoredChanged: if (!activeFocus) text = stored
        onActiveFocusChanged: if (!activeFocus && text !== stored) text = stored
        onTextChanged: {
            if (activeFocus)
                section.editor.patch({ jvmArgs: Fields.argumentsOf(text) })
        }
    }
}
