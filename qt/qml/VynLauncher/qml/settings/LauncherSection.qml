pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The launcher's own section: interface sounds and their volume, then how the
// window behaves around games and the system. Toggles propose patches; the
// volume's writes are the page's, which restarts its commit on `volumeMoved`.
ColumnLayout {
    id: launcher

    required property Main store
    required property bool trayAvailable
    // The page's volume write is waiting to start.
    required property bool commitPending

    // Follows the store until the user moves the slider; then holds the user's
    // value until nothing of theirs is pending, and is re-synchronised by assignment.
    property real draft: storedVolume()
    property int saves: 0

    signal changed(var patch)
    signal volumeMoved()

    // A toggle's stored value; `fallback` says whether a missing one reads as on.
    function setting(key: var, fallback: var): var {
        const stored = store && store.settings ? store.settings[key] : undefined
        return fallback ? stored !== false : stored === true
    }

    function storedVolume(): var {
        const stored = store && store.settings ? store.settings.uiVolume : undefined
        return stored === undefined || stored === null ? 20 : Number(stored)
    }

    function resynchronise(): void {
        if (!volumeControl.pressed && !commitPending && saves === 0)
            draft = storedVolume()
    }

    spacing: 22

    VynText {
        Layout.fillWidth: true
        text: launcher.store.t("navigation.launcher")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(26)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    PanelSurface {
        Layout.fillWidth: true
        implicitHeight: soundColumn.implicitHeight + 40
        color: UiTheme.surface
        border.color: UiTheme.line
        radius: UiTheme.radius(18)

        ColumnLayout {
            id: soundColumn
            anchors.fill: parent
            anchors.margins: 20
            spacing: 18

            SettingToggle {
                objectName: "settings-ui-sounds"
                Layout.fillWidth: true
                glyph: "sound"
                gap: 16
                label: launcher.store.t("settings.uiSounds")
                description: launcher.store.t("settings.uiSoundsHint")
                value: launcher.setting("uiSounds", true)
                onRequested: wanted => launcher.changed({ uiSounds: wanted })
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: UiTheme.line
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                VynText {
                    Layout.fillWidth: true
                    text: launcher.store.t("settings.uiVolume")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }

                ControlSurface {
                    objectName: "settings-volume-badge"
                    inset: true
                    radius: UiTheme.radius(8)
                    implicitHeight: 32
                    implicitWidth: badgeText.implicitWidth + 20

                    VynText {
                        id: badgeText
                        anchors.centerIn: parent
                        text: Math.round(volumeControl.value) + "%"
                        textFormat: Text.PlainText
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 18

                VynSlider {
                    id: volumeControl
                    objectName: "settings-volume"
                    Layout.fillWidth: true
                    from: 0
                    to: 100
                    stepSize: 1
                    value: launcher.draft
                    enabled: launcher.setting("uiSounds", true)

                    onMoved: {
                        launcher.draft = value
                        if (!pressed)
                            launcher.volumeMoved()
                    }
                    onPressedChanged: {
                        if (!pressed) {
                            launcher.draft = value
                            launcher.volumeMoved()
                        }
                    }
                }

                VynButton {
                    objectName: "settings-sound-preview"
                    glyph: "play"
                    text: launcher.store.t("settings.testSound")
                    uiSoundCue: "complete"
                    enabled: launcher.setting("uiSounds", true) && launcher.storedVolume() > 0
                }
            }
        }
    }

    PanelSurface {
        Layout.fillWidth: true
        implicitHeight: windowColumn.implicitHeight + 12
        color: UiTheme.surface
        border.color: UiTheme.line
        radius: UiTheme.radius(14)

        ColumnLayout {
            id: windowColumn
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 0

            Repeater {
                model: [
                    { key: "hideDuringGame", fallback: true, glyph: "monitor", label: "settings.hideDuringGame",
                      description: "settings.restoreDescription", separator: true },
                    { key: "startWithSystem", fallback: false, glyph: "play", label: "ui.startWithSystem",
                      description: "settings.systemStartupDescription", separator: true },
                    { key: "startInTray", fallback: false, glyph: "download", label: "ui.startInTray",
                      description: "settings.systemTrayStartupDescription", separator: true },
                    { key: "closeToTray", fallback: true, glyph: "close", label: "ui.closeToTray",
                      description: "settings.trayCloseDescription", separator: false }
                ]

                delegate: SettingToggle {
                    id: toggle
                    // The record, for its label and description keys, which
                    // the toggle's own texts take the names of.
                    required property var modelData
                    required property string key
                    required property bool fallback
                    required glyph
                    required separator
                    objectName: "settings-" + key
                    Layout.fillWidth: true
                    minimumRowHeight: 76
                    topPadding: 14
                    bottomPadding: 14
                    flatIcon: true
                    gap: 14
                    label: launcher.store.t(modelData.label)
                    description: launcher.store.t(modelData.description)
                    value: launcher.setting(key, fallback)
                    enabled: {
                        const tray = launcher.trayAvailable
                        if (toggle.key === "startInTray")
                            return launcher.setting("startWithSystem", false) && tray
                        if (toggle.key === "closeToTray")
                            return tray
                        return true
                    }
                    onRequested: wanted => {
                        const patch = {}
                        patch[toggle.key] = wanted
                        launcher.changed(patch)
                    }
                }
            }
        }
    }
}
