pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// A titled block of the provider form; the controls go below the title.
ColumnLayout {
    id: block

    required property string title

    spacing: 9

    VynText {
        text: block.title
        textFormat: Text.PlainText
        font.pixelSize: UiTheme.fontSize(16)
        lineHeightMode: Text.FixedHeight
        lineHeight: 24
    }
}
