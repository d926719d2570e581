pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "Workshop.js" as Rules

// The account's packs and invitations beside the workshop, with its search,
// a refresh and the way back to a new pack.
ScrollView {
    id: sidebar

    required property Main store
    required property var packs
    // The picture of each of `packs`, in the same order.
    required property var icons
    required property var selected
    required property bool busy
    required property string assets

    signal refreshRequested()
    signal queryEdited(string query)
    signal packChosen(var row)
    signal createRequested()

    clip: true
    contentWidth: availableWidth

    ColumnLayout {
        width: sidebar.availableWidth
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            VynText {
                Layout.fillWidth: true
                text: sidebar.store.t("interface.modpacks")
                font.weight: 650
            }
            VynButton {
                glyph: "refresh"
                hint: sidebar.store.t("interface.refreshSharedModpacks")
                enabled: !sidebar.busy
                onClicked: sidebar.refreshRequested()
            }
        }
        SearchBox {
            Layout.fillWidth: true
            placeholderText: sidebar.store.t("workshop.findPack")
            onTextChanged: sidebar.queryEdited(text)
        }
        Repeater {
            model: sidebar.packs
            delegate: ItemDelegate {
                id: packButton
                required property var modelData
                required property int index
                readonly property bool chosen: !!sidebar.selected && Rules.text(sidebar.selected.id) === Rules.text(modelData.id)
                Layout.fillWidth: true
                padding: 10
                implicitHeight: Math.max(76, packText.implicitHeight + 28)
                hoverEnabled: true
                enabled: !sidebar.busy
                Accessible.name: Rules.text(modelData.name)
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: UiTheme.radius(11)
                    color: packButton.chosen ? UiTheme.raised : packButton.hovered ? UiTheme.hover : "transparent"
                    border.width: packButton.activeFocus ? 1 : 0
                    border.color: UiTheme.accent
                }
                contentItem: RowLayout {
                    spacing: 10
                    Rectangle {
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        radius: UiTheme.radius(12)
                        color: UiTheme.hover
                        border.color: UiTheme.line
                        WorkshopPicture {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            // The list and its pictures change together; either may come first.
                            source: sidebar.icons[packButton.index] ?? ""
                            assets: sidebar.assets
                            store: sidebar.store
                        }
                    }
                    ColumnLayout {
                        id: packText
                        spacing: 5
                        Layout.maximumWidth: Math.max(0, sidebar.availableWidth - 78)
                        VynText {
                            Layout.fillWidth: true
                            text: Rules.text(packButton.modelData.name)
                            font.weight: 650
                            wrapMode: Text.Wrap
                        }
                        VynText {
                            Layout.fillWidth: true
                            text: packButton.modelData.role === "invited" ? sidebar.store.t("copy.packWorkshop.invitation")
                                  : Rules.text(packButton.modelData.gameVersion) + " — " + Rules.text(packButton.modelData.members)
                                    + sidebar.store.t("copy.packWorkshop.membersSuffix")
                            font.pixelSize: UiTheme.fontSize(14)
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }
                    }
                }
                onClicked: sidebar.packChosen(modelData)
            }
        }
        VynButton {
            Layout.fillWidth: true
            text: sidebar.store.t("workshop.create")
            glyph: "plus"
            enabled: !sidebar.busy
            onClicked: sidebar.createRequested()
        }
    }
}
