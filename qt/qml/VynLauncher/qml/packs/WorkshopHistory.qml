pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The open pack's history, newest first.
ColumnLayout {
    id: historyTab

    required property Main store
    // { entry, label, when } each, newest first: the words are the workshop's.
    required property var rows

    spacing: 16

    Repeater {
        model: historyTab.rows
        delegate: RowLayout {
            id: historyRow
            required property var modelData
            readonly property var entry: modelData.entry
            Layout.fillWidth: true
            spacing: 14
            Glyph {
                Layout.alignment: Qt.AlignTop
                name: historyRow.entry.action === "approve" ? "check" : "refresh"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                VynText {
                    Layout.fillWidth: true
                    text: historyRow.modelData.label
                          + (Number(historyRow.entry.packRevision) ? historyTab.store.t("copy.packUpdates.revisionSuffixPrefix")
                                                                    + Rules.text(historyRow.entry.packRevision) : "")
                    wrapMode: Text.Wrap
                }
                VynText {
                    Layout.fillWidth: true
                    text: Values.isMap(historyRow.entry.actorProfile) && historyRow.entry.actorProfile.name
                          ? Rules.text(historyRow.entry.actorProfile.name) : historyTab.store.t("copy.packWorkshop.member")
                    font.pixelSize: UiTheme.fontSize(14)
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }
            }
            VynText {
                Layout.alignment: Qt.AlignTop
                text: historyRow.modelData.when
                font.pixelSize: UiTheme.fontSize(14)
                color: UiTheme.muted
            }
        }
    }
}
