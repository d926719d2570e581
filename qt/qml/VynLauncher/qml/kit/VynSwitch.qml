pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// A bare switch drawn by the shared toggle indicator; no label, no backdrop.
T.Switch {
    id: control

    implicitWidth: 56
    implicitHeight: 36
    padding: 4
    hoverEnabled: true

    indicator: ToggleIndicator {
        x: control.leftPadding
        y: (control.height - height) / 2
        checked: control.checked
        pressed: control.down
        hovered: control.hovered
        focused: control.visualFocus
        enabled: control.enabled
    }

    contentItem: Item {}
    background: Item {}

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
