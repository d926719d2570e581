pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// A theme as a card: a miniature window in its colours above its name.
T.AbstractButton {
    id: card

    // The record, for its name (a label or a text key, one of them missing);
    // its colours come typed.
    required property var modelData
    required property color base
    required property color panel
    required property color ink
    required property color muted
    required property Main store
    required property bool current
    readonly property string name: modelData.label !== undefined ? modelData.label : (card.store ? card.store.t(modelData.nameKey) : "")

    objectName: "settings-theme-" + modelData.id
    implicitHeight: 138
    hoverEnabled: true
    checkable: true
    checked: current
    Accessible.role: Accessible.RadioButton
    Accessible.name: name
    // The stored theme decides the mark; a click only asks for it.
    onToggled: checked = Qt.binding(() => card.current)

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: UiTheme.raised
        radius: UiTheme.radius(14)
        border.width: card.current ? 2 : 1
        border.color: card.current ? UiTheme.accent : card.hovered ? UiTheme.edge : UiTheme.line
        Behavior on border.color { ColorAnimation { duration: UiMotion.duration(140) } }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            objectName: "swatch"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 8
            color: card.base
            radius: UiTheme.radius(9)

            Rectangle {
                id: miniWindow
                objectName: "miniWindow"
                anchors.centerIn: parent
                width: Math.min(parent.width - 24, 180)
                height: 70
                radius: 8
                color: card.panel
                // A narrow card keeps the tiles inside the miniature.
                clip: true

                Rectangle { width: 23; height: parent.height; radius: 8; color: card.muted; opacity: 0.12 }
                Rectangle { x: 7; y: 10; width: 10; height: 10; radius: 3; color: UiTheme.accent }
                Rectangle { x: 7; y: 28; width: 10; height: 10; radius: 3; color: card.muted; opacity: 0.5 }
                Rectangle { x: 33; y: 10; width: Math.max(0, miniWindow.width - 66); height: 5; radius: 2; color: card.ink }
                Rectangle {
                    x: 33; y: 22; width: Math.max(0, miniWindow.width - 46); height: 9; radius: 3
                    color: card.muted; opacity: 0.15
                }
                Row {
                    x: 33
                    y: 38
                    spacing: 6
                    Repeater {
                        model: ["#439b83", "#e8b754", "#a277ec"]
                        delegate: Rectangle {
                            required property string modelData
                            width: Math.max(14, (miniWindow.width - 51) / 3)
                            height: 22
                            radius: 4
                            color: modelData
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 6
                                radius: 2
                                color: card.base
                            }
                        }
                    }
                }
                Rectangle { x: miniWindow.width - 25; y: 8; width: 15; height: 9; radius: 3; color: UiTheme.accent }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 12
            spacing: 10

            VynText {
                Layout.fillWidth: true
                text: card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: UiTheme.fontSize(16)
            }

            // The chosen card's mark, as the chosen swatch has it: a
            // check on a disc of the accent.
            Rectangle {
                objectName: "settings-theme-mark"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                radius: 12
                color: UiTheme.accent
                visible: card.current

                Glyph {
                    anchors.centerIn: parent
                    name: "check"
                    size: 16
                    color: UiTheme.contrastInk(UiTheme.accent)
                }
            }
        }
    }
}
