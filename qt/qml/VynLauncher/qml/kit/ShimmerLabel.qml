pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// A shimmering line of text in the theme's font and colours; the band moves only
// while motion is allowed and the window is visible and focused.
ShimmerText {
    id: label

    property bool animated: true

    foreground: UiTheme.muted
    highlight: UiTheme.text
    active: animated && visible && UiMotion.enabled && Window.window !== null
            && Window.window.visible && Window.window.active
    font.family: UiTheme.fontFamily
    font.pixelSize: UiTheme.fontSize(15)
    font.weight: UiTheme.pixelFont ? Font.Normal : Font.Medium
}
