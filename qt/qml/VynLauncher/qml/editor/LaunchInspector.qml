pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// How the selected instance will launch: account, memory against the machine,
// disk use by kind of content, window size and mods. Each opening works on a
// snapshot of the instance and asks for a fresh storage report; a generation
// counter drops reports of an earlier opening or after closing.
Popup {
    id: popup

    property Main store
    property var instance: null
    property var storage: null
    property bool storageFailed: false
    property alias generation: requests.round
    property Item anchorItem: null
    readonly property var storageKinds: [
        { kind: "mods", nameKey: "storage.mods", color: "#7197ff" },
        { kind: "worlds", nameKey: "storage.worlds", color: "#62c6a0" },
        { kind: "resourcepacks", nameKey: "storage.resourcepacks", color: "#dfa758" },
        { kind: "shaders", nameKey: "storage.shaders", color: "#b99aed" },
        { kind: "config", nameKey: "storage.config", color: "#65bbd2" },
        { kind: "other", nameKey: "storage.other", color: "#687582" }
    ]
    // One renderSettled per opening, whichever of opening and report comes last.
    property bool settledSent: false

    readonly property int memory: instance && Number(instance.memory) > 0 ? Number(instance.memory) : 0
    readonly property int totalMemory: store && Number(store.totalMemory) > 0 ? Number(store.totalMemory) : 0
    readonly property var modFiles: {
        const files = store ? Values.toList(store.files) : []
        return files.filter(f => f && f.kind === "mod")
    }
    readonly property string playerName: store && store.settings && store.settings.name ? String(store.settings.name) : ""

    signal renderSettled()

    parent: Overlay.overlay
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: 310
    height: Math.min(parent ? parent.height - 28 : 720, column.implicitHeight + 36)
    padding: 18

    function color(kind: var): var {
        for (const entry of storageKinds) {
            if (entry.kind === kind)
                return entry.color
        }
        return "#687582"
    }

    function nameKey(kind: var): var {
        for (const entry of storageKinds) {
            if (entry.kind === kind)
                return entry.nameKey
        }
        return "storage.other"
    }

    function categories(): var {
        if (!storage || !Values.isList(storage.categories))
            return []
        const list = []
        for (const category of Values.toList(storage.categories)) {
            if (!category || !(Number(category.bytes) > 0))
                continue
            const copy = Object.assign({}, category)
            copy.nameKey = nameKey(String(category.kind))
            list.push(copy)
        }
        return list
    }

    function memoryFraction(): var {
        const wanted = memory
        const whole = Math.max(totalMemory, wanted)
        return whole > 0 ? Math.min(1, wanted / whole) : 0
    }

    function settle(): void {
        if (settledSent)
            return
        settledSent = true
        renderSettled()
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: popup.store && popup.store.requests ? popup.store.requests : null
    }

    function openAt(anchor) {
        if (!store || !store.current)
            return
        anchorItem = anchor === undefined ? null : anchor
        instance = JSON.parse(JSON.stringify(store.current))
        storage = null
        storageFailed = false
        settledSent = false
        requests.next()
        place()
        open()
        requests.mc("storage", { id: instance.id }, function (report) {
            storage = report && typeof report === "object" ? report : { total: 0, categories: [] }
            place()
            if (opened)
                settle()
        }, function () {
            storageFailed = true
            if (opened)
                settle()
        })
    }

    function place(): void {
        if (!anchorItem || !parent)
            return
        const p = anchorItem.mapToItem(parent, 0, 0)
        x = Math.max(14, Math.min(parent.width - width - 14, p.x + anchorItem.width - width))
        y = Math.max(14, Math.min(parent.height - height - 14, p.y + anchorItem.height + 10))
    }

    onHeightChanged: if (visible) place()
    onOpened: {
        if (storage !== null || storageFailed)
            settle()
    }
    onClosed: requests.next()

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: UiMotion.duration(140); easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.98; to: 1; duration: UiMotion.duration(140); easing.type: Easing.OutCubic }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: UiMotion.duration(100) }
    }

    background: PanelSurface {
        color: UiTheme.surface
        radius: UiTheme.radius(15)
        border.color: UiTheme.line
    }

    contentItem: Flickable {
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 9

                Glyph {
                    name: "play"
                    size: 24
                    color: "#a4c7f4"
                }

                Label {
                    Layout.fillWidth: true
                    text: popup.store.t("instances.launch")
                    textFormat: Text.PlainText
                    color: UiTheme.text
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(18)
                    font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    elide: Text.ElideRight
                }

                VynButton {
                    objectName: "launch-inspector-settings"
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30
                    glyph: "settings"
                    background: null
                    hint: popup.store.t("instances.launchSettings")
                    onClicked: {
                        const target = popup.instance
                        popup.close()
                        popup.store.editInstance(target)
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 11

                SkinHead {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    store: popup.store
                    name: popup.playerName
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5

                    Label {
                        text: popup.store.t("instances.account")
                        textFormat: Text.PlainText
                        color: UiTheme.muted
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                    Label {
                        Layout.fillWidth: true
                        text: popup.playerName !== "" ? popup.playerName : popup.store.t("instances.localPlayer")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: UiTheme.text
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(16)
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: UiTheme.line }

            RowLayout {
                Layout.fillWidth: true
                spacing: 7

                Glyph { name: "memory"; size: 18; color: UiTheme.muted }
                Label {
                    Layout.fillWidth: true
                    text: popup.store.t("instances.memory")
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                }
                Label {
                    objectName: "launch-inspector-memory"
                    text: String(popup.memory)
                    textFormat: Text.PlainText
                    color: UiTheme.text
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(25)
                    font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                }
                Label {
                    text: popup.store.t("units.gb")
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                }
            }

            Rectangle {
                id: memoryTrack
                Layout.fillWidth: true
                Layout.preferredHeight: 6
                radius: 3
                color: UiTheme.line

                Rectangle {
                    objectName: "launch-inspector-memory-fill"
                    height: parent.height
                    radius: 3
                    color: popup.store ? popup.store.instanceColor(popup.instance) : UiTheme.accent
                    width: memoryTrack.width * popup.memoryFraction()
                    Behavior on width {
                        NumberAnimation { duration: UiMotion.duration(400); easing.type: Easing.InOutCubic }
                    }
                }
            }

            Label {
                objectName: "launch-inspector-available"
                Layout.fillWidth: true
                text: popup.store.t("instances.availableMemory")
                      .replace("{count}", popup.totalMemory > 0 ? String(popup.totalMemory) : "—")
                      .replace("{unit}", popup.store.t("units.gb"))
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }

            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: UiTheme.line }

            RowLayout {
                Layout.fillWidth: true
                spacing: 7

                Glyph { name: "folder"; size: 24; color: UiTheme.muted }
                Label {
                    Layout.fillWidth: true
                    text: popup.store.t("storage.used")
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                }
                Label {
                    objectName: "launch-inspector-storage"
                    text: popup.storage
                          ? (popup.storage.incomplete === true ? popup.store.t("storage.atLeast") : "") + popup.store.fileSize(popup.storage.total)
                          : popup.store.t(popup.storageFailed ? "storage.unavailable" : "storage.loading")
                    textFormat: Text.PlainText
                    color: UiTheme.text
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                }
            }

            Rectangle {
                id: storageTrack
                Layout.fillWidth: true
                Layout.preferredHeight: 12
                radius: 5
                clip: true
                color: UiTheme.line

                Row {
                    Repeater {
                        objectName: "launch-inspector-segments"
                        model: popup.categories()

                        Rectangle {
                            id: segment
                            required property var modelData
                            objectName: "launch-inspector-segment"
                            height: 12
                            width: storageTrack.width * Number(modelData.bytes) / Math.max(1, Number(popup.storage.total))
                            color: popup.color(modelData.kind)

                            HoverHandler { id: segmentHover }
                            VynToolTip {
                                anchor: segment
                                text: popup.store.t(segment.modelData.nameKey) + ": " + popup.store.fileSize(segment.modelData.bytes)
                                requested: segmentHover.hovered
                            }
                        }
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 10

                Repeater {
                    objectName: "launch-inspector-legend"
                    model: popup.categories()

                    Row {
                        required property var modelData
                        objectName: "launch-inspector-legend-entry"
                        spacing: 5

                        Rectangle {
                            width: 7
                            height: 7
                            radius: 2
                            anchors.verticalCenter: parent.verticalCenter
                            color: popup.color(parent.modelData.kind)
                        }
                        Label {
                            text: popup.store.t(parent.modelData.nameKey)
                            textFormat: Text.PlainText
                            color: UiTheme.muted
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(14)
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 7

                Glyph { name: "monitor"; size: 18; color: UiTheme.muted }
                Label {
                    Layout.fillWidth: true
                    text: popup.store.t("instances.gameWindow")
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                }
                Label {
                    text: popup.instance ? popup.instance.width + " × " + popup.instance.height : ""
                    textFormat: Text.PlainText
                    color: UiTheme.text
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                }
            }

            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: UiTheme.line }

            ItemDelegate {
                id: contentButton
                objectName: "launch-inspector-content"
                Layout.fillWidth: true
                Layout.preferredHeight: 54
                hoverEnabled: true
                padding: 0
                background: Rectangle {
                    radius: UiTheme.radius(10)
                    color: contentButton.hovered ? UiTheme.hover : "transparent"
                }
                HoverHandler { cursorShape: contentButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
                onClicked: {
                    popup.close()
                    popup.store.openDetail()
                }

                contentItem: RowLayout {
                    spacing: 10

                    Item {
                        readonly property var icons: popup.modFiles.slice(0, 3)
                        Layout.preferredHeight: 28
                        Layout.preferredWidth: icons.length === 0 ? 26 : Math.min(66, 28 + (icons.length - 1) * 16)

                        Glyph {
                            visible: parent.icons.length === 0
                            anchors.centerIn: parent
                            name: "mods"
                            size: 26
                            color: UiTheme.muted
                        }
                        Repeater {
                            model: parent.icons
                            ContentImage {
                                required property var modelData
                                required property int index
                                x: index * 16
                                width: 28
                                height: 28
                                store: popup.store
                                source: modelData.icon ? String(modelData.icon)
                                        : modelData.iconUrl ? String(modelData.iconUrl) : popup.store.hostEnv.bridge.assets + "minecraft.svg"
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 5
                        Label {
                            text: popup.store.t("interface.modpackContent")
                            textFormat: Text.PlainText
                            color: UiTheme.text
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(15)
                            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                        }
                        Label {
                            objectName: "launch-inspector-mod-count"
                            text: popup.store.t("copy.minecraftLauncher.modsPrefix") + popup.modFiles.length
                            textFormat: Text.PlainText
                            color: UiTheme.muted
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(14)
                        }
                    }

                    Glyph { name: "arrow"; size: 18; color: UiTheme.muted }
                }
            }
        }
    }
}
