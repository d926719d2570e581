pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The face of every button-like control. Fill, top light and border follow the
// control's state; focus wins over every other border state.
Rectangle {
    id: surface

    property bool emphasized: false
    property bool chosen: false
    property bool pressed: false
    property bool hovered: false
    property bool focused: false
    property bool inset: false
    property color tint: emphasized ? UiTheme.action : UiTheme.accent

    readonly property color fill: {
        if (emphasized)
            return pressed ? UiTheme.mix(tint, "#000000", 0.16) : hovered ? UiTheme.mix(tint, "#ffffff", 0.12) : tint
        if (inset || pressed)
            return UiTheme.surface
        if (chosen)
            return UiTheme.mix(UiTheme.raised, UiTheme.text, 0.075)
        return hovered ? UiTheme.hover : UiTheme.raised
    }
    readonly property real topLight: pressed || inset ? 0
                                     : emphasized && UiTheme.sculpted ? 0.16 : UiTheme.surfaceLight

    radius: UiTheme.pixelControls ? 3 : UiTheme.radius(12)
    border.width: 1
    border.color: {
        if (focused)
            return tint
        if (emphasized)
            return UiTheme.mix(tint, "#ffffff", 0.22)
        if (chosen)
            return UiTheme.mix(UiTheme.line, UiTheme.text, 0.18)
        return hovered ? UiTheme.mix(UiTheme.line, UiTheme.text, 0.12) : UiTheme.line
    }
    gradient: Gradient {
        GradientStop {
            position: 0
            color: UiTheme.mix(surface.fill, "#ffffff", surface.topLight)
            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.response }
            }
        }
        GradientStop {
            position: 1
            color: surface.fill
            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.response }
            }
        }
    }

    Behavior on border.color {
        enabled: UiMotion.enabled
        ColorAnimation { duration: UiMotion.response }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: Math.max(0, surface.radius - 1)
        color: "transparent"
        border.width: 1
        border.color: surface.inset ? "transparent"
                                    : Qt.rgba(1, 1, 1, surface.emphasized && UiTheme.sculpted ? 0.16 : UiTheme.innerEdge)
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: surface.radius + 3
        color: "transparent"
        border.width: 1
        border.color: surface.tint
        opacity: surface.focused ? 0.65 : 0

        Behavior on opacity {
            enabled: UiMotion.enabled
            NumberAnimation { duration: UiMotion.duration(120) }
        }
    }
}
