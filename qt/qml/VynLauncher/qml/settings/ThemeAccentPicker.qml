pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The accent colour: the theme's swatches, a colour of the user's own, and
// the colours sampled from the current instance's picture once asked for.
ColumnLayout {
    id: picker

    required property Main store
    required property var look
    required property var imageColors
    // There is an instance whose picture can be sampled.
    required property bool canSample

    signal accentChosen(string id)
    signal customColourRequested()
    signal imagePaletteRequested()
    signal imageColourChosen(string colour)

    spacing: 16

    ThemeHeading {
        text: picker.store ? picker.store.t("appearance.accentColor") : ""
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: UiTheme.accents

            delegate: T.AbstractButton {
                id: swatch
                required property var modelData
                required property string nameKey
                required property color color
                readonly property string accentId: modelData.id
                readonly property bool current: picker.look.accent === accentId

                objectName: "theme-accent-" + accentId
                width: 44
                height: 44
                hoverEnabled: true
                checkable: true
                checked: current
                Accessible.role: Accessible.RadioButton
                Accessible.name: picker.store ? picker.store.t(nameKey) : ""
                onToggled: checked = Qt.binding(() => swatch.current)
                onClicked: picker.accentChosen(swatch.accentId)

                background: Rectangle {
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: swatch.visualFocus || swatch.current ? swatch.color : "transparent"
                }

                contentItem: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 34
                        height: 34
                        radius: 17
                        color: swatch.color

                        Glyph {
                            anchors.centerIn: parent
                            name: "check"
                            color: UiTheme.contrastInk(swatch.color)
                            visible: swatch.current
                        }
                    }
                }

                VynToolTip {
                    anchor: swatch
                    text: picker.store ? picker.store.t(swatch.nameKey) : ""
                    requested: swatch.hovered
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        VynButton {
            objectName: "theme-custom-color"
            Layout.fillWidth: true
            text: picker.store ? picker.store.t("appearance.customColor") : ""
            onClicked: picker.customColourRequested()
        }

        VynButton {
            objectName: "theme-image-palette"
            Layout.fillWidth: true
            glyph: "image"
            text: picker.store ? picker.store.t("appearance.imagePalette") : ""
            enabled: picker.canSample
            onClicked: picker.imagePaletteRequested()
        }
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8
        visible: picker.imageColors.length > 0

        Repeater {
            model: picker.imageColors

            delegate: T.AbstractButton {
                id: imageColour
                required property string modelData
                readonly property bool current: picker.look.accent === "custom"
                    && String(picker.look.customAccent || "").toLowerCase() === modelData

                objectName: "theme-image-color-" + modelData.substring(1)
                width: 44
                height: 44
                checkable: true
                checked: current
                Accessible.role: Accessible.RadioButton
                Accessible.name: (picker.store ? picker.store.t("appearance.imagePalette") : "") + " " + modelData
                onToggled: checked = Qt.binding(() => imageColour.current)
                onClicked: picker.imageColourChosen(modelData)

                background: Rectangle {
                    color: imageColour.modelData
                    radius: UiTheme.radius(12)
                    border.width: imageColour.visualFocus ? 2 : 1
                    border.color: imageColour.visualFocus ? UiTheme.text : UiTheme.line
                }

                contentItem: Item {
                    Glyph {
                        anchors.centerIn: parent
                        name: "check"
                        color: UiTheme.contrastInk(imageColour.modelData)
                        visible: imageColour.current
                    }
                }
            }
        }
    }
}
