pragma ComponentBehavior: Bound

import QtQuick

// The four-square mark beside the name of a Microsoft account.
Item {
    id: badge

    readonly property real square: Math.max(0, (width - 2) / 2)

    implicitWidth: 14
    implicitHeight: 14

    Grid {
        anchors.fill: parent
        columns: 2
        spacing: 2

        Repeater {
            model: ["#f25022", "#7fba00", "#00a4ef", "#ffb900"]

            Rectangle {
                required property string modelData
                width: badge.square
                height: badge.square
                color: modelData
            }
        }
    }
}
