pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// A hairline between the parts of the play-together dialog.
Rectangle {
    Layout.fillWidth: true
    Layout.preferredHeight: 1
    color: UiTheme.line
}
