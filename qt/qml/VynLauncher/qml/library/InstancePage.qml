pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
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

    property var store
    // The library's scrolling area and the top of its content column in it.
    property Flickable viewport: null
    property real contentTop: 0
    readonly property alias fileList: fileList
    readonly property alias menu: fileMenu
    readonly property bool shown: visible && store.detail && store.view === "library" && store.launcherMode === "minecraft"
    readonly property var visibleRows: (void store.files, void store.fileKind, void store.query, store.visibleFiles())
    readonly property bool searching: String(store.query || "").trim() !== ""
    // Membership of the selection: one key set per change.
    readonly property var selectedKeys: Content.keySet(store.selection)
    readonly property string selectAllState: (void store.selection, void visibleRows, store.selectAllState())

    visible: store.detail
    height: column.implicitHeight + 40
    radius: UiTheme.radius(20)
    color: UiTheme.surface
    opacity: 0
    transform: Translate { id: surfaceShift }

    Component.onCompleted: {
        store.fileList = fileList
        store.fileMenu = fileMenu
        store.fileSearch = search
        if (visible)
            entrance.restart()
    }
    Component.onDestruction: {
        if (store.fileList === fileList)
            store.fileList = null
        if (store.fileMenu === fileMenu)
            store.fileMenu = null
        if (store.fileSearch === search)
            store.fileSearch = null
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

        GridLayout {
            id: toolbar
            objectName: "files-toolbar"
            readonly property bool wide: width >= categoryTools.implicitWidth + fileTools.implicitWidth + 16
            width: parent.width
            columns: wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 10

            RowLayout {
                id: categoryTools
                objectName: "files-category-tools"
                Layout.preferredHeight: 44
                Layout.fillWidth: !toolbar.wide
                spacing: 7

                VynCheck {
                    objectName: "files-select-all"
                    checked: surface.selectAllState === "checked"
                    partial: surface.selectAllState === "partial"
                    enabled: !surface.store.busy
                    Accessible.name: surface.store.t("ui.selectAll")
                    onSelectionRequested: surface.store.clickSelectAll()
                }

                ContentTabs {
                    objectName: "files-content-tabs"
                    store: surface.store
                    Layout.fillWidth: !toolbar.wide
                    value: surface.store.fileKind
                    files: surface.store.files
                    tint: surface.store.instanceColor(surface.store.current)
                    onChosen: kind => surface.store.chooseFileKind(kind)
                }
            }

            Item {
                id: fileTools
                objectName: "files-tools"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                implicitWidth: Math.max(normalTools.implicitWidth, selectionTools.implicitWidth)
                implicitHeight: 44

                RowLayout {
                    id: normalTools
                    objectName: "files-normal-tools"
                    anchors.fill: parent
                    visible: (surface.store.selection || []).length === 0
                    spacing: 8

                    SearchBox {
                        id: search
                        objectName: "files-search"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 260
                        Layout.minimumWidth: 170
                        placeholderText: surface.store.t("interface.findInInstance")
                        text: surface.store.query
                        onTextEdited: surface.store.query = text
                    }

                    VynButton {
                        objectName: "files-refresh"
                        glyph: "refresh"
                        padding: 6
                        Layout.preferredWidth: 40
                        hint: surface.store.t("interface.refreshList")
                        enabled: !surface.store.busy
                        onClicked: surface.store.reloadFiles()
                    }

                    VynButton {
                        objectName: "files-import"
                        glyph: "import"
                        padding: 6
                        Layout.preferredWidth: 40
                        hint: surface.store.t("interface.importFile")
                        onClicked: surface.store.importFiles()
                    }

                    VynButton {
                        objectName: "files-add"
                        glyph: "plus"
                        primary: true
                        text: surface.store.t("ui.add")
                        maximumTextWidth: 160
                        onClicked: surface.store.addContent()
                    }
                }

                RowLayout {
                    id: selectionTools
                    objectName: "files-selection-tools"
                    anchors.fill: parent
                    visible: !normalTools.visible
                    spacing: 8
                    transform: Translate { id: toolsShift }

                    onVisibleChanged: {
                        if (visible)
                            toolsEntrance.restart()
                    }

                    ParallelAnimation {
                        id: toolsEntrance
                        NumberAnimation {
                            target: selectionTools
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: UiMotion.duration(140)
                            easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            target: toolsShift
                            property: "y"
                            from: 4
                            to: 0
                            duration: UiMotion.duration(140)
                            easing.type: Easing.OutCubic
                        }
                    }

                    Row {
                        Layout.preferredWidth: 140
                        spacing: 6
                        clip: true

                        VynText {
                            width: Math.min(implicitWidth, 140 - countLabel.implicitWidth - 6)
                            text: surface.store.t("copy.home.selectedPrefix")
                            textFormat: Text.PlainText
                            color: UiTheme.muted
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        VynText {
                            id: countLabel
                            objectName: "files-selected-count"
                            text: String((surface.store.selection || []).length)
                            textFormat: Text.PlainText
                            color: UiTheme.text
                            font.pixelSize: 16
                            font.weight: 650
                        }
                    }

                    Item { Layout.fillWidth: true }

                    // A running game keeps its files as they are.
                    VynButton {
                        objectName: "files-enable"
                        glyph: "check"
                        text: surface.store.t("interface.enable")
                        enabled: !surface.store.busy && !surface.store.running
                        onClicked: surface.store.bulk("enable")
                    }
                    VynButton {
                        objectName: "files-disable"
                        glyph: "close"
                        text: surface.store.t("interface.disable")
                        enabled: !surface.store.busy && !surface.store.running
                        onClicked: surface.store.bulk("disable")
                    }
                    VynButton {
                        objectName: "files-delete"
                        glyph: "trash"
                        danger: true
                        text: surface.store.t("ui.delete")
                        enabled: !surface.store.busy
                        onClicked: surface.store.confirmFileDeletion(null)
                    }
                    VynButton {
                        objectName: "files-clear-selection"
                        glyph: "close"
                        hint: surface.store.t("interface.clearSelection")
                        enabled: !surface.store.busy
                        onClicked: surface.store.selection = []
                    }
                }
            }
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

            function inBand(index) {
                return index >= 0 && index >= bandFirst && index <= bandLast
            }

            // The band does not look at the number of slots: slots made before the
            // count has changed are told at once.
            function measureBand() {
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

            function updateBand() {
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
                model: surface.store.contentRows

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

        Item {
            id: emptyState
            objectName: "files-empty"
            width: parent.width
            height: 240
            visible: surface.store.detail && surface.visibleRows.length === 0

            Column {
                anchors.centerIn: parent
                width: Math.min(Math.max(0, parent.width - 48), 620)
                spacing: 14

                Glyph {
                    objectName: "files-empty-glyph"
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 40
                    color: UiTheme.muted
                    name: {
                        const kind = surface.store.fileKind
                        return kind === "mod" ? "mods" : kind === "resourcepack" ? "image" : kind === "shader" ? "sun" : "file"
                    }
                }

                VynText {
                    objectName: "files-empty-title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: UiTheme.text
                    font.pixelSize: 20
                    font.weight: 650
                    text: surface.store.t(surface.searching ? "interface.nothingFound" : "interface.nothingHereYet")
                }

                VynText {
                    objectName: "files-empty-hint"
                    width: parent.width
                    visible: !surface.searching
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                    font.pixelSize: 16
                    text: surface.store.t("interface.addContentFromTheCatalogOrImportAFile")
                }

                VynButton {
                    objectName: "files-clear-search"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: surface.searching
                    glyph: "refresh"
                    text: surface.store.t("common.clearSearch")
                    onClicked: surface.store.query = ""
                }
            }
        }
    }

    function openMenu(file, item, x, y) {
        store.fileTarget = file
        const overlay = store.overlayLayer
        fileMenu.parent = overlay
        const place = item.mapToItem(overlay, x, y)
        fileMenu.popup(place.x, place.y)
    }

    VynMenu {
        id: fileMenu
        objectName: "installed-file-menu"

        readonly property var target: surface.store.fileTarget
        readonly property bool targetSet: target !== null && target !== undefined
        readonly property bool isMod: targetSet && target.kind === "mod"

        VynMenuItem {
            objectName: "file-menu-details"
            glyph: "file"
            text: surface.store.t("ui.details")
            onTriggered: surface.store.showContentDetails(fileMenu.target)
        }
        VynMenuItem {
            objectName: "file-menu-version"
            glyph: "refresh"
            text: surface.store.t("interface.modVersion")
            visible: fileMenu.isMod
            height: visible ? implicitHeight : 0
            enabled: !surface.store.busy && fileMenu.targetSet && String(fileMenu.target.projectId || "") !== ""
            onTriggered: {
                const picker = surface.store.ensureModVersionPicker()
                if (picker)
                    picker.show(surface.store.current, fileMenu.target)
            }
        }
        VynMenuItem {
            objectName: "file-menu-switch"
            glyph: "check"
            text: surface.store.t(fileMenu.targetSet && fileMenu.target.enabled === false ? "interface.enable" : "interface.disable")
            // A running game keeps its files as they are.
            enabled: !surface.store.running
            onTriggered: surface.store.fileAction(fileMenu.target, "toggle")
        }
        T.MenuSeparator {
            topPadding: 4
            bottomPadding: 4
            contentItem: Rectangle {
                implicitWidth: 240
                implicitHeight: 1
                color: UiTheme.line
            }
        }
        VynMenuItem {
            objectName: "file-menu-delete"
            glyph: "trash"
            danger: true
            text: surface.store.t("ui.delete")
            onTriggered: surface.store.confirmFileDeletion(fileMenu.target)
        }
    }
}
