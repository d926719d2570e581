pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "EditorDraft.js" as Draft
import "EditorFields.js" as Fields

// The general section: how the instance shows in the library — its name,
// group, colour, icon and card style.
ColumnLayout {
    id: section

    // Untyped: the editor's type names this file, a cycle the engine will not load.
    property var editor
    property Main store
    property bool busy: false
    property bool canSave: false
    readonly property var draft: editor.draft

    spacing: 20

    component Label: VynText {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    Label {
        text: section.store.t("ui.name")
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        VynField {
            id: nameField
            objectName: "instance-name"
            Layout.fillWidth: true
            maximumLength: 64
            text: Draft.text(section.draft.name)
            onTextEdited: section.editor.patch({ name: text })
            // Enter saves only what the Save button would.
            onAccepted: {
                if (section.canSave)
                    section.editor.save()
            }
        }

        FeatureButton {
            objectName: "instance-name-generate"
            kind: "assistant"
            hint: section.store.t("interface.generateANameFromMods")
            enabled: !section.busy
            onClicked: section.editor.generateName()
        }
    }

    RowLayout {
        objectName: "instance-name-generator"
        readonly property var generator: section.editor.nameGenerator
        Layout.fillWidth: true
        visible: !!generator && generator.busy
        spacing: 10

        BusyIndicator {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            running: parent.visible
        }
        VynText {
            Layout.fillWidth: true
            text: section.store.t(parent.generator && parent.generator.verifying ? "copy.instanceName.verifying"
                                                                               : "copy.instanceName.generating")
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            wrapMode: Text.Wrap
        }
        VynButton {
            objectName: "instance-name-cancel"
            text: section.store.t("common.cancel")
            onClicked: parent.generator.cancel()
        }
    }

    Label {
        text: section.store.t("library.groups")
    }

    VynField {
        objectName: "instance-group"
        Layout.fillWidth: true
        maximumLength: 48
        text: Draft.text(section.draft.group)
        onTextEdited: section.editor.patch({ group: text })
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Label {
            text: section.store.t("interface.libraryColor")
            font.weight: Font.Normal
        }

        Flow {
            Layout.preferredWidth: Math.min(390, section.width - 160)
            spacing: 7

            Repeater {
                model: Fields.swatches

                AbstractButton {
                    id: swatch
                    required property var modelData
                    readonly property string swatchId: modelData.id
                    objectName: "instance-color-" + swatchId
                    width: 28
                    height: 28
                    hoverEnabled: true
                    Accessible.name: swatchId
                    onClicked: section.editor.patch({ color: swatchId })

                    background: Rectangle {
                        radius: UiTheme.radius(8)
                        color: swatch.modelData.color
                        border.color: "#f2f6ff"
                        border.width: section.draft.color === swatch.swatchId ? 2 : 0
                    }

                    VynToolTip {
                        requested: swatch.hovered
                        text: swatch.swatchId
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
        }
    }

    Label {
        text: section.store.t("interface.modpackIcon")
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8

        VynButton {
            objectName: "instance-icon-choose"
            glyph: "image"
            text: section.store.t("ui.chooseIcon")
            onClicked: section.editor.showIcons()
        }

        VynButton {
            objectName: "instance-icon-random"
            glyph: "refresh"
            text: section.store.t("iconScene.randomize")
            onClicked: section.editor.randomizeIcon()
        }

        VynButton {
            objectName: "instance-icon-reset"
            text: section.store.t("interface.reset")
            visible: Draft.text(section.draft.icon) !== ""
            onClicked: section.editor.patch({ icon: "", iconUrl: "", iconScene: null })
        }
    }

    Label {
        text: section.store.t("interface.libraryCard")
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: Fields.cardStyles

            VynButton {
                required property var modelData
                readonly property string styleId: modelData.id
                objectName: "instance-card-" + styleId
                text: section.store.t(modelData.key)
                selected: section.draft.cardStyle === styleId
                onClicked: section.editor.patch({ cardStyle: styleId })
            }
        }
    }
}
