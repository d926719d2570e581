pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// One template line of the chosen context: its title over its field.
ColumnLayout {
    id: line

    required property string title
    required property string fieldName
    required property string accessibleName
    required property string text
    readonly property alias field: field

    signal focused()
    signal edited(string text)
    signal finished()

    spacing: 10

    VynText {
        text: line.title
        textFormat: Text.PlainText
        font.pixelSize: UiTheme.fontSize(15)
    }

    VynField {
        id: field
        objectName: line.fieldName
        Layout.fillWidth: true
        maximumLength: 256
        text: line.text
        Accessible.name: line.accessibleName
        onActiveFocusChanged: {
            if (activeFocus)
                line.focused()
        }
        onTextEdited: line.edited(text)
        onEditingFinished: line.finished()
    }
}
