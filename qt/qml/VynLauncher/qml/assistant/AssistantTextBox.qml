pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher
import "AssistantRuns.js" as Runs

// A multi-line box of at most 400 UTF-16 units: a longer text is cut at once,
// never inside a surrogate pair, with the cursor after the kept text; every
// change is then reported through edited().
ScrollView {
    id: box

    property alias text: textArea.text
    property alias cursorPosition: textArea.cursorPosition
    property alias area: textArea
    property string placeholder: ""
    property string accessibleName: ""
    property color fill: UiTheme.base
    property bool cutting: false

    signal edited()

    clip: true
    contentWidth: availableWidth

    function keep(): void {
        if (cutting)
            return
        const kept = Runs.cut(textArea.text)
        if (kept !== textArea.text) {
            cutting = true
            textArea.text = kept
            textArea.cursorPosition = kept.length
            cutting = false
        }
        edited()
    }

    TextArea {
        id: textArea

        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        selectByMouse: true
        padding: 14
        color: UiTheme.text
        selectionColor: UiTheme.accent
        selectedTextColor: UiTheme.accentInk
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(16)
        Accessible.name: box.accessibleName
        background: Rectangle {
            color: box.fill
            radius: UiTheme.radius(12)
            border.width: 1
            border.color: textArea.activeFocus ? UiTheme.accent : UiTheme.line
        }

        onTextChanged: box.keep()

        VynText {
            x: 14
            y: 14
            width: parent.width - 28
            visible: textArea.text.length === 0
            text: box.placeholder
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }
    }
}
