pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// A new shared pack from one of the local instances.
PanelSurface {
    id: create

    required property Main store
    required property bool busy
    required property string sourceId

    signal sourceChosen(string id)
    signal createRequested()

    implicitHeight: createBody.implicitHeight + 60
    radius: UiTheme.radius(20)
    color: UiTheme.raised
    border.color: UiTheme.line

    ColumnLayout {
        id: createBody
        anchors.fill: parent
        anchors.margins: 30
        spacing: 18

        Rectangle {
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            radius: UiTheme.radius(18)
            color: UiTheme.surface
            border.color: UiTheme.line
            Glyph {
                anchors.centerIn: parent
                name: "user-add"
                size: 48
                color: UiTheme.accent
            }
        }
        VynText {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: create.store.t("interface.buildAModpackTogether")
            font.pixelSize: UiTheme.fontSize(28)
            font.weight: 650
            wrapMode: Text.Wrap
        }
        VynText {
            Layout.fillWidth: true
            text: create.store.t("interface.inviteFriendsReviewProposalsAndInstallTheAgreedContent")
            color: UiTheme.muted
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 26
        }
        VynText {
            Layout.topMargin: 10
            text: create.store.t("interface.startingInstance")
            font.pixelSize: UiTheme.fontSize(14)
            color: UiTheme.muted
        }
        Choice {
            Layout.fillWidth: true
            store: create.store
            label: create.store.t("interface.sharedModpackBase")
            enabled: !create.busy
            // Only while the page shows: hidden, it walks no instance.
            options: Values.toList(create.visible && create.store ? create.store.instances : []).map(item => ({
                value: Rules.text(item.id),
                label: Rules.text(item.name),
                icon: create.store.icon(item),
                detail: "Minecraft " + Rules.text(item.gameVersion) + " — " + Rules.text(item.loader)
            }))
            value: create.sourceId
            onChosen: value => create.sourceChosen(value)
        }
        VynButton {
            primary: true
            text: create.store.t("workshop.create")
            glyph: "plus"
            enabled: !create.busy && create.sourceId !== ""
            onClicked: create.createRequested()
        }
    }
}
