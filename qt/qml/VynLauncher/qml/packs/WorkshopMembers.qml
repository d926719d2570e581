pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The open pack's members and, for its owner, roles, invitations and the
// pack's deletion; everyone else may leave it. Actions go back as `actionRequested`.
ColumnLayout {
    id: membersTab

    required property Main store
    // { member, managed, role } each: `managed` when the owner may change or
    // remove that member, `role` the role's words.
    required property var rows
    required property var invites
    required property var available
    // The roles an owner hands out, as choice options.
    required property var roleOptions
    required property bool owner
    required property bool busy
    required property string invite
    required property string inviteRole
    required property bool deleting

    signal actionRequested(string action, var args)
    signal inviteChosen(string id)
    signal inviteRoleChosen(string role)
    signal deletingToggled()
    signal deleteCancelled()

    spacing: 16

    Repeater {
        model: membersTab.rows
        delegate: RowLayout {
            id: memberRow
            required property var modelData
            readonly property var member: modelData.member
            readonly property bool managed: modelData.managed
            Layout.fillWidth: true
            spacing: 12
            WorkshopPerson {
                Layout.fillWidth: true
                store: membersTab.store
                person: memberRow.member
                detail: memberRow.member.username ? "@" + Rules.text(memberRow.member.username) : memberRow.modelData.role
            }
            Choice {
                visible: memberRow.managed
                Layout.preferredWidth: 160
                store: membersTab.store
                label: membersTab.store.t("copy.packWorkshop.roleForPrefix") + Rules.text(memberRow.member.name)
                value: memberRow.member.role ? Rules.text(memberRow.member.role) : "editor"
                options: membersTab.roleOptions
                enabled: !membersTab.busy
                onChosen: value => membersTab.actionRequested("role", { id: Rules.text(memberRow.member.id), role: value })
            }
            VynButton {
                visible: memberRow.managed
                glyph: "trash"
                hint: membersTab.store.t("interface.removeMember")
                enabled: !membersTab.busy
                onClicked: membersTab.actionRequested("remove", { id: Rules.text(memberRow.member.id) })
            }
            VynText {
                visible: !memberRow.managed
                text: memberRow.modelData.role
                font.pixelSize: UiTheme.fontSize(14)
                color: UiTheme.muted
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: membersTab.owner
        spacing: 14

        VynText {
            text: membersTab.store.t("interface.inviteFriend")
            font.weight: 650
        }
        Choice {
            Layout.fillWidth: true
            store: membersTab.store
            label: membersTab.store.t("interface.friendToInvite")
            placeholder: membersTab.store.t(membersTab.available.length > 0 ? "ui.chooseAFriend"
                                                                           : "copy.packWorkshop.allFriendsAreAlreadyInvited")
            value: membersTab.invite
            options: membersTab.available.map(friend => ({ value: Rules.text(friend.id), label: Rules.text(friend.name) }))
            enabled: !membersTab.busy
            onChosen: value => membersTab.inviteChosen(value)
        }
        Choice {
            Layout.fillWidth: true
            store: membersTab.store
            label: membersTab.store.t("interface.invitationRole")
            value: membersTab.inviteRole
            options: membersTab.roleOptions
            enabled: !membersTab.busy
            onChosen: value => membersTab.inviteRoleChosen(value)
        }
        VynButton {
            text: membersTab.store.t("ui.invite")
            glyph: "user-add"
            enabled: !membersTab.busy && membersTab.invite !== ""
            onClicked: membersTab.actionRequested("invite", { id: membersTab.invite, role: membersTab.inviteRole })
        }
        Repeater {
            model: membersTab.invites
            delegate: RowLayout {
                id: inviteRow
                required property var modelData
                Layout.fillWidth: true
                spacing: 12
                WorkshopPerson {
                    Layout.fillWidth: true
                    store: membersTab.store
                    person: Values.isMap(inviteRow.modelData) ? inviteRow.modelData : ({})
                    detail: membersTab.store.t("interface.awaitingResponse")
                }
                VynButton {
                    glyph: "close"
                    hint: membersTab.store.t("interface.cancelInvitation")
                    enabled: !membersTab.busy
                    onClicked: membersTab.actionRequested("remove", { id: Rules.text(inviteRow.modelData.id) })
                }
            }
        }
        VynButton {
            text: membersTab.store.t("interface.deleteSharedModpack")
            glyph: "trash"
            danger: true
            enabled: !membersTab.busy
            onClicked: membersTab.deletingToggled()
        }
        Collapse {
            Layout.fillWidth: true
            expanded: membersTab.deleting
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 14
                VynText {
                    Layout.fillWidth: true
                    text: membersTab.store.t("interface.accessToThisSharedModpackAndItsHistoryWill")
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: 12
                    VynButton {
                        danger: true
                        text: membersTab.store.t("ui.delete")
                        enabled: !membersTab.busy
                        onClicked: membersTab.actionRequested("delete", { confirmed: true })
                    }
                    VynButton {
                        text: membersTab.store.t("common.cancel")
                        enabled: !membersTab.busy
                        onClicked: membersTab.deleteCancelled()
                    }
                }
            }
        }
    }

    VynButton {
        visible: !membersTab.owner
        text: membersTab.store.t("interface.leaveModpack")
        enabled: !membersTab.busy
        onClicked: membersTab.actionRequested("leave", {})
    }
}
