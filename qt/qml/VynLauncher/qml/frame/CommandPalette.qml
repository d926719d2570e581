pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The quick-jump list of Ctrl+K: the current mode's places and actions, then
// every instance of the library, filtered by a case-insensitive substring.
// Choosing closes the palette first and acts on the next turn, so whatever
// the action opens is not hidden behind it.
VynDialog {
    id: root

    property Main store
    property string query: ""
    // The palette stays loaded once made, and its actions run after it
    // closed: only its going away lets go of what it sent.
    readonly property RequestScope requests: RequestScope {
        router: root.store ? root.store.requests : null
    }

    // Lower-cased labels of the instances, rebuilt only with the instance list,
    // so a keystroke over a large library is one pass of substring tests. A
    // closed palette walks nothing: the rows are made when it shows.
    readonly property var instanceRows: {
        const rows = []
        const list = visible && store && store.instances ? store.instances : []
        for (let i = 0; i < list.length; ++i) {
            const instance = list[i]
            if (!instance || instance.id === undefined || instance.id === null)
                continue
            const label = instance.name === undefined || instance.name === null ? "" : String(instance.name)
            rows.push({ entry: { id: String(instance.id), label: label, icon: "mods", instance: instance },
                        key: label.toLowerCase() })
        }
        return rows
    }

    readonly property var actionRows: {
        if (!store)
            return []
        const mode = store.launcherMode
        const rows = []
        const add = (id, key, icon) => {
            const label = store.t(key)
            rows.push({ entry: { id: id, label: label, icon: icon }, key: String(label).toLowerCase() })
        }
        const items = store.navigationItems(mode)
        for (let i = 0; i < items.length; ++i)
            add(items[i].id, items[i].label, items[i].icon)
        add("settings", "navigation.settings", "settings")
        // Named after what it arranges too, so "Home" finds it first.
        add("workspace", "palette.workspace", "folder")
        if (mode === "minecraft") {
            add("recovery", "recovery.title", "clock")
            if (store.undoState)
                add("undo", "recovery.undo", "refresh")
            add("create", "instances.create", "plus")
            add("import", "common.import", "import")
        } else {
            add("guide", "interface.vynGuide", "book")
        }
        return rows
    }

    readonly property var entries: {
        const needle = query.toLowerCase()
        const shown = []
        const groups = [actionRows, store && store.launcherMode === "minecraft" ? instanceRows : []]
        for (const rows of groups) {
            for (let i = 0; i < rows.length; ++i) {
                if (needle === "" || rows[i].key.indexOf(needle) >= 0)
                    shown.push(rows[i].entry)
            }
        }
        return shown
    }

    readonly property real desiredHeight: {
        const rows = Math.min(7, Math.max(1, entries.length))
        const room = parent ? parent.height - 48 : 620
        return Math.min(620, room, 216 + 58 * rows)
    }

    readonly property int highlighted: list.currentIndex
    property string highlightQuery: ""
    property var pendingEntry: null

    objectName: "command-palette"
    title: (store ? store.t("ui.actions") : "") + "  Ctrl+K"
    titleGlyph: "search"
    width: parent ? Math.min(720, parent.width - 48) : 720
    height: desiredHeight
    // Where the tallest palette would be centred: filtering moves only the bottom edge.
    y: parent ? Math.max(24, (parent.height - Math.min(620, parent.height - 48)) / 2) : 0
    initialFocusItem: search

    Behavior on height {
        NumberAnimation {
            duration: UiMotion.duration(160)
            easing.type: Easing.OutCubic
        }
    }

    function show() {
        query = ""
        highlightQuery = ""
        open()
        highlight(entries.length > 0 ? 0 : -1)
        list.positionViewAtBeginning()
    }

    function highlight(row) {
        list.currentIndex = row
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Contain)
    }

    function step(delta) {
        if (entries.length === 0)
            return
        const from = list.currentIndex < 0 ? 0 : list.currentIndex + delta
        highlight(Math.max(0, Math.min(entries.length - 1, from)))
    }

    function choose(row) {
        if (row === undefined || row === null || row < 0 || row >= entries.length)
            return
        pendingEntry = entries[row]
        if (visible)
            close()
        else
            Qt.callLater(root.carryOut)
    }

    onClosed: {
        if (pendingEntry)
            Qt.callLater(root.carryOut)
    }

    function carryOut() {
        const entry = pendingEntry
        pendingEntry = null
        if (!entry || !store)
            return
        if (entry.instance) {
            store.selectInstance(entry.instance)
            store.openDetail()
            return
        }
        switch (entry.id) {
        case "library":
            store.view = "library"
            store.restoreLibrary()
            break
        case "settings":
            store.view = "settings"
            break
        case "workspace":
            store.settingsSection = "workspace"
            store.view = "settings"
            break
        case "create": {
            const editor = store.ensureInstanceEditor()
            if (editor)
                editor.create()
            break
        }
        case "import": {
            const dialog = store.ensureImportDialog()
            if (dialog)
                dialog.open()
            break
        }
        case "recovery":
            store.showRecovery(null)
            break
        case "undo":
            store.undoLast()
            break
        case "guide":
            requests.request("open_link", { target: "guide" }, function () {})
            break
        default:
            store.view = entry.id
        }
    }

    // A new query starts from its first match; a live change of the list
    // keeps the highlight inside it.
    onEntriesChanged: {
        if (query !== highlightQuery) {
            highlightQuery = query
            highlight(entries.length > 0 ? 0 : -1)
        } else if (list.currentIndex >= entries.length || (list.currentIndex < 0 && entries.length > 0)) {
            highlight(entries.length - 1)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        SearchBox {
            id: search
            objectName: "command-search"
            Layout.fillWidth: true
            placeholderText: root.store ? root.store.t("ui.actions") : ""
            text: root.query
            onTextEdited: root.query = text
            onAccepted: root.choose(list.currentIndex)
            Keys.onDownPressed: root.step(1)
            Keys.onUpPressed: root.step(-1)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "command-list"
                anchors.fill: parent
                spacing: 6
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                highlightFollowsCurrentItem: false
                keyNavigationEnabled: false
                // One row kept beyond each edge: a large library never has
                // more than a screenful of buttons alive.
                cacheBuffer: 58
                // A count, not the array: handing the view the array would copy
                // every entry into it on each keystroke.
                model: root.entries.length
                ScrollBar.vertical: ScrollBar {}
                Keys.onReturnPressed: root.choose(currentIndex)
                Keys.onEnterPressed: root.choose(currentIndex)

                delegate: VynButton {
                    required property int index
                    readonly property var entry: root.entries[index] || ({})
                    width: ListView.view.width
                    height: 52
                    glyph: entry.icon || ""
                    text: entry.label || ""
                    maximumTextWidth: Math.max(0, width - 100)
                    selected: index === list.currentIndex
                    focusPolicy: Qt.NoFocus
                    onClicked: root.choose(index)
                }
            }

            VynText {
                objectName: "command-empty"
                width: parent.width
                visible: root.entries.length === 0
                text: root.store ? root.store.t("interface.nothingFound") : ""
                color: UiTheme.muted
                wrapMode: Text.Wrap
            }
        }
    }
}
