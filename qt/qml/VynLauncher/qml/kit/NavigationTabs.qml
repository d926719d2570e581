pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher

// The vertical rail of icon tabs that switches the main view. The store owns
// which view is current; the rail only reports a choice.
Item {
    id: rail

    property string value: "library"
    property var items: [
        { id: "library", icon: "folder", label: "navigation.library" },
        { id: "catalog", icon: "search", label: "navigation.catalog" },
        { id: "news", icon: "book", label: "minecraftNews.title" }
    ]
    readonly property int selectedIndex: {
        const rows = items || []
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].id === value)
                return i
        }
        return -1
    }

    signal chosen(string section)

    implicitWidth: 56
    implicitHeight: {
        const rows = (items || []).length
        return rows * 50 + Math.max(0, rows - 1) * 20
    }

    SelectionSpring {
        id: spring
        target: Math.max(0, rail.selectedIndex) * 70
        stiffness: UiMotion.selectionStiffness
        damping: UiMotion.selectionDamping
        enabled: UiMotion.enabled && !UiMotion.minimal
    }

    ControlSurface {
        objectName: "navigation-selection"
        chosen: true
        width: rail.width
        height: 50
        y: spring.value
        radius: UiTheme.radius(14)
        visible: rail.selectedIndex >= 0

        Rectangle {
            x: 0
            y: 16
            width: 3
            height: 18
            radius: 1.5
            color: UiTheme.accent
        }
    }

    Column {
        anchors.fill: parent
        spacing: 20

        Repeater {
            model: rail.items

            T.AbstractButton {
                id: tab

                required property var modelData
                required property int index
                readonly property bool current: index === rail.selectedIndex
                property string uiSoundCue: "switch"

                objectName: "navigation-" + modelData.id
                width: rail.width
                height: 50
                text: {
                    // Root context: the kit translates through the host's locale itself.
                    void i18n.revision // qmllint disable unqualified
                    return i18n.text(modelData.label) // qmllint disable unqualified
                }
                hoverEnabled: true

                Accessible.role: Accessible.PageTab
                Accessible.checkable: true
                Accessible.checked: current
                Accessible.name: text

                contentItem: Item {
                    Glyph {
                        anchors.centerIn: parent
                        name: tab.modelData.icon
                        color: tab.current ? UiTheme.accent : tab.hovered ? UiTheme.text : UiTheme.muted
                    }
                }

                background: Rectangle {
                    radius: UiTheme.radius(14)
                    color: tab.hovered && !tab.current ? UiTheme.hover : "transparent"
                    border.width: 1
                    border.color: tab.activeFocus ? UiTheme.edge : "transparent"

                    Behavior on color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.duration(140) }
                    }
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                VynToolTip {
                    anchor: tab
                    text: tab.text
                    requested: tab.hovered
                }

                onClicked: rail.chosen(modelData.id)
            }
        }
    }
}
