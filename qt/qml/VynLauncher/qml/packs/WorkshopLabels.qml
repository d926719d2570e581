pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The pack workshop's words: its tabs, what a running call and a history entry
// are called, a member's role, and the rows the members and history tabs show.
QtObject {
    id: labels

    // Its words and their language.
    required property RequestRouter router

    readonly property var sections: [
        { id: "files", label: "ui.contents", glyph: "folder" },
        { id: "proposals", label: "copy.packWorkshop.changes", glyph: "mods" },
        { id: "members", label: "ui.members", glyph: "user-add" },
        { id: "history", label: "copy.packWorkshop.history", glyph: "refresh" }
    ]
    readonly property var operationLabels: ({
        get: "copy.packWorkshop.openingModpack",
        create: "copy.packWorkshop.preparingSharedModpackContent",
        "import": "copy.packWorkshop.installingAgreedContent",
        accept: "copy.packWorkshop.acceptingInvitation",
        decline: "copy.packWorkshop.decliningInvitation",
        propose: "copy.packWorkshop.identifyingVersionsAndSubmittingProposal",
        vote: "copy.packWorkshop.savingVote",
        approve: "copy.packWorkshop.acceptingChanges",
        reject: "copy.packWorkshop.decliningProposal",
        invite: "copy.packWorkshop.invitingFriend",
        remove: "copy.packWorkshop.removingMember",
        role: "copy.packWorkshop.changingRole",
        leave: "copy.packWorkshop.leavingModpack",
        "delete": "copy.packWorkshop.deletingSharedModpack"
    })
    readonly property var historyLabels: ({
        create: "copy.packWorkshop.modpackCreated",
        accept: "copy.packWorkshop.invitationAccepted",
        decline: "copy.packWorkshop.invitationDeclined",
        propose: "copy.packWorkshop.contentProposed",
        vote: "copy.packWorkshop.voteChanged",
        approve: "copy.packWorkshop.changesAccepted",
        reject: "copy.packWorkshop.proposalDeclined",
        invite: "copy.packWorkshop.invitationSent",
        remove: "copy.packWorkshop.memberRemoved",
        role: "copy.packWorkshop.roleChanged",
        leave: "copy.packWorkshop.memberLeft"
    })

    readonly property var roleOptions: [
        { value: "editor", label: labels.roleLabel("editor") },
        { value: "viewer", label: labels.roleLabel("viewer") }
    ]

    function roleLabel(role: var): var {
        return labels.router.t(role === "owner" ? "copy.packWorkshop.author"
                 : role === "viewer" ? "copy.packWorkshop.observer" : "copy.packWorkshop.member")
    }

    function historyLabel(action: var): var {
        const key = historyLabels[action]
        return key ? labels.router.t(key) : Rules.text(action)
    }

    function operationLabel(operation: var): var {
        return labels.router.t(operationLabels[operation] || "copy.packWorkshop.openingModpack")
    }

    function historyWhen(at: var): var {
        const when = Rules.historyTime(at)
        if (!when)
            return ""
        const locale = router ? router.translations : null
        const language = locale && locale.language ? locale.language : "en"
        return when.toLocaleString(Qt.locale(language), Locale.ShortFormat)
    }

    // Only the owner manages others, never themselves.
    function memberRows(members: var, owner: var, accountId: var): var {
        return Values.toList(members).map(item => {
            const member = Values.isMap(item) ? item : ({})
            return { member: member, managed: owner && Rules.text(member.id) !== accountId, role: labels.roleLabel(member.role) }
        })
    }

    // Newest first.
    function historyRows(history: var): var {
        return Values.toList(history).slice().reverse().map(item => {
            const entry = Values.isMap(item) ? item : ({})
            return { entry: entry, label: labels.historyLabel(entry.action), when: labels.historyWhen(entry.at) }
        })
    }
}
