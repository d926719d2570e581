pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "ProductFormat.js" as Format

// The home's profile block: the player's name, a few figures, and the stage
// on which the workspace shows the character.
Item {
    id: profile

    required property Main store
    required property string language
    required property string playerName
    required property var stats
    readonly property alias stage: stage

    signal profileRequested()

    VynHomeHeading {
        id: profileHeading
        width: parent.width
        height: 27
        title: profile.store ? profile.store.t("navigation.profile") : ""
        link: profile.store ? profile.store.t("ui.details") : ""
        onLinkClicked: profile.profileRequested()
    }
    VynHomePanel {
        id: profilePanel
        anchors.top: profileHeading.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        width: parent.width
        clip: true

        ColumnLayout {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: 22
            anchors.topMargin: 22
            anchors.bottomMargin: 20
            width: profilePanel.width - 248
            spacing: 22

            VynText {
                objectName: "vyn-home-player"
                Layout.fillWidth: true
                text: profile.playerName !== "" ? profile.playerName : profile.store ? profile.store.t("copy.home.chooseNickname") : ""
                font.pixelSize: 20
                font.weight: 700
                elide: Text.ElideRight
            }
            Row {
                spacing: 26
                Repeater {
                    model: [
                        { label: "copy.home.matches", field: "games" },
                        { label: "interface.wins", field: "wins" },
                        { label: "interface.deliveries", field: "captures" },
                    ]
                    delegate: Column {
                        id: stat
                        required property string label
                        required property string field
                        spacing: 2
                        VynText {
                            objectName: "vyn-home-stat-" + stat.field
                            text: Format.number(profile.stats ? profile.stats[stat.field] : null, profile.language)
                            color: UiTheme.muted
                            font.pixelSize: 14
                            font.weight: 650
                        }
                        VynText {
                            text: (profile.store ? profile.store.t(stat.label) : "")
                            color: UiTheme.muted
                            font.pixelSize: 14
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
            VynButton {
                objectName: "vyn-home-profile"
                glyph: "user"
                text: profile.store ? profile.store.t("interface.openProfile") : ""
                onClicked: profile.profileRequested()
            }
        }

        Item {
            id: stage
            objectName: "vyn-home-stage"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: 224
            height: 304
        }
    }
}
