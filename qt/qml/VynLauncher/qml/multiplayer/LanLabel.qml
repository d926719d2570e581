pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// Plain wrapped text of the play-together dialog.
VynText {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: UiTheme.text
    font.pixelSize: UiTheme.fontSize(15)
}
