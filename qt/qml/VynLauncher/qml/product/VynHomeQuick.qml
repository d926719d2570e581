pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The home's quick launch block: the modpack and its join button, the memory
// and add-on settings, and the play time.
ColumnLayout {
    id: quick

    required property Main store
    required property string assets
    required property var settings
    required property bool canJoin
    required property string addonsText
    required property string playTimeText
    required property string sessionsText

    signal joinRequested()
    signal memoryRequested()
    signal addonsRequested()

    spacing: 0

    VynText {
        Layout.preferredHeight: 27
        text: quick.store ? quick.store.t("interface.quickLaunch") : ""
        font.pixelSize: 20
        font.weight: 650
        verticalAlignment: Text.AlignVCenter
    }
    VynHomePanel {
        id: launchPanel
        Layout.topMargin: 14
        Layout.fillWidth: true
        Layout.preferredHeight: launchGrid.implicitHeight + 32

        GridLayout {
            id: launchGrid
            objectName: "vyn-home-launch-grid"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            columns: launchPanel.width < 440 ? 1 : 2
            rowSpacing: 14
            columnSpacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Image {
                    Layout.preferredWidth: 59
                    Layout.preferredHeight: 32
                    source: quick.assets + "logo-mark.png"
                    fillMode: Image.PreserveAspectFit
                    smooth: false
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    VynText {
                        Layout.fillWidth: true
                        text: "VynHub"
                        font.pixelSize: 19
                        font.weight: 700
                        elide: Text.ElideRight
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: quick.store ? quick.store.t("ui.vynRush") : ""
                        color: UiTheme.muted
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
            }
            VynButton {
                objectName: "vyn-home-join"
                Layout.preferredHeight: 46
                Layout.fillWidth: launchGrid.columns === 1
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                primary: true
                glyph: "play"
                text: quick.store ? quick.store.t("ui.signIn") : ""
                enabled: quick.canJoin
                onClicked: quick.joinRequested()
            }
        }
    }
    RowLayout {
        Layout.topMargin: 12
        Layout.fillWidth: true
        spacing: 11
        uniformCellSizes: true
        VynHomeSettingRow {
            objectName: "vyn-home-memory"
            Layout.fillWidth: true
            leading: "mods"
            label: quick.store ? quick.store.t("interface.gameMemory") : ""
            value: (Number(quick.settings.memory) || 3) + " " + (quick.store ? quick.store.t("interface.gb") : "")
            trailing: "chevron-down"
            onClicked: quick.memoryRequested()
        }
        VynHomeSettingRow {
            objectName: "vyn-home-addons-row"
            Layout.fillWidth: true
            leading: "settings"
            label: quick.store ? quick.store.t("interface.addOns") : ""
            value: quick.addonsText
            trailing: "arrow"
            onClicked: quick.addonsRequested()
        }
    }
    VynHomePanel {
        Layout.topMargin: 14
        Layout.fillWidth: true
        Layout.preferredHeight: 138
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 4
            RowLayout {
                spacing: 8
                Glyph { name: "clock" }
                VynText {
                    text: quick.store ? quick.store.t("interface.playtime") : ""
                    color: UiTheme.muted
                    font.pixelSize: 16
                }
            }
            VynText {
                objectName: "vyn-home-playtime"
                text: quick.playTimeText
                font.pixelSize: 32
                font.weight: 600
            }
            VynText {
                objectName: "vyn-home-sessions"
                text: quick.sessionsText
                color: UiTheme.muted
                font.pixelSize: 14
            }
        }
    }
}
