pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The card or panel behind a group of content: a softly lit body, a faint
// inner edge and a border that follows hover and choice.
Rectangle {
    id: panel

    property bool hovered: false
    property bool chosen: false
    property color tint: UiTheme.accent

    color: UiTheme.surface
    radius: UiTheme.radius(20)
    border.width: 1
    border.color: chosen ? UiTheme.mix(UiTheme.line, tint, 0.65)
                         : hovered ? UiTheme.mix(UiTheme.line, UiTheme.text, 0.2) : UiTheme.line
    gradient: Gradient {
        GradientStop { position: 0; color: UiTheme.mix(panel.color, UiTheme.text, UiTheme.surfaceLight) }
        GradientStop { position: 1; color: panel.color }
    }

    Behavior on border.color {
        enabled: UiMotion.enabled
        ColorAnimation { duration: UiMotion.duration(150) }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: Math.max(0, panel.radius - 1)
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, UiTheme.innerEdge)
    }
}
