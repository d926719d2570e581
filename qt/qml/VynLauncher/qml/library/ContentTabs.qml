pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher

// The kind tabs above an installed-content list, with their counts and one
// marker that glides to the chosen kind. A click only reports the kind; the
// host sets `value` in return.
Item {
    id: tabs

    // The store, for the kind names; without one the tabs show none.
    property Main store: null
    property string value: "mod"
    property string actionPrefix: "content-tab-"
    property var files: []
    property color tint: UiTheme.accent
    property var categories: [
        { id: "mod", nameKey: "content.mods", icon: "mods" },
        { id: "resourcepack", nameKey: "ui.resourcePacks", icon: "image" },
        { id: "shader", nameKey: "ui.shaders", icon: "sun" },
        { id: "datapack", nameKey: "interface.dataPacks", icon: "file" }
    ]
    readonly property int selectedIndex: {
        const list = categories || []
        for (let i = 0; i < list.length; ++i) {
            if (list[i].id === value)
                return i
        }
        return 0
    }
    readonly property bool settled: !springX.running && !springWidth.running
    // Counts per kind, made once per change of the list.
    readonly property var counts: {
        const result = Object.create(null)
        const list = files || []
        for (let i = 0; i < list.length; ++i) {
            const kind = list[i] ? String(list[i].kind) : ""
            result[kind] = (result[kind] || 0) + 1
        }
        return result
    }

    signal chosen(string kind)

    function fileCount(kind: var): var {
        if (kind === "all")
            return (files || []).length
        return counts[kind] || 0
    }

    // The chosen tab; re-read whenever a tab is made or goes (the repeater's
    // count changes before its items exist).
    property int tabRevision: 0
    readonly property Item selectedTab: {
        void tabRevision
        return tabRepeater.count > selectedIndex ? tabRepeater.itemAt(selectedIndex) : null
    }

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 40

    SelectionSpring {
        id: springX
        enabled: UiMotion.enabled
        target: tabs.selectedTab ? tabs.selectedTab.x : 0
    }
    SelectionSpring {
        id: springWidth
        enabled: UiMotion.enabled
        target: tabs.selectedTab ? tabs.selectedTab.width : 20
    }

    PanelSurface {
        anchors.fill: parent
        color: UiTheme.surface
        radius: UiTheme.radius(12)
    }

    ControlSurface {
        id: marker
        objectName: tabs.actionPrefix + "indicator"
        chosen: true
        tint: tabs.tint
        x: springX.value + 4
        y: 3
        width: springWidth.value
        height: 34
        radius: UiTheme.radius(8)

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: Math.max(0, Math.min(marker.width - 24, 36))
            height: 2
            radius: 1
            color: tabs.tint
        }
    }

    Row {
        id: row
        x: 4
        spacing: 4

        Repeater {
            id: tabRepeater
            model: tabs.categories
            onItemAdded: tabs.tabRevision += 1
            onItemRemoved: tabs.tabRevision += 1

            T.AbstractButton {
                id: tab
                required property var modelData
                required property int index
                readonly property bool current: tabs.value === modelData.id
                readonly property string name: {
                    const locale = tabs.store ? tabs.store.hostEnv.translations : null
                    if (!locale)
                        return ""
                    void locale.revision
                    const text = locale.message(modelData.nameKey)
                    return text === undefined || text === null ? "" : String(text)
                }
                property string uiSoundCue: "switch"

                objectName: tabs.actionPrefix + modelData.id
                height: 40
                implicitWidth: content.implicitWidth + 20
                hoverEnabled: true
                Accessible.role: Accessible.PageTab
                Accessible.name: name
                Accessible.selected: current

                HoverHandler { cursorShape: tab.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                background: Rectangle {
                    radius: UiTheme.radius(7)
                    color: tab.hovered && !tab.current ? UiTheme.hover : "transparent"
                    Behavior on color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.duration(150) }
                    }
                }

                contentItem: Item {
                    implicitWidth: content.implicitWidth
                    Row {
                        id: content
                        anchors.centerIn: parent
                        spacing: 7
                        Glyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: tab.modelData.icon
                            size: 20
                            color: tab.current ? tabs.tint : UiTheme.muted
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.name
                            textFormat: Text.PlainText
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(15)
                            color: tab.current ? UiTheme.text : UiTheme.muted
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            height: 24
                            width: Math.max(24, countText.implicitWidth + 12)
                            radius: UiTheme.radius(6)
                            color: tab.current ? UiTheme.surface : "transparent"
                            Text {
                                id: countText
                                anchors.centerIn: parent
                                text: String(tabs.fileCount(tab.modelData.id))
                                textFormat: Text.PlainText
                                font.family: UiTheme.fontFamily
                                font.weight: 600
                                font.pixelSize: UiTheme.fontSize(14)
                                color: tab.current ? UiTheme.text : UiTheme.muted
                            }
                        }
                    }
                }

                onClicked: tabs.chosen(modelData.id)
            }
        }
    }
}
