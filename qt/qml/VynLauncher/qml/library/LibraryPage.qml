pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vyn.Native
import VynLauncher
import "LibraryFeatures.js" as LibraryFeatures

// The library's scrolling column: heading, toolbar, the card grid and the empty
// state, with places for the blocks of other surfaces. The page works out which
// rows are near the view and tells only the cards entering or leaving that band,
// so no card binds to the scroll position. Slots exist only for the rows of the
// band and a few rows either side of it, placed by their index, while the
// grid's place keeps the whole library's height: a library of any size has a
// screenful of slots.
Flickable {
    id: page

    // How a card glides to a new place.
    component SettleMotion: NumberAnimation {
        duration: UiMotion.duration(320)
        easing.type: Easing.BezierSpline
        easing.bezierCurve: UiMotion.settleCurve
    }

    property var store
    readonly property Item launchSettingsButton: toolbar.launchSettings
    readonly property Item grid: cardGrid
    readonly property InstanceBanner banner: heroBanner.item as InstanceBanner
    readonly property VynMenu menu: menuLoader.item as VynMenu

    readonly property bool listLayout: store.settings.libraryLayout === "list"
    readonly property bool compactDensity: store.settings.libraryDensity === "compact"
    readonly property int columns: listLayout ? 1
                                   : Math.min(compactDensity ? 5 : 4,
                                              Math.max(1, Math.floor((content.width + 18) / (compactDensity ? 240 : 280))))
    readonly property real rowSpacing: listLayout ? 12 : 20
    readonly property real cardWidth: Math.max(0, Math.floor((cardGrid.width - (columns - 1) * 18) / columns))
    readonly property real cardHeight: listLayout ? (compactDensity ? 78 : 94) : (compactDensity ? 258 : 286)
    readonly property real gridTop: content.y + gridPlace.y
    readonly property int rowCount: store.library.visibleRows.length
    readonly property real pitch: cardHeight + rowSpacing
    // The rows that have slots: the band and bufferRows rows of cards either
    // side of it (at least 600 px of them), in card indices. Moved only when the
    // band crosses a row. One object, so that both ends move in one write.
    readonly property int bufferRows: Math.max(2, Math.ceil(600 / Math.max(1, pitch)))
    property var slotWindow: ({ first: 0, last: -1 })
    readonly property int windowFirst: slotWindow.first
    readonly property int windowLast: slotWindow.last
    // Cards that are focused, dragged or carried keep their slots wherever the
    // scroll goes, as they kept their bodies before.
    property var heldIds: []
    property var releasedIds: []
    // The slots' rows: the row's id, its index in the whole list, the record.
    readonly property var windowRows: {
        const rows = store.library.visibleRows
        const shown = []
        const inside = Object.create(null)
        const last = Math.min(slotWindow.last, rows.length - 1)
        for (let i = Math.max(0, slotWindow.first); i <= last; ++i) {
            const row = rows[i]
            if (row && row.id !== undefined) {
                shown.push({ id: String(row.id), ordinal: i, instance: row })
                inside[String(row.id)] = true
            }
        }
        let outside = false
        for (const id of heldIds) {
            if (inside[id])
                continue
            const at = rows.findIndex(row => row && String(row.id) === id)
            if (at >= 0) {
                shown.push({ id: id, ordinal: at, instance: rows[at] })
                outside = true
            }
        }
        // In list order, which is the order of the keyboard's focus chain.
        if (outside)
            shown.sort((a, b) => a.ordinal - b.ordinal)
        return shown
    }

    // The ids whose cards were shown under the current filters: a slot made
    // again for one of them (it went away with the scroll) skips its entrance.
    property var shownIds: ({})
    readonly property string shownFilter: store.group + "\n" + store.query
    onShownFilterChanged: shownIds = ({})

    function shownBefore(id: var): bool {
        return shownIds[id] === true
    }

    function markShown(id: var): void {
        shownIds[id] = true
    }

    function holdSlot(id: var, held: var): void {
        if (held) {
            releasedIds = releasedIds.filter(other => other !== id)
            if (heldIds.indexOf(id) < 0)
                heldIds = heldIds.concat([id])
        } else if (heldIds.indexOf(id) >= 0 && releasedIds.indexOf(id) < 0) {
            // Later: a release may come while the slots are being changed.
            releasedIds = releasedIds.concat([id])
            Qt.callLater(dropReleased)
        }
    }

    function dropReleased(): void {
        const released = releasedIds
        releasedIds = []
        if (released.length > 0)
            heldIds = heldIds.filter(id => released.indexOf(id) < 0)
    }
    // The cards told they are in the band, and the band in card indices.
    property var banded: []
    property int bandFirst: 0
    property int bandLast: -1
    // The band reaches a row of cards beyond the view either side, so that
    // bodies are made ahead of the scroll; not before the first cards shown
    // are on screen, which would wait for those made ahead.
    property bool bandAhead: false

    function opener(name: var): var {
        return typeof store[name] === "function" ? store[name]() || null : null
    }

    function select(instance) {
        if (typeof store.selectInstance === "function")
            store.selectInstance(instance)
        else
            store.current = instance
    }

    // An offset put back after the page changed its blocks. The column places
    // them only when it is polished, and its layouts find their heights only
    // then, a frame or two later: the offset follows the content height until
    // a frame has passed without a change.
    property real restoringOffset: -1
    property bool restoringHeightMoved: false

    function forceLayout(): void {
        content.forceLayout()
    }

    function restoreOffset(offset: var): void {
        content.forceLayout()
        restoringOffset = Math.max(0, offset)
        restoringHeightMoved = true
        applyRestoringOffset()
    }

    function applyRestoringOffset(): void {
        contentY = Math.max(0, Math.min(restoringOffset, contentHeight - height))
    }

    onContentHeightChanged: {
        if (restoringOffset < 0)
            return
        restoringHeightMoved = true
        applyRestoringOffset()
    }
    onMovementStarted: restoringOffset = -1

    Connections {
        target: page.Window.window
        enabled: !page.bandAhead && page.bandLast >= 0
        function onFrameSwapped() {
            page.bandAhead = true
            page.updateBand()
        }
    }

    Connections {
        target: page.Window.window
        enabled: page.restoringOffset >= 0
        function onFrameSwapped() {
            if (page.restoringHeightMoved)
                page.restoringHeightMoved = false
            else
                page.restoringOffset = -1
        }
    }

    function inBand(index: var): bool {
        return index >= 0 && index >= bandFirst && index <= bandLast
    }

    function measureBand(): void {
        const count = rowCount
        if (count === 0 || !visible || cardGrid.visible !== true) {
            bandFirst = 0
            bandLast = -1
            return
        }
        if (height <= 0)
            return
        const ahead = bandAhead ? cardHeight + rowSpacing : 0
        const top = contentY - ahead
        const bottom = contentY + height + ahead
        // Row r spans gridTop + r * pitch .. + cardHeight.
        const firstRow = Math.max(0, Math.ceil((top - cardHeight - gridTop) / pitch))
        const lastRow = Math.floor((bottom - gridTop) / pitch)
        bandFirst = firstRow * columns
        bandLast = Math.min(rowCount - 1, (lastRow + 1) * columns - 1)
    }

    // The slots follow the band; a hidden page keeps the ones it had, so a
    // return finds its cards where they were.
    function moveWindow(first, last) {
        if (first !== windowFirst || last !== windowLast)
            slotWindow = { first: first, last: last }
    }

    function updateWindow(): void {
        if (rowCount === 0) {
            moveWindow(0, -1)
        } else if (bandLast >= bandFirst) {
            moveWindow(Math.max(0, bandFirst - bufferRows * columns), Math.min(rowCount - 1, bandLast + bufferRows * columns))
        } else if (windowLast < 0 || windowLast >= rowCount) {
            // Not measured yet (or hidden): the first screenful.
            moveWindow(0, Math.min(rowCount - 1, Math.ceil(Math.max(height, 1080) / pitch + bufferRows) * columns - 1))
        }
    }

    function updateBand(): void {
        measureBand()
        updateWindow()
        const kept = []
        for (const card of banded) {
            if (!card || card.ordinal === undefined)
                continue
            if (inBand(card.ordinal))
                kept.push(card)
            else
                card.inViewport = false
        }
        for (let i = bandFirst; i <= bandLast; ++i) {
            const card = cardRepeater.itemAt(i - windowFirst) as InstanceCard
            if (card && !card.inViewport) {
                card.inViewport = true
                kept.push(card)
            }
        }
        banded = kept
    }

    function showInstanceMenu(instance, anchor, x, y) {
        select(instance)
        menuLoader.active = true
        const instanceMenu = menu
        if (!instanceMenu)
            return
        const overlay = store.overlayLayer
        instanceMenu.parent = overlay
        if (anchor) {
            const place = anchor.mapToItem(overlay, x === undefined || x === null ? 0 : x,
                                           y === undefined || y === null ? anchor.height : y)
            instanceMenu.popup(place.x, place.y)
        } else {
            instanceMenu.popup()
        }
    }

    x: 88
    y: 48
    width: Math.max(0, (parent ? parent.width : 0) - 96 - (store.libraryRailVisible ? 300 : 0))
    height: {
        let bottom = store.workAreaBottom
        const dock = store.launchDock
        if (dock && dock.visible)
            bottom = Math.min(bottom, dock.y - 16)
        return Math.max(0, bottom - y)
    }
    visible: store.visible && store.view === "library" && store.launcherMode === "minecraft"
    objectName: "library-scroll"
    contentWidth: width
    contentHeight: content.height + 50
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    // The first rows get their slots on the next pass, so that the requests
    // the list's answer sets off leave for the core before the cards are built.
    onRowCountChanged: {
        if (windowLast < 0)
            Qt.callLater(fillFirst)
        else
            updateBand()
    }

    // The blocks above the grid have their heights for the new list only once
    // the column is laid out: measured before that, the band would be off.
    function fillFirst(): void {
        content.forceLayout()
        updateBand()
    }
    // Rows that moved within the window may have left the band or entered it.
    onWindowRowsChanged: Qt.callLater(updateBand)
    onContentYChanged: updateBand()
    onHeightChanged: updateBand()
    onVisibleChanged: updateBand()
    onColumnsChanged: Qt.callLater(updateBand)
    onCardHeightChanged: Qt.callLater(updateBand)
    onGridTopChanged: Qt.callLater(updateBand)

    Component.onCompleted: {
        updateBand()
        store.library.viewport = page
        store.library.grid = cardGrid
        store.library.search = toolbar.search
    }
    Component.onDestruction: {
        const library = store ? store.library : null
        if (!library)
            return
        if (library.viewport === page)
            library.viewport = null
        if (library.grid === cardGrid)
            library.grid = null
        if (library.search === toolbar.search)
            library.search = null
    }

    Column {
        id: content
        x: Math.round((page.width - width) / 2)
        // The window's error banner (52 to 122 from the window's top) would lie
        // over the heading: while it shows, the column starts 12 px below it.
        y: page.store.error !== "" ? Math.max(28, 122 + 12 - page.y) : 28
        width: Math.max(0, page.width - 48)
        spacing: 18

        RecentInstances {
            id: recentBlock
            width: parent.width
            store: page.store
            visible: !page.store.detail && page.store.workspaceSettings("minecraft").quickLaunch !== false
                     && entries.length > 0
        }

        LibraryHeading {
            width: parent.width
            visible: !page.store.detail
            store: page.store
        }

        // The instance's banner, made the first time an instance is opened
        // and kept after.
        Loader {
            id: heroBanner
            width: parent.width
            visible: page.store.detail && page.store.current !== null && page.store.current !== undefined
            active: page.store.detail || item !== null
            sourceComponent: InstanceBanner {
                store: page.store
                instance: page.store.current
                stats: page.store.launch.instanceStats
                files: page.store.files
            }
            // Bound once made, so that the back button slides in on the first
            // opening as on every later one.
            onLoaded: (item as InstanceBanner).management = Qt.binding(() => page.store.detail)
        }

        LibraryToolbar {
            id: toolbar
            width: parent.width
            visible: !page.store.detail
            store: page.store
        }

        // Made the first time the player selects, kept after.
        Loader {
            width: content.width
            visible: page.store.librarySelecting && !page.store.detail
            active: page.store.librarySelecting || item !== null
            sourceComponent: LibrarySelectionBar {
                store: page.store
            }
        }

        KeyedRows {
            id: windowModel
            // Through the script library: a compiled binding would read the
            // property as a variant, copying every record on the way.
            rows: LibraryFeatures.slotRows(page)
        }

        // The grid's place is as high as the whole library, made or not.
        Item {
            id: gridPlace
            width: parent.width
            visible: !page.store.detail
            height: {
                const rows = Math.ceil(page.rowCount / page.columns)
                return rows > 0 ? rows * page.cardHeight + (rows - 1) * page.rowSpacing : 0
            }

            // The cards are placed by their index in the whole list, so the
            // grid is as high as its place.
            Item {
                id: cardGrid
                objectName: "library-grid"
                readonly property int columns: page.columns
                readonly property real rowSpacing: page.rowSpacing
                readonly property real columnSpacing: 18
                width: parent.width
                height: parent.height

                Repeater {
                    id: cardRepeater
                    model: windowModel

                    onItemAdded: (index, item) => {
                        const card = item as InstanceCard
                        if (card && page.inBand(card.ordinal)) {
                            card.inViewport = true
                            page.banded = page.banded.concat([card])
                        }
                    }
                    // Sent before the slot is released: a card dragged in the overlay
                    // must go with its row, and an entering card gives its count back.
                    onItemRemoved: (index, item) => {
                        const card = item as InstanceCard
                        card.releaseEntrance()
                        card.retireBody()
                    }
                    onCountChanged: Qt.callLater(page.updateBand)

                    InstanceCard {
                        required property var modelData
                        store: page.store
                        instance: modelData.instance
                        ordinal: modelData.ordinal
                        // Cards that change places glide there; a window that
                        // moves with the scroll leaves the others where they are.
                        x: (ordinal % page.columns) * (page.cardWidth + cardGrid.columnSpacing)
                        y: Math.floor(ordinal / page.columns) * page.pitch
                        width: page.cardWidth
                        listMode: page.listLayout
                        compact: page.compactDensity
                        viewport: page
                        viewportOffset: page.gridTop + Math.floor(ordinal / page.columns) * page.pitch
                        inViewport: false

                        Behavior on x { SettleMotion {} }
                        Behavior on y { SettleMotion {} }
                    }
                }
            }
        }

        LibraryEmptyState {
            width: parent.width
            visible: !page.store.detail && page.store.library.visibleRows.length === 0
            store: page.store
        }

        // The open instance's content, made the first time an instance is
        // opened and kept after. Found by name then: naming the type here
        // would compile the page and all it holds with the library.
        Loader {
            id: instancePageLoader

            function ensureSource(): void {
                if (!active || String(source) !== "")
                    return
                const component = Qt.createComponent("VynLauncher", "InstancePage")
                if (component.status === Component.Ready)
                    setSource(component.url, { store: page.store, viewport: page,
                                               contentTop: content.y + instancePageLoader.y })
            }

            width: parent.width
            visible: page.store.detail
            active: page.store.detail || item !== null
            onActiveChanged: ensureSource()
            Component.onCompleted: ensureSource()
        }
        Binding {
            target: instancePageLoader.item
            when: instancePageLoader.item !== null
            property: "contentTop"
            value: content.y + instancePageLoader.y
        }
    }

    // The instance menu, made the first time it opens.
    Loader {
        id: menuLoader
        active: false
        sourceComponent: Component {
            LibraryInstanceMenu {
                store: page.store
                onManageRequested: instance => {
                    page.select(instance)
                    if (typeof page.store.openDetail === "function")
                        page.store.openDetail()
                }
            }
        }
    }
}
