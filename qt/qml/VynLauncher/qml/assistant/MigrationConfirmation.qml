pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The confirmation of a migration in place, which keeps a backup first.
Rectangle {
    id: confirmation

    required property Main store
    required property bool busy
    required property bool storeBusy

    signal confirmed()
    signal cancelled()

    implicitHeight: confirmColumn.implicitHeight + 32
    color: "transparent"
    radius: UiTheme.radius(14)
    border.width: 1
    border.color: Qt.rgba(0.89, 0.73, 0.42, 0.31)

    ColumnLayout {
        id: confirmColumn
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        VynText {
            Layout.fillWidth: true
            text: confirmation.store.t("interface.updateCurrentModpack")
            font.weight: 650
            wrapMode: Text.Wrap
        }
        MigrationNote { text: confirmation.store.t("interface.selectedFilesWillDownloadFirstTheWholeSourceInstance") }
        Flow {
            Layout.fillWidth: true
            spacing: 10

            VynButton {
                objectName: "migration-update-confirm"
                primary: true
                text: confirmation.store.t("interface.updateWithBackup")
                enabled: !confirmation.busy && !confirmation.storeBusy
                onClicked: confirmation.confirmed()
            }
            VynButton {
                objectName: "migration-update-cancel"
                text: confirmation.store.t("common.cancel")
                enabled: !confirmation.busy
                onClicked: confirmation.cancelled()
            }
        }
    }
}
