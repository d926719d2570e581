pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher

// The last operation's error under the messages, scrolled when long.
ScrollView {
    id: operationErrorScroll

    required property string error
    readonly property real textHeight: operationError.implicitHeight

    clip: true
    contentWidth: availableWidth
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    VynText {
        id: operationError
        width: operationErrorScroll.availableWidth
        text: operationErrorScroll.error
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: UiTheme.danger
        wrapMode: Text.Wrap
    }
}
