pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// A heading over a group of the studio's controls.
VynText {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    font.pixelSize: UiTheme.fontSize(15)
    font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
}
