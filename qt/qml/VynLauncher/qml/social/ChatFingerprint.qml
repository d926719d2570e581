pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A key fingerprint as a grid of four columns, one cell per group; the cells
// can be selected so the groups can be read out and compared.
Rectangle {
    id: card

    property string fingerprint: ""
    readonly property var groups: String(fingerprint).split(" ")
    readonly property alias digits: digits

    implicitHeight: digits.height + 20
    color: UiTheme.raised
    radius: UiTheme.radius(9)
    border.color: UiTheme.line

    Grid {
        id: digits
        x: 12
        y: 10
        width: card.width - 24
        columns: 4
        columnSpacing: 10
        rowSpacing: 4

        Repeater {
            model: card.groups
            delegate: TextEdit {
                required property string modelData
                width: Math.max(0, (digits.width - digits.columnSpacing * 3) / 4)
                text: modelData
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                font.family: "monospace"
                font.pixelSize: 14
                color: UiTheme.text
                selectionColor: UiTheme.accent
                selectedTextColor: UiTheme.accentInk
            }
        }
    }
}
