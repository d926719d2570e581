pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// Wrapped plain text with a fixed line height of `lines` times its pixel size,
// as the result views set their paragraphs.
VynText {
    property real lines: 1.4

    wrapMode: Text.Wrap
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(font.pixelSize * lines)
}
