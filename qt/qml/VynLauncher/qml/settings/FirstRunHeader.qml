pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The logo, and a bar for each offered step, lit up to the current one.
RowLayout {
    id: header

    required property Main store
    required property var steps
    required property int step

    Image {
        objectName: "first-run-logo"
        Layout.preferredWidth: 112
        Layout.preferredHeight: 60
        source: header.store.hostEnv.bridge.assets + "logo-mark.png"
        fillMode: Image.PreserveAspectFit
        smooth: false
    }

    Item { Layout.fillWidth: true }

    Row {
        objectName: "first-run-steps"
        spacing: 8

        Repeater {
            model: header.steps

            delegate: Rectangle {
                required property int modelData
                width: 30
                height: 4
                radius: 2
                color: modelData <= header.step ? UiTheme.accent : UiTheme.line
                Behavior on color { ColorAnimation { duration: UiMotion.duration(180) } }
            }
        }
    }
}
