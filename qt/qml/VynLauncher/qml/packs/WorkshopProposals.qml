pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The proposals tab of the pack workshop: the composer (catalogue or a local
// copy) and the cards of the latest proposals with their votes. Every action
// goes through the dialog's `run`; the buttons only mirror the rights the
// core enforces.
ColumnLayout {
    id: tabBody

    // What the tab shows of the dialog; what it changes goes back as signals
    // (the dialog names this file, so this one cannot name the dialog).
    required property Main store
    required property WorkshopMetadata details
    required property var pack
    required property bool busy
    required property bool editor
    required property bool owner
    required property bool opened
    required property bool reviewing
    required property bool proposing
    required property string tab
    required property string source
    required property string candidate
    required property string message
    required property string accountId
    required property int limit
    required property var expanded
    required property var candidates

    signal proposingToggled(string firstCandidate)
    signal sourceChosen(string source)
    signal candidateChosen(string id)
    signal messageEdited(string text)
    signal foldsToggled(var folds)
    signal moreRequested()
    signal actionRequested(string action, var args)
    signal catalogSubmitted(var pack)

    readonly property alias composer: composerCollapse
    readonly property alias composerBody: composerBody
    readonly property alias catalog: proposalCatalog
    readonly property var proposals: pack ? Values.toList(pack.proposals).filter(Values.isMap) : []
    readonly property var shown: proposals.slice(Math.max(0, proposals.length - limit)).reverse()
    readonly property int threshold: pack ? Number(pack.threshold) || 0 : 0

    spacing: 16

    function startProposing(): void {
        const first = Values.toList(candidates)[0]
        proposingToggled(first && first.id !== undefined ? String(first.id) : "")
    }

    function flip(id: var): void {
        const copy = Object.assign({}, expanded)
        copy[id] = !copy[id]
        foldsToggled(copy)
    }

    function statusLabel(status: var): var {
        return tabBody.store.t(status === "open" ? "copy.packWorkshop.voting"
                 : status === "accepted" ? "copy.packWorkshop.accepted" : "copy.packWorkshop.declined")
    }

    function changeGlyph(change: var): var {
        return change.before && change.after ? "refresh" : change.after ? "plus" : "close"
    }

    function changeLabel(change: var): var {
        return tabBody.store.t(change.before && change.after ? "copy.packWorkshop.changed"
                 : change.after ? "copy.packUpdates.added" : "copy.packUpdates.removed")
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        VynText {
            Layout.fillWidth: true
            text: tabBody.store.t("interface.contentProposals")
            font.weight: 650
        }
        VynButton {
            visible: tabBody.editor
            text: tabBody.store.t("interface.propose")
            glyph: "plus"
            enabled: !tabBody.busy
            onClicked: tabBody.startProposing()
        }
    }

    Collapse {
        id: composerCollapse
        Layout.fillWidth: true
        expanded: tabBody.proposing

        PanelSurface {
            id: composerBody
            Layout.fillWidth: true
            implicitHeight: composerColumn.implicitHeight + 36
            color: UiTheme.surface
            radius: UiTheme.radius(14)
            border.color: UiTheme.line

            ColumnLayout {
                id: composerColumn
                anchors.fill: parent
                anchors.margins: 18
                spacing: 0

                Row {
                    Layout.bottomMargin: 16
                    spacing: 8
                    WorkshopTab {
                        text: tabBody.store.t("interface.fromCatalog")
                        glyph: "search"
                        selected: tabBody.source === "catalog"
                        enabled: !tabBody.busy
                        onClicked: tabBody.sourceChosen("catalog")
                    }
                    WorkshopTab {
                        text: tabBody.store.t("interface.fromLocalCopy")
                        glyph: "folder"
                        selected: tabBody.source === "instance"
                        enabled: !tabBody.busy
                        onClicked: tabBody.sourceChosen("instance")
                    }
                }

                WorkshopCatalog {
                    id: proposalCatalog
                    Layout.fillWidth: true
                    visible: tabBody.source === "catalog"
                    store: tabBody.store
                    pack: tabBody.pack
                    reviewing: tabBody.reviewing
                    active: tabBody.opened && tabBody.tab === "proposals" && tabBody.proposing && visible
                    retainContents: tabBody.opened && tabBody.tab === "proposals" && visible && composerCollapse.visible
                    onSubmitted: value => tabBody.catalogSubmitted(value)
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: tabBody.source === "instance"
                    spacing: 14

                    VynText {
                        text: tabBody.store.t("interface.contentFromInstance")
                    }
                    Choice {
                        Layout.fillWidth: true
                        store: tabBody.store
                        label: tabBody.store.t("interface.instanceWithChanges")
                        placeholder: tabBody.store.t(tabBody.candidates.length > 0 ? "ui.chooseAnInstance"
                                                                                     : "copy.packWorkshop.noSuitableLocalCopy")
                        value: tabBody.candidate
                        options: tabBody.candidates.map(item => ({ value: Rules.text(item.id), label: Rules.text(item.name) }))
                        enabled: !tabBody.busy
                        onChosen: value => tabBody.candidateChosen(value)
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: tabBody.store.t("interface.addOrRemoveModsInYourLocalCopyAnd")
                        color: UiTheme.muted
                        wrapMode: Text.Wrap
                    }
                    VynText {
                        text: tabBody.store.t("interface.comment")
                    }
                    VynField {
                        id: commentField
                        Layout.fillWidth: true
                        text: tabBody.message
                        placeholderText: tabBody.store.t("interface.whatShouldChange")
                        maximumLength: 240
                        enabled: !tabBody.busy
                        onTextEdited: tabBody.messageEdited(text)
                    }
                    VynButton {
                        primary: true
                        text: tabBody.store.t("interface.submitProposal")
                        glyph: "arrow"
                        enabled: !tabBody.busy && tabBody.candidate !== ""
                        onClicked: tabBody.actionRequested("propose", {
                            id: tabBody.candidate,
                            packRevision: tabBody.pack ? tabBody.pack.packRevision : 0,
                            message: tabBody.message
                        })
                    }
                }
            }
        }
    }

    VynText {
        Layout.fillWidth: true
        visible: tabBody.proposals.length === 0
        text: tabBody.store.t("interface.noProposalsYet")
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    Repeater {
        model: tabBody.shown
        delegate: PanelSurface {
            id: card
            required property var modelData
            readonly property string proposalId: Rules.text(modelData.id)
            readonly property string status: Rules.text(modelData.status)
            readonly property bool open: status === "open"
            readonly property var changes: Values.toList(modelData.changes).filter(Values.isMap)
            readonly property bool unfolded: !!tabBody.expanded[proposalId]
            readonly property var votes: Values.isMap(modelData.votes) ? modelData.votes : ({})
            readonly property int myVote: Number(votes[tabBody.accountId]) || 0
            readonly property int yesCount: Values.toList(modelData.yes).length
            readonly property int noCount: Values.toList(modelData.no).length
            readonly property bool votable: !tabBody.busy && tabBody.editor && open
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 32
            color: UiTheme.raised
            radius: UiTheme.radius(15)
            border.color: UiTheme.line

            ColumnLayout {
                id: cardColumn
                anchors.fill: parent
                anchors.margins: 16
                spacing: 16

                WorkshopPerson {
                    Layout.fillWidth: true
                    store: tabBody.store
                    person: Values.isMap(card.modelData.author) ? card.modelData.author : ({})
                    tagged: true
                    detail: tabBody.statusLabel(card.status)
                }
                VynText {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: Rules.text(card.modelData.message)
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: card.unfolded ? card.changes : card.changes.slice(0, 8)
                    delegate: RowLayout {
                        id: changeRow
                        required property var modelData
                        readonly property var file: Values.isMap(modelData.after) ? modelData.after
                                                    : Values.isMap(modelData.before) ? modelData.before : ({})
                        Layout.fillWidth: true
                        spacing: 10
                        Glyph {
                            name: tabBody.changeGlyph(changeRow.modelData)
                        }
                        WorkshopFile {
                            Layout.fillWidth: true
                            store: tabBody.store
                            file: changeRow.file
                            metadata: tabBody.details.info(changeRow.file)
                        }
                        VynText {
                            text: tabBody.changeLabel(changeRow.modelData)
                            font.pixelSize: UiTheme.fontSize(14)
                            color: UiTheme.muted
                        }
                    }
                }
                VynButton {
                    visible: card.changes.length > 8
                    text: card.unfolded ? tabBody.store.t("interface.collapse")
                                        : tabBody.store.t("copy.packWorkshop.moreChangesPrefix") + (card.changes.length - 8)
                    trailingGlyph: "chevron-down"
                    onClicked: tabBody.flip(card.proposalId)
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    VynButton {
                        text: String(card.yesCount)
                        glyph: "check"
                        hint: tabBody.store.t("interface.voteFor")
                        selected: card.myVote === 1
                        enabled: card.votable
                        onClicked: tabBody.actionRequested("vote", { proposalId: card.proposalId, vote: card.myVote === 1 ? 0 : 1 })
                    }
                    VynButton {
                        text: String(card.noCount)
                        glyph: "close"
                        hint: tabBody.store.t("interface.voteAgainst")
                        selected: card.myVote === -1
                        enabled: card.votable
                        onClicked: tabBody.actionRequested("vote", { proposalId: card.proposalId, vote: card.myVote === -1 ? 0 : -1 })
                    }
                    VynText {
                        Layout.fillWidth: true
                        visible: card.open
                        text: tabBody.store.t("interface.required") + " " + tabBody.threshold + " " + tabBody.store.t("interface.for")
                        font.pixelSize: UiTheme.fontSize(14)
                        color: UiTheme.muted
                        wrapMode: Text.Wrap
                    }
                    Item {
                        Layout.fillWidth: true
                        visible: !card.open
                    }
                    VynButton {
                        visible: tabBody.owner && card.open
                        glyph: "close"
                        hint: tabBody.store.t("interface.rejectProposal")
                        enabled: !tabBody.busy
                        onClicked: tabBody.actionRequested("reject", { proposalId: card.proposalId })
                    }
                    VynButton {
                        visible: tabBody.owner && card.open
                        text: tabBody.store.t("ui.approve")
                        glyph: "check"
                        enabled: !tabBody.busy && card.yesCount >= tabBody.threshold
                        onClicked: tabBody.actionRequested("approve", { proposalId: card.proposalId })
                    }
                }
            }
        }
    }

    VynButton {
        visible: tabBody.proposals.length > tabBody.limit
        text: tabBody.store.t("interface.moreProposals")
        onClicked: tabBody.moreRequested()
    }
}
