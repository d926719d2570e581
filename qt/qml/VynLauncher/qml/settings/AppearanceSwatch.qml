pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// An accent as a round swatch, checked while it is the one in effect.
T.AbstractButton {
    id: swatch

    required property var modelData
    required property string nameKey
    required property color color
    required property Main store
    required property bool current

    objectName: "settings-accent-" + modelData.id
    width: 42
    height: 42
    padding: 5
    hoverEnabled: true
    checkable: true
    checked: current
    Accessible.role: Accessible.RadioButton
    Accessible.name: swatch.store ? swatch.store.t(nameKey) : ""
    onToggled: checked = Qt.binding(() => swatch.current)

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: 21
        color: "transparent"
        border.width: 2
        border.color: swatch.visualFocus || swatch.current ? swatch.color
                    : swatch.hovered ? UiTheme.edge : "transparent"
        Behavior on border.color { ColorAnimation { duration: UiMotion.duration(140) } }
    }

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: swatch.color

            Glyph {
                anchors.centerIn: parent
                name: "check"
                color: "#111111"
                visible: swatch.current
            }
        }
    }

    VynToolTip {
        anchor: swatch
        text: swatch.store ? swatch.store.t(swatch.nameKey) : ""
        requested: swatch.hovered
    }
}
