pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A muted explanation under a step or a field.
LanLabel {
    color: UiTheme.muted
    lineHeightMode: Text.FixedHeight
    lineHeight: 24
}
