pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher

// A 40 × 40 button whose face is a feature badge, with a hover lift, a press
// scale and a tooltip.
T.AbstractButton {
    id: button

    property string kind: "dna"
    property string hint: ""

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    scale: down ? 0.96 : 1
    transform: Translate {
        y: button.hovered ? -2 : 0

        Behavior on y {
            enabled: UiMotion.enabled
            NumberAnimation { duration: UiMotion.duration(200); easing.type: Easing.OutCubic }
        }
    }

    Accessible.name: hint

    Behavior on scale {
        enabled: UiMotion.enabled
        NumberAnimation { duration: UiMotion.duration(100); easing.type: Easing.OutCubic }
    }

    contentItem: FeatureIcon {
        kind: button.kind
        active: UiMotion.enabled && button.visible && button.Window.window !== null
                && button.Window.window.visible && button.Window.window.active
    }

    HoverHandler {
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    VynToolTip {
        anchor: button
        text: button.hint
        requested: button.hovered && button.hint !== ""
    }
}
