pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Which adapters the machine has and whether the game may run on the NVIDIA
// one. The core answers once on creation and again on each refresh.
ColumnLayout {
    id: nvidia
    objectName: "nvidia-settings"

    property Main store
    property var hardware: ({})
    property bool busy: false
    property string error: ""
    // The first answer has come (one that names `supported`), or an error.
    readonly property bool settled: !busy && (hardware.supported !== undefined || error !== "")
    readonly property bool ready: hardware.ready === true
    readonly property string chosen: store && store.settings ? String(store.settings.minecraftGpu) : ""
    readonly property string adapterLine: {
        const names = Values.toList(hardware.adapters).map(String).join(", ")
        return names !== "" ? names : (nvidia.store ? nvidia.store.t("gpu.missing") : "")
    }

    signal changed(var patch)

    spacing: 22

    readonly property RequestScope requests: RequestScope {
        router: nvidia.store && nvidia.store.requests ? nvidia.store.requests : null
        onSettled: nvidia.busy = false
        // The page sets the store after creation: the first query waits for it.
        onRouterChanged: nvidia.askOnce()
    }

    function refresh(): var {
        if (busy || !store)
            return
        busy = true
        error = ""
        requests.request("game_gpu_info", {}, function (result) {
            nvidia.hardware = result !== null && typeof result === "object" ? result : {}
        }, function (message) {
            nvidia.error = String(message)
        })
    }

    property bool asked: false
    function askOnce(): void {
        if (requests.router && !asked) {
            asked = true
            refresh()
        }
    }
    Component.onCompleted: askOnce()

    VynText {
        text: "NVIDIA"
        textFormat: Text.PlainText
        font.family: UiTheme.fontFamily
        font.pixelSize: 26
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    PanelSurface {
        Layout.fillWidth: true
        implicitHeight: deviceRow.implicitHeight + 44
        color: UiTheme.raised
        border.width: 1
        border.color: UiTheme.line
        radius: UiTheme.radius(16)

        RowLayout {
            id: deviceRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 22
            spacing: 18

            Glyph {
                objectName: "nvidia-glyph"
                name: "monitor"
                size: 30
                color: nvidia.ready ? UiTheme.success : UiTheme.muted
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                VynText {
                    objectName: "nvidia-adapters"
                    Layout.fillWidth: true
                    text: nvidia.busy ? (nvidia.store ? nvidia.store.t("common.loading") : "") : nvidia.adapterLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: UiTheme.fontFamily
                    font.pixelSize: 20
                    font.weight: UiTheme.pixelFont ? Font.Normal : 600
                }

                VynText {
                    objectName: "nvidia-status"
                    Layout.fillWidth: true
                    visible: !nvidia.busy
                    text: nvidia.ready ? (nvidia.store ? nvidia.store.t("gpu.ready") : "") : (nvidia.store ? nvidia.store.t("gpu.driverMissing") : "")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                    font.family: UiTheme.fontFamily
                    font.pixelSize: 15
                }
            }

            VynButton {
                objectName: "nvidia-refresh"
                text: nvidia.store ? nvidia.store.t("gpu.refresh") : ""
                glyph: "refresh"
                enabled: !nvidia.busy
                onClicked: nvidia.refresh()
            }
        }
    }

    PanelSurface {
        Layout.fillWidth: true
        implicitHeight: gpuToggle.implicitHeight + 24
        color: UiTheme.surface
        border.width: 1
        border.color: UiTheme.line
        radius: UiTheme.radius(16)

        // An earlier choice can always be switched off; switching on needs a ready adapter.
        SettingToggle {
            id: gpuToggle
            objectName: "nvidia-minecraft-toggle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            glyph: "play"
            label: nvidia.store ? nvidia.store.t("gpu.useNvidia") : ""
            description: nvidia.store ? nvidia.store.t("gpu.hint") : ""
            value: nvidia.chosen === "nvidia"
            enabled: !nvidia.busy && (nvidia.hardware.ready === true || nvidia.chosen === "nvidia")
            onRequested: wanted => nvidia.changed({ minecraftGpu: wanted ? "nvidia" : "auto" })
        }
    }

    VynError {
        objectName: "nvidia-error"
        Layout.fillWidth: true
        message: nvidia.error
        maximumBodyHeight: 80
    }
}
