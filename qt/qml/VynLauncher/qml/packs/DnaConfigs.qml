pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vyn.Native
import VynLauncher

// The config files that go into a shared link, grouped by the mod they belong
// to. The picker owns neither the files nor the selection: it announces every
// new selection with `chosen` and shows what the dialog passes back.
ColumnLayout {
    id: picker

    property Main store
    property var files: []
    property var selected: []
    property bool busy: false
    property real viewportHeight: 360

    property string query: ""
    property var expanded: []

    // Records without a path are dropped and a repeated path keeps its first
    // record: the list's keys must be unique, or the model would keep its old rows.
    readonly property var cleanFiles: {
        const seen = Object.create(null)
        const kept = []
        let dropped = false
        const list = files || []
        for (let i = 0; i < list.length; ++i) {
            const file = list[i]
            const path = file && file.path !== undefined && file.path !== null ? String(file.path) : ""
            if (path === "" || seen[path]) {
                dropped = true
                continue
            }
            seen[path] = true
            kept.push(file)
        }
        if (dropped)
            console.warn("Config files without a path or with a repeated path were left out")
        return kept
    }
    // Each file's text to search in, lowered once per file list rather than on every keystroke.
    readonly property var searchTexts: cleanFiles.map(file => (String(file.path) + " " + (file.modTitle ? String(file.modTitle) : "")).toLowerCase())
    readonly property var visibleFiles: filterFiles()
    // The groups' order, worked out once per file list: a locale-aware sort of
    // hundreds of titles on every keystroke cost more than the search itself.
    readonly property var groupRanks: {
        const byId = Object.create(null)
        const order = []
        for (const file of cleanFiles) {
            const id = groupId(file)
            if (byId[id])
                continue
            byId[id] = { id: id, title: id !== "other" && file.modTitle ? String(file.modTitle) : "" }
            order.push(byId[id])
        }
        const language = store && store.settings && store.settings.language ? String(store.settings.language) : undefined
        order.sort(function (a, b) {
            if (a.id === "other" || b.id === "other")
                return a.id === "other" ? (b.id === "other" ? 0 : 1) : -1
            return a.title.localeCompare(b.title, language)
        })
        const ranks = Object.create(null)
        for (let i = 0; i < order.length; ++i)
            ranks[order[i].id] = i
        return ranks
    }
    readonly property var grouped: groups()
    readonly property var selectedLookup: indexPaths(selected)
    readonly property bool allVisibleSelected: {
        if (visibleFiles.length === 0)
            return false
        for (const file of visibleFiles) {
            if (!selectedLookup[String(file.path)])
                return false
        }
        return true
    }
    readonly property bool allGroupsOpen: {
        if (grouped.length === 0)
            return false
        for (const group of grouped) {
            if (expanded.indexOf(group.id) < 0)
                return false
        }
        return true
    }
    readonly property bool settled: !list.moving && !list.flicking

    signal chosen(var paths)

    function filterFiles(): var {
        const term = String(query).trim().toLowerCase()
        if (term === "")
            return cleanFiles
        const texts = searchTexts
        return cleanFiles.filter((file, index) => texts[index].indexOf(term) >= 0)
    }

    function groupId(file: var): var {
        return file.group ? String(file.group) : "other"
    }

    function groups(): var {
        const byId = Object.create(null)
        const order = []
        for (const file of visibleFiles) {
            const id = groupId(file)
            let group = byId[id]
            if (!group) {
                const title = id !== "other" && file.modTitle ? String(file.modTitle) : picker.store.t("copy.dnaConfigs.otherConfigs")
                group = { id: id, title: title, icon: file.icon ? String(file.icon) : "", files: [] }
                byId[id] = group
                order.push(group)
            }
            group.files.push(file)
        }
        const ranks = groupRanks
        order.sort((a, b) => ranks[a.id] - ranks[b.id])
        return order
    }

    function indexPaths(paths: var): var {
        const lookup = Object.create(null)
        for (const path of paths || [])
            lookup[String(path)] = true
        return lookup
    }

    function count(group: var): var {
        let chosenCount = 0
        for (const file of group.files) {
            if (selectedLookup[String(file.path)])
                ++chosenCount
        }
        return chosenCount
    }

    function toggle(paths: var): void {
        const wanted = (paths || []).map(String)
        const all = wanted.every(path => selectedLookup[path] === true)
        let next
        if (all) {
            const drop = indexPaths(wanted)
            next = (selected || []).filter(path => !drop[String(path)])
        } else {
            next = (selected || []).slice()
            const added = Object.create(null)
            for (const path of wanted) {
                if (!selectedLookup[path] && !added[path]) {
                    added[path] = true
                    next.push(path)
                }
            }
        }
        chosen(next)
    }

    function disclose(id: var): void {
        const at = expanded.indexOf(id)
        const next = expanded.slice()
        if (at < 0)
            next.push(id)
        else
            next.splice(at, 1)
        expanded = next
    }

    function rows(): var {
        const open = indexPaths(expanded)
        const result = []
        for (const group of grouped) {
            result.push({ id: "group/" + group.id, type: "group", group: group })
            if (!open[group.id])
                continue
            for (const file of group.files)
                result.push({ id: "file/" + String(file.path), type: "file", file: file })
        }
        return result
    }

    objectName: "dna-config-picker"
    spacing: 12

    VynText {
        Layout.fillWidth: true
        text: picker.store.t("interface.selectedFilesWillBeAvailableToAnyoneWithThe")
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(16)
        wrapMode: Text.Wrap
    }

    SearchBox {
        objectName: "dna-config-search"
        Layout.fillWidth: true
        placeholderText: picker.store.t("dna.searchConfigs")
        text: picker.query
        enabled: !picker.busy
        onTextEdited: picker.query = text
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        VynText {
            text: picker.visibleFiles.length + " " + picker.store.requests.plural("interface.fileCountUnit", picker.visibleFiles.length)
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(16)
        }
        Item { Layout.fillWidth: true }
        VynButton {
            objectName: "dna-config-select-all"
            glyph: "check"
            text: picker.store.t(picker.allVisibleSelected ? "ui.deselectAll" : "copy.dnaConfigs.selectAll")
            enabled: !picker.busy && picker.visibleFiles.length > 0
            onClicked: picker.toggle(picker.visibleFiles.map(file => String(file.path)))
        }
        VynButton {
            objectName: "dna-config-expand-all"
            glyph: picker.allGroupsOpen ? "chevron-up" : "chevron-down"
            hint: picker.store.t(picker.allGroupsOpen ? "interface.collapseAll" : "interface.expandAll")
            onClicked: picker.expanded = picker.allGroupsOpen ? [] : picker.grouped.map(group => group.id)
        }
    }

    VynText {
        Layout.fillWidth: true
        Layout.topMargin: 12
        visible: picker.visibleFiles.length === 0 && String(picker.query).trim() !== ""
        text: picker.store.t("interface.nothingFound")
        horizontalAlignment: Text.AlignHCenter
        color: UiTheme.muted
    }

    // The rows go to the model only when the list of row ids changed or new
    // files came in: a keystroke that leaves the same rows costs no model pass.
    readonly property var flatRows: rows()
    readonly property string rowSignature: flatRows.map(row => row.id).join("\n")
    // The files can change before the rows binding first runs.
    function syncRows(): void { model.rows = flatRows || [] }
    onRowSignatureChanged: syncRows()
    onCleanFilesChanged: syncRows()

    KeyedRows {
        id: model
        objectName: "dna-config-model"
        Component.onCompleted: picker.syncRows()
    }

    ListView {
        id: list
        objectName: "dna-config-list"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(picker.viewportHeight, contentHeight)
        Layout.minimumHeight: 0
        spacing: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 180
        reuseItems: true
        model: model
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        delegate: Loader {
            id: row
            required property var modelData
            objectName: "dna-config-row-" + String(modelData.id)
            width: list.width
            height: item ? (item as Item).implicitHeight : 0
            sourceComponent: modelData.type === "group" ? groupHeader : fileEntry

            Component {
                id: groupHeader

                Rectangle {
                    id: header
                    readonly property var group: row.modelData.group
                    readonly property int chosenCount: picker.count(group)
                    implicitHeight: 64
                    radius: UiTheme.radius(10)
                    color: UiTheme.raised

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 8
                        spacing: 12

                        VynCheck {
                            objectName: "dna-config-group-check-" + header.group.id
                            checked: header.chosenCount === header.group.files.length
                            partial: header.chosenCount > 0 && !checked
                            enabled: !picker.busy
                            Accessible.name: picker.store.t("copy.dnaConfigs.allConfigsPrefix") + header.group.title
                            onSelectionRequested: picker.toggle(header.group.files.map(file => String(file.path)))
                        }
                        ContentImage {
                            visible: header.group.icon !== ""
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 28
                            store: picker.store
                            source: header.group.icon
                        }
                        VynButton {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            implicitHeight: 42
                            text: header.group.title
                            Accessible.name: header.group.title
                            onClicked: picker.disclose(header.group.id)
                        }
                        VynText {
                            text: header.chosenCount + " " + picker.store.t("interface.of") + " " + header.group.files.length
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(15)
                        }
                        VynButton {
                            glyph: picker.expanded.indexOf(header.group.id) >= 0 ? "chevron-up" : "chevron-down"
                            hint: header.group.title
                            onClicked: picker.disclose(header.group.id)
                        }
                    }
                }
            }

            Component {
                id: fileEntry

                Item {
                    id: entry
                    readonly property var file: row.modelData.file
                    implicitHeight: Math.max(48, pathText.implicitHeight + 22)

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 44
                        anchors.rightMargin: 12
                        spacing: 12

                        VynCheck {
                            objectName: "dna-config-file-check-" + String(entry.file.path)
                            checked: picker.selectedLookup[String(entry.file.path)] === true
                            enabled: !picker.busy
                            Accessible.name: String(entry.file.path)
                            onSelectionRequested: picker.toggle([String(entry.file.path)])
                        }
                        VynText {
                            id: pathText
                            Layout.fillWidth: true
                            text: String(entry.file.path)
                            wrapMode: Text.WrapAnywhere
                            font.pixelSize: UiTheme.fontSize(15)
                        }
                        VynText {
                            text: picker.store && picker.store.fileSize ? picker.store.fileSize(Number(entry.file.size) || 0) : ""
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(15)
                        }
                    }
                    Rectangle {
                        x: 44
                        width: parent.width - 44
                        height: 1
                        anchors.bottom: parent.bottom
                        color: UiTheme.line
                    }
                }
            }
        }
    }

    Item { Layout.fillHeight: true }
}
