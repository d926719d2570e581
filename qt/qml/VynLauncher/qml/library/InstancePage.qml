pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "StoreContent.js" as Content

// The open instance's installed content: the toolbar with the select-all check,
// the kind tabs and the search or the selected-file tools, then the file list.
// The list shares the library's scrolling area; it works out which slots lie
// within the preload band and tells only the slots entering or leaving it, so
// no slot binds to the scroll offset and thousands of files stay cheap.
PanelSurface {
    id: surface

    // A slot of the file list: its row, and whether it lies within the band.
    component FileSlot: Item {
        required property var modelData
        required property int index
        property bool live: false
    }

    property Main store
    // The library's scrolling area and the top of its content column in it.
    property Flickable viewport: null
    property real contentTop: 0
    readonly property alias fileList: fileList
    readonly property alias menu: fileMenu
    readonly property bool shown: visible && store.detail && store.view === "library" && store.launcherMode === "minecraft"
    readonly property var visibleRows: (void store.files, void store.content.fileKind, void store.query, store.content.visibleFiles())
    readonly property bool searching: String(store.query || "").trim() !== ""
    // Membership of the selection: one key set per change.
    readonly property var selectedKeys: Content.keySet(store.selection)
    readonly property string selectAllState: (void store.selection, void visibleRows, store.content.selectAllState())

    visible: store.detail
    height: column.implicitHeight + 40
    radius: UiTheme.radius(20)
    color: UiTheme.surface
    opacity: 0
    transform: Translate { id: surfaceShift }

    Component.onCompleted: {
        store.content.fileList = fileList
        store.navigation.fileMenu = fileMenu
        store.navigation.fileSearch = toolbar.search
        if (visible)
            entrance.restart()
    }
    Component.onDestruction: {
        const content = store ? store.content : null
        const navigation = store ? store.navigation : null
        if (content && content.fileList === fileList)
            content.fileList = null
        if (navigation && navigation.fileMenu === fileMenu)
            navigation.fileMenu = null
        if (navigation && navigation.fileSearch === toolbar.search)
            navigation.fileSearch = null
    }

    onVisibleChanged: {
        if (visible) {
            entrance.restart()
        } else {
            entrance.stop()
            opacity = 1
            surfaceShift.y = 0
        }
    }
    onShownChanged: {
        if (shown)
            fileList.revealUntil = Date.now() + 320
        Qt.callLater(fileList.updateBand)
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled)
                entrance.complete()
        }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation {
            target: surface
            property: "opacity"
            from: 0
            to: 1
            duration: UiMotion.duration(300)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0.8, 0.26, 0.99, 1, 1]
        }
        NumberAnimation {
            target: surfaceShift
            property: "y"
            from: 16
            to: 0
            duration: UiMotion.duration(300)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0.8, 0.26, 0.99, 1, 1]
        }
    }

    Connections {
        target: surface.viewport
        ignoreUnknownSignals: true
        function onContentYChanged() { fileList.updateBand() }
        function onHeightChanged() { fileList.updateBand() }
    }

    Column {
        id: column
        x: 20
        y: 20
        width: Math.max(0, surface.width - 40)
        spacing: 14

        InstanceFilesToolbar {
            id: toolbar
            width: parent.width
            store: surface.store
            selectAllState: surface.selectAllState
        }

        Rectangle {
            width: parent.width
            height: 1
            color: UiTheme.line
        }

        Item {
            id: fileList
            objectName: "files-list"

            readonly property real rowHeight: 66
            readonly property real preloadMargin: 2 * (rowHeight + 6)
            readonly property real pitch: rowHeight + 6
            property real revealUntil: 0
            readonly property int count: slots.count
            // The top of the list in the coordinates of the scrolling content.
            readonly property real listTop: surface.contentTop + surface.y + column.y + fileList.y
            // Slots told they hold a row, and the band in slot indices.
            property var banded: []
            property int bandFirst: 0
            property int bandLast: -1

            function inBand(index: var): bool {
                return index >= 0 && index >= bandFirst && index <= bandLast
            }

            // The band does not look at the number of slots: slots made before the
            // count has changed are told at once.
            function measureBand(): void {
                const view = surface.viewport
                if (!surface.shown || !view) {
                    bandFirst = 0
                    bandLast = -1
                    return
                }
                const offset = Number(view.contentY) || 0
                // Slot i spans listTop + i * pitch .. + rowHeight.
                bandFirst = Math.max(0, Math.ceil((offset - preloadMargin - listTop - rowHeight) / pitch))
                bandLast = Math.floor((offset + view.height + preloadMargin - listTop) / pitch)
            }

            function updateBand(): void {
                measureBand()
                const kept = []
                for (const slot of banded) {
                    if (!slot || slot.index === undefined)
                        continue
                    if (inBand(slot.index))
                        kept.push(slot)
                    else
                        slot.live = false
                }
                const last = Math.min(bandLast, count - 1)
                for (let i = bandFirst; i <= last; ++i) {
                    const slot = slots.itemAt(i) as FileSlot
                    if (slot && !slot.live) {
                        slot.live = true
                        kept.push(slot)
                    }
                }
                banded = kept
            }

            width: parent.width
            height: count > 0 ? count * pitch - 6 : 0
            visible: count > 0
            onListTopChanged: Qt.callLater(updateBand)

            Repeater {
                id: slots
                model: surface.store.content.rows

                onItemAdded: (index, item) => {
                    const slot = item as FileSlot
                    if (slot && fileList.inBand(index)) {
                        slot.live = true
                        fileList.banded = fileList.banded.concat([slot])
                    }
                }
                onCountChanged: Qt.callLater(fileList.updateBand)

                FileSlot {
                    id: fileSlot
                    objectName: "file-slot"
                    readonly property real listY: fileList.listTop + index * fileList.pitch

                    y: index * fileList.pitch
                    width: fileList.width
                    height: fileList.rowHeight
                    onIndexChanged: Qt.callLater(fileList.updateBand)

                    Loader {
                        id: rowLoader
                        anchors.fill: parent
                        active: fileSlot.live && fileSlot.index >= 0
                        sourceComponent: InstalledFileRow {
                            id: fileRow
                            store: surface.store
                            file: fileSlot.modelData
                            selectedKeys: surface.selectedKeys
                            onMenuRequested: (x, y) => surface.openMenu(fileSlot.modelData, fileRow, x, y)
                        }
                        onLoaded: {
                            const row = item as InstalledFileRow
                            const view = surface.viewport
                            const moving = view && view.moving === true
                            if (UiMotion.enabled && Date.now() < fileList.revealUntil && !moving) {
                                surface.store.pendingEntrances += 1
                                row.entranceCounted = true
                                row.enter()
                            } else {
                                row.settle()
                            }
                        }
                    }
                }
            }
        }

        InstanceFilesEmpty {
            width: parent.width
            visible: surface.store.detail && surface.visibleRows.length === 0
            store: surface.store
            searching: surface.searching
        }
    }

    function openMenu(file, item, x, y) {
        store.fileTarget = file
        const overlay = store.overlayLayer
        fileMenu.parent = overlay
        const place = item.mapToItem(overlay, x, y)
        fileMenu.popup(place.x, place.y)
    }

    InstanceFileMenu {
        id: fileMenu
        store: surface.store
    }
}
