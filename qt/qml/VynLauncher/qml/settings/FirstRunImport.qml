pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The import step: a card for accounts and one for instances, each shown only
// while its importer is offered. The dialog opens the importers.
RowLayout {
    id: importStep

    required property Main store
    required property bool busy
    required property bool accountsOffered
    required property bool instancesOffered

    // `anchor` is the button the account menu opens at.
    signal accountsRequested(Item anchor)
    signal instancesRequested()

    component ImportCard: Rectangle {
        id: card

        required property string glyph
        required property string heading
        required property string actionName
        required property string actionText
        required property bool busy

        signal requested(Item anchor)

        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.preferredHeight: 180
        color: "transparent"
        border.color: UiTheme.line
        radius: UiTheme.radius(16)

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Glyph { name: card.glyph }

            VynText {
                Layout.fillWidth: true
                text: card.heading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 19
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            VynButton {
                id: action
                objectName: card.actionName
                glyph: "import"
                text: card.actionText
                enabled: !card.busy
                onClicked: card.requested(action)
            }

            Item { Layout.fillHeight: true }
        }
    }

    spacing: 20

    ImportCard {
        visible: importStep.accountsOffered
        glyph: "user"
        heading: importStep.store.t("accounts.minecraft")
        actionName: "first-run-import-accounts"
        actionText: importStep.store.t("ui.importFromLauncher")
        busy: importStep.busy
        onRequested: anchor => importStep.accountsRequested(anchor)
    }

    ImportCard {
        visible: importStep.instancesOffered
        glyph: "folder"
        heading: importStep.store.t("library.instances")
        actionName: "first-run-import-instances"
        actionText: importStep.store.t("onboarding.importInstances")
        busy: importStep.busy
        onRequested: importStep.instancesRequested()
    }
}
