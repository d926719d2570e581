pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// A monochrome interface icon, tinted through the "glyph" provider. It is always
// rendered at 24 px and enlarged by whole factors without smoothing, so it stays crisp.
Item {
    id: glyph

    property string name: "folder"
    property color color: UiTheme.muted
    property real size: 24
    readonly property int pixels: Math.max(24, 24 * Math.round(size / 24))

    implicitWidth: pixels
    implicitHeight: pixels
    width: pixels
    height: pixels
    Layout.minimumWidth: pixels
    Layout.minimumHeight: pixels

    Image {
        anchors.centerIn: parent
        width: glyph.pixels
        height: glyph.pixels
        sourceSize: Qt.size(24, 24)
        smooth: false
        fillMode: Image.PreserveAspectFit
        source: UiTheme.glyphSource(glyph.name, glyph.color)
    }
}
