pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The text item of nearly every label: theme font, size floor and colour, and
// plain text unless a user asks for another format.
Text {
    textFormat: Text.PlainText
    color: UiTheme.text
    font.family: UiTheme.fontFamily
    font.pixelSize: UiTheme.fontSize(16)
    font.weight: UiTheme.pixelFont ? Font.Normal : Font.Medium
    font.hintingPreference: Font.PreferNoHinting
    renderType: Text.QtRendering
    renderTypeQuality: Text.HighRenderTypeQuality
    antialiasing: true
    lineHeight: wrapMode === Text.NoWrap ? 1 : 1.4
}
