pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The outcome of an applied migration: the instance that holds it, what still
// needs a look by hand, and the way to its backups.
ColumnLayout {
    id: outcome

    required property Main store
    required property var finished
    required property string error
    readonly property var instance: Values.isMap(finished) && Values.isMap(finished.instance)
                                    ? finished.instance : ({})
    readonly property var warnings: Values.isMap(finished) ? Values.toList(finished.warnings) : []

    signal backupsRequested()

    spacing: 14

    Glyph {
        Layout.alignment: Qt.AlignHCenter
        name: "check"
        size: 48
        color: "#80d4b3"
    }
    VynText {
        objectName: "migration-finished-name"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: outcome.instance.name ? String(outcome.instance.name) : ""
        font.pixelSize: 23
        font.weight: 650
        wrapMode: Text.Wrap
    }
    VynText {
        objectName: "migration-finished-subtitle"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: outcome.store.t("interface.modpackSavedForMinecraft") + " "
              + (outcome.instance.gameVersion ? String(outcome.instance.gameVersion) : "") + "."
        font.pixelSize: 14
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }
    Rectangle {
        id: warningBox
        objectName: "migration-warnings"
        readonly property var warnings: outcome.warnings
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        visible: warnings.length > 0
        implicitHeight: warningColumn.implicitHeight + 36
        color: "transparent"
        radius: UiTheme.radius(12)
        border.width: 1
        border.color: Qt.rgba(0.66, 0.5, 0.23, 0.33)

        ColumnLayout {
            id: warningColumn
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 12

            VynText {
                Layout.fillWidth: true
                text: outcome.store.t("interface.manualReviewNeeded")
                font.weight: 650
                wrapMode: Text.Wrap
            }
            Repeater {
                model: warningBox.warnings

                RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 10

                    VynText {
                        Layout.alignment: Qt.AlignTop
                        text: "\u2022"
                        color: UiTheme.muted
                        font.pixelSize: 15
                    }
                    ReviewText {
                        objectName: "migration-warning"
                        Layout.fillWidth: true
                        text: parent.modelData === undefined || parent.modelData === null ? "" : String(parent.modelData)
                        color: UiTheme.muted
                        font.pixelSize: 15
                        lineHeight: 24
                    }
                }
            }
            ReviewText {
                Layout.fillWidth: true
                text: outcome.store.t("interface.addCompatibleDependenciesUnderModsAndPacksBeforeLaunching")
                color: UiTheme.muted
                font.pixelSize: 15
                lineHeight: 22.5
            }
        }
    }
    VynButton {
        objectName: "migration-backups"
        Layout.alignment: Qt.AlignHCenter
        visible: Values.isMap(outcome.finished) && !!outcome.finished.backup
        glyph: "folder"
        text: outcome.store.t("interface.backups")
        onClicked: outcome.backupsRequested()
    }
    MigrationError {
        message: outcome.error
        visible: outcome.error !== ""
    }
}
