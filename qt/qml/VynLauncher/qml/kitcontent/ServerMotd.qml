pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A server's message of the day in the pixel font, drawn twice: a darkened copy
// one pixel down and to the right under the coloured text. The converter
// escapes every piece of the server's text, and the lines take its output as
// StyledText only, so nothing the server sends can become markup.
Item {
    id: motd

    property var value: ""
    readonly property string formatted: MinecraftMotd.render(value, false)

    function captureGeometry(): var {
        return {
            width: width,
            height: height,
            visible: visible,
            sourceType: typeof value,
            formatted: foregroundLine.text,
            textWidth: foregroundLine.width,
            textHeight: foregroundLine.height,
            lines: foregroundLine.lineCount,
            contentHeight: foregroundLine.contentHeight,
            font: foregroundLine.font.family
        }
    }

    objectName: "server-motd"
    implicitHeight: 50
    clip: true

    component MotdLine: Text {
        width: motd.width - 1
        height: motd.height - 1
        textFormat: Text.StyledText
        font.family: "Monocraft"
        font.pixelSize: 16
        font.weight: Font.Normal
        font.hintingPreference: Font.PreferFullHinting
        renderType: Text.NativeRendering
        antialiasing: false
        color: "#aaaaaa"
        wrapMode: Text.NoWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.25
    }

    MotdLine {
        objectName: "server-motd-shadow"
        x: 1
        y: 1
        text: MinecraftMotd.render(motd.value, true)
    }

    MotdLine {
        id: foregroundLine
        objectName: "server-motd-text"
        text: motd.formatted
    }
}
