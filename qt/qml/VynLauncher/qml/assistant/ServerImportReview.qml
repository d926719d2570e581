pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// What the inspection of a server found and, once the assistant has built a
// plan from its published list, the plan's variants and mods with their
// include toggles. It follows its inputs live and reports clicks only.
Item {
    id: review

    objectName: "ai-server-review"

    property Main store
    property var report: null
    property var variants: []
    property var plan: null
    property var selected: []
    property int selectedIndex: 0
    property bool busy: false

    signal chosen(int index)
    signal toggled(string projectId)

    readonly property bool hasReport: Values.isMap(report)
    readonly property var published: hasReport ? Values.toList(report.advertisedMods) : []
    readonly property string modListError: hasReport && report.modListError ? String(report.modListError) : ""
    readonly property var variantList: Values.toList(variants)
    readonly property var planMods: Values.isMap(plan) ? Values.toList(plan.mods) : []
    readonly property var selectedList: Values.toList(selected)
    readonly property var facts: {
        if (!hasReport)
            return []
        const version = report.advertisedVersion ? String(report.advertisedVersion) : ""
        const loader = report.loader === undefined || report.loader === null ? "" : String(report.loader)
        return [
            { label: review.store.t("interface.versionInStatus"),
              value: version !== "" ? version : review.store.t("copy.minecraftLauncher.notSpecified") },
            { label: review.store.t("interface.loaderInStatus"),
              value: loader === "unknown" ? review.store.t("copy.serverImport.notSpecified") : loader },
            { label: review.store.t("interface.publishedMods"),
              value: modListError !== "" ? review.store.t("copy.serverImport.notRead")
                   : published.length > 0 ? String(published.length) : review.store.t("copy.serverImport.noListProvided") }
        ]
    }

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: review.width
        spacing: 18

        Rectangle {
            objectName: "ai-server-card"
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 46
            color: UiTheme.surface
            radius: UiTheme.radius(16)
            border.width: 1
            border.color: UiTheme.line

            ColumnLayout {
                id: cardColumn
                x: 23
                y: 23
                width: parent.width - 46
                spacing: 18

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    Glyph {
                        name: "globe"
                        size: 28
                        color: UiTheme.accent
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 8

                        ReviewText {
                            objectName: "ai-server-address"
                            Layout.fillWidth: true
                            text: review.hasReport && review.report.address ? String(review.report.address) : ""
                            font.pixelSize: 22
                            font.weight: 650
                            wrapMode: Text.WrapAnywhere
                        }
                        ReviewText {
                            objectName: "ai-server-motd"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: review.hasReport && review.report.motd ? String(review.report.motd) : ""
                            font.pixelSize: 16
                            font.weight: Font.Normal
                            color: UiTheme.muted
                            lines: 1.6
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    spacing: 14
                    visible: review.facts.length > 0

                    Repeater {
                        model: review.facts

                        RowLayout {
                            id: fact
                            objectName: "ai-server-fact"
                            required property string label
                            required property string value
                            Layout.fillWidth: true
                            spacing: 20
                            uniformCellSizes: true

                            VynText {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: fact.label
                                font.pixelSize: 15
                                font.weight: Font.Normal
                                color: UiTheme.muted
                                wrapMode: Text.Wrap
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 24
                            }
                            VynText {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: fact.value
                                font.pixelSize: 16
                                font.weight: Font.Normal
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.WrapAnywhere
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 24
                            }
                        }
                    }
                }

                ReviewText {
                    objectName: "ai-server-list-error"
                    Layout.fillWidth: true
                    visible: review.modListError !== ""
                    text: review.store.t("interface.theModListWasReceivedButItsFormatWas")
                    font.pixelSize: 15
                    color: UiTheme.danger
                }

                ReviewText {
                    objectName: "ai-server-truncated"
                    Layout.fillWidth: true
                    visible: review.hasReport && review.report.truncated === true
                    text: review.store.t("interface.theServerSentATruncatedModList")
                    font.pixelSize: 15
                    color: UiTheme.muted
                }

                // A flow laid out from measured widths; only the chips near the
                // visible part are made, so a list of a thousand stays light.
                Flickable {
                    id: chipScroll
                    objectName: "ai-server-chips"

                    readonly property real chipHeight: 31
                    readonly property real gap: 7
                    // Measured once per list; the flow below only places them.
                    readonly property var measured: review.published.map(entry => {
                        const label = String(entry)
                        return { label: label, width: Math.ceil(chipMetrics.advanceWidth(label)) + 1 + 18 }
                    })
                    readonly property var layout: {
                        const places = []
                        const room = width
                        if (room <= 0)
                            return { places: places, height: 0 }
                        let x = 0
                        let y = 0
                        for (const chip of measured) {
                            const wide = Math.min(chip.width, room)
                            if (x > 0 && x + wide > room) {
                                x = 0
                                y += chipHeight + gap
                            }
                            places.push({ x: x, y: y, width: wide, label: chip.label })
                            x += wide + gap
                        }
                        return { places: places, height: places.length > 0 ? y + chipHeight : 0 }
                    }
                    readonly property var shownChips: {
                        const top = contentY - height
                        const bottom = contentY + 2 * Math.max(height, 160)
                        return layout.places.filter(place => place.y + chipHeight >= top && place.y <= bottom)
                    }

                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    Layout.preferredHeight: Math.min(layout.height, 160)
                    visible: review.published.length > 0
                    contentWidth: width
                    contentHeight: layout.height
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    FontMetrics {
                        id: chipMetrics
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(14)
                        font.weight: Font.Normal
                    }

                    Repeater {
                        model: chipScroll.shownChips

                        Rectangle {
                            id: chip
                            // The place, for its label, which `label` names the text of.
                            required property var modelData
                            objectName: "ai-server-chip"
                            readonly property alias label: chipText

                            // Placed by the layout above.
                            required x
                            required y
                            required width
                            height: chipScroll.chipHeight
                            radius: UiTheme.radius(6)
                            color: UiTheme.raised
                            border.width: 1
                            border.color: UiTheme.line

                            VynText {
                                id: chipText
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, chip.width - 18)
                                text: chip.modelData.label
                                font: chipMetrics.font
                                color: UiTheme.muted
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                }

                ReviewText {
                    objectName: "ai-server-no-list"
                    Layout.fillWidth: true
                    visible: review.hasReport && review.published.length === 0 && review.modListError === ""
                    text: review.store.t("interface.requiredModsCannotBeDeterminedFromTheStatusIf")
                    font.pixelSize: 15
                    color: UiTheme.muted
                    lines: 1.6
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: review.variantList.length > 1
            uniformCellSizes: true

            Repeater {
                model: review.variantList.length > 1 ? review.variantList.length : 0

                VynButton {
                    required property int index
                    objectName: "ai-server-variant-" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: Values.isMap(review.variantList[index]) && review.variantList[index].name
                          ? String(review.variantList[index].name) : ""
                    selected: index === review.selectedIndex
                    enabled: !review.busy
                    onClicked: review.chosen(index)
                }
            }
        }

        Column {
            objectName: "ai-server-mods"
            Layout.fillWidth: true
            spacing: 8
            visible: Values.isMap(review.plan)

            Repeater {
                model: Values.isMap(review.plan) ? review.planMods.length : 0

                PlanModRow {
                    id: row

                    required property int index

                    mod: Values.isMap(review.planMods[index]) ? review.planMods[index] : ({})
                    included: review.selectedList.indexOf(mod.projectId) >= 0
                    objectName: "ai-server-mod-" + mod.projectId
                    width: parent.width
                    store: review.store
                    enabled: !review.busy
                    minimumHeight: 72
                    iconSize: 40
                    titleSize: 16
                    textSpacing: 4
                    spacing: 12
                    edgeColor: visualFocus || included ? UiTheme.edge : UiTheme.line
                    onClicked: review.toggled(String(mod.projectId))
                    mark: Glyph {
                        objectName: "ai-server-mod-mark"
                        name: row.included ? "check" : "plus"
                        color: row.included ? UiTheme.accent : UiTheme.muted
                    }
                }
            }
        }

        ReviewText {
            objectName: "ai-server-closing"
            Layout.fillWidth: true
            visible: review.published.length > 0
            text: review.store.t("interface.thePublishedListMayBeIncompleteCheckServerRequirements")
            font.pixelSize: 15
            color: UiTheme.muted
            lines: 1.6
        }
    }
}
