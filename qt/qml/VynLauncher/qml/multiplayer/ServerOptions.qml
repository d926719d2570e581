pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The settings and backups of one local server, folded away by default. It
// sends nothing itself: it keeps a working copy of the settings and reports
// saves, backups, restores and folder requests through its signals. The body
// exists only while it is open or still folding; the working copy and the
// restore choice live here, so they outlast the body.
Item {
    id: panel

    property var store
    property var server: null
    property var backups: []
    property bool running: false
    property bool busy: false
    property bool expanded: false
    property string restoreId: ""
    property var value: defaults(null)
    readonly property bool settled: collapse.settled
    // The host language names the figures' format, as the page's texts do.
    readonly property string language: store && store.hostEnv.translations ? String(store.hostEnv.translations.language) : ""

    signal saved(var value)
    signal backupRequested()
    signal restoreRequested(string id)
    signal folderRequested()

    readonly property var numericRows: [
        { key: "port", label: "ui.port", min: 1, max: 65535 },
        { key: "memory", label: "copy.serverOptions.memoryGb", min: 1, max: 64 },
        { key: "maxPlayers", label: "copy.serverOptions.players", min: 1, max: 15 },
        { key: "viewDistance", label: "copy.serverOptions.viewDistanceChunks", min: 2, max: 32 }
    ]
    readonly property var difficultyOptions: [
        { value: "peaceful", label: "copy.serverOptions.peaceful" },
        { value: "easy", label: "copy.serverOptions.easy" },
        { value: "normal", label: "copy.serverOptions.normal" },
        { value: "hard", label: "copy.serverOptions.hard" }
    ]
    readonly property var gameModeOptions: [
        { value: "survival", label: "copy.serverOptions.survival" },
        { value: "creative", label: "copy.serverOptions.creative" },
        { value: "adventure", label: "copy.serverOptions.adventure" },
        { value: "spectator", label: "copy.serverOptions.spectator" }
    ]
    // Set while the body is wanted: open, or still folding away.
    property bool bodyWanted: false

    implicitWidth: 640
    implicitHeight: frame.implicitHeight

    function defaults(record) {
        const instance = record && record.instance && typeof record.instance === "object" ? record.instance : null
        const memory = instance ? Number(instance.memory) : 0
        return {
            port: 25565,
            memory: memory > 0 ? memory : 4,
            maxPlayers: 15,
            viewDistance: 8,
            difficulty: "normal",
            gameMode: "survival",
            javaPath: instance && instance.javaPath ? String(instance.javaPath) : ""
        }
    }

    function reset(): void {
        restoreId = ""
        const next = defaults(server)
        const stored = server && server.settings && typeof server.settings === "object" ? server.settings : null
        if (stored)
            for (const key in stored)
                next[key] = stored[key]
        value = next
    }

    function field(key: var, next: var): void {
        if (busy || running)
            return
        const copy = Object.assign({}, value)
        copy[key] = next
        value = copy
    }

    function within(number: var, low: var, high: var): bool {
        return typeof number === "number" && number >= low && number <= high
    }

    function valid(): var {
        const v = value || {}
        for (const row of numericRows)
            if (!within(v[row.key], row.min, row.max))
                return false
        return difficultyOptions.some(option => option.value === v.difficulty)
            && gameModeOptions.some(option => option.value === v.gameMode)
    }

    function save(): void {
        if (!server || busy || running || !valid())
            return
        saved(Object.assign({}, value))
    }

    function confirmRestore(): void {
        if (!server || busy || running || restoreId === "")
            return
        const id = restoreId
        restoreId = ""
        restoreRequested(id)
    }

    // The text of a numeric field as a number: no digits read as 0.
    function numberOf(text: var): var {
        const digits = String(text).replace(/[^0-9]/g, "")
        return digits === "" ? 0 : Number(digits)
    }

    function dateText(seconds: var): var {
        return new Date(Number(seconds) * 1000).toLocaleString(Qt.locale(language), Locale.ShortFormat)
    }

    function sizeText(bytes: var): var {
        return (Number(bytes) / 1048576).toLocaleString(Qt.locale(language), "f", 1) + " " + (panel.store?.t("interface.mb") ?? "")
    }

    function countText(): var {
        const count = (backups || []).length
        return count > 0 ? (panel.store?.t("copy.serverOptions.backupsPrefix") ?? "") + String(count) : (panel.store?.t("copy.serverOptions.noBackupsYet") ?? "")
    }

    function syncBody(): void {
        bodyWanted = expanded || !collapse.settled
    }

    Component.onCompleted: reset()
    onServerChanged: reset()
    onExpandedChanged: {
        if (expanded)
            bodyWanted = true
        else
            Qt.callLater(syncBody)
    }

    Rectangle {
        id: frame
        width: panel.width
        implicitHeight: column.implicitHeight
        height: implicitHeight
        color: UiTheme.base
        radius: UiTheme.radius(14)
        border.width: 1
        border.color: UiTheme.line

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            T.AbstractButton {
                id: header
                objectName: "server-options-toggle"
                Layout.fillWidth: true
                implicitHeight: 56
                hoverEnabled: true
                checkable: true
                checked: panel.expanded
                Accessible.role: Accessible.CheckBox
                Accessible.name: panel.store?.t("interface.settingsAndBackups") ?? ""
                Accessible.checkable: true
                Accessible.checked: panel.expanded
                onClicked: {
                    panel.expanded = !panel.expanded
                    checked = Qt.binding(function () { return panel.expanded })
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: UiTheme.radius(14)
                    color: header.hovered ? UiTheme.hover : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 12
                    Item { Layout.preferredWidth: 6 }
                    Glyph { name: "settings"; color: UiTheme.text }
                    VynText {
                        Layout.fillWidth: true
                        text: panel.store?.t("interface.settingsAndBackups") ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(16)
                        font.weight: 650
                        color: UiTheme.text
                    }
                    Glyph {
                        name: "chevron-down"
                        rotation: panel.expanded ? 180 : 0
                        Behavior on rotation {
                            enabled: UiMotion.enabled
                            NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                        }
                    }
                    Item { Layout.preferredWidth: 6 }
                }
            }

            Collapse {
                id: collapse
                Layout.fillWidth: true
                expanded: panel.expanded
                onSettledChanged: {
                    if (settled)
                        panel.syncBody()
                }

                Loader {
                    id: body
                    objectName: "server-options-body"
                    Layout.fillWidth: true
                    active: panel.bodyWanted
                    sourceComponent: bodyComponent
                }
            }
        }
    }

    Component {
        id: bodyComponent

        ServerOptionsBody { panel: panel }
    }
}
