pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "AssistantText.js" as AssistantText
import "StoreValues.js" as Values

// The review of a proposed pack: its variants, the chosen plan's mods with
// their include toggles and, after a refinement, what changed. It only shows
// what the host passes in and reports clicks; the last result stays on screen,
// inert, while it fades out.
Item {
    id: review

    objectName: "ai-pack-review"

    property Main store
    property var plan: null
    property var variants: []
    property var previousPlan: null
    property var selected: []
    property int selectedIndex: 0
    property int requestedCount: 12
    property bool busy: false
    property bool changesExpanded: true

    signal chosen(int index)
    signal toggled(string projectId)

    readonly property var emptySnapshot: ({ plan: null, variants: [], previousPlan: null, selected: [],
                                            selectedIndex: 0, requestedCount: 0 })
    readonly property var snapshot: present(plan)
        ? { plan: plan, variants: Values.toList(variants), previousPlan: present(previousPlan) ? previousPlan : null,
            selected: Values.toList(selected), selectedIndex: selectedIndex, requestedCount: requestedCount }
        : null
    readonly property var content: present(presence.displayed) ? presence.displayed : emptySnapshot
    readonly property var contentPlan: present(content.plan) ? content.plan : null
    readonly property var contentMods: modsOf(contentPlan)
    readonly property var previousMods: modsOf(content.previousPlan)
    readonly property bool comparing: contentPlan !== null && present(content.previousPlan)
    readonly property var added: comparing ? missingFrom(contentMods, previousMods) : []
    readonly property var removed: comparing ? missingFrom(previousMods, contentMods) : []
    readonly property int kept: contentPlan !== null ? contentMods.length - added.length : 0
    readonly property bool retained: presence.retained
    readonly property bool settled: presence.settled && changeList.settled
    readonly property real changeHeight: changeList.visible ? changeList.height : 0
    readonly property real changeContentHeight: changeList.implicitHeight

    function present(value: var): bool {
        return value !== null && value !== undefined
    }

    function modsOf(variant) {
        return Values.isMap(variant) ? Values.toList(variant.mods) : []
    }

    // The mods of `from` whose projectId no mod of `other` has, in `from`'s order.
    function missingFrom(from: var, other: var): var {
        const ids = other.map(mod => Values.isMap(mod) ? mod.projectId : undefined)
        return from.filter(mod => ids.indexOf(Values.isMap(mod) ? mod.projectId : undefined) < 0)
    }

    function modWord(count: var): var {
        return review.store.requests.plural("copy.instanceAssistant.mod", count)
    }

    function summary(variant, index) {
        const count = modsOf(variant).length
        const own = Values.isMap(variant) ? Number(variant.requestedCount) || 0 : 0
        const total = own > 0 ? own : content.requestedCount
        // The form follows the mods found ("{count}"); the total asked for fills "{total}".
        const text = AssistantText.fillFirst(review.store.requests.plural("assistant.modsCount", count), { total: total })
        return index === 0 ? text + review.store.t("assistant.recommended") : text
    }

    function included(projectId: var): bool {
        return Values.toList(content.selected).indexOf(projectId) >= 0
    }

    onPreviousPlanChanged: {
        if (present(plan))
            changesExpanded = true
    }

    implicitHeight: column.implicitHeight
    opacity: presence.alpha
    enabled: present(plan) && !busy
    transform: Translate { y: presence.offset }

    ResultPresence {
        id: presence
        value: review.snapshot
    }

    ColumnLayout {
        id: column
        width: review.width
        spacing: 18

        GridLayout {
            id: variantGrid
            objectName: "ai-pack-variants"
            Layout.fillWidth: true
            columns: review.content.variants.length === 1 ? 1 : 2
            rowSpacing: 10
            columnSpacing: 10
            uniformCellHeights: true
            uniformCellWidths: true
            visible: review.content.variants.length > 0

            Repeater {
                model: review.content.variants.length

                AbstractButton {
                    id: card

                    required property int index
                    readonly property var variant: Values.isMap(review.content.variants[index])
                                                   ? review.content.variants[index] : ({})
                    readonly property var mods: review.modsOf(variant)
                    readonly property bool chosenCard: review.content.selectedIndex === index
                    readonly property int cursor: hoverCursor.cursorShape

                    objectName: "ai-pack-variant-" + index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    padding: 15
                    hoverEnabled: true
                    enabled: !review.busy
                    implicitHeight: cardBody.implicitHeight + 30
                    checkable: false
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: chosenCard
                    Accessible.name: String(variant.name || "") + ", " + String(variant.gameVersion || "") + ", "
                                     + String(variant.loader || "")
                    onClicked: review.chosen(index)

                    transform: Translate {
                        y: card.down ? 1 : card.hovered ? -2 : 0
                        Behavior on y {
                            enabled: UiMotion.enabled
                            NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                        }
                    }

                    HoverHandler {
                        id: hoverCursor
                        cursorShape: card.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }

                    background: Rectangle {
                        radius: UiTheme.radius(14)
                        color: card.chosenCard ? UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.05)
                             : card.hovered ? UiTheme.hover : UiTheme.surface
                        border.width: 1
                        border.color: card.visualFocus || card.chosenCard ? UiTheme.edge : UiTheme.line
                        Behavior on color {
                            enabled: UiMotion.enabled
                            ColorAnimation { duration: UiMotion.duration(180) }
                        }
                    }

                    contentItem: ColumnLayout {
                        id: cardBody
                        spacing: 9

                        RowLayout {
                            spacing: 6
                            Layout.fillWidth: true

                            Repeater {
                                model: Math.min(3, card.mods.length)

                                ContentImage {
                                    required property int index
                                    store: review.store
                                    source: AssistantText.iconSource(Values.isMap(card.mods[index]) ? card.mods[index].icon : "")
                                    Layout.preferredWidth: 32
                                    Layout.preferredHeight: 32
                                }
                            }
                            Item { Layout.fillWidth: true; Layout.preferredHeight: 32 }
                            Glyph {
                                name: "check"
                                color: UiTheme.accent
                                visible: card.chosenCard
                            }
                        }

                        ReviewText {
                            Layout.fillWidth: true
                            text: String(card.variant.name || "")
                            font.pixelSize: 17
                            font.weight: 650
                        }

                        RowLayout {
                            spacing: 8
                            Chip { text: String(card.variant.gameVersion || "") }
                            Chip { text: AssistantText.loaderName(card.variant.loader) }
                        }

                        ReviewText {
                            objectName: "ai-pack-variant-summary"
                            Layout.fillWidth: true
                            text: review.summary(card.variant, card.index)
                            font.pixelSize: 14
                            color: UiTheme.muted
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 18

            ReviewText {
                Layout.fillWidth: true
                text: review.contentPlan && review.contentPlan.description ? String(review.contentPlan.description) : ""
                font.pixelSize: 15
                color: UiTheme.muted
            }

            Row {
                spacing: 3
                Layout.alignment: Qt.AlignVCenter

                VynText {
                    objectName: "ai-pack-included-count"
                    anchors.baseline: word.baseline
                    text: String(review.content.selected.length)
                    font.pixelSize: 23
                    font.weight: 650
                    color: UiTheme.accent
                }
                VynText {
                    id: word
                    objectName: "ai-pack-included-word"
                    text: review.modWord(review.content.selected.length)
                    font.pixelSize: 14
                    font.weight: 650
                    color: UiTheme.accent
                }
            }
        }

        ReviewText {
            objectName: "ai-pack-unchanged"
            Layout.fillWidth: true
            visible: review.comparing && review.added.length === 0 && review.removed.length === 0
            text: review.store.t("interface.contentUnchanged")
            font.pixelSize: 15
            color: UiTheme.muted
        }

        Rectangle {
            id: changePanel
            objectName: "ai-pack-changes"
            Layout.fillWidth: true
            visible: review.comparing && (review.added.length > 0 || review.removed.length > 0)
            implicitHeight: changeColumn.implicitHeight
            color: UiTheme.surface
            radius: UiTheme.radius(12)
            border.width: 1
            border.color: UiTheme.line

            ColumnLayout {
                id: changeColumn
                width: parent.width
                spacing: 0

                AbstractButton {
                    id: changeHeader
                    objectName: "ai-pack-changes-header"
                    Layout.fillWidth: true
                    implicitHeight: 50
                    leftPadding: 15
                    rightPadding: 15
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.checkable: true
                    Accessible.checked: review.changesExpanded
                    Accessible.name: review.store.t("interface.contentChanges")
                    onClicked: review.changesExpanded = !review.changesExpanded

                    HoverHandler { cursorShape: Qt.PointingHandCursor }

                    background: Rectangle {
                        radius: UiTheme.radius(12)
                        color: changeHeader.hovered ? UiTheme.hover : "transparent"
                    }

                    contentItem: RowLayout {
                        spacing: 10

                        Glyph { name: "refresh" }
                        VynText {
                            Layout.fillWidth: true
                            text: review.store.t("interface.contentChanges")
                            font.weight: 650
                            elide: Text.ElideRight
                        }
                        VynText {
                            objectName: "ai-pack-added-count"
                            text: "+" + review.added.length
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                        VynText {
                            objectName: "ai-pack-removed-count"
                            text: "\u2212" + review.removed.length
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                        Glyph {
                            name: "chevron-down"
                            rotation: review.changesExpanded ? 180 : 0
                            Behavior on rotation {
                                enabled: UiMotion.enabled
                                NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                            }
                        }
                    }
                }

                Collapse {
                    id: changeList
                    Layout.fillWidth: true
                    expanded: review.changesExpanded

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 15
                        Layout.rightMargin: 15
                        Layout.bottomMargin: 15
                        spacing: 14

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 14
                            uniformCellSizes: true

                            ChangeGroup {
                                objectName: "ai-pack-added"
                                mods: review.added
                                heading: review.store.t("copy.packChanges.willBeAdded")
                                glyph: "plus"
                                tint: UiTheme.success
                            }
                            ChangeGroup {
                                objectName: "ai-pack-removed"
                                mods: review.removed
                                heading: review.store.t("copy.packChanges.willBeRemoved")
                                glyph: "minus"
                                tint: UiTheme.danger
                            }
                        }

                        ReviewText {
                            objectName: "ai-pack-kept"
                            Layout.fillWidth: true
                            text: review.store.t("interface.kept") + " " + review.kept + " " + review.modWord(review.kept)
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                    }
                }
            }
        }

        Flickable {
            id: modScroll
            objectName: "ai-pack-mod-list"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(modColumn.implicitHeight, 310)
            contentWidth: width
            contentHeight: modColumn.implicitHeight
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: modColumn
                width: modScroll.width
                spacing: 8

                Repeater {
                    model: review.contentMods.length

                    PlanModRow {
                        id: row

                        required property int index

                        mod: Values.isMap(review.contentMods[index]) ? review.contentMods[index] : ({})
                        included: review.included(mod.projectId)
                        objectName: "ai-pack-mod-" + mod.projectId
                        width: modColumn.width
                        store: review.store
                        enabled: !review.busy
                        fill: UiTheme.mix(UiTheme.surface, UiTheme.accent, included ? 0.015 : 0)
                        edgeColor: visualFocus ? UiTheme.accent
                                   : included ? UiTheme.mix(UiTheme.line, UiTheme.accent, 0.25) : UiTheme.line
                        onClicked: review.toggled(String(mod.projectId))
                        mark: Rectangle {
                            implicitWidth: 26
                            implicitHeight: 26
                            radius: 7
                            color: "transparent"
                            border.width: 1
                            border.color: UiTheme.edge

                            Glyph {
                                objectName: "ai-pack-mod-mark"
                                anchors.centerIn: parent
                                name: row.included ? "check" : "package-add"
                                color: UiTheme.muted
                            }
                        }
                    }
                }
            }
        }
    }

    component Chip: Rectangle {
        property alias text: chipText.text

        implicitWidth: chipText.implicitWidth + 14
        implicitHeight: chipText.implicitHeight + 6
        radius: UiTheme.radius(6)
        color: UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.05)

        VynText {
            id: chipText
            objectName: "ai-pack-chip"
            anchors.centerIn: parent
            font.pixelSize: 14
            color: UiTheme.muted
        }
    }

    component ChangeGroup: ColumnLayout {
        id: group

        property var mods: []
        property string heading: ""
        property string glyph: ""
        property color tint: UiTheme.text

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        visible: mods.length > 0
        spacing: 7

        RowLayout {
            spacing: 7
            Layout.fillWidth: true

            Glyph { name: group.glyph; color: group.tint }
            ReviewText {
                Layout.fillWidth: true
                text: group.heading + " " + group.mods.length
                font.pixelSize: 15
                font.weight: 650
                color: group.tint
            }
        }

        Repeater {
            model: group.mods

            ReviewText {
                required property var modelData
                Layout.fillWidth: true
                text: AssistantText.modTitle(modelData)
                font.pixelSize: 15
            }
        }
    }
}
