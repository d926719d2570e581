pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The store's error at the top of the window. Any click dismisses it.
Rectangle {
    id: banner

    property Main store

    visible: store.error !== ""
    height: 70
    radius: UiTheme.radius(12)
    color: UiTheme.errorSurface
    border.width: 1
    border.color: "#78404c"

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    VynText {
        id: message
        anchors.fill: parent
        anchors.margins: 16
        text: banner.store.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        lineHeight: 1.1
        verticalAlignment: Text.AlignVCenter
        color: UiTheme.danger
        font.pixelSize: UiTheme.fontSize(15)
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: banner.store.error = ""
    }
}
