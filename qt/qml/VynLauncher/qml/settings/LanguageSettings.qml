pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The interface language and its playful variant. A card only asks for its
// language; the texts switch once the core has answered and the store has
// handed the stored language on. Nothing takes input while a write is out.
ColumnLayout {
    id: section

    property Main store
    property bool saving: false
    readonly property var stored: store && store.settings ? store.settings : ({})
    readonly property var languages: {
        const locale = store ? store.hostEnv.translations : null
        const rows = locale ? locale.languages : null
        return rows ? Array.prototype.slice.call(rows) : []
    }
    readonly property var currentRow: languages.find(row => row && row.id === stored.language) || null

    signal changed(var patch)

    spacing: 16

    VynText {
        objectName: "language-heading"
        Layout.fillWidth: true
        text: section.store ? section.store.t("settings.language") : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: UiTheme.fontSize(26)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    GridLayout {
        Layout.fillWidth: true
        // A card holds a flag, a name, the translation badge and the mark.
        columns: width >= 600 ? 2 : 1
        columnSpacing: 12
        rowSpacing: 8
        uniformCellWidths: true

        Repeater {
            model: section.languages

            delegate: T.AbstractButton {
                id: card
                required property var modelData
                readonly property string languageId: String(modelData.id || "")
                readonly property bool current: languageId !== "" && languageId === section.stored.language
                readonly property bool machine: modelData.machineTranslated === true
                readonly property string flag: modelData.flag ? String(modelData.flag) : ""

                objectName: "settings-language-" + languageId
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 70
                hoverEnabled: true
                enabled: !section.saving
                checkable: true
                checked: current
                Accessible.role: Accessible.RadioButton
                Accessible.name: String(modelData.label || "")
                                 + (machine ? ", " + (section.store ? section.store.t("settings.machineTranslation") : "") : "")
                onToggled: checked = Qt.binding(() => card.current)
                onClicked: section.changed({ language: languageId })

                HoverHandler { cursorShape: card.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                background: Rectangle {
                    color: card.current ? UiTheme.selected : card.hovered ? UiTheme.hover : UiTheme.surface
                    radius: UiTheme.radius(12)
                    border.color: card.visualFocus || card.current ? UiTheme.accent : UiTheme.line
                    Behavior on color { ColorAnimation { duration: UiMotion.duration(140) } }
                }

                contentItem: RowLayout {
                    spacing: 12

                    Image {
                        objectName: "language-flag-" + card.languageId
                        Layout.leftMargin: 16
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 20
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(60, 40)
                        // The host already dropped flags that are not a plain file stem.
                        source: card.flag !== "" && section.store ? section.store.hostEnv.bridge.assets + "flags/" + card.flag + ".svg" : ""
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        spacing: 5

                        VynText {
                            objectName: "language-name-" + card.languageId
                            Layout.fillWidth: true
                            text: String(card.modelData.label || "")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: UiTheme.fontSize(16)
                            font.weight: UiTheme.pixelFont ? Font.Normal : 600
                        }

                        // Shrinks with the card rather than pushing the mark out of it.
                        Rectangle {
                            visible: card.machine
                            Layout.maximumWidth: implicitWidth
                            Layout.fillWidth: true
                            implicitWidth: badgeText.implicitWidth + 12
                            implicitHeight: badgeText.implicitHeight + 4
                            color: UiTheme.raised
                            radius: UiTheme.radius(4)

                            VynText {
                                id: badgeText
                                objectName: "language-badge-" + card.languageId
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 12)
                                text: section.store ? section.store.t("settings.machineTranslation") : ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                        }
                    }

                    Rectangle {
                        Layout.rightMargin: 18
                        implicitWidth: 22
                        implicitHeight: 22
                        radius: 11
                        color: card.current ? UiTheme.accent : "transparent"
                        border.color: card.current ? UiTheme.accent : UiTheme.line

                        Glyph {
                            anchors.centerIn: parent
                            name: "check"
                            size: 16
                            color: UiTheme.accentInk
                            visible: card.current
                        }
                    }
                }
            }
        }
    }

    PanelSurface {
        objectName: "language-playful"
        Layout.fillWidth: true
        visible: section.currentRow !== null && section.currentRow.playful === true
        implicitHeight: playful.implicitHeight + 32
        color: UiTheme.raised
        border.color: UiTheme.line
        radius: UiTheme.radius(14)

        SettingToggle {
            id: playful
            objectName: "settings-lolcat"
            anchors.fill: parent
            anchors.margins: 16
            label: section.store ? section.store.t("settings.lolcat") : ""
            description: section.store ? section.store.t("settings.lolcatDescription") : ""
            glyph: "spark"
            flatIcon: true
            gap: 14
            value: section.stored.lolcat === true
            enabled: !section.saving
            onRequested: wanted => section.changed({ lolcat: wanted })
        }
    }
}
