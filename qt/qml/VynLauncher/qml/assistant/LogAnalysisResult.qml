pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The analysis of a game log: a summary, the probable causes with their
// evidence, the steps to take and the proposed mod changes, each with one
// action button. The view only raises `action`; the host carries it out. The
// last result stays on screen, inert, while it fades out.
Item {
    id: view

    property Main store
    property var result: null
    property bool busy: false
    property bool reviewExpanded: false

    signal action(var change)

    readonly property bool retained: presence.retained
    readonly property var contentResult: presence.retained ? presence.displayed : null
    readonly property bool settled: presence.settled && changesSettled()
    readonly property var causes: listOf("causes")
    readonly property var steps: listOf("steps")
    readonly property var changes: listOf("changes")

    readonly property var confidences: ({
        high: { key: "assistant.logEvidence", color: "#d7b66e" },
        medium: { key: "assistant.possibleCause", color: "" }
    })
    readonly property var operations: ({
        install: { glyph: "download", key: "assistant.findCompatible", actionGlyph: "search" },
        update: { glyph: "refresh", key: "assistant.chooseVersion", actionGlyph: "arrow" },
        disable: { glyph: "close", key: "assistant.checkDisable", actionGlyph: "arrow" },
        remove: { glyph: "trash", key: "assistant.checkRemove", actionGlyph: "arrow" }
    })
    readonly property var unknownOperation: ({ glyph: "alert", key: "assistant.needsCheck", actionGlyph: "arrow" })

    function text(record: var, field: var): string {
        if (!Values.isMap(record) || record[field] === undefined || record[field] === null)
            return ""
        return String(record[field])
    }

    function listOf(field: var): var {
        return Values.isMap(contentResult) ? Values.toList(contentResult[field]) : []
    }

    function own(table, name) {
        return typeof name === "string" && Object.prototype.hasOwnProperty.call(table, name) ? table[name] : null
    }

    function confidence(record) {
        const entry = own(confidences, Values.isMap(record) ? record.confidence : undefined)
        return entry ? entry : { key: "assistant.needsCheck", color: "" }
    }

    function operation(record) {
        const entry = own(operations, Values.isMap(record) ? record.operation : undefined)
        return entry ? entry : unknownOperation
    }

    function known(record) {
        return own(operations, Values.isMap(record) ? record.operation : undefined) !== null
    }

    // The first change card whose excerpt still moves keeps the view unsettled.
    function changesSettled(): bool {
        void changeCards.count
        for (let index = 0; index < changeCards.count; ++index) {
            const card = changeCards.itemAt(index) as Card
            if (card && !card.excerptSettled)
                return false
        }
        return true
    }

    implicitHeight: column.implicitHeight
    opacity: presence.alpha
    enabled: Values.isMap(result) && !busy
    transform: Translate { y: presence.offset }

    ResultPresence {
        id: presence
        value: Values.isMap(view.result) ? view.result : null
    }

    ColumnLayout {
        id: column
        width: view.width
        spacing: 18

        VynText {
            objectName: "ai-log-summary"
            Layout.fillWidth: true
            text: view.text(view.contentResult, "summary")
            wrapMode: Text.Wrap
            font.pixelSize: UiTheme.fontSize(23)
            font.weight: 650
        }

        Repeater {
            model: view.causes

            Card {
                id: causeCard
                required property var modelData
                readonly property var look: view.confidence(modelData)
                readonly property string evidence: view.text(modelData, "evidence")
                objectName: "ai-log-cause"

                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true

                    Glyph {
                        objectName: "ai-log-confidence-glyph"
                        name: "alert"
                        color: causeCard.look.color !== "" ? causeCard.look.color : UiTheme.muted
                    }
                    VynText {
                        objectName: "ai-log-confidence"
                        Layout.fillWidth: true
                        text: view.store.t(causeCard.look.key)
                        wrapMode: Text.Wrap
                        font.pixelSize: UiTheme.fontSize(14)
                        color: causeCard.look.color !== "" ? causeCard.look.color : UiTheme.muted
                    }
                }
                VynText {
                    Layout.fillWidth: true
                    text: view.text(causeCard.modelData, "title")
                    wrapMode: Text.Wrap
                    font.pixelSize: UiTheme.fontSize(16)
                    font.weight: 650
                }
                Rectangle {
                    Layout.fillWidth: true
                    visible: causeCard.evidence !== ""
                    implicitHeight: causeEvidence.implicitHeight + 24
                    color: UiTheme.base
                    radius: UiTheme.radius(8)

                    Evidence {
                        id: causeEvidence
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: causeCard.evidence
                    }
                }
            }
        }

        Repeater {
            model: view.steps

            RowLayout {
                id: step
                required property var modelData
                required property int index
                objectName: "ai-log-step"
                Layout.fillWidth: true
                spacing: 12

                Rectangle {
                    id: badge
                    objectName: "ai-log-step-badge"
                    readonly property string number: String(step.index + 1)
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    radius: 7
                    color: UiTheme.raised
                    border.width: 1
                    border.color: UiTheme.line

                    VynText {
                        anchors.centerIn: parent
                        text: badge.number
                        color: UiTheme.accent
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }
                VynText {
                    Layout.fillWidth: true
                    text: step.modelData === undefined || step.modelData === null ? "" : String(step.modelData)
                    wrapMode: Text.Wrap
                    font.pixelSize: UiTheme.fontSize(16)
                }
            }
        }

        VynText {
            objectName: "ai-log-changes-heading"
            Layout.fillWidth: true
            visible: view.changes.length > 0
            text: view.store.t("assistant.modChanges")
            font.pixelSize: UiTheme.fontSize(20)
            font.weight: 650
        }

        Repeater {
            id: changeCards
            model: view.changes

            Card {
                id: changeCard
                required property var modelData
                readonly property var look: view.operation(modelData)
                readonly property string evidence: view.text(modelData, "evidence")
                excerptSettled: excerpt.settled
                readonly property alias expanded: excerpt.expanded
                // Follows the host until the player opens or closes this card's excerpt.
                property bool detached: false
                property bool ownExpanded: false
                objectName: "ai-log-change"

                function toggleExcerpt(): void {
                    ownExpanded = !excerpt.expanded
                    detached = true
                }

                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true

                    Glyph { objectName: "ai-log-operation-glyph"; name: changeCard.look.glyph }
                    VynText {
                        Layout.fillWidth: true
                        text: view.text(changeCard.modelData, "title")
                        wrapMode: Text.Wrap
                        font.pixelSize: UiTheme.fontSize(16)
                        font.weight: Font.DemiBold
                    }
                }
                VynText {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: view.text(changeCard.modelData, "reason")
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(15)
                }
                VynButton {
                    objectName: "ai-log-excerpt-toggle"
                    visible: changeCard.evidence !== ""
                    leftPadding: 0
                    background: Item {}
                    text: view.store.t("assistant.logExcerpt")
                    glyph: excerpt.expanded ? "chevron-up" : "chevron-down"
                    onClicked: changeCard.toggleExcerpt()
                }
                Collapse {
                    id: excerpt
                    Layout.fillWidth: true
                    expanded: changeCard.detached ? changeCard.ownExpanded : view.reviewExpanded

                    Evidence {
                        Layout.fillWidth: true
                        text: changeCard.evidence
                    }
                }
                VynButton {
                    objectName: "log-mod-action"
                    text: view.store.t(changeCard.look.key)
                    glyph: changeCard.look.actionGlyph
                    enabled: !view.busy && view.known(changeCard.modelData)
                    onClicked: view.action(changeCard.modelData)
                }
            }
        }
    }

    component Card: Rectangle {
        default property alias cardContent: cardColumn.data
        // A change card binds this to its excerpt's motion; the view waits for all of them.
        property bool excerptSettled: true

        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 32
        color: UiTheme.surface
        radius: UiTheme.radius(12)
        border.width: 1
        border.color: UiTheme.line

        ColumnLayout {
            id: cardColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
        }
    }

    // A log excerpt: selectable, never editable, and never read as markup.
    component Evidence: TextEdit {
        objectName: "ai-log-evidence"
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: UiTheme.muted
        selectionColor: UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.4)
        selectedTextColor: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(14)
    }
}
