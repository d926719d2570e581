pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// A button that shows the chosen game version and opens a searchable list of
// versions by category. It neither loads nor stores versions: its user hands
// in the rows and the value and stores what `chosen` reports.
VynButton {
    id: trigger

    property var store
    property string value: ""
    property var versions: []
    property bool automatic: false
    readonly property bool menuOpen: versionPopup.opened
    readonly property real overlayLayer: {
        // Ancestors can move between turns unnoticed; opening the list looks again.
        void versionPopup.layerRevision
        const overlay = Overlay.overlay
        for (let item = trigger; item; item = item.parent) {
            if (overlay && item.parent === overlay)
                return item.z + 1
        }
        return 0
    }

    signal chosen(string version)

    function message(key: var, fallback: var): var {
        const locale = store && store.hostEnv ? store.hostEnv.translations : null
        if (!locale)
            return fallback
        void locale.revision
        const found = locale.message(key)
        return found !== undefined ? String(found) : fallback
    }
    function play(cue: var): void {
        const sounds = store && store.hostEnv ? store.hostEnv.sounds : null
        if (sounds)
            sounds.play(cue)
    }

    function rows(): var {
        const list = versions
        if (list === null || list === undefined || typeof list.length !== "number")
            return []
        return Array.prototype.slice.call(list)
    }

    function rowTitle(row: var): var {
        return row.label ? String(row.label) : String(row.id)
    }

    function findRow(id: var): var {
        const list = rows()
        for (let i = 0; i < list.length; ++i) {
            if (list[i] && String(list[i].id) === id)
                return list[i]
        }
        return null
    }

    function versionTitle(id: var): var {
        const row = findRow(id)
        return row ? rowTitle(row) : id
    }

    function openMenu(): void {
        versionPopup.layerRevision += 1
        search.text = ""
        const row = value === "auto" ? null : findRow(value)
        if (row && row.type === "snapshot")
            versionPopup.category = "snapshot"
        else if (row && row.type && row.type !== "release")
            versionPopup.category = "all"
        else
            versionPopup.category = "release"
        versionPopup.place()
        versionPopup.open()
        versionPopup.selectCurrent()
        search.forceActiveFocus()
    }

    implicitHeight: 48
    text: value === "auto" ? message("interface.chooseAutomatically", "interface.chooseAutomatically")
                           : (versionTitle(value) || message("assistant.chooseVersion", "assistant.chooseVersion"))
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 10

        Glyph {
            name: "minecraft"
            color: UiTheme.muted
        }

        VynText {
            Layout.fillWidth: true
            text: trigger.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: UiTheme.text
            font: trigger.font
        }

        Glyph {
            name: "chevron-down"
            rotation: versionPopup.opened ? 180 : 0

            Behavior on rotation {
                NumberAnimation {
                    duration: UiMotion.duration(160)
                    easing.type: Easing.OutCubic
                }
            }
        }
    }

    background: ControlSurface {
        radius: UiTheme.radius(12)
        hovered: trigger.hovered
        pressed: trigger.down
        focused: trigger.visualFocus
    }

    onClicked: openMenu()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            trigger.play("click")
            openMenu()
            event.accepted = true
        }
    }

    T.Popup {
        id: versionPopup
        objectName: "version-popup"

        property string category: "release"
        property bool focusBack: false
        property int layerRevision: 0
        // What the search looks in, worked out once per list rather than per keystroke.
        readonly property var searchIndex: trigger.rows().filter(row => !!row).map(function (row) {
            return {
                row: row,
                type: row.type ? String(row.type) : "",
                text: (trigger.rowTitle(row) + " " + (row.category ? String(row.category) : "") + " "
                       + String(row.id)).toLowerCase()
            }
        })
        readonly property var filtered: {
            const wanted = category
            const query = search.text.trim().toLowerCase()
            const out = []
            for (const entry of searchIndex) {
                if (entry.type !== "" && wanted !== "all" && entry.type !== wanted)
                    continue
                if (query === "" || entry.text.indexOf(query) >= 0)
                    out.push(entry.row)
            }
            return out
        }

        function selectCurrent(): void {
            const rows = filtered
            let index = -1
            for (let i = 0; i < rows.length; ++i) {
                if (String(rows[i].id) === trigger.value) {
                    index = i
                    break
                }
            }
            if (index < 0)
                index = rows.length > 0 ? 0 : -1
            list.currentIndex = index
            if (index >= 0)
                list.positionViewAtIndex(index, ListView.Contain)
        }

        function move(offset: var): void {
            if (list.count === 0)
                return
            const from = list.currentIndex < 0 ? (offset > 0 ? -1 : 0) : list.currentIndex
            const index = Math.max(0, Math.min(list.count - 1, from + offset))
            list.currentIndex = index
            list.positionViewAtIndex(index, ListView.Contain)
        }

        function jump(index: var): void {
            list.currentIndex = list.count > 0 ? index : -1
            if (list.currentIndex >= 0)
                list.positionViewAtIndex(list.currentIndex, ListView.Contain)
        }

        function commit(): void {
            const rows = filtered
            const index = list.currentIndex
            if (index < 0 || index >= rows.length)
                return
            trigger.play("switch")
            trigger.chosen(String(rows[index].id))
            dismiss()
        }

        function dismiss(): void {
            focusBack = true
            close()
            returnFocus()
        }

        // Closing hands the focus back to where the popup found it, so the
        // button takes it again once the popup has gone.
        function returnFocus(): void {
            if (trigger.enabled && trigger.visible)
                trigger.forceActiveFocus()
        }

        function place(): void {
            const overlay = parent
            if (!overlay)
                return
            width = Math.min(Math.max(380, trigger.width), overlay ? overlay.width - 32 : 500)
            height = Math.min(470, overlay.height - 32)
            const p = trigger.mapToItem(overlay, 0, 0)
            const below = p.y + trigger.height + 8
            x = Math.max(16, Math.min(p.x, overlay.width - width - 16))
            let top = below + height <= overlay.height - 16 ? below : p.y - height - 8
            y = Math.max(16, Math.min(top, overlay.height - height - 16))
        }

        // Re-highlights once the list has taken the new rows.
        function reselectLater(): void {
            Qt.callLater(function () {
                if (versionPopup.opened || versionPopup.visible)
                    versionPopup.selectCurrent()
            })
        }

        parent: Overlay.overlay
        z: trigger.overlayLayer
        modal: false
        dim: false
        focus: true
        padding: 12
        closePolicy: T.Popup.CloseOnPressOutside

        onFilteredChanged: if (visible) reselectLater()
        onAboutToShow: focusBack = false
        onClosed: {
            // The popup's own focus hand-back runs around this signal; ours comes after it.
            if (focusBack)
                Qt.callLater(returnFocus)
            focusBack = false
        }

        WindowFrames {
            window: versionPopup.visible ? trigger.Window.window : null
            onFrame: versionPopup.place()
        }

        enter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: UiMotion.duration(150) }
                NumberAnimation { property: "scale"; from: 0.985; to: 1; duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
            }
        }

        exit: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: UiMotion.duration(100) }
        }

        background: ControlSurface {
            radius: UiTheme.radius(14)
            color: UiTheme.raised
        }

        contentItem: ColumnLayout {
            spacing: 10
            // Escape belongs to the picker first, not to a dialog it opened from.
            Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
            Keys.onEscapePressed: versionPopup.dismiss()

            SearchBox {
                id: search
                objectName: "version-search"
                Layout.fillWidth: true
                placeholderText: trigger.message("interface.findVersion", "interface.findVersion")
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Down) {
                        versionPopup.move(1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Up) {
                        versionPopup.move(-1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        versionPopup.commit()
                        event.accepted = true
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                radius: UiTheme.radius(9)
                color: UiTheme.raised

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 3
                    spacing: 3

                    Repeater {
                        model: [
                            { id: "release", key: "copy.versionPicker.releases" },
                            { id: "snapshot", key: "copy.versionPicker.snapshots" },
                            { id: "all", key: "ui.all" }
                        ]

                        VynButton {
                            id: tab
                            required property var modelData
                            readonly property string categoryId: modelData.id
                            readonly property bool current: versionPopup.category === categoryId
                            objectName: "version-category-" + categoryId
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.preferredHeight: 34
                            padding: 4
                            uiSoundCue: "switch"
                            text: trigger.message(modelData.key, categoryId)
                            background: ControlSurface {
                                radius: UiTheme.radius(7)
                                chosen: tab.current
                                hovered: tab.hovered
                                pressed: tab.down
                                focused: tab.visualFocus
                                opacity: tab.current || tab.hovered || tab.visualFocus ? 1 : 0
                            }
                            onClicked: {
                                versionPopup.category = categoryId
                                search.forceActiveFocus()
                            }
                        }
                    }
                }
            }

            VynButton {
                objectName: "version-automatic"
                Layout.fillWidth: true
                visible: trigger.automatic
                glyph: "spark"
                text: trigger.message("interface.chooseAutomatically", "interface.chooseAutomatically")
                selected: trigger.value === "auto"
                onClicked: {
                    trigger.chosen("auto")
                    versionPopup.dismiss()
                }
            }

            ListView {
                id: list
                objectName: "version-list"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 3
                boundsBehavior: Flickable.StopAtBounds
                // A count, not the rows: a list model would copy every row on each keystroke.
                model: versionPopup.filtered.length
                currentIndex: -1
                highlightFollowsCurrentItem: false
                keyNavigationEnabled: false
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                onCountChanged: if (versionPopup.visible) versionPopup.reselectLater()

                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Down) {
                        versionPopup.move(1)
                    } else if (event.key === Qt.Key_Up) {
                        versionPopup.move(-1)
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        versionPopup.commit()
                    } else if (event.key === Qt.Key_Home) {
                        versionPopup.jump(0)
                    } else if (event.key === Qt.Key_End) {
                        versionPopup.jump(list.count - 1)
                    } else {
                        return
                    }
                    event.accepted = true
                }

                delegate: T.AbstractButton {
                    id: row
                    required property int index
                    readonly property var modelData: versionPopup.filtered[index] || ({ id: "" })
                    readonly property bool chosenRow: String(modelData.id) === trigger.value
                    width: ListView.view.width
                    height: 44
                    hoverEnabled: true
                    checkable: true
                    checked: chosenRow
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: trigger.rowTitle(modelData)
                    onClicked: {
                        list.currentIndex = index
                        versionPopup.commit()
                    }

                    background: Rectangle {
                        radius: UiTheme.radius(8)
                        color: row.chosenRow ? UiTheme.selected : row.hovered ? UiTheme.hover : "transparent"
                        border.color: row.ListView.isCurrentItem ? UiTheme.line : "transparent"
                    }

                    contentItem: RowLayout {
                        spacing: 8

                        VynText {
                            Layout.fillWidth: true
                            leftPadding: 12
                            text: trigger.rowTitle(row.modelData)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: UiTheme.text
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(16)
                            font.weight: row.chosenRow ? 650 : Font.Normal
                        }

                        Glyph {
                            Layout.rightMargin: 10
                            visible: row.chosenRow
                            name: "check"
                            color: UiTheme.accent
                        }
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }

                VynText {
                    anchors.centerIn: parent
                    visible: list.count === 0
                    text: trigger.message("catalog.noResults", "")
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(15)
                }
            }
        }
    }
}
