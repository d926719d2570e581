pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "SystemFigures.js" as Figures

// Facts about this run, the memory it uses and the switches of the whole
// application. Sends nothing itself: every change leaves as a patch.
ColumnLayout {
    id: advanced

    property Main store
    property bool active: false
    property string platformOs: Qt.platform.os
    property var comparison: typeof renderComparison !== "undefined" ? renderComparison : null // qmllint disable unqualified
    property var system: ({})
    readonly property bool busy: false
    readonly property bool settled: !linked.active || (linked.status === Loader.Ready && linked.item !== null
                                                         && (linked.item as TalvoraSettings).settled === true)
    readonly property var stored: store && store.settings ? store.settings : ({})
    readonly property string storedRenderer: stored.renderer ? String(stored.renderer) : "auto"
    readonly property bool restartNeeded: system.hardwareAcceleration !== (stored.hardwareAcceleration !== false)
                                          || (system.requestedRenderer ? String(system.requestedRenderer) : "auto") !== storedRenderer
    readonly property bool comparing: comparison !== null && comparison !== undefined && comparison.busy === true
    readonly property bool accelerationEnabled: !comparing
                                                && (platformOs === "windows" ? storedRenderer !== "opengl"
                                                                             : storedRenderer === "vulkan")
    // Polled only while someone can see the figures.
    readonly property bool polling: active && Window.window !== null && Window.window.visible && Window.window.active

    signal changed(var patch)

    spacing: 24

    function memory(bytes: var): var {
        return Figures.memory(bytes, (advanced.store ? advanced.store.t("units.mb") : ""))
    }

    function refresh(): void {
        if (store)
            system = store.hostEnv.bridge.systemInfo()
    }

    // The page hands the store over once the section is made.
    onStoreChanged: refresh()
    onActiveChanged: if (active) refresh()

    Timer {
        interval: 3000
        repeat: true
        running: advanced.polling
        onTriggered: advanced.refresh()
    }

    component Heading: VynText {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: UiTheme.fontFamily
        font.pixelSize: 18
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    component Panel: PanelSurface {
        id: panel
        property real margin: 18
        default property alias content: column.data
        property alias spacing: column.spacing
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 2 * margin
        color: UiTheme.surface
        radius: UiTheme.radius(14)

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: panel.margin
        }
    }

    component Fact: ColumnLayout {
        property alias label: labelText.text
        property alias value: valueText.text
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 5

        VynText {
            id: labelText
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: 14
        }

        VynText {
            id: valueText
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.weight: UiTheme.pixelFont ? Font.Normal : 600
        }
    }

    VynText {
        Layout.fillWidth: true
        text: advanced.store ? advanced.store.t("settings.advanced") : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: UiTheme.fontFamily
        font.pixelSize: 26
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    Heading { text: (advanced.store ? advanced.store.t("advanced.application") : "") }

    Panel {
        RowLayout {
            Layout.fillWidth: true
            spacing: 24

            GridLayout {
                Layout.fillWidth: true
                columns: width >= 480 ? 2 : 1
                rowSpacing: 18
                columnSpacing: 30

                Fact {
                    objectName: "advanced-version"
                    label: advanced.store ? advanced.store.t("interface.version") : ""
                    value: "VYN Launcher " + (advanced.store ? advanced.store.launcherVersion : "")
                }
                Fact {
                    label: advanced.store ? advanced.store.t("advanced.operatingSystem") : ""
                    value: String(advanced.system.os || "")
                }
                Fact {
                    label: advanced.store ? advanced.store.t("advanced.architecture") : ""
                    value: String(advanced.system.architecture || "")
                }
                Fact {
                    objectName: "advanced-graphics"
                    label: advanced.store ? advanced.store.t("advanced.renderer") : ""
                    value: String(advanced.system.renderer || "") + " / Qt " + String(advanced.system.qt || "")
                }
            }

            Image {
                Layout.preferredWidth: 72
                Layout.preferredHeight: 48
                Layout.alignment: Qt.AlignTop
                source: advanced.store ? advanced.store.hostEnv.bridge.assets + "logo-mark.png" : ""
                sourceSize: Qt.size(144, 96)
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }
    }

    Heading { text: (advanced.store ? advanced.store.t("advanced.memory") : "") }

    Panel {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 20

            Glyph {
                name: "memory"
                color: UiTheme.accent
            }

            VynText {
                objectName: "advanced-memory-total"
                Layout.fillWidth: true
                text: advanced.memory(advanced.system.displayMemory)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 28
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            ColumnLayout {
                spacing: 5

                VynText {
                    objectName: "advanced-memory-interface"
                    text: (advanced.store ? advanced.store.t("advanced.interface") : "") + ": " + advanced.memory(advanced.system.uiDisplayMemory)
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                }

                VynText {
                    text: (advanced.store ? advanced.store.t("advanced.backend") : "") + ": " + advanced.memory(advanced.system.coreDisplayMemory)
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.pixelSize: 14
                }
            }
        }

        Rectangle {
            id: track
            Layout.fillWidth: true
            implicitHeight: 6
            radius: 3
            color: UiTheme.line

            Rectangle {
                objectName: "advanced-memory-bar"
                height: parent.height
                radius: 3
                color: UiTheme.accent
                width: {
                    const whole = Number(advanced.system.displayMemory) || 0
                    const part = Number(advanced.system.uiDisplayMemory) || 0
                    return whole > 0 ? Math.min(1, Math.max(0, part / whole)) * track.width : 0
                }
            }
        }

        VynText {
            Layout.fillWidth: true
            text: advanced.system.memoryMetric === "privateResident" ? (advanced.store ? advanced.store.t("advanced.privateMemoryHint") : "")
                                                                      : (advanced.store ? advanced.store.t("advanced.memoryHint") : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: 14
        }
    }

    Panel {
        margin: 14
        spacing: 10

        RenderSettings {
            Layout.fillWidth: true
            store: advanced.store
            platformOs: advanced.platformOs
            service: advanced.comparison
            onChanged: patch => advanced.changed(patch)
        }

        SettingToggle {
            objectName: "settings-hardware-acceleration"
            Layout.fillWidth: true
            glyph: "monitor"
            label: advanced.store ? advanced.store.t("advanced.hardwareAcceleration") : ""
            description: advanced.store ? advanced.store.t("advanced.hardwareHint") : ""
            value: advanced.stored.hardwareAcceleration !== false
            enabled: advanced.accelerationEnabled
            onRequested: wanted => advanced.changed({ hardwareAcceleration: wanted })
        }

        VynText {
            objectName: "advanced-restart-notice"
            Layout.fillWidth: true
            visible: advanced.restartNeeded
            text: advanced.store ? advanced.store.t("advanced.restartRequired") : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.accent
            font.pixelSize: 14
        }
    }

    Heading { text: (advanced.store ? advanced.store.t("advanced.updates") : "") }

    LauncherUpdatePanel {
        Layout.fillWidth: true
        store: advanced.store
    }

    Heading { text: (advanced.store ? advanced.store.t("updates.journal") : "") }

    Panel {
        margin: 15
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 20

            VynText {
                Layout.fillWidth: true
                text: advanced.store ? advanced.store.t("updates.journalDescription") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.pixelSize: 14
            }

            VynButton {
                objectName: "settings-journal-open"
                glyph: "book"
                text: advanced.store ? advanced.store.t("interface.open") : ""
                onClicked: advanced.store.showJournal()
            }
        }

        SettingToggle {
            objectName: "settings-telemetry"
            Layout.fillWidth: true
            label: advanced.store ? advanced.store.t("ui.launchDiagnostics") : ""
            description: advanced.store ? advanced.store.t("updates.diagnosticsDescription") : ""
            value: advanced.stored.telemetry !== false
            onRequested: wanted => advanced.changed({ telemetry: wanted })
        }
    }

    Loader {
        id: linked
        objectName: "advanced-talvora"
        Layout.fillWidth: true
        active: advanced.store !== null && advanced.store !== undefined && advanced.store.vynAvailable === true
        visible: active
        asynchronous: true
        sourceComponent: TalvoraSettings {
            store: advanced.store
            active: advanced.active
            onChanged: patch => advanced.changed(patch)
        }
    }
}
