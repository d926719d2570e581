pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The core's plan for the chosen projects: what blocks it, or the changes it
// makes with their dependencies, a comment and the submission for voting.
ColumnLayout {
    id: planBody

    required property Main store
    // Whether the plan holds: its changes are shown, else what blocks it.
    required property bool planOk
    required property var issues
    required property var changes
    // What is known of the file of each issue and of each change, in order.
    required property var issueInfos
    required property var changeInfos
    required property string message
    required property bool busy
    required property bool storeBusy

    signal messageEdited(string message)
    signal submitRequested()

    spacing: 14

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: UiTheme.line
    }
    VynText {
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: planBody.store.t(planBody.planOk ? "interface.changesWithDependencies" : "interface.proposalNeedsChanges")
        font.pixelSize: UiTheme.fontSize(18)
        font.weight: 650
        wrapMode: Text.Wrap
    }
    Repeater {
        model: planBody.planOk ? [] : planBody.issues
        delegate: PanelSurface {
            id: issueCard
            required property var modelData
            required property int index
            Layout.fillWidth: true
            implicitHeight: issueRow.implicitHeight + 32
            radius: UiTheme.radius(14)
            color: UiTheme.raised
            border.color: UiTheme.line

            RowLayout {
                id: issueRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 14
                Glyph {
                    Layout.alignment: Qt.AlignTop
                    name: "alert"
                    color: "#e6b977"
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    WorkshopFile {
                        Layout.fillWidth: true
                        visible: Values.isMap(issueCard.modelData.file)
                        store: planBody.store
                        file: Values.isMap(issueCard.modelData.file) ? issueCard.modelData.file : ({})
                        metadata: planBody.issueInfos[issueCard.index] ?? ({ icon: "" })
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: Rules.text(issueCard.modelData.message)
                        font.weight: 650
                        wrapMode: Text.Wrap
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: Rules.text(issueCard.modelData.action)
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(15)
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
    Repeater {
        model: planBody.planOk ? planBody.changes : []
        delegate: PanelSurface {
            id: changeCard
            required property var modelData
            required property int index
            readonly property bool replaces: Values.isMap(modelData.before)
            Layout.fillWidth: true
            implicitHeight: changeRow.implicitHeight + 24
            radius: UiTheme.radius(12)
            color: UiTheme.surface
            border.color: UiTheme.line

            RowLayout {
                id: changeRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                Glyph {
                    name: changeCard.replaces ? "refresh" : "plus"
                    color: UiTheme.accent
                }
                WorkshopFile {
                    Layout.fillWidth: true
                    store: planBody.store
                    file: Values.isMap(changeCard.modelData.after) ? changeCard.modelData.after : ({})
                    metadata: planBody.changeInfos[changeCard.index] ?? ({ icon: "" })
                }
                VynText {
                    text: planBody.store.t(changeCard.replaces ? "copy.packWorkshop.changed" : "copy.packUpdates.added")
                    font.pixelSize: UiTheme.fontSize(14)
                    color: UiTheme.muted
                }
            }
        }
    }
    VynText {
        Layout.fillWidth: true
        visible: planBody.planOk && planBody.changes.length === 0
        text: planBody.store.t("interface.theseVersionsAreAlreadyInTheModpack")
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: planBody.planOk && planBody.changes.length > 0
        spacing: 12
        VynText {
            text: planBody.store.t("interface.comment")
        }
        VynField {
            id: commentField
            Layout.fillWidth: true
            maximumLength: 240
            placeholderText: planBody.store.t("interface.whatShouldChange")
            text: planBody.message
            enabled: !planBody.busy
            onTextEdited: planBody.messageEdited(text)
        }
        VynButton {
            primary: true
            text: planBody.store.t("interface.submitForVoting")
            glyph: "arrow"
            enabled: !planBody.busy && !planBody.storeBusy
            onClicked: planBody.submitRequested()
        }
    }
}
