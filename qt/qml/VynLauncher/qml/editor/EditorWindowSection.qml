pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The window section: the size of the game window. A size is taken only once
// the player finishes the field and only when it is in range.
ColumnLayout {
    id: section

    // Untyped: the editor's type names this file, a cycle the engine will not load.
    property var editor
    readonly property var draft: editor.draft
    readonly property Main store: editor.store

    spacing: 18

    component SizeField: VynField {
        id: field
        property var editor
        property string key
        property int fallback
        property int lowest
        property int highest
        readonly property string stored: editor ? String(editor.draft[key] || fallback) : ""

        Layout.fillWidth: true
        inputMethodHints: Qt.ImhDigitsOnly
        validator: IntValidator { bottom: field.lowest; top: field.highest }
        text: stored

        function take(): void {
            if (!acceptableInput)
                return
            const values = {}
            values[key] = Number(text)
            editor.patch(values)
        }

        onEditingFinished: take()
        // A refused entry shows the stored size again once the field is left.
        onActiveFocusChanged: if (!activeFocus && text !== stored) text = Qt.binding(() => field.stored)
    }

    VynText {
        Layout.fillWidth: true
        text: section.store.t("interface.windowWidth")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
    }

    SizeField {
        objectName: "instance-window-width"
        editor: section.editor
        key: "width"
        fallback: 1280
        lowest: 640
        highest: 7680
    }

    VynText {
        Layout.fillWidth: true
        text: section.store.t("interface.windowHeight")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
    }

    SizeField {
        objectName: "instance-window-height"
        editor: section.editor
        key: "height"
        fallback: 720
        lowest: 480
        highest: 4320
    }
}
