pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import Vyn.Native

// The settings navigation: the search box over the list of sections, with the
// marker that springs to the current row. It only reports what the user picks
// and types; the page decides what that means.
PanelSurface {
    id: navigation

    required property Main store
    required property var entries
    required property string section
    required property string search
    required property var groupHeadings
    required property bool animated

    readonly property bool markerMoving: marker.running || markerHeight.running

    signal sectionChosen(string id)
    signal searchEdited(string text)

    // Labelled as the page filters them.
    function labelOf(row: var): var {
        return row.label !== undefined ? row.label : navigation.store.t(row.nameKey)
    }

    function focusSearch(): void {
        searchBox.forceActiveFocus()
        searchBox.selectAll()
    }

    // Puts the marker at its place without the spring.
    function snapMarker(): void {
        marker.snap()
        markerHeight.snap()
    }

    color: UiTheme.surface
    border.color: UiTheme.line
    radius: UiTheme.radius(18)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        spacing: 18

        SearchBox {
            id: searchBox
            Layout.fillWidth: true
            placeholderWraps: true
            placeholderText: navigation.store.t("settings.search")
            onTextEdited: navigation.searchEdited(text)
        }

        Flickable {
            id: navigationList
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: rows.height
            // Always in sight while rows are out of it; the rows and the
            // marker stop short of it.
            ScrollBar.vertical: ScrollBar {
                id: navigationBar
                policy: navigationList.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            readonly property bool overflows: contentHeight > height + 0.5
            readonly property real rowWidth: width - (overflows ? navigationBar.width + 6 : 0)

            ControlSurface {
                id: selectionMarker
                objectName: "settings-navigation-selection"
                readonly property int selectedIndex: {
                    const list = navigation.entries
                    for (let i = 0; i < list.length; ++i) {
                        if (list[i].id === navigation.section)
                            return i
                    }
                    return 0
                }
                // The current row's delegate; its own heading and button heights place the marker.
                readonly property var slot: {
                    void rowRepeater.revision
                    return rowRepeater.count > 0 ? rowRepeater.itemAt(selectedIndex) : null
                }
                width: navigationList.rowWidth
                y: marker.value
                height: markerHeight.value
                chosen: true
                radius: UiTheme.radius(10)
                visible: navigation.entries.some(row => row.id === navigation.section)

                Rectangle {
                    x: 0
                    y: 12
                    width: 3
                    height: Math.max(0, selectionMarker.height - 24)
                    radius: 1.5
                    color: UiTheme.accent
                }
            }

            SelectionSpring {
                id: marker
                enabled: UiMotion.enabled
                target: selectionMarker.slot ? selectionMarker.slot.y + selectionMarker.slot.headingHeight : 0
            }

            SelectionSpring {
                id: markerHeight
                enabled: UiMotion.enabled
                target: selectionMarker.slot ? selectionMarker.slot.buttonHeight : 48
            }

            VynText {
                objectName: "settings-search-empty"
                x: 12
                y: 8
                width: Math.max(0, navigationList.rowWidth - 24)
                visible: navigation.entries.length === 0
                text: navigation.store.t("settings.searchNoMatch").replace("{query}", () => navigation.search)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
            }

            Column {
                id: rows
                width: navigationList.rowWidth
                spacing: 5

                Repeater {
                    id: rowRepeater
                    // Rows are rebuilt with every change of the list; the
                    // marker's targets follow this count of changes.
                    property int revision: 0
                    model: navigation.entries
                    onItemAdded: revision += 1
                    onItemRemoved: revision += 1

                    delegate: SettingsNavigationRow {
                        width: rows.width
                        store: navigation.store
                        section: navigation.section
                        search: navigation.search
                        groupHeadings: navigation.groupHeadings
                        caption: navigation.labelOf(modelData)
                        animated: navigation.animated
                        onChosen: navigation.sectionChosen(modelData.id)
                    }
                }
            }
        }
    }
}
