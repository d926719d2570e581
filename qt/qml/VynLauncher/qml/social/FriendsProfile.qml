pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "FriendLists.js" as Lists

// The user's username, the direct chat preference, what friends may see and
// the blocked users.
ColumnLayout {
    id: page

    required property var view
    readonly property var privacy: view.profile && view.profile.privacy ? view.profile.privacy : ({})
    readonly property alias usernameInput: usernameInput

    spacing: 24

    function save(): void {
        page.view.action("profile", { username: page.view.username })
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10

        VynText {
            text: page.view.store.t("interface.yourUsername")
            font.weight: 650
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 54
            radius: UiTheme.radius(11)
            color: UiTheme.raised
            border.width: 1
            border.color: usernameInput.activeFocus ? UiTheme.accent : UiTheme.line

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 8
                spacing: 8

                VynText {
                    text: "@"
                    color: UiTheme.muted
                }

                VynField {
                    id: usernameInput
                    Layout.fillWidth: true
                    background: null
                    padding: 0
                    leftPadding: 0
                    rightPadding: 0
                    maximumLength: 24
                    text: page.view.username
                    enabled: !page.view.busy
                    Accessible.name: page.view.store.t("interface.yourUsername")
                    onTextEdited: page.view.username = text
                    // Enter sends even an unchanged name.
                    onAccepted: page.save()
                }

                VynButton {
                    Layout.preferredWidth: 38
                    Layout.preferredHeight: 38
                    flat: true
                    glyph: "check"
                    hint: page.view.store.t("interface.saveUsername")
                    enabled: !page.view.busy && page.view.data !== null
                             && page.view.username !== page.view.ownUsername
                    onClicked: page.save()
                }
            }
        }

        VynText {
            Layout.fillWidth: true
            text: page.view.store.t("interface.friendsCanFindYouInVynUsingThisName")
            font.pixelSize: 14
            color: UiTheme.muted
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 20
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        SettingToggle {
            Layout.fillWidth: true
            flatIcon: true
            gap: 16
            glyph: "globe"
            label: page.view.store.t("interface.directChatConnection")
            value: page.view.direct === true
            enabled: !page.view.busy && page.view.direct !== null
            onRequested: function (value) { page.view.changeDirect(value) }
        }

        VynText {
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            text: page.view.store.t("interface.yourContactCanSeeYourNetworkAddressIfA")
            font.pixelSize: 14
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        Repeater {
            model: [
                { key: "showOnline", label: "copy.friends.showFriendsWhenIAmOnline", glyph: "user" },
                { key: "showActivity", label: "copy.friends.showFriendsWhatIAmPlaying", glyph: "minecraft" },
                { key: "showServer", label: "copy.friends.showServerAndWorldName", glyph: "globe" },
                { key: "allowJoin", label: "copy.friends.allowFriendsToJoin", glyph: "play" }
            ]
            delegate: SettingToggle {
                required property var modelData
                Layout.fillWidth: true
                flatIcon: true
                gap: 16
                minimumRowHeight: 65
                glyph: modelData.glyph
                label: page.view.store.t(modelData.label)
                value: page.privacy[modelData.key] === true
                enabled: !page.view.busy
                onRequested: function (value) {
                    const args = {}
                    args[modelData.key] = value
                    page.view.action("privacy", args)
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        VynText {
            visible: page.view.data !== null && Lists.list(page.view.data.blocked).length > 0
            text: page.view.store.t("interface.blockedUsers")
            font.weight: 650
        }

        Repeater {
            model: page.view.blockedRows
            delegate: FriendRow {
                required property var modelData
                Layout.fillWidth: true
                store: page.view.store
                person: modelData
                kind: "blocked"
                busy: page.view.busy
                onRequested: function (action, person) { page.view.personAction(action, person) }
            }
        }
    }
}
