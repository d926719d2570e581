pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import "StoreValues.js" as Values
import "LibraryFeatures.js" as LibraryFeatures

// The rail beside the library grid: the Minecraft account, the feature
// buttons and the web account's friends. The friends list is a copy of the
// last social status; answers for an earlier web account are dropped.
PanelSurface {
    id: rail

    property Main store
    property var snapshot: null
    readonly property var session: store && store.vyn ? store.vyn : null
    readonly property string owner: session && session.accountId ? String(session.accountId) : ""
    property string error: ""
    property bool showOffline: false
    readonly property bool friendsExpanded: !store || store.workspaceSettings("minecraft").friendsExpanded !== false
    readonly property var friends: snapshot ? Values.toList(snapshot.friends) : []
    readonly property var split: {
        const on = []
        const off = []
        for (const friend of friends)
            (isOnline(friend) ? on : off).push(friend)
        return { online: on, offline: off }
    }
    readonly property var online: split.online
    readonly property var offline: split.offline
    readonly property string playerName: store && store.settings && store.settings.name ? String(store.settings.name) : ""
    // The list's rows, by position: the online heading, the online friends,
    // the offline toggle and, when shown, the offline friends.
    readonly property int rowCount: 2 + online.length + (showOffline ? offline.length : 0)

    function rowAt(index: var): var {
        if (index === 0)
            return { kind: "online" }
        if (index <= online.length)
            return { kind: "friend", friend: online[index - 1], online: true }
        if (index === online.length + 1)
            return { kind: "toggle" }
        const friend = offline[index - online.length - 2]
        return friend ? { kind: "friend", friend: friend, online: false } : { kind: "" }
    }

    readonly property Item accountButton: accountButton
    readonly property Item friendList: friendView
    readonly property bool ticking: visible && friendsExpanded && owner !== "" && !!Window.window
                                    && Window.window.visible === true && Window.window.active === true

    function isOnline(friend: var): bool {
        return !!friend && !!friend.presence && friend.presence.online === true
    }

    function refresh(): var {
        if (!visible || owner === "" || !friendsExpanded || !session)
            return
        const expected = owner
        if (session.social)
            snapshot = session.social
        session.refreshSocial(function (value) {
            if (rail.owner !== expected)
                return
            rail.snapshot = value
            rail.error = ""
        }, function (message) {
            if (rail.owner === expected && message !== "")
                rail.error = String(message)
        })
    }

    function openAccount(): void {
        const menu = store.ensureAccountMenu()
        if (menu)
            menu.openAt(accountButton)
    }

    function openFriends(): var {
        const dialog = store.ensureFriendsDialog()
        if (dialog)
            dialog.show()
        return dialog
    }

    color: UiTheme.panel
    radius: UiTheme.radius(18)
    implicitHeight: column.implicitHeight + 36

    Component.onCompleted: refresh()
    onOwnerChanged: {
        snapshot = null
        error = ""
        refresh()
    }
    onVisibleChanged: if (visible) refresh()
    onFriendsExpandedChanged: if (friendsExpanded) refresh()

    Connections {
        target: rail.store && rail.store.hostEnv ? rail.store.hostEnv.bridge : null
        ignoreUnknownSignals: true
        function onEvent(name, payload) {
            if (name === "social-notice" && rail.owner !== "" && payload && String(payload.owner) === rail.owner)
                rail.refresh()
        }
    }

    Timer {
        interval: 60000
        repeat: true
        running: rail.ticking
        onTriggered: rail.refresh()
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 18
        spacing: 18

        T.AbstractButton {
            id: accountButton
            Layout.fillWidth: true
            Layout.preferredHeight: 62
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: rail.playerName !== "" ? rail.playerName : rail.store.t("ui.accounts")
            background: Rectangle {
                radius: UiTheme.radius(12)
                color: accountButton.hovered ? UiTheme.raised : UiTheme.surface
            }
            contentItem: RowLayout {
                spacing: 12
                SkinHead {
                    Layout.leftMargin: 11
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    store: rail.store
                    name: rail.playerName
                }
                VynText {
                    Layout.fillWidth: true
                    text: rail.playerName !== "" ? rail.playerName : rail.store.t("ui.accounts")
                    font.weight: 650
                    font.pixelSize: UiTheme.fontSize(16)
                    elide: Text.ElideRight
                }
                Glyph {
                    Layout.rightMargin: 11
                    name: "chevron-down"
                    color: UiTheme.muted
                }
            }
            onClicked: rail.openAccount()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Repeater {
                model: LibraryFeatures.kinds

                FeatureButton {
                    required property var modelData
                    kind: modelData.kind
                    hint: rail.store.t(modelData.hint)
                    enabled: !rail.store.busy
                    onClicked: LibraryFeatures.open(rail.store, kind)
                }
            }
            Item { Layout.fillWidth: true }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: UiTheme.line
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            T.AbstractButton {
                id: friendsHeader
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                enabled: !rail.store.settingsSaving
                Accessible.role: Accessible.Button
                Accessible.name: rail.store.t("navigation.friends")
                background: null
                contentItem: RowLayout {
                    spacing: 8
                    VynText {
                        text: rail.store.t("navigation.friends")
                        font.weight: 650
                        font.pixelSize: UiTheme.fontSize(20)
                    }
                    Glyph {
                        name: rail.friendsExpanded ? "chevron-up" : "chevron-down"
                        color: UiTheme.muted
                    }
                    Item { Layout.fillWidth: true }
                }
                onClicked: rail.store.saveWorkspace("minecraft", { friendsExpanded: !rail.friendsExpanded })
            }
            VynButton {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                implicitWidth: 36
                implicitHeight: 36
                padding: 0
                glyph: "user-add"
                hint: rail.store.t("interface.addFriend")
                enabled: rail.owner !== ""
                onClicked: rail.openFriends()
            }
        }

        VynButton {
            Layout.fillWidth: true
            visible: rail.friendsExpanded && rail.owner === ""
            text: rail.store.t("interface.signInToVyn")
            onClicked: rail.store.openVynAccount()
        }

        VynText {
            Layout.fillWidth: true
            visible: rail.friendsExpanded && rail.error !== ""
            text: rail.error
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }

        // Rows in a view, so a long friends list makes only the rows on screen.
        ListView {
            id: friendView
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            visible: rail.friendsExpanded && rail.owner !== ""
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            reuseItems: true
            // A count, not the rows themselves: a list model made of thousands of
            // records would be converted whole on every refresh.
            model: rail.rowCount

            delegate: Item {
                id: entry
                required property int index
                readonly property var modelData: rail.rowAt(index)
                width: ListView.view.width
                height: modelData.kind === "friend" ? 58 : modelData.kind === "toggle" ? 36 : onlineHeading.implicitHeight

                VynText {
                    id: onlineHeading
                    visible: entry.modelData.kind === "online"
                    text: rail.store.t("library.friendsOnline").replace("{count}", String(rail.online.length))
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                }

                T.AbstractButton {
                    anchors.fill: parent
                    visible: entry.modelData.kind === "toggle"
                    Accessible.role: Accessible.Button
                    Accessible.name: offlineLabel.text
                    background: null
                    contentItem: RowLayout {
                        spacing: 8
                        VynText {
                            id: offlineLabel
                            Layout.fillWidth: true
                            text: rail.store.t("library.friendsOffline").replace("{count}", String(rail.offline.length))
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                        }
                        Glyph {
                            name: rail.showOffline ? "chevron-up" : "chevron-down"
                            color: UiTheme.muted
                        }
                    }
                    onClicked: rail.showOffline = !rail.showOffline
                }

                T.AbstractButton {
                    id: friendRow
                    anchors.fill: parent
                    visible: entry.modelData.kind === "friend"
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: friendName.text
                    background: Rectangle {
                        radius: UiTheme.radius(10)
                        color: friendRow.hovered ? UiTheme.raised : "transparent"
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        FriendAvatar {
                            Layout.preferredWidth: 34
                            Layout.preferredHeight: 34
                            store: rail.store
                            person: entry.modelData.friend || ({})
                            visible: friendRow.visible
                            Rectangle {
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                width: 9
                                height: 9
                                radius: 5
                                color: entry.modelData.online ? UiTheme.success : UiTheme.muted
                            }
                        }
                        VynText {
                            id: friendName
                            Layout.fillWidth: true
                            text: entry.modelData.friend ? String(entry.modelData.friend.name || "") : ""
                            font.pixelSize: UiTheme.fontSize(15)
                            elide: Text.ElideRight
                        }
                    }
                    onClicked: {
                        const dialog = rail.openFriends()
                        if (dialog && typeof dialog.personAction === "function")
                            dialog.personAction("message", entry.modelData.friend)
                    }
                }
            }
        }
    }
}
