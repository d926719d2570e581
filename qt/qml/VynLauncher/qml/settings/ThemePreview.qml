pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The studio's preview: a card of the current instance drawn with the look
// being designed, and the switch for motion.
ColumnLayout {
    id: preview

    required property Main store
    required property var look
    required property var selectedInstance
    required property bool busy

    signal motionChosen(bool wanted)

    spacing: 14

    VynText {
        Layout.fillWidth: true
        text: preview.store ? preview.store.t("appearance.preview") : ""
        textFormat: Text.PlainText
        font.pixelSize: UiTheme.fontSize(18)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    SearchBox {
        Layout.fillWidth: true
        placeholderText: preview.store ? preview.store.t("ui.searchInstances") : ""
    }

    PanelSurface {
        objectName: "theme-preview-card"
        Layout.fillWidth: true
        implicitHeight: previewColumn.implicitHeight + 36
        color: UiTheme.raised
        border.color: UiTheme.line
        radius: UiTheme.radius(16)

        ColumnLayout {
            id: previewColumn
            anchors.fill: parent
            anchors.margins: 18
            spacing: 14

            InstanceArtwork {
                objectName: "theme-preview-artwork"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(180, width * 9 / 16)
                visible: preview.selectedInstance !== null
                store: preview.store
                source: preview.selectedInstance && preview.store ? preview.store.icon(preview.selectedInstance) : ""
                scene: preview.selectedInstance && preview.selectedInstance.iconScene
                       ? preview.selectedInstance.iconScene : null
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Rectangle {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    radius: UiTheme.radius(12)
                    color: UiTheme.selected

                    Glyph {
                        anchors.centerIn: parent
                        name: "folder"
                        color: UiTheme.accent
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    VynText {
                        objectName: "theme-preview-name"
                        Layout.fillWidth: true
                        text: preview.selectedInstance ? String(preview.selectedInstance.name || "")
                                                      : (preview.store ? preview.store.t("navigation.library") : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    }

                    VynText {
                        objectName: "theme-preview-version"
                        Layout.fillWidth: true
                        text: preview.selectedInstance
                              ? "Minecraft " + String(preview.selectedInstance.gameVersion || "") : "Minecraft"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: UiTheme.muted
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                VynButton {
                    Layout.fillWidth: true
                    primary: true
                    glyph: "play"
                    text: preview.store ? preview.store.t("common.play") : ""
                }

                VynButton {
                    glyph: "settings"
                    hint: preview.store ? preview.store.t("navigation.settings") : ""
                }
            }
        }
    }

    SettingToggle {
        objectName: "theme-motion-enabled"
        Layout.fillWidth: true
        label: preview.store ? preview.store.t("settings.animations") : ""
        value: preview.look.motion !== false
        enabled: !preview.busy
        onRequested: wanted => preview.motionChosen(wanted)
    }

    Item { Layout.fillHeight: true }
}
