pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// A name over its loader's icon and game version: the shared instance and an
// opened link are headed alike.
ColumnLayout {
    id: heading

    required property string name
    required property string loaderIcon
    required property string version
    property int versionWrap: Text.Wrap

    spacing: 4

    VynText {
        Layout.fillWidth: true
        text: heading.name
        font.pixelSize: UiTheme.fontSize(21)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
        wrapMode: Text.Wrap
    }
    RowLayout {
        spacing: 6
        Image {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            sourceSize: Qt.size(20, 20)
            source: heading.loaderIcon
        }
        VynText {
            Layout.fillWidth: true
            text: heading.version
            color: UiTheme.muted
            wrapMode: heading.versionWrap
        }
    }
}
