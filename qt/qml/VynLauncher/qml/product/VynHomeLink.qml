pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A bare text link with an arrow, beside a home section's heading.
VynButton {
    implicitHeight: 27
    padding: 0
    leftPadding: 0
    rightPadding: 0
    contentSpacing: 6
    background: Item {}
    trailingGlyph: "arrow"
}
