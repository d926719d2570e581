pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The open body of a local server's settings and backups. It reads the panel's
// working copy and hands every edit and request back to the panel.
ColumnLayout {
    id: content

    // Untyped: a property of the panel's own type would make the two files
    // depend on each other.
    required property var panel
    readonly property bool editable: !panel.running && !panel.busy

    spacing: 18

    // One of the two choices that share the grid's last row.
    component ChoiceColumn: ColumnLayout {
        id: choiceColumn
        required property string title
        required property string choiceName
        required property string label
        required property string key
        required property var choices
        Layout.columnSpan: 2
        Layout.fillWidth: true
        Layout.preferredWidth: 2
        Layout.minimumWidth: 0
        spacing: 8
        VynText {
            Layout.alignment: Qt.AlignHCenter
            text: choiceColumn.title
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
        }
        Choice {
            objectName: choiceColumn.choiceName
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 180
            compact: true
            store: content.panel.store
            label: choiceColumn.label
            value: String(content.panel.value[choiceColumn.key])
            options: choiceColumn.choices.map(option => ({ value: option.value, label: (content.panel.store?.t(option.label) ?? "") }))
            onChosen: choice => content.panel.field(choiceColumn.key, choice)
        }
    }

    Item { Layout.preferredHeight: 0 }

    GridLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        columns: 4
        columnSpacing: 14
        rowSpacing: 14
        enabled: content.editable

        Repeater {
            model: content.panel.numericRows
            ColumnLayout {
                id: numeric
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: 0
                Layout.alignment: Qt.AlignTop
                spacing: 8
                VynText {
                    Layout.fillWidth: true
                    text: content.panel.store?.t(numeric.modelData.label) ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                }
                VynField {
                    objectName: "server-field-" + numeric.modelData.key
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: String(content.panel.value[numeric.modelData.key])
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: IntValidator { bottom: numeric.modelData.min; top: numeric.modelData.max }
                    Accessible.name: content.panel.store?.t(numeric.modelData.label) ?? ""
                    onTextEdited: content.panel.field(numeric.modelData.key, content.panel.numberOf(text))
                }
            }
        }

        ChoiceColumn {
            title: content.panel.store?.t("interface.difficulty") ?? ""
            choiceName: "server-difficulty-choice"
            label: content.panel.store?.t("interface.serverDifficulty") ?? ""
            key: "difficulty"
            choices: content.panel.difficultyOptions
        }
        ChoiceColumn {
            title: content.panel.store?.t("interface.mode") ?? ""
            choiceName: "server-mode-choice"
            label: content.panel.store?.t("interface.serverMode") ?? ""
            key: "gameMode"
            choices: content.panel.gameModeOptions
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        spacing: 8
        VynText {
            text: "Java"
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
        }
        VynField {
            objectName: "server-field-javaPath"
            Layout.fillWidth: true
            text: String(content.panel.value.javaPath === undefined || content.panel.value.javaPath === null ? "" : content.panel.value.javaPath)
            placeholderText: content.panel.store?.t("interface.chooseAutomatically") ?? ""
            enabled: content.editable
            Accessible.name: content.panel.store?.t("interface.serverJava") ?? ""
            onTextEdited: content.panel.field("javaPath", text)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        spacing: 14
        VynButton {
            objectName: "server-options-save"
            glyph: "check"
            text: content.panel.store?.t("common.save") ?? ""
            enabled: !content.panel.busy && !content.panel.running && (content.panel.value, content.panel.valid())
            onClicked: content.panel.save()
        }
        VynText {
            objectName: "server-options-note"
            Layout.fillWidth: true
            text: content.panel.running ? (content.panel.store?.t("copy.serverOptions.stopTheServerToChangeSettings") ?? "")
                                : (content.panel.store?.t("copy.serverOptions.changingJavaRequiresInstallingTheServer") ?? "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            lineHeightMode: Text.FixedHeight
            lineHeight: 21
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: UiTheme.line
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        spacing: 14
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            VynText {
                text: content.panel.store?.t("interface.worldBackups") ?? ""
                textFormat: Text.PlainText
                font.weight: 650
                color: UiTheme.text
            }
            VynText {
                objectName: "server-backups-count"
                text: content.panel.countText()
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
        }
        Item { Layout.fillWidth: true }
        VynButton {
            objectName: "server-backup"
            glyph: "copy"
            text: content.panel.store?.t("ui.duplicate") ?? ""
            enabled: content.editable
            onClicked: content.panel.backupRequested()
        }
    }

    VynButton {
        id: folderButton
        objectName: "server-backups-folder"
        Layout.leftMargin: 18
        visible: (content.panel.backups || []).length > 0
        glyph: "folder"
        text: content.panel.store?.t("interface.openBackupsFolder") ?? ""
        enabled: !content.panel.busy
        leftPadding: 0
        rightPadding: 0
        foreground: hovered ? UiTheme.text : UiTheme.muted
        background: Item {}
        onClicked: content.panel.folderRequested()
    }

    Repeater {
        model: content.panel.backups || []
        RowLayout {
            id: backupRow
            required property var modelData
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            spacing: 12
            Glyph { name: "folder" }
            VynText {
                Layout.fillWidth: true
                text: content.panel.dateText(backupRow.modelData.createdAt)
                textFormat: Text.PlainText
                font.pixelSize: UiTheme.fontSize(14)
                color: UiTheme.text
            }
            VynText {
                objectName: "server-backup-size"
                text: content.panel.sizeText(backupRow.modelData.bytes)
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(15)
            }
            VynButton {
                id: restoreButton
                objectName: "server-backup-restore"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                glyph: "refresh"
                hint: content.panel.store?.t("interface.restoreBackup") ?? ""
                enabled: content.editable
                background: Rectangle {
                    radius: UiTheme.radius(8)
                    color: restoreButton.hovered ? UiTheme.surface : "transparent"
                }
                onClicked: content.panel.restoreId = String(backupRow.modelData.id)
            }
        }
    }

    ColumnLayout {
        objectName: "server-restore-confirm"
        visible: content.panel.restoreId !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        spacing: 10
        VynText {
            Layout.fillWidth: true
            text: content.panel.store?.t("interface.restoreThisBackupTheCurrentWorldWillBeSaved") ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
        }
        RowLayout {
            spacing: 10
            VynButton {
                objectName: "server-restore-confirm-button"
                primary: true
                text: content.panel.store?.t("interface.restore") ?? ""
                enabled: content.editable
                onClicked: content.panel.confirmRestore()
            }
            VynButton {
                objectName: "server-restore-cancel"
                text: content.panel.store?.t("common.cancel") ?? ""
                enabled: !content.panel.busy
                onClicked: content.panel.restoreId = ""
            }
        }
    }

    Item { Layout.preferredHeight: 4 }
}
