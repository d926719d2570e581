pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The icon picker's folding panel: the tile colour (fixed swatches or colours
// of the picture), the plain image, the light side, the shadow and the
// rotation. Each control composes the icon again.
Item {
    id: panel

    // Untyped: the picker's type names this file, a cycle the engine will not load.
    // What the panel reads of it comes typed beside it.
    property var picker
    property Main store
    property bool customising: false
    property bool composed: false
    property string tileColor: ""
    property string sourceImage: ""
    property string light: ""
    property bool shadow: false
    property int tileRotation: 0
    property var colors
    property list<string> imageColors

    objectName: "icon-scene-customization"
    clip: true
    implicitHeight: panel.customising ? controls.implicitHeight : 0

    Behavior on implicitHeight {
        NumberAnimation {
            duration: UiMotion.duration(220)
            easing.type: Easing.OutCubic
        }
    }

    component ControlLabel: VynText {
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
    }

    ColumnLayout {
        id: controls
        objectName: "icon-scene-controls"
        width: parent.width
        spacing: 12
        enabled: panel.customising
        opacity: panel.customising ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: UiMotion.duration(150) }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            ControlLabel {
                text: panel.store.t("iconScene.background")
            }

            Flow {
                Layout.fillWidth: true
                spacing: 7

                Repeater {
                    model: panel.colors

                    AbstractButton {
                        id: swatch
                        required property string modelData
                        width: 28
                        height: 28
                        hoverEnabled: true
                        checkable: false
                        checked: panel.composed && panel.tileColor === modelData
                        Accessible.role: Accessible.RadioButton
                        Accessible.checkable: true
                        Accessible.checked: checked
                        Accessible.name: panel.store.t("iconScene.background") + " " + modelData
                        onClicked: {
                            const value = modelData
                            panel.picker.compose(() => panel.picker.backgroundColor = value)
                        }

                        background: Rectangle {
                            radius: 8
                            color: swatch.modelData
                            border.color: UiTheme.text
                            border.width: swatch.activeFocus || swatch.checked ? 2 : 0
                        }

                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                }

                VynButton {
                    objectName: "icon-scene-original"
                    height: 36
                    text: panel.store.t("iconScene.original")
                    selected: !panel.composed
                    enabled: panel.sourceImage !== ""
                    onClicked: panel.picker.plain()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynButton {
                objectName: "icon-scene-palette"
                glyph: "image"
                text: panel.store.t("appearance.imagePalette")
                enabled: panel.sourceImage !== ""
                onClicked: panel.picker.takePalette()
            }

            Flow {
                Layout.fillWidth: true
                spacing: 7

                Repeater {
                    model: panel.imageColors

                    AbstractButton {
                        id: colour
                        required property string modelData
                        required property int index
                        readonly property bool chosen: panel.composed && panel.tileColor === modelData
                        objectName: "icon-scene-palette-" + index
                        width: 30
                        height: 30
                        padding: 0
                        hoverEnabled: true
                        Accessible.role: Accessible.RadioButton
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Accessible.name: panel.store.t("appearance.imagePalette") + " " + modelData
                        onClicked: {
                            const value = modelData
                            panel.picker.compose(() => panel.picker.backgroundColor = value)
                        }

                        background: Rectangle {
                            radius: UiTheme.radius(8)
                            color: colour.modelData
                            border.color: colour.activeFocus || colour.chosen ? UiTheme.text : UiTheme.line
                            border.width: colour.activeFocus || colour.chosen ? 2 : 1
                        }

                        contentItem: Item {
                            Glyph {
                                anchors.centerIn: parent
                                name: "check"
                                size: 16
                                color: UiTheme.contrastInk(colour.modelData)
                                visible: colour.chosen
                            }
                        }

                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ControlLabel {
                text: panel.store.t("iconScene.light")
            }

            VynButton {
                objectName: "icon-scene-light-left"
                text: panel.store.t("iconScene.left")
                selected: panel.composed && panel.light === "left"
                onClicked: panel.picker.compose(() => panel.picker.light = "left")
            }

            VynButton {
                objectName: "icon-scene-light-right"
                text: panel.store.t("iconScene.right")
                selected: panel.composed && panel.light === "right"
                onClicked: panel.picker.compose(() => panel.picker.light = "right")
            }

            Item { Layout.fillWidth: true }

            VynButton {
                objectName: "icon-scene-shadow"
                readonly property bool on: panel.composed && panel.shadow
                glyph: on ? "check" : "close"
                text: panel.store.t("iconScene.shadow")
                selected: on
                onClicked: panel.picker.compose(() => panel.picker.shadow = !panel.shadow)
            }

            VynButton {
                objectName: "icon-scene-rotate-left"
                glyph: "back"
                hint: panel.store.t("iconScene.rotateLeft")
                enabled: panel.tileRotation > -30
                onClicked: panel.picker.compose(() => panel.picker.rotation = Math.max(-30, panel.tileRotation - 5))
            }

            VynText {
                objectName: "icon-scene-rotation"
                Layout.preferredWidth: 38
                horizontalAlignment: Text.AlignHCenter
                text: panel.tileRotation + "°"
                textFormat: Text.PlainText
                color: UiTheme.text
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
            }

            VynButton {
                objectName: "icon-scene-rotate-right"
                glyph: "arrow"
                hint: panel.store.t("iconScene.rotateRight")
                enabled: panel.tileRotation < 30
                onClicked: panel.picker.compose(() => panel.picker.rotation = Math.min(30, panel.tileRotation + 5))
            }
        }
    }
}
