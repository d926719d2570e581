pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher
import "PictureAddress.js" as PictureAddress

// The window's own title bar: the brand at the left; at the right the title-bar
// tools, the friends, web-account and community buttons and the window buttons.
// Without the system frame its free area drags the window and a double-click
// maximises or restores it.
Rectangle {
    id: bar

    property Main store
    readonly property var window: store
    readonly property bool ownFrame: !store.hostEnv.systemFrame
    readonly property var session: store.vynSession
    readonly property var account: session && session.snapshot && session.snapshot.account
                                   ? session.snapshot.account : null
    readonly property string accountId: session && session.accountId ? String(session.accountId) : ""
    readonly property string assets: store.hostEnv.bridge ? String(store.hostEnv.bridge.assets) : ""
    readonly property var community: store.communityStats
    // The community popup opens under this button.
    readonly property Item communityButton: communityToggle
    readonly property int friendBadge: store.friendNotifications ? store.friendNotifications.total : 0

    height: 40
    color: UiTheme.base

    function toggleMaximized(): void {
        if (window.visibility === Window.Maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    // The free area: everything the buttons leave.
    MouseArea {
        id: dragArea

        property point pressedAt: Qt.point(0, 0)
        property bool moving: false

        anchors.fill: parent
        enabled: bar.ownFrame
        acceptedButtons: Qt.LeftButton

        onPressed: (mouse) => {
            pressedAt = Qt.point(mouse.x, mouse.y)
            moving = false
        }
        onPositionChanged: (mouse) => {
            if (!pressed || moving)
                return
            const travelled = Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y)
            if (travelled < Application.styleHints.startDragDistance)
                return
            moving = true
            const host = bar.store.hostEnv.windowHost
            const point = mapToItem(null, mouse.x, mouse.y)
            if (host)
                host.startMove(point.x, point.y)
        }
        onDoubleClicked: bar.toggleMaximized()
    }

    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 18
            source: bar.assets !== "" ? bar.assets + "logo-mark.png" : ""
            // Its box is fixed, so nothing waits on the decoded size.
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            smooth: false
            mipmap: false
        }

        VynText {
            anchors.verticalCenter: parent.verticalCenter
            text: "VynHub"
            color: UiTheme.text
            font.pixelSize: 14
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
    }

    Row {
        anchors.right: parent.right
        height: 40
        spacing: 0

        ClientPicker {
            anchors.verticalCenter: parent.verticalCenter
            launcher: bar.store
        }

        TitlebarUpdate {
            anchors.verticalCenter: parent.verticalCenter
            visible: updater !== null && updater.offer !== null && updater.offer !== undefined
            updater: bar.store.updater
        }

        VynButton {
            id: friends
            anchors.verticalCenter: parent.verticalCenter
            width: bar.friendBadge > 0 ? 54 : 38
            height: 38
            padding: 0
            badge: bar.friendBadge > 0 ? String(bar.friendBadge) : ""
            hint: bar.store.t("navigation.friends")
            enabled: bar.accountId !== ""
            Accessible.name: bar.store.t("navigation.friends")

            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 5

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        sourceSize: Qt.size(24, 24)
                        smooth: true
                        source: UiTheme.glyphSource("user-add", UiTheme.muted)
                    }

                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: friends.badge !== ""
                        text: friends.badge
                        color: UiTheme.accent
                        font.pixelSize: 13
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    }
                }
            }

            background: Rectangle {
                radius: 10
                color: friends.hovered ? UiTheme.panel : "transparent"
            }

            onClicked: {
                const dialog = bar.store.ensureFriendsDialog()
                if (dialog)
                    dialog.show()
            }
        }

        Item {
            width: 8
            height: 1
        }

        T.AbstractButton {
            id: vynTitleAccount

            readonly property string caption: bar.account && bar.account.name
                                              ? String(bar.account.name) : bar.store.t("interface.signInToVyn")
            readonly property string avatar: bar.account ? PictureAddress.accountAvatar(bar.account.avatar) : ""

            anchors.verticalCenter: parent.verticalCenter
            height: 38
            width: accountCaption.implicitWidth + 24
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: caption

            contentItem: Item {
                Row {
                    id: accountCaption
                    anchors.centerIn: parent
                    spacing: 9

                    SurfaceLoader {
                        id: avatarLoader
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        visible: active
                        active: vynTitleAccount.avatar !== ""
                        store: bar.store
                        componentName: "ContentImage"

                        Binding {
                            target: avatarLoader.item
                            when: avatarLoader.item !== null
                            property: "source"
                            value: vynTitleAccount.avatar
                        }
                    }

                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: vynTitleAccount.avatar === ""
                        name: "user"
                        color: UiTheme.muted
                    }

                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 200)
                        text: vynTitleAccount.caption
                        elide: Text.ElideRight
                        color: UiTheme.text
                        font.pixelSize: 14
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.Medium
                    }
                }
            }

            background: Rectangle {
                radius: 10
                color: vynTitleAccount.hovered ? UiTheme.mix(UiTheme.base, UiTheme.accent, 0.1) : "transparent"
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            onClicked: bar.store.openVynAccount()
        }

        T.AbstractButton {
            id: communityToggle

            readonly property bool stale: bar.community ? bar.community.stale === true : true
            readonly property string online: bar.community && bar.community.online !== undefined
                                             && String(bar.community.online) !== ""
                                             ? String(bar.community.online) : "—"

            anchors.verticalCenter: parent.verticalCenter
            height: 30
            width: communityCaption.implicitWidth + 22
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: bar.store.t("community.statistics")

            contentItem: Item {
                Row {
                    id: communityCaption
                    anchors.centerIn: parent
                    spacing: 8

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: communityToggle.stale ? "#8a929c" : "#7ecbab"
                    }

                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: bar.store.t("community.online")
                        color: UiTheme.muted
                        font.pixelSize: 14
                    }

                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: communityToggle.online
                        color: UiTheme.text
                        font.pixelSize: 14
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    }
                }
            }

            background: Rectangle {
                radius: 8
                color: communityToggle.hovered ? UiTheme.hover : UiTheme.raised
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            onClicked: {
                if (bar.community)
                    bar.community.open()
            }
        }

        Item {
            width: 14
            height: 1
        }

        CaptionButton {
            visible: bar.ownFrame
            kind: "minimize"
            text: bar.store.t("interface.collapse")
            onClicked: bar.window.showMinimized()
        }

        CaptionButton {
            visible: bar.ownFrame
            kind: "maximize"
            text: bar.store.t("interface.expand")
            onClicked: bar.toggleMaximized()
        }

        CaptionButton {
            visible: bar.ownFrame
            kind: "close"
            text: bar.store.t("common.close")
            onClicked: bar.window.close()
        }
    }
}
