pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The main screens of each launcher mode: which blocks they show and the order
// of the mode's navigation entries. Writes through the store itself; every
// control follows the stored record once the core has answered.
ColumnLayout {
    id: editor
    objectName: "workspace-editor"

    property Main store
    // Follows the store until the user picks a mode.
    property string mode: store && store.launcherMode === "vyn" && store.vynAvailable === true ? "vyn" : "minecraft"
    property bool busy: false
    property string error: ""

    readonly property var layout: {
        void (store ? store.settings : null)
        return store ? store.workspaceSettings(mode) : ({})
    }
    readonly property var navigation: {
        void (store ? store.settings : null)
        return store ? store.navigationItems(mode) : []
    }
    readonly property var blocks: mode === "vyn" ? [
        { key: "shortcuts", label: "interface.modpack", glyph: "mods" },
        { key: "quickLaunch", label: "interface.quickLaunch", glyph: "play" },
        { key: "profile", label: "navigation.profile", glyph: "user" },
        { key: "changelog", label: "interface.latestChangelog", glyph: "book" },
        { key: "sidebar", label: "workspace.sidebar", glyph: "book" }
    ] : [
        { key: "quickLaunch", label: "library.quickLaunch", glyph: "play" },
        { key: "sidebar", label: "workspace.sidebar", glyph: "user" },
        { key: "friendsExpanded", label: "navigation.friends", glyph: "user-add" }
    ]

    // Asks the row of an entry to take the focus back after a move.
    signal focusReturned(string id, int direction)

    spacing: 22

    function named(key: var, name: var): var {
        return (editor.store ? editor.store.t(key) : "").replace("{name}", () => name)
    }

    function save(patch, done) {
        if (busy)
            return
        busy = true
        error = ""
        store.saveWorkspace(mode, patch, function () {
            editor.busy = false
            if (done)
                done()
        }, function (message) {
            editor.busy = false
            editor.error = String(message)
        })
    }

    function move(index: var, direction: var, restoreFocus: var): var {
        const ids = navigation.map(entry => entry.id)
        const other = index + direction
        if (index < 0 || index >= ids.length || other < 0 || other >= ids.length)
            return
        const moved = ids[index]
        ids[index] = ids[other]
        ids[other] = moved
        const savedMode = mode
        save({ navigation: ids }, function () {
            // After the rows have been rebuilt from the answer.
            if (restoreFocus)
                Qt.callLater(editor.restoreMoveFocus, moved, direction, savedMode)
        })
    }

    function related(a: var, b: var): bool {
        for (let item = b; item; item = item.parent) {
            if (item === a)
                return true
        }
        return false
    }

    function restoreMoveFocus(id: var, direction: var, savedMode: var): void {
        if (!visible || mode !== savedMode)
            return
        const focus = Window.window ? Window.window.activeFocusItem : null
        // Focus that went somewhere else is the user's choice.
        if (focus && !related(editor, focus) && !related(focus, editor))
            return
        // The row of that entry takes it; the rows are the entries' own delegates.
        if (navigation.some(entry => entry && String(entry.id) === id))
            focusReturned(id, direction)
    }

    function reset(): void {
        save({ sidebar: true, quickLaunch: true, shortcuts: true, profile: true, changelog: true,
               friendsExpanded: true, navigation: [] })
    }

    component Heading: VynText {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(18)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    component Panel: PanelSurface {
        default property alias content: column.data
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 36
        color: UiTheme.surface
        border.width: 1
        border.color: UiTheme.line
        radius: UiTheme.radius(16)

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 18
            spacing: 10
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18

        VynText {
            Layout.fillWidth: true
            text: editor.store ? editor.store.t("workspace.title") : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(26)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }

        Choice {
            objectName: "workspace-mode"
            Layout.preferredWidth: 220
            store: editor.store
            label: editor.store ? editor.store.t("workspace.title") : ""
            value: editor.mode
            enabled: !editor.busy
            options: {
                const list = [{ value: "minecraft", label: "Minecraft" }]
                if (editor.store && editor.store.vynAvailable === true)
                    list.push({ value: "vyn", label: "VYN" })
                return list
            }
            onChosen: picked => {
                editor.mode = picked
                editor.error = ""
            }
        }
    }

    VynError {
        objectName: "workspace-error"
        Layout.fillWidth: true
        message: editor.error
    }

    Panel {
        Heading { text: (editor.store ? editor.store.t("workspace.blocks") : "") }

        Repeater {
            model: editor.blocks

            delegate: SettingToggle {
                id: block
                // The record, for its label key, which the toggle's own text
                // takes the name of.
                required property var modelData
                required property string key
                required glyph
                objectName: "workspace-block-" + key
                Layout.fillWidth: true
                label: editor.store ? editor.store.t(modelData.label) : ""
                value: editor.layout[key] !== false
                enabled: !editor.busy && (key !== "friendsExpanded" || editor.layout.sidebar !== false)
                onRequested: wanted => {
                    const patch = {}
                    patch[block.key] = wanted
                    editor.save(patch)
                }
            }
        }
    }

    Panel {
        Heading { text: (editor.store ? editor.store.t("workspace.navigation") : "") }

        Repeater {
            id: rows
            model: editor.navigation

            delegate: ControlSurface {
                id: row
                required property var modelData
                required property int index
                readonly property string entryId: modelData.id
                readonly property string title: (editor.store ? editor.store.t(modelData.label) : "")

                objectName: "workspace-row-" + modelData.id
                Layout.fillWidth: true
                implicitHeight: 62
                radius: UiTheme.radius(12)
                focused: activeFocus
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: title

                function restoreFocus(direction: var): void {
                    const button = direction < 0 ? upButton : downButton
                    if (button.enabled)
                        button.forceActiveFocus()
                    else
                        row.forceActiveFocus()
                }

                Connections {
                    target: editor
                    function onFocusReturned(id, direction) {
                        if (id === row.entryId)
                            row.restoreFocus(direction)
                    }
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 12
                    spacing: 12

                    Glyph {
                        name: row.modelData.icon
                        color: UiTheme.muted
                    }

                    VynText {
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }

                    VynButton {
                        id: upButton
                        objectName: "workspace-up-" + row.entryId
                        glyph: "chevron-up"
                        hint: editor.named("workspace.moveUp", row.title)
                        enabled: !editor.busy && row.index > 0
                        onClicked: editor.move(row.index, -1, activeFocus)
                    }

                    VynButton {
                        id: downButton
                        objectName: "workspace-down-" + row.entryId
                        glyph: "chevron-down"
                        hint: editor.named("workspace.moveDown", row.title)
                        enabled: !editor.busy && row.index < editor.navigation.length - 1
                        onClicked: editor.move(row.index, 1, activeFocus)
                    }
                }
            }
        }
    }

    VynButton {
        objectName: "workspace-reset"
        glyph: "refresh"
        text: editor.store ? editor.store.t("workspace.reset") : ""
        enabled: !editor.busy
        onClicked: editor.reset()
    }
}
