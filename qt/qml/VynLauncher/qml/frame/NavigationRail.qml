pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The left rail: the player's head, the views of the launcher mode, and at the
// bottom the mode switch and the settings.
Rectangle {
    id: rail

    property Main store
    readonly property bool vynMode: store.launcherMode === "vyn"
    readonly property string assets: store.hostEnv.bridge ? String(store.hostEnv.bridge.assets) : ""

    width: 76
    radius: UiTheme.radius(18)
    color: UiTheme.base
    border.width: 1
    border.color: UiTheme.line

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        spacing: 20

        // The player head of the chosen name fills this button.
        T.AbstractButton {
            id: head
            objectName: "vyn-sidebar-profile"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: rail.store.t("interface.playerProfile")

            background: Rectangle {
                radius: UiTheme.radius(12)
                color: head.hovered ? UiTheme.hover : "transparent"
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            SkinHead {
                anchors.fill: parent
                store: rail.store
                name: rail.store.settings && rail.store.settings.name ? String(rail.store.settings.name) : ""
            }

            onClicked: {
                if (rail.vynMode)
                    rail.store.view = "vyn-profile"
                else
                    rail.store.openMinecraftAccount()
            }
        }

        NavigationTabs {
            objectName: "launcher-navigation"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            items: rail.store.navigationItems(rail.store.launcherMode)
            value: rail.store.view
            onChosen: (section) => {
                rail.store.view = section
                if (section === "library")
                    rail.store.restoreLibrary()
            }
        }
    }

    VynButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 86
        width: 56
        height: 50
        visible: rail.store.vynAvailable
        artwork: rail.assets + (rail.vynMode ? "minecraft.svg" : "logo-mark.png")
        hint: rail.store.t(rail.vynMode ? "copy.app.minecraftMode" : "copy.app.vynMode")
        onClicked: rail.store.switchLauncherMode()
    }

    VynButton {
        objectName: "navigation-settings"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        width: 56
        height: 50
        glyph: "settings"
        selected: rail.store.view === "settings"
        hint: rail.store.t("navigation.settings")
        onClicked: rail.store.view = "settings"
    }
}
