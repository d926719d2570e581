pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// One row of a catalogue update plan: the choice (or its status), the
// installed and the new version, and the row's changelog on request.
Rectangle {
    id: card

    required property var modelData
    property var owner
    readonly property string versionId: String(modelData.versionId || "")
    readonly property string filename: String(modelData.filename || "")
    readonly property string reason: String(modelData.reason || "")
    readonly property string changelog: String(modelData.changelog || "")
    readonly property bool open: changelog !== "" && owner.expanded === filename

    objectName: "pack-row-" + filename
    implicitHeight: content.implicitHeight + 28
    height: implicitHeight
    radius: UiTheme.radius(12)
    color: UiTheme.base
    border.width: 1
    border.color: UiTheme.line

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynCheck {
                objectName: "pack-row-check"
                visible: card.modelData.status === "update"
                checked: card.owner.chosen[card.versionId] === true
                enabled: !card.owner.busy
                Accessible.name: String(card.modelData.title || "")
                onSelectionRequested: card.owner.toggle(card.versionId)
            }
            Glyph {
                objectName: "pack-row-status"
                visible: card.modelData.status !== "update"
                name: card.modelData.status === "current" ? "check" : "alert"
            }
            ContentImage {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                store: card.owner.store
                source: String(card.modelData.icon || "")
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3

                VynText {
                    Layout.fillWidth: true
                    text: String(card.modelData.title || "")
                    font.pixelSize: UiTheme.fontSize(17)
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    elide: Text.ElideRight
                }
                VynText {
                    Layout.fillWidth: true
                    text: card.reason !== "" ? card.reason
                          : card.modelData.current ? String(card.modelData.current)
                          : card.owner.store.t("copy.packUpdateRow.versionUnknown")
                    color: card.reason !== "" ? UiTheme.danger : UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(15)
                    elide: Text.ElideRight
                }
            }
            Glyph {
                visible: !!card.modelData.target
                name: "arrow"
            }
            VynText {
                visible: !!card.modelData.target
                text: String(card.modelData.target || "")
                font.pixelSize: UiTheme.fontSize(16)
            }
            VynButton {
                objectName: "pack-row-changelog"
                visible: card.changelog !== ""
                glyph: card.open ? "chevron-up" : "chevron-down"
                hint: card.owner.store.t("copy.packUpdateRow.changesForPrefix") + String(card.modelData.title || "")
                onClicked: card.owner.expanded = card.open ? "" : card.filename
            }
        }

        Collapse {
            Layout.fillWidth: true
            expanded: card.open

            TextEdit {
                objectName: "pack-row-changelog-text"
                width: parent ? parent.width : 0
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: card.changelog
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
            }
        }
    }
}
