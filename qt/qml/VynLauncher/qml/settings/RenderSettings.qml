pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "SystemFigures.js" as Figures

// The graphics backend of the next start, and the comparison the host runs of
// every backend on this machine. A host without the comparison service leaves
// the choice working and shows no figures.
ColumnLayout {
    id: render
    objectName: "render-settings"

    property Main store
    property string platformOs: Qt.platform.os
    property var service: typeof renderComparison !== "undefined" ? renderComparison : null // qmllint disable unqualified
    property string expanded: ""

    signal changed(var patch)

    // The fixed backends of the choice; the service's own list wins once it has one.
    readonly property var fixedBackends: ["auto", "d3d11", "d3d12", "vulkan", "opengl"]
    readonly property bool serviceReady: service !== null && service !== undefined
                                         && typeof service.start === "function" && service.backends !== undefined
    readonly property bool comparing: serviceReady && service.busy === true
    readonly property var results: {
        if (!serviceReady || !service.results)
            return []
        const list = []
        for (let i = 0; i < service.results.length; ++i)
            list.push(service.results[i])
        return list
    }
    readonly property var stored: store && store.settings ? store.settings : ({})
    readonly property string storedRenderer: stored.renderer ? String(stored.renderer) : "auto"
    readonly property bool storedAcceleration: stored.hardwareAcceleration !== false
    readonly property string language: store && store.hostEnv.translations && store.hostEnv.translations.language
                                         ? String(store.hostEnv.translations.language) : "en"
    readonly property bool windowActive: Window.window !== null && Window.window.active

    spacing: 16

    function label(mode: var): var {
        const names = { d3d11: "Direct3D 11", d3d12: "Direct3D 12", vulkan: "Vulkan", opengl: "OpenGL" }
        if (mode === "auto")
            return (render.store ? render.store.t("render.auto") : "")
        if (mode === "software")
            return (render.store ? render.store.t("render.software") : "")
        return names[mode] !== undefined ? names[mode] : String(mode)
    }

    function softwareApi(): var {
        return platformOs === "windows" ? "auto" : "vulkan"
    }

    function memory(bytes: var): var {
        return Figures.memory(bytes, (render.store ? render.store.t("units.mb") : ""))
    }

    function number(value: var): var {
        return Figures.number(value, language)
    }

    function adoptedRenderer(mode: var): var {
        return mode === "software" ? softwareApi() : mode
    }

    function adopt(mode: var): void {
        changed({ renderer: adoptedRenderer(mode), hardwareAcceleration: mode !== "software" })
    }

    function adopted(mode: var): bool {
        return storedRenderer === adoptedRenderer(mode) && storedAcceleration === (mode !== "software")
    }

    function toggleDetails(mode: var): void {
        expanded = expanded === mode ? "" : mode
    }

    function columnWidth(rowWidth: var): var {
        return Math.max(0, (rowWidth - 269) / 4)
    }

    // Table texts: plain, wrapping, at the table's size.
    component TableText: VynText {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        SettingChoice {
            Layout.fillWidth: true
            label: render.store ? render.store.t("advanced.renderer") : ""
            value: render.storedRenderer
            options: {
                const list = render.serviceReady ? render.service.backends : render.fixedBackends
                const rows = []
                for (let i = 0; i < list.length; ++i)
                    rows.push({ value: String(list[i]), label: render.label(String(list[i])) })
                return rows
            }
            enabled: !render.comparing
            onChosen: picked => render.changed({ renderer: picked, hardwareAcceleration: true })
        }

        VynButton {
            objectName: "render-compare"
            Layout.alignment: Qt.AlignBottom
            glyph: "refresh"
            text: render.store ? render.store.t("render.compare") : ""
            enabled: render.serviceReady && !render.comparing && !(render.store && (render.store.busy || render.store.running))
            onClicked: render.service.start(render.store.settings)
        }
    }

    VynText {
        Layout.fillWidth: true
        text: render.store ? render.store.t("render.testHint") : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.muted
        font.pixelSize: 14
    }

    RowLayout {
        objectName: "render-progress"
        Layout.fillWidth: true
        visible: render.comparing
        spacing: 14

        PixelLoader {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            active: parent.visible && render.windowActive
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7

            VynText {
                Layout.fillWidth: true
                text: render.comparing ? (render.store ? render.store.t("render.testing") : "") + " " + render.label(String(render.service.current)) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.weight: UiTheme.pixelFont ? Font.Normal : 600
            }

            VynText {
                objectName: "render-elapsed"
                Layout.fillWidth: true
                text: render.comparing ? (render.store ? render.store.t(String(render.service.stage)) : "") + "   " + Figures.elapsed(render.service.seconds) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: UiTheme.muted
                font.pixelSize: 14
            }

            Row {
                spacing: 5

                Repeater {
                    model: render.comparing ? Number(render.service.total) || 0 : 0

                    delegate: Rectangle {
                        required property int index
                        width: 24
                        height: 4
                        radius: 2
                        color: index < Number(render.service.completed) ? UiTheme.accent : UiTheme.line
                    }
                }
            }
        }

        VynText {
            text: render.comparing ? render.service.completed + " / " + render.service.total : ""
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: 14
        }

        VynButton {
            objectName: "render-cancel"
            glyph: "close"
            hint: render.store ? render.store.t("common.cancel") : ""
            onClicked: render.service.cancel()
        }
    }

    VynText {
        objectName: "render-error"
        Layout.fillWidth: true
        visible: text !== ""
        text: render.serviceReady && render.service.error ? (render.store ? render.store.t(String(render.service.error)) : "") : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.danger
    }

    ColumnLayout {
        objectName: "render-results"
        Layout.fillWidth: true
        visible: render.results.length > 0
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynText {
                Layout.fillWidth: true
                text: render.store ? render.store.t("render.results") : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            VynButton {
                objectName: "render-report"
                glyph: "folder"
                hint: render.store ? render.store.t("render.report") : ""
                onClicked: render.service.openReport()
            }
        }

        Flickable {
            id: tableView
            objectName: "render-table-view"
            Layout.fillWidth: true
            implicitHeight: table.height + 14
            clip: true
            contentWidth: Math.max(width, 680)
            contentHeight: table.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: table
                objectName: "render-table"
                width: tableView.contentWidth
                spacing: 8

                Row {
                    x: 10
                    width: table.width - 20
                    spacing: 12

                    TableText { color: UiTheme.muted; width: 125; text: (render.store ? render.store.t("advanced.renderer") : "") }
                    TableText { color: UiTheme.muted; width: render.columnWidth(parent.width); text: (render.store ? render.store.t("render.idle") : "") }
                    TableText { color: UiTheme.muted; width: render.columnWidth(parent.width); text: (render.store ? render.store.t("render.active") : "") }
                    TableText { color: UiTheme.muted; width: render.columnWidth(parent.width); text: (render.store ? render.store.t("render.tray") : "") }
                    TableText { color: UiTheme.muted; width: render.columnWidth(parent.width); text: (render.store ? render.store.t("render.frame") : "") }
                    Item { width: 84; height: 1 }
                }

                Repeater {
                    model: render.results

                    delegate: Column {
                        id: entry
                        required property var modelData
                        readonly property string mode: String(modelData.requested || "")
                        readonly property bool available: modelData.available === true
                        objectName: "render-row-" + mode
                        width: table.width
                        spacing: 8

                        function phase(name: var): var {
                            const phases = modelData.phases
                            return phases && phases[name] ? phases[name].rss : 0
                        }

                        PanelSurface {
                            width: parent.width
                            height: cells.height + 20
                            color: UiTheme.surface
                            radius: UiTheme.radius(10)

                            Row {
                                id: cells
                                x: 10
                                y: 10
                                width: parent.width - 20
                                height: Math.max(48, labelColumn.height, frameColumn.height)
                                spacing: 12

                                Column {
                                    id: labelColumn
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 125
                                    spacing: 4

                                    VynText {
                                        width: parent.width
                                        text: render.label(entry.mode)
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 15
                                        font.weight: UiTheme.pixelFont ? Font.Normal : 600
                                    }

                                    VynText {
                                        width: parent.width
                                        visible: !entry.available
                                        text: render.store ? render.store.t(entry.modelData.reason ? String(entry.modelData.reason) : "render.unavailable") : ""
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: UiTheme.muted
                                        font.pixelSize: 14
                                    }
                                }

                                TableText { anchors.verticalCenter: parent.verticalCenter; width: render.columnWidth(cells.width); text: entry.available ? render.memory(entry.phase("idle")) : "\u2014" }
                                TableText { anchors.verticalCenter: parent.verticalCenter; width: render.columnWidth(cells.width); text: entry.available ? render.memory(entry.phase("active")) : "\u2014" }
                                TableText { anchors.verticalCenter: parent.verticalCenter; width: render.columnWidth(cells.width); text: entry.available ? render.memory(entry.phase("tray")) : "\u2014" }

                                Column {
                                    id: frameColumn
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: render.columnWidth(cells.width)
                                    spacing: 3

                                    VynText {
                                        objectName: "render-frame-" + entry.mode
                                        width: parent.width
                                        text: entry.available ? render.number(entry.modelData.frameP95Ms) + " ms" : "\u2014"
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 14
                                    }

                                    VynText {
                                        objectName: "render-slow-" + entry.mode
                                        width: parent.width
                                        visible: entry.available
                                        text: (render.store ? render.store.t("render.slow") : "") + " "
                                              + render.number(100 * (Number(entry.modelData.slowFrames) || 0)
                                                              / Math.max(1, Number(entry.modelData.frameCount) || 0)) + "%"
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: UiTheme.muted
                                        font.pixelSize: 14
                                    }
                                }

                                VynButton {
                                    objectName: "render-details-" + entry.mode
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 36
                                    height: 38
                                    padding: 6
                                    glyph: "chevron-down"
                                    hint: render.store ? render.store.t("render.details") : ""
                                    enabled: entry.available
                                    selected: render.expanded === entry.mode
                                    onClicked: render.toggleDetails(entry.mode)
                                }

                                VynButton {
                                    objectName: "render-use-" + entry.mode
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 36
                                    height: 38
                                    padding: 6
                                    glyph: "check"
                                    hint: render.store ? render.store.t("render.use") : ""
                                    enabled: entry.available && !render.comparing
                                    selected: render.adopted(entry.mode)
                                    onClicked: render.adopt(entry.mode)
                                }
                            }
                        }

                        Collapse {
                            objectName: "render-more-" + entry.mode
                            width: parent.width
                            expanded: render.expanded === entry.mode

                            Column {
                                width: parent ? parent.width : 0
                                spacing: 8

                                TableText {
                                    width: parent.width
                                    color: UiTheme.muted
                                    text: String(entry.modelData.actual || "") + " \u2014 " + String(entry.modelData.adapter || "")
                                }
                                TableText {
                                    width: parent.width
                                    text: (render.store ? render.store.t("render.cpu") : "") + " " + render.number(entry.modelData.cpuPercent) + "%    "
                                          + (render.store ? render.store.t("render.peak") : "") + " " + render.memory(entry.modelData.peakRss)
                                }
                                TableText {
                                    width: parent.width
                                    text: (render.store ? render.store.t("render.startup") : "") + " " + render.number(entry.modelData.startupMs) + " ms    "
                                          + (render.store ? render.store.t("render.return") : "") + " " + render.number(entry.modelData.returnMs) + " ms"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
