pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The product mode's bar at the bottom: the playing account, the release to
// launch, the install state and play; during a launch its progress and cancel.
Rectangle {
    id: dock
    objectName: "vyn-launch-dock"

    property Main store
    property var state: null
    readonly property RequestScope requests: RequestScope {
        router: dock.store && dock.store.requests ? dock.store.requests : null
    }
    readonly property bool launching: !!store && store.launching === true
    readonly property bool running: !!store && store.running === true
    readonly property string playerName: store && store.settings && store.settings.name ? String(store.settings.name) : ""
    readonly property var releases: state ? Values.toList(state.releases) : []
    readonly property var installed: state && state.context && state.context.installed ? state.context.installed : null
    readonly property string installedRelease: installed && installed.release !== undefined && installed.release !== null
                                               ? String(installed.release) : ""
    readonly property var options: {
        const list = releases
        const first = list.length > 0 && list[0] ? String(list[0].release) : store ? store.t("copy.app.latestVersion") : ""
        const rows = [{ value: "latest", label: first }]
        for (let i = 1; i < list.length; ++i) {
            const record = list[i]
            if (!record)
                continue
            const name = String(record.release)
            rows.push({ value: name, label: name, disabled: record.installable === false })
        }
        return rows
    }
    readonly property string statusText: {
        if (running)
            return (store ? store.t("copy.app.minecraftIsRunning") : "") + (installedRelease !== "" ? " · " + installedRelease : "")
        if (installed)
            return (store ? store.t("copy.app.installedPrefix") : "") + installedRelease
        return (store ? store.t("copy.app.readyToInstall") : "")
    }
    // A launch already in flight keeps play off even before the window turns busy.
    readonly property bool canPlay: !!store && !!state && store.busy !== true && !launching && !running
                                    && state.release !== null && state.release !== undefined && state.allowed === true
    readonly property Item accountButton: accountToggle

    signal accountRequested(var anchor)
    signal journalRequested()

    function openAccount(): void { accountRequested(accountToggle) }

    implicitHeight: launching ? Math.max(112, progress.implicitHeight + 28) : 90
    height: implicitHeight
    color: UiTheme.surface
    radius: UiTheme.radius(16)
    border.width: 1
    border.color: UiTheme.line

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 24

        VynButton {
            id: accountToggle
            objectName: "vyn-dock-account"
            Layout.preferredWidth: 225
            Layout.fillHeight: true
            background: Item {}
            Accessible.name: dock.playerName !== "" ? dock.playerName : dock.store ? dock.store.t("ui.accounts") : ""
            onClicked: dock.accountRequested(accountToggle)
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            contentItem: RowLayout {
                spacing: 10
                SkinHead {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    store: dock.store
                    name: dock.playerName
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    VynText {
                        Layout.fillWidth: true
                        text: dock.store ? dock.store.t("ui.minecraftAccount") : ""
                        color: UiTheme.muted
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                    VynText {
                        objectName: "vyn-dock-player"
                        Layout.fillWidth: true
                        text: dock.playerName !== "" ? dock.playerName : dock.store ? dock.store.t("ui.enterUsername") : ""
                        font.weight: 650
                        elide: Text.ElideRight
                    }
                }
                Glyph { name: "chevron-down" }
            }
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.preferredHeight: 44
            color: UiTheme.line
        }

        ColumnLayout {
            Layout.maximumWidth: 220
            Layout.preferredWidth: 220
            visible: !dock.launching
            spacing: 0
            VynText {
                text: dock.store ? dock.store.t("ui.vYNInstance") : ""
                color: UiTheme.muted
                font.pixelSize: 14
            }
            Choice {
                id: chooser
                objectName: "vyn-dock-release"
                Layout.fillWidth: true
                store: dock.store
                compact: true
                background: Item {}
                label: dock.store ? dock.store.t("interface.modpackVersion") : ""
                options: dock.options
                value: dock.state ? dock.state.selected : "latest"
                onChosen: value => {
                    if (dock.state)
                        dock.state.selected = value
                }
            }
        }

        Item {
            Layout.fillWidth: true
            visible: !dock.launching
        }

        VynText {
            objectName: "vyn-dock-status"
            visible: !dock.launching
            text: dock.statusText
            color: UiTheme.muted
            font.pixelSize: 14
        }

        LaunchProgress {
            id: progress
            objectName: "vyn-dock-progress"
            store: dock.store
            Layout.fillWidth: true
            visible: dock.launching
            active: dock.launching
            value: dock.store && dock.store.progress ? dock.store.progress : ({})
        }

        VynButton {
            objectName: "vyn-dock-journal"
            background: Item {}
            glyph: dock.launching ? "close" : "book"
            hint: (dock.store ? dock.store.t(dock.launching ? "interface.cancelDownload" : "ui.logs") : "")
            // The launch's end comes back through its own reply; a failure here
            // goes to the window's banner.
            onClicked: {
                if (dock.launching)
                    dock.requests.request("cancel", {}, function () {})
                else
                    dock.journalRequested()
            }
        }

        VynButton {
            objectName: "vyn-dock-play"
            Layout.preferredWidth: 224
            Layout.preferredHeight: 60
            primary: true
            glyph: "play"
            text: (dock.store ? dock.store.t(dock.launching ? "copy.minecraftLauncher.preparingPending" : "common.play") : "")
            enabled: dock.canPlay
            onClicked: dock.state.launch()
        }
    }
}
