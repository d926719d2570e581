pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "EditorDraft.js" as Draft

// The editor's summary at the left: the icon, the name and version, the
// section rail and the memory and window size.
Rectangle {
    id: panel

    // Untyped: the editor's type names this file, a cycle the engine will not load.
    property var editor
    property Main store
    property bool busy: false
    property string section: ""
    readonly property var draft: editor ? editor.draft : ({})

    color: UiTheme.surface
    radius: UiTheme.radius(20)

    function iconSource(): var {
        if (store && typeof store.icon === "function")
            return store.icon(draft)
        return store.hostEnv.bridge.assets + "instance-icons/dirt.png"
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: UiTheme.line
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 17

        AbstractButton {
            id: iconButton
            objectName: "instance-editor-icon"
            Layout.preferredWidth: 128
            Layout.preferredHeight: 128
            Layout.alignment: Qt.AlignHCenter
            hoverEnabled: true
            enabled: !panel.busy
            onClicked: panel.editor.showIcons()

            background: Rectangle {
                radius: 24
                color: iconButton.hovered ? UiTheme.raised : UiTheme.surface
                border.color: UiTheme.line
            }

            contentItem: InstanceArtwork {
                store: panel.store
                source: panel.iconSource()
                scene: panel.draft.iconScene || null
            }

            VynToolTip {
                requested: iconButton.hovered
                text: panel.store.t("interface.chooseInstanceIcon")
            }

            HoverHandler {
                cursorShape: iconButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        VynText {
            id: nameLabel
            objectName: "instance-editor-name"
            Layout.fillWidth: true
            text: Draft.text(panel.draft.name) || panel.store.t("instances.create")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            // Two lines at most, broken between words where they fit; the full
            // name is in the tooltip.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: UiTheme.text
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(19)
            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold

            HoverHandler { id: nameHover }

            VynToolTip {
                objectName: "instance-editor-name-tip"
                requested: nameHover.hovered && nameLabel.truncated
                text: nameLabel.text
            }
        }

        VynText {
            objectName: "instance-editor-version"
            Layout.fillWidth: true
            text: panel.editor.versionLabel()
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(14)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: UiTheme.line
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 210

            ControlSurface {
                width: parent.width
                height: 48
                radius: UiTheme.radius(11)
                chosen: true
                y: panel.editor.sectionRow(panel.section).y

                Behavior on y {
                    NumberAnimation {
                        duration: UiMotion.duration(200)
                        easing.type: Easing.OutCubic
                    }
                }

                Rectangle {
                    y: 10
                    width: 3
                    height: 28
                    radius: 2
                    color: UiTheme.accent
                }
            }

            Column {
                width: parent.width
                spacing: 6

                Repeater {
                    model: panel.editor.sectionRows

                    AbstractButton {
                        id: entry
                        required property var modelData
                        required property string title
                        required property string glyph
                        readonly property string sectionId: modelData.id
                        readonly property bool current: panel.section === sectionId
                        objectName: "instance-editor-section-" + sectionId
                        width: parent.width
                        height: 48
                        hoverEnabled: true
                        onClicked: panel.editor.changeSection(sectionId)

                        background: Rectangle {
                            radius: UiTheme.radius(11)
                            color: entry.hovered && !entry.current ? UiTheme.raised : "transparent"
                        }

                        VynToolTip {
                            requested: entry.hovered && entryTitle.truncated
                            text: entry.title
                        }

                        contentItem: Row {
                            leftPadding: 13
                            spacing: 12

                            Glyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: entry.glyph
                                color: entry.current ? UiTheme.text : UiTheme.muted
                            }

                            VynText {
                                id: entryTitle
                                anchors.verticalCenter: parent.verticalCenter
                                // Inside the row: a long title in some languages ends in an ellipsis.
                                width: Math.min(implicitWidth, entry.width - 13 - 12 - 24 - 10)
                                elide: Text.ElideRight
                                text: entry.title
                                textFormat: Text.PlainText
                                color: entry.current ? UiTheme.text : UiTheme.muted
                                font.family: UiTheme.fontFamily
                                font.pixelSize: UiTheme.fontSize(15)
                                font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                            }
                        }

                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Glyph {
                name: "memory"
            }

            VynText {
                text: (panel.draft.memory || 4) + " " + panel.store.t("interface.gb")
                textFormat: Text.PlainText
                color: UiTheme.text
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
            }

            Item { Layout.fillWidth: true }

            VynText {
                text: (panel.draft.width || 1280) + " × " + (panel.draft.height || 720)
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }
        }
    }
}
