import QtQuick
import QtQuick.Layouts
import VynLauncher

// Every control of the kit in its main states, on the theme's window background.
Rectangle {
    id: gallery

    property alias extraContent: extra.data
    property alias tooltipOwner: galleryTip
    property alias choice: galleryChoice
    property alias confirm: galleryConfirm
    property alias menu: galleryMenu

    color: UiTheme.base
    width: 1560
    height: 1000

    component Caption: VynText {
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        NavigationTabs {
            Layout.alignment: Qt.AlignTop
            value: "catalog"
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 660
            spacing: 14

            VynText {
                text: "Control kit · " + (UiTheme.light ? "light" : UiTheme.graphite ? "graphite" : "OLED") + " · "
                      + UiTheme.controlStyle + " · " + UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(22)
            }

            Caption { text: "Accents (emphasized surfaces in this style)" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: UiTheme.accents
                    ControlSurface {
                        required property var modelData
                        width: 96
                        height: 36
                        emphasized: true
                        tint: UiTheme.light ? modelData.color : UiTheme.mix(modelData.color, "#ffffff", 0.38)
                        VynText {
                            anchors.centerIn: parent
                            text: parent.modelData.id
                            color: UiTheme.contrastInk(parent.tint)
                            font.pixelSize: UiTheme.fontSize(14)
                        }
                    }
                }
            }

            Caption { text: "Buttons" }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                VynButton { text: "Plain" }
                VynButton { text: "Primary"; primary: true; glyph: "play" }
                VynButton { text: "Selected"; selected: true; trailingGlyph: "chevron-down" }
                VynButton { text: "Delete"; danger: true; glyph: "trash" }
                VynButton { text: "Installing"; loading: true; primary: true }
                VynButton { glyph: "close"; hint: "Close" }
                VynButton { text: "Fabric"; loader: "fabric" }
                VynButton { text: "Vanilla"; loader: "vanilla"; badge: "1.21" }
                VynButton { text: "Forge"; loader: "forge" }
                VynButton { text: "Updates"; badge: "12"; primary: true }
                VynButton { text: "Disabled"; enabled: false }
                VynButton { text: "A label that is far too long for its button"; maximumTextWidth: 150 }
            }

            Caption { text: "Control surfaces: rest, hovered, chosen, pressed, inset, focused" }
            Row {
                spacing: 12
                Repeater {
                    model: [{}, { hovered: true }, { chosen: true }, { pressed: true }, { inset: true }, { focused: true }]
                    ControlSurface {
                        required property var modelData
                        width: 88
                        height: 40
                        hovered: modelData.hovered === true
                        chosen: modelData.chosen === true
                        pressed: modelData.pressed === true
                        inset: modelData.inset === true
                        focused: modelData.focused === true
                    }
                }
            }

            Caption { text: "Panels: rest, hovered, chosen" }
            Row {
                spacing: 12
                PanelSurface { width: 200; height: 70; VynText { anchors.centerIn: parent; text: "Panel" } }
                PanelSurface { width: 200; height: 70; hovered: true }
                PanelSurface { width: 200; height: 70; chosen: true }
            }

            Caption { text: "Glyph sizes 16, 24, 48 · loader · navigation rows" }
            Row {
                spacing: 16
                Glyph { name: "folder"; size: 16; anchors.verticalCenter: parent.verticalCenter }
                Glyph { name: "search"; color: UiTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                Glyph { name: "play"; size: 48; color: UiTheme.text; anchors.verticalCenter: parent.verticalCenter }
                PixelLoader { text: "Loading the library"; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 12
                VynNavItem { text: "Appearance"; glyph: "palette"; selected: true }
                VynNavItem { text: "Language"; glyph: "globe" }
            }

            Caption { text: "Providers" }
            Row {
                spacing: 14
                Repeater {
                    model: ["xai", "openai", "gemini", "anthropic", "deepseek", "openrouter", "groq", "mistral", "custom"]
                    ProviderIcon { required property string modelData; provider: modelData; width: 32; height: 32 }
                }
            }

            Caption { text: "Toggles and feature buttons" }
            Row {
                spacing: 14
                ToggleIndicator { anchors.verticalCenter: parent.verticalCenter }
                ToggleIndicator { checked: true; anchors.verticalCenter: parent.verticalCenter }
                ToggleIndicator { checked: true; pressed: true; anchors.verticalCenter: parent.verticalCenter }
                ToggleIndicator { checked: true; enabled: false; anchors.verticalCenter: parent.verticalCenter }
                Repeater {
                    model: ["dna", "folder", "play", "workshop", "assistant"]
                    FeatureButton { required property string modelData; kind: modelData }
                }
                ShimmerLabel { text: "Working…"; anchors.verticalCenter: parent.verticalCenter }
            }

            VynMenu {
                id: galleryMenu
                VynMenuItem { text: "Open folder"; glyph: "folder" }
                VynMenuItem { text: "Share as a link"; feature: "dna" }
                VynMenuItem { text: "Rename"; glyph: "edit"; enabled: false }
                VynMenuItem { text: "Delete"; glyph: "trash"; danger: true }
            }

            VynConfirm {
                id: galleryConfirm
                title: "Delete instance"
                heading: "Delete “Survival 1.21”?"
                message: "The instance folder and its worlds are removed from the disk."
                entries: ["saves/New World", "mods/sodium.jar", "mods/lithium.jar", "config/", "logs/", "screenshots/",
                          "options.txt", "servers.dat", "resourcepacks/", "shaderpacks/"]
                failure: "The folder is in use by another program."
            }

            VynButton {
                id: tipped
                text: "Tooltip anchor"
                VynToolTip { id: galleryTip; text: "The shared tooltip bubble, placed above its anchor"; requested: true; delay: 0 }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 14

            Caption { text: "Fields" }
            VynField { Layout.fillWidth: true; placeholderText: "Instance name" }
            SearchBox { Layout.fillWidth: true; text: "sodium" }

            Caption { text: "Choices" }
            RowLayout {
                spacing: 12
                Choice {
                    id: galleryChoice
                    label: "Loader"
                    value: "fabric"
                    searchable: true
                    options: [
                        { value: "vanilla", label: "Vanilla", detail: "No mods" },
                        { value: "fabric", label: "Fabric" },
                        { value: "quilt", label: "Quilt" },
                        { value: "forge", label: "Forge", disabled: true },
                        { value: "neoforge", label: "NeoForge" }
                    ]
                    onChosen: chosenValue => value = chosenValue
                }
                Choice {
                    compact: true
                    value: "b"
                    options: [{ value: "a", label: "Newest" }, { value: "b", label: "Popular" }]
                }
            }

            Caption { text: "Checks, switches and slider" }
            Row {
                spacing: 14
                VynCheck { anchors.verticalCenter: parent.verticalCenter }
                VynCheck { checked: true; anchors.verticalCenter: parent.verticalCenter }
                VynCheck { partial: true; anchors.verticalCenter: parent.verticalCenter }
                VynSwitch {}
                VynSwitch { checked: true }
                VynSlider { value: 0.6 }
            }

            SettingToggle {
                Layout.fillWidth: true
                label: "Interface sounds"
                description: "Short cues when controls are used."
                glyph: "music"
                value: true
                separator: true
            }
            SettingToggle {
                Layout.fillWidth: true
                label: "Start in the tray"
                glyph: "tray"
                flatIcon: true
            }

            VynError {
                Layout.fillWidth: true
                message: "The download of sodium-0.6.jar failed: the server answered 503."
            }

            Collapse {
                Layout.fillWidth: true
                expanded: true
                VynText { text: "An expanded section keeps its content alive."; color: UiTheme.muted }
                VynButton { text: "Inside the section" }
            }

            Item {
                id: extra
                Layout.fillWidth: true
                Layout.preferredHeight: 1
            }
        }
    }
}
