pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The catalogue's answers, each with its chosen version and the button that
// adds it to the proposal or takes it out again.
ScrollView {
    id: hitScroll

    required property Main store
    required property var hits
    // The chosen row of each hit, or null, in the same order.
    required property var rows
    required property string kind
    required property bool busy
    required property bool storeBusy
    // Whether one more project may be chosen.
    required property bool roomLeft

    signal addRequested(var hit)
    signal removeRequested(var row)
    signal versionChosen(var row, string versionId)

    // The list grows with its answers up to a height, then scrolls.
    Layout.preferredHeight: Math.min(360, hitColumn.implicitHeight)
    clip: true
    contentWidth: availableWidth

    Column {
        id: hitColumn
        width: hitScroll.availableWidth
        spacing: 8

        Repeater {
            model: hitScroll.hits
            delegate: PanelSurface {
                id: hitCard
                required property var modelData
                required property int index
                // The hits and their rows change together; either may come first.
                readonly property var row: hitScroll.rows[index] ?? null
                readonly property string title: Rules.text(modelData.title)
                width: hitColumn.width
                implicitHeight: hitRow.implicitHeight + 24
                radius: UiTheme.radius(12)
                color: UiTheme.surface
                border.color: UiTheme.line

                RowLayout {
                    id: hitRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12

                    WorkshopFile {
                        Layout.fillWidth: true
                        store: hitScroll.store
                        file: ({
                            projectId: Rules.text(hitCard.modelData.project_id),
                            versionId: hitCard.row ? hitCard.row.versionId : "",
                            kind: hitScroll.kind,
                            title: hitCard.title
                        })
                        metadata: ({ icon: hitCard.modelData.icon_url ? String(hitCard.modelData.icon_url) : "" })
                    }
                    Choice {
                        id: versionChoice
                        objectName: "workshop-catalog-version-" + Rules.text(hitCard.modelData.project_id)
                        Layout.preferredWidth: 190
                        visible: !!hitCard.row
                        store: hitScroll.store
                        label: hitScroll.store.t("copy.migrationReview.versionPrefix") + hitCard.title
                        options: hitCard.row ? Values.toList(hitCard.row.versions).map(version => ({
                            value: Rules.text(version.id), label: Rules.text(version.version_number)
                        })) : []
                        value: hitCard.row ? hitCard.row.versionId : ""
                        enabled: !hitScroll.busy
                        background: Rectangle {
                            color: "transparent"
                            radius: UiTheme.radius(9)
                            border.width: versionChoice.activeFocus ? 1 : 0
                            border.color: UiTheme.accent
                        }
                        onChosen: value => { if (hitCard.row) hitScroll.versionChosen(hitCard.row, value) }
                    }
                    VynButton {
                        background: null
                        glyph: hitCard.row ? "close" : "plus"
                        hint: hitCard.row
                              ? hitScroll.store.t("copy.minecraftLauncher.removePrefix") + hitCard.title
                                + hitScroll.store.t("copy.workshopCatalog.fromProposalSuffix")
                              : hitScroll.store.t("copy.workshopCatalog.proposePrefix") + hitCard.title
                        enabled: !hitScroll.busy && !hitScroll.storeBusy
                                 && (!!hitCard.row || hitScroll.roomLeft)
                        onClicked: {
                            if (hitCard.row)
                                hitScroll.removeRequested(hitCard.row)
                            else
                                hitScroll.addRequested(hitCard.modelData)
                        }
                    }
                }
            }
        }
    }
}
