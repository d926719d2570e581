pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A home section's heading with a link to the whole of it on the right.
Item {
    id: heading

    required property string title
    required property string link

    signal linkClicked()

    VynText {
        anchors.verticalCenter: parent.verticalCenter
        text: heading.title
        font.pixelSize: 20
        font.weight: 650
    }
    VynHomeLink {
        anchors.right: parent.right
        text: heading.link
        onClicked: heading.linkClicked()
    }
}
