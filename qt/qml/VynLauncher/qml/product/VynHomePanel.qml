pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A framed block of the product home.
Rectangle {
    radius: UiTheme.radius(14)
    color: UiTheme.surface
    border.width: 1
    border.color: UiTheme.line
}
