pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The last failure of the migration review.
VynText {
    required property string message

    objectName: "migration-error"
    Layout.fillWidth: true
    text: message
    color: UiTheme.danger
    font.pixelSize: 16
    wrapMode: Text.Wrap
}
