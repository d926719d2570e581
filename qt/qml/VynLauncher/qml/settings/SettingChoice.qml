pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// A labelled drop-down row of the settings pages. It keeps no state: it shows
// the value its owner binds and reports the user's pick, which the owner saves.
ColumnLayout {
    id: row

    property string label: ""
    property alias value: select.value
    property alias options: select.options

    signal chosen(string value)

    spacing: 9

    VynText {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    Choice {
        id: select
        Layout.fillWidth: true
        // The self-checks address the select by a name derived from the row's.
        objectName: row.objectName !== "" ? row.objectName + "-choice" : ""
        label: row.label
        onChosen: picked => row.chosen(picked)
    }
}
