pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import Vyn.Native
import "RecentEntries.js" as RecentEntries

// Quick launch: the instances and servers played most recently, each with its
// play button. Everything comes from the store and goes back to it.
Column {
    id: block

    property Main store
    // The library's instances, keyed: the cards read only their own records.
    readonly property InstanceRows listed: store && store.library ? store.library.model : null
    readonly property var entries: store ? RecentEntries.entries(listed ? null : store.instances, store.recentServerRows,
                                                                 listed)
                                         : []
    readonly property bool expanded: !store || !store.settings || store.settings.recentLaunches !== false
    readonly property bool hasServer: entries.some(function (entry) { return entry.server !== null })
    readonly property int columns: width >= 1000 && entries.length > 1 && !hasServer ? entries.length : 1
    readonly property bool compact: columns > 1
    readonly property bool refreshing: !!store && visible && store.visible === true && store.active === true
                                       && store.view === "library" && store.launcherMode === "minecraft"

    // Nothing is asked before the store has begun loading the library.
    function refreshServers(): void {
        if (store && store.startupDataStarted === true && typeof store.refreshRecentServers === "function")
            store.refreshRecentServers()
    }

    function settingsChanged(): void {
        if (store && store.workspaceSettings("minecraft").quickLaunch !== false)
            Qt.callLater(block.refreshServers)
    }

    spacing: 10

    Component.onCompleted: Qt.callLater(block.refreshServers)

    Connections {
        target: block.store
        ignoreUnknownSignals: true
        function onSettingsChanged() { block.settingsChanged() }
        function onViewChanged() { Qt.callLater(block.refreshServers) }
        function onVisibleChanged() { Qt.callLater(block.refreshServers) }
        function onStartupDataStartedChanged() { Qt.callLater(block.refreshServers) }
    }

    Timer {
        interval: 60000
        repeat: true
        running: block.refreshing
        onTriggered: block.refreshServers()
    }

    T.AbstractButton {
        id: header
        width: parent.width
        height: 36
        checkable: false
        checked: block.expanded
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.checkable: true
        Accessible.checked: block.expanded
        Accessible.name: block.store.t("library.quickLaunch")
        background: null
        onClicked: block.store.saveSettings({ recentLaunches: !block.expanded })

        HoverHandler { cursorShape: Qt.PointingHandCursor }

        contentItem: Row {
            spacing: 10
            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: block.store.t("library.quickLaunch")
                font.pixelSize: UiTheme.fontSize(23)
                font.weight: 650
            }
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-down"
                color: UiTheme.muted
                rotation: block.expanded ? 180 : 0
                Behavior on rotation {
                    enabled: UiMotion.enabled
                    NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                }
            }
        }
    }

    Item {
        id: body
        width: parent.width
        height: block.expanded ? grid.implicitHeight : 0
        visible: height > 0
        clip: true

        Behavior on height {
            enabled: UiMotion.enabled
            NumberAnimation { duration: UiMotion.duration(220); easing.type: Easing.OutCubic }
        }

        Grid {
            id: grid
            width: parent.width
            columns: block.columns
            columnSpacing: 12
            rowSpacing: 10

            Repeater {
                model: block.entries

                PanelSurface {
                    id: card
                    required property var modelData
                    readonly property var instance: modelData.instance
                    readonly property var server: modelData.server
                    readonly property var status: {
                        const states = block.store ? block.store.recentServerStates : null
                        const state = server && states ? states[String(instance.id) + "|" + String(server.address)] : null
                        return state && typeof state === "object" ? state : ({})
                    }
                    readonly property bool checking: server !== null && (status.pending === true || status.online === undefined)
                    readonly property bool online: status.online === true
                    readonly property string statusText: checking ? block.store.t("common.loading")
                                                                  : online ? String(Number(status.players) || 0) + " / " + String(Number(status.maximum) || 0)
                                                                           : block.store.t("ui.offline")

                    objectName: "recent-entry-" + RecentEntries.key(modelData)
                    width: (block.width - (block.columns - 1) * 12) / block.columns
                    height: server !== null ? 84 : block.compact ? 96 : 78
                    radius: UiTheme.radius(14)
                    color: cardHover.hovered ? UiTheme.hover : UiTheme.raised
                    Behavior on color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.response }
                    }

                    HoverHandler { id: cardHover }

                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 14

                        InstanceArtwork {
                            id: art
                            Layout.preferredWidth: 54
                            Layout.preferredHeight: 54
                            store: block.store
                            source: card.server !== null
                                    ? (card.status.icon ? String(card.status.icon)
                                                        : card.server.icon ? String(card.server.icon) : block.store.icon(card.instance))
                                    : block.store.icon(card.instance)
                            scene: card.server !== null ? null : (card.instance.iconScene || null)
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            Layout.preferredWidth: Math.min(320, block.width * 0.28)
                            spacing: 5

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                VynText {
                                    Layout.fillWidth: true
                                    text: String((card.server !== null ? card.server.name : card.instance.name) || "")
                                    font.pixelSize: UiTheme.fontSize(17)
                                    font.weight: 650
                                    elide: Text.ElideRight
                                }
                                Rectangle {
                                    visible: card.server === null && Number(card.instance.createdAt) > 0
                                             && !(Number(card.instance.lastPlayed) > 0)
                                    Layout.preferredHeight: 26
                                    Layout.preferredWidth: badgeText.implicitWidth + 16
                                    radius: UiTheme.radius(8)
                                    color: UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.1)
                                    border.width: 1
                                    border.color: UiTheme.mix(UiTheme.line, UiTheme.accent, 0.4)
                                    VynText {
                                        id: badgeText
                                        anchors.centerIn: parent
                                        text: block.store.t("library.newInstance")
                                        color: UiTheme.accent
                                        font.weight: 600
                                        font.pixelSize: UiTheme.fontSize(14)
                                    }
                                }
                                VynText {
                                    objectName: "recent-server-status"
                                    visible: card.server !== null
                                    text: card.statusText
                                    color: card.online && !card.checking ? UiTheme.success : UiTheme.muted
                                    font.pixelSize: UiTheme.fontSize(14)
                                    Accessible.name: card.online && !card.checking
                                                     ? block.store.t("library.serverOnline") + " " + card.statusText : card.statusText
                                }
                            }

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Image {
                                    Layout.preferredWidth: 18
                                    Layout.preferredHeight: 18
                                    fillMode: Image.PreserveAspectFit
                                    source: block.store ? block.store.loaderIcon(card.instance) : ""
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    text: card.server !== null ? String(card.instance.name || "")
                                                               : "Minecraft " + String(card.instance.gameVersion || "")
                                    color: UiTheme.muted
                                    font.pixelSize: UiTheme.fontSize(14)
                                    elide: Text.ElideRight
                                }
                            }
                        }

                        Item {
                            visible: card.server !== null
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            Layout.preferredWidth: block.width / 2
                            Layout.preferredHeight: 50

                            ServerMotd {
                                anchors.fill: parent
                                visible: card.online
                                value: card.status.motdComponent ? card.status.motdComponent
                                                                 : card.status.motd ? String(card.status.motd) : ""
                                opacity: card.checking ? 0.5 : 1
                                Behavior on opacity {
                                    enabled: UiMotion.enabled
                                    NumberAnimation { duration: UiMotion.response }
                                }
                            }
                            VynText {
                                anchors.fill: parent
                                visible: !card.online
                                text: card.server ? String(card.server.address || "") : ""
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(14)
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideMiddle
                            }
                        }

                        VynButton {
                            objectName: "recent-play"
                            Layout.preferredHeight: 38
                            primary: true
                            glyph: "play"
                            text: block.compact ? "" : block.store.t("common.play")
                            hint: block.compact ? block.store.t("common.play") : ""
                            enabled: !!block.store && !block.store.busy
                            onClicked: {
                                if (card.server !== null)
                                    block.store.launchRecentServer(card.instance, card.server.address)
                                else
                                    block.store.launchInstance(card.instance)
                            }
                        }
                        VynButton {
                            Layout.preferredWidth: 38
                            Layout.preferredHeight: 38
                            visible: !block.compact
                            glyph: "mods"
                            background: null
                            hint: block.store.t("instances.manage")
                            onClicked: block.store.openInstanceFrom({ artAnchor: art }, card.instance)
                        }
                        VynButton {
                            id: actions
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 38
                            glyph: "chevron-down"
                            background: null
                            hint: block.store.t("interface.instanceActions")
                            onClicked: block.store.showInstanceMenu(card.instance, actions)
                        }
                    }
                }
            }
        }
    }
}
